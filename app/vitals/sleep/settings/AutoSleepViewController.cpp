/*
 * Shows the automatic sleep switch with its start and end hour, and saves each change to the view
 * model as it is made. viewDidLoad() builds the lasting views once, while refreshView() loads a
 * new view model on each appearance and fills them from it. A tap on either time sets
 * autoSleepViewTag and opens the picker, which answers through didSelectHour() and
 * didSelectMeridian(). viewWillDisappear() syncs and drops the view model, so the handlers test
 * for it before they use it.
 */
#include "vitals/sleep/settings/AutoSleepViewController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DashboardCard.h"
#include "ui/DecorativeViews.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/SmallControls.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace autosleepscreen {

using platform::ui::Rect;

void track(const char* action) {
  WQAnalytics::shared().trackAction(action, AutoSleepViewController::analyticsScreen, {});
}

// A decimal integer with an optional sign and nothing else.
std::optional<int64_t> decimal(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars() accepts a minus sign but no plus, so a leading plus is stepped over by hand.
  if (first != last && *first == '+')
    ++first;
  int64_t value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  // The whole text has to be used up: "7" gives 7, while "7 PM", an empty text, a lone "+" and a
  // number beyond int64_t give nothing.
  if (error != std::errc() || end != last || first == last)
    return std::nullopt;
  return value;
}

}  // namespace autosleepscreen

namespace as = autosleepscreen;
using as::Rect;

AutoSleepViewController::AutoSleepViewController() = default;

void AutoSleepViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto& root = *view();
  root.setBackgroundColor(platform::graphics::Color::whiteColor());
  autoSleepInfoLabel = dashboardcard::addLabel(root, WQFonts::latoRegular(15));
  autoSleepInfoLabel->setNumberOfLines(0);
  autoSleepInfoLabel->setText(localized("auto_sleep_info_label_text"));
  // Each time button holds its title, hour and meridian, so that they fade with it when it is
  // disabled.
  startTimeSelectionButton = std::make_shared<platform::ui::Button>(Rect());
  endTimeSelectionButton = std::make_shared<platform::ui::Button>(Rect());
  startTimeSelectionButton->accessibilityLabel = localized("sleep_start_label");
  endTimeSelectionButton->accessibilityLabel = localized("sleep_end_label");
  root.addSubview(startTimeSelectionButton);
  root.addSubview(endTimeSelectionButton);
  startTitleLabel =
      dashboardcard::addLabel(*startTimeSelectionButton, WQFonts::latoRegular(15), "#5C6F84");
  startTitleLabel->setText(localized("sleep_start_label"));
  endTitleLabel =
      dashboardcard::addLabel(*endTimeSelectionButton, WQFonts::latoRegular(15), "#5C6F84");
  endTitleLabel->setText(localized("sleep_end_label"));
  startTimeLabel = dashboardcard::addLabel(*startTimeSelectionButton, fontNamed("Lato-Bold", 28));
  endTimeLabel = dashboardcard::addLabel(*endTimeSelectionButton, fontNamed("Lato-Bold", 28));
  startTimeMeridianLabel =
      dashboardcard::addLabel(*startTimeSelectionButton, fontNamed("Lato-Regular", 17));
  endTimeMeridianLabel =
      dashboardcard::addLabel(*endTimeSelectionButton, fontNamed("Lato-Regular", 17));
  // The buttons sit in this screen's own view tree, so their handlers get a weak reference: a
  // strong one would form a cycle and keep the screen alive.
  auto weak = weakOf(*this);
  onButtonTap(*startTimeSelectionButton, weak, &AutoSleepViewController::startTimeButtonAction,
              "startTimeButtonAction:");
  onButtonTap(*endTimeSelectionButton, weak, &AutoSleepViewController::endTimeButtonAction,
              "endTimeButtonAction:");
}

void AutoSleepViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Done on each appearance and not once at load, because the view model is dropped whenever the
  // screen goes away.
  refreshView();
}

void AutoSleepViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // The sync has to come before the reset, as the view model is what knows whether anything was
  // changed.
  if (viewModel)
    viewModel->syncIfUpdated();
  // Each appearance starts from storage again, so a change is synced once.
  viewModel.reset();
}

void AutoSleepViewController::refreshView() {
  // Comes first because the switch, the labels and the enabled state below are all taken from it.
  viewModel = AutoSleepViewModel::load();
  navigationItem().title = localized("auto_sleep_label");
  // Outside settings the left button is Cancel, which dismisses the screen and tells the delegate.
  if (viewType != ViewType::settings)
    setUpCancelButton();
  else
    setBackButton(colorFromHexString("#7D94AB", 1));
  // Makes a new switch each time, so its state has to be set afterwards.
  setUpSwitch();
  const bool on = viewModel->autoSleepStatus;
  setTimesEnabled(on);
  autoSleepSwitch->setOn(on);
  startTimeMeridianLabel->setText(viewModel->startTimeMeridian.value);
  endTimeMeridianLabel->setText(viewModel->stopTimeMeridian.value);
  startTimeLabel->setText(std::to_string(viewModel->sleepStartTime));
  endTimeLabel->setText(std::to_string(viewModel->sleepEndTime));
  // The meridian texts are filled in either mode and only hidden on a 24-hour clock.
  startTimeMeridianLabel->setHidden(!viewModel->twelveHourMode);
  endTimeMeridianLabel->setHidden(!viewModel->twelveHourMode);
  // The meridian's place depends on the width of the hour's digits, so new texts need a new
  // layout.
  view()->setNeedsLayout();
}

void AutoSleepViewController::setUpCancelButton() {
  // The bar button belongs to this screen's own navigation item, so its action holds the screen
  // weakly for the same reason as the time buttons.
  std::weak_ptr<AutoSleepViewController> weak = weakOf(*this);
  navigationItem().setLeftBarButtonItem(barButtonItem(localized("def_cancel"),
                                                      fontNamed("Lato-Regular", 15),
                                                      colorFromHexString("#0A1F44", 1), [weak] {
                                                        if (auto self = weak.lock())
                                                          self->cancelTapped();
                                                      }));
  if (auto* navigation = navigationController())
    if (auto bar = navigation->navigationBar())
      bar->setTintColor(colorFromHexString("#7D94AB", 1));
}

void AutoSleepViewController::setUpSwitch() {
  auto toggle = std::make_shared<CustomSwitch>();
  toggle->onTintColor = colorFromHexString("#009E6A", 1);
  onControlEvent(*toggle, platform::ui::ControlEvent::valueChanged, weakOf(*this),
                 &AutoSleepViewController::switchChanged, "switchValueChanged:");
  autoSleepSwitch = toggle;
  auto item = std::make_shared<platform::ui::BarButtonItem>();
  item->customView = toggle;
  navigationItem().setRightBarButtonItem(item);
}

// Saves at once, while the sync waits until the screen goes away. Switching off only disables the
// time buttons: the chosen hours stay in the view model and are there when it is switched on
// again.
void AutoSleepViewController::switchChanged(platform::ui::Switch& sender) {
  as::track("PROFILE_AUTO_SLEEP_ON_OFF_ACTION");
  if (!viewModel)
    return;
  viewModel->autoSleepStatus = sender.isOn();
  viewModel->save();
  setTimesEnabled(sender.isOn());
}

void AutoSleepViewController::setTimesEnabled(bool on) {
  for (const auto& button : {startTimeSelectionButton, endTimeSelectionButton}) {
    button->setEnabled(on);
    // The fade a disabled button gives its own title.
    button->setAlpha(on ? 1 : 0.35);
  }
}

void AutoSleepViewController::startTimeButtonAction() {
  as::track("PROFILE_AUTO_SLEEP_START_TIME_ACTION");
  // The side has to be recorded before the picker is built, since its title and its selected rows
  // depend on it.
  autoSleepViewTag = AutoSleepViewTag::startTime;
  showTimePicker();
}

void AutoSleepViewController::endTimeButtonAction() {
  as::track("PROFILE_AUTO_SLEEP_STOP_TIME_ACTION");
  autoSleepViewTag = AutoSleepViewTag::endTime;
  showTimePicker();
}

void AutoSleepViewController::showTimePicker() {
  if (!viewModel)
    return;
  auto picker = AutosleepTimeView::create(viewModel->twelveHourMode);
  setPopupHeight(*picker, timeSelecitonViewHeight);
  picker->titleLabel->setText(localized(editsStart() ? "sleep_start_label" : "sleep_end_label"));
  picker->delegate = std::static_pointer_cast<AutosleepViewDelegate>(sharedOf(*this));
  picker->selectedTime = editsStart() ? viewModel->sleepStartTime : viewModel->sleepEndTime;
  const auto& hours = picker->contents;
  // The position in the picker's list is the row to select in column 0. An hour that is not in the
  // list selects nothing, which avoids a row past the end.
  if (auto found = std::find(hours.begin(), hours.end(), picker->selectedTime);
      found != hours.end())
    picker->timePicker->selectRow(int(found - hours.begin()), 0, false);
  // Column 1 is the meridian, so it is touched only when the user's clock is not the 24-hour one.
  if (UserProfileManager::is24HourTime() == false) {
    picker->selectedMeridian =
        (editsStart() ? viewModel->startTimeMeridian : viewModel->stopTimeMeridian).value;
    const auto& meridians = picker->meridianArray;
    if (auto found = std::find(meridians.begin(), meridians.end(), picker->selectedMeridian);
        found != meridians.end())
      picker->timePicker->selectRow(int(found - meridians.begin()), 1, false);
  }
  timePickerView = picker;
  // At the bottom, clear of the screen's own "Start" and "End" times.
  pickerpopup::present(picker, nullptr, platform::ui::MessagePosition::bottom);
}

// Does nothing once the view model has been dropped, as there is then nothing to save into.
void AutoSleepViewController::didSelectHour(const std::string& hour) {
  if (!viewModel)
    return;
  if (auto value = as::decimal(hour)) {
    if (editsStart())
      viewModel->sleepStartTime = *value;
    else
      viewModel->sleepEndTime = *value;
  }
  (editsStart() ? startTimeLabel : endTimeLabel)->setText(hour);
  // A change from "7" to "10" widens the hour, and the meridian has to move along.
  view()->setNeedsLayout();
  viewModel->save();
}

// The text and its AM flag are replaced together, so they cannot disagree. No layout is asked for,
// because the meridian's frame runs to the edge of the button whatever its text.
void AutoSleepViewController::didSelectMeridian(const std::string& meridian, bool isAM) {
  if (!viewModel)
    return;
  (editsStart() ? startTimeMeridianLabel : endTimeMeridianLabel)->setText(meridian);
  (editsStart() ? viewModel->startTimeMeridian : viewModel->stopTimeMeridian) = {meridian, isAM};
  viewModel->save();
}

void AutoSleepViewController::cancelTapped() {
  as::track("AUTO_SLEEP_CANCEL_ACTION");
  // Copied to a local first, so that telling the opener does not depend on this screen after the
  // dismissal. Changes were saved as they were made, so the opener has something new to load.
  std::weak_ptr<AutoSleepViewControllerDelegate> opener = delegate;
  dismiss(true);
  if (auto screen = opener.lock())
    screen->reloadSleepAfterAutoSleepChange();
}

void AutoSleepViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  using as::Rect;
  const auto insets = view()->safeAreaInsets();
  // The side insets are taken off first, then a margin of 20 on each side. A view 390 wide without
  // side insets gives an inner width of 350 and two buttons of 175.
  const double w = view()->bounds().width() - insets.left - insets.right;
  const double x = insets.left + 20, inner = w - 40;
  double y = insets.top + 20;
  autoSleepInfoLabel->setFrame(Rect(x, y, inner, 60));
  // The 60 of the info text plus a gap of 20.
  y += 80;
  const double half = inner / 2;
  startTimeSelectionButton->setFrame(Rect(x, y, half, 70));
  endTimeSelectionButton->setFrame(Rect(x + half, y, half, 70));
  // Inside each button: the title, then the hour with its meridian one gap after the hour's
  // digits, whether "7" or "10".
  const auto placeTime = [&](platform::ui::Label& title, platform::ui::Label& hour,
                             platform::ui::Label& meridian) {
    title.setFrame(Rect(0, 0, half, 22));
    // Rounded up so that a fraction of a point does not cut off the digits, and capped at the
    // button's width. Digits 31.2 wide get 32, which puts the meridian at 40 and, in a button of
    // 175, leaves it 135.
    const double digits = std::min(std::ceil(hour.intrinsicContentSize().width), half);
    hour.setFrame(Rect(0, 26, digits, 40));
    const double after = digits + 8;
    // When the digits fill the button, the space left would be -8, so the width is held at 0.
    meridian.setFrame(Rect(after, 36, std::max(0.0, half - after), 26));
  };
  placeTime(*startTitleLabel, *startTimeLabel, *startTimeMeridianLabel);
  placeTime(*endTitleLabel, *endTimeLabel, *endTimeMeridianLabel);
}

}  // namespace vantaline
