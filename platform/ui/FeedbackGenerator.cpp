/*
 * Keeps one list for the whole process, created on first use, which all generators append to and
 * callers may clear.
 */
#include "platform/ui/FeedbackGenerator.h"

namespace platform::ui {

void NotificationFeedbackGenerator::notificationOccurred(NotificationFeedbackType type) {
  played().push_back(type);
}

std::vector<NotificationFeedbackType>& NotificationFeedbackGenerator::played() {
  static std::vector<NotificationFeedbackType> haptics;
  return haptics;
}

}  // namespace platform::ui
