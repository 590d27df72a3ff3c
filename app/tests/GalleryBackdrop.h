// The screen a gallery picture draws a pop-up or an overlay over: the app as `vantaline` starts
// it for a user who signed in earlier with a monitor and a thermometer paired and has seen every
// tutorial, on its dashboard, with the web-service stand-in on loopback: what a user has behind a
// pop-up, where a plain screen would show text no user could see.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/ui/AppHarness.h"
#include "sim/webservice/WebServiceStandIn.h"

namespace apptest {

// Stores, in the opened database, the synced profile of the signed-in user `email` and a device
// paired earlier for each local name, and marks every tutorial seen: a user whose start shows the
// dashboard. False (a test failure) when the database does not open.
bool storeDashboardUser(const std::string& email,
                        const std::string& name,
                        const std::string& country,
                        const std::string& locale,
                        std::initializer_list<std::string> pairedLocalNames);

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
