// Desktop notifications of shown drives that go under one of their limits: one the moment a
// drive goes under (not at every refresh while it stays there), at most one per drive in ten
// minutes, so that a drive that hovers at its limit does not flood the desktop. The bell and the
// blinking go on as they are. `Notify=0` in KOVA.INI turns them off.
#pragma once

#include <cstdint>

#include "platform/base/windows_types.h"

inline constexpr DWORD kNoticeIntervalMs = 10 * 60 * 1000;

struct LowSpaceNoticeState {
  uint16_t Enabled = 1;
  uint16_t Under[27] = {};    // under a limit at the last look
  uint16_t Noticed[27] = {};  // a notice went out for the drive this run
  DWORD NoticedAt[27] = {};   // the tick count of its last notice
};
extern LowSpaceNoticeState LowSpaceNotices;

// Back to a program start: on, no drive under, none noticed.
void ResetLowSpaceNotices(bool enabled);
// After every evaluated scan: notices for the shown drives that went under a limit since the last.
void NoticeLowSpace();
