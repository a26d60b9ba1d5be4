/*
 * Walks the listed folders of a source tree and reports each quoted include whose prefix belongs
 * to a folder later in the order, or to none. Check first maps the include prefixes to their
 * folders, then reads the sources line by line and compares positions in the order. It works on
 * text alone, so an include in a disabled #if branch counts like any other.
 */
#include "include_layers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>

namespace include_layers {
namespace {

namespace fs = std::filesystem;

// The listed folder that holds `relative`: the longest one it lies in, or empty.
std::string FolderOf(const std::string& relative, const std::vector<std::string>& order) {
  std::string found;
  for (const std::string& folder : order) {
    // The added slash keeps "link" from claiming "linker/a.cpp". With both "tools" and
    // "tools/dspsim" listed, "tools/dspsim/x.h" matches both and goes to the longer one.
    if (relative.starts_with(folder + "/") && folder.size() > found.size()) found = folder;
  }
  return found;
}

bool IsSource(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".in";
}

// Which folder exposes each include prefix: the folder of every ".../include/<prefix>" directory.
std::map<std::string, std::string> PrefixFolders(const fs::path& root,
                                                 const std::vector<std::string>& order) {
  std::map<std::string, std::string> prefixes;
  for (const std::string& folder : order) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      // Takes only directories directly under one named "include": "low/include/low" gives the
      // prefix "low", a deeper "low/include/low/detail" gives none.
      if (!entry.is_directory() || entry.path().parent_path().filename() != "include") continue;
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      // FolderOf, not `folder`, because the walk of an outer folder also enters listed folders
      // nested in it. emplace keeps the first entry if a prefix turns up twice.
      prefixes.emplace(entry.path().filename().string(), FolderOf(relative, order));
    }
  }
  return prefixes;
}

}  // namespace

std::vector<Violation> Check(const fs::path& root, const std::vector<std::string>& order,
                             const std::string& mainWindowFolder) {
  const std::map<std::string, std::string> prefixes = PrefixFolders(root, order);
  // The position in the order, 0 at the bottom; a name that is not listed gets order.size() and so
  // ranks above all listed folders.
  auto rank = [&](const std::string& folder) {
    return std::find(order.begin(), order.end(), folder) - order.begin();
  };
  // The backslash before the last quote matters: a bare )" would end the raw string there.
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Violation> violations;
  for (const std::string& folder : order) {
    if (!fs::is_directory(root / folder)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string relative = fs::relative(file, root).generic_string();
      if (FolderOf(relative, order) != folder) continue;  // a folder listed of its own
      const bool mainWindowMember =
          file.filename().string().starts_with("veltradlg_") && file.extension() == ".cpp";
      const std::string includer = mainWindowMember ? mainWindowFolder : folder;
      std::ifstream in(file);
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (!std::regex_search(text, match, include)) continue;
        const std::string header = match[1];
        const std::size_t slash = header.find('/');
        if (slash == std::string::npos) continue;  // a file of the includer's own folder
        const auto exposed = prefixes.find(header.substr(0, slash));
        if (exposed == prefixes.end()) {
          violations.push_back({relative, line, header, "no folder exposes this prefix"});
        } else if (rank(exposed->second) > rank(includer)) {
          violations.push_back(
              {relative, line, header, includer + " includes " + exposed->second + ", above it"});
        }
      }
    }
  }
  return violations;
}

}  // namespace include_layers
