// What the lower layers report to analytics: a user's action on a screen, a screen view, a failed
// web request, and that the region (and so the analytics key) is settled. The analytics layer
// installs the handlers as the library loads; an event without a handler is dropped.
#pragma once

#include <functional>
#include <string>

namespace vantaline {

struct AnalyticsEvents {
  std::function<void(const std::string& action, const std::string& screen)> action;
  std::function<void(const std::string& screen)> screen;
  std::function<void(const std::string& endpoint, const std::string& code)> apiFailure;
  std::function<void()> regionSettled;

  void trackAction(const std::string& name, const std::string& screen) const {
    if (action)
      action(name, screen);
  }
  void trackScreen(const std::string& name) const {
    if (screen)
      screen(name);
  }
  void trackAPIFailure(const std::string& endpoint, const std::string& code) const {
    if (apiFailure)
      apiFailure(endpoint, code);
  }
  void configureForRegion() const {
    if (regionSettled)
      regionSettled();
  }
};

AnalyticsEvents& analyticsEvents();

}  // namespace vantaline
