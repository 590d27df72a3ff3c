// AddManualOxygenViewController: a blood-oxygen reading typed in by the user (date, time, oxygen
// saturation with its "%" sign, pulse). Save validates every field (70 to 100 %, 40 to 180 bpm),
// shows each failing field's error and announces only the first failure (an empty date is shown,
// not announced); a valid reading is stored as manual through the view model. The screen closes
// and tells its delegate only once the write committed; a failed write keeps the screen and says
// so. Storyboard "BloodOxygen", identifier its class name; built in code. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/BloodOxygen.h"
#include "history/ManualEntryScreen.h"

namespace vantaline {

// Told once a typed reading was stored.
class AddManualOxygenViewControllerDelegate {
 public:
  virtual ~AddManualOxygenViewControllerDelegate() = default;
  virtual void manualOxygenReadingSaved() = 0;
};

// The moment of the reading, and its save.
class AddManualOxygenViewModel : public manualentry::Moment {
 public:
  std::string percentageSymbol = "%";

  // Stores the reading; then the completion with whether it committed, and after a commit an
  // upload of blood-oxygen data.
  void save(const BloodOxygen& reading, std::function<void(bool)> completion);
};

class AddManualOxygenViewController : public ManualEntryScreen {
 public:
  static constexpr int minimumOxygen = 70;
  static constexpr int maximumOxygen = 100;
  static constexpr int minimumPulse = 40;
  static constexpr int maximumPulse = 180;

  std::shared_ptr<platform::ui::Label> oxygenLabel;
  std::shared_ptr<platform::ui::Label> pulseLabel;
  std::shared_ptr<platform::ui::TextField> oxygenTextField;
  std::shared_ptr<platform::ui::TextField> pulseTextField;
  std::shared_ptr<ErrorView> oxygenErrorView;
  std::shared_ptr<ErrorView> pulseErrorView;
  std::shared_ptr<platform::ui::LayoutConstraint> widthConstraint;
  AddManualOxygenViewModel viewModel;
  std::shared_ptr<AddManualOxygenViewControllerDelegate> delegate;
  std::string oxygenInputText;
  std::string oxygenInputLastCharacter;

  AddManualOxygenViewController() : ManualEntryScreen(viewModel) {}
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override;

  void didPressDateSection();
  void didPressTimeSection();
  void cancelAction();
  void saveAction();
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  void textFieldDidChange(platform::ui::TextField& field) override;
  void timeSelectionView(TimeSelectionView& view, platform::Date didSelect) override;

  // The record Save would store from the fields (the moment from the date and time texts).
  BloodOxygen makeReading() const;
  // All four fields in order; true when every one is valid.
  bool validateAllFields();
  void updateSaveEnabled();

 private:
  bool validateField(platform::ui::TextField& field, ErrorView& error);
  void applyChosenDate(platform::Date date);
};

}  // namespace vantaline
