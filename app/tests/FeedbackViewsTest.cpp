// The error box under form fields, the rotation rule of system alerts, the app's web view, the
// image picker's bar, the root tab bar accessor and the euro changeover notice.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/graphics/Geometry.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/CroatiaCurrencyChangeNotice.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/CustomWebView.h"
#include "ui/ErrorView.h"
#include "ui/ImagePickerLayout.h"

namespace apptest::feedbackviewstest {
namespace {

using platform::ui::Rect;

class FeedbackViewsTest : public ::testing::Test {
 protected:
  // An empty screen is put up first, so that the views under test have a live window to be laid
  // out in.
  void SetUp() override {
    screen_ = std::make_shared<platform::ui::ViewController>();
    app_.show(screen_);
  }
  // The application object outlives the test, so a delegate set by a test is taken off before the
  // general reset.
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::testing::resetAll();
  }
  // Declared before the screen, and so destroyed after it, since members go in reverse order.
  platform::ui::AppHarness app_{"phone"};
  std::shared_ptr<platform::ui::ViewController> screen_;
};

TEST_F(FeedbackViewsTest, TheErrorBoxWrapsItsWhiteMessageTenPointsFromTheSides) {
  auto box = vantaline::ErrorView::create(Rect(20, 100, 335, 90));
  screen_->view()->addSubview(box);
  EXPECT_EQ(box->backgroundColor(), vantaline::colorFromHexString("#D35050", 1));
  EXPECT_EQ(box->layer()->borderColor, vantaline::colorFromHexString("#BF1919", 1));
  EXPECT_EQ(box->layer()->borderWidth, 1);
  EXPECT_EQ(box->layer()->cornerRadius, 4);
  EXPECT_FALSE(box->translatesAutoresizingMaskIntoConstraints());
  const auto& label = box->errorLabel;
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(label->textColor(), platform::graphics::Color::whiteColor());
  EXPECT_EQ(label->font().name(), "Lato-Regular");
  EXPECT_EQ(label->font().pointSize(), 14);
  EXPECT_EQ(label->numberOfLines(), 0);
  EXPECT_EQ(label->minimumScaleFactor, 0.5);

  label->setText(
      "Enter a value between 70 and 100 percent. Readings outside this range cannot be saved.");
  box->layoutIfNeeded();
  // The box is 335 by 90. Taking 10 points off each side leaves 335 - 20 = 315, and 8 off the top
  // and bottom leaves 90 - 16 = 74.
  EXPECT_EQ(label->frame(), Rect(10, 8, 315, 74));
  // Needing more than one and a half line heights at that width shows that the message really
  // wraps onto a second line.
  EXPECT_GT(label->sizeThatFits({315, 1000}).height, label->font().lineHeight() * 1.5);

  // The vertical spacing yields, so a screen may collapse the box.
  int yielding = 0;
  for (const auto& c : box->constraints())
    if (c->firstAttribute() == platform::ui::LayoutAttribute::top ||
        c->firstAttribute() == platform::ui::LayoutAttribute::bottom) {
      // One below the required priority of 1000. If a screen gives the box a height of 0, these
      // two constraints give way instead of conflicting with it.
      EXPECT_EQ(c->priority(), 999);
      ++yielding;
    }
  EXPECT_EQ(yielding, 2);

  // A new spacing replaces the old one.
  box->layoutErrorLabel(20);
  // Layout is requested explicitly so that the changed constraints are applied by the next call
  // and the frame can be read at once.
  box->setNeedsLayout();
  box->layoutIfNeeded();
  // Still one constraint for each edge; adding without removing would make eight. The width is now
  // 335 - 40 = 295, and the vertical spacing of 8 is unchanged.
  EXPECT_EQ(box->constraints().size(), 4u);
  EXPECT_EQ(label->frame(), Rect(20, 8, 295, 74));
}

TEST_F(FeedbackViewsTest, SystemAlertsRotateOnlyOnAPad) {
  vantaline::installAlertControllerRotation();
  for (const auto& [profile, rotates] :
       std::vector<std::pair<std::string, bool>>{{"phone", false}, {"tablet", true}}) {
    SCOPED_TRACE(profile);
    // The device is switched before the alert is made and asked, so each round sees the rule for
    // its own kind of device.
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(profile));
    auto alert = platform::ui::AlertController::create("Title", "Message",
                                                       platform::ui::AlertControllerStyle::alert);
    EXPECT_EQ(alert->shouldAutorotate(), rotates);
    // The mask allows every orientation on both devices, so on the phone it is the refused
    // autorotation alone that keeps an alert from turning.
    EXPECT_EQ(alert->supportedInterfaceOrientations(), platform::ui::InterfaceOrientationMask::all);
  }
}

// Writes each callback down as a line of text, so one comparison of the list checks which calls
// came, in what order and how often.
class WebOwner : public vantaline::CustomWebViewDelegate {
 public:
  std::vector<std::string> events;
  void didStartLoadWithWebView(vantaline::CustomWebView&) override { events.push_back("start"); }
  // The script count is taken at the moment of the call, which shows that the scripts had run
  // before the owner was told.
  void didFinishLoadWithWebView(vantaline::CustomWebView& web) override {
    events.push_back("finish after " + std::to_string(web.evaluatedScripts().size()) + " scripts");
  }
  // The suffix records whether the view already counted as loaded when the failure was reported.
  void didFailWithErrorWithError(const platform::Error& error,
                                 vantaline::CustomWebView& web) override {
    events.push_back("fail " + std::to_string(error.code()) + (web.isURLLoaded() ? " loaded" : ""));
  }
  void didClickOnUrl(const std::optional<std::string>& url) override {
    events.push_back("link " + url.value_or("-"));
  }
};

TEST_F(FeedbackViewsTest, TheWebViewLoadsFreshAndHandsTappedLinksToItsOwner) {
  auto web = std::make_shared<vantaline::CustomWebView>(Rect(0, 0, 375, 600));
  // Without a superview there is nothing to pin to, so this call changes nothing; the same call
  // after the view is added switches to constraints.
  web->pinToSuperview();
  EXPECT_TRUE(web->translatesAutoresizingMaskIntoConstraints());
  screen_->view()->addSubview(web);
  web->pinToSuperview();
  EXPECT_FALSE(web->translatesAutoresizingMaskIntoConstraints());
  app_.settle();
  EXPECT_EQ(web->frame(), screen_->view()->bounds());

  auto owner = std::make_shared<WebOwner>();
  web->customWebViewDelegate = owner;
  // The redirect makes one load start twice, once for each address, and finish once.
  web->scriptRedirect("https://example.com/policy", "https://example.com/policy/v2");
  web->load("https://example.com/policy");
  app_.settle();
  // The same address is loaded again on purpose: it must bring a full second round, not be skipped
  // as already shown.
  web->load("https://example.com/policy");
  app_.settle();
  EXPECT_EQ(owner->events, (std::vector<std::string>{"start", "start", "finish after 2 scripts",
                                                     "start", "start", "finish after 4 scripts"}));
  // Two requests against four starts: following a redirect is a start but not a new request by the
  // view.
  ASSERT_EQ(web->requests().size(), 2u);
  for (const auto& request : web->requests()) {
    EXPECT_EQ(request.cachePolicy,
              platform::ui::URLRequestCachePolicy::reloadIgnoringLocalAndRemoteCacheData);
    EXPECT_EQ(request.timeoutInterval, 30);
  }
  // Each finished load runs the pair again, because a new document does not keep the styles set on
  // the one before. They turn off text selection and the menu of a long press.
  EXPECT_EQ(web->evaluatedScripts(),
            (std::vector<std::string>{"document.documentElement.style.webkitUserSelect='none'",
                                      "document.documentElement.style.webkitTouchCallout='none'",
                                      "document.documentElement.style.webkitUserSelect='none'",
                                      "document.documentElement.style.webkitTouchCallout='none'"}));
  EXPECT_EQ(web->url(), "https://example.com/policy/v2");
  EXPECT_TRUE(web->isURLLoaded());

  owner->events.clear();
  web->activateLink("https://example.com/elsewhere");
  app_.settle();
  EXPECT_EQ(owner->events, std::vector<std::string>{"link https://example.com/elsewhere"});
  // With no owner to take the link, the tap has no effect: the view neither follows it nor adds an
  // address to the loaded ones.
  web->customWebViewDelegate.reset();
  web->activateLink("https://example.com/elsewhere");
  app_.settle();
  EXPECT_EQ(web->url(), "https://example.com/policy/v2");
  // Two loads of two addresses each, the asked one and its redirect target; the two tapped links
  // are not among them.
  EXPECT_EQ(web->loadedURLs().size(), 4u);

  // Once loaded, scrolling asks for layout.
  app_.settle();
  // The content is made taller than the 200 points scrolled, so that the offset is a real
  // scrolling position.
  web->scrollView()->setContentSize({375, 3000});
  web->scrollView()->setContentOffset({0, 200});
  EXPECT_TRUE(web->needsLayout());
}

TEST_F(FeedbackViewsTest, AnEarlyFailureLeavesTheWebViewUnloadedAndALateOneLoaded) {
  auto owner = std::make_shared<WebOwner>();
  auto early = std::make_shared<vantaline::CustomWebView>(Rect(0, 0, 375, 300));
  auto late = std::make_shared<vantaline::CustomWebView>(Rect(0, 300, 375, 300));
  // Both views report to one owner, so the second load starts only after the first has settled;
  // otherwise their events could mix.
  for (const auto& web : {early, late}) {
    screen_->view()->addSubview(web);
    web->customWebViewDelegate = owner;
  }
  early->scriptFailure("https://example.com/a", platform::Error("NSURLErrorDomain", -1001));
  // The last argument lets this failure come after the page counts as loaded, which gives "fail
  // -1005 loaded"; without it the failure comes first and the view stays unloaded.
  late->scriptFailure("https://example.com/b", platform::Error("NSURLErrorDomain", -1005), true);
  early->load("https://example.com/a");
  app_.settle();
  late->load("https://example.com/b");
  app_.settle();
  EXPECT_EQ(owner->events,
            (std::vector<std::string>{"start", "fail -1001", "start", "fail -1005 loaded"}));
  EXPECT_FALSE(early->isURLLoaded());
  // The same scrolling as in the test before, but a view that never loaded does not ask for
  // layout.
  early->scrollView()->setContentSize({375, 3000});
  early->scrollView()->setContentOffset({0, 200});
  EXPECT_FALSE(early->needsLayout());
}

TEST_F(FeedbackViewsTest, ImagePickersGetABlackEnabledRightButtonAndTitleView) {
  vantaline::installImagePickerLayout();
  auto picker = std::make_shared<platform::ui::ImagePickerController>();
  picker->viewWillLayoutSubviews();  // no right button, no title view: nothing to change
  // The button starts out disabled and grey, so that both changes can be seen.
  auto done = std::make_shared<platform::ui::BarButtonItem>();
  done->isEnabled = false;
  done->tintColor = platform::graphics::Color::white(0.5);
  picker->topItem().setRightBarButtonItem(done);
  picker->topItem().titleView = std::make_shared<platform::ui::View>();
  // Presenting the picker leads to a real layout pass, which is where its bar items are changed.
  screen_->present(picker, false);
  app_.settle();
  EXPECT_TRUE(done->isEnabled);
  EXPECT_EQ(done->tintColor, platform::graphics::Color::black());
  EXPECT_EQ(picker->topItem().titleView->tintColor(), platform::graphics::Color::black());
}

TEST_F(FeedbackViewsTest, TheRootTabBarIsFoundOnlyAtTheRootOfTheAppDelegatesWindow) {
  // The accessor gives null at each step on the way: with no delegate, with a delegate that has no
  // window, and with a window whose root is another screen.
  EXPECT_EQ(vantaline::dashboardTabBarRoot(), nullptr);
  auto delegate = std::make_shared<vantaline::AppDelegate>();
  platform::ui::Application::shared().setDelegate(delegate);
  EXPECT_EQ(vantaline::dashboardTabBarRoot(), nullptr);
  delegate->setWindow(app_.window());
  EXPECT_EQ(vantaline::dashboardTabBarRoot(), nullptr);
  // The tab bar builds its tabs from the shipped entries' scenes, offered as the app's database
  // (its paired devices, its profile) allows.
  vantaline::registerAppClasses();
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  auto tabs = std::make_shared<vantaline::DashboardTabBarViewController>();
  // Replaces the root of the window the delegate already holds, so the accessor finds the tab bar
  // without the window being set again.
  app_.show(tabs);
  EXPECT_EQ(vantaline::dashboardTabBarRoot(), tabs);
}

TEST_F(FeedbackViewsTest, TheEuroNoticeShowsOnlyWhileItsLastDayLiesAhead) {
  struct Row {
    double now;  // seconds since 1970
    bool shown;
  };
  const std::vector<Row> rows = {
      {1685577600, true},   // 1 June 2023
      {1703851200, true},   // 29 December 2023, noon UTC
      {1704024000, false},  // 31 December 2023, noon UTC: the day began everywhere
      {1704110400, false},  // 1 January 2024
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.now);
    // The wall time is set before the notice is asked for, since that call decides by the date
    // whether to show anything.
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(row.now));
    vantaline::showCroatiaCurrencyChangeNotice();
    app_.settle();
    auto overlay = vantaline::CustomMessageOverlay::shared().viewController;
    // Also checks the rows that must show nothing. These end here, as there is no alert to look
    // into.
    ASSERT_EQ(overlay != nullptr, row.shown);
    if (!overlay)
      continue;
    auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(overlay->childView);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleMessageLabel->text(), "Please note");
    EXPECT_EQ(alert->messageLabel->text(),
              "All charges are in Euros starting January 1, 2023\nThe statutory conversion rate "
              "is:\n7.53450 HRK = 1.00000 EUR");
    EXPECT_EQ(alert->positiveButton->currentTitle(), "Close");
    EXPECT_TRUE(alert->destructiveButton->isHidden());
    EXPECT_EQ(app_.presented(), overlay);
    // Gives the overlay half a second on the test clock to finish appearing before its button is
    // tapped.
    app_.advance(0.5);
    ASSERT_TRUE(app_.tap(alert->positiveButton));
    EXPECT_EQ(app_.presented(), nullptr);
    // Closing must also clear the shared overlay's controller. The next row reads the same field,
    // and a leftover from 29 December would look like a notice shown on the 31st.
    EXPECT_EQ(vantaline::CustomMessageOverlay::shared().viewController, nullptr);
  }
}

}  // namespace
}  // namespace apptest::feedbackviewstest
