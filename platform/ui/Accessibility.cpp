/*
 * Keeps the process-wide accessibility state: a VoiceOver flag, timed announcements, a language
 * and the last layout-change focus. Posting only records. Every access holds the state's mutex and
 * getters return copies, so callers may be on different threads.
 */
#include "platform/ui/Accessibility.h"

#include <mutex>

#include "platform/dispatch/Clock.h"
#include "platform/testing/Reset.h"

namespace platform::ui {

namespace {

struct AccessibilityState {
  std::mutex mutex;
  bool voiceOverRunning = false;
  std::vector<AccessibilityAnnouncement> announcements;
  std::string language;
  // Weak, so remembering the focus does not keep a view alive.
  std::weak_ptr<View> layoutChangedFocus;
};

AccessibilityState& accessibilityState() {
  // Made and registered for reset once, and never freed, so the pointer the reset holds stays
  // valid.
  static AccessibilityState* state = [] {
    auto* made = new AccessibilityState();
    platform::testing::registerReset("ui.Accessibility", [made] {
      // Fields are cleared one by one because the mutex, held here, cannot be assigned.
      std::lock_guard lock(made->mutex);
      made->voiceOverRunning = false;
      made->announcements.clear();
      made->language.clear();
      made->layoutChangedFocus.reset();
    });
    return made;
  }();
  return *state;
}

}  // namespace

bool Accessibility::isVoiceOverRunning() {
  auto& state = accessibilityState();
  std::lock_guard lock(state.mutex);
  return state.voiceOverRunning;
}

void Accessibility::setVoiceOverRunning(bool running) {
  auto& state = accessibilityState();
  std::lock_guard lock(state.mutex);
  state.voiceOverRunning = running;
}

void Accessibility::postAnnouncement(const std::string& text) {
  auto& state = accessibilityState();
  // Read before locking, so simultaneous posts may be stored out of time order.
  Date now = Clock::now();
  std::lock_guard lock(state.mutex);
  state.announcements.push_back({text, now});
}

std::vector<AccessibilityAnnouncement> Accessibility::announcements() {
  auto& state = accessibilityState();
  std::lock_guard lock(state.mutex);
  return state.announcements;
}

void Accessibility::postLayoutChanged(const std::shared_ptr<View>& element) {
  auto& state = accessibilityState();
  std::lock_guard lock(state.mutex);
  state.layoutChangedFocus = element;
}

std::shared_ptr<View> Accessibility::layoutChangedFocus() {
  auto& state = accessibilityState();
  std::lock_guard lock(state.mutex);
  // Null when nothing was posted, null was posted, or the view is gone.
  return state.layoutChangedFocus.lock();
}

std::string Accessibility::language() {
  auto& state = accessibilityState();
  std::lock_guard lock(state.mutex);
  return state.language;
}

void Accessibility::setLanguage(const std::string& language) {
  auto& state = accessibilityState();
  std::lock_guard lock(state.mutex);
  state.language = language;
}

}  // namespace platform::ui
