// AddManualOxygenViewController: a blood-oxygen reading typed in by the user (date, time, oxygen
// saturation with its "%" sign, pulse). Save validates every field (70 to 100 %, 40 to 180 bpm),
// shows each failing field's error and announces only the first failure (an empty date is shown,
// not announced); a valid reading is stored as manual through the view model. The screen closes
// and tells its delegate only once the write committed; a failed write keeps the screen and says
// so. Storyboard "BloodOxygen", identifier its class name; built in code. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/BloodOxygen.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"
#include "ui/DateTextField.h"
#include "ui/TimeSelectionView.h"

namespace platform::ui {
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class ErrorView;

class AddManualOxygenViewModel {
 public:
  AddManualOxygenViewModel();

  platform::Date selectedDate;
  std::string selectedTime;
  bool resetTime = false;
  double textPadding = 10.0;
  double timeSelectionViewHeight = 300.0;
  double calendarViewHeight = 380.0;
  std::string percentageSymbol = "%";

  // Stores the reading; then the completion with whether it committed, and after a commit an
  // upload of blood-oxygen data.
  void save(const BloodOxygen& reading, std::function<void(bool)> completion);
};

class AddManualOxygenViewControllerDelegate {
 public:
  virtual ~AddManualOxygenViewControllerDelegate() = default;
  virtual void manualOxygenReadingSaved() = 0;
};

class AddManualOxygenViewController : public BaseViewController,
                                      public DateTextFieldDelegate,
                                      public TimeSelectionViewDelegate,
                                      public platform::ui::TextFieldDelegate {
 public:
  static constexpr int minimumOxygen = 70;
  static constexpr int maximumOxygen = 100;
  static constexpr int minimumPulse = 40;
  static constexpr int maximumPulse = 180;

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Label> timeLabel;
  std::shared_ptr<platform::ui::Label> oxygenLabel;
  std::shared_ptr<platform::ui::Label> pulseLabel;
  std::shared_ptr<DateTextField> dateTextField;
  std::shared_ptr<platform::ui::TextField> timeTextField;
  std::shared_ptr<platform::ui::TextField> oxygenTextField;
  std::shared_ptr<platform::ui::TextField> pulseTextField;
  std::shared_ptr<ErrorView> dateErrorView;
  std::shared_ptr<ErrorView> timeErrorView;
  std::shared_ptr<ErrorView> oxygenErrorView;
  std::shared_ptr<ErrorView> pulseErrorView;
  std::shared_ptr<platform::ui::LayoutConstraint> widthConstraint;
  AddManualOxygenViewModel viewModel;
  std::shared_ptr<AddManualOxygenViewControllerDelegate> delegate;
  std::string oxygenInputText;
  std::string oxygenInputLastCharacter;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override;

  void didPressDateSection();
  void didPressTimeSection();
  void cancelAction();
  void saveAction();
  void cancelEdit();
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  void textFieldDidChange(platform::ui::TextField& field);
  void dateTextFieldDidChange(DateTextField& field) override;
  void timeSelectionView(TimeSelectionView& view, platform::Date didSelect) override;

  // The record Save would store from the fields (the moment from the date and time texts).
  BloodOxygen makeReading() const;
  // All four fields in order; true when every one is valid.
  bool validateAllFields();
  // The date the date field's text stands for when it is a valid date (10 characters, not in the
  // future, not more than 100 years ago).
  std::optional<platform::Date> validTypedDate() const;
  void updateSaveEnabled();

 private:
  bool validateField(platform::ui::TextField& field, ErrorView& error);
  void applyChosenDate(platform::Date date);
  void resetTimeIfToday();
  std::shared_ptr<AddManualOxygenViewController> self();
  std::shared_ptr<platform::ui::BarButtonItem> saveButton_;
};

}  // namespace vantaline
