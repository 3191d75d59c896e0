// The input script shared by the displays: each step runs lines until one gives input or asks
// for time to pass.
#pragma once

#include "platform/user/user_types.h"

namespace platform::user::script {

enum class Step { kInput, kWait, kEnded };

bool Loaded();
// Runs lines up to the next one that gave input (kInput), asked for `*waitMs` to pass (kWait), or
// the end of the script (kEnded; also after "stop").
Step RunStep(DWORD* waitMs);

}  // namespace platform::user::script
