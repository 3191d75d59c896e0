/*
 * Forwards both bounds of a pass to the current machine, whose default ignores them.
 */
#include "platform/machine/current/survey_pass.h"

#include "platform/machine/current/current_pc.h"

namespace platform {

void BeginSurveyPass(const SurveyPlan& plan) {
  CurrentPc().BeginSurveyPass(plan);
}

void EndSurveyPass() {
  CurrentPc().EndSurveyPass();
}

}  // namespace platform
