// The Windows USER services: classes and windows, the message queue, timers, menus, painting,
// message boxes, dialogs and their controls, the single-instance check. One header for the
// callers.
#pragma once

#include "platform/user/dialogs/dialogs.h"
#include "platform/user/help.h"
#include "platform/user/key_state.h"
#include "platform/user/menus.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/resources.h"
#include "platform/user/single_instance.h"
#include "platform/user/timers.h"
#include "platform/user/user_types.h"
#include "platform/user/windows.h"
