#include "tests/GalleryBackdrop.h"

#include <gtest/gtest.h>

#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/CustomMessageOverlay.h"

namespace apptest {

namespace {
// Sign-in, the signed-in mark and the stored profile all use this one address, so that they
// describe the same user.
constexpr const char* kBackdropEmail = "gallery.user@example.org";
}

bool storeDashboardUser(const std::string& email,
                        const std::string& name,
                        const std::string& country,
                        const std::string& locale,
                        std::initializer_list<std::string> pairedLocalNames) {
  vantaline::registerApplicationClassesAndRecords();
  const bool opened = vantaline::DataManager::shared().openDatabaseSynchronously();
  EXPECT_TRUE(opened);
  // The failure is already recorded by the expectation; returning here keeps the records from
  // being stored without an open database.
  if (!opened)
    return false;
  vantaline::UserProfile profile;
  profile.setEmailAddress(email);
  profile.setName(name);
  profile.setCountry(country);
  profile.setLocale(locale);
  profile.setIsSynced(true);
  storeRecord(profile);
  for (const auto& localName : pairedLocalNames) {
    vantaline::ConnectedDevice device;
    // The local name is stored in lowercase, but the UUID keeps the caller's spelling: "Ab1" gets
    // "UUID-Ab1".
    device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(localName));
    device.setUuid("UUID-" + localName);
    device.setApp("TDM");
    device.setIsActive(1);
    storeRecord(device);
  }
  markTutorialsSeen();
  return true;
}

StartedAppBackdrop::StartedAppBackdrop(platform::ui::AppHarness& app,
                                       const std::string& country,
                                       const std::string& profileCountry)
    : standIn_(startStandIn()) {
  signInAtStandIn(*standIn_, kBackdropEmail, "Gallery#Pass-24");
  markUserSignedIn(kBackdropEmail);
  // The selected region and the profile's country can differ: "DE" with profile country "US"
  // stores a US profile, while the locale still follows the region as "en-DE".
  vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
  // A monitor and a thermometer paired earlier: the dashboard, not the first device's set-up.
  storeDashboardUser(kBackdropEmail, "Nora", profileCountry.empty() ? country : profileCountry,
                     "en-" + country, {kPairedMonitor, kPairedThermometer});
  vantaline::launchApplication();
  // The launch leaves work on the run loop, so the innermost screen is read only after it settles.
  settleRunLoop(app);
  dashboard_ = innermostAppScreen();
  // A constructor can't use the ASSERT macros, which return; after a failure here,
  // dashboardBehind() answers false.
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardViewController>(dashboard_))
      << "the started app shows its dashboard, not "
      << (dashboard_ ? dashboard_->className() : "nothing");
}

bool StartedAppBackdrop::dashboardBehind() const {
  if (!std::dynamic_pointer_cast<vantaline::DashboardViewController>(dashboard_))
    return false;
  auto* window = dashboard_->view()->window();
  return window && !window->isHidden();
}

StartedAppBackdrop::~StartedAppBackdrop() {
  dashboard_.reset();
  vantaline::CustomMessageOverlay::shared().reset();
  platform::ui::MessagePresenter::shared().hideAll();
  platform::RunLoop::main().runUntilIdle();
  platform::ui::Application::shared().setDelegate(nullptr);
  platform::Bundle::setResourceRoot({});
  standIn_.reset();
}

}  // namespace apptest
