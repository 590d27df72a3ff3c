// GoalsViewController: the screen on which the user sets the health goals (storyboard "Profile",
// identifier = class name): the blood-pressure pair, the daily steps, the sleep goal from an
// hour and a minute wheel and the goal weight (kilograms, pounds, or stones and pounds). Its mode
// (GoalsScreenSettings::viewType) decides the bar buttons and what follows a save: the profile
// pops the screen, edit tells the delegate, the device set-up steps go on to the pairing
// introduction after uploading the profile; in the first set-up (add) "Skip" asks before going on
// without goals. The blood-pressure help button explains the pair. The inputs scroll, so that the
// device set-up button stays reachable below a phone's screen. The rules and limits are
// GoalsViewModel's. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/GoalsViewModel.h"
#include "account/PersonalDetailsViewModel.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class Label;
class ScrollView;
class StackView;
}  // namespace platform::ui

namespace vantaline {

class CustomSegmentedControl;
class ErrorView;
class PairDeviceModel;
class SuffixTextField;

class GoalsViewController : public BaseViewController,
                            public GoalsScreenSettings,
                            public platform::ui::TextFieldDelegate,
                            public platform::ui::PickerViewDataSource,
                            public platform::ui::PickerViewDelegate,
                            public CustomAlertViewActionDelegate {
 public:
  GoalsViewController();

  GoalsViewModel goalViewModel;
  PairingViewType pairingViewType = PairingViewType::add;
  std::vector<MetricItem> hours;
  std::vector<MetricItem> minutes;
  std::optional<MetricItem> selectedHour;
  std::optional<MetricItem> selectedMinute;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  PersonalDetailsViewModel dataModel;

  std::shared_ptr<platform::ui::View> goalDescriptionOuterView;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> bloodPressureLabel;
  std::shared_ptr<platform::ui::TextField> systolicTextField;
  std::shared_ptr<platform::ui::TextField> diastolicTextField;
  std::shared_ptr<platform::ui::Label> stepsLabel;
  std::shared_ptr<platform::ui::TextField> stepsTextField;
  std::shared_ptr<platform::ui::Label> sleepLabel;
  std::shared_ptr<platform::ui::TextField> sleepHoursTextField;
  std::shared_ptr<platform::ui::TextField> sleepMinutesTextField;
  std::shared_ptr<platform::ui::PickerView> sleepPickerView;
  std::shared_ptr<platform::ui::View> sleepPickerOuterView;
  std::shared_ptr<platform::ui::Label> weightLabel;
  std::shared_ptr<SuffixTextField> weightTextField;
  std::shared_ptr<platform::ui::StackView> weightPrimaryStack;
  std::shared_ptr<platform::ui::StackView> weightSecondaryStack;
  std::shared_ptr<SuffixTextField> weightSecondaryTextField;
  std::shared_ptr<ErrorView> stepsErrorView;
  std::shared_ptr<ErrorView> weightErrorView;
  std::shared_ptr<ErrorView> bloodpressureErrorView;
  std::shared_ptr<platform::ui::Button> deviceSetupButton;
  std::shared_ptr<platform::ui::View> stepsInputView;
  std::shared_ptr<platform::ui::View> sleepInputView;
  std::shared_ptr<platform::ui::View> weightInputView;
  std::shared_ptr<platform::ui::View> bloodpressureInputView;
  std::shared_ptr<CustomSegmentedControl> weightSegmentedControl;
  std::shared_ptr<platform::ui::Button> bloodPressureToolTipButton;
  // Shown in the first set-up (add) only, where no bar button closes the screen.
  std::shared_ptr<platform::ui::Button> skipButton;
  std::shared_ptr<platform::ui::ScrollView> scrollView;
  // The side margins of the content: 0 on a phone, a centred two-thirds of the width on a tablet.
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // Picker rows 0 ... count - 1: "n unit".
  static std::vector<MetricItem> makeMetricItems(int count, const std::string& unit);
  bool isBloodPressureGoalEnabled() const;

  // --- Actions
  void buttonAction();
  void cancelAction();
  void saveGoalsButtonPressed();
  void weightUnitValueChanged();
  void saveAndClose();
  // Checks every visible goal; stores them when all hold.
  bool validateAllGoals();
  bool validateWeightGoal();
  void storeGoals();
  void continueAfterGoals();
  void handleProfileUpload(const platform::Dictionary& response);
  void openPairingIntro();
  // Asks whether to go on without goals; Continue goes on as after saving them.
  void showSkipPopup();
  void positiveButtonActionInView(CustomAlertView& view) override;
  // The blood-pressure help: what the pair of goal values means.
  void bpToolTipAction();

  // --- Fields and picker
  bool textFieldShouldBeginEditing(platform::ui::TextField& field) override;
  void textFieldDidBeginEditing(platform::ui::TextField& field) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  void textFieldDidChange(platform::ui::TextField& field);
  int numberOfComponents(platform::ui::PickerView&) override { return 2; }
  int numberOfRowsInComponent(platform::ui::PickerView&, int component) override;
  std::string titleForRow(platform::ui::PickerView&, int row, int component) override;
  void didSelectRow(platform::ui::PickerView&, int row, int component) override;

 private:
  void configureViews();
  void populateFields();
  void configureInputVisibility();
  void updateWeightFieldUnits();
  void selectSleepPickerRows();
  void applyChangeRule();
  void showWeight(double value, UnitType unit);
  void changeWeightUnit(int segmentIndex, bool hasText);
  std::optional<std::string> weightErrorFromFields();
  void showError(const std::shared_ptr<ErrorView>& view, const std::string& message);
  void toggleSleepPicker();
  // Shows or hides the sleep wheels; the inputs and the scrolled height grow or shrink with them.
  void setSleepPickerShown(bool shown);
  bool isStonesProfile() const;
  double kilogramsOfFields() const;
  // The weight fields' texts as they were filled from the stored goal.
  std::pair<std::string, std::string> weightTexts() const;
  std::pair<std::string, std::string> shownWeightTexts_;
  bool picked_ = false;
  bool saveFailed_ = false;
};

void registerGoalsScreen();

}  // namespace vantaline
