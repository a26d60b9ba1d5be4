/*
 * Saves device states to a file and loads them back, checking that the settings survive, that the
 * identity of the loading device stays its own, and that damaged, foreign or missing files are
 * refused with an error. The last test goes through the simulator, which writes the file itself
 * when a command changes its state. The tests share a fixture that makes a folder before each test
 * and deletes it afterwards.
 */
#include "dspsim/state_file.h"

#include "dspsim/simulator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace dspsim {
namespace {

class StateFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    Dir = std::filesystem::temp_directory_path() / ("dspsim-state-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
    Path = (Dir / "device.state").string();
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  std::filesystem::path Dir;
  std::string Path;
};

TEST_F(StateFile, KeepsTheSettingsButNotTheIdentity) {
  DeviceState state = FactoryState("VD2-DSP12", "V1.00");
  state.Image[100] = 0x42;
  state.Block[48] = 0x85;
  state.Presets[6].Name = FixedText<kDeviceNameSize>("Night");
  state.Presets[6].Image[2370] = 0x07;
  state.ChannelNames[11] = FixedText<kDeviceNameSize>("Sub");
  state.InputSource = 9;
  state.Flags = 0x41;
  state.CurrentMode = 6;
  state.SavedMode = 5;
  std::string error;
  ASSERT_TRUE(SaveStateFile(Path, state, error)) << error;
  // No temporary file may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(Path + ".tmp"));

  // Loading goes into a device with another id and media version, so an identity taken from the
  // file would show.
  DeviceState loaded = FactoryState("RZA", "V2");
  ASSERT_TRUE(LoadStateFile(Path, loaded, error)) << error;
  EXPECT_EQ(TextOf(loaded.DeviceId), "RZA");
  // With the two identity fields made equal, the comparison of the whole states covers all the
  // other fields, including those not set above.
  loaded.DeviceId = state.DeviceId;
  loaded.MediaVersion = state.MediaVersion;
  EXPECT_EQ(loaded, state);
}

TEST_F(StateFile, RefusesFilesThatAreNotWhole) {
  const DeviceState state = FactoryState("VD2-DSP12", "V1.00");
  std::string error;
  ASSERT_TRUE(SaveStateFile(Path, state, error));
  // A single missing byte at the end must be enough for a refusal.
  std::filesystem::resize_file(Path, std::filesystem::file_size(Path) - 1);
  DeviceState loaded = FactoryState("VD2-DSP12", "V1.00");
  // A value that differs from the saved state, so that a partial load would be noticed.
  loaded.Flags = 3;
  EXPECT_FALSE(LoadStateFile(Path, loaded, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(loaded.Flags, 3) << "a refused file changes nothing";

  std::ofstream(Path, std::ios::trunc) << "not a state";
  EXPECT_FALSE(LoadStateFile(Path, loaded, error));
  EXPECT_FALSE(LoadStateFile((Dir / "missing").string(), loaded, error));
}

TEST_F(StateFile, ReportsAFolderItCannotWrite) {
  std::string error;
  EXPECT_FALSE(SaveStateFile((Dir / "no" / "such" / "file").string(), FactoryState("X", "Y"), error));
  EXPECT_FALSE(error.empty());
}

TEST_F(StateFile, SimulatorSavesEveryChangeSoTheNextRunStartsThere) {
  Simulator sim(FactoryState("VD2-DSP12", "V1.00"));
  std::string error;
  ASSERT_TRUE(sim.SetStateFile(Path, error)) << error;
  const Payload storeSource = {0x10, 0x09};
  // The file is loaded right after this call returns, so the save has to be finished within it.
  sim.Receive(InboundFrame{storeSource, storeSource, {}}, Link::kTcp);

  DeviceState nextRun = FactoryState("VD2-DSP12", "V1.00");
  ASSERT_TRUE(LoadStateFile(Path, nextRun, error)) << error;
  EXPECT_EQ(nextRun.InputSource, 9);
  EXPECT_EQ(nextRun, sim.State());
}

}  // namespace
}  // namespace dspsim
