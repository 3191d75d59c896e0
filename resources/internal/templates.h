// The menu and dialog templates of the Windows edition, listed in its resource table.
#pragma once

#include "platform/user/dialogs/dialog_templates.h"
#include "platform/user/user.h"

namespace resources {

extern const platform::user::MenuTemplate kKovaMenu;
extern const platform::user::DialogTemplate kUpdateRateDialog;
extern const platform::user::DialogTemplate kWarnBellDialog;
extern const platform::user::DialogTemplate kAboutDialog;
extern const platform::user::DialogTemplate kPrintingDialog;

}  // namespace resources
