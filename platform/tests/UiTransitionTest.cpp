// A turn of the window scene tells the screens inside containers before it happens and completes
// after the windows took the new bounds and were laid out in them; the status bar follows the
// screen that governs it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

using namespace platform::ui;

namespace {

class UiTransitionTurningScreen : public ViewController {
 public:
  std::vector<std::string> log;
  double laidOutWidth = 0;
  bool hideStatusBar = false;
  bool prefersStatusBarHidden() override { return hideStatusBar; }
  void viewWillTransition(Size size, TransitionCoordinator& coordinator) override {
    ViewController::viewWillTransition(size, coordinator);
    log.push_back("will " + std::to_string(int(size.width)) + "x" +
                  std::to_string(int(size.height)));
    coordinator.animateAlongsideTransition(
        [this] {
          log.push_back(Screen::main().isLandscape() ? "along landscape" : "along portrait");
        },
        [this] {
          log.push_back(Screen::main().isLandscape() ? "done landscape" : "done portrait");
          // Laid out in the new size by the time the turn completes.
          laidOutWidth = view()->bounds().width();
        });
  }
};

// Pushes the next screen as soon as it is about to appear, as a screen offering a question does.
class UiTransitionForwardingScreen : public ViewController {
 public:
  std::shared_ptr<ViewController> next;
  void viewWillAppear(bool animated) override {
    ViewController::viewWillAppear(animated);
    if (auto pushed = std::exchange(next, nullptr))
      navigationController()->pushViewController(pushed, animated);
  }
};

}  // namespace

class UiTransitionTest : public ::testing::Test {
 protected:
  AppHarness app;
};

TEST_F(UiTransitionTest, ATurnReachesTheScreenInsideTabsAndNavigationOncePerTurn) {
  auto screen = std::make_shared<UiTransitionTurningScreen>();
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({NavigationController::create(screen)}, false);
  app.show(tabs);
  const Size portrait = Screen::main().profile().size;
  auto scene = WindowScene::firstConnected();

  scene->requestGeometryUpdate(InterfaceOrientationMask::landscapeRight, nullptr);
  const std::string landscapeSize =
      "will " + std::to_string(int(portrait.height)) + "x" + std::to_string(int(portrait.width));
  EXPECT_EQ(screen->log,
            (std::vector<std::string>{landscapeSize, "along landscape", "done landscape"}));
  EXPECT_EQ(screen->laidOutWidth, portrait.height) << "the screen was laid out before completion";

  // Already there: no turn, nobody told.
  scene->requestGeometryUpdate(InterfaceOrientationMask::landscapeRight, nullptr);
  EXPECT_EQ(screen->log.size(), 3u);

  scene->requestGeometryUpdate(InterfaceOrientationMask::portrait, nullptr);
  ASSERT_EQ(screen->log.size(), 6u);
  EXPECT_EQ(screen->log[5], "done portrait");
  EXPECT_EQ(screen->laidOutWidth, portrait.width);
}

// An app that sets the device's orientation itself (a recorder that records held sideways) turns
// the windows as a geometry request does: the screens are told, and the screen shown and the one
// presented over it fill the turned window, with nothing of the old portrait layout left.
TEST_F(UiTransitionTest, SettingTheDevicesOrientationTurnsTheWindowsAndWhatIsPresented) {
  auto screen = std::make_shared<UiTransitionTurningScreen>();
  app.show(NavigationController::create(screen));
  auto presented = std::make_shared<ViewController>();
  presented->modalPresentationStyle = ModalPresentationStyle::overFullScreen;
  screen->present(presented, false);
  app.settle();
  const Size portrait = Screen::main().profile().size;

  Screen::main().setOrientation(InterfaceOrientation::landscapeRight);
  app.settle();
  const Rect landscape(0, 0, portrait.height, portrait.width);
  ASSERT_FALSE(screen->log.empty()) << "the screens were not told of the turn";
  EXPECT_EQ(screen->log.front(), "will " + std::to_string(int(portrait.height)) + "x" +
                                     std::to_string(int(portrait.width)));
  EXPECT_EQ(screen->laidOutWidth, portrait.height);
  auto window = presented->view()->window();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->frame(), landscape);
  EXPECT_EQ(presented->view()->frame(), landscape);
  EXPECT_EQ(screen->navigationController()->view()->frame(), landscape);

  Screen::main().setOrientation(InterfaceOrientation::portrait);
  app.settle();
  EXPECT_EQ(presented->view()->frame(), Rect(0, 0, portrait.width, portrait.height));
}

TEST_F(UiTransitionTest, TheStatusBarFollowsTheSelectedTabsScreen) {
  auto screen = std::make_shared<UiTransitionTurningScreen>();
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({NavigationController::create(screen)}, false);
  app.show(tabs);
  screen->hideStatusBar = true;
  EXPECT_FALSE(Application::shared().isStatusBarHidden);
  screen->setNeedsStatusBarAppearanceUpdate();
  EXPECT_TRUE(Application::shared().isStatusBarHidden);
  screen->hideStatusBar = false;
  screen->setNeedsStatusBarAppearanceUpdate();
  EXPECT_FALSE(Application::shared().isStatusBarHidden);
}

TEST_F(UiTransitionTest, AScreenThatHidesTheTabBarHidesItWhileItIsOnTheStack) {
  auto root = std::make_shared<ViewController>();
  root->hidesBottomBarWhenPushed = true;
  auto navigation = NavigationController::create(root);
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({navigation}, false);
  app.show(tabs);
  EXPECT_FALSE(tabs->isTabBarHidden) << "the root is not pushed";

  auto plain = std::make_shared<ViewController>();
  navigation->pushViewController(plain, false);
  EXPECT_FALSE(tabs->isTabBarHidden);
  auto hiding = std::make_shared<ViewController>();
  hiding->hidesBottomBarWhenPushed = true;
  navigation->pushViewController(hiding, false);
  EXPECT_TRUE(tabs->isTabBarHidden);
  // A screen pushed above it keeps the bar hidden.
  navigation->pushViewController(std::make_shared<ViewController>(), false);
  EXPECT_TRUE(tabs->isTabBarHidden);
  navigation->popToViewController(plain.get(), false);
  EXPECT_FALSE(tabs->isTabBarHidden);

  // A bar the app hid itself is left to the app.
  tabs->isTabBarHidden = true;
  navigation->popToRootViewController(false);
  EXPECT_TRUE(tabs->isTabBarHidden);
}

TEST_F(UiTransitionTest, AScreenPushedWhileTheLastIsAppearingIsTheOnlyOneShown) {
  auto root = std::make_shared<ViewController>();
  auto navigation = NavigationController::create(root);
  app.show(navigation);
  auto forwarding = std::make_shared<UiTransitionForwardingScreen>();
  auto question = std::make_shared<ViewController>();
  forwarding->next = question;
  navigation->pushViewController(forwarding, true);

  ASSERT_EQ(navigation->viewControllers().size(), 3u);
  EXPECT_EQ(navigation->topViewController(), question);
  EXPECT_EQ(question->view()->superview(), navigation->view());
  EXPECT_EQ(forwarding->view()->superview(), nullptr) << "the covered screen left the container";
  EXPECT_EQ(root->view()->superview(), nullptr);

  navigation->popViewController(false);
  EXPECT_EQ(forwarding->view()->superview(), navigation->view());
  EXPECT_EQ(question->view()->superview(), nullptr);
}
