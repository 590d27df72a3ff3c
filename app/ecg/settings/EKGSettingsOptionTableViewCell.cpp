/*
 * Draws the rows of the ECG settings table and passes taps on them outward. One cell serves both
 * the drop-down rows and the on/off rows: configure picks the layout from the option's id, then
 * fills in the value from the view model. The weekday cell builds its seven buttons in code and is
 * painted from an array of flags. Neither cell stores a setting: taps go to the delegate or the
 * callback block, and the look changes when configure runs again.
 */
#include "ecg/settings/EKGSettingsOptionTableViewCell.h"

#include "base/AppLanguage.h"
#include "ecg/settings/EKGSettingsOptionViewModel.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"
#include "ui/ColorHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace ekgsettingscells {

// A missing key or a value that is not a string gives an empty string, so callers need no check of
// their own.
std::string text(const platform::Dictionary& entry, const char* key) {
  const auto* value = entry.find(key);
  return value && value->isString() ? value->stringValue() : std::string();
}

void show(const std::shared_ptr<platform::ui::View>& view, bool visible) {
  if (view)
    view->setHidden(!visible);
}

// Sunday first, the same order as the flags given to the weekday cell's configure. The index also
// sets each button's tag, so reordering this list would put names on the wrong days.
constexpr std::array<const char*, 7> kDayKeys = {
    "ekg_reminder_day_sun", "ekg_reminder_day_mon", "ekg_reminder_day_tue", "ekg_reminder_day_wed",
    "ekg_reminder_day_thu", "ekg_reminder_day_fri", "ekg_reminder_day_sat"};

}  // namespace ekgsettingscells

// Places the hour and minute on today's date and formats that: 7 and 30 become today at 07:30:00.
// If the calendar cannot build such a date, the current time is shown instead. An unknown clock
// preference counts as 12-hour.
std::string ekgReminderTimeText(int64_t hour, int64_t minute) {
  const auto now = platform::Date::now();
  const auto date = platform::Calendar::current()
                        .dateBySettingHour(static_cast<int>(hour), static_cast<int>(minute), 0, now)
                        .value_or(now);
  return convertTimeString(timeString(date, platform::TimeZone::current().secondsFromGMT()),
                           UserProfileManager::is24HourTime().value_or(false),
                           appLocalizedLanguage());
}

// The strings are the names under which the nib's connections find these members, so renaming a
// field does not by itself call for a new string.
EKGSettingsOptionTableViewCell::EKGSettingsOptionTableViewCell() {
  declareOutlet("ekgOptionControlSegment", ekgOptionControlSegment);
  declareOutlet("dropDownArrowView", dropDownArrowView);
  declareOutlet("lblOptionSelectedValue", lblOptionSelectedValue);
  declareOutlet("lblOptionName", lblOptionName);
  declareOutlet("lblSegmentedOptionName", lblSegmentedOptionName);
  declareOutlet("lblDescription", lblDescription);
  declareOutlet("btnDropDown", btnDropDown);
  declareAction("btnDropDownArrowClicked:",
                [this](platform::Object*) { btnDropDownArrowClicked(); });
  declareAction("ekgSettingsControlSegmentChange:",
                [this](platform::Object*) { ekgSettingsControlSegmentChange(); });
}

void EKGSettingsOptionTableViewCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  // The segment exists only if the nib connected it, hence the null checks on outlets throughout
  // this class.
  if (!ekgOptionControlSegment)
    return;
  // On is listed first and off second; configure relies on this order when it selects 1 or 2.
  ekgOptionControlSegment->setOptions(" " + localized("def_on") + " | " + localized("def_off") +
                                      " ");
  ekgOptionControlSegment->updateView();
}

void EKGSettingsOptionTableViewCell::btnDropDownArrowClicked() {
  // The delegate is held weakly, so a tap that arrives after its owner is gone does nothing.
  if (auto target = delegate.lock())
    target->optionCellDidTapDropDown(*this);
}

void EKGSettingsOptionTableViewCell::ekgSettingsControlSegmentChange() {
  if (auto target = delegate.lock(); target && ekgOptionControlSegment)
    target->optionCell(*this, *ekgOptionControlSegment);
}

// Runs each time a cell is filled, so it must set everything a previous row could have left
// behind. The order matters: the value is cleared first, then the switch on id writes a new one if
// it has one.
void EKGSettingsOptionTableViewCell::configure(const platform::Dictionary& option,
                                               const EKGSettingsOptionViewModel& viewModel) {
  using ekgsettingscells::show;
  const auto* idValue = option.find("id");
  // -1: a row without a numeric id, which is none of the known options.
  const int64_t id = idValue && idValue->isNumber() ? idValue->longLongValue() : -1;
  const bool isSwitch = id == 1 || id == 2;
  show(dropDownArrowView, !isSwitch);
  show(ekgOptionControlSegment, isSwitch);
  show(btnDropDown, !isSwitch);
  // Both layouts are set in full: a reused cell may come from the other one.
  show(lblOptionName, !isSwitch);
  show(lblOptionSelectedValue, !isSwitch);
  show(lblSegmentedOptionName, isSwitch);
  // A switch row's on and off take the taps; a drop-down row opens its choices from anywhere.
  selectionStyle = isSwitch ? platform::ui::TableViewCellSelectionStyle::none
                            : platform::ui::TableViewCellSelectionStyle::default_;
  // Ids with no case below, and paper sizes or filter types that are not recognised, write no
  // value; without this reset a reused cell would keep showing the previous row's text.
  if (lblOptionSelectedValue)
    lblOptionSelectedValue->setText("");
  if (btnDropDown)
    btnDropDown->accessibilityTraits = 0;

  const auto setSwitch = [&](bool on) {
    if (ekgOptionControlSegment) {
      // Segment positions count from 1 here: 1 is on, 2 is off, never 0.
      ekgOptionControlSegment->setSelectedIndex(on ? 1 : 2);
      ekgOptionControlSegment->updateView();
    }
    if (lblSegmentedOptionName)
      lblSegmentedOptionName->setText(localized(ekgsettingscells::text(option, "title")));
  };
  switch (id) {
    case 0:
      showDuration(viewModel.maximumRecordingDuration);
      break;
    case 1:
      setSwitch(viewModel.isVoiceRecordingNotes);
      break;
    case 2:
      setSwitch(viewModel.isEKGReminder);
      break;
    case 4:
      showValue(ekgReminderTimeText(viewModel.ekgUserReminder.hour(),
                                    viewModel.ekgUserReminder.minute()));
      break;
    case 5:
      showMainsFilter(viewModel.mainsFilter);
      break;
    case 6:
      showPaperSize(viewModel.paperSize);
      break;
    case 7:
      showFilterType(viewModel.filterType);
      break;
    default:
      break;
  }
  // The title and description in the option are localization keys, not display text. This label is
  // filled for switch rows too, where it stays hidden.
  if (lblOptionName)
    lblOptionName->setText(localized(ekgsettingscells::text(option, "title")));
  if (lblDescription)
    lblDescription->setText(localized(ekgsettingscells::text(option, "description")));
  if (lblOptionSelectedValue)
    setLocalizedTextAlignment(*lblOptionSelectedValue, platform::ui::TextAlignment::right);
}

// Sets the visible value and the button's spoken label together, so a screen reader announces the
// current choice along with the drop-down hint.
void EKGSettingsOptionTableViewCell::showValue(const std::string& text) {
  if (lblOptionSelectedValue)
    lblOptionSelectedValue->setText(text);
  if (btnDropDown)
    btnDropDown->accessibilityLabel = text + localized("def_dropdown");
}

void EKGSettingsOptionTableViewCell::showDuration(int64_t seconds) {
  // Only whole minutes are shown as minutes: 120 gives 2 minutes, while 90 stays 90 seconds rather
  // than being rounded.
  if (seconds % 60 != 0)
    showValue(Utilities::formatted(localized("ekg_recording_duration_in_seconds"),
                                   {std::to_string(seconds)}));
  else
    showValue(Utilities::formatted(localized("ekg_recording_duration_in_minutes"),
                                   {std::to_string(seconds / 60)}));
}

void EKGSettingsOptionTableViewCell::showMainsFilter(int64_t hertz) {
  // A stored 0 is displayed as 60; any other number is shown as it is. The view model is not
  // changed.
  showValue(Utilities::formatted(localized("ekg_setting_duration_frequency"),
                                 {std::to_string(hertz == 0 ? 60 : hertz)}));
}

// Any other string leaves the value blank, as configure cleared it beforehand.
void EKGSettingsOptionTableViewCell::showPaperSize(const std::string& paperSize) {
  if (paperSize == "KVQPaperSizeA4")
    showValue(localized("ekg_setting_paper_size_in_A4"));
  else if (paperSize == "KVQPaperSizeLetter")
    showValue(localized("ekg_setting_paper_size_in_letter"));
}

// 2 selects the original text and 1 the enhanced one; other numbers leave the value blank.
void EKGSettingsOptionTableViewCell::showFilterType(int64_t filterType) {
  if (filterType == 2)
    showValue(localized("ekg_setting_filter_type_original"));
  else if (filterType == 1)
    showValue(localized("ekg_setting_filter_type_enhanced"));
}

EKGSettingsOptionsHeaderViewCell::EKGSettingsOptionsHeaderViewCell() {
  declareOutlet("lblTitle", lblTitle);
}

EKGReminderWeekDayCell::EKGReminderWeekDayCell() {
  declareOutlet("weekDaysLabel", weekDaysLabel);
  for (size_t i = 0; i < dayButtons.size(); ++i) {
    auto button = std::make_shared<platform::ui::Button>();
    // Tags run from kFirstDayTag for Sunday to kFirstDayTag + 6 for Saturday, so the receiver of a
    // tap can tell the day by subtracting kFirstDayTag.
    button->setTag(kFirstDayTag + static_cast<int>(i));
    button->setTitle(localized(ekgsettingscells::kDayKeys[i]));
    button->titleLabel()->setFont(fontNamed("Lato-Bold", 14));
    // Half of the 36-point side set in layoutSubviews, which makes the button a circle; change
    // both together.
    button->layer()->cornerRadius = 18;
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = colorFromHexString("#0168B5", 1);
    button->isAccessibilityElement = true;
    button->accessibilityLabel = localized(ekgsettingscells::kDayKeys[i]);
    // The button keeps this handler, so capturing it strongly would make it own itself and never
    // be freed.
    std::weak_ptr<platform::ui::Button> weakButton = button;
    button->addTarget(platform::ui::ControlEvent::touchUpInside,
                      [this, weakButton](platform::ui::Control&) {
                        auto tapped = weakButton.lock();
                        // The block is read at tap time, so it can be assigned or replaced after
                        // construction; while it is empty, taps are ignored.
                        if (tapped && dayButtonClickActionBlock)
                          dayButtonClickActionBlock(*tapped);
                      });
    contentView()->addSubview(button);
    dayButtons[i] = button;
  }
}

// Repaints all seven buttons, on or off, so nothing carries over from an earlier use of the cell.
// A tap alone does not change the colours.
void EKGReminderWeekDayCell::configure(const std::array<bool, 7>& enabled) {
  for (size_t i = 0; i < dayButtons.size(); ++i) {
    const bool on = enabled[i];
    dayButtons[i]->setSelected(on);
    dayButtons[i]->setBackgroundColor(on ? colorFromHexString("#0168B5", 1)
                                         : platform::graphics::Color::whiteColor());
    dayButtons[i]->setTitleColor(on ? platform::graphics::Color::whiteColor()
                                    : colorFromHexString("#0168B5", 1));
  }
}

void EKGReminderWeekDayCell::layoutSubviews() {
  platform::ui::TableViewCell::layoutSubviews();
  const auto b = contentView()->bounds();
  // Before the cell has a width the gap would come out negative, so placing the buttons waits for
  // a later layout pass.
  if (b.size.width <= 0)
    return;
  const double size = 36, top = 40, margin = 16;
  // Seven buttons leave six gaps. At width 320: (320 - 32 - 252) / 6 = 6, so the buttons start at
  // 16, 58, 100 and so on, and the last ends at 304, 16 from the edge. At 284 the gap reaches
  // zero.
  const double gap = (b.size.width - 2 * margin - 7 * size) / 6;
  for (size_t i = 0; i < dayButtons.size(); ++i)
    dayButtons[i]->setFrame({margin + static_cast<double>(i) * (size + gap), top, size, size});
}

}  // namespace vantaline
