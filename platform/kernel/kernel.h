// KERNEL services: private profile files, the error mode, drive types, procedure instances, a
// program's instance and its resources.
#pragma once

#include <string>

#include "platform/base/windows_types.h"

inline constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;

// Returns the previous mode. With SEM_FAILCRITICALERRORS a drive without a medium fails the DOS
// call without a prompt; this implementation never prompts in either mode.
UINT SetErrorMode(UINT mode);

// 0-based drive number (0 = A:).
UINT GetDriveType(int drive);

// Copies the value of `key` in `section`, or `defaultValue` when there is none, into `buffer`,
// cut to `size` - 1 characters, and returns the number of characters copied. Section and key
// names match without regard to case; a missing file gives the default. A null `section` lists
// the section names, a null `key` the keys of the section, each zero-terminated, with one more
// zero at the end. A file name without a directory lives in the Windows directory.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);

// Sets `key` in `section` to `value`, creating the file, the section or the key as needed, and
// keeps every other line of the file as it was. A null `value` removes the key, a null `key` the
// whole section. The file is written through a temporary file and a rename, so it is never left
// half written; returns FALSE when it could not be written, with the old file whole.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// Procedure instances: a callable address for a procedure, made for a call and freed after it.
// The count of live instances lets tests see that every one made was freed.
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);
int LiveProcInstances();

// Global memory blocks: movable blocks handed between the program and the system (the print
// dialog's device-mode and device-names records). GlobalLock gives the block's bytes (null for a
// handle that is not a live block); GlobalFree answers null when the block was freed, else the
// handle. The count of live blocks lets tests see that every one made was freed.
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
DWORD GlobalSize(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
int LiveGlobalBlocks();

// Resource types, numbered as Windows numbers them.
inline constexpr UINT RT_BITMAP = 2;
inline constexpr UINT RT_ICON = 3;
inline constexpr UINT RT_MENU = 4;
inline constexpr UINT RT_DIALOG = 5;
inline constexpr UINT RT_STRING = 6;

namespace platform {
// One resource of a program: its type, its name (a text, or a number made with MAKEINTRESOURCE)
// and its data. The type gives the data's form: RT_STRING a zero-terminated text, RT_BITMAP and
// RT_ICON a picture in its text form, RT_MENU and RT_DIALOG the window layer's templates.
struct ResourceEntry {
  UINT type;
  LPCSTR name;
  const void* data;
};

// The instance handle of a program whose resources are `entries`, which must outlive it; the
// same table gives the same handle again. Null when the table is empty or no handle is left.
HINSTANCE RegisterInstance(const ResourceEntry* entries, int count);
// The handle that stands for another running copy of a program: not null, and without resources
// in this process.
HINSTANCE AnotherCopyInstance();
// The data of resource `name` of `type` in `instance`; null when there is none. Names given as
// text match without regard to case; a null or unregistered instance has no resources.
const void* FindResourceData(HINSTANCE instance, LPCSTR name, UINT type);

// The folder a file name without a directory resolves to: the machine's Windows directory, or the
// user's configuration folder ($XDG_CONFIG_HOME/ovametric, else ~/.config/ovametric).
std::string WindowsDirectoryPath();
// `fileName` resolved as the profile functions resolve it.
std::string ProfileFilePath(const char* fileName);

// Gathers the writes to one profile file into one replacement of the file: between
// BeginProfileUpdate and EndProfileUpdate, WritePrivateProfileString on that file changes a copy
// in memory, and EndProfileUpdate writes the copy once, so that a save of many keys that is
// interrupted leaves the old file whole instead of half the keys. Reads in between see the file
// as it was. EndProfileUpdate answers false when the file could not be written (the old file
// stays whole) and true when it was written or nothing changed.
void BeginProfileUpdate(const char* fileName);
bool EndProfileUpdate();
}  // namespace platform
