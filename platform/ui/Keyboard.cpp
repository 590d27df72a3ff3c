#include "platform/ui/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

double keyboardHeight() {
  return 291;
}

Value keyboardFrameValue(const graphics::Rect& frame) {
  return Value(Dictionary{{"x", Value(frame.origin.x)},
                          {"y", Value(frame.origin.y)},
                          {"width", Value(frame.size.width)},
                          {"height", Value(frame.size.height)}});
}

std::optional<graphics::Rect> keyboardFrame(const Value& userInfo, const std::string& key) {
  const Value frame = userInfo[key];
  if (!frame.isDictionary())
    return std::nullopt;
  for (const char* part : {"x", "y", "width", "height"})
    if (!frame[part].isNumber())
      return std::nullopt;
  return graphics::Rect(frame["x"].doubleValue(), frame["y"].doubleValue(),
                        frame["width"].doubleValue(), frame["height"].doubleValue());
}

void postKeyboardNotification(bool willShow) {
  const graphics::Rect screen = Screen::main().bounds();
  const double height = keyboardHeight();
  const graphics::Rect hidden(0, screen.size.height, screen.size.width, height);
  const graphics::Rect shown(0, screen.size.height - height, screen.size.width, height);
  Dictionary userInfo{
      {keyboardFrameBeginUserInfoKey, keyboardFrameValue(willShow ? hidden : shown)},
      {keyboardFrameEndUserInfoKey, keyboardFrameValue(willShow ? shown : hidden)}};
  NotificationCenter::defaultCenter().post(
      willShow ? keyboardWillShowNotification : keyboardWillHideNotification, Value(),
      Value(std::move(userInfo)));
}

}  // namespace platform::ui
