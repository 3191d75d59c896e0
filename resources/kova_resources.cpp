// The resource table of the Windows edition. The pictures come from resources/bitmaps/*.txt and
// resources/icons/*.txt, built into the table at build time (pictures.inc).
#include "resources/kova_resources.h"

#include "platform/kernel.h"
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

}  // namespace

HINSTANCE RegisterKovaResources() {
  return platform::RegisterInstance(
      kKovaResources, static_cast<int>(sizeof kKovaResources / sizeof kKovaResources[0]));
}

}  // namespace resources
