/*
 * Compares the limit flags of the latest scan with those seen at the call before and sends a
 * desktop notice for a shown drive that has newly gone under. NoticeLowSpace decides, by the state
 * in LowSpaceNotices, and SendNotice words the message from the drive's report line.
 */
#include "winapp/low_space_notices.h"

#include <cstdio>
#include <cstring>

#include "platform/user/session.h"
#include "platform/user/user.h"
#include "survey/drive_table.h"
#include "survey/report_lines.h"
#include "survey/shown_rows.h"

LowSpaceNoticeState LowSpaceNotices;

void ResetLowSpaceNotices(bool enabled) {
  LowSpaceNotices = {};
  LowSpaceNotices.Enabled = enabled ? 1 : 0;
}

namespace {

// "C: is low on space" with the figure and the limit of each limit the drive is under.
void SendNotice(int d, const char* line) {
  const LineFigures spans = LineFigureSpans(line);
  char free[kReportRowBytes], percent[kReportRowBytes];
  FigureText(line, spans.free, free, sizeof free);
  FigureText(line, spans.percent, percent, sizeof percent);
  char summary[32], body[128];
  std::snprintf(summary, sizeof summary, "%c: is low on space", DriveLetter(d));
  int length = 0;
  if (DriveTable.UnderFreeLimit[d] != 0)
    length +=
        std::snprintf(body, sizeof body, "%s MB free, limit %s MB", free, DriveTable.FreeLimit[d]);
  // When the free limit is hit too, `length` makes this part follow the first; otherwise it is 0
  // and no "; " is written.
  if (DriveTable.UnderPercentLimit[d] != 0)
    std::snprintf(body + length, sizeof body - static_cast<size_t>(length),
                  "%s%s %% free, limit %s %%", length > 0 ? "; " : "", percent,
                  DriveTable.PercentLimit[d]);
  platform::user::ShowDesktopNotice(summary, body);
}

}  // namespace

void NoticeLowSpace() {
  const DWORD now = GetTickCount();
  for (int d = kFirstSurveyedDrive; d <= kLastDrive; ++d) {
    const int row = ShownRowOf(d);
    const bool under =
        row != 0 && (DriveTable.UnderFreeLimit[d] != 0 || DriveTable.UnderPercentLimit[d] != 0);
    const bool wentUnder = under && LowSpaceNotices.Under[d] == 0;
    // Updated before the tests below, so a drive that goes under while notices are off or held
    // back gets none later, until it has been seen clear or hidden and goes under again.
    LowSpaceNotices.Under[d] = under ? 1 : 0;
    if (!wentUnder || LowSpaceNotices.Enabled == 0)
      continue;
    // Unsigned subtraction holds across the wrap of the tick count: 0x00000100 - 0xFFFFFF00 is 512
    // ms.
    if (LowSpaceNotices.Noticed[d] != 0 && now - LowSpaceNotices.NoticedAt[d] < kNoticeIntervalMs)
      continue;
    LowSpaceNotices.Noticed[d] = 1;
    LowSpaceNotices.NoticedAt[d] = now;
    SendNotice(d, ReportLines[row]);
  }
}
