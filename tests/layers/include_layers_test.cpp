/*
 * Runs the include check on the real source tree, then on small trees in a temporary folder where
 * one rule at a time is broken. The build has to define VELTRA_FOLDER_ORDER, the folders bottom up
 * with commas between them, and VELTRA_SOURCE_DIR, the tree's root. The small-tree tests compare
 * the whole report as text, so a missing, extra or reordered violation fails them.
 */
#include "include_layers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using include_layers::Check;
using include_layers::Violation;

std::vector<std::string> ProgramFolders() {
  std::vector<std::string> order;
  std::stringstream list(VELTRA_FOLDER_ORDER);
  for (std::string folder; std::getline(list, folder, ',');) order.push_back(folder);
  return order;
}

std::string Listed(const std::vector<Violation>& violations) {
  std::string text;
  for (const Violation& v : violations) {
    text += v.File + ":" + std::to_string(v.Line) + ": \"" + v.Header + "\": " + v.Why + "\n";
  }
  return text;
}

TEST(IncludeLayers, EveryFolderOfTheTreeIncludesOnlyItselfAndTheFoldersBelowIt) {
  const std::vector<std::string> order = ProgramFolders();
  // With an empty order Check reads no file and reports nothing, so the test would pass without
  // testing; this lower bound rules that out.
  ASSERT_GT(order.size(), 10u);
  const std::vector<Violation> violations = Check(VELTRA_SOURCE_DIR, order, "app");
  EXPECT_TRUE(violations.empty()) << "folders bottom up: " << VELTRA_FOLDER_ORDER << "\n"
                                  << Listed(violations);
}

// A tree of three folders, bottom up low, mid, high, each exposing its headers under its name.
class SmallTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs running side by side out of each other's trees.
    Root = fs::temp_directory_path() / ("include_layers_" + std::to_string(::getpid()));
    fs::remove_all(Root);
    // These directories are what makes the prefixes known; without them the includes below would
    // be reported as exposed by no folder.
    for (const char* folder : {"low", "mid", "high"}) {
      Write(std::string(folder) + "/include/" + folder + "/" + folder + ".h", "#pragma once\n");
    }
  }
  void TearDown() override { fs::remove_all(Root); }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((Root / relative).parent_path());
    std::ofstream(Root / relative) << text;
  }
  std::vector<Violation> Checked() { return Check(Root, {"low", "mid", "high"}, "high"); }
  fs::path Root;
};

TEST_F(SmallTree, IncludesOfTheOwnFolderAndOfFoldersBelowPass) {
  // Neither local.h nor a folder for it exists: the check judges the name and never opens the
  // header.
  Write("mid/a.cpp",
        "#include \"mid/mid.h\"\n#include \"low/low.h\"\n#include \"local.h\"\n#include <vector>\n");
  Write("high/include/high/b.h", "#include \"mid/mid.h\"\n#include \"low/low.h\"\n");
  EXPECT_EQ(Listed(Checked()), "");
}

TEST_F(SmallTree, AnIncludeOfAFolderAboveIsReportedWithItsFileAndLine) {
  // The empty second line and the spaces around the # show that lines are counted from 1 and that
  // the pattern allows blanks.
  Write("low/src/a.cpp", "#include \"low/low.h\"\n\n  #  include \"mid/mid.h\"\n");
  Write("mid/include/mid/c.h", "#pragma once\n#include \"high/high.h\"\n");
  EXPECT_EQ(Listed(Checked()),
            "low/src/a.cpp:3: \"mid/mid.h\": low includes mid, above it\n"
            "mid/include/mid/c.h:2: \"high/high.h\": mid includes high, above it\n");
}

TEST_F(SmallTree, TheMainWindowsMemberFilesOfAnyFolderMayIncludeTheMainWindowsFolder) {
  // Only the first file has both the name's start and the .cpp extension, so only it is ranked as
  // "high"; the other two keep the rank of "low".
  Write("low/veltradlg_low.cpp", "#include \"high/high.h\"\n");
  Write("low/veltradlg_low.h", "#include \"high/high.h\"\n");
  Write("low/not_veltradlg_low.cpp", "#include \"high/high.h\"\n");
  EXPECT_EQ(Listed(Checked()),
            "low/not_veltradlg_low.cpp:1: \"high/high.h\": low includes high, above it\n"
            "low/veltradlg_low.h:1: \"high/high.h\": low includes high, above it\n");
}

TEST_F(SmallTree, AnIncludeOfAPrefixNoFolderExposesIsReported) {
  Write("high/d.cpp", "#include \"elsewhere/e.h\"\n");
  EXPECT_EQ(Listed(Checked()), "high/d.cpp:1: \"elsewhere/e.h\": no folder exposes this prefix\n");
}

}  // namespace
