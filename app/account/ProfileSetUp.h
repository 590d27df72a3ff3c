// The profile set-up that the sign-in asks for before the home screen.
#pragma once

#include <functional>

#include "account/SetupHealthGoalViewController.h"
#include "screen/BaseViewController.h"

namespace vantaline {

// Pushes TellUsAboutYourSelfViewController from the "SetupProfile" storyboard, animated, on the
// screen's navigation controller; its callBackFromSignInView runs the completion. Nothing
// without a navigation controller or when the storyboard gives another class.
void pushProfileSetup(platform::ui::ViewController& from, std::function<void()> completion);

// Registers the profile set-up screen and the goal set-up of first use by class name.
void registerProfileSetUpScreen();

}  // namespace vantaline
