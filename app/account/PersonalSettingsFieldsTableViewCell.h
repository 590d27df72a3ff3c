// PersonalSettingsFieldsTableViewCell: the one cell of the personal-details screen in which the
// user edits the details the health calculations need: age group, date of birth, height, weight,
// gender and walking stride with its auto-calculation. It edits the view model its owner hands it
// in place and reports to the owner through PersonalSettingsFieldsTableViewCellDelegate; the owner
// decides which groups are visible and fills their titles, the cell decides everything inside the
// groups. Height and stride are entered with feet-and-inch pickers or typed in centimetres,
// weight typed in kilograms, pounds or stones and pounds; values are checked against the view
// model's ranges and the messages shown under their fields. A keystroke the field refuses leaves
// the model as it was. Loaded from the nib "PersonalSettingsFieldsTableViewCell". Main thread
// only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/PersonalDetailsViewModel.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class Button;
class DatePicker;
class ImageView;
class Label;
class StackView;
}  // namespace platform::ui

namespace vantaline {

namespace pdcell {
// A date part as the birth-date boxes show it: two digits at least (5 is "05", 1990 "1990").
std::string twoDigits(int value);
}  // namespace pdcell

class CustomCheckBox;
class CustomRadioButton;
class CustomSegmentedControl;
class DefaultLabel;
class ErrorView;
class SuffixTextField;

class PersonalSettingsFieldsTableViewCellDelegate {
 public:
  virtual ~PersonalSettingsFieldsTableViewCellDelegate() = default;
  // Row heights may have changed: lay the table out again, keeping the scroll position.
  virtual void refreshLayout() = 0;
  // Enable the save button exactly when the model reports changes (outside pairing).
  virtual void updateSaveButtonState() = 0;
};

class PersonalSettingsFieldsTableViewCell : public platform::ui::TableViewCell,
                                            public platform::ui::TextFieldDelegate,
                                            public platform::ui::PickerViewDataSource,
                                            public platform::ui::PickerViewDelegate {
 public:
  static constexpr const char* reuseIdentifier = "PersonalSettingsFieldsTableViewCell";
  // The width of each unit of the height and weight toggles.
  static constexpr double unitSegmentWidth = 70;
  static constexpr int maleTag = 501;
  static constexpr int femaleTag = 502;

  PersonalSettingsFieldsTableViewCell();

  // --- Outlets
  std::shared_ptr<platform::ui::StackView> ageGroupStackView;
  std::shared_ptr<platform::ui::View> ageGroupValueBackground;
  // The arrow at the trailing end of the age-group box: a tap opens the list of age groups.
  std::shared_ptr<platform::ui::ImageView> ageGroupArrow;
  std::shared_ptr<platform::ui::PickerView> ageGroupPickerView;
  std::shared_ptr<platform::ui::Label> ageGroupLabel;
  std::shared_ptr<platform::ui::Label> ageGroupValue;
  std::shared_ptr<platform::ui::StackView> heightPrimaryStackView;
  std::shared_ptr<platform::ui::StackView> heightSecondaryStackView;
  std::shared_ptr<platform::ui::PickerView> heightPickerView;
  std::shared_ptr<platform::ui::TextField> heightFeetTextField;
  std::shared_ptr<platform::ui::TextField> heightInchTextField;
  std::shared_ptr<SuffixTextField> heightCmsTextField;
  std::shared_ptr<CustomSegmentedControl> heightSegmentedControl;
  std::shared_ptr<platform::ui::Label> heightTitleLabel;
  std::shared_ptr<platform::ui::StackView> strideStackView;
  std::shared_ptr<platform::ui::View> autoCalculateView;
  std::shared_ptr<platform::ui::StackView> stridePrimaryStackView;
  std::shared_ptr<platform::ui::StackView> strideSecondaryStackView;
  std::shared_ptr<platform::ui::PickerView> stridePickerView;
  std::shared_ptr<platform::ui::TextField> strideFeetTextField;
  std::shared_ptr<platform::ui::TextField> strideInchTextField;
  std::shared_ptr<SuffixTextField> strideCmsTextField;
  std::shared_ptr<CustomSegmentedControl> strideSegmentedControl;
  std::shared_ptr<CustomCheckBox> autoCalculateCheckBox;
  std::shared_ptr<platform::ui::Button> strideButton;
  std::shared_ptr<platform::ui::Label> strideTitleLabel;
  std::shared_ptr<DefaultLabel> autoCalculateLabel;
  std::shared_ptr<platform::ui::StackView> weightStackView;
  std::shared_ptr<platform::ui::StackView> weightPrimaryStackView;
  std::shared_ptr<platform::ui::StackView> weightSecondaryStackView;
  std::shared_ptr<SuffixTextField> weightTextField;
  std::shared_ptr<SuffixTextField> weightStTextField;
  std::shared_ptr<SuffixTextField> weightLbTextField;
  std::shared_ptr<CustomSegmentedControl> weightSegmentedControl;
  std::shared_ptr<platform::ui::Label> weightTitleLabel;
  std::shared_ptr<platform::ui::Button> weightHelpButton;
  std::shared_ptr<ErrorView> heightErrorView;
  std::shared_ptr<ErrorView> weightErrorView;
  std::shared_ptr<ErrorView> strideErrorView;
  std::shared_ptr<platform::ui::Label> dateOfBirthTitleLabel;
  std::shared_ptr<platform::ui::DatePicker> dateOfBirthPickerView;
  std::shared_ptr<platform::ui::TextField> monthTextField;
  std::shared_ptr<platform::ui::TextField> dateTextField;
  std::shared_ptr<platform::ui::TextField> yearTextField;
  std::shared_ptr<ErrorView> genderErrorView;
  std::shared_ptr<platform::ui::StackView> dateOfBirthStackView;
  std::shared_ptr<platform::ui::Label> genderTitleLabel;
  std::shared_ptr<ErrorView> dateOfBirthErrorView;
  std::shared_ptr<platform::ui::StackView> genderStackView;
  std::vector<std::shared_ptr<CustomRadioButton>> genderButtons;
  std::shared_ptr<platform::ui::View> maleOptionView;
  std::shared_ptr<platform::ui::View> femaleOptionView;
  std::shared_ptr<platform::ui::StackView> heightSubStackView;
  std::shared_ptr<platform::ui::View> strideSubView;
  std::shared_ptr<platform::ui::View> weightFieldView;
  std::shared_ptr<platform::ui::View> strideFieldView;

  // --- State
  std::shared_ptr<platform::ui::TextField> activeField;
  std::shared_ptr<platform::ui::PickerView> activePicker;
  // The wheel just opened, brought into sight once the owner has laid the grown cell out.
  std::weak_ptr<platform::ui::View> pickerToReveal;
  // The stride centimetre field was the last to begin editing.
  bool isStride = false;
  bool heightHasError = false;
  bool strideHasError = false;
  std::shared_ptr<PersonalDetailsViewModel> dataModel;
  std::weak_ptr<PersonalSettingsFieldsTableViewCellDelegate> delegate;
  // The reading order of each group for a screen reader, by the group's outlet name.
  std::map<std::string, std::vector<std::shared_ptr<platform::ui::View>>> accessibilityOrders;

  // --- Set-up
  void awakeFromNib() override;
  // Shows the model; the owner calls it after setting dataModel and showing or hiding the groups,
  // on every use of the cell: the weight entry, the age group, the labels and controls, then a
  // feet value for height and stride where none is chosen yet (the first the pickers offer; none
  // with an empty list) and the inch columns brought into the range of the chosen feet. The
  // gender options' tap recognisers are added once, when the cell is loaded, so however often the
  // cell is set up one tap chooses once.
  void setUpFields();
  // The row height the visible groups take at that width.
  double fittingHeight(double width);

  // --- Actions
  void tapAgeGroup();
  void selectAgeGroup(const std::string& group);
  void handleDatePicker();
  void maleOptionClick();
  void femaleOptionClick();
  void helpButtonPressed();
  void weightHelpButtonPressed();
  void onToggleValueChanged(CustomSegmentedControl& control);
  void autoCalculateValueChanged();

  // --- Text fields
  bool textFieldShouldBeginEditing(platform::ui::TextField& field) override;
  void textFieldDidBeginEditing(platform::ui::TextField& field) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;

  // --- Pickers
  int numberOfComponents(platform::ui::PickerView& picker) override;
  int numberOfRowsInComponent(platform::ui::PickerView& picker, int component) override;
  std::string titleForRow(platform::ui::PickerView& picker, int row, int component) override;
  std::optional<platform::ui::AttributedString>
  attributedTitleForRow(platform::ui::PickerView& picker, int row, int component) override;
  void didSelectRow(platform::ui::PickerView& picker, int row, int component) override;
  // Hides every picker, then shows the one given (nullptr: the date picker).
  void showPicker(const std::shared_ptr<platform::ui::View>& picker);
  void toggleHeightPicker();
  void toggleStridePicker();
  void toggleDatePicker();
  // The picker's selected feet and inch in its fields and rows; nullptr: the model's birth date.
  void showSelection(const platform::ui::PickerView* picker);
  void selectPickerRows(platform::ui::PickerView& picker);
  void clampInchSelection(platform::ui::PickerView& picker, const MetricItem& feet);
  void showSelectedInch(platform::ui::PickerView& picker, const MetricItem& feet);
  void selectFeetAndInch(double centimetres, bool isStride);

  // --- Units
  void heightUnitChanged(int segment);
  void strideUnitChanged(int segment);
  void lengthUnitChanged(bool stride, int segment);
  void switchToFeetAndInches(bool isStride);
  void switchToCentimetres(bool isStride);
  void fillCentimetreField(bool isStride);
  void updateWeightSegmentFromModel();
  void applyWeightSegment(int segment, bool hasText);
  void weightUnitChanged(const std::string& text, int segment);
  void showWeight(double kilograms, UnitType unit);
  void updateWeightUnitDisplay();

  // --- Stride
  void autoCalculateStride(double heightCentimetres);
  void uncheckAutoCalculate(bool uncheck);
  void validateStride();

  void updateHasValueFlags(platform::ui::TextField& field);
  // Puts the message into the error view and shows it; none hides it.
  void showError(const std::shared_ptr<ErrorView>& view, const std::optional<std::string>& message);

 protected:
  void refreshLayout();
  void updateSaveButtonState();
  // What the owner is told after a gender tap, and after a picked birth date or age group.
  virtual void genderChosen() { updateSaveButtonState(); }
  virtual void birthDateOrAgeGroupChosen() { updateSaveButtonState(); }
  // Shows the age group in its box and as the box's spoken label.
  virtual void showAgeGroup(const std::string& group);

 private:
  bool isPickerField(const platform::ui::TextField& field) const;
  bool isDateField(const platform::ui::TextField& field) const;
  void refreshAgeGroup();
  void reloadFromModel();
  // Scrolls the list that holds the cell so the wheel waiting in pickerToReveal shows whole.
  void revealOpenedPicker();
  void refreshGenderButtons();
  void selectGenderButton(const std::shared_ptr<CustomRadioButton>& button);
  void genderOptionClicked(const std::shared_ptr<platform::ui::View>& option, bool male);
  void applyHeightAccessibilityOrder(int segment);
  void applyStrideAccessibilityOrder(int segment);
  void refreshAgeGroupAccessibilityOrder();
  void hideError(const std::shared_ptr<ErrorView>& view);
  void revertHeightSegment();
  void showInfo(const std::string& title, const std::string& message);
  // The stride of the height when auto-calculation is on and a height is entered.
  void autoCalculateStride(double heightCentimetres, bool heightEntered);
  // Applies an accepted keystroke's text to the model.
  void takeTypedValue(platform::ui::TextField& field, const std::string& candidate);
  // When editing of a centimetre field ends: its text keeps only digits and decimal marks (a
  // pasted "-172" becomes "172", shown so), and that number is the height or the stride.
  void readEndedCentimetres(platform::ui::TextField& field, bool stride);
  // The height a picker's selected rows give, when both are chosen.
  void commitHeightFromPicker();
  void commitStrideFromPicker();
  std::string heightUnitText() const;
  std::string strideUnitText() const;
  platform::ui::PickerView* pickerOf(const platform::ui::TextField& field) const;
};

// The characters of `text`, in order, that occur anywhere in `allowed` (a set: order and repeats
// do not matter). Characters are compared whole, a letter with its accent as one.
std::string filterCharacters(const std::string& text, const std::string& allowed);

}  // namespace vantaline
