/*
 * Checks that a device state survives a trip through its file, that damaged or missing files are
 * refused, and that a running Simulator keeps its file up to date. Each test works in a temporary
 * folder which the fixture makes beforehand and removes with everything in it afterwards.
 */
#include "state_file.h"

#include "simulator.h"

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
    dir = std::filesystem::temp_directory_path() / ("dspsim-state-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "device.state").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  std::string path;
};

TEST_F(StateFile, KeepsTheSettingsButNotTheIdentity) {
  DeviceState state = FactoryState("VD2-DSP12", "V1.00");
  state.image[100] = 0x42;
  state.block[48] = 0x85;
  state.presets[6].name = FixedText<kDeviceNameSize>("Night");
  state.presets[6].image[2370] = 0x07;
  state.channel_names[11] = FixedText<kDeviceNameSize>("Sub");
  state.input_source = 9;
  state.flags = 0x41;
  state.current_mode = 6;
  state.saved_mode = 5;
  std::string error;
  ASSERT_TRUE(SaveStateFile(path, state, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  // Starts from another id and version, so an identity taken from the file would show.
  DeviceState loaded = FactoryState("RZA", "V2");
  ASSERT_TRUE(LoadStateFile(path, loaded, error)) << error;
  EXPECT_EQ(TextOf(loaded.device_id), "RZA");
  // With the two identity fields made equal, one comparison covers all the remaining settings.
  loaded.device_id = state.device_id;
  loaded.media_version = state.media_version;
  EXPECT_EQ(loaded, state);
}

TEST_F(StateFile, RefusesFilesThatAreNotWhole) {
  const DeviceState state = FactoryState("VD2-DSP12", "V1.00");
  std::string error;
  ASSERT_TRUE(SaveStateFile(path, state, error));
  // One missing byte is the smallest damage by length, so a file that is almost complete must fail
  // too.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
  DeviceState loaded = FactoryState("VD2-DSP12", "V1.00");
  loaded.flags = 3;
  EXPECT_FALSE(LoadStateFile(path, loaded, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(loaded.flags, 3) << "a refused file changes nothing";

  std::ofstream(path, std::ios::trunc) << "not a state";
  EXPECT_FALSE(LoadStateFile(path, loaded, error));
  EXPECT_FALSE(LoadStateFile((dir / "missing").string(), loaded, error));
}

TEST_F(StateFile, ReportsAFolderItCannotWrite) {
  std::string error;
  // The parent folders do not exist, so opening the file fails even for a user who may write
  // anywhere.
  EXPECT_FALSE(SaveStateFile((dir / "no" / "such" / "file").string(), FactoryState("X", "Y"), error));
  EXPECT_FALSE(error.empty());
}

TEST_F(StateFile, SimulatorSavesEveryChangeSoTheNextRunStartsThere) {
  Simulator sim(FactoryState("VD2-DSP12", "V1.00"));
  std::string error;
  ASSERT_TRUE(sim.SetStateFile(path, error)) << error;
  // Command 0x10 with the value 9, which must turn up as the input source in the file.
  const Payload store_source = {0x10, 0x09};
  sim.Receive(InboundFrame{store_source, store_source, {}}, Link::kTcp);

  // The file is read while the simulator is still alive, so it must have been written during
  // Receive and not on shutdown.
  DeviceState next_run = FactoryState("VD2-DSP12", "V1.00");
  ASSERT_TRUE(LoadStateFile(path, next_run, error)) << error;
  EXPECT_EQ(next_run.input_source, 9);
  EXPECT_EQ(next_run, sim.state());
}

}  // namespace
}  // namespace dspsim
