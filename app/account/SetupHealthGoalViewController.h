// The health-goal set-up of first use (storyboard "SetupProfile", identifier
// "SetupHealthGoalViewController"): a table of a title row (SetGoalTitleCell), the form
// (SetHealthGoals: blood-pressure goal, weight in pounds, kilograms or stones and pounds, daily
// steps, Continue and Skip) and an empty row. Continue checks what was entered, saves it as the
// user's goals (and the weight as the profile weight) and goes on; Skip saves nothing. Both mark
// the set-up visited and run callBackFromTellUsAboutYourSelf. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "account/GoalsViewModel.h"
#include "account/PersonalDetailsViewModel.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class Label;
class StackView;
}  // namespace platform::ui

namespace vantaline {

class CustomSegmentedControl;
class ErrorView;
class SuffixTextField;

// The heading row: the invitation and that the goals can be given later.
class SetGoalTitleCell : public platform::ui::TableViewCell {
 public:
  SetGoalTitleCell();
  std::shared_ptr<platform::ui::Label> setupSubTitleNotice;
  std::shared_ptr<platform::ui::Label> setupGoalSubTitle;
  std::shared_ptr<platform::ui::Label> setupGoalTitle;
  void awakeFromNib() override;
};

class SetHealthGoals : public platform::ui::TableViewCell, public platform::ui::TextFieldDelegate {
 public:
  // Bit 0: the screen may go on; bit 8: goals were saved.
  static constexpr int kMayContinue = 1;
  static constexpr int kSaved = 256;

  SetHealthGoals();

  std::shared_ptr<platform::ui::Label> bloodPressureGoalLabel;
  std::shared_ptr<platform::ui::Label> systopicLabel;
  std::shared_ptr<platform::ui::TextField> systolicValue;
  std::shared_ptr<platform::ui::Label> systolicUnit;
  std::shared_ptr<platform::ui::Label> diastolicLabel;
  std::shared_ptr<platform::ui::TextField> diastolicValue;
  std::shared_ptr<platform::ui::Label> diastolicUnit;
  std::shared_ptr<ErrorView> bloodpressureErrorView;
  std::shared_ptr<platform::ui::Label> weightGoalLabel;
  std::shared_ptr<CustomSegmentedControl> weightSegmentedControl;
  std::shared_ptr<platform::ui::StackView> weightPrimaryStackView;
  std::shared_ptr<SuffixTextField> weightTextField;
  std::shared_ptr<platform::ui::StackView> weightSecondaryStackView;
  std::shared_ptr<SuffixTextField> weightStTextField;
  std::shared_ptr<SuffixTextField> weightLbTextField;
  std::shared_ptr<ErrorView> weightErrorView;
  std::shared_ptr<platform::ui::Label> activityGoalLabel;
  std::shared_ptr<platform::ui::TextField> stepsValue;
  std::shared_ptr<platform::ui::Label> stepsPerDayLabel;
  std::shared_ptr<ErrorView> stepsErrorView;
  std::shared_ptr<platform::ui::Button> continueBtn;
  std::shared_ptr<platform::ui::Button> skipBtn;
  // The column that holds every group of the form.
  std::shared_ptr<platform::ui::StackView> formStackView;

  GoalsViewModel goalViewModel;
  PersonalDetailsViewModel dataModel;
  std::function<void()> continueButtonAction;
  std::function<void()> skipButtonAction;

  void awakeFromNib() override;
  void setUpView();
  // Checks every entry (all errors shown at once); saves when something was entered and all is
  // valid. kMayContinue without saving when nothing was entered.
  int validateAndSaveGoals();
  // Whether the last validateAndSaveGoals() found everything valid but could not store it.
  bool saveFailed = false;
  void updateWeightFieldUnits();
  void selectWeightUnitSegment();
  void applyProfileWeightUnit();
  void weightSegmentAction();
  void changeWeightUnit(int segmentIndex, bool hasText);
  void convertTypedWeight(const std::string& text, int segment);
  // A weight in kilograms shown in the unit.
  void showWeight(double kilograms, UnitType unit);

  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void textFieldDidBeginEditing(platform::ui::TextField& field) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  void textFieldDidChange(platform::ui::TextField& field);

 private:
  // Stores the goals and the profile weight; false when a write failed (logged).
  bool saveGoals();
  void configureWeightUnitOptions();
  void showError(const std::shared_ptr<ErrorView>& view, const std::string& message);
};

class SetupHealthGoalViewController : public BaseViewController,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate {
 public:
  SetupHealthGoalViewController();

  std::shared_ptr<platform::ui::TableView> setGoalTableView;
  std::function<void()> callBackFromTellUsAboutYourSelf;

  void viewDidLoad() override;
  void continueTapped();
  void skipTapped();
  // The form row, once dequeued.
  std::shared_ptr<SetHealthGoals> form() const { return form_.lock(); }

  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 3; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  std::optional<platform::ui::IndexPath> willSelectRowAt(platform::ui::TableView&,
                                                         platform::ui::IndexPath) override {
    return std::nullopt;
  }

 private:
  std::weak_ptr<SetHealthGoals> form_;
};

void registerSetupHealthGoalClasses();

}  // namespace vantaline
