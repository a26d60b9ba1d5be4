// The folder the real-window tests save their pictures in: the one VELTRA_SHOT_DIR names (set for
// a look at them), else the build's snapshots folder, so that every run of the suite takes the
// pictures and checks what they show. Made when it is missing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string ShotFolder() {
  const char* named = std::getenv("VELTRA_SHOT_DIR");
  const std::string folder = named != nullptr && *named != '\0' ? named : SNAPSHOT_DIR;
  std::filesystem::create_directories(folder);
  return folder;
}
