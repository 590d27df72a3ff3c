// NotificationFeedbackGenerator: the success, warning and error haptics. There is no vibration
// here: every haptic played is recorded, in order, for tests to read. Main thread.
#pragma once

#include <vector>

namespace platform::ui {

enum class NotificationFeedbackType { success, warning, error };

class NotificationFeedbackGenerator {
 public:
  void notificationOccurred(NotificationFeedbackType type);
  // The haptics played since the last clear.
  static std::vector<NotificationFeedbackType>& played();
};

}  // namespace platform::ui
