// The kit's navigation bar specs, dismissal, modal presentation, the popover container, the in-app
// browser and the bar appearance for screens the kit cannot style.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Locale.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/KVQNavigation.h"
#include "ui/KVQPresentation.h"
#include "ui/ZQColor.h"

using namespace ritmova;
using namespace platform::ui;

namespace {

// Each test starts and ends with a reset because the tests change state shared by the whole
// process: the status bar style, the preferred languages, the main screen's device profile and the
// appearance given to new navigation bars. Without the second reset, a test that stops early at an
// ASSERT would leave its settings to whatever runs next.
class EcgKitNavigationTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

// Gives null both when the screen has no left item and when the item's custom view is not a
// Button, so a single ASSERT_TRUE on the result covers both cases.
std::shared_ptr<Button> leftButton(ViewController& screen) {
  auto item = screen.navigationItem().leftBarButtonItem();
  return item ? std::dynamic_pointer_cast<Button>(item->customView) : nullptr;
}

TEST_F(EcgKitNavigationTest, SpecsBecomeItemsBackOnPushedScreensCloseAtTheRoot) {
  AppHarness harness;
  auto root = std::make_shared<ViewController>();
  auto nav = KVQNavigationController::controllerWithOpaqueNavigationBarAndRootViewController(root);
  harness.show(nav);
  EXPECT_FALSE(nav->navigationBar()->isTranslucent);

  // One spec serves both screens of this test. Whether it reads Close or Back is settled when it
  // is applied to a screen, by that screen's place in the stack, and not when the spec is made.
  auto spec = KVQBarButtonSpec::barButtonSpecWithBackOrCloseButton();
  kvq_setNavigationBar(*root, &spec, nullptr, nullptr, 5);
  ASSERT_TRUE(leftButton(*root));
  EXPECT_EQ(leftButton(*root)->currentTitle(), "Close");
  EXPECT_GE(leftButton(*root)->frame().size.height, 44);
  // No spec: an empty placeholder; an unknown type: no item at all.
  auto right = root->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(right);
  EXPECT_TRUE(right->customView);
  KVQBarButtonSpec unknown;
  unknown.type = 7;
  EXPECT_EQ(kvq_barButtonItemFromSpec(*root, &unknown, 5), nullptr);
  // The root still carries the placeholder from the first call, so this also shows that a spec
  // without an item clears the right side and does not leave the old item standing.
  kvq_setNavigationBar(*root, &spec, &unknown, nullptr, 5);
  EXPECT_FALSE(root->navigationItem().rightBarButtonItem());

  auto pushed = std::make_shared<ViewController>();
  nav->pushViewController(pushed, false);
  kvq_setNavigationBar(*pushed, &spec, nullptr, nullptr, 5);
  EXPECT_EQ(leftButton(*pushed)->currentTitle(), "Back");
  EXPECT_EQ(leftButton(*pushed)->titleColorForState(ControlState::normal), ZQColor::teal());
  EXPECT_TRUE(kvq_canShowBackButton(*pushed));
  harness.settle();
  // The test gave the spec no action of its own, so the pop must come from what the kit attached
  // to the button. The stack goes from two screens to the root alone.
  ASSERT_TRUE(harness.tap(leftButton(*pushed)));
  EXPECT_EQ(nav->viewControllers().size(), 1u);  // popped
}

// The bar buttons speak the user's language: the kit's own texts for Close, Back and Next.
TEST_F(EcgKitNavigationTest, BarButtonsReadTheKitsTextsInTheUsersLanguage) {
  // The expected titles are written out here and not read from the kit's string tables, so a
  // missing translation fails the test.
  const struct {
    const char* language;
    const char* close;
    const char* back;
    const char* next;
  } cases[] = {{"en-US", "Close", "Back", "Next"},
               {"ar", "\u0625\u063a\u0644\u0627\u0642", "\u0631\u062c\u0648\u0639",
                "\u0627\u0644\u062a\u0627\u0644\u064a"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    AppHarness harness;
    // The language is set before the specs are built and applied, so it is in force whichever of
    // those steps looks up the text.
    platform::Locale::setPreferredLanguages(std::vector<std::string>{c.language});
    auto root = std::make_shared<ViewController>();
    auto nav = KVQNavigationController::create(root);
    harness.show(nav);
    auto backOrClose = KVQBarButtonSpec::barButtonSpecWithBackOrCloseButton();
    // The handler does nothing, as only the button's title is checked here.
    auto next = KVQBarButtonSpec::barButtonSpecWithNextButton([] {});
    kvq_setNavigationBar(*root, &backOrClose, &next, nullptr, 5);
    ASSERT_TRUE(leftButton(*root));
    EXPECT_EQ(leftButton(*root)->currentTitle(), c.close);
    auto right = root->navigationItem().rightBarButtonItem();
    auto nextButton = right ? std::dynamic_pointer_cast<Button>(right->customView) : nullptr;
    ASSERT_TRUE(nextButton);
    EXPECT_EQ(nextButton->currentTitle(), c.next);
    // Back needs a screen below it, so the same spec is applied again to a pushed screen. The root
    // can only show Close.
    auto pushed = std::make_shared<ViewController>();
    nav->pushViewController(pushed, false);
    kvq_setNavigationBar(*pushed, &backOrClose, nullptr, nullptr, 5);
    ASSERT_TRUE(leftButton(*pushed));
    EXPECT_EQ(leftButton(*pushed)->currentTitle(), c.back);
  }
}

TEST_F(EcgKitNavigationTest, StylingColoursTheBarAndStatusBar) {
  AppHarness harness;
  auto root = std::make_shared<ViewController>();
  auto nav = KVQNavigationController::create(root);
  harness.show(nav);
  auto title = KVQTitleSpec::titleSpecWithText("Recording");
  kvq_setNavigationBar(*root, nullptr, nullptr, &title, 4);
  EXPECT_EQ(Application::shared().statusBarStyle, StatusBarStyle::lightContent);
  EXPECT_EQ(nav->navigationBar()->barTintColor, ZQColor::teal());
  // This pointer is held past the next styling call. It keeps the first label alive after the
  // title view is replaced, so the old and new labels can be told apart.
  auto label = std::dynamic_pointer_cast<Label>(root->navigationItem().titleView);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->textColor(), Color::whiteColor());

  kvq_setNavigationBar(*root, nullptr, nullptr, &title, 5);
  EXPECT_EQ(Application::shared().statusBarStyle, StatusBarStyle::default_);
  // Still white under styling 5: the second call built another label and did not recolour this
  // one.
  EXPECT_EQ(label->textColor(), Color::whiteColor());  // a new title label
  label = std::dynamic_pointer_cast<Label>(root->navigationItem().titleView);
  EXPECT_EQ(label->textColor(), ZQColor::navy());
  EXPECT_TRUE(nav->navigationBar()->shadowImage);

  // Styling 5 has already left the style at default_, so it is moved away first. Otherwise the
  // check after the next call would pass even if that call never touched the status bar.
  Application::shared().statusBarStyle = StatusBarStyle::lightContent;
  kvq_setNavigationBar(*root, nullptr, nullptr, nullptr, 9);  // outside 0-5: no colours
  EXPECT_EQ(Application::shared().statusBarStyle, StatusBarStyle::default_);
  EXPECT_EQ(nav->navigationBar()->barTintColor, ZQColor::greyOne());
}

TEST_F(EcgKitNavigationTest, DismissPopsOrClosesTheWholeStack) {
  AppHarness harness;
  auto home = std::make_shared<ViewController>();
  harness.show(home);
  auto first = std::make_shared<ViewController>();
  kvq_presentViewControllerInNewModalNavigationController(*home, first, false);
  harness.settle();
  auto nav = std::dynamic_pointer_cast<KVQNavigationController>(home->presentedViewController());
  ASSERT_TRUE(nav);
  auto second = std::make_shared<ViewController>();
  nav->pushViewController(second, false);
  // The same call has two outcomes. With the stack at first and second it pops second and the
  // modal stays up; on first, which has nothing below it, it closes the whole modal controller.
  kvq_viewControllerDismissAnimated(*second, false);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(home->presentedViewController(), nav);
  kvq_viewControllerDismissAnimated(*first, false);
  harness.settle();
  EXPECT_FALSE(home->presentedViewController());
}

TEST_F(EcgKitNavigationTest, PopoverIgnoresContentTapsAndLeavesClosingToTheHandler) {
  AppHarness harness;
  auto home = std::make_shared<ViewController>();
  harness.show(home);
  int cancels = 0;
  auto content = std::make_shared<ViewController>();
  kvq_presentViewControllerInNewModalPopoverNavigationController(*home, content, false,
                                                                 [&cancels] { ++cancels; });
  harness.settle();
  auto popover =
      std::dynamic_pointer_cast<ZRVPopoverViewController>(home->presentedViewController());
  ASSERT_TRUE(popover);
  EXPECT_EQ(popover->modalPresentationStyle, ModalPresentationStyle::overCurrentContext);
  EXPECT_EQ(popover->view()->tag(), 26);
  Rect screen = Screen::main().bounds();
  auto contentView = popover->viewController()->view();
  // The content is centred, with a tenth of the width free on each side and a fifth of the height
  // above and below. On a screen 375 points wide it starts at 37.5 and is 300 wide.
  EXPECT_EQ(contentView->frame(), Rect(screen.size.width * 0.1, screen.size.height * 0.2,
                                       screen.size.width * 0.8, screen.size.height * 0.6));
  ASSERT_TRUE(harness.tap(contentView));
  EXPECT_EQ(cancels, 0);
  // The point (5, 5) lies in the free margin outside the content, so this tap counts as a cancel.
  ASSERT_TRUE(harness.tapAt(popover->view(), {5, 5}));
  EXPECT_EQ(cancels, 1);
  // The handler only counts, so the popover is still presented. A caller that wants it closed must
  // dismiss it in its own handler.
  EXPECT_EQ(home->presentedViewController(), popover);
}

class BrowserDelegate : public BrowserViewControllerDelegate {
 public:
  int finished = 0;
  void browserViewControllerDidFinish(BrowserViewController&) override { ++finished; }
};

TEST_F(EcgKitNavigationTest, BrowserIsPresentedAnimatedFromTheTopScreen) {
  AppHarness harness;
  auto home = std::make_shared<ViewController>();
  harness.show(home);
  auto delegate = std::make_shared<BrowserDelegate>();
  // No presenting screen is passed in; the browser finds home by itself as the top screen.
  auto browser = ZQSafariViewController::showViewControllerForURLString(
      "https://help.vantaline.invalid/x", false, delegate);
  harness.settle();
  EXPECT_EQ(home->presentedViewController(), browser);
  // The screen appears animated although the call's second argument was false.
  EXPECT_EQ(browser->appearedAnimated(), true);
  EXPECT_EQ(browser->url(), "https://help.vantaline.invalid/x");
  EXPECT_EQ(browser->preferredBarTintColor, ZQColor::greyOne());
  EXPECT_EQ(browser->preferredControlTintColor, ZQColor::teal());
  browser->done();
  harness.settle();
  // The delegate only counts, so the browser leaves the screen without the delegate having to
  // dismiss it.
  EXPECT_EQ(delegate->finished, 1);
  EXPECT_FALSE(home->presentedViewController());
}

TEST_F(EcgKitNavigationTest, OrientationsAndAppearance) {
  // With no root screen there is nothing to ask about orientation, and the controller answers
  // portrait without rotation.
  auto empty = KVQNavigationController::create(nullptr);
  EXPECT_EQ(empty->supportedInterfaceOrientations(), InterfaceOrientationMask::portrait);
  EXPECT_FALSE(empty->shouldAutorotate());
  EXPECT_EQ(kvq_supportedInterfaceOrientationsIncludingLandscape(true),
            InterfaceOrientationMask::all);
  EXPECT_EQ(kvq_preferredInterfaceOrientationForPresentationIncludingLandscape(false),
            InterfaceOrientation::portrait);
  EXPECT_FALSE(ZQisCompactScreen());  // the phone profile: 375 points wide
  Screen::main().apply(*DeviceProfile::named("phone-small"));
  EXPECT_TRUE(ZQisCompactScreen());
  // Puts the usual profile back so that the checks below do not run on the small screen.
  Screen::main().apply(*DeviceProfile::named("phone"));
  EXPECT_FALSE(KVQProgressHUD().areDefaultMotionEffectsEnabled());

  kvq_applyAppearanceToNavigationBarForUncustomizableViewController();
  // The bar is created after the appearance is applied, and the next one after it is removed,
  // since each bar is checked for what it picks up when it is made. Creating either one earlier
  // would test something else.
  NavigationBar later;
  EXPECT_EQ(later.tintColor(), ZQColor::teal());
  EXPECT_EQ(later.titleTextAttributes.foregroundColor, ZQColor::navy());
  kvq_removeAppearanceToNavigationBarForUncustomizableViewController();
  NavigationBar plain;
  EXPECT_FALSE(plain.titleTextAttributes.foregroundColor);
}

}  // namespace
