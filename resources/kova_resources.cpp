// The resource table of the Windows edition and its help files. The pictures come from
// resources/bitmaps/*.txt and resources/icons/*.txt, the help files from resources/help/*.txt,
// built in at build time (pictures.inc, help_files.inc).
#include "resources/kova_resources.h"

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/internal/templates.h"
#include "resources/resource_ids.h"

namespace resources {

namespace {

const platform::ResourceEntry kKovaResources[] = {
    {RT_MENU, "KOVA", &kKovaMenu},
    {RT_DIALOG, MAKEINTRESOURCE(IDD_UPDATE_RATE), &kUpdateRateDialog},
    {RT_DIALOG, MAKEINTRESOURCE(IDD_WARN_BELL), &kWarnBellDialog},
    {RT_DIALOG, MAKEINTRESOURCE(IDD_ABOUT), &kAboutDialog},
    {RT_DIALOG, MAKEINTRESOURCE(IDD_PRINTING), &kPrintingDialog},
    {RT_STRING, MAKEINTRESOURCE(IDS_REGISTER_CLASS_FAILED), "Error registering window class"},
    {RT_STRING, MAKEINTRESOURCE(IDS_CREATE_WINDOW_FAILED), "Window creation failed!"},
#include "resources/pictures.inc"
};

const platform::user::HelpFileText kKovaHelpFiles[] = {
#include "resources/help_files.inc"
};

}  // namespace

HINSTANCE RegisterKovaResources() {
  platform::user::RegisterHelpFiles(
      kKovaHelpFiles, static_cast<int>(sizeof kKovaHelpFiles / sizeof kKovaHelpFiles[0]));
  return platform::RegisterInstance(
      kKovaResources, static_cast<int>(sizeof kKovaResources / sizeof kKovaResources[0]));
}

}  // namespace resources
