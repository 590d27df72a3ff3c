// PremiumReportNonMandatoryFieldViewController: the questionnaire's optional step (storyboard
// "PremiumReport"). One table asks for the family status, education level and job description
// (drop-downs; the last job choice opens a free-text row), the chronic diseases (a "No" entry that
// excludes the others, and a described disease with a text field), and lets the user add and
// delete other conditions and other complaints. Next uploads the answers with the mandatory ones
// and the profile; once the web service accepts them they are stored as the user's questionnaire
// and the report-period screen is pushed. The screen opens on the stored optional answers. Every
// change goes to the view model; nothing is stored before the upload succeeds. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "reports/PremiumReportNonMandatoryFieldViewModel.h"
#include "screen/BaseViewController.h"
#include "ui/CustomDropDownPickerView.h"

namespace platform::ui {
class Button;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class DiseasesSelectionWithoutTextCell;

class PremiumReportNonMandatoryFieldViewController
    : public BaseViewController,
      public platform::ui::TableViewDataSource,
      public platform::ui::TableViewDelegate,
      public platform::ui::TextFieldDelegate,
      public CustomDropDownPickerViewDelegate,
      public PremiumReportNonMandatoryFieldViewModelDelegate {
 public:
  // The sections of the question list.
  enum Section : int {
    heading = 0,
    familyStatus = 1,
    education = 2,
    jobDescription = 3,
    chronicDiseases = 4,
    otherConditions = 5,
    otherComplaints = 6,
  };
  // The tags by which the screen finds its controls.
  static constexpr int familyStatusValueTag = 1000;
  static constexpr int educationValueTag = 2000;
  static constexpr int jobDescriptionValueTag = 3000;
  static constexpr int familyStatusButtonTag = 1001;
  static constexpr int educationButtonTag = 2002;
  static constexpr int jobDescriptionButtonTag = 3003;
  static constexpr int otherConditionFieldTag = 5000;
  static constexpr int otherComplaintFieldTag = 6000;
  static constexpr int jobDescriptionTextTag = 9000;

  PremiumReportNonMandatoryFieldViewController();

  double customSelectionViewHeight = 280;
  double customOthersViewFooterHeight = 120;
  double customOthersDiseasesViewFooterHeight = 180;
  std::shared_ptr<platform::ui::TableView> nonMandatoryQuestionTableView;
  std::vector<platform::Dictionary> premiumReportsNonMandatoryQuestion;
  // The mandatory answers in their stored form, handed over by the opener; when it hands none,
  // Next takes them from the stored questionnaire.
  platform::Dictionary premiumReportsMandatoryQuestion;
  std::shared_ptr<PremiumReportNonMandatoryFieldViewModel> viewModel =
      std::make_shared<PremiumReportNonMandatoryFieldViewModel>();
  std::string addConditionString;
  std::string addConditionDiseasesString;
  std::optional<int> selectedFamilyStatusIndex;
  std::optional<int> selectedLevelEducationStatusIndex;
  std::optional<int> selectedJobDescriptionStatusIndex;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Actions.
  void dropDownButtonAction(platform::ui::View* sender);
  void addConditionButtonClicked();
  void addConditionDiseaseButtonClicked();
  void nextButtonClicked();
  void tappedOnView();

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
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;

  // The drop-down's choice.
  void pickerView(CustomDropDownPickerView&, const std::string& value, int pickerType) override;
  // The upload's answer.
  void didReceiveUploadResponse(const platform::Dictionary& response) override;

 private:
  std::shared_ptr<PremiumReportNonMandatoryFieldViewController> self();
  // The entry's "listArray" as texts (empty when missing or not texts).
  std::vector<std::string> choices(int section) const;
  // The chronic-disease entries (empty when missing or not dictionaries).
  std::vector<platform::Dictionary> diseaseEntries() const;
  std::string entryTitle(int section) const;
  bool isNoTitle(const std::string& title) const;
  // The stored questionnaire's optional answers, shown as the rows' choices.
  void loadSavedAnswers();
  // The row of the section's choice that is the answer (given as its key or shown text).
  std::optional<int> choiceIndex(int section, const std::optional<std::string>& answer) const;
  void removeNo();
  void reloadLater();
  void plainDiseaseTapped(DiseasesSelectionWithoutTextCell& cell, platform::ui::IndexPath path);
  void describedDiseaseTapped(platform::ui::Button& button, const std::string& title);
  // Removes the first element equal to the text from the list, nothing when none is.
  void deleteTyped(std::optional<std::vector<std::string>>& list,
                   const std::string& text,
                   const char* event);
  std::shared_ptr<platform::ui::TableViewCell> header(platform::ui::TableView& table, int section);
};

}  // namespace vantaline
