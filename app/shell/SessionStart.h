// The splash screen's start step: the crash reporter's identity follows the session; signed in,
// the push client is configured, its delivery and in-app messages switched off until the opt-in
// state is next applied, the app language chosen and the screen reader set to speak it; signed
// out, the history's custom date ranges go. Main thread only.
#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace vantaline {

class SplashViewController;

// The splash screen then shows `next`.
void updateSessionState(bool loggedIn,
                        const std::shared_ptr<platform::ui::ViewController>& next,
                        SplashViewController& splash);

}  // namespace vantaline
