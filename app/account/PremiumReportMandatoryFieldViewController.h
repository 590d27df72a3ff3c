// PremiumReportMandatoryFieldViewController: the first step of the extended report's questionnaire
// (storyboard "PremiumReport"). One table asks for what the profile lacks of gender, date of birth,
// height and weight, then the ethnicity (not in the EMEA countries), the cardiovascular conditions
// (a list to choose from and conditions the user types), a recommended 120/80 target (collapsed)
// and cardiovascular disease among relatives. Next checks the age (18 at least), stores the
// personal details in the profile, uploads the profile with the answers and, once the web service
// accepts them, stores the answers and pushes the report-period screen; a refusal shows the mapped
// message and keeps the screen as it was. The answers live in the questionnaire view model, the
// personal details in the personal-details view model. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/PersonalDetailsViewModel.h"
#include "platform/foundation/Value.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "reports/PremiumReportMandatoryFieldViewModel.h"
#include "screen/BaseViewController.h"
#include "ui/CustomDropDownPickerView.h"

namespace platform::ui {
class Button;
class DatePicker;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CustomSegmentedControl;
class DiseasesSelectionWithoutTextCell;

// The mode the questionnaire's screens run in: answering for the first time, or editing.
enum class AddQuestionViewType { addQuestion, editQuestion };

class PremiumReportMandatoryFieldViewController
    : public BaseViewController,
      public platform::ui::TableViewDataSource,
      public platform::ui::TableViewDelegate,
      public platform::ui::TextFieldDelegate,
      public platform::ui::PickerViewDataSource,
      public platform::ui::PickerViewDelegate,
      public CustomDropDownPickerViewDelegate,
      public PremiumReportMandatoryFieldViewModelDelegate {
 public:
  // The sections of the question list.
  enum Section : int {
    heading = 0,
    gender = 1,
    dateOfBirth = 2,
    ethnicity = 3,
    height = 4,
    weight = 5,
    conditions = 6,
    otherConditions = 7,
    recommendedBp = 8,
    relatives = 9,
    end = 10,
  };
  // The tags by which the screen finds its controls.
  static constexpr int yearButtonTag = 1000;
  static constexpr int monthButtonTag = 2000;
  static constexpr int dayButtonTag = 3000;
  static constexpr int datePickerTag = 3500;
  static constexpr int ethnicityValueTag = 4000;
  static constexpr int ethnicityButtonTag = 4003;
  static constexpr int heightPickerTag = 4500;
  static constexpr int otherConditionFieldTag = 5000;
  static constexpr int relativesValueTag = 6000;
  static constexpr int relativesButtonTag = 6009;
  static constexpr int feetViewTag = 7000;
  static constexpr int inchButtonTag = 7500;
  static constexpr int nextButtonTag = 8000;
  static constexpr int centimetreViewTag = 9000;
  static constexpr int feetButtonTag = 9500;
  static constexpr int weightFieldTag = 10000;
  static constexpr int poundsFieldTag = 10001;
  static constexpr int poundsViewTag = 10011;
  static constexpr int centimetreFieldTag = 11000;
  static constexpr int weightUnitTag = 16000;
  static constexpr int heightUnitTag = 18000;
  static constexpr int weightErrorTag = 19000;
  static constexpr int weightErrorLabelTag = 19900;
  static constexpr int heightErrorTag = 29000;
  static constexpr int heightErrorLabelTag = 29900;
  static constexpr int maleButtonTag = 29990;
  static constexpr int femaleButtonTag = 29999;
  static constexpr int recommendedBpButtonTag = 39990;
  static constexpr int dontKnowBpButtonTag = 39999;
  static constexpr int ethnicityTextTag = 9045600;

  PremiumReportMandatoryFieldViewController();

  double customSelectionViewHeight = 280;
  double customOthersViewFooterHeight = 120;
  double genderCellHeight = 0;
  double dobCellHeight = 0;
  double heightCellHeight = 0;
  double weightCellHeight = 0;
  double defaultTableHeaderFooterHeight = 1;
  double presenceHeaderHeight = 90;
  std::shared_ptr<platform::ui::TableView> premiumReportMandatoryQuestion;
  std::shared_ptr<PremiumReportMandatoryFieldViewModel> viewModel =
      std::make_shared<PremiumReportMandatoryFieldViewModel>();
  PersonalDetailsViewModel personalDetailViewModel;
  bool isDOBPickerViewVisible = false;
  bool isHeightPickerViewVisible = false;
  std::string addConditionString;
  std::optional<int> selectedIndexPresence;
  AddQuestionViewType viewType = AddQuestionViewType::addQuestion;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  bool isCmsVisible = false;
  // "kg", "lbs" or "st".
  std::string weightUnitValue = "kg";
  // The weight as shown (the locale's decimal mark) from the profile, the latest reading or the
  // field.
  std::string weightValue;
  std::vector<std::string> otherDiseasesStringArray;
  // The unit that goes with the weight when its question is not asked.
  std::string weightUnit;
  // The kilograms behind weightValue when its question is not asked, stored by Next as plain
  // "." text whatever the locale writes.
  std::optional<double> takenOverKilograms;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Actions.
  void maleSelectedButtonClicked();
  void femaleSelectedButtonClicked();
  void monthButtonClicked();
  void dayButtonClicked();
  void yearButtonClicked();
  void handleDatePicker(platform::ui::DatePicker& picker);
  void dropDownArrowButtonClicked(platform::ui::View* sender);
  void recommendedBp120ButtonClicked();
  void recommendedBpDontKnowButtonClicked();
  void heightValueChangeButtonClicked(CustomSegmentedControl& control);
  void weightValueChangeButtonClicked(CustomSegmentedControl& control);
  void inchButtonClicked();
  void feetButtonClicked();
  void addConditionButtonClicked();
  void nextButtonClicked();
  void tappedOnView();

  // Whether the Next button may be used now, and its look.
  void updateNextButtonState();
  bool canGoOn();
  // Only the characters of the text that occur in `allowed`, in order.
  static std::string filterCharacters(const std::string& text, const std::string& allowed);
  // 4 for "kg", 5 for "lbs", 6 for "st", 4 for anything else.
  int weightUnitCode() const;
  // Shows the kilograms in the weight fields in the current unit and takes them over.
  void fillWeightFields(int unitCode, double kilograms);

  // The table.
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView& table, int section) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForFooterInSection(platform::ui::TableView&, int section) override;

  // Typed text.
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  bool textFieldShouldBeginEditing(platform::ui::TextField& field) override;
  void textFieldDidBeginEditing(platform::ui::TextField& field) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;

  // The feet and inch wheels.
  int numberOfComponents(platform::ui::PickerView&) override { return 2; }
  int numberOfRowsInComponent(platform::ui::PickerView&, int component) override;
  std::string titleForRow(platform::ui::PickerView&, int row, int component) override;
  void didSelectRow(platform::ui::PickerView& picker, int row, int component) override;

  // The drop-down's choice.
  void pickerView(CustomDropDownPickerView&, const std::string& value, int pickerType) override;
  // The upload's answer.
  void didReceiveUploadResponse(const platform::Dictionary& response) override;

 private:
  std::shared_ptr<PremiumReportMandatoryFieldViewController> self();
  void loadSavedAnswers();
  const platform::Dictionary* question(int section) const;
  std::string questionTitle(int section) const;
  // The entries of the question's "listArray" (empty when missing or not dictionaries).
  std::vector<platform::Dictionary> options(int section) const;
  // The id of the "No" choice of the conditions list.
  std::string noOptionId() const;
  std::string preferNotToAnswerId() const;
  bool isEmeaCountry() const;
  std::string heightUnitOfProfile();
  std::optional<std::string> weightError();
  std::optional<std::string> heightError();
  void showError(int viewTag, int labelTag, const std::optional<std::string>& message);
  void selectGender(bool isMale, const char* event);
  void selectRecommendedBp(bool value);
  void togglePicker(const char* event, bool& shown, bool& other);
  void showDropDownPicker(const std::vector<std::string>& choices, int pickerType, int selected);
  void selectDiseaseOption(platform::ui::IndexPath path,
                           const std::string& id,
                           DiseasesSelectionWithoutTextCell& cell,
                           const std::string& chosenImage,
                           const std::string& unchosenImage);
  void deleteOtherCondition(const std::string& text);
  void showHeightInCentimetres(platform::ui::TextField& field, bool fromFeetAndInches);
  void selectFeetAndInches(double centimetres);
  void selectHeightPickerRows(platform::ui::PickerView& picker);
  void limitInchRow(platform::ui::PickerView& picker, const MetricItem& feet);
  void updateAutoStride(double centimetres);
  std::string applyWeightUnit(int segment);
  void refreshWeightField(int segmentIndex, bool hasText);
  void updateHasValueFlag(platform::ui::TextField& field);
  // The height's text in centimetres, with the locale's decimal mark, and " cms".
  std::string centimetreText(double centimetres) const;
  void reloadQuestionTable();
  void reloadLater();
  std::shared_ptr<platform::ui::TableViewCell> header(platform::ui::TableView& table, int section);
  double titleHeaderHeight(int section);
  double dropDownHeaderHeight(int section);
  std::shared_ptr<platform::ui::TableViewCell> heightHeader();
  std::shared_ptr<platform::ui::TableViewCell> weightHeader();
  template <class T>
  std::shared_ptr<T> tagged(int tag) const;
};

}  // namespace vantaline
