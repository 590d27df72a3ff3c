// The session steps of the sign-out path that concern analytics and the crash reporter: the crash
// reporter's "uniqueID" follows sign-in (the analytics client's distinct id) and sign-out (none);
// a sign-out clears the signed-in state and has the shell put a new splash screen at the root.
// The start's step is the shell's (shell/SessionStart.h). Main thread only.
#pragma once

namespace vantaline {

// "uniqueID" of the crash reporter: the analytics distinct id when signed in, none otherwise.
void setCrashReportIdentity(bool loggedIn);
// Sign-out: the "isUserLoggedIn" default and the sign-in marker go, the database reopens for the
// signed-out state and the window gets a new splash screen (not started by the launch).
void clearLoginState();

}  // namespace vantaline
