# The fuzz targets: each one's name, source and the program's libraries it links, given to the
# including build's veltra_fuzz_target(name source libraries...). The fuzz build makes libFuzzer
# programs of them; the program's build replays their committed seeds and checks what they link
# (tests/layers).
veltra_fuzz_target(tcp_frames tcp_frames_fuzzer.cpp veltra_protocol)
veltra_fuzz_target(reply_dispatch reply_dispatch_fuzzer.cpp veltra_link)
veltra_fuzz_target(simulator simulator_fuzzer.cpp dspsim_core)
veltra_fuzz_target(firmware firmware_fuzzer.cpp veltra_link)
# The preset file's format, the firmware file check of the import and the number boxes' parsers
# with the copies to coupled outputs they make, taken without the windows of their folders.
veltra_fuzz_target(preset_file preset_file_fuzzer.cpp veltra_preset_formats veltra_link)
veltra_fuzz_target(firmware_file firmware_file_fuzzer.cpp veltra_firmware_file)
veltra_fuzz_target(number_box number_box_fuzzer.cpp veltra_model veltra_edit_texts veltra_link)
