// DOS and BIOS services as the logic calls them: the int 21h, int 2Fh, int 10h and int 11h
// functions named by their DOS numbers, answering the way DOS answers (carry set, AX = FFFFh, no
// match). Around every call sits what DOS does around its own: a pending Ctrl-C or Ctrl-Break
// reaches the break handler at the call boundary, and a critical error reaches the critical-error
// handler, whose answer makes the call fail instead of prompting the user.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/console/break_handler.h"
#include "platform/machine/pc.h"

namespace dos {

using platform::FarPointer;
using platform::FindRecord;
using platform::FreeSpaceAnswer;

// DOS error codes returned by the search calls.
inline constexpr int kErrorNoMoreFiles = 0x12;
inline constexpr int kErrorFailOnInt24 = 0x53;

// int 21h AX = 4409h, BL = drive (1 = A:). Returns false when the carry flag is set; else the
// device attribute word is stored in *dx.
bool IoctlBlockDeviceRemote(uint8_t drive, uint16_t* dx);

// int 21h AH = 36h, DL = drive (1 = A:). Returns AX: 0xFFFF on failure, else sectors per cluster,
// with the other three fields filled.
uint32_t GetDiskFreeSpace(uint8_t drive, FreeSpaceAnswer* answer);

// int 21h AH = 4Eh / 4Fh. Return 0 when a match was found, else a DOS error code.
int FindFirst(const char* pattern, uint16_t attributes, FindRecord* record);
int FindNext(FindRecord* record);

// int 21h AH = 52h. Returns false when the carry flag is set.
bool GetListOfLists(FarPointer* list);
// Reads DOS memory at a far address.
uint8_t PeekByte(FarPointer at);
uint16_t PeekWord(FarPointer at);
FarPointer PeekFarPointer(FarPointer at);  // offset word, then segment word
FarPointer Offset(FarPointer at, uint32_t bytes);

// int 21h AX = 440Dh, CX = 0860h, BL = drive. Returns false when the carry flag is set.
bool GetDeviceParameters(uint8_t drive, uint8_t (&block)[40]);

// int 21h AH = 19h: AL = drive, 0 = A:.
uint8_t GetCurrentDrive();

// int 21h AH = 08h: one key without echo; Ctrl-C is checked while waiting.
int ReadKeyNoEcho();
// While another device has the keyboard (the graphics screen in a window or on the terminal),
// int 21h 08h reads from it: one key, or -1 after Ctrl-C or when input ended. nullptr: the
// machine's own keyboard.
using KeyReader = int (*)();
void SetKeyReader(KeyReader reader);

// int 2Fh AX = 150Bh, BX = 0, CX = drive (0 = A:). BX comes back as kCdromExtensionSignature
// (platform/machine/pc.h) when the CD-ROM extension is installed.
void CdromDriveCheck(uint16_t cx, uint16_t* ax, uint16_t* bx);

// The DOS version kept by the run time at start.
int MajorVersion();
int MinorVersion();

// int 23h, the break handler: SetBreakHandler and CheckBreak (platform/console/break_handler.h).

// int 24h. The handler gets the error's AX word and answers what DOS should do; only kFail is
// honoured, anything else is taken as kFail too, so that no call ever prompts or loops.
inline constexpr int kCriticalIgnore = 0;
inline constexpr int kCriticalRetry = 1;
inline constexpr int kCriticalAbort = 2;
inline constexpr int kCriticalFail = 3;
using CriticalErrorHandler = int (*)(uint16_t ax);
void SetCriticalErrorHandler(CriticalErrorHandler handler);  // nullptr: calls just fail

}  // namespace dos

namespace bios {

void GetCursorPosition(uint8_t* row, uint8_t* column);  // int 10h AH = 03h, BH = 0
void SetCursorPosition(uint8_t row, uint8_t column);    // int 10h AH = 02h, BH = 0
uint16_t EquipmentList();                               // int 11h
inline constexpr uint16_t kColourTextSegment = 0xB800;
inline constexpr uint16_t kMonoTextSegment = 0xB000;
void ReadTextScreen(uint16_t segment, uint8_t* bytes, size_t count);
void WriteTextScreen(uint16_t segment, const uint8_t* bytes, size_t count);

}  // namespace bios
