// Enumeration of the present device interfaces of a class, as SetupAPI offers it.
//
// SetupDiGetClassDevsW takes a snapshot of the interfaces of the chosen HID backend
// (platform/hid_backend.h) in a stable order; the members are read by index.
#pragma once

#include "platform/guid.h"
#include "platform/sync.h"

// A device information set; a kernel object, so INVALID_HANDLE_VALUE marks a failure.
using HDEVINFO = HANDLE;

struct SP_DEVINFO_DATA;
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

struct SP_DEVICE_INTERFACE_DATA {
  DWORD cbSize;
  GUID InterfaceClassGuid;
  DWORD Flags;
  ULONG_PTR Reserved;
};
using PSP_DEVICE_INTERFACE_DATA = SP_DEVICE_INTERFACE_DATA*;

struct SP_DEVICE_INTERFACE_DETAIL_DATA_W {
  DWORD cbSize;
  WCHAR DevicePath[1];
};
using PSP_DEVICE_INTERFACE_DETAIL_DATA_W = SP_DEVICE_INTERFACE_DETAIL_DATA_W*;

constexpr DWORD DIGCF_DEFAULT = 0x01;
constexpr DWORD DIGCF_PRESENT = 0x02;
constexpr DWORD DIGCF_ALLCLASSES = 0x04;
constexpr DWORD DIGCF_PROFILE = 0x08;
constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;

constexpr DWORD SPINT_ACTIVE = 0x1;

// The present interfaces of the class (flags must hold DIGCF_DEVICEINTERFACE). A class
// without devices gives an empty set. parent is accepted and not used.
HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, void* parent, DWORD flags);

// Member index of the set; FALSE with ERROR_NO_MORE_ITEMS past the last one.
// data->cbSize must be sizeof(SP_DEVICE_INTERFACE_DATA).
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA deviceInfo, const GUID* classGuid,
                                 DWORD memberIndex, PSP_DEVICE_INTERFACE_DATA data);

// The device path of a member. With detail null and detailSize 0: FALSE with
// ERROR_INSUFFICIENT_BUFFER and *requiredSize the bytes needed. Otherwise detail->cbSize
// must be sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) (the fixed part) and detailSize at least
// the required size.
BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA data,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD detailSize,
                                      LPDWORD requiredSize, PSP_DEVINFO_DATA deviceInfo);

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);
