#include "medication/RemindersEditViewController.h"

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "data/ReminderTime.h"
#include "history/ManualEntryForm.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace remindersedit {

using platform::ui::Rect;

constexpr int kFirstTag = 100;
constexpr size_t kGeneralRow = 2, kRestingHeartRateRow = 4;
constexpr const char* kTitleKeys[] = {"Blood Pressure Measurement", "Medication", "General",
                                      "Weight", "Resting Heart Rate"};
constexpr const char* kRadioActions[] = {
    "EDIT_REMINDER_BP_MEASUREMENT_ACTION", "EDIT_REMINDER_MEDICATION_ACTION",
    "EDIT_REMINDER_GENERAL_ACTION", "EDIT_REMINDER_WEIGHT_ACTION",
    "EDIT_REMINDER_RESTING_HEART_RATE_ACTION"};

bool onPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

void track(const char* action) {
  WQAnalytics::shared().trackAction(action, RemindersEditViewController::screenName, {});
}

bool regionOffersECG() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->devicesConfiguration
             ? settings->devicesConfiguration->isEKGFeatureAvailable()
             : RegionDevicesConfiguration(platform::Dictionary()).isEKGFeatureAvailable();
}

// A tap on an option row selects its kind.
class OptionRowTap {
 public:
  OptionRowTap(std::weak_ptr<RemindersEditViewController> screen, size_t position)
      : screen_(std::move(screen)), position_(position) {}
  void operator()() const {
    if (auto screen = screen_.lock())
      screen->optionViewClick(position_);
  }

 private:
  std::weak_ptr<RemindersEditViewController> screen_;
  size_t position_;
};

// Hands the wheel's time to the screen while it lives.
class TimeWheelDelegate : public TimeSelectionViewDelegate {
 public:
  explicit TimeWheelDelegate(std::weak_ptr<RemindersEditViewController> screen)
      : screen_(std::move(screen)) {}
  void timeSelectionView(TimeSelectionView&, platform::Date date) override {
    if (auto screen = screen_.lock())
      screen->timeSelected(date);
  }

 private:
  std::weak_ptr<RemindersEditViewController> screen_;
};

}  // namespace remindersedit

UserReminder RemindersEditViewModel::editedReminder(
    const UserReminder& from,
    const std::optional<platform::Date>& selectedDate,
    const std::string& selectedType) const {
  UserReminder copy(from.detachedCopy());
  std::vector<ReminderDay> days;
  for (const ReminderDay& day : from.days())
    days.emplace_back(day.detachedCopy());
  copy.setDays(days);
  if (!selectedType.empty())
    copy.setType(selectedType);
  if (selectedDate) {
    const auto& calendar = platform::Calendar::current();
    copy.setHour(calendar.component(platform::Calendar::Component::hour, *selectedDate));
    copy.setMinute(calendar.component(platform::Calendar::Component::minute, *selectedDate));
  }
  return copy;
}

RemindersEditViewController::RemindersEditViewController() = default;

void RemindersEditViewController::buildContent() {
  using remindersedit::Rect;
  const double width = view()->bounds().size.width * (remindersedit::onPad() ? 0.67 : 0.8);
  const double left = (view()->bounds().size.width - width) / 2;
  const double headingHeight = remindersedit::onPad() ? 0 : 18;
  const double headingOffset = remindersedit::onPad() ? 0 : 5;
  content_ = std::make_shared<platform::ui::View>(Rect(left, 0, width, 520));
  content_->setAutoresizingMask(platform::ui::flexibleLeftMargin |
                                platform::ui::flexibleRightMargin);
  view()->addSubview(content_);
  auto heading = std::make_shared<platform::ui::Label>();
  heading->setFrame(Rect(0, 16 + headingOffset, width, headingHeight));
  heading->setText(localized("edit_reminder_title"));
  heading->setFont(fontNamed("Lato-Bold", 15));
  heading->setTextColor(colorFromHexString("#0A1F44", 1));
  heading->setHidden(remindersedit::onPad());
  content_->addSubview(heading);
  double y = 24 + headingOffset + headingHeight;
  auto timeBox = std::make_shared<platform::ui::View>(Rect(0, y, width, 44));
  timeTextField = std::make_shared<platform::ui::TextField>();
  timeTextField->setFrame(Rect(0, 0, width, 44));
  timeTextField->setFont(fontNamed("Lato-Bold", 18));
  timeTextField->textColor = colorFromHexString("#0A1F44", 1);
  timeTextField->leftView = std::make_shared<platform::ui::View>(Rect(0, 0, 10, 44));
  timeTextField->setUserInteractionEnabled(false);
  timeTextField->accessibilityLabel = "time";
  timeBox->addSubview(timeTextField);
  roundCorners(*timeBox, 4, 1, colorFromHexString("#C9DBEB", 1));
  onViewTap(*timeBox, weakOf(*this), &RemindersEditViewController::timeSelectionAction);
  content_->addSubview(timeBox);
  y += 64;
  auto self = std::static_pointer_cast<RemindersEditViewController>(shared_from_this());
  for (size_t i = 0; i < std::size(optionTypes); ++i) {
    auto row = std::make_shared<platform::ui::View>(Rect(0, y, width, 50));
    auto radio = std::make_shared<CustomRadioButton>(Rect(0, 10, 30, 30));
    radio->setTag(remindersedit::kFirstTag + static_cast<int>(i));
    radio->accessibilityLabel = localized(remindersedit::kTitleKeys[i]);
    onButtonTap(*radio, self, &RemindersEditViewController::didSelectRadioButtonAction,
                "didSelectRadioButtonAction:");
    auto title = std::make_shared<platform::ui::Label>();
    title->setFrame(Rect(40, 14, width - 40, 22));
    title->setText(localized(remindersedit::kTitleKeys[i]));
    title->setFont(fontNamed("Lato-Regular", 16));
    title->setTextColor(colorFromHexString("#0A1F44", 1));
    row->addSubview(radio);
    row->addSubview(title);
    row->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
        [tap = remindersedit::OptionRowTap(self, i)](platform::ui::GestureRecognizer&) { tap(); }));
    content_->addSubview(row);
    radioButtons.push_back(radio);
    optionViews.push_back(row);
    y += 50;
  }
  kvDisclaimerTextLabel = std::make_shared<platform::ui::Label>();
  kvDisclaimerTextLabel->setFrame(Rect(0, y + 10, width, 80));
  kvDisclaimerTextLabel->setNumberOfLines(0);
  kvDisclaimerTextLabel->setFont(fontNamed("Lato-Regular", 13));
  kvDisclaimerTextLabel->setTextColor(colorFromHexString("#53627C", 1));
  content_->addSubview(kvDisclaimerTextLabel);
}

void RemindersEditViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(colorFromHexString("#FFFFFF", 1));
  if (remindersedit::onPad())
    navigationItem().title = localized("edit_reminder_title");
  reminderEditViewModel.emplace();
  buildContent();
  if (!reminder)
    return;
  timeTextField->setText(timeText(entryTime()));
  selectedType = reminder->type();
  size_t position = 0;
  for (size_t i = 0; i < std::size(optionTypes); ++i)
    if (selectedType == optionTypes[i])
      position = i;
  selectRadioButton(position);
}

void RemindersEditViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  doneButton_ = barButtonItem(
      localized("def_done"), fontNamed("Lato-Bold", 15), colorFromHexString("#0168B5", 1),
      callWhileAlive(weakOf(*this), &RemindersEditViewController::doneButtonAction));
  navigationItem().setRightBarButtonItem(doneButton_);
  navigationItem().setLeftBarButtonItem(barButtonItem(
      localized("def_cancel"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1),
      callWhileAlive(weakOf(*this), &RemindersEditViewController::cancelButtonAction)));
  updateDoneButton();
  const bool watch = UserProfileManager::hasPairedKorvaneWatch(true);
  optionViews[remindersedit::kGeneralRow]->setHidden(!watch);
  kvDisclaimerTextLabel->setText(watch ? localized("reminder_disclaimer_message") : "");
  optionViews[remindersedit::kRestingHeartRateRow]->setHidden(!remindersedit::regionOffersECG());
  // The shown kinds stand one under another, with the disclaimer below the last.
  double y = optionViews.front()->frame().origin.y;
  for (const auto& row : optionViews) {
    if (row->isHidden())
      continue;
    auto frame = row->frame();
    frame.origin.y = y;
    row->setFrame(frame);
    y += frame.size.height;
  }
  auto disclaimer = kvDisclaimerTextLabel->frame();
  disclaimer.origin.y = y + 10;
  kvDisclaimerTextLabel->setFrame(disclaimer);
}

platform::Date RemindersEditViewController::entryTime() const {
  const ReminderTime time(static_cast<int>(reminder ? reminder->hour() : 0),
                          static_cast<int>(reminder ? reminder->minute() : 0));
  return platform::Date::fromMilliseconds(time.date());
}

std::string RemindersEditViewController::timeText(platform::Date date) const {
  return timeOfDayText(date);
}

void RemindersEditViewController::timeSelectionAction() {
  remindersedit::track("EDIT_REMINDER_TIME_ACTION");
  auto picker = TimeSelectionView::create();
  picker->delegate = std::make_shared<remindersedit::TimeWheelDelegate>(
      std::static_pointer_cast<RemindersEditViewController>(shared_from_this()));
  picker->setTime(selectedDate ? *selectedDate : entryTime());
  CustomMessageOverlay::show(picker, timeSelecitonViewHeight);
}

void RemindersEditViewController::timeSelected(platform::Date date) {
  timeTextField->setText(timeText(date));
  selectedDate = date;
  updateDoneButton();
}

void RemindersEditViewController::selectRadioButton(size_t position) {
  for (const auto& button : radioButtons)
    button->setSelect(false);
  if (position < radioButtons.size())
    radioButtons[position]->setSelect(true);
}

void RemindersEditViewController::optionViewClick(size_t position) {
  if (position >= std::size(optionTypes))
    return;
  selectRadioButton(position);
  selectedType = optionTypes[position];
  updateDoneButton();
}

void RemindersEditViewController::didSelectRadioButtonAction(platform::ui::Button& button) {
  const int position = button.tag() - remindersedit::kFirstTag;
  selectRadioButton(radioButtons.size());
  if (auto* radio = dynamic_cast<CustomRadioButton*>(&button))
    radio->setSelect(true);
  if (position >= 0 && position < static_cast<int>(std::size(optionTypes))) {
    selectedType = optionTypes[position];
    remindersedit::track(remindersedit::kRadioActions[position]);
  }
  updateDoneButton();
}

bool RemindersEditViewController::isDoneEnabled() const {
  if (!reminder)
    return false;
  if (selectedDate) {
    const auto& calendar = platform::Calendar::current();
    if (calendar.component(platform::Calendar::Component::hour, *selectedDate) !=
            reminder->hour() ||
        calendar.component(platform::Calendar::Component::minute, *selectedDate) !=
            reminder->minute())
      return true;
  }
  return reminder->type() != selectedType;
}

void RemindersEditViewController::updateDoneButton() {
  if (doneButton_)
    manualentry::setSaveEnabled(*this, *doneButton_, isDoneEnabled());
}

void RemindersEditViewController::doneButtonAction() {
  remindersedit::track("EDIT_REMINDER_DONE_ACTION");
  if (reminder && reminderEditViewModel) {
    reminder = reminderEditViewModel->editedReminder(*reminder, selectedDate, selectedType);
    if (auto delegate = reminderEditDelegate.lock())
      delegate->reminderEdited(*reminder);
  }
  dismiss(true);
}

void RemindersEditViewController::cancelButtonAction() {
  remindersedit::track("EDIT_REMINDER_CANCEL_ACTION");
  dismiss(true);
}

}  // namespace vantaline
