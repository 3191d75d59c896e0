// Running one of the program's modal dialogs from a menu command.
#pragma once

#include "platform/user/user.h"

// Runs dialog `templateId` modally with `procedure` through a procedure instance made for the
// call and freed after it, `owner` disabled meanwhile; answers the dialog's result.
int RunModalDialog(int templateId, DLGPROC procedure, HWND owner);
