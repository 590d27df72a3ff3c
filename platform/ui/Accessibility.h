// Accessibility: what the screen reader would do. Tests switch a VoiceOver-running flag on and off
// (off at start); announcements posted for the screen reader are recorded with the time they were
// posted (the clock's wall time), oldest first, so tests can read what was said and when. Both
// are reset between tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"

namespace platform::ui {

class View;

struct AccessibilityAnnouncement {
  std::string text;
  Date postedAt;
};

class Accessibility {
 public:
  static bool isVoiceOverRunning();
  static void setVoiceOverRunning(bool running);

  // The announcement notification with the text as its argument.
  static void postAnnouncement(const std::string& text);
  static std::vector<AccessibilityAnnouncement> announcements();

  // The layout-changed notification: the screen reader moves its focus to the element (held
  // weakly); layoutChangedFocus() is the element of the last one, none when it is gone.
  static void postLayoutChanged(const std::shared_ptr<View>& element);
  static std::shared_ptr<View> layoutChangedFocus();

  // The application's accessibility language (a language code; empty until set).
  static std::string language();
  static void setLanguage(const std::string& language);
};

}  // namespace platform::ui
