// The one rule by which file names go between the bytes the system keeps and the program's text.
//
// A name's bytes are UTF-8, the encoding of the names on a Linux desktop, whatever the program's
// locale. A byte that is not part of well-formed UTF-8 (a name made on another system, a broken
// one) stands in the text as the character U+DC00 + byte, one of U+DC80..U+DCFF: no UTF-8 text
// decodes to those, so such a name is still listed and its text turns back into the very bytes,
// and the file opens. Any other character without a UTF-8 form becomes U+FFFD.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::string FileNameBytes(std::wstring_view text);
std::wstring FileNameText(std::string_view bytes);

// The same rule between the text and a path of the file system.
std::filesystem::path PathOfText(std::wstring_view text);
std::wstring TextOfPath(const std::filesystem::path& path);

}  // namespace platform
