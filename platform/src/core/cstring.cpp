// CString and the framework's wide printf.
#include "platform/cstring.h"

#include <algorithm>
#include <clocale>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace platform {

// Stores text as wide characters and converts it to and from UTF-8 and printf-style formats. The
// platform functions do the encoding work: FromUtf8 feeds the narrow CString constructor, and
// Format, AppendFormat and FormatV go through FormatWide, which rewrites the format with
// TranslateFormat before calling the C library. The CString methods are mostly thin layers over
// one std::wstring: they use int positions with -1 for "not found", clamp or reject positions
// outside the text, and read most null string arguments as empty. Code that writes through
// GetBuffer must call ReleaseBuffer afterwards so that the length matches the text again.
void AppendUtf8(std::string& out, std::uint32_t c) {
  // A lone surrogate or a value past U+10FFFF has no UTF-8 form.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  // The lead byte's high bits tell how many bytes follow, and each later byte carries six bits
  // under 0x80. U+00E9 takes the second branch: 0xE9 >> 6 is 3, giving C3, and the low six bits
  // 0x29 give A9.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC gives E2 82 AC: 2 from the top bits, 2 from the middle six and 0x2C from the last
    // six. The replacement U+FFFD also lands here, as EF BF BD.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Returns the byte count of the well-formed sequence at the start of the view, or 0 when the view
// is empty, cut short or malformed there. Bytes after that sequence are not looked at.
std::size_t Utf8SequenceLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return 1;
  // The range of the second byte narrows for the leads whose shortest forms, surrogates or
  // limit it would otherwise break.
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // Leads C0 and C1 are left out because they could only encode values below 0x80, which fit in
  // one byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 9F BF would be U+07FF, which fits in two bytes, and ED A0 80 would be the surrogate
    // U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 8F BF BF would be U+FFFF, which fits in three bytes, and F4 90 80 80 would be U+110000,
    // past the last code point.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads of s[1] and beyond, which would otherwise run past the end of a
  // truncated sequence.
  if (s.size() < length) return 0;
  const auto second = static_cast<unsigned char>(s[1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Takes every wchar_t as a complete code point, which suits a 32-bit wchar_t; surrogate pairs are
// not joined.
std::string ToUtf8(std::wstring_view s) {
  std::string out;
  for (wchar_t wc : s) AppendUtf8(out, static_cast<std::uint32_t>(wc));
  return out;
}

// Decodes by lead byte and turns a byte that cannot start or complete a sequence into U+FFFD, so
// malformed input still yields text rather than an error.
std::wstring FromUtf8(std::string_view s) {
  std::wstring out;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::uint32_t c;
    int extra;
    if (b < 0x80) {
      c = b, extra = 0;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F, extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F, extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07, extra = 3;
    } else {
      out += L'\xFFFD';
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // Advances by one byte, not by the expected length, so a valid character right after a broken
    // lead is kept. The truncated pair E2 82 gives two U+FFFD: one for the lead, one for the stray
    // continuation byte.
    if (!ok) {
      out += L'\xFFFD';
      ++i;
      continue;
    }
    out += static_cast<wchar_t>(c);
    i += 1 + extra;
  }
  return out;
}

// Rewrites the framework's conversions into the C library's wide ones: %s/%c take wide
// arguments (%ls/%lc), %S/%C narrow ones (%s/%c), %I64 is %ll; %hs/%hc stay narrow.
static std::wstring TranslateFormat(const wchar_t* f) {
  // Examples: "%-10s" becomes "%-10ls", "%S" becomes "%s" and "%I64d" becomes "%lld".
  std::wstring out;
  for (const wchar_t* p = f; *p; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    // Flags, width and precision are copied as they stand. Their loops test *p first because
    // wcschr also finds the terminator and would carry the scan past the end.
    out += *p++;
    if (*p == L'%') {
      out += *p;
      continue;
    }
    // flags, width, precision
    while (*p && std::wcschr(L"-+ #0", *p)) out += *p++;
    while (*p && (std::iswdigit(*p) || *p == L'*')) out += *p++;
    if (*p == L'.') {
      out += *p++;
      while (*p && (std::iswdigit(*p) || *p == L'*')) out += *p++;
    }
    bool narrow = false, wide = false;
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
      out += L"ll";
      p += 3;
    } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
      // The I32 prefix is dropped, since a plain int conversion already has 32 bits: "%I32u"
      // becomes "%u".
      p += 3;
    } else if (*p == L'h' && (p[1] == L's' || p[1] == L'c' || p[1] == L'S' || p[1] == L'C')) {
      narrow = true;
      ++p;
    } else if (*p == L'l' && (p[1] == L's' || p[1] == L'c' || p[1] == L'S' || p[1] == L'C')) {
      wide = true;
      ++p;
    } else if (*p == L'w' && (p[1] == L's' || p[1] == L'c')) {
      wide = true;
      ++p;
    } else {
      while (*p && std::wcschr(L"hlLqjzt", *p)) out += *p++;
    }
    // Without this exit, a format that ends inside a conversion would let the loop's ++p step over
    // the terminator.
    if (!*p) break;
    wchar_t conv = *p;
    if (conv == L's' || conv == L'c' || conv == L'S' || conv == L'C') {
      // An explicit h or l/w prefix decides first; without one, lower case means wide and upper
      // case narrow. So "%hs" gives "%s" and "%lS" gives "%ls".
      bool isWide = wide || (!narrow && (conv == L's' || conv == L'c'));
      wchar_t base = (conv == L's' || conv == L'S') ? L's' : L'c';
      if (isWide) out += L'l';
      out += base;
    } else {
      out += conv;
    }
  }
  return out;
}

// Formats into a growing buffer and returns the text, or an empty string for a null format or one
// that cannot be converted. The arguments must match the framework's meaning of the conversions,
// so a plain %s needs a wide string.
std::wstring FormatWide(const wchar_t* format, va_list args) {
  if (!format) return std::wstring();
  std::wstring f = TranslateFormat(format);
  // Numbers in the C locale, whatever the process locale is.
  locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  // uselocale switches the calling thread alone, so other threads keep their number format.
  locale_t old = c ? uselocale(c) : static_cast<locale_t>(0);
  std::vector<wchar_t> buffer(256);
  std::wstring result;
  for (;;) {
    // vswprintf uses up the list it is given, so each attempt needs its own copy of args.
    va_list copy;
    va_copy(copy, args);
    int n = std::vswprintf(buffer.data(), buffer.size(), f.c_str(), copy);
    va_end(copy);
    // vswprintf reports a buffer that is too small with a negative value, not with the needed
    // size, so the loop grows the buffer by guesswork: 256, 1024, 4096 and so on.
    if (n >= 0 && static_cast<size_t>(n) < buffer.size()) {
      result.assign(buffer.data(), static_cast<size_t>(n));
      break;
    }
    if (buffer.size() > (1u << 24)) break;  // a conversion that can never fit
    buffer.resize(buffer.size() * 4);
  }
  // The old locale goes back first, because a locale object must not be freed while the thread
  // still uses it.
  if (c) {
    uselocale(old);
    freelocale(c);
  }
  return result;
}

}  // namespace platform

// Reads the narrow text as UTF-8, whatever the process locale is; null gives an empty string.
CString::CString(const char* s) : S(s ? platform::FromUtf8(s) : std::wstring()) {}

// Reduces the result to exactly -1, 0 or 1, ordered by character value and not by language rules.
int CString::Compare(const wchar_t* o) const {
  int r = S.compare(o ? o : L"");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Folds both sides with towlower, which follows the process locale, and orders by the folded
// values. The walk ends at the first difference or at the common terminator.
int CString::CompareNoCase(const wchar_t* o) const {
  const wchar_t* a = S.c_str();
  const wchar_t* b = o ? o : L"";
  for (;; ++a, ++b) {
    wchar_t x = static_cast<wchar_t>(std::towlower(*a)), y = static_cast<wchar_t>(std::towlower(*b));
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(S.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(S.substr(S.size() - static_cast<size_t>(count)));
}

// Passes the whole length as the count and lets the other overload cut it down: for "abcdef" and
// start 4, the count 6 is clamped to 2, giving "ef".
CString CString::Mid(int start) const {
  return Mid(start, GetLength());
}

// The start is clamped first because the limit for the count depends on it.
CString CString::Mid(int start, int count) const {
  start = std::clamp(start, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - start);
  return CString(S.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

// A start equal to the length is accepted and finds nothing; a larger or negative one gives -1
// without a search.
int CString::Find(wchar_t ch, int start) const {
  if (start < 0 || start > GetLength()) return -1;
  size_t p = S.find(ch, static_cast<size_t>(start));
  return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const wchar_t* sub, int start) const {
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t p = S.find(sub, static_cast<size_t>(start));
  return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(wchar_t ch) const {
  size_t p = S.rfind(ch);
  return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const wchar_t* chars) const {
  if (!chars) return -1;
  size_t p = S.find_first_of(chars);
  return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(wchar_t from, wchar_t to) {
  int n = 0;
  for (auto& c : S)
    if (c == from) c = to, ++n;
  return n;
}

// Returns the number of replacements; an empty search text is refused because it would match
// everywhere.
int CString::Replace(const wchar_t* from, const wchar_t* to) {
  if (!from || !*from) return 0;
  // Both arguments are copied because they may point into this string, which changes in the loop.
  std::wstring f = from, t = to ? to : L"";
  int n = 0;
  // The search resumes behind the inserted text, so replacing "a" with "aa" in "aaa" ends after 3
  // hits with six characters. Text joined by a removal is not matched again: removing "ab" from
  // "aabb" leaves "ab".
  for (size_t p = S.find(f); p != std::wstring::npos; p = S.find(f, p + t.size())) {
    S.replace(p, f.size(), t);
    ++n;
  }
  return n;
}

int CString::Remove(wchar_t ch) {
  size_t before = S.size();
  S.erase(std::remove(S.begin(), S.end(), ch), S.end());
  return static_cast<int>(before - S.size());
}

// An index outside the text inserts at the nearer end; the new length is returned.
int CString::Insert(int index, wchar_t ch) {
  index = std::clamp(index, 0, GetLength());
  S.insert(S.begin() + index, ch);
  return GetLength();
}

int CString::Insert(int index, const wchar_t* s) {
  index = std::clamp(index, 0, GetLength());
  if (s) S.insert(static_cast<size_t>(index), s);
  return GetLength();
}

// A negative index counts as 0 without shortening count, and erase stops at the end when count is
// too large.
int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) S.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

// Maps one character to one character, so the length stays the same; the mapping follows the
// process locale.
CString& CString::MakeUpper() {
  for (auto& c : S) c = static_cast<wchar_t>(std::towupper(c));
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : S) c = static_cast<wchar_t>(std::towlower(c));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(S.begin(), S.end());
  return *this;
}

// The default trim set: the ASCII white space plus the ideographic space U+3000.
static const wchar_t kWhite[] = L" \t\r\n\v\f\x3000";

// When all characters are in the set, npos selects the whole string for removal. A null or empty
// set removes nothing.
CString& CString::TrimLeft(const wchar_t* chars) {
  size_t p = S.find_first_not_of(chars ? chars : L"");
  S.erase(0, p == std::wstring::npos ? S.size() : p);
  return *this;
}
CString& CString::TrimRight(const wchar_t* chars) {
  size_t p = S.find_last_not_of(chars ? chars : L"");
  S.erase(p == std::wstring::npos ? 0 : p + 1);
  return *this;
}
// Cutting the right end first leaves fewer characters for the left erase to move.
CString& CString::Trim(const wchar_t* chars) {
  return TrimRight(chars).TrimLeft(chars);
}
CString& CString::TrimLeft() {
  return TrimLeft(kWhite);
}
CString& CString::TrimRight() {
  return TrimRight(kWhite);
}
CString& CString::Trim() {
  return Trim(kWhite);
}
CString& CString::TrimLeft(wchar_t ch) {
  wchar_t s[2] = {ch, 0};
  return TrimLeft(s);
}
CString& CString::TrimRight(wchar_t ch) {
  wchar_t s[2] = {ch, 0};
  return TrimRight(s);
}
CString& CString::Trim(wchar_t ch) {
  wchar_t s[2] = {ch, 0};
  return Trim(s);
}

// Returns the leading run made of the given characters; a null set gives an empty string.
CString CString::SpanIncluding(const wchar_t* chars) const {
  size_t p = S.find_first_not_of(chars ? chars : L"");
  return Left(p == std::wstring::npos ? GetLength() : static_cast<int>(p));
}

// Returns the text before the first of the given characters; with a null set that is the whole
// string.
CString CString::SpanExcluding(const wchar_t* chars) const {
  size_t p = S.find_first_of(chars ? chars : L"");
  return Left(p == std::wstring::npos ? GetLength() : static_cast<int>(p));
}

// Returns the next non-empty token and moves start behind its delimiter; -1 in start marks the
// end. For "a,,b" with ",", start 0 gives "a" and start 2, then "b" and start 5, and the next call
// returns empty with -1.
CString CString::Tokenize(const wchar_t* delimiters, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  const wchar_t* d = delimiters ? delimiters : L"";
  size_t b = S.find_first_not_of(d, static_cast<size_t>(start));
  if (b == std::wstring::npos) {
    start = -1;
    return CString();
  }
  size_t e = S.find_first_of(d, b);
  if (e == std::wstring::npos) e = S.size();
  start = static_cast<int>(e + 1);
  return CString(S.substr(b, e - b));
}

void CString::Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  S += platform::FormatWide(format, args);
  va_end(args);
}

// The result is complete before the string is overwritten, so an argument may point to this
// string's own text.
void CString::FormatV(const wchar_t* format, va_list args) {
  S = platform::FormatWide(format, args);
}

// Grows the string to minLength with null characters but does not shrink it. Until ReleaseBuffer,
// GetLength counts this padding too. The pointer is valid until the string next changes.
wchar_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) S.resize(static_cast<size_t>(minLength));
  return S.data();
}

wchar_t* CString::GetBufferSetLength(int length) {
  S.resize(static_cast<size_t>(std::max(0, length)));
  return S.data();
}

// A negative length means up to the first null character: after GetBuffer(10) and writing "hello",
// the length drops from 10 to 5. A given length can shorten the string but not extend it.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::wcslen(S.c_str()));
  S.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

// Lengths that are negative or not shorter than the text leave it unchanged.
void CString::Truncate(int length) {
  if (length >= 0 && length < GetLength()) S.resize(static_cast<size_t>(length));
}
