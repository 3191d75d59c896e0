#include "winapp/configuration.h"

#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "survey/decimal_text.h"
#include "survey/drive_table.h"
#include "winapp/low_space_notices.h"
#include "winapp/menu_commands.h"
#include "winstate/window_state.h"

namespace {

constexpr int kSkipListBytes = 80;

int ReadKey(const char* key, const char* defaultValue, char* buffer, int size) {
  return GetPrivateProfileString(kConfigurationSection, key, defaultValue, buffer, size,
                                 kConfigurationFile);
}

BOOL WriteKey(const char* key, const char* value) {
  return WritePrivateProfileString(kConfigurationSection, key, value, kConfigurationFile);
}

// "FreeA" or "PercA" with its last character replaced by the drive's letter.
void LimitKey(char (&key)[6], const char* pattern, int d) {
  std::memcpy(key, pattern, sizeof key);
  key[4] = DriveLetter(d);
}

// A flag key reads as set when its first character is "1"; the menu item mirrors it.
uint16_t ReadFlag(const char* key, HMENU menu, UINT command) {
  char value[2];
  ReadKey(key, "0", value, sizeof value);
  if (value[0] != '1')
    return 0;
  CheckMenuItem(menu, command, MF_BYCOMMAND | MF_CHECKED);
  return 1;
}

}  // namespace

void LoadConfiguration(HWND window) {
  HMENU menu = GetMenu(window);
  WindowState.ChartMode = ReadFlag("ChartDisplay", menu, kCmdChart);
  WindowState.AlwaysOnTop = ReadFlag("OnTop", menu, kCmdOnTop);
  if (WindowState.AlwaysOnTop == 1)
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  char(&rate)[3] = WindowState.UpdateRate;
  ReadKey("UpdateRate", "10", rate, sizeof rate);
  const int32_t seconds = DecimalTextToInt(rate);
  if (seconds < 1 || seconds > 60)
    std::memcpy(rate, "10", sizeof rate);

  LoadDriveSettings();

  // Desktop notices are on unless the file says Notify=0; Save Config leaves the key as it is.
  char notify[2];
  ReadKey("Notify", "1", notify, sizeof notify);
  ResetLowSpaceNotices(notify[0] != '0');
}

void LoadDriveSettings() {
  // Letters stand at the even positions of "D,E,F"; the terminating zero at position n is looked
  // at too and marks nothing.
  std::memset(DriveTable.Skipped, 0, sizeof DriveTable.Skipped);
  char skip[kSkipListBytes];
  const int n = ReadKey("SkipDrive", "", skip, sizeof skip);
  for (int i = 0; i <= n; i += 2)
    if (skip[i] >= 'A' && skip[i] <= 'Z')
      DriveTable.Skipped[skip[i] - 'A' + 1] = 1;

  for (int d = 1; d <= kLastDrive; ++d) {
    char key[6];
    LimitKey(key, "FreeA", d);
    ReadKey(key, "0", DriveTable.FreeLimit[d], kLimitBytes);
    LimitKey(key, "PercA", d);
    ReadKey(key, "0", DriveTable.PercentLimit[d], kLimitBytes);
  }
}

namespace {

// After the first write that fails the rest would fail the same way, so the writes stop there.
void WriteConfigurationKeys() {
  if (!WriteKey("ChartDisplay", WindowState.ChartMode == 1 ? "1" : "0") ||
      !WriteKey("OnTop", WindowState.AlwaysOnTop == 1 ? "1" : "0") ||
      !WriteKey("UpdateRate", WindowState.UpdateRate))
    return;

  char skip[2 * kDriveEntries] = {};
  int length = 0;
  for (int d = 1; d <= kLastDrive; ++d) {
    if (DriveTable.Skipped[d] == 0)
      continue;
    skip[length++] = DriveLetter(d);
    skip[length++] = ',';
  }
  if (length > 0)
    skip[length - 1] = '\0';
  if (!WriteKey("SkipDrive", skip))
    return;

  for (int d = 1; d <= kLastDrive; ++d) {
    if (DriveTable.PresentNow[d] != 1)
      continue;
    char key[6];
    LimitKey(key, "FreeA", d);
    if (!WriteKey(key, DriveTable.FreeLimit[d]))
      return;
    LimitKey(key, "PercA", d);
    if (!WriteKey(key, DriveTable.PercentLimit[d]))
      return;
  }
}

}  // namespace

void SaveConfiguration() {
  // The keys are gathered and the file replaced once, so that a save cut short by a crash leaves
  // the old file whole rather than some keys old and some new.
  platform::BeginProfileUpdate(kConfigurationFile);
  WriteConfigurationKeys();
  platform::EndProfileUpdate();
}
