// Base screens in the app harness: the screen views they record, the orientation lock, the
// swipe-back gate, right bar buttons, the reminder skip question, the profile route by navigation
// layout, routing to the screens of other storyboards, alerts, mail and the tab-bar observer; and
// the ECG warning period. The screen's top bar is drawn to build/app/gallery/BaseScreen.png, the
// reminder question over the screen to BaseScreenReminder.png.
#include <gtest/gtest.h>

#include <fstream>

#include "account/LocationPermissionViewController.h"
#include "account/PersonalDetailsViewController.h"
#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "devices/pairing/TDMigratedDevicesListViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "medication/ReminderViewModel.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "reports/PremiumReportViewControllers.h"
#include "reports/ShareReportOptionsViewController.h"
#include "reports/ShareReportViewController.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "screen/RoutedScreens.h"
#include "settings/TutorialOverlayView.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/ShareReportTestSupport.h"
#include "ui/BarButtons.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/ViewClasses.h"
#include "ui/WQFonts.h"

namespace apptest::basescreentest {
namespace {

using namespace vantaline;
using platform::ui::InterfaceOrientationMask;

// Drives base screens inside a test app window and checks what they record, push, present and
// draw. The fixture registers the classes, installs an app delegate and starts analytics before a
// test body runs; the body then shows a screen, acts on it, settles the app or moves its clock,
// and reads the outcome from the navigation stack, the bar, the shown alert or the event list.
// Much of what the tests touch is shared by the whole process: the class registry, the
// application's delegate, the message presenter, the locale and the user defaults. That is why the
// order of the set-up steps matters, and why alerts are hidden between steps.
class InsightsViewController : public BaseViewController {};
// Stands beneath the pushed screen in the screen view cases. With it below, the share report is
// recorded as HISTORY_SLEEP_SHARE_REPORT instead of SHARE_REPORT.
class HistorySleepViewController : public BaseViewController {};

// Counts the right bar button actions it receives.
class ActionScreen : public BaseViewController {
 public:
  // Names in the order the calls came in. The tests compare the whole list, so a missing, doubled
  // or misdirected call fails them.
  std::vector<std::string> actions;
  void tutorialHelpAction() override { actions.push_back("tutorialHelpAction"); }
  void shareAction() override { actions.push_back("shareAction"); }
  void needHelpAction() override { actions.push_back("needHelpAction"); }
  // The hook that locationManagerStatusChanged() reaches; it shares the list with the button
  // actions.
  void locationAuthorizationDidChange() override { actions.push_back("location"); }
};

// Owns the app delegate for the length of a test and can swap the harness for another device
// profile halfway through.
class BaseScreenTest : public AnalyticsAppTest {
 protected:
  // The base class goes first: start() needs the harness window and the analytics support to be
  // there already.
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    start();
  }
  // Takes things down in the reverse order: the application lets go of the delegate, the delegate
  // is released together with its hold on the window, and then the base class clears up the rest.
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    AnalyticsAppTest::TearDown();
  }
  // The app's classes, an app delegate holding the harness window, and analytics for "US".
  void start() {
    // Expects a live harness, since the delegate is handed app().window() below. It runs once from
    // SetUp() and again after restartOn() has built a new harness.
    registerAppClasses();
    auto& registry = platform::ui::ClassRegistry::shared();
    registerViewClasses(registry);
    // The two local screens are registered under their plain class names, next to the app's own
    // classes.
    registry.registerClass<InsightsViewController>("InsightsViewController");
    registry.registerClass<HistorySleepViewController>("HistorySleepViewController");
    delegate_ = std::make_shared<AppDelegate>();
    platform::ui::Application::shared().setDelegate(delegate_);
    delegate_->setWindow(app().window());
    // The country is chosen before configure() runs, so analytics starts with "US" already in
    // place; the opt-in follows.
    selectCountry("US");
    WQAnalytics::configure();
    optIn();
  }
  // Starts over on another device profile, "phone" or "tablet" in these tests. The delegate has to
  // go before the harness because it holds that harness's window; start() then makes a new
  // delegate around the new window.
  void restartOn(const std::string& profile) {
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    harness_.reset();
    harness_.emplace(profile);
    // Set after the new harness is up and before start(), so that the classes and analytics come
    // up with English as the preferred language.
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    start();
  }
  // Makes the screen the root of a fresh navigation controller and shows that in the window. It
  // does not settle the app, so callers that push or animate afterwards do so themselves.
  std::shared_ptr<platform::ui::NavigationController> showInNavigation(
      const std::shared_ptr<platform::ui::ViewController>& root) {
    auto navigation = BaseNavigationController::make(root);
    app().show(navigation);
    return navigation;
  }

  // The fixture's own reference to the delegate. TearDown() and restartOn() both clear the
  // application's delegate before resetting it.
  std::shared_ptr<AppDelegate> delegate_;
};

// Runs each case in a new navigation controller and compares just the events recorded after a
// mark, so the order of the cases does not affect the result.
TEST_F(BaseScreenTest, ScreenViewsAtTheRootAndAboveAnotherScreen) {
  struct Case {
    const char* label;
    // A factory and not a finished screen: each case gets a fresh one, with any marker set before
    // it first appears.
    std::function<std::shared_ptr<BaseViewController>()> make;
    // True puts the screen on top of a HistorySleepViewController; false makes it the root.
    bool pushedOnHistory;
    // The exact events in order. An empty list means the appearance must record nothing.
    std::vector<std::string> recorded;
  };
  auto goalScreen = [] {
    auto screen = std::make_shared<ShareReportViewController>();
    // The marker changes the event at the root from SHARE_REPORT to SET_GOAL. When the screen is
    // pushed, the result is the same as without the marker.
    screen->checkRepeatedView = "HistoryAddGoalScreen";
    return screen;
  };
  const Case cases[] = {
      {"root",
       [] { return std::make_shared<ShareReportViewController>(); },
       false,
       {"SHARE_REPORT"}},
      {"pushed",
       [] { return std::make_shared<ShareReportViewController>(); },
       true,
       {"HISTORY_SLEEP_SHARE_REPORT"}},
      {"insights at the root",
       [] { return std::make_shared<InsightsViewController>(); },
       false,
       {"INSIGHTS_SCREEN"}},
      {"insights pushed", [] { return std::make_shared<InsightsViewController>(); }, true, {}},
      {"goal marker at the root", goalScreen, false, {"SET_GOAL"}},
      {"goal marker pushed", goalScreen, true, {"HISTORY_SLEEP_SHARE_REPORT"}},
      // The dashboard names itself; its tile bar's first selection (blood pressure) records
      // that tile's action and view once for the visit.
      {"dashboard at the root",
       [] { return std::make_shared<DashboardViewController>(); },
       false,
       {"DASHBOARD_BP_ACTION", "BP_DASHBOARD_LATEST_READING_SCREEN", "DASHBOARD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto history = std::make_shared<HistorySleepViewController>();
    // The cast gives both branches of the conditional one type, a pointer to BaseViewController.
    auto navigation = showInNavigation(
        c.pushedOnHistory ? std::static_pointer_cast<BaseViewController>(history) : c.make());
    // The mark is taken after the first showing. In the root cases that first appearance has its
    // events before the mark, and just the second appearance is compared.
    const size_t before = eventNames().size();
    if (c.pushedOnHistory) {
      navigation->pushViewController(c.make(), false);
    } else {
      // Shown again: the root appears once more.
      app().show(std::make_shared<platform::ui::ViewController>());
      app().show(navigation);
    }
    app().settle();
    const auto names = eventNames();
    // Compares the tail of the event list. With 5 events at the mark and 6 now, just the sixth is
    // checked against the case.
    EXPECT_EQ(std::vector<std::string>(names.begin() + before, names.end()), c.recorded);
  }
}

// Restarts the whole app for each profile, since the expected lock depends on the kind of device.
TEST_F(BaseScreenTest, EveryAppearanceLocksPortraitOnAPhoneAndFreesATablet) {
  for (const auto& [profile, lock] : {std::pair{"phone", InterfaceOrientationMask::portrait},
                                      std::pair{"tablet", InterfaceOrientationMask::all}}) {
    SCOPED_TRACE(profile);
    restartOn(profile);
    // Landscape is neither of the two expected values, so the check below passes only if showing
    // the screen replaced it.
    delegate_->setOrientationLock(InterfaceOrientationMask::landscape);
    auto screen = std::make_shared<BaseViewController>();
    showInNavigation(screen);
    EXPECT_EQ(delegate_->orientationLock(), lock);
    // Autorotation goes with the lock: false on the phone with portrait, true on the tablet with
    // all orientations.
    EXPECT_EQ(screen->shouldAutorotate(), lock == InterfaceOrientationMask::all);
  }
}

// Tries the swipe first with one screen on the stack and then with two, having set the back button
// on both screens.
TEST_F(BaseScreenTest, SwipeBackNeverPopsTheRoot) {
  auto root = std::make_shared<BaseViewController>();
  auto navigation = showInNavigation(root);
  root->setBackButton();
  // A back button alone does not open the gate: with the root as the sole screen the swipe reports
  // false and the stack keeps its one entry.
  EXPECT_FALSE(app().swipeBack());
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  auto pushed = std::make_shared<BaseViewController>();
  navigation->pushViewController(pushed, false);
  pushed->setBackButton();
  app().settle();
  ASSERT_TRUE(app().swipeBack());
  EXPECT_EQ(navigation->topViewController(), root);

  // The back button pops too; its tint and label come with it.
  navigation->pushViewController(pushed, false);
  app().settle();
  // The same screen object was pushed a second time and the test does not call setBackButton()
  // again; the item is read from that screen's navigation item.
  auto back = pushed->navigationItem().leftBarButtonItem();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->accessibilityLabel, "Back");
  EXPECT_TRUE(back->image);
  EXPECT_EQ(navigation->navigationBar()->tintColor(), colorFromHexString("#7D94AB", 1));
  // Calls the item's action directly, passing the item as its sender, in place of a tap on the
  // bar.
  back->action(*back);
  app().settle();
  EXPECT_EQ(navigation->topViewController(), root);
}

// Adds two buttons, taps them, then adds a third to see which one gives way.
TEST_F(BaseScreenTest, TwoRightBarButtonsKeepTheFirstOutermostAndHelpHasItsTag) {
  auto screen = std::make_shared<ActionScreen>();
  showInNavigation(screen);
  screen->setRightBarButton("Share", "Share", RightBarButtonType::shareAction, true);
  screen->setRightBarButton("Help", "", RightBarButtonType::tutorialHelpAction, true);
  app().settle();

  // A reference to the screen's own list, not a copy. The checks after the third button is set
  // read the updated list through it.
  const auto& items = screen->navigationItem().rightBarButtonItems;
  ASSERT_EQ(items.size(), 2u);
  auto share = std::dynamic_pointer_cast<CustomBarButton>(items[0]->customView);
  auto help = std::dynamic_pointer_cast<CustomBarButton>(items[1]->customView);
  ASSERT_TRUE(share && help);
  EXPECT_EQ(share->title(), "Share");
  EXPECT_EQ(share->image(), std::optional<std::string>("Share"));
  // An empty image name leaves the button with no image at all, not with an image of an empty
  // name.
  EXPECT_EQ(help->image(), std::nullopt);
  EXPECT_EQ(items[0]->tag, 0);
  EXPECT_EQ(items[1]->tag, 101);
  // The help button is given an accessibility label while the share button's stays empty.
  EXPECT_EQ(help->accessibilityLabel, "Help");
  EXPECT_EQ(share->accessibilityLabel, "");
  EXPECT_EQ(share->layer()->borderWidth, 1);
  EXPECT_EQ(share->layer()->cornerRadius, 4);

  // Tapped in the opposite order to the one they were added in, so the recorded list shows that
  // each button is wired to its own action and not to its position.
  for (const auto& button : {help, share}) {
    auto tapped = app().tap(button);
    ASSERT_TRUE(tapped) << tapped.error().description();
  }
  EXPECT_EQ(screen->actions, (std::vector<std::string>{"tutorialHelpAction", "shareAction"}));

  // A third replaces nothing but the inner one: the existing outermost item stays.
  screen->setRightBarButton("Need help?", "", RightBarButtonType::rewardsNeedHelpAction, true);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->customView, share);
  auto needHelp = std::dynamic_pointer_cast<CustomBarButton>(items[1]->customView);
  ASSERT_TRUE(needHelp);
  // This type of button has no border, unlike Share with its border of 1, and lays its content out
  // from right to left.
  EXPECT_EQ(needHelp->layer()->borderWidth, 0);
  EXPECT_TRUE(needHelp->contentRightToLeft());
}

// Covers the tint and text attributes of titled items first, then how the two forms of
// setBackButton() treat the bar's tint and the picture.
TEST_F(BaseScreenTest, TitledItemsAndBackButtonTints) {
  const auto font = fontNamed("Lato-Regular", 15);
  const auto red = colorFromHexString("#FF0000", 1);
  auto plain = std::make_shared<BaseViewController>();
  auto item = plain->barButtonItem("Done", font, red, nullptr);
  EXPECT_EQ(item->tintColor, red);
  using platform::ui::ControlState;
  // The disabled title keeps the requested colour at 40 percent opacity; the highlighted one keeps
  // the requested font.
  EXPECT_EQ(item->titleTextAttributes[ControlState::disabled].foregroundColor, red.withAlpha(0.4));
  EXPECT_EQ(item->titleTextAttributes[ControlState::highlighted].font, font);
  // A screen that keeps its own background gets the dark tint.
  auto ownBackground = platform::ui::ClassRegistry::shared().instantiate<BaseViewController>(
      "DiscardedReadingViewController");
  ASSERT_TRUE(ownBackground);
  // Red is asked for here too, with the same font and title, yet the item comes out in the dark
  // colour: the kind of screen outweighs the argument.
  EXPECT_EQ(ownBackground->barButtonItem("Done", font, red, nullptr)->tintColor,
            colorFromHexString("#0A1F44", 1));

  // The tinted back button leaves the bar's tint alone; in a right-to-left appearance the
  // picture is mirrored.
  auto navigation = showInNavigation(plain);
  // Gives the bar a colour that differs from the one passed next, so any change made by
  // setBackButton() would show.
  navigation->navigationBar()->setTintColor(red);
  plain->setBackButton(colorFromHexString("#FFFFFF", 1));
  EXPECT_EQ(navigation->navigationBar()->tintColor(), red);
  EXPECT_EQ(plain->navigationItem().leftBarButtonItem()->tintColor,
            colorFromHexString("#FFFFFF", 1));
  auto picture = platform::ui::imageNamed("BackButton");
  ASSERT_TRUE(picture);
  // Comparing the PNG bytes compares the pictures themselves: from left to right the item shows
  // the asset unchanged.
  EXPECT_EQ(plain->navigationItem().leftBarButtonItem()->image->pngData(), picture->pngData());
  // This default is shared by the whole process. It is switched on just for the one call that
  // chooses the picture and put back at once, so later views are not mirrored.
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  plain->setBackButton();
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  EXPECT_NE(plain->navigationItem().leftBarButtonItem()->image->pngData(), picture->pngData());
}

// Goes through the three ways of styling the bar in turn and checks that the bar keeps its colours
// while the strip behind the status bar changes.
TEST_F(BaseScreenTest, BothBlueBarsAreTheSame) {
  auto screen = std::make_shared<BaseViewController>();
  auto navigation = showInNavigation(screen);
  auto bar = navigation->navigationBar();
  screen->setNavigationBarColored(false);
  // Copied by value, because the calls below restyle the same bar. A pointer kept here could end
  // up comparing the appearance with itself.
  auto first = *bar->standardAppearance;
  screen->configureNavigationBarAppearance();
  // After configureNavigationBarAppearance() the strip behind the status bar is clear; after
  // setNavigationBarColored(true) it takes the bar's own blue.
  EXPECT_EQ(statusBarBackgroundView()->backgroundColor(), platform::graphics::Color::clear());
  screen->setNavigationBarColored(true);
  EXPECT_EQ(bar->standardAppearance->backgroundColor, first.backgroundColor);
  EXPECT_EQ(bar->standardAppearance->titleTextAttributes.foregroundColor,
            first.titleTextAttributes.foregroundColor);
  EXPECT_FALSE(bar->isTranslucent);
  EXPECT_EQ(bar->barTintColor, colorFromHexString("#0168B5", 1));
  EXPECT_EQ(statusBarBackgroundView()->backgroundColor(), colorFromHexString("#0168B5", 1));
}

// Moves the clock by hand to pin the delay, then checks the alert's texts, layout and queueing,
// and last the case where it must stay away.
TEST_F(BaseScreenTest, TheReminderQuestionComesOneAndAHalfSecondsLater) {
  // The texts below depend on this locale: hour 21 and minute 5 become "9:05 PM".
  platform::Locale::setCurrent(platform::Locale("en_US"));
  auto screen = std::make_shared<BaseViewController>();
  showInNavigation(screen);
  ReminderNotificationModel model;
  model.type = ReminderType::measure;
  model.hour = 21;
  model.minute = 5;
  screen->showReminderSkipPopup(model);
  // 1.4 s is just short of the delay and nothing may show yet; the next 0.1 s brings the total to
  // 1.5 s and the alert.
  app().advance(1.4);
  EXPECT_FALSE(shownAlert());
  app().advance(0.1);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), 58);
  EXPECT_EQ(alert->titleMessageLabel->text(), "Reminder at 9:05 PM");
  EXPECT_EQ(alert->messageLabel->text(),
            "You already took a reading (Blood pressure). Do you want to dismiss the 9:05 PM "
            "reminder (Blood pressure)?");
  EXPECT_EQ(alert->positiveButton->currentTitle(), "Dismiss reminder");
  EXPECT_EQ(alert->destructiveButton->currentTitle(), "Keep reminder");
  EXPECT_TRUE(std::dynamic_pointer_cast<ReminderViewModel>(alert->delegate));
  // The alert carries the model along for its delegate. any_cast on a pointer gives null if
  // another type is stored, which the assertion turns into a plain failure.
  auto held = std::any_cast<ReminderNotificationModel>(&alert->data);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->hour, 21);

  // Each button's title, shrunk where it must be, keeps a margin inside the button's edges.
  app().settle();
  for (const auto& button : {alert->positiveButton, alert->destructiveButton}) {
    SCOPED_TRACE(button->currentTitle());
    const auto& title = *button->titleLabel();
    // The drawn text is measured in the label's coordinates and converted to the button's, so it
    // can be held against the button's edges with 8 points to spare on both sides.
    const auto text = title.convertRectTo(title.drawnTextRect(), button.get());
    EXPECT_GE(text.minX(), 8);
    EXPECT_LE(text.maxX(), button->bounds().width() - 8);
    EXPECT_FALSE(title.textIsCut());
  }
  // Side by side, the two titles are drawn in one size, though only "Dismiss reminder" must
  // shrink to fit its half.
  const auto drawnSize = [](platform::ui::Button& button) {
    // The font's own size does not show the shrinking, so it is multiplied by the scale for the
    // label's width: 15 points at a scale of 0.9 are drawn at 13.5.
    const auto& title = *button.titleLabel();
    return title.font().pointSize() * title.fontScaleForWidth(title.bounds().width());
  };
  EXPECT_LT(drawnSize(*alert->positiveButton), 15);
  // The second title has to follow the first one down, to within 0.05 of a point, so the pair
  // reads as one row.
  EXPECT_NEAR(drawnSize(*alert->destructiveButton), drawnSize(*alert->positiveButton), 0.05);
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  // The gallery lies next to the fixtures folder and may not exist yet; creating a folder that is
  // already there does no harm.
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "BaseScreenReminder.png"));

  // Two questions within the 1.5 s: both come, one after the other.
  platform::ui::MessagePresenter::shared().hideAll();
  // The first question is due at 1.5 s and the second, asked at 0.5 s, at 2.0 s. The clock moves
  // 0.5 + 1.5 = 2.0 s, so both are due: one is shown and one waits.
  screen->showReminderSkipPopup(model);
  app().advance(0.5);
  screen->showReminderSkipPopup(model);
  app().advance(1.5);
  EXPECT_TRUE(shownAlert());
  EXPECT_EQ(platform::ui::MessagePresenter::shared().waiting(), 1u);

  // Nothing over a screen that is not a base screen.
  platform::ui::MessagePresenter::shared().hideAll();
  // The base screen object is still alive but no longer shown. The request goes through it all the
  // same, and the 2 s waited are well past the delay, so a late alert would be seen.
  app().show(std::make_shared<platform::ui::ViewController>());
  screen->showReminderSkipPopup(model);
  app().advance(2);
  EXPECT_FALSE(shownAlert());
}

// The question names the reminder's kind by its title, capitalised as the tiles and lists show
// it: in English that title stands apart in brackets, never as a word of the running sentence ("a
// Blood pressure reading" read as a slip), and the time stands once in the sentence.
TEST_F(BaseScreenTest, TheReminderQuestionSetsTheKindsTitleApartInEnglish) {
  platform::Locale::setCurrent(platform::Locale("en_US"));
  auto screen = std::make_shared<BaseViewController>();
  showInNavigation(screen);
  struct Case {
    ReminderType type;
    const char* title;
  };
  for (const Case& c :
       {Case{ReminderType::measure, "Blood pressure"}, Case{ReminderType::medication, "Medication"},
        Case{ReminderType::weight, "Weight"}, Case{ReminderType::cardio, "ECG"},
        Case{ReminderType::medicalAppointment, "Medical appointment"}}) {
    SCOPED_TRACE(c.title);
    // Clears the previous kind's alert. Without this, shownAlert() could return the old one while
    // the new one waits behind it.
    platform::ui::MessagePresenter::shared().hideAll();
    ReminderNotificationModel model;
    model.type = c.type;
    model.hour = 7;
    model.minute = 30;
    screen->showReminderSkipPopup(model);
    app().advance(1.5);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    const std::string message = alert->messageLabel->text();
    const std::string title = c.title;
    const std::string apart = "(" + title + ")";
    size_t titles = 0;
    // Walks through every occurrence of the title in the message, moving on by one character after
    // each hit.
    for (size_t at = message.find(title); at != std::string::npos;
         at = message.find(title, at + 1)) {
      ++titles;
      // Looks one character back from the hit: for "Weight" the eight characters from there must
      // read "(Weight)". The test for at > 0 comes first because at - 1 would wrap round at the
      // start of the message.
      EXPECT_TRUE(at > 0 && message.compare(at - 1, apart.size(), apart) == 0)
          << "the title in running text: " << message;
    }
    // Two mentions are expected, one for the reading just taken and one for the reminder, so a
    // message that dropped the title would fail even though the loop found nothing wrong.
    EXPECT_EQ(titles, 2u) << message;
    EXPECT_NE(message.find("the 7:30 AM reminder"), std::string::npos) << message;
  }
}

// Calls the same method under two countries and checks which tab and which stack it changes. The
// second half builds on the state the first leaves behind.
TEST_F(BaseScreenTest, TheProfileRouteFollowsTheNavigationLayout) {
  auto defaults = platform::UserDefaults::standard();
  auto tabs = std::make_shared<DashboardTabBarViewController>();
  std::vector<std::shared_ptr<platform::ui::ViewController>> stacks;
  std::vector<std::shared_ptr<BaseViewController>> roots;
  for (int i = 0; i < 5; ++i) {
    // Kept alongside the stacks: roots[i] is the bottom screen of stacks[i], so routes can be
    // started from a screen inside a known tab.
    roots.push_back(std::make_shared<BaseViewController>());
    stacks.push_back(BaseNavigationController::make(roots.back()));
  }
  tabs->setViewControllers(stacks, false);
  app().show(tabs);
  auto profileTab = std::static_pointer_cast<platform::ui::NavigationController>(stacks[4]);
  // A second screen on the profile tab, so that returning to its root is visible as a drop from
  // two screens to one.
  profileTab->pushViewController(std::make_shared<BaseViewController>(), false);
  app().settle();

  // "JP" uses the STANDARD layout: the profile tab at its root, nothing pushed.
  selectCountry("JP");
  // The argument is the name of a user default; the route sets it to true for the profile side to
  // read.
  roots[0]->navigateToProfileScreen("canMoveToAppSettings");
  app().advance(1);
  EXPECT_EQ(tabs->selectedIndex(), 4u);
  EXPECT_EQ(profileTab->viewControllers().size(), 1u);
  EXPECT_TRUE(defaults->boolForKey("canMoveToAppSettings"));
  auto first = std::static_pointer_cast<platform::ui::NavigationController>(stacks[0]);
  EXPECT_EQ(first->viewControllers().size(), 1u);

  // "US" uses the EXTENDED layout: the profile screen pushed 0.6 s later on the screen's stack.
  selectCountry("US");
  // The first route left tab 4 selected. Starting from tab 0 again lets the last check show that
  // this route does not change tabs.
  tabs->setSelectedIndex(0);
  roots[0]->navigateToProfileScreen("canMoveToConnectedDevices");
  EXPECT_TRUE(defaults->boolForKey("canMoveToConnectedDevices"));
  app().advance(0.5);
  EXPECT_EQ(first->viewControllers().size(), 1u);
  app().advance(0.1);
  // The profile screen, once shown, opens the settings option a flag asks for: the app settings
  // one, still set by the first route, before the connected devices.
  ASSERT_EQ(first->viewControllers().size(), 3u);
  EXPECT_EQ(first->viewControllers()[1]->className(), "ProfileViewController");
  EXPECT_EQ(first->topViewController()->className(), "AppAndWatchSettingsViewController");
  // Opening the settings uses up its flag, while the one for connected devices stays set because
  // that option has not been opened.
  EXPECT_FALSE(defaults->boolForKey("canMoveToAppSettings"));
  EXPECT_TRUE(defaults->boolForKey("canMoveToConnectedDevices"));
  EXPECT_EQ(tabs->selectedIndex(), 0u);
}

// Each case calls one routing method and then inspects the screen that arrived. They share one
// navigation controller, which is brought back to its root after each case.
TEST_F(BaseScreenTest, RoutingPushesTheScreenOfItsStoryboardWithItsValues) {
  // The device manager is shared by the process, so its configuration list is emptied before any
  // routing.
  ConnectedDeviceManager::shared().setDeviceConfigList({});
  // Called before the routes, as the first case expects its share screen to be a
  // HandedShareReportScreen, which exposes the dates it was handed.
  recordHandedSharePeriods();
  auto screen = std::make_shared<BaseViewController>();
  auto navigation = showInNavigation(screen);
  // The two dates lie 600000 s apart, which is 6 days, 22 hours and 40 minutes, with the start
  // before the end.
  const platform::Date start(1700000000), end(1700600000);
  struct Case {
    // The class name expected directly above the root.
    const char* screen;
    std::function<void()> route;
    // May be empty when the class name says enough. The checks cast to a reference, so a screen of
    // the wrong class throws instead of being read as something else.
    std::function<void(platform::ui::ViewController&)> check;
    // A screen the shown one opens on top of itself at once.
    const char* onTop = nullptr;
  };
  const Case cases[] = {
      // Without a start the screen keeps the one it was made with (186 days before it was made;
      // not a cloud user). The report history it opens on top with showHistory is a screen of
      // its own (the share screen's tests).
      {"ShareReportViewController",
       [&] { screen->showShareReport(std::nullopt, end, ShareType::Weight, false); },
       [&](platform::ui::ViewController& shown) {
         auto& s = dynamic_cast<HandedShareReportScreen&>(shown);
         EXPECT_EQ(s.selectedShareType, ShareType::Weight);
         // An exact comparison, so it holds as long as the clock reads the same here as when the
         // screen was made.
         EXPECT_EQ(s.handedStartDate,
                   platform::Calendar::current().dateByAdding(platform::Calendar::Component::day,
                                                              -186, platform::Date::now()));
         EXPECT_EQ(s.handedEndDate, end);
         EXPECT_FALSE(s.showHistory);
       }},
      {"ShareReportOptionsViewController",
       [&] { screen->showReportOptions(start, end, ShareType::Weight); },
       [&](platform::ui::ViewController& shown) {
         auto& s = dynamic_cast<ShareReportOptionsViewController&>(shown);
         EXPECT_EQ(s.viewType, ShareType::Weight);
         EXPECT_EQ(s.startDate, start);
       }},
      // A user without cloud data is asked to allow cloud uploads first.
      {"PremiumReportInfoViewController", [&] { screen->showReportInfo(); },
       [](platform::ui::ViewController& shown) {
         EXPECT_TRUE(dynamic_cast<PremiumReportInfoViewController&>(shown).isBackButtonVisible);
       },
       "AllowCloudUploadsViewController"},
      // With showHistory the history opens on top at once (the report road sees it).
      {"PremiumReportSelectDateViewController", [&] { screen->showReportDateSelection(false); },
       [](platform::ui::ViewController& shown) {
         auto& s = dynamic_cast<PremiumReportSelectDateViewController&>(shown);
         EXPECT_TRUE(s.isBackButtonVisible);
         EXPECT_FALSE(s.showHistory || s.hidesBottomBarWhenPushed);
       }},
      {"TDMigratedDevicesListViewController", [&] { screen->showMigratedDevicesList(1); },
       [](platform::ui::ViewController& shown) {
         EXPECT_EQ(dynamic_cast<TDMigratedDevicesListViewController&>(shown).viewType, 1);
       }},
      {"HistoryDataMigrateViewController", [&] { screen->showHistoryDataMigrate(); }, nullptr},
      {"PersonalDetailsViewController", [&] { screen->showPersonalDetails(); },
       [](platform::ui::ViewController& shown) {
         auto& s = dynamic_cast<PersonalDetailsViewController&>(shown);
         // The route takes no arguments, so these are the values the screen must have when nobody
         // chose a device or a view type.
         EXPECT_EQ(s.selectedDeviceModel, nullptr);
         EXPECT_EQ(s.viewType, vantaline::InfoViewType::initial);
       }},
      {"PairingDeviceSelectionViewController", [&] { screen->showPairingDeviceSelection(); },
       [](platform::ui::ViewController& shown) {
         EXPECT_EQ(dynamic_cast<PairingDeviceSelectionViewController&>(shown).viewType,
                   vantaline::PairingFromView::SignIn);
       }},
      {"ZLTShareDataViewController",
       [&] { screen->showZLTShareData(ZLTShareViewType::notification); },
       [](platform::ui::ViewController& shown) {
         EXPECT_EQ(dynamic_cast<ZLTShareDataViewController&>(shown).viewType,
                   ZLTShareViewType::notification);
       }},
      {"ZLTIntroductionViewController", [&] { screen->showZLTIntroduction(); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    c.route();
    app().settle();
    // The root and the routed screen make two; a screen opened on top makes three.
    ASSERT_EQ(navigation->viewControllers().size(), c.onTop ? 3u : 2u);
    // Taken by position and not as the top screen, because in some cases another one already
    // covers it.
    auto shown = navigation->viewControllers()[1];
    EXPECT_EQ(shown->className(), c.screen);
    if (c.onTop) {
      EXPECT_EQ(navigation->topViewController()->className(), c.onTop);
    }
    if (c.check)
      c.check(*shown);
    // Back to one screen, without animation, so the next case can count from the same start.
    navigation->popToRootViewController(false);
  }

  // A storyboard that gives another class shows nothing.
  platform::ui::ClassRegistry::shared().registerClass<BaseViewController>(
      "ZLTIntroductionViewController");
  // Comes after the loop on purpose: the last case there needs the real class, and the
  // registration above has now put a plain base screen under its name.
  screen->showZLTIntroduction();
  app().settle();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  // The location permission is presented full screen in a navigation controller of its own; no
  // view type keeps the screen's own.
  screen->showLocationPermission(std::nullopt);
  app().settle();
  // Found through app().presented() and not on the existing stack, whose single root was checked
  // just above.
  auto presented = std::dynamic_pointer_cast<BaseNavigationController>(app().presented());
  ASSERT_TRUE(presented);
  EXPECT_EQ(presented->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
  auto permission =
      std::dynamic_pointer_cast<LocationPermissionViewController>(presented->topViewController());
  ASSERT_TRUE(permission);
  EXPECT_EQ(permission->viewType, vantaline::PairingViewType::add);
}

TEST_F(BaseScreenTest, AlertsAndMail) {
  auto screen = std::make_shared<BaseViewController>();
  showInNavigation(screen);
  auto& presenter = platform::ui::MessagePresenter::shared();

  // With no message there is no alert, even though a title and a ready-made view are passed.
  screen->showAlert(std::nullopt, "Title", CustomAlertView::create(), 1);
  EXPECT_FALSE(shownAlert());
  screen->showAlert("Saved.");
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->messageLabel->text(), "Saved.");
  EXPECT_EQ(shownAlert()->positiveButton->currentTitle(), "OK");
  // Plain alerts do not rotate with the device, whereas the alert about the missing mail account
  // further down does.
  EXPECT_FALSE(shownAlert()->popupConfig.shouldAutorotate);
  // Emptied between the parts so that the next shownAlert() cannot return this one.
  presenter.hideAll();

  screen->showLogoutConfirmation(nullptr);
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->messageLabel->text(), "Do you want to sign out?");
  EXPECT_EQ(shownAlert()->positiveButton->currentTitle(), "Continue");
  EXPECT_EQ(shownAlert()->destructiveButton->currentTitle(), "Cancel");
  presenter.hideAll();

  // Without a mail account: the alert; with one: the composer, and no attachment without a name.
  screen->composeEmail("support@example.com", "Help", "Body", {}, platform::Data{1, 2}, "a.zip");
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->messageLabel->text(), "No mail account is set up on this device.");
  EXPECT_TRUE(shownAlert()->popupConfig.shouldAutorotate);
  presenter.hideAll();
  // A static switch that stays on once set, so the part without a mail account has to run before
  // it.
  platform::ui::MailComposeViewController::setCanSendMail(true);
  // Both rounds pass the same two bytes of data and differ just in the name: without one there is
  // no attachment, with "logs.zip" there is one, typed as a zip file.
  for (const auto& name : {std::optional<std::string>(), std::optional<std::string>("logs.zip")}) {
    screen->composeEmail("support@example.com", "Help", "Body", {}, platform::Data{1, 2}, name);
    app().settle();
    auto composer =
        std::dynamic_pointer_cast<platform::ui::MailComposeViewController>(app().presented());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->toRecipients, std::vector<std::string>{"support@example.com"});
    EXPECT_FALSE(composer->isHTML);
    ASSERT_EQ(composer->attachments.size(), name ? 1u : 0u);
    if (name) {
      EXPECT_EQ(composer->attachments[0].mimeType, "application/zip");
      EXPECT_EQ(composer->attachments[0].fileName, "logs.zip");
    }
    // Dismissed and settled so that the second round finds its own composer and not the first.
    composer->dismiss(false);
    app().settle();
  }
}

// One notification has two effects here: overlays leave the window, and the screen stops listening
// for that same notification.
TEST_F(BaseScreenTest, TabBarChangesTakeOverlaysAndTheObserverAway) {
  auto screen = std::make_shared<ActionScreen>();
  showInNavigation(screen);
  auto& center = platform::NotificationCenter::defaultCenter();
  EXPECT_TRUE(center.isObserving(screen.get(), notificationname::dashboardTabbarOptionChange()));
  auto overlay = std::make_shared<TutorialOverlayView>();
  // Added straight to the window and not to the screen's view, so its removal shows that the
  // search covers the window.
  app().window()->addSubview(overlay);
  // Both effects are checked right after the post, without settling: they must be complete when it
  // returns.
  center.post(notificationname::dashboardTabbarOptionChange());
  EXPECT_FALSE(overlay->superview());
  EXPECT_FALSE(center.isObserving(screen.get(), notificationname::dashboardTabbarOptionChange()));
  // Still listening for theme changes; a location change reaches its hook.
  EXPECT_TRUE(center.isObserving(screen.get(), notificationname::themeChange()));
  // Calls the handler directly with an empty notification, so the hook must be reached without any
  // details in it.
  screen->locationManagerStatusChanged(platform::Notification{});
  EXPECT_EQ(screen->actions, std::vector<std::string>{"location"});
}

TEST_F(BaseScreenTest, SelectingADashboardTabNeedsTheTabBarAsRoot) {
  auto screen = std::make_shared<BaseViewController>();
  auto tabs = std::make_shared<DashboardTabBarViewController>();
  tabs->setViewControllers({BaseNavigationController::make(screen),
                            BaseNavigationController::make(std::make_shared<BaseViewController>()),
                            BaseNavigationController::make(std::make_shared<BaseViewController>())},
                           false);
  // The same outcome is required with and without animation, and it is read at once, without
  // waiting for an animation to end.
  for (bool animated : {false, true}) {
    // Put back as the root in every round, because the end of the previous one replaced it.
    app().show(tabs);
    tabs->setSelectedIndex(0);
    screen->selectDashboardTab(2, animated);
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    // The index remembered for the menu has to move together with the selected one.
    EXPECT_EQ(tabs->lastIndexSelectedBeforeMenu, 2u);
    // Another root: nothing changes.
    app().show(BaseNavigationController::make(std::make_shared<BaseViewController>()));
    // Setting the index directly still works while the tab bar is off screen. The route below asks
    // for tab 1 and must leave it at 0.
    tabs->setSelectedIndex(0);
    screen->selectDashboardTab(1, animated);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
  }
}

// Checks where the buttons stand before drawing the bar, so a wrong layout fails as numbers and
// not just as an odd picture.
TEST_F(BaseScreenTest, PictureOfABaseScreenWithItsBars) {
  auto screen = std::make_shared<ActionScreen>();
  auto navigation = showInNavigation(std::make_shared<BaseViewController>());
  screen->setTitle("Readings");
  navigation->pushViewController(screen, false);
  screen->setBackButton();
  screen->setRightBarButton("Share", "Share", RightBarButtonType::shareAction, true);
  screen->setRightBarButton("Help", "", RightBarButtonType::tutorialHelpAction, true);
  screen->configureNavigationBarAppearance();
  app().settle();
  // The bars are what every screen takes from its base: the picture shows the top bar, with the
  // back chevron, the title and the buttons on the page's margins; the body is each screen's own.
  auto bar = navigation->navigationBar();
  ASSERT_TRUE(bar);
  const auto inWindow = [](const platform::ui::View& view) {
    // A null target converts to window coordinates, which puts both buttons and the window's
    // margin on one scale.
    return view.convertRectTo(view.bounds(), nullptr);
  };
  const auto& items = screen->navigationItem().rightBarButtonItems;
  ASSERT_EQ(items.size(), 2u);
  // Makes sure the buttons have really been placed in the bar; frames of detached views would make
  // the positions below meaningless.
  for (const auto& item : items)
    ASSERT_TRUE(item && item->customView && item->customView->isDescendantOf(bar.get()));
  const auto share = inWindow(*items.front()->customView);
  const auto help = inWindow(*items.back()->customView);
  // The first item is the outermost: in a window 375 points wide its right edge must lie at 359,
  // give or take 1.
  EXPECT_NEAR(share.maxX(), app().window()->bounds().width() - 16, 1) << "Share on the margin";
  EXPECT_LT(help.maxX(), share.minX()) << "Help stands left of Share";
  EXPECT_TRUE(screen->navigationItem().leftBarButtonItem()) << "the chevron Back";
  // Finishes any pending layout before the drawing, so the picture shows the bar in its final
  // arrangement.
  bar->layoutIfNeeded();
  auto image = platform::ui::snapshotImage(*bar, 2);
  ASSERT_TRUE(image) << image.error().description();
  auto png = image->pngData();
  ASSERT_TRUE(png);
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  // Opened in binary mode, because a text stream may translate line endings on some platforms and
  // spoil the PNG bytes.
  std::ofstream out(folder / "BaseScreen.png", std::ios::binary);
  out.write(reinterpret_cast<const char*>(png->bytes()),
            static_cast<std::streamsize>(png->length()));
}

}  // namespace
}  // namespace apptest::basescreentest
