// The screen a gallery picture draws a pop-up or an overlay over: the app as `vantaline` starts
// it for a user who signed in earlier with a monitor and a thermometer paired and has seen every
// tutorial, on its dashboard, with the web-service stand-in on loopback: what a user has behind a
// pop-up, where a plain screen would show text no user could see.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/AppHarness.h"
#include "sim/webservice/WebServiceStandIn.h"

namespace apptest {

class StartedAppBackdrop {
 public:
  // Starts the app on `app` in the region of that country, for a user whose profile names
  // `profileCountry` (none: the region's); the dashboard is on screen afterwards (a test failure
  // otherwise).
  explicit StartedAppBackdrop(platform::ui::AppHarness& app,
                              const std::string& country = "US",
                              const std::string& profileCountry = "");
  ~StartedAppBackdrop();
  StartedAppBackdrop(const StartedAppBackdrop&) = delete;
  StartedAppBackdrop& operator=(const StartedAppBackdrop&) = delete;

  // Whether the dashboard the app started on is still in its shown window: what the picture has
  // behind what was shown over it.
  bool dashboardBehind() const;

 private:
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::ui::ViewController> dashboard_;
};

}  // namespace apptest
