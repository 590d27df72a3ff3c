// KeyboardAvoidanceManager: the keyboard-avoidance manager the app turns on at launch. There is
// no keyboard here, so it only keeps its settings.
#pragma once

namespace platform::ui {

class KeyboardAvoidanceManager {
 public:
  static KeyboardAvoidanceManager& shared() {
    static auto* m = new KeyboardAvoidanceManager();
    return *m;
  }
  bool enable = false;
  bool enableAutoToolbar = true;
  bool shouldResignOnTouchOutside = false;
  double keyboardDistanceFromTextField = 10;
};

}  // namespace platform::ui
