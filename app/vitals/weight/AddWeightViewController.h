// AddWeightViewController: the modal screen on which the user enters one weight reading by hand:
// a date (10 characters, not in the future, at most 100 years back), a time of day and a weight in
// the profile's unit (stones and pounds in two fields). Save checks the three entries, shows
// each error under its field and announces the first; a valid entry is stored as a manual
// reading, the screen closes and then tells its delegate. Cancel stores nothing. Opened from the
// storyboard "Weight" as "AddWeightViewController"; built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/ManualEntryScreen.h"
#include "ui/DefaultTextField.h"
#include "vitals/weight/AddWeightViewModel.h"

namespace vantaline {

class AddWeightViewDelegate {
 public:
  virtual ~AddWeightViewDelegate() = default;
  virtual void reloadWeightAfterManualEntry() = 0;
};

// The screen keeps its own moment (selectedDate, a day at its start, and selectedTime).
class AddWeightViewController : public ManualEntryScreen, public manualentry::Moment {
 public:
  static constexpr const char* screenName = "WEIGHT_ADD_MANUAL_READINGS";

  // The entry's date field (this screen's name for it).
  std::shared_ptr<DateTextField>& dateTextfield = dateTextField;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::Label> addWeightTitleLabel;
  std::shared_ptr<platform::ui::TextField> weightTextfield;
  std::shared_ptr<DefaultTextField> weightSecondaryTextField;
  std::shared_ptr<ErrorView> weightErrorView;
  // Held by the screen: told after a successful save, once the screen is dismissed.
  std::shared_ptr<AddWeightViewDelegate> delegate;
  // The latest stored weight: kilograms with the profile unit "kg", otherwise pounds.
  std::optional<double> previousWeightReadingAvailable;
  AddWeightViewModel viewModel;

  AddWeightViewController();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void cancelAction();
  void saveAction();
  void dateButtonAction();
  void timeButtonAction();
  void closeKeyboard();
  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  void dateTextFieldDidChange(DateTextField& field) override;
  void timeSelectionView(TimeSelectionView& view, platform::Date didSelect) override;

  // The date field's text is a valid date; an accepted date becomes selectedDate.
  bool validateDate(const std::string& text, bool regionNA);
  // A day picked or typed becomes selectedDate; today puts a time ahead of now back to now.
  void applyChosenDate(platform::Date date);
  // The message for the date field; none (and the error view hidden) for a valid date.
  std::optional<std::string> dateErrorMessage();
  bool dateTextChanged();
  void showCalendar();
  bool validateInputs();
  void saveReading();
  bool isSaveEnabled() const;

 private:
  void setUpFields();
  void setUpLabels();
  void setUpCancelButton();
  void setUpSaveButton();
  void setSaveEnabled(bool enabled);
  // The weight in the profile's unit (pounds for stones); none when the text does not read.
  std::optional<double> enteredWeight(bool forValidation) const;
};

}  // namespace vantaline
