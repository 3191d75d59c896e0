// The bounds of a survey pass, told to the machine: on this computer every drive of the pass is
// asked at once, each in a worker of its own, so that slow drives do not add up.
#pragma once

#include "platform/machine/pc.h"

namespace platform {

void BeginSurveyPass(const SurveyPlan& plan);
void EndSurveyPass();

}  // namespace platform
