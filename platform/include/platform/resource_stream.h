// Raw resources, movable memory blocks and streams over them: the way from a "PNG"
// resource to a GDI+ image (find, load, copy into a block, stream on the block).
#pragma once

#include <cstdint>

#include "platform/windef.h"

using HRESULT = LONG;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr bool SUCCEEDED(HRESULT hr) {
  return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
  return hr < 0;
}

// A resource name or type given by number instead of text.
inline LPWSTR MAKEINTRESOURCEW(int id) {
  return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id)));
}
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(id) MAKEINTRESOURCEW(id)
#endif

struct HRSRC__;
using HRSRC = HRSRC__*;
struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

// Finds resource `name` (a number made with MAKEINTRESOURCE) of `type`; the type "PNG" is
// served from the program's PNG resources. The module is not looked at (one program).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
inline HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type) {
  return FindResourceW(module, name, type);
}
DWORD SizeofResource(HMODULE module, HRSRC resource);
// The resource's bytes as a block that LockResource opens; resources live for the run.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
// A block of `bytes` bytes (zeroed), or nullptr.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Frees a block; returns nullptr on success and the block itself on failure.
HGLOBAL GlobalFree(HGLOBAL block);

// A reference-counted byte stream.
struct IStream {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Reads up to `bytes` bytes from the current position.
  virtual HRESULT Read(void* buffer, ULONG bytes, ULONG* read) = 0;

 protected:
  virtual ~IStream() = default;
};

// A stream reading `block` from its start, with one reference for the caller. With
// deleteOnRelease the block is freed at the stream's final release.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);
