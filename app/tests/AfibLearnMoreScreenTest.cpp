// The AFib learn-more page as the launched app's "HeartEducation" storyboard makes it: offline it
// shows the offline alert, loads nothing and Back leaves at once; tapped links open in the page
// and Back walks them before leaving; coming back from another screen returns to the first page
// and loads the learn-more page afresh, dropping the link pages from the history.
#include <gtest/gtest.h>

#include "platform/dispatch/VirtualClock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/education/AfibLearnMoreViewController.h"

namespace apptest {
namespace {

using vantaline::AfibLearnMoreViewController;

// Checks how the learn-more page loads, follows links and handles Back. SetUp points the region's
// settings at an example address, and open() pushes the page above an empty root screen, so a
// stack of two means the page is still shown and one means it was left. The tests then tap links,
// go back and read the web view's address, request and history lists. Time passes only through
// app().advance(), which each step needs before its result can be read.
class AfibLearnMoreScreenTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    useRegion([&](platform::Dictionary& c) {
      // Copies the whole support section and replaces one entry, so the region's other settings
      // stay as they were.
      platform::Dictionary support = *c.get("APP_SUPPORT_CONFIGURATION").asDictionary();
      support.set("AFIB_LEARN_MORE_URL",
                  platform::Value(platform::Dictionary{
                      {"PROD", platform::Value("https://afib.example/APP_LOCALE/learn")}}));
      c.set("APP_SUPPORT_CONFIGURATION", support);
    });
  }
  void TearDown() override {
    // Brings the connection back after the tests that go offline, before the base class shuts the
    // app down.
    setOnline(true);
    VitalsAppTest::TearDown();
  }

  std::shared_ptr<AfibLearnMoreViewController> open() {
    auto root = std::make_shared<vantaline::BaseViewController>();
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({root}, false);
    app().show(navigation_);
    app().settle();
    auto screen = platform::ui::Storyboard::named("HeartEducation")
                      ->instantiate<AfibLearnMoreViewController>("AfibLearnMoreViewController");
    EXPECT_TRUE(screen);
    // ASSERT cannot be used in a function that returns a value, so a failure is recorded above and
    // the caller checks for null.
    if (!screen)
      return nullptr;
    navigation_->pushViewController(screen, true);
    app().advance(1);
    return screen;
  }
  void tapLink(AfibLearnMoreViewController& screen, const std::string& url) {
    screen.afibLearnMoreWebView->activateLink(url);
    app().advance(0.5);
  }
  void back(AfibLearnMoreViewController& screen) {
    screen.backAction();
    app().advance(1);
  }
  std::string current(AfibLearnMoreViewController& screen) {
    return screen.afibLearnMoreWebView->url().value_or("");
  }

  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
};

TEST_F(AfibLearnMoreScreenTest, OfflineShowsTheAlertLoadsNothingAndBackLeaves) {
  setOnline(false);
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), vantaline::localized("learn_more_atrial_fibrillation"));
  EXPECT_TRUE(alertMessage().has_value());
  EXPECT_TRUE(screen->afibLearnMoreWebView->loadedURLs().empty());
  EXPECT_FALSE(screen->mainURL);
  // The alert is presented over the navigation controller, so it is closed before Back is tried.
  if (auto alert = navigation_->presentedViewController())
    alert->dismiss(false);
  app().advance(1);
  // Nothing was loaded, so there is no page to walk back to and the first Back leaves the screen.
  back(*screen);
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(AfibLearnMoreScreenTest, LinksOpenInThePageAndBackWalksThemBeforeLeaving) {
  auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->mainURL);
  const std::string main = *screen->mainURL;
  // rfind with position 0 tests only how the address begins. APP_LOCALE has been replaced by the
  // user's locale, and the rest of the address is left open.
  EXPECT_EQ(main.rfind("https://afib.example/en", 0), 0u) << main;
  ASSERT_EQ(screen->afibLearnMoreWebView->requests().size(), 1u);
  EXPECT_EQ(screen->afibLearnMoreWebView->requests()[0].timeoutInterval, 30);
  EXPECT_EQ(current(*screen), main);

  tapLink(*screen, "https://afib.example/one");
  tapLink(*screen, "https://afib.example/two");
  EXPECT_EQ(current(*screen), "https://afib.example/two");
  // The history is main, one, two. The first Back shows one, the second shows main, and only the
  // third pops the screen.
  back(*screen);
  EXPECT_EQ(current(*screen), "https://afib.example/one");
  back(*screen);
  EXPECT_EQ(current(*screen), main);
  EXPECT_EQ(navigation_->viewControllers().size(), 2u);
  back(*screen);
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(AfibLearnMoreScreenTest, OfflineOrInvalidLinksLoadNothing) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // Counted after the learn-more page itself has loaded, so an unchanged number means that the
  // link loaded nothing.
  const size_t loads = screen->afibLearnMoreWebView->loadedURLs().size();
  // Tried while still online, so the text itself is the reason for the refusal; the next link is
  // well formed and fails for lack of a connection.
  tapLink(*screen, "not an address");
  EXPECT_EQ(screen->afibLearnMoreWebView->loadedURLs().size(), loads);
  setOnline(false);
  tapLink(*screen, "https://afib.example/one");
  EXPECT_EQ(screen->afibLearnMoreWebView->loadedURLs().size(), loads);
  EXPECT_TRUE(alertMessage().has_value());
  EXPECT_EQ(current(*screen), *screen->mainURL);
}

TEST_F(AfibLearnMoreScreenTest, ComingBackStartsOverFromTheFirstPage) {
  auto screen = open();
  ASSERT_TRUE(screen);
  const std::string first = *screen->mainURL;
  tapLink(*screen, "https://afib.example/one");
  tapLink(*screen, "https://afib.example/two");
  // Covers the page with another screen, so that popping it makes the page appear a second time.
  navigation_->pushViewController(std::make_shared<vantaline::BaseViewController>(), true);
  app().advance(1);
  auto* clock = platform::Clock::source().asVirtualClock();
  // The address ends in a time stamp in whole seconds. Moving the clock by five makes the newly
  // built address differ from the first.
  clock->setWallTime(platform::Clock::now().addingTimeInterval(5));
  navigation_->popViewController(true);
  app().advance(1);
  ASSERT_TRUE(screen->mainURL);
  EXPECT_NE(*screen->mainURL, first);
  EXPECT_EQ(current(*screen), *screen->mainURL);
  // Only the first address is left behind the new page; the links one and two are gone. Back
  // therefore goes from the new page to the first and then leaves.
  EXPECT_EQ(screen->afibLearnMoreWebView->backList(), std::vector<std::string>{first});
  back(*screen);
  EXPECT_EQ(current(*screen), first);
  back(*screen);
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace apptest
