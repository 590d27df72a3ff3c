// The launched app with blood-pressure readings, for the tests of the extended blood-pressure
// history screen: the screen opened from the history tab as a person opens it, no saved choices,
// every tutorial step marked shown (tests of the tutorial clear the marks), and the analytics
// actions recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "history/HistoryViewController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Storyboard.h"
#include "region/VitalsFeatureManager.h"
#include "screen/BaseNavigationController.h"
#include "settings/TutorialOverlayManager.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"

namespace apptest {

class HistoryBPExtendedScreenAppTest : public BloodPressureGraphAppTest {
 protected:
  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    auto defaults = platform::UserDefaults::standard();
    defaults->removeObjectForKey(
        vantaline::HistoryBPExtendedViewController::selectedGraphChoiceKey);
    defaults->removeObjectForKey(vantaline::HistoryBPExtendedViewController::viewTypeListKey);
    markTutorialSeen(true);
    savedAction_ = vantaline::analyticsEvents().action;
    vantaline::analyticsEvents().action = [this](const std::string& name, const std::string&) {
      actions_.push_back(name);
    };
  }
  void TearDown() override {
    vantaline::analyticsEvents().action = savedAction_;
    BloodPressureGraphAppTest::TearDown();
  }

  // Every step of the tutorial catalogue marked shown (or not), so that no step covers the screen.
  static void markTutorialSeen(bool seen) {
    auto defaults = platform::UserDefaults::standard();
    for (const auto& screen : vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList)
      for (const auto& step : screen.messages)
        defaults->setBool(seen, step.name);
  }

  // The history tab on the window, its blood-pressure option tapped: the screen it opens, as
  // `Screen` (the extended screen unless told; the region's history type decides which opens).
  template <class Screen = vantaline::HistoryBPExtendedViewController>
  std::shared_ptr<Screen> openFromHistoryTab() {
    auto tab =
        platform::ui::Storyboard::named("History")->instantiate<vantaline::HistoryViewController>(
            "HistoryViewController");
    EXPECT_TRUE(tab);
    if (!tab)
      return nullptr;
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({tab}, false);
    app().show(navigation_);
    app().settle();
    auto shipped = vantaline::VitalsFeatureManager::loadPlistArray("HistoryOptions");
    EXPECT_TRUE(shipped);
    if (!shipped)
      return nullptr;
    tab->historyOptions.clear();
    for (const auto& item : *shipped)
      if (*item.find("key")->asString() == "bp")
        tab->historyOptions.push_back(item);
    tab->historyCollectionView->reloadData();
    app().settle();
    tab->historyCollectionView->userSelectItem({0, 0});
    app().advance(1);
    return std::dynamic_pointer_cast<Screen>(app().topViewController());
  }

  // The screen opened, its first load drawn.
  std::shared_ptr<vantaline::HistoryBPExtendedViewController> openLoaded() {
    const int before = posts_;
    auto screen = openFromHistoryTab();
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                   std::chrono::seconds(30)));
    app().advance(0.5);
    return screen;
  }

  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
  std::vector<std::string> actions_;
  std::function<void(const std::string&, const std::string&)> savedAction_;
};

}  // namespace apptest
