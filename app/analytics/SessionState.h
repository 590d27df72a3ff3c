// The session steps of the start and sign-out paths that concern analytics, push and the crash
// reporter: the crash reporter's "uniqueID" follows sign-in (the analytics client's distinct id)
// and sign-out (none); the splash screen's start decision configures the push client, switches
// its delivery and in-app messages off until the opt-in state is next applied, and chooses the
// app language; a sign-out clears the signed-in state and puts a new splash screen at the root.
// Main thread only.
#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace vantaline {

class SplashViewController;

// "uniqueID" of the crash reporter: the analytics distinct id when signed in, none otherwise.
void setCrashReportIdentity(bool loggedIn);
// The splash screen's start step; the splash screen then shows `next`.
void updateSessionState(bool loggedIn,
                        const std::shared_ptr<platform::ui::ViewController>& next,
                        SplashViewController& splash);
// Sign-out: the "isUserLoggedIn" default and the sign-in marker go, the database reopens for the
// signed-out state and the window gets a new splash screen (not started by the launch).
void clearLoginState();

}  // namespace vantaline
