/*
 * Converts text between code pages and wchar_t strings through iconv, and between UTF-16LE bytes
 * and wchar_t by hand. A wchar_t is taken to hold a whole code point, so surrogates count as
 * invalid characters. The Win32-style calls check their arguments, resolve CP_ACP to the
 * process-wide ANSI code page, and take a descriptor from a per-thread cache. Encoding goes
 * character by character so that each can get its own fallback, while decoding runs in chunks.
 * Both calls report failure by returning 0 with the last error set.
 */
#include "platform/codepage.h"

#include "platform/cstring.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <map>
#include <optional>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

struct CodePageName {
  UINT CodePage;
  const char* IconvName;
};

// A code page works only if it is listed here and iconv can open the name; otherwise the
// conversions fail with ERROR_INVALID_PARAMETER.
constexpr std::array<CodePageName, 17> kCodePages{{
    {936, "CP936"},
    {950, "CP950"},
    {932, "CP932"},
    {949, "CP949"},
    {1250, "CP1250"},
    {1251, "CP1251"},
    {1252, "CP1252"},
    {1253, "CP1253"},
    {1254, "CP1254"},
    {1255, "CP1255"},
    {1256, "CP1256"},
    {1257, "CP1257"},
    {1258, "CP1258"},
    {28591, "ISO-8859-1"},
    {20127, "ASCII"},
    {CP_UTF8, "UTF-8"},
    {54936, "GB18030"},
}};

// Shared by all threads, while the descriptors are per thread, hence the atomic.
std::atomic<UINT> AnsiCodePage{936};

const char* IconvName(UINT codePage) {
  for (const CodePageName& entry : kCodePages)
    if (entry.CodePage == codePage) return entry.IconvName;
  return nullptr;
}

// Must run before a descriptor is looked up, since CP_ACP has no entry in the table.
UINT Resolve(UINT codePage) {
  return codePage == CP_ACP ? AnsiCodePage.load() : codePage;
}

bool IsCharacter(wchar_t c) {
  // The unsigned cast makes a negative wchar_t a huge value, which the upper bound then rejects.
  auto value = static_cast<std::uint32_t>(c);
  return value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

// One iconv descriptor per thread, direction and code page, opened on first use.
class Converters {
 public:
  ~Converters() {
    for (auto& [key, descriptor] : Open) iconv_close(descriptor);
  }
  std::optional<iconv_t> Get(UINT codePage, bool toWide) {
    auto key = std::make_pair(codePage, toWide);
    if (auto found = Open.find(key); found != Open.end()) return found->second;
    const char* name = IconvName(codePage);
    if (name == nullptr) return std::nullopt;
    iconv_t descriptor = toWide ? iconv_open("WCHAR_T", name) : iconv_open(name, "WCHAR_T");
    // A failed open is not remembered, so the next call tries again.
    if (descriptor == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    Open.emplace(key, descriptor);
    return descriptor;
  }

 private:
  // A descriptor carries conversion state, so the two directions never share one.
  std::map<std::pair<UINT, bool>, iconv_t> Open;
};

// From here on the name Converters means this thread's object, not the class.
thread_local Converters Converters;

// The bytes of one character in the code page, or nullopt when the code page lacks it.
std::optional<std::string> EncodeOne(UINT codePage, iconv_t descriptor, wchar_t c) {
  if (!IsCharacter(c)) return std::nullopt;
  // UTF-8 is written without iconv, so descriptor may be null for it.
  if (codePage == CP_UTF8) {
    std::string out;
    platform::AppendUtf8(out, static_cast<std::uint32_t>(c));
    return out;
  }
  char buffer[16];
  char* in = reinterpret_cast<char*>(&c);
  size_t inLeft = sizeof(c);
  char* out = buffer;
  size_t outLeft = sizeof(buffer);
  // Clears any state an earlier conversion or failure left in the cached descriptor.
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  if (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
  // Flush a stateful encoding back to its initial shift state.
  if (iconv(descriptor, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
  return std::string(buffer, out);
}

// Decodes bytes into characters; invalid sequences become U+FFFD and set *invalid.
std::wstring Decode(iconv_t descriptor, const char* source, size_t length, bool* invalid) {
  std::wstring out;
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(source);
  size_t inLeft = length;
  std::array<wchar_t, 256> chunk;
  while (inLeft > 0) {
    char* out8 = reinterpret_cast<char*>(chunk.data());
    size_t outLeft = sizeof(chunk);
    size_t result = iconv(descriptor, &in, &inLeft, &out8, &outLeft);
    // Appended before the result is checked, because iconv may have converted characters ahead of
    // the one that stopped it.
    out.append(chunk.data(), reinterpret_cast<wchar_t*>(out8) - chunk.data());
    if (result != static_cast<size_t>(-1)) continue;
    // The chunk is merely full; the next round goes on from where in now points.
    if (errno == E2BIG) continue;
    *invalid = true;
    out += kReplacement;
    // The whole incomplete tail gets a single U+FFFD, while after EILSEQ each skipped byte gets
    // its own.
    if (errno == EINVAL) break;  // an incomplete character at the end
    ++in;                        // EILSEQ: skip the byte that starts no character
    --inLeft;
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace

UINT GetACP() {
  return AnsiCodePage.load();
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceLength, LPSTR target, int targetSize,
                        LPCSTR defaultChar, BOOL* usedDefaultChar) {
  // A length of -1 means zero-terminated and a targetSize of 0 asks only for the size needed; an
  // empty source is refused.
  if (source == nullptr || sourceLength == 0 || sourceLength < -1 || targetSize < 0 ||
      (targetSize > 0 && target == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UINT resolved = Resolve(codePage);
  std::optional<iconv_t> descriptor;
  if (resolved != CP_UTF8) {
    descriptor = Converters.Get(resolved, false);
    if (!descriptor) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  // With -1 the terminator is converted and counted too, so "ab" gives 3 in a single-byte code
  // page.
  size_t length = sourceLength == -1 ? std::wcslen(source) + 1 : static_cast<size_t>(sourceLength);
  const char fallback = defaultChar != nullptr ? defaultChar[0] : '?';
  if (usedDefaultChar != nullptr) *usedDefaultChar = FALSE;
  int written = 0;
  for (size_t i = 0; i < length; ++i) {
    std::optional<std::string> bytes = EncodeOne(resolved, descriptor.value_or(nullptr), source[i]);
    if (!bytes) {
      // UTF-8 puts U+FFFD in place of an invalid character and leaves defaultChar and
      // usedDefaultChar out of it.
      if (resolved == CP_UTF8) {
        bytes = std::string();
        platform::AppendUtf8(*bytes, kReplacement);
      } else {
        bytes = std::string(1, fallback);
        if (usedDefaultChar != nullptr) *usedDefaultChar = TRUE;
      }
    }
    int size = static_cast<int>(bytes->size());
    if (targetSize > 0) {
      // A character is never split. With room for 3 bytes and two characters of 2 bytes, the first
      // is already in target when the call fails.
      if (written + size > targetSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
      }
      std::memcpy(target + written, bytes->data(), bytes->size());
    }
    written += size;
  }
  return written;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR target,
                        int targetSize) {
  if (source == nullptr || sourceLength == 0 || sourceLength < -1 || targetSize < 0 ||
      (targetSize > 0 && target == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::optional<iconv_t> descriptor = Converters.Get(Resolve(codePage), true);
  if (!descriptor) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t length = sourceLength == -1 ? std::strlen(source) + 1 : static_cast<size_t>(sourceLength);
  bool invalid = false;
  // Decoded in full whatever the target's size, since the count is needed both for a size query
  // and for the check below.
  std::wstring text = Decode(*descriptor, source, length, &invalid);
  // Without the flag, invalid input still succeeds, with U+FFFD in the text.
  if (invalid && (flags & MB_ERR_INVALID_CHARS) != 0) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  int count = static_cast<int>(text.size());
  if (targetSize == 0) return count;
  // The part that fits is copied even when the call then fails for lack of room.
  int fitting = std::min(count, targetSize);
  std::wmemcpy(target, text.data(), static_cast<size_t>(fitting));
  if (fitting < count) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  return count;
}

namespace platform {

bool SetAnsiCodePage(UINT codePage) {
  if (codePage == CP_ACP) return false;
  const char* name = IconvName(codePage);
  if (name == nullptr) return false;
  // Tries the name before storing it, so a code page iconv lacks leaves the current setting in
  // place.
  iconv_t probe = iconv_open(name, "WCHAR_T");
  if (probe == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(probe);
  // Cached descriptors are keyed by the resolved number, so the next CP_ACP conversion on any
  // thread uses the new page.
  AnsiCodePage.store(codePage);
  return true;
}

std::string EncodeUtf16Le(std::wstring_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  auto put = [&out](std::uint32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  };
  for (wchar_t c : text) {
    std::uint32_t value = IsCharacter(c) ? static_cast<std::uint32_t>(c) : kReplacement;
    if (value < 0x10000) {
      put(value);
    } else {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give 0xD83D and
      // lower ten bits 0xDE00.
      value -= 0x10000;
      put(0xD800 | (value >> 10));
      put(0xDC00 | (value & 0x3FF));
    }
  }
  return out;
}

std::wstring DecodeUtf16Le(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size() / 2 + 1);
  auto unitAt = [&bytes](size_t i) {
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into the other
    // byte.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
  };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    std::uint32_t unit = unitAt(i);
    // Needs four bytes left, or reading the low half would run past the end.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      std::uint32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        // Together with the loop's own step this passes over both halves of the pair.
        i += 2;
        continue;
      }
    }
    // An unpaired surrogate uses up only its own two bytes, so the unit after it is decoded
    // normally.
    out += (unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : static_cast<wchar_t>(unit);
  }
  // An odd byte left at the end also becomes one U+FFFD.
  if (i < bytes.size()) out += kReplacement;
  return out;
}

}  // namespace platform
