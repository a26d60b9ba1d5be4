// CString: the framework's string of wide characters (one wchar_t = one code point).
//
// Format follows the framework's wide printf: %s and %c take wide strings and
// characters, %S and %C narrow ones, %I64d/%I64u 64-bit integers; the numeric
// conversions use the C locale ("." as the decimal point).
#pragma once

#include "platform/windef.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
 public:
  CString() = default;
  CString(const wchar_t* s) : S(s ? s : L"") {}
  CString(const wchar_t* s, int length) : S(s ? std::wstring(s, length < 0 ? 0 : length) : std::wstring()) {}
  CString(wchar_t ch, int repeat = 1) : S(repeat > 0 ? repeat : 0, ch) {}
  // Narrow text is taken as UTF-8 (ASCII in practice); code-page texts go through the
  // io module's explicit conversions instead.
  explicit CString(const char* s);
  CString(const std::wstring& s) : S(s) {}
  CString(std::wstring&& s) : S(std::move(s)) {}
  CString(std::wstring_view s) : S(s) {}

  CString& operator=(const wchar_t* s) {
    S = s ? s : L"";
    return *this;
  }
  CString& operator=(wchar_t ch) {
    S.assign(1, ch);
    return *this;
  }
  CString& operator=(const std::wstring& s) {
    S = s;
    return *this;
  }

  int GetLength() const { return static_cast<int>(S.size()); }
  bool IsEmpty() const { return S.empty(); }
  void Empty() { S.clear(); }
  wchar_t GetAt(int i) const { return S.at(static_cast<size_t>(i)); }
  void SetAt(int i, wchar_t ch) { S.at(static_cast<size_t>(i)) = ch; }
  wchar_t operator[](int i) const { return GetAt(i); }
  const wchar_t* GetString() const { return S.c_str(); }
  operator const wchar_t*() const { return S.c_str(); }
  const std::wstring& Str() const { return S; }

  CString& operator+=(const CString& o) {
    S += o.S;
    return *this;
  }
  CString& operator+=(const wchar_t* o) {
    if (o) S += o;
    return *this;
  }
  CString& operator+=(wchar_t ch) {
    S += ch;
    return *this;
  }
  void Append(const wchar_t* o) { *this += o; }
  void AppendChar(wchar_t ch) { S += ch; }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.S + b.S); }
  friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.S + (b ? b : L"")); }
  friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.S); }
  friend CString operator+(const CString& a, wchar_t b) { return CString(a.S + b); }
  friend CString operator+(wchar_t a, const CString& b) { return CString(std::wstring(1, a) + b.S); }

  // Exact, case-sensitive comparison of code points.
  int Compare(const wchar_t* o) const;
  // Case-insensitive for ASCII letters (the program compares ASCII-only texts so).
  int CompareNoCase(const wchar_t* o) const;
  friend bool operator==(const CString& a, const CString& b) { return a.S == b.S; }
  friend bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
  friend bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
  friend bool operator!=(const wchar_t* a, const CString& b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.S < b.S; }
  friend bool operator>(const CString& a, const CString& b) { return b.S < a.S; }
  friend bool operator<=(const CString& a, const CString& b) { return !(b.S < a.S); }
  friend bool operator>=(const CString& a, const CString& b) { return !(a.S < b.S); }

  // Out-of-range counts and starts are clamped, as the framework does.
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int start) const;
  CString Mid(int start, int count) const;
  // Index of the first match at or after start, or -1.
  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int FindOneOf(const wchar_t* chars) const;
  // Number of replacements.
  int Replace(wchar_t from, wchar_t to);
  int Replace(const wchar_t* from, const wchar_t* to);
  int Remove(wchar_t ch);
  int Insert(int index, wchar_t ch);
  int Insert(int index, const wchar_t* s);
  int Delete(int index, int count = 1);
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  // Without arguments: white space (space, tab, CR, LF, VT, FF, and U+3000).
  CString& Trim();
  CString& Trim(wchar_t ch);
  CString& Trim(const wchar_t* chars);
  CString& TrimLeft();
  CString& TrimLeft(wchar_t ch);
  CString& TrimLeft(const wchar_t* chars);
  CString& TrimRight();
  CString& TrimRight(wchar_t ch);
  CString& TrimRight(const wchar_t* chars);
  CString SpanIncluding(const wchar_t* chars) const;
  CString SpanExcluding(const wchar_t* chars) const;
  CString Tokenize(const wchar_t* delimiters, int& start) const;

  void Format(const wchar_t* format, ...);
  void AppendFormat(const wchar_t* format, ...);
  void FormatV(const wchar_t* format, va_list args);

  // A writable buffer of at least minLength characters (and the current text);
  // ReleaseBuffer(-1) then takes the length up to the first NUL.
  wchar_t* GetBuffer(int minLength = 0);
  wchar_t* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void Truncate(int length);

  // The string-table text of `id` in the calling thread's UI language (defined by the
  // module that holds the string table). FALSE and an empty string when there is none.
  BOOL LoadString(UINT id);

 private:
  std::wstring S;
};

using CStringW = CString;

namespace platform {
// The framework's wide printf (see above) into a std::wstring.
std::wstring FormatWide(const wchar_t* format, va_list args);
// UTF-8 <-> wide, for logs, window titles and test messages. Characters without a UTF-8 form (lone
// surrogates, values past U+10FFFF) become U+FFFD.
std::string ToUtf8(std::wstring_view s);
void AppendUtf8(std::string& out, std::uint32_t c);
std::wstring FromUtf8(std::string_view s);
// The length of the well-formed UTF-8 sequence at the start of s: its shortest form, no
// surrogate, nothing past U+10FFFF. 0 when s is empty or starts otherwise.
std::size_t Utf8SequenceLength(std::string_view s);
}  // namespace platform
