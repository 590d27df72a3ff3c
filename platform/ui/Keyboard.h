// Keyboard: the on-screen keyboard's notifications. There is no keyboard here: a window posts
// will-show when a text view or text field becomes its first responder while no keyboard is up
// (the keyboard's end frame a fixed band at the bottom of the screen), and will-hide when the
// text input resigns without another taking its place. Posted on the calling (main) thread.
#pragma once

#include "platform/ui/UiTypes.h"

namespace platform::ui {

inline constexpr const char* keyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* keyboardWillHideNotification = "UIKeyboardWillHideNotification";
// The user-info key of the end frame: an array [x, y, width, height] in screen points.
inline constexpr const char* keyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr double keyboardHeight = 291;

// The keyboard's frame when it is up: the screen's width, keyboardHeight high, at the bottom.
Rect keyboardEndFrame();

}  // namespace platform::ui
