// The profile set-up that the sign-in asks for before the home screen.
#pragma once

#include <functional>

namespace vantaline {

class BaseViewController;

// Pushes TellUsAboutYourSelfViewController from the "SetupProfile" storyboard, animated, on the
// screen's navigation controller, with the completion as its callBackFromSignInView. Nothing
// without a navigation controller or when the storyboard gives another class.
void showProfileSetUp(BaseViewController& from, std::function<void()> completion);

// Registers the profile set-up screen by class name.
void registerProfileSetUpScreen();

}  // namespace vantaline
