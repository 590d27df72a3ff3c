// The rate-the-app prompt: the run of successful transfers by region, the account-age gate, the
// reset on failure, one request per app version, the store page, and its place in the vital-data
// services of the app.
#include <gtest/gtest.h>

#include <string>

#include "analytics/WQAnalytics.h"
#include "platform/app/StoreReviewController.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "region/AppStoreReviewManager.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/Utilities.h"

namespace apptest::appstorereviewtest {
namespace {

using vantaline::AppStoreReviewManager;

// A prompt leaves traces in three places: the count and the asked version in the user defaults,
// the request in StoreReviewController, and an event in analytics. The helpers give the tests a
// view of the first and the last.
class AppStoreReviewManagerTest : public AnalyticsAppTest {
 protected:
  // A signed-in user of that country whose account is `days` old, opted in to analytics.
  void startIn(const std::string& country, int days) {
    // The country comes first, because the run length is worked out once and then kept for the
    // process.
    selectCountry(country);
    vantaline::WQAnalytics::configure();
    optIn();
    const double now = platform::Date::now().timeIntervalSince1970;
    signIn("review@example.com", "0a1b-2c3d-4e5f", [&](vantaline::UserProfile& profile) {
      // The extra 60 seconds put the account just past the day mark: 30 gives 30 days and one
      // minute, which counts as 30 whole days. The date is in milliseconds, hence the 1000.
      profile.setCreatedDate(static_cast<int64_t>((now - days * 86400.0 - 60) * 1000));
    });
  }
  // The raw value tells a key that was never written from a stored 0, which a plain number could
  // not.
  static platform::Value storedCount() {
    return platform::UserDefaults::standard()->objectForKey("successfullDataTransferCount");
  }
  static int prompts() {
    int count = 0;
    for (const auto& event : events())
      if (event.name == "APP_REVIEW_PROMPTED_ACTION") {
        EXPECT_EQ(event.properties.get("Screen Name"), platform::Value("DASHBOARD"));
        ++count;
      }
    return count;
  }
};

TEST_F(AppStoreReviewManagerTest, TheRunThatAsksDependsOnTheRegion) {
  struct Case {
    std::string country;
    int runLength;
  };
  for (const Case& c :
       {Case{"DE", 5}, Case{"SA", 5}, Case{"ZA", 5}, Case{"US", 10}, Case{"JP", 10}}) {
    SCOPED_TRACE(c.country);
    // The fixture is taken down and set up by hand between countries, as the 5 found for DE would
    // otherwise still hold when US needs 10.
    TearDown();
    SetUp();
    startIn(c.country, 30);
    EXPECT_EQ(AppStoreReviewManager::daysSinceAccountCreation(), 30);
    // This stops one short of the run, at 4 for DE and 9 for US, so the next transfer must be the
    // one that asks.
    for (int i = 1; i < c.runLength; ++i)
      AppStoreReviewManager::recordDataTransfer(true);
    EXPECT_EQ(AppStoreReviewManager::successfulDataTransferCount(), c.runLength - 1);
    EXPECT_EQ(platform::StoreReviewController::requestCount(), 0);
    AppStoreReviewManager::recordDataTransfer(true);
    EXPECT_EQ(platform::StoreReviewController::requestCount(), 1);
    EXPECT_EQ(prompts(), 1);
    EXPECT_EQ(AppStoreReviewManager::successfulDataTransferCount(), 0);
    EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("lastReviewRequestAppVersion"),
              vantaline::Utilities::appVersion());
  }
}

TEST_F(AppStoreReviewManagerTest, TheRunLengthIsKeptForTheProcess) {
  selectCountry("DE");
  EXPECT_EQ(AppStoreReviewManager::reviewPromptTransferCount(), 5);
  selectCountry("US");
  // US asked first would give 10; the 5 from the first call stays.
  EXPECT_EQ(AppStoreReviewManager::reviewPromptTransferCount(), 5);
}

TEST_F(AppStoreReviewManagerTest, YoungAccountsCountNothing) {
  startIn("DE", 29);
  // Starting from 3, two counted successes would complete a run of 5. Twenty successes and a
  // failure leave it at 3, so below 30 days the count neither grows nor resets.
  platform::UserDefaults::standard()->setInteger(3, "successfullDataTransferCount");
  for (int i = 0; i < 20; ++i)
    AppStoreReviewManager::recordDataTransfer(true);
  AppStoreReviewManager::recordDataTransfer(false);
  EXPECT_EQ(storedCount(), platform::Value(int64_t{3}));
  EXPECT_EQ(platform::StoreReviewController::requestCount(), 0);
}

TEST_F(AppStoreReviewManagerTest, WithoutAProfileTheAccountHasNoAge) {
  selectCountry("DE");
  vantaline::UserProfileManager::setCurrentUserEmail("nobody@example.com");
  EXPECT_EQ(AppStoreReviewManager::daysSinceAccountCreation(), 0);
  AppStoreReviewManager::recordDataTransfer(true);
  // No age reads as 0 days, which is under the gate, so the transfer writes nothing and the key
  // stays absent.
  EXPECT_TRUE(storedCount().isAbsent());
}

TEST_F(AppStoreReviewManagerTest, AFailureStartsTheRunAgain) {
  startIn("DE", 45);
  // Eight successes are more than the 5 needed, but the failure splits them into two runs of four.
  for (int i = 0; i < 4; ++i)
    AppStoreReviewManager::recordDataTransfer(true);
  AppStoreReviewManager::recordDataTransfer(false);
  EXPECT_EQ(storedCount(), platform::Value(int64_t{0}));
  for (int i = 0; i < 4; ++i)
    AppStoreReviewManager::recordDataTransfer(true);
  EXPECT_EQ(platform::StoreReviewController::requestCount(), 0);
  // A count that is not an integer counts as 0.
  platform::UserDefaults::standard()->setObject(platform::Value("4"),
                                                "successfullDataTransferCount");
  // The count stood at 4. Had the text "4" been read as a number, this success would be the fifth
  // and would ask; it is read as 0 and becomes 1.
  AppStoreReviewManager::recordDataTransfer(true);
  EXPECT_EQ(storedCount(), platform::Value(int64_t{1}));
}

TEST_F(AppStoreReviewManagerTest, OneVersionIsAskedOnce) {
  startIn("DE", 30);
  // Ten successes are two full runs of 5. The first asks; the second finds this version already
  // asked, yet it too sets the count back to 0.
  for (int i = 0; i < 10; ++i)
    AppStoreReviewManager::recordDataTransfer(true);
  EXPECT_EQ(platform::StoreReviewController::requestCount(), 1);
  EXPECT_EQ(prompts(), 1);
  EXPECT_EQ(AppStoreReviewManager::successfulDataTransferCount(), 0);

  // After an update the next full run asks again.
  platform::UserDefaults::standard()->setObject(platform::Value("0.0.1"),
                                                "lastReviewRequestAppVersion");
  for (int i = 0; i < 5; ++i)
    AppStoreReviewManager::recordDataTransfer(true);
  EXPECT_EQ(platform::StoreReviewController::requestCount(), 2);
  EXPECT_EQ(prompts(), 2);
}

TEST_F(AppStoreReviewManagerTest, TheStorePageOpensFromTheBuildSettings) {
  auto& application = platform::ui::Application::shared();
  AppStoreReviewManager::shared()->positiveButtonActionInView(
      *vantaline::CustomAlertView::create<vantaline::CustomAlertView>());
  ASSERT_EQ(application.openedURLs().size(), 1u);
  EXPECT_EQ(application.openedURLs().back(), "https://apps.tandry.example/app/id1000000001");

  // An identifier that would change the address opens nothing.
  const auto settings = platform::Sandbox::library() / "vantaline.settings";
  ASSERT_TRUE(platform::files::writeTextAtomically(settings, "APP_STORE_ID=1/../../evil\n"));
  AppStoreReviewManager::openAppStorePage();
  // Opened addresses pile up in the list, so a size still at 1 means the second call opened
  // nothing.
  EXPECT_EQ(application.openedURLs().size(), 1u);
}

TEST_F(AppStoreReviewManagerTest, TheAppsVitalDataServicesCountTransfers) {
  startIn("DE", 30);
  // Two successes stay short of the run of 5, so the count itself can be read before the failure
  // clears it.
  vantaline::AppVitalDataServices services;
  services.recordDataTransfer(true);
  services.recordDataTransfer(true);
  EXPECT_EQ(AppStoreReviewManager::successfulDataTransferCount(), 2);
  services.recordDataTransfer(false);
  EXPECT_EQ(AppStoreReviewManager::successfulDataTransferCount(), 0);
}

}  // namespace
}  // namespace apptest::appstorereviewtest
