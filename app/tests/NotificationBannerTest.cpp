// Notification banners of the base screens on the signed-in home: the text banner's life (8 s,
// one at a time, the tab bar pushed down and back), what a tap and the learn-more button do by
// kind, the buttons a banner gets, and the pairing-unmatched announcement: pending, on show,
// dismissed, kept pending while another banner shows, and following the dashboard off and on the
// screen. The pairing-unmatched banner on the dashboard is drawn to
// build/app/gallery/PairingUnmatchedBanner.png.
#include <filesystem>
#include <thread>

#include "analytics/WQAnalytics.h"
#include "insights/InsightsNavigation.h"
#include "platform/foundation/ErrorObject.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "screen/InsightNotificationSectionView.h"
#include "tests/NotificationTestSupport.h"
#include "tests/TabBarTestSupport.h"

namespace apptest::notificationbannertest {
namespace {

using vantaline::BannerViewType;
using vantaline::InsightNotificationSectionView;

// These two user-defaults keys carry the announcement's state. Pending but off the screen is sent
// true and shown false, on the screen is both true, and ended is both false; the tests read the
// pair to tell these states apart.
constexpr const char* kSent = "pairingUnmatchedNotificationSent";
constexpr const char* kShown = "pairingUnmatchedBannerShown";

// Country, analytics and opt-in are set before the home is shown, so each test starts with the
// screens already built. A test then asks dashboard_ or reminders_ for a banner, moves time on
// with advance or settle, and reads back the window's subviews, the posted notifications and the
// user defaults.
class NotificationBannerTest : public NotificationAppTest {
 protected:
  void SetUp() override {
    NotificationAppTest::SetUp();
    selectCountry("US");
    vantaline::WQAnalytics::configure();
    optIn();
    showHome();
  }
  // The banners in the key window.
  std::vector<std::shared_ptr<InsightNotificationSectionView>> banners() {
    std::vector<std::shared_ptr<InsightNotificationSectionView>> found;
    // Just the window's direct subviews are searched, so a banner placed inside a screen's own
    // view would not be found.
    for (const auto& subview : app().window()->subviews())
      if (auto banner = std::dynamic_pointer_cast<InsightNotificationSectionView>(subview))
        found.push_back(banner);
    return found;
  }
  // Null means that no banner is up. A second banner fails the expectation but does not stop the
  // test, which goes on with the first one found.
  std::shared_ptr<InsightNotificationSectionView> banner() {
    auto all = banners();
    EXPECT_LE(all.size(), 1u);
    return all.empty() ? nullptr : all.front();
  }
  static platform::UserDefaults& defaults() { return *platform::UserDefaults::standard(); }
  // A lost pairing as the end-of-transfer listener leaves it: the announcement pending.
  static void pairingLost() {
    defaults().setObject(platform::Value(platform::Array{platform::Value("BLEsmart_0000011F")}),
                         "pairingUnmatchedErrorDevices");
    // kShown is left alone: raising kSent makes the announcement pending, and showing it is up to
    // the screen that is asked next.
    defaults().setBool(true, kSent);
  }
  int insightActions() {
    // The count covers every event since the test began, so a test that taps several banners has
    // to subtract the count it took before each tap.
    auto names = eventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), "INSIGHT_POP_UP_ACTION"));
  }
};

TEST_F(NotificationBannerTest, ATextBannerLeavesAfterEightSecondsAndIsAloneMeanwhile) {
  dashboard_->showNotificationBanner("Sync complete", "<p>Your <b>readings</b> are in.</p>");
  auto shown = banner();
  ASSERT_TRUE(shown);
  // Below the phone's 20-point status bar; the tab bar's content below it and the status bar.
  EXPECT_EQ(shown->frame(), platform::ui::Rect(0, 20, 375, 140));
  EXPECT_EQ(dashboard_->notificationBannerView, shown);
  EXPECT_EQ(shown->titleLabel->text(), "Sync complete");
  EXPECT_EQ(shown->descriptionLabel->attributedText().string(), "Your readings are in.");
  // The markup must not reach the reader, and the colour is checked run by run because the bold
  // word can form a run with attributes of its own.
  const auto description = shown->descriptionLabel->attributedText();
  for (const auto& run : description.runs())
    EXPECT_EQ(run.attributes.foregroundColor, platform::graphics::Color::whiteColor());
  // No kind was set on the screen, so this is the default one, which a later test reads back as
  // errorMessage. With a short text it gets the dismiss button alone.
  EXPECT_FALSE(shown->dismissButton->isHidden());
  EXPECT_EQ(shown->dismissButton->currentTitle(), "DISMISS");
  EXPECT_TRUE(shown->learnMoreButton->isHidden());
  // The banner ends at 20 + 140 = 160 and the tab bar's view starts 20 points further down, at
  // 180. At rest it stands at 20, the value it must return to once the banner is gone.
  EXPECT_EQ(tabs_->view()->frame().origin.y, 180);

  // A second request is dropped, not queued.
  dashboard_->showNotificationBanner("Second", "Dropped");
  EXPECT_EQ(banners().size(), 1u);
  EXPECT_EQ(shown->titleLabel->text(), "Sync complete");

  // The two steps bracket the limit: at 7.9 s the banner must still be up with nothing posted, at
  // 8.1 s it must be gone with one post.
  app().advance(7.9);
  EXPECT_EQ(banner(), shown);
  EXPECT_EQ(posted("notificationBannerDismissed"), 0);
  app().advance(0.2);
  EXPECT_TRUE(banners().empty());
  // The screen must drop its own pointer too, not just take the view out of the window.
  EXPECT_FALSE(dashboard_->notificationBannerView);
  EXPECT_EQ(posted("notificationBannerDismissed"), 1);
  EXPECT_FALSE(defaults().boolForKey("showInsightDashboardBanner"));
  EXPECT_EQ(tabs_->view()->frame().origin.y, 20);

  // After it went away a new one shows, and nothing dismisses it early.
  dashboard_->showNotificationBanner("Again", "Shown");
  ASSERT_TRUE(banner());
  EXPECT_EQ(banner()->titleLabel->text(), "Again");
  app().advance(7.9);
  EXPECT_TRUE(banner());
  // The long wait leaves room for a timer that fires twice or is left over from the first banner:
  // the total must be 2, one post for each banner.
  app().advance(20);
  EXPECT_EQ(posted("notificationBannerDismissed"), 2);
}

TEST_F(NotificationBannerTest, WhatATapDoesByKind) {
  struct Case {
    BannerViewType type;
    int analytics;
    int dismissedPosts;
    int unmatchedPosts;
  };
  // The numbers are what a single tap adds. An insightView row of 1, 1, 0 means one
  // INSIGHT_POP_UP_ACTION event, one dismissed post and no unmatched post. The zltView tap adds
  // none of the three, yet its banner has to leave the window like the others.
  const Case cases[] = {
      {BannerViewType::insightView, 1, 1, 0},  {BannerViewType::reminderView, 1, 1, 0},
      {BannerViewType::errorMessage, 1, 1, 0}, {BannerViewType::migrationView, 0, 1, 0},
      {BannerViewType::zltView, 0, 0, 0},      {BannerViewType::pairingUnmatchedError, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // A tap on a reminder banner moves to tab 2, so each case first puts the dashboard back in
    // front.
    tabs_->setSelectedIndex(0);
    // Events and posts pile up over the cases, so the counts are taken here and compared as
    // differences after the tap.
    const int analyticsBefore = insightActions();
    const int dismissedBefore = posted("notificationBannerDismissed");
    const int unmatchedBefore = posted("PairingUnmatchedNotificationReceived");
    // The kind has to be set before the request: showNotificationBanner is given just the words,
    // and the kind is taken from the screen.
    dashboard_->notificationBannerViewType = c.type;
    dashboard_->showNotificationBanner("Title", "Text");
    ASSERT_TRUE(banner());
    ASSERT_TRUE(app().tap(banner()));
    app().settle();
    EXPECT_TRUE(banners().empty());
    EXPECT_EQ(insightActions() - analyticsBefore, c.analytics);
    EXPECT_EQ(posted("notificationBannerDismissed") - dismissedBefore, c.dismissedPosts);
    EXPECT_EQ(posted("PairingUnmatchedNotificationReceived") - unmatchedBefore, c.unmatchedPosts);
    if (c.type == BannerViewType::reminderView) {
      EXPECT_EQ(tabs_->selectedIndex(), 2u);
    }
    if (c.type == BannerViewType::insightView) {
      // The region's insights are the cards, presented over the app.
      auto insights =
          std::dynamic_pointer_cast<vantaline::InsightsViewController>(app().topViewController());
      ASSERT_TRUE(insights);
      // Left in place, the presented cards would still cover the dashboard when the next kind is
      // tried.
      insights->navigationController()->dismiss(false);
      // Its fetch failed here (no service): the alert that says so goes too.
      platform::ui::MessagePresenter::shared().hideAll();
      app().settle();
    }
  }
}

TEST_F(NotificationBannerTest, TheButtonsABannerGets) {
  const std::string longText =
      "A long insight that goes on about the readings of the week, the trend of the mornings, the "
      "evenings that were higher than the mornings and what the guidelines say about all of "
      "that, so that it takes far more than three lines of the banner's description.";
  struct Case {
    BannerViewType type;
    std::string description;
    bool dismissShown;
    std::string learnMoreTitle;  // empty: hidden
  };
  // A long text overrules the kind. The short errorMessage has a dismiss button and the short
  // zltView has "Learn more", but with longText both end up with "READ MORE" and no dismiss
  // button.
  const Case cases[] = {
      {BannerViewType::errorMessage, "Short", true, ""},
      {BannerViewType::errorMessage, longText, false, "READ MORE"},
      {BannerViewType::zltView, "Short", false, "Learn more"},
      {BannerViewType::zltView, longText, false, "READ MORE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description.substr(0, 10) + " " + std::to_string(static_cast<int>(c.type)));
    // The flag is raised anew for each case so that the check below can tell who lowers it:
    // showing a zltView banner does, showing an errorMessage banner leaves it true.
    defaults().setBool(true, "showZLTDashboardBanner");
    dashboard_->notificationBannerViewType = c.type;
    dashboard_->showNotificationBanner("Title", c.description);
    auto shown = banner();
    ASSERT_TRUE(shown);
    EXPECT_EQ(!shown->dismissButton->isHidden(), c.dismissShown);
    EXPECT_EQ(!shown->learnMoreButton->isHidden(), !c.learnMoreTitle.empty());
    if (!c.learnMoreTitle.empty()) {
      EXPECT_EQ(shown->learnMoreButton->currentTitle(), c.learnMoreTitle);
    }
    EXPECT_EQ(defaults().boolForKey("showZLTDashboardBanner"), c.type != BannerViewType::zltView);
    // Taking the banner down here, without waiting for its 8 s, makes room for the next case,
    // whose request would otherwise be dropped.
    dashboard_->hideNotificationBanner();
    app().settle();
    EXPECT_TRUE(banners().empty());
  }
}

TEST_F(NotificationBannerTest, LearnMoreOfAnInsightOpensTheInsightsAndKeepsTheBanner) {
  const std::string insight =
      "Your mornings were higher than your evenings on five days of the last week, which is worth "
      "a look together with the readings of the week before and the notes you made on those "
      "days, the medication you took in the mornings and the evenings, and the hours you slept "
      "in the nights before the higher readings.";
  tabs_->setSelectedIndex(1);
  app().settle();
  // The reminders screen is used first because its banner stays up when the insights cover it,
  // unlike one asked for by the dashboard.
  reminders_->notificationBannerViewType = BannerViewType::insightView;
  reminders_->showNotificationBanner("Insight", insight);
  auto shown = banner();
  ASSERT_TRUE(shown);
  auto tapped = app().tap(shown->learnMoreButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  auto insights =
      std::dynamic_pointer_cast<vantaline::InsightsViewController>(app().topViewController());
  ASSERT_TRUE(insights);
  EXPECT_EQ(banner(), shown);
  // Learn more is not counted as a tap on the banner, which for this kind would have added one
  // event.
  EXPECT_EQ(insightActions(), 0);
  // The insights are still open here, so this also shows that the 8-second life runs on underneath
  // them.
  app().advance(8.1);
  EXPECT_TRUE(banners().empty());

  // The dashboard hides its banners when another screen covers it.
  tabs_->setSelectedIndex(0);
  app().settle();
  dashboard_->notificationBannerViewType = BannerViewType::insightView;
  dashboard_->showNotificationBanner("Insight", insight);
  // The insights opened from the reminders are still presented at this point. They have to go
  // before the second tap, or the check for an insights screen on top would pass without the tap
  // having opened one.
  insights->navigationController()->dismiss(false);
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();
  ASSERT_TRUE(app().tap(banner()->learnMoreButton));
  app().settle();
  EXPECT_TRUE(
      std::dynamic_pointer_cast<vantaline::InsightsViewController>(app().topViewController()));
  EXPECT_TRUE(banners().empty());
}

// Whatever its text, the strip's words and its button stand together in its middle: the button
// right under the text, as much blue above the text as below the button, all inside the strip.
TEST_F(NotificationBannerTest, TheBannersTextAndButtonStandTogetherInTheStrip) {
  struct Case {
    const char* title;
    const char* description;
    bool pairing;
  };
  // The cases differ in what has to be centred: a title with a short text, the announcement with
  // its empty title, and a text long enough to change the button.
  const Case cases[] = {
      {"Medication reminders", "3 missed reminders", false},
      {"", "", true},
      {"Insight",
       "Long words. Long words. Long words. Long words. Long words. Long words. "
       "Long words. Long words. Long words. Long words. Long words. Long words.",
       false},
  };
  // The rectangle of a view inside the banner, in the banner's points.
  auto inBanner = [](const platform::ui::View& view, const platform::ui::View& banner) {
    return view.convertRectTo(view.bounds(), &banner);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairing ? "pairing unmatched" : c.title);
    if (c.pairing) {
      pairingLost();
      dashboard_->showPairingUnmatchedBannerIfNeeded();
    } else {
      dashboard_->showNotificationBanner(c.title, c.description);
    }
    auto shown = banner();
    ASSERT_TRUE(shown);
    shown->layoutIfNeeded();
    // Whichever button is visible is the one measured. If neither is, the assertion below stops
    // the test before a hidden button's frame is used.
    auto button = shown->dismissButton->isHidden() ? shown->learnMoreButton : shown->dismissButton;
    ASSERT_FALSE(button->isHidden());
    const auto text = inBanner(*shown->descriptionLabel, *shown);
    const auto pressed = inBanner(*button, *shown);
    // An empty title takes no height and stands at the top of the words.
    const auto top = inBanner(*shown->titleLabel, *shown).minY();
    EXPECT_GE(top, 8);
    EXPECT_LE(pressed.maxY(), shown->bounds().height() - 8);
    EXPECT_LE(pressed.minY() - text.maxY(), 8) << "the button follows the text";
    // In a strip 140 points high, for example, words that start at 30 need a button that ends
    // between 109 and 111, so that 30 points remain below it, give or take one.
    EXPECT_NEAR(top, shown->bounds().height() - pressed.maxY(), 1) << "as much room below as above";
    // The banner's own action is called because hideNotificationBanner would leave the
    // pairing-unmatched one standing, and the next case needs an empty window.
    shown->dismissAction();
    app().settle();
    app().advance(1);
    ASSERT_TRUE(banners().empty());
  }
}

TEST_F(NotificationBannerTest, ThePairingUnmatchedBannerWaitsForTheUser) {
  pairingLost();
  dashboard_->showPairingUnmatchedBannerIfNeeded();
  auto shown = banner();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(defaults().boolForKey(kShown));
  EXPECT_EQ(dashboard_->notificationBannerViewType, BannerViewType::pairingUnmatchedError);
  EXPECT_EQ(shown->titleLabel->text(), "");
  EXPECT_EQ(shown->descriptionLabel->text(),
            "A device is no longer paired with this app. Tap here to pair it again.");
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  // The folder lies beside the fixtures and may not exist yet; it must be there before the
  // snapshot is written into it.
  std::filesystem::create_directories(folder);
  EXPECT_EQ(blankTabs(*tabs_), std::vector<size_t>{}) << "every tab shows its title and picture";
  EXPECT_TRUE(platform::ui::snapshot(folder / "PairingUnmatchedBanner.png"));

  // No timer, and the screens' requests to hide banners spare it.
  app().advance(60);
  dashboard_->hideNotificationBanner();
  app().settle();
  EXPECT_EQ(banner(), shown);
  // While the announcement is up, a text request and a repeated request for the announcement
  // itself are both dropped, so the count stays at one.
  dashboard_->showNotificationBanner("Text", "Dropped");
  dashboard_->showPairingUnmatchedBannerIfNeeded();
  EXPECT_EQ(banners().size(), 1u);

  // Its dismiss button ends the announcement until the next lost pairing.
  ASSERT_TRUE(app().tap(shown->dismissButton));
  app().advance(1);
  EXPECT_TRUE(banners().empty());
  EXPECT_FALSE(defaults().boolForKey(kSent));
  EXPECT_FALSE(defaults().boolForKey(kShown));
  // Both flags are down now, so asking again finds nothing pending.
  dashboard_->showPairingUnmatchedBannerIfNeeded();
  EXPECT_TRUE(banners().empty());
}

TEST_F(NotificationBannerTest, ItsTapLeadsTheDashboardToTheConnectedDevices) {
  pairingLost();
  dashboard_->showPairingUnmatchedBannerIfNeeded();
  // The tap goes to the banner itself and not to its dismiss button: both end the announcement,
  // but this one also leads to another screen.
  ASSERT_TRUE(app().tap(banner()));
  app().advance(1);
  EXPECT_EQ(posted("PairingUnmatchedNotificationReceived"), 1);
  EXPECT_TRUE(banners().empty());
  // The profile screen takes the request and opens the connected devices.
  EXPECT_FALSE(defaults().boolForKey("canMoveToConnectedDevices"));
  auto top = app().topViewController();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->className(), "ConnectedDeviceViewController");
  EXPECT_FALSE(defaults().boolForKey(kSent));
  EXPECT_FALSE(defaults().boolForKey(kShown));
}

TEST_F(NotificationBannerTest, ALostPairingDuringATextBannerWaitsForItToGo) {
  dashboard_->showNotificationBanner("Sync complete", "Your readings are in.");
  auto text = banner();
  ASSERT_TRUE(text);
  pairingLost();
  // The request is refused but not lost: kSent stays true, which lets the announcement come up
  // once the text banner has gone.
  dashboard_->showPairingUnmatchedBannerIfNeeded();
  EXPECT_EQ(banners().size(), 1u);
  EXPECT_FALSE(defaults().boolForKey(kShown));
  // The refused request must not change the kind either, because a tap on the text banner still up
  // is handled by that kind.
  EXPECT_EQ(dashboard_->notificationBannerViewType, BannerViewType::errorMessage);

  // The text banner leaves at 8 s; the pairing-unmatched banner follows 0.6 s later and stays.
  app().advance(8.1);
  // At 8.1 s the text banner has been gone for 0.1 s and the window must be empty. The next step
  // reaches 8.7 s, just past the 8.6 s at which the announcement is due.
  EXPECT_TRUE(banners().empty());
  app().advance(0.6);
  auto pairing = banner();
  ASSERT_TRUE(pairing);
  EXPECT_NE(pairing, text);
  EXPECT_TRUE(defaults().boolForKey(kShown));
  app().advance(30);
  EXPECT_EQ(banner(), pairing);
  // Being shown does not use up the announcement; it stays pending until the user taps or
  // dismisses it.
  EXPECT_TRUE(defaults().boolForKey(kSent));
}

TEST_F(NotificationBannerTest, ThePendingBannerFollowsTheDashboard) {
  pairingLost();
  // Not on another screen: it stays pending.
  tabs_->setSelectedIndex(1);
  app().settle();
  reminders_->showPairingUnmatchedBannerIfNeeded();
  EXPECT_TRUE(banners().empty());
  EXPECT_FALSE(defaults().boolForKey(kShown));

  // The dashboard coming on screen shows it; leaving takes it off and keeps it pending.
  tabs_->setSelectedIndex(0);
  app().settle();
  ASSERT_TRUE(banner());
  EXPECT_TRUE(defaults().boolForKey(kShown));
  tabs_->setSelectedIndex(1);
  app().settle();
  EXPECT_TRUE(banners().empty());
  EXPECT_TRUE(defaults().boolForKey(kSent));
  EXPECT_FALSE(defaults().boolForKey(kShown));
  tabs_->setSelectedIndex(0);
  app().settle();
  EXPECT_TRUE(banner());

  // Nothing is shown while the partner-account banner is waiting.
  tabs_->setSelectedIndex(1);
  app().settle();
  // The flag is raised while the reminders are in front, so the dashboard meets it as it comes on
  // screen. The announcement is still pending, so this flag is the one difference from the return
  // above that did show the banner.
  defaults().setBool(true, "showZLTDashboardBanner");
  tabs_->setSelectedIndex(0);
  app().settle();
  EXPECT_TRUE(banners().empty());
}

TEST_F(NotificationBannerTest, WithoutAKeyWindowNothingChanges) {
  app().window()->setHidden(true);
  // Hiding the window and clearing the key window leaves the screens nothing to put a banner in.
  // The checks therefore go by the screen's pointer and the flags.
  platform::ui::Application::shared().setKeyWindow(nullptr);
  pairingLost();
  dashboard_->showNotificationBanner("Title", "Text");
  dashboard_->showPairingUnmatchedBannerIfNeeded();
  EXPECT_FALSE(dashboard_->notificationBannerView);
  // Removing a banner that never came up must not end the announcement: kSent has to stay true for
  // a later try.
  dashboard_->removePairingUnmatchedBanner();
  EXPECT_TRUE(defaults().boolForKey(kSent));
  EXPECT_FALSE(defaults().boolForKey(kShown));
}

TEST_F(NotificationBannerTest, AnAutomaticTransferThatLostThePairingShowsTheBannerOnTheDashboard) {
  // Without the observers the post below would not reach the dashboard, and they are removed at
  // the end so that no registration outlives the test.
  dashboard_->addDataTransferObservers();
  const platform::Value details(platform::Dictionary{
      {"error",
       platform::Value(std::make_shared<platform::ErrorObject>(platform::Error("Transfer", 6128)))},
      {"isTransferOperation", platform::Value(true)},
      {"deviceName", platform::Value("BLEsmart_0000011F")},
      {"isAutoSync", platform::Value(true)}});
  // The post comes from another thread, so the listener runs off the test's own thread. Joining
  // first makes sure the post has returned before settle runs what it queued, and it keeps the
  // captured details alive for the thread.
  std::thread worker([&] {
    platform::NotificationCenter::defaultCenter().post("dataTransferStopAction", details,
                                                       platform::Value());
  });
  worker.join();
  app().settle();
  EXPECT_EQ(defaults().arrayForKey("pairingUnmatchedErrorDevices"),
            platform::Array{platform::Value("BLEsmart_0000011F")});
  // The lost pairing is told twice: by one request to the user notification centre, and by the
  // banner, since the dashboard is in front.
  const auto pending = platform::UserNotificationCenter::current().pendingRequests();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].identifier, "pairingUnmatchedNotification");
  auto shown = banner();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(defaults().boolForKey(kShown));
  ASSERT_TRUE(app().tap(shown));
  app().settle();
  EXPECT_EQ(posted("PairingUnmatchedNotificationReceived"), 1);
  dashboard_->removeDataTransferObservers();
}

TEST_F(NotificationBannerTest, TheBannerNibConnectsEveryOutlet) {
  // Lint returns its complaints as a list, so a failure here prints which connections are wrong.
  EXPECT_EQ(platform::ui::Storyboard::nibNamed("InsightNotificationSectionView")->lint(),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace apptest::notificationbannertest
