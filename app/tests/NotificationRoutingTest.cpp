// Opening and arriving notifications: vital and medication reminders on the dashboard and from a
// cold start, ECG reminders left alone, the foreground presentation (once, also without a campaign
// client), push payloads by their "TYPE" texts, push-message links, the report-ready alert and its
// button, and the removal of delivered new-insight notices on return to the foreground.
#include "analytics/CampaignClient.h"
#include "medication/MyDayView.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "shell/SplashViewController.h"
#include "shell/URLSchemeManager.h"
#include "tests/NotificationTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
namespace Options = platform::NotificationPresentationOptions;

constexpr unsigned kShowAll = Options::badge | Options::sound | Options::alert;

Value jsonBody(Dictionary body, Dictionary alert = {}) {
  Dictionary info{{"data", Value(Dictionary{{"jsonBody", Value(std::move(body))}})}};
  if (!alert.empty())
    info.set("aps", Value(Dictionary{{"alert", Value(std::move(alert))}}));
  return info;
}

class NotificationRoutingTest : public NotificationAppTest {
 protected:
  static std::optional<std::string> deferredTab() {
    return platform::UserDefaults::standard()->stringForKey("tabToLoadAfterNotification");
  }
};

TEST_F(NotificationRoutingTest, AWeightReminderOpensTheWeightTileOnTheDashboard) {
  showHome();
  auto tiles = observe("dashboardTileSelected");
  tabs_->setSelectedIndex(1);
  EXPECT_EQ(center().open(notification("weightNotificationKey_R_2_8_5")), 1);
  app().settle();
  EXPECT_EQ(tabs_->selectedIndex(), 0u);
  EXPECT_EQ(*tiles, std::vector<Value>{Value(vantaline::DashboardViewController::weightTile)});
  // The route handed the tap to no handler: a later arrival is not taken as a tap.
  EXPECT_FALSE(notifications().didNotificationTap);
  EXPECT_FALSE(deferredTab());
}

TEST_F(NotificationRoutingTest, FromAColdStartTheTileWaitsForTheDashboard) {
  app().show(std::make_shared<vantaline::SplashViewController>());
  EXPECT_EQ(center().open(notification("weightNotificationKey_R_2_8_5")), 1);
  EXPECT_EQ(deferredTab(), std::string("weight"));

  auto tiles = observe("dashboardTileSelected");
  showHome();
  EXPECT_EQ(*tiles, std::vector<Value>{Value(vantaline::DashboardViewController::weightTile)});
  EXPECT_FALSE(deferredTab());
}

TEST_F(NotificationRoutingTest, EcgRemindersAreNeitherShownNorHandled) {
  showHome();
  for (const char* id : {"ekg_7_0", "EKG_7_0"}) {
    EXPECT_EQ(center().present(notification(id)), std::vector<unsigned>{Options::none}) << id;
    EXPECT_EQ(center().open(notification(id)), 1) << id;
  }
  app().settle();
  EXPECT_FALSE(notifications().didNotificationTap);
  EXPECT_EQ(posted("dashboardTileSelected"), 0);
}

TEST_F(NotificationRoutingTest, MedicationAndAppointmentRemindersSelectTheirTabs) {
  showHome();
  EXPECT_EQ(center().open(notification("reminder_M_2_8_0")), 1);
  EXPECT_EQ(tabs_->selectedIndex(), 2u);
  ASSERT_TRUE(medication_->segment);
  EXPECT_EQ(medication_->segment->selectedSegmentIndex, 1) << "my day";
  EXPECT_FALSE(medication_->allDayView->isHidden());
  EXPECT_EQ(center().open(notification("medicalAppointmentNotificationKey_R_3_9_0")), 1);
  EXPECT_EQ(tabs_->selectedIndex(), 1u);
  // The medication tab cleared the delivered reminders on the centre's queue; that ends first.
  app().settle();

  // Arriving in the foreground: shown once, the medication badge recounted 0.5 s later.
  notification("reminder_N_1_8_0");
  tabs_->setSelectedIndex(0);
  EXPECT_EQ(center().present(notification("reminder_M_2_8_0")), std::vector<unsigned>{kShowAll});
  app().advance(0.6);
  // Two delivered reminders and one more for the badge flag the foreground handling set.
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("showMedicationNotificationBadge"));
  EXPECT_EQ(tabs_->viewControllers()[2]->tabBarItem().badgeValue, std::string("3"));
}

TEST_F(NotificationRoutingTest, AMedicationReminderBeforeTheTabBarIsLeftForSignIn) {
  app().show(std::make_shared<vantaline::SplashViewController>());
  EXPECT_EQ(center().open(notification("reminder_M_2_8_0")), 1);
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("navigateToMedicationAfterLogin"));
  showHome();
  // The dashboard takes it 0.5 s after appearing.
  app().advance(0.6);
  EXPECT_EQ(tabs_->selectedIndex(), 2u);
  // Without a tutorial overlay on the blood-pressure tile the tab opens and no badge is asked for.
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("showMedicationNotificationBadge"));
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("navigateToMedicationAfterLogin"));
}

TEST_F(NotificationRoutingTest, PayloadTypesAreTextsAndOthersAreIgnored) {
  showHome();
  // Older reminder identifiers and a number where a text belongs lead nowhere.
  EXPECT_EQ(center().present(notification("bp_2_8_0")), std::vector<unsigned>{kShowAll});
  EXPECT_EQ(center().open(notification("push-1", jsonBody({{"TYPE", Value(100)}}))), 1);
  app().advance(1);
  EXPECT_TRUE(requests_->calls.empty());

  // An arriving new insight asks for the unread insight.
  center().present(
      notification("push-2", jsonBody({{"TYPE", Value("100")}, {"FREQUENCY", Value("weekly")}})));
  app().advance(1);
  EXPECT_EQ(requests_->calls, std::vector<std::string>{"insight"});
  EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("frequencyTypeOfNewInsight"),
            std::string("weekly"));

  // A pairing-unmatched notice posts its notification only when opened.
  const Value unmatched = Dictionary{{"TYPE", Value("pairingUnmatchedNotification")}};
  center().present(notification("pairingUnmatchedNotification", unmatched));
  app().advance(1);
  EXPECT_EQ(posted("PairingUnmatchedNotificationReceived"), 0);
  center().open(notification("pairingUnmatchedNotification", unmatched));
  app().advance(1);
  EXPECT_EQ(posted("PairingUnmatchedNotificationReceived"), 1);
}

TEST_F(NotificationRoutingTest, WithACampaignClientTheArrivalIsShownWhenItAnswers) {
  showHome();
  vantaline::CampaignClient::Configuration configuration;
  configuration.appId = "app";
  delegate_->campaignClient = std::make_shared<vantaline::CampaignClient>(configuration);
  std::vector<unsigned> shown;
  delegate_->willPresent(notification("push-3", jsonBody({{"TYPE", Value("999")}})),
                         [&](unsigned options) { shown.push_back(options); });
  EXPECT_TRUE(shown.empty());
  delegate_->campaignClient->answerPendingNotifications(false);
  delegate_->campaignClient->answerPendingNotifications(true);
  EXPECT_EQ(shown, std::vector<unsigned>{kShowAll});
  EXPECT_EQ(delegate_->campaignClient->receivedNotifications().size(), 1u);
}

TEST_F(NotificationRoutingTest, APushLinkOfTheMessagingHostNeedsASignedInUser) {
  showHome();
  const Value link =
      Dictionary{{"custom", Value(Dictionary{{"u", Value("tandryapp://messaging/offer")}})}};
  EXPECT_TRUE(vantaline::WQNotifications::isPushClientMessage(link));
  EXPECT_EQ(center().present(notification("push-4", link)), std::vector<unsigned>{kShowAll});
  auto& links = vantaline::URLSchemeManager::shared();
  EXPECT_FALSE(notifications().openPushMessageLink(link));
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isOpenFromPushMessage"));
  EXPECT_FALSE(links.cachedUrl());
  // Signed in on the home, the link is followed at once (its key opens nothing in the table).
  signIn("p@example.com");
  EXPECT_TRUE(notifications().openPushMessageLink(link));
  EXPECT_FALSE(links.cachedUrl());
  // Another host opens outside the app and the payload route goes on.
  platform::ui::Application::shared().setOpenableSchemes({"https"});
  const Value web =
      Dictionary{{"custom", Value(Dictionary{{"u", Value("https://example.com/a")}})}};
  EXPECT_FALSE(notifications().openPushMessageLink(web));
  EXPECT_EQ(platform::ui::Application::shared().openedURLs(),
            std::vector<std::string>{"https://example.com/a"});
}

TEST_F(NotificationRoutingTest, AReportPushOffTheReportScreenAlertsAndItsButtonOpensTheDashboard) {
  showHome();
  tabs_->setSelectedIndex(1);
  const Value push =
      jsonBody({{"TYPE", Value("400")},
                {"EVENT", Value("PREMIUM_REPORT")},
                {"reportType", Value("extended")},
                {"fromDate", Value(int64_t{1690000000000})},
                {"reportURL", Value("https://example.com/r.pdf")}},
               {{"title", Value("Report ready")}, {"body", Value("Your report is ready.")}});
  // Without a campaign client the arrival is still shown, once.
  EXPECT_EQ(center().present(notification("push-5", push)), std::vector<unsigned>{kShowAll});
  auto& presenter = platform::ui::MessagePresenter::shared();
  app().advance(0.9);
  EXPECT_FALSE(presenter.current());
  app().advance(0.2);
  auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(presenter.current());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->titleMessageLabel->text(), "Report ready");
  EXPECT_EQ(alert->messageLabel->text(), "Your report is ready.");
  EXPECT_EQ(alert->positiveButton->currentTitle(), vantaline::localized("def_ok"));

  auto tapped = app().tap(alert->positiveButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  app().advance(0.4);
  EXPECT_EQ(tabs_->selectedIndex(), 1u);
  app().advance(0.2);
  EXPECT_EQ(tabs_->selectedIndex(), 0u);
  // The dashboard, shown again, opened the report period selection for this report (no PDF to
  // fetch), which opens its report history on top at once; the notice stays pending for a second.
  app().advance(0.5);
  ASSERT_TRUE(dashboard_->navigationController());
  const auto stack = dashboard_->navigationController()->viewControllers();
  ASSERT_GE(stack.size(), 3u);
  EXPECT_EQ(stack[stack.size() - 2]->className(), "PremiumReportSelectDateViewController");
  EXPECT_EQ(stack.back()->className(), "ReportHistoryViewController");
  ASSERT_TRUE(notifications().showPremiumReportHistoryScreen);
  const auto& info = *notifications().showPremiumReportHistoryScreen;
  EXPECT_EQ(info.reportEventType, vantaline::ReportNotificationInfo::ReportType::premium);
  EXPECT_EQ(info.type, "400");
  EXPECT_EQ(info.reportType, std::string("extended"));
  EXPECT_EQ(info.fromDate, int64_t{1690000000000});
  EXPECT_EQ(info.toDate, 0) << "a date the push does not give";
  EXPECT_EQ(info.frequency, "");
  EXPECT_EQ(info.reportURL, std::string("https://example.com/r.pdf"));

  // On the report history screen the push only tells that screen.
  tabs_->setSelectedIndex(3);
  center().present(notification("push-6", push));
  app().advance(2);
  EXPECT_EQ(posted("PremiumReportReadyNotificationReceived"), 1);
  EXPECT_FALSE(presenter.current());
}

TEST_F(NotificationRoutingTest, ReturningToTheForegroundTakesAwayDeliveredInsightNotices) {
  showHome();
  notification("insight-1", Dictionary{{"Data", Value(Dictionary{{"TYPE", Value("100")}})}});
  notification("reminder_M_8_0");
  requests_->insightAnswer =
      Dictionary{{"success", Value(true)},
                 {"data", Value(Dictionary{{"readStatus", Value(false)},
                                           {"createdDate", Value(int64_t{1700000000123})}})}};
  platform::ui::Application::shared().enterBackground();
  platform::ui::Application::shared().enterForeground();
  platform::Clock::virtualClock()->runUntilIdle();
  app().advance(1);
  ASSERT_EQ(center().deliveredNotifications().size(), 1u);
  EXPECT_EQ(center().deliveredNotifications()[0].request.identifier, "reminder_M_8_0");
  EXPECT_EQ(requests_->calls, std::vector<std::string>{"insight"});
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("showInsightDashboardBanner"));
  EXPECT_TRUE(platform::ui::MessagePresenter::shared().current());
}

}  // namespace
}  // namespace apptest
