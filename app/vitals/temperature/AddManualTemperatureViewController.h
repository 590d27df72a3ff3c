// AddManualTemperatureViewController: a body temperature typed in by the user with its date and
// time, in the user's unit (32 to 42 °C or 89.6 to 107.6 °F, one decimal). Save validates the
// three fields, each by its own rule (a date field holding a number is still checked as a date),
// shows every error at once and announces only the first; a valid reading is stored as manual.
// The screen closes and tells its delegate only once the write committed; a failed write keeps
// the screen and says so. The reminders hear whether a reading was saved. Presented by the
// dashboard through the segue "AddManualTemperatureViewController"; built in code. Main thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Temperature.h"
#include "history/ManualEntryScreen.h"

namespace vantaline {

// The moment of the reading, the user's unit and its range, and the save.
class AddManualTemperatureViewModel : public manualentry::Moment {
 public:
  AddManualTemperatureViewModel();
  int64_t temperatureUnit = 0;
  std::string initialSelectedDate;
  std::string initialSelectedTime;
  std::string currentSelectedDate;
  std::string currentSelectedTime;
  double fahrenheitMinimumRange = 89.6;
  double fahrenheitMaximumRange = 107.6;
  double celsiusMinimumRange = 32.0;
  double celsiusMaximumRange = 42.0;
  int maxFractionDigitsForTemperature = 1;

  double minimum() const {
    return temperatureUnit != 0 ? fahrenheitMinimumRange : celsiusMinimumRange;
  }
  double maximum() const {
    return temperatureUnit != 0 ? fahrenheitMaximumRange : celsiusMaximumRange;
  }
  std::string unitSymbol() const;

  // Stores the reading; the reminders hear the result; the completion gets whether the write
  // committed (on the main queue), and a commit starts the upload of temperature data.
  void saveTemperature(const Temperature& reading, std::function<void(bool)> completion);
};

class AddManualTemperatureViewControllerDelegate {
 public:
  virtual ~AddManualTemperatureViewControllerDelegate() = default;
  virtual void didAddManualTemperatureReading() = 0;
};

class AddManualTemperatureViewController : public ManualEntryScreen {
 public:
  std::shared_ptr<platform::ui::Label> unitLabelLabel;
  std::shared_ptr<platform::ui::TextField> temperatureTextField;
  std::shared_ptr<ErrorView> temperatureErrorView;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;
  AddManualTemperatureViewModel viewModel;
  // Held weakly: the dashboard that presents the screen sets it at the segue.
  std::weak_ptr<AddManualTemperatureViewControllerDelegate> delegate;
  // The time picked last; the picker opens at it.
  std::optional<platform::Date> selectedDate;

  AddManualTemperatureViewController() : ManualEntryScreen(viewModel) {}

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void cancelAction();
  void saveAction();
  void didPressDateSection();
  void didPressTimeSection();
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  void textFieldDidChange(platform::ui::TextField& field) override;
  void timeSelectionView(TimeSelectionView& view, platform::Date didSelect) override;

  // The number typed, when it reads as one within the user's range.
  std::optional<double> validTemperature() const;
  bool validateAllFields();
  // The record Save would store from the fields.
  Temperature makeReading(double value) const;
  bool isSaveEnabled() const;

 private:
  bool validateField(platform::ui::TextField& field, ErrorView& error);
  void updateSaveEnabled();
  void applyChosenDate(platform::Date date);
};

}  // namespace vantaline
