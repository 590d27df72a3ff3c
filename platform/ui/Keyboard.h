// Keyboard: the notifications of the on-screen keyboard. A text field that edits with the keyboard
// (one without an input view of its own) posts the will-show notification when it becomes the
// first responder and the will-hide notification when it stops being it, on the posting thread of
// the default centre, with the keyboard's frames in the user info: the begin frame is where the
// keyboard is before the change (below the screen when showing), the end frame where it will be.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

namespace platform::ui {

inline constexpr const char* keyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* keyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* keyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* keyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

// The keyboard's height on the main screen, in points.
double keyboardHeight();
// A frame as it travels in user info: a dictionary of "x", "y", "width" and "height".
Value keyboardFrameValue(const graphics::Rect& frame);
// The frame under the key of a user info; nullopt when there is none or it is no frame.
std::optional<graphics::Rect> keyboardFrame(const Value& userInfo, const std::string& key);
// Posts the will-show or will-hide notification with the keyboard's frames.
void postKeyboardNotification(bool willShow);

}  // namespace platform::ui
