// AddReadingViewController: the screen on which the user types one blood-pressure reading (date,
// time, systolic, diastolic, pulse). Fields are checked only on Save: each failing field shows its
// message under it and only the first failure of a press is announced (an empty date is shown,
// not announced). The number fields refuse, while typing, anything that is no whole number or lies
// above 230 (systolic), 160 (diastolic) or 180 (pulse); lower bounds and leading zeros are left to
// Save. Save is enabled while date, systolic, diastolic and pulse hold text.
//
// A valid reading is stored as manual (TypedReadingSave: it never replaces a monitor's reading of
// the same millisecond). Once the write committed the screen closes (as Cancel does), tells its
// delegate, asks for an upload of blood-pressure data and plays the success haptic; a failed write
// leaves the screen as it was, silently. Storyboard "Dashboard", identifier its class name; built
// in code. Analytics screen "BP_ADD_MANUAL_READINGS". Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "history/ManualEntryScreen.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class AddReadingViewControllerDelegate {
 public:
  virtual ~AddReadingViewControllerDelegate() = default;
  // Called once after a reading was stored.
  virtual void didAddReading() = 0;
};

// The screen keeps its own moment (selectedDate, selectedTime, resetTime).
class AddReadingViewController : public ManualEntryScreen, public manualentry::Moment {
 public:
  static constexpr const char* screenName = "BP_ADD_MANUAL_READINGS";
  // Inclusive bounds checked on Save; the upper ones also cap typing.
  static constexpr int64_t minimumSystolic = 60;
  static constexpr int64_t maximumSystolic = 230;
  static constexpr int64_t minimumDiastolic = 40;
  static constexpr int64_t maximumDiastolic = 160;
  static constexpr int64_t minimumPulse = 40;
  static constexpr int64_t maximumPulse = 180;

  AddReadingViewController();

  std::shared_ptr<platform::ui::Label> systolicLabel;
  std::shared_ptr<platform::ui::Label> diastolicLabel;
  std::shared_ptr<platform::ui::Label> pulseLabel;
  std::shared_ptr<platform::ui::Button> dateFieldBackButton;
  std::shared_ptr<platform::ui::Button> timeFieldBackButton;
  std::shared_ptr<platform::ui::TextField> systolicTextField;
  std::shared_ptr<platform::ui::TextField> diastolicTextField;
  std::shared_ptr<platform::ui::TextField> pulseTextField;
  std::shared_ptr<ErrorView> systolicErrorView;
  std::shared_ptr<ErrorView> diastolicErrorView;
  std::shared_ptr<ErrorView> pulseErrorView;
  std::shared_ptr<platform::ui::LayoutConstraint> widthConstraint;

  std::weak_ptr<AddReadingViewControllerDelegate> delegate;
  std::optional<std::string> initialSelectedDate;
  std::optional<std::string> initialSelectedTime;
  std::optional<std::string> currentSelectedDate;
  std::optional<std::string> currentSelectedTime;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override;

  void cancelAction();
  void saveAction();
  void didPressDateSection();
  void didPressTimeSection();
  void textFieldDidChange(platform::ui::TextField& field) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  // The time picker's report of a change of its wheel.
  void timeSelectionView(TimeSelectionView& view, platform::Date didSelect) override;
  void timeChosen(platform::Date time);
  // A day picked in the calendar, or a valid date typed.
  void applyChosenDate(platform::Date date, const std::string& text);

  // Save's state: date, systolic, diastolic and pulse all hold text (the time is not needed).
  bool areAllFieldsFilled() const;
  // Every field in the order date, time, systolic, diastolic, pulse; true when all pass.
  bool validateAllFields();
  // The record Save stores from the fields; the moment carries the seconds and the fraction of
  // the current time.
  BloodPressure makeReading() const;
  // The write's answer (main queue).
  void readingSaved(bool stored);

 private:
  struct Field;
  std::optional<Field> fieldOf(const platform::ui::TextField& field) const;
  bool isValid(const Field& field) const;
  bool validate(const Field& field);
  void showError(const Field& field);
  void updateSaveButton();

  // A reading is on its way to the database: a further Save waits for its answer.
  bool isSaving_ = false;
};

}  // namespace vantaline
