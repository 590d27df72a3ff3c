// showNextTutorialStep: the step-by-step run of a screen's tutorial. The last pending step goes to
// the observer (and its listener); when the previous step of an automatic tutorial was dismissed
// it is marked seen (the user default named by the step becomes true). With no step left the
// observer gets none and "overlayEnded" is posted on the main queue after the call. Main thread.
#pragma once

#include <optional>
#include <vector>

#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"

namespace vantaline {

void showNextTutorialStep(std::optional<TutorialMessageStack<TutorialOverlayDetailItem>>& pending,
                          TutorialObserver<TutorialOverlayDetailItem>& observer,
                          TutorialFetchType fetchType,
                          bool isDismissed);

}  // namespace vantaline
