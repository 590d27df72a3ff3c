#include "history/HistoryExtendedBaseViewController.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "ui/AppHost.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

PeriodButton periodButton(DateSelectionType type) {
  switch (type) {
    case DateSelectionType::all:
      return {ReadingFetchType::all, "ALL", true};
    case DateSelectionType::weekly:
      return {ReadingFetchType::weekly, "WEEKLY", true};
    case DateSelectionType::monthly:
      return {ReadingFetchType::monthly, "MONTHLY", true};
    case DateSelectionType::yearly:
      return {ReadingFetchType::yearly, "YEARLY", false};
    case DateSelectionType::custom:
    case DateSelectionType::halfYearly:
      break;
  }
  return {};
}

std::optional<bool> graphExpandRequest(const platform::Notification& notice,
                                       const std::string& analyticsPrefix,
                                       const std::string& screenName) {
  if (!notice.object.isBool())
    return std::nullopt;
  const bool expand = notice.object.boolValue();
  analyticsEvents().trackAction(
      analyticsPrefix + (expand ? "EXPAND_GRAPH_ACTION" : "COLLAPSE_GRAPH_ACTION"), screenName);
  return expand;
}

void HistoryExtendedBaseViewController::shareRangeReport(std::optional<platform::Date> start,
                                                         std::optional<platform::Date> end,
                                                         ShareType type) {
  if (UserProfileManager::isCloudFeatureEnabled())
    showReportOptions(start, end, type);
  else
    showShareReport(start, end, type, false);
}

void HistoryExtendedBaseViewController::showLoadingOverlay() {
  if (!platform::ui::ActivityIndicatorOverlay::overlayOn(view()))
    platform::ui::ActivityIndicatorOverlay::show(view());
}

void HistoryExtendedBaseViewController::hideLoadingOverlay() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

bool HistoryExtendedBaseViewController::isLoadingIndicatorShown() {
  return platform::ui::ActivityIndicatorOverlay::overlayOn(view()) != nullptr;
}

void HistoryExtendedBaseViewController::setUpCustomReadingsEntry(
    ScreenType type,
    std::function<void(platform::Date, platform::Date)> apply) {
  auto& entry = requiredOutlet(customReadingsDateSelectionView, "HistoryExtendedBaseViewController",
                               "customReadingsDateSelectionView");
  entry.setHidden(true);
  entry.screenType = type;
  entry.didSetDates = std::move(apply);
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  entry.didCancelDateSetView = [weak] {
    auto screen = std::dynamic_pointer_cast<HistoryExtendedBaseViewController>(weak.lock());
    if (!screen)
      return;
    screen->customReadingsDateSelectionView->setHidden(true);
    // A custom filter given no range goes back to the filter chosen before it.
    if (screen->customDateSelectionView)
      screen->customDateSelectionView->cancelCustomChoice();
  };
}

void HistoryExtendedBaseViewController::showCustomReadingsEntry(const std::string& startKey,
                                                                const std::string& endKey) {
  customReadingsDateSelectionView->setHidden(false);
  if (customReadingsDateSelectionView->cancelButton)
    customReadingsDateSelectionView->cancelButton->setHidden(false);
  const auto start = savedDate(startKey);
  const auto end = savedDate(endKey);
  if (start && end)
    customReadingsDateSelectionView->setDateRange(start, end);
}

void HistoryExtendedBaseViewController::keepCustomRange(platform::Date start,
                                                        platform::Date end,
                                                        const std::string& startKey,
                                                        const std::string& endKey) {
  Utilities::saveTimestamp(start, startKey);
  Utilities::saveTimestamp(end, endKey);
  customReadingsDateSelectionView->setHidden(true);
  customDateSelectionView->setCustomDateRangeVisible(true, start, end);
}

void HistoryExtendedBaseViewController::follow(
    const std::string& name,
    std::function<void(const platform::Notification&)> handler) {
  if (std::find(followed_.begin(), followed_.end(), name) != followed_.end())
    return;
  followed_.push_back(name);
  platform::NotificationCenter::defaultCenter().addObserver(this, name, platform::Value(), nullptr,
                                                            std::move(handler));
}

void HistoryExtendedBaseViewController::stopFollowingNotifications() {
  auto& center = platform::NotificationCenter::defaultCenter();
  for (const auto& name : followed_)
    center.removeObserver(this, name);
  followed_.clear();
}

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

void showSyncFailedPrompt(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate, int tag) {
  auto alert = CustomAlertView::create();
  alert->setTag(tag);
  alert->delegate = delegate;
  alert->configure(localized("pull_to_refresh_alart_body_message"), localized("sync_now"),
                   localized("def_close_button"), CustomAlertButtons::positiveAndDestructive,
                   std::nullopt, std::nullopt, localized("sync_failed_alert_message"), false);
  platform::DispatchQueue::main()->async(
      [alert] { platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig); });
}

void showSyncResultPopup(const std::string& message) {
  auto alert = CustomAlertView::create();
  alert->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly, std::nullopt,
                   std::nullopt, localized("home_menu_sync"), false);
  CustomMessageOverlay::show(alert);
}

void HistoryExtendedBaseViewController::showAlertShortly(const std::string& message) {
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  platform::DispatchQueue::main()->asyncAfter(0.1, [weak, message] {
    if (auto screen = std::dynamic_pointer_cast<HistoryExtendedBaseViewController>(weak.lock()))
      screen->showAlert(message);
  });
}

void HistoryExtendedBaseViewController::hideTabBarAndTurnFreely() {
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = true;
  if (auto host = AppHost::current())
    host->setOrientationLock(platform::ui::InterfaceOrientationMask::all);
}

bool HistoryExtendedBaseViewController::turnedSinceLastLayout() {
  const auto size = view()->bounds().size;
  const bool wide = size.width > size.height;
  const bool turned = lastWide_ && *lastWide_ != wide;
  lastWide_ = wide;
  return turned;
}

}  // namespace vantaline
