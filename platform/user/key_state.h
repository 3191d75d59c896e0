// The state of the keys, two ways. GetKeyState answers as of the key message the program last
// took from the queue, so a handler of Shift+Tab sees Shift down however far the typing has run
// ahead; GetAsyncKeyState answers as of the input itself.
#pragma once

#include "platform/user/user_types.h"

// Negative while the key is down (the high bit of the 16-bit answer); bit 0 is the toggle, which
// changes each time the key goes down (Caps Lock's light).
int GetKeyState(int virtualKey);
// Negative while the key is down now, whatever the queue still holds.
int GetAsyncKeyState(int virtualKey);
