// What the migration screens' tests share: a signed-in user of the older app generation (its data
// already moved) started as `vantaline` starts it, the last body the web-service stand-in received
// on a path, and a picture of the window in build/app/gallery.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "ui/TopViewController.h"

namespace apptest {

// The user signed in at the stand-in and on the phone in the country, with a stored profile of
// the older app ("appRoot" "TD", migrated) that `adjust` may change, then the app started.
inline std::shared_ptr<vantaline::AppDelegate> launchOlderAppUser(
    platform::ui::AppHarness& app,
    sim::WebServiceStandIn& standIn,
    const std::string& email,
    const std::string& country,
    const std::function<void(vantaline::UserProfile&)>& adjust = nullptr) {
  signInAtStandIn(standIn, email, "Older#Account-9");
  markUserSignedIn(email);
  markTutorialsSeen();
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "deviceSelectionSkipStatus");
  defaults->setBool(true, "isFirstTimeLoginSetupDone");
  vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
  vantaline::registerApplicationClassesAndRecords();
  EXPECT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  vantaline::UserProfile profile;
  profile.setEmailAddress(email);
  profile.setCountry(country);
  profile.setLocale("en-US");
  profile.setName("Kim");
  profile.setIsSynced(true);
  profile.setAppRoot("TD");
  profile.setAppMigrationStatus(true);
  if (adjust)
    adjust(profile);
  storeRecord(profile);
  auto delegate = vantaline::launchApplication();
  settleRunLoop(app);
  return delegate;
}

// The screen a person sees in the window.
inline std::shared_ptr<platform::ui::ViewController> shownScreen(
    const platform::ui::Window& window) {
  return vantaline::topViewController(window.rootViewController());
}

// The body of the last request of that method and path, when it was a JSON object.
inline std::optional<platform::Dictionary> lastRequestBody(const sim::WebServiceStandIn& standIn,
                                                           const std::string& method,
                                                           const std::string& path) {
  std::optional<platform::Dictionary> found;
  for (const auto& entry : standIn.journal())
    if (entry.method == method && entry.path == path)
      if (auto body = platform::Json::parse(entry.body); body && body->asDictionary())
        found = *body->asDictionary();
  return found;
}

// The started app's window drawn to build/app/gallery/<name>.
inline void galleryPicture(const std::shared_ptr<vantaline::AppDelegate>& delegate,
                           const std::string& name) {
  ASSERT_TRUE(delegate && delegate->window());
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(*delegate->window(), folder / name));
}

}  // namespace apptest
