#include "history/HistoryExtendedBaseViewController.h"

#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "ui/AppHost.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"

namespace vantaline {

void HistoryExtendedBaseViewController::viewDidLoad() {
  EKGBaseViewController::viewDidLoad();
  setUpNavigationButtons();
  setBackButton();
}

void HistoryExtendedBaseViewController::viewWillAppear(bool animated) {
  EKGBaseViewController::viewWillAppear(animated);
  shouldDisablePopGesture = true;
  if (auto* navigation = navigationController())
    if (const auto& recognizer = navigation->interactivePopGestureRecognizer())
      recognizer->setDelegate(std::shared_ptr<platform::ui::GestureRecognizerDelegate>(
          shared_from_this(), static_cast<platform::ui::GestureRecognizerDelegate*>(this)));
}

void HistoryExtendedBaseViewController::viewWillDisappear(bool animated) {
  EKGBaseViewController::viewWillDisappear(animated);
  shouldDisablePopGesture = false;
}

void HistoryExtendedBaseViewController::setDateSelectionBarVisible(bool visible) {
  if (!customDateSelectionView)
    return;
  auto& height =
      requiredOutlet(customDatePickerViewHeightConstraint, "HistoryExtendedBaseViewController",
                     "customDatePickerViewHeightConstraint");
  customDateSelectionView->setHidden(!visible);
  height.setConstant(visible ? customDateSelectionViewHeight : 0);
}

void HistoryExtendedBaseViewController::setUpNavigationButtons() {
  setRightBarButton(localized("def_menu_share"), "Share", RightBarButtonType::shareAction, true);
  setRightBarButton("", "HelpOverlayImage", RightBarButtonType::tutorialHelpAction, true);
}

void HistoryExtendedBaseViewController::showTutorialOverlays(TutorialFetchType) {}

void HistoryExtendedBaseViewController::presentTutorialOverlay(
    const TutorialOverlayDetailItem& item) {
  selectedTutorialItem = item;
  auto host = AppHost::current();
  auto window = host ? host->window() : nullptr;
  if (!window) {
    showTutorialOverlayWithCompletion([] {});
    return;
  }
  window->setUserInteractionEnabled(false);
  std::weak_ptr<platform::ui::Window> weakWindow = window;
  showTutorialOverlayWithCompletion([weakWindow] {
    if (auto deafened = weakWindow.lock())
      deafened->setUserInteractionEnabled(true);
  });
}

void HistoryExtendedBaseViewController::showTutorialOverlayWithCompletion(
    std::function<void()> completion) {
  // A screen without a presentation of its own shows nothing, but the window must hear again.
  if (completion)
    completion();
}

void HistoryExtendedBaseViewController::selectDateFilter(ReadingFetchType fetchType) {
  requiredOutlet(customReadingsDateSelectionView, "HistoryExtendedBaseViewController",
                 "customReadingsDateSelectionView")
      .resignFirstResponder();
  if (fetchType == ReadingFetchType::daily)
    return;
  auto& bar = requiredOutlet(customDateSelectionView, "HistoryExtendedBaseViewController",
                             "customDateSelectionView");
  switch (fetchType) {
    case ReadingFetchType::daily:
      break;
    case ReadingFetchType::weekly:
      requiredOutlet(bar.weeklyButton, "HistoryExtendedBaseViewController", "weeklyButton");
      bar.selectWeekly();
      break;
    case ReadingFetchType::monthly:
      requiredOutlet(bar.monthlyButton, "HistoryExtendedBaseViewController", "monthlyButton");
      bar.selectMonthly();
      break;
    case ReadingFetchType::custom:
      requiredOutlet(bar.customButton, "HistoryExtendedBaseViewController", "customButton");
      if (bar.dateSelectionType != DateSelectionType::custom)
        bar.select(DateSelectionType::custom);
      break;
    case ReadingFetchType::all:
      requiredOutlet(bar.allButton, "HistoryExtendedBaseViewController", "allButton");
      if (bar.dateSelectionType != DateSelectionType::all) {
        bar.select(DateSelectionType::all);
        bar.setCustomDateRangeVisible(false, std::nullopt, std::nullopt);
      }
      break;
    case ReadingFetchType::yearly:
      requiredOutlet(bar.yearlyButton, "HistoryExtendedBaseViewController", "yearlyButton");
      if (bar.dateSelectionType != DateSelectionType::yearly)
        bar.select(DateSelectionType::yearly);
      break;
    case ReadingFetchType::halfYearly:
      requiredOutlet(bar.halfYearlyButton, "HistoryExtendedBaseViewController", "halfYearlyButton");
      bar.selectHalfYearly();
      break;
  }
}

void HistoryExtendedBaseViewController::tutorialHelpAction() {
  showTutorialOverlays(TutorialFetchType::help);
}

void HistoryExtendedBaseViewController::backAction() {
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = false;
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

bool HistoryExtendedBaseViewController::gestureRecognizerShouldBegin(
    platform::ui::GestureRecognizer& recognizer) {
  auto* navigation = navigationController();
  if (!navigation || navigation->viewControllers().size() < 2)
    return false;
  const auto& pop = navigation->interactivePopGestureRecognizer();
  if (!pop)
    return true;
  return !(&recognizer == pop.get() && shouldDisablePopGesture);
}

}  // namespace vantaline
