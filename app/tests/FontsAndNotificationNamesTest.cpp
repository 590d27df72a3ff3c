// The app's fonts by style, the fatal stop for a font that does not load, and the app-wide
// notification names.
#include <gtest/gtest.h>

#include <thread>

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "ui/WQFonts.h"

namespace apptest::fontsandnotificationnamestest {
namespace {

using namespace vantaline;

// Each style must give the exact face name, and the point size must come back unscaled.
TEST(FontsTest, EachStyleLoadsItsLatoFace) {
  const std::pair<FontStyle, const char*> cases[] = {{FontStyle::light, "Lato-Light"},
                                                     {FontStyle::regular, "Lato-Regular"},
                                                     {FontStyle::bold, "Lato-Bold"},
                                                     {FontStyle::black, "Lato-Black"},
                                                     {FontStyle::italic, "Lato-Italic"}};
  for (auto [style, name] : cases) {
    SCOPED_TRACE(name);
    auto font = appFont(style, 20);
    EXPECT_EQ(font.name(), name);
    EXPECT_EQ(font.pointSize(), 20);
  }
  // A second size for a style already loaded at 20 shows that the size follows each call and is
  // not kept from the first.
  EXPECT_EQ(appFont(FontStyle::italic, 12).pointSize(), 12);
  EXPECT_EQ(WQFonts::latoRegular15().name(), "Lato-Regular");
  EXPECT_EQ(WQFonts::latoRegular15().pointSize(), 15);
}

// The suite name ends in DeathTest because googletest runs such suites before the others, when
// fewer threads are likely to be running.
TEST(FontsDeathTest, AFontThatDoesNotLoadStopsTheAppNamingIt) {
  // The threadsafe style runs the test binary again for the dying child instead of carrying on
  // from a plain fork, which is risky once other threads exist. Googletest restores the flag after
  // the test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected text is a regular expression matched against the child's error output, hence the
  // escaped full stops. It has to contain the requested name, here one that no style uses.
  EXPECT_DEATH(fontNamed("Lato-Wide", 12),
               "Failed to load the \"Lato-Wide\" font\\.\nMake sure the font file is included "
               "in the project and the font name is spelled correctly\\.");
}

TEST(NotificationNamesTest, TheSixtyEightNamesLetterForLetter) {
  // Observers can register with the bare string, so spelling and case are part of the contract,
  // "inMaintainance" and the capitalised names included. The vectors are compared element by
  // element, so the order must match allNames() too.
  const std::vector<std::string> expected = {
      "startTransferAnimation",
      "stopTransferAnimation",
      "dataTransferStopAction",
      "dataTransferNotifyUserAction",
      "dataTransferSyncStatusNotifyAction",
      "scanDeviceForDataTransferFailed",
      "devicePaired",
      "vitalSyncCompleted",
      "bloodPressureSyncCompleted",
      "weightSyncCompleted",
      "activityDataUpdated",
      "reloadCardiogramView",
      "healthAppDataTransferStartAction",
      "healthAppDataTransferEndAction",
      "temperatureRecordingSuccess",
      "oxygenTransferSuccess",
      "themeChange",
      "menuDismissed",
      "dashboardTabbarOptionChange",
      "dashboardTileSelected",
      "dashboardResetOrientation",
      "overlayEnded",
      "notificationBannerDismissed",
      "inMaintainance",
      "forceLogoutUser",
      "locationStatus",
      "dismissPairingDeviceSelectionViewController",
      "configFileStatus",
      "reloadOverviewData",
      "reloadBPData",
      "insightsUpdated",
      "afibDetectExploration",
      "ekgSettingsChanged",
      "ekgDeviceChanged",
      "TakeCardiogramReading",
      "addNoteAction",
      "deleteReadingAction",
      "updateHistoryBloodPressureView",
      "updateHistoryBPGraphBackground",
      "updateHistoryTemperatureView",
      "updateHistoryOxygenView",
      "updateHistoryWeightView",
      "bloodPressureGraphExpand",
      "activityGraphExpand",
      "sleepGraphExpand",
      "temperatureGraphExpand",
      "oxygenGraphExpand",
      "weightGraphExpand",
      "InAppMessageNotificationReceived",
      "PremiumReportReadyNotificationReceived",
      "PairingUnmatchedNotificationReceived",
      "reloadInsightScreen",
      "ZLTNotificationReceived",
      "ZLTAuth",
      "ZLTAuthError",
      "ZLTUnlinked",
      "goToRewards",
      "goToRewardsWithSegmentIndex",
      "careTeamUnsavedPopup",
      "capwellDevicePaired",
      "capwellDeviceRePaired",
      "capwellDeviceStateChanges",
      "capwellDeviceMedicationTracked",
      "reloadMyMedicationsData",
      "reminderSyncActionCancel",
      "TDGlobalDataMigrationStart",
      "TDGlobalDataMigrationSuccess",
      "TDGlobalDataMigrationFailed",
  };
  EXPECT_EQ(NotificationExtensions::allNames(), expected);
  // This counts the list written above, so adding or removing a name means changing the number as
  // well.
  EXPECT_EQ(expected.size(), 68u);
}

TEST(NotificationNamesTest, TwoThreadsFirstReadsBuildOneConstant) {
  // Each thread writes only its own slot, so the slots need no lock. They hold addresses rather
  // than copies, because equal text alone would not show that both threads got the same object.
  const std::string* seen[2] = {nullptr, nullptr};
  std::thread first([&] { seen[0] = &notificationname::goToRewardsWithSegmentIndex(); });
  std::thread second([&] { seen[1] = &notificationname::goToRewardsWithSegmentIndex(); });
  // Both joins must come before the reads below: they end the writes and make them visible to this
  // thread.
  first.join();
  second.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(*seen[0], "goToRewardsWithSegmentIndex");
  // Equal addresses could still hide a second string that was built and thrown away; the
  // construction count rules that out.
  EXPECT_EQ(NotificationExtensions::constructionCount("goToRewardsWithSegmentIndex"), 1);
}

TEST(NotificationNamesTest, PostingANameCarriesNothing) {
  std::vector<platform::Notification> received;
  // The observer uses the literal and the post uses the constant, so the notification arrives only
  // if the two texts agree.
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "overlayEnded", [&](const platform::Notification& n) { received.push_back(n); });
  postNotification(notificationname::overlayEnded());
  // The callback holds a reference to the local vector, so it is removed before the assertions: a
  // failing ASSERT_EQ returns at once and would leave it registered. The check that follows
  // without running a loop also shows that delivery happens during the post.
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_TRUE(received[0].object.isAbsent());
  EXPECT_TRUE(received[0].userInfo.isAbsent());
}

}  // namespace
}  // namespace apptest::fontsandnotificationnamestest
