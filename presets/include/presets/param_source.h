// The texts of the C source export, for the software of the device's microcontroller: the
// parameter image as the byte array EqUser, the system block as EqUser2, and a preset name as
// the initializer of 20 bytes.
//
// The array texts are single-byte ASCII with CR LF line ends and no terminator: a commented
// size line, the declaration, "{", rows of ten bytes "0x%02x, " (the last byte of the array
// without ", "), "};". Their size macros (EQ_USER_PARA_NUM, SAVE_PARA_2_END) are commented out,
// as the firmware defines them where it includes the files.
#pragma once

#include "platform/wintypes.h"
#include "protocol/commands.h"
#include "protocol/image_layout.h"

#include <span>
#include <string>

std::string ParamImageSource(std::span<const BYTE, kParamImageSize> image);
std::string SystemBlockSource(std::span<const BYTE, kSystemBlockSize> block);

// "{0x41, 0x42, ... 0x00}": the 20 bytes taken unsigned, in UTF-16LE without a byte-order
// mark, terminator or line end.
std::string NameSource(const DeviceName& name);
