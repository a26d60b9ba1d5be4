// The folders of the program stand in one order, bottom up: a file includes headers of its own
// folder and of the folders below it, never of one above. The main window's member files
// (veltradlg_*.cpp), which each folder adds to the main window's library, count as the main
// window's folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace include_layers {

struct Violation {
  std::string File;  // relative to the tree's root
  int Line = 0;
  std::string Header;  // as the include names it
  std::string Why;
};

// Every include of `root`'s folders (each of `order`, bottom first; a folder is a path relative to
// the root, such as "link" or "tools/dspsim") that breaks the order. A quoted include names a header
// by its folder's prefix ("link/frame_ring.h"), which the folder that holds "include/<prefix>/"
// exposes; a quoted include without a prefix is a file of the includer's own folder. Files outside
// the listed folders (the tests, the benchmarks, the fuzz targets) are not read.
std::vector<Violation> Check(const std::filesystem::path& root, const std::vector<std::string>& order,
                             const std::string& mainWindowFolder);

}  // namespace include_layers
