// The basic types of the Windows 3.1 API, sized as the logic expects them.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using LPSTR = char*;
using LPCSTR = const char*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Window handles are opaque; the window layer gives them meaning.
struct WindowObject;
using HWND = WindowObject*;
struct InstanceObject;
using HINSTANCE = InstanceObject*;

// A procedure instance: a callable address made for one call and freed after it.
using FARPROC = void*;
