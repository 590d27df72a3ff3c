// AddCareTeamMemberViewController: the add-member form of the care team (storyboard "CareTeam").
// Four sections: the member rows (AddTeamMemberTableViewCell: name, address, delete), the
// add-another button, the vitals the new members receive (a tick is stored at once) and the report
// frequency. Finish checks every row, sends all of them in one request and, once the web service
// accepts it, confirms and returns to the care-team screen; a refused request keeps every row.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "reports/AddCareTeamMemberViewModel.h"
#include "reports/CareTeamCells.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomDropDownPickerView.h"

namespace vantaline {

class CareTeamViewModel;
class ErrorView;

// The care-team screen that opened the form.
class AddCareTeamMemberDelegate {
 public:
  virtual ~AddCareTeamMemberDelegate() = default;
  virtual std::shared_ptr<CareTeamViewModel> careTeamViewModel() = 0;
};

// What a member row asks of the form.
class AddTeamMemberTableViewCellDelegate {
 public:
  virtual ~AddTeamMemberTableViewCellDelegate() = default;
  virtual bool isKeyboardNextButtonPressed() const = 0;
  virtual void setKeyboardNextButtonPressed(bool pressed) = 0;
  virtual void updateFinishButton() = 0;
  virtual void reloadTable(std::optional<platform::ui::IndexPath> indexPath) = 0;
  virtual void removeMember(size_t row) = 0;
};

class AddTeamMemberTableViewCell : public platform::ui::TableViewCell,
                                   public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* reuseIdentifier = "AddTeamMemberTableViewCell";

  AddTeamMemberTableViewCell();
  void awakeFromNib() override;

  std::shared_ptr<platform::ui::TextField> nameTextField;
  std::shared_ptr<ErrorView> nameErrorView;
  std::shared_ptr<platform::ui::TextField> emailTextField;
  std::shared_ptr<ErrorView> emailErrorView;
  std::shared_ptr<platform::ui::Button> deleteButtonOutlet;
  std::shared_ptr<platform::ui::Label> emailCaption;
  std::weak_ptr<AddTeamMemberTableViewCellDelegate> delegate;
  std::vector<std::shared_ptr<MemberInfo>> memberArray;

  void configure(const std::vector<std::shared_ptr<MemberInfo>>& members,
                 platform::ui::IndexPath indexPath);
  void deleteButtonAction();

  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;

 private:
  // The nib's places of the address block and the card's height without messages.
  static constexpr double kEmailCaptionTop = 72;
  static constexpr double kCaptionToField = 20;
  static constexpr double kFieldToMessage = 40;
  static constexpr double kCardHeight = 138;
  void placeFields(bool nameMessage, bool emailMessage);
};

class AddCareTeamMemberViewController : public BaseViewController,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate,
                                        public CustomDropDownPickerViewDelegate,
                                        public CustomAlertViewActionDelegate,
                                        public AddTeamMemberTableViewCellDelegate,
                                        public AddMemberButtonSectionDelegate,
                                        public CareTeamFeatureTableViewCellDelegate,
                                        public CareTeamReportFrequencyTypeDelegate {
 public:
  enum Section : int { members = 0, addAnother = 1, vitals = 2, frequency = 3 };
  static constexpr double disabledAlpha = 0.5;
  // A member row without messages, and what each shown message adds.
  static constexpr double memberRowHeight = 154.0;
  static constexpr double messageHeight = 40.0;
  static constexpr double vitalRowHeight = 50.0;
  static constexpr double addAnotherHeaderHeight = 75.0;
  static constexpr double sectionHeaderHeight = 50.0;

  AddCareTeamMemberViewController();

  std::shared_ptr<platform::ui::TableView> tableView;
  std::shared_ptr<platform::ui::Button> finishButtonOutlet;
  AddCareTeamMemberViewModel viewModel;
  double customSelectionViewHeight = 150.0;
  std::weak_ptr<AddCareTeamMemberDelegate> addMemberDelegate;
  bool keyboardNextButtonPressed = false;

  void viewDidLoad() override;
  // On a tablet the form and its button stand in the centred column of the app's other forms.
  void viewDidLayoutSubviews() override;
  void viewWillDisappear(bool animated) override;

  void finishStepAction();
  void dismissKeyboard();
  void handleAddMembersResponse(const platform::Dictionary& response);
  void showAddSuccessAlert();

  // Rows and sections.
  int numberOfSections(platform::ui::TableView&) override { return 4; }
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;

  // What the rows and headers ask.
  bool isKeyboardNextButtonPressed() const override { return keyboardNextButtonPressed; }
  void setKeyboardNextButtonPressed(bool pressed) override { keyboardNextButtonPressed = pressed; }
  void updateFinishButton() override;
  void reloadTable(std::optional<platform::ui::IndexPath> indexPath) override;
  void removeMember(size_t row) override;
  void addAnotherMember() override;
  void didTapFeature(platform::ui::IndexPath indexPath) override;
  std::optional<ReportFrequency> chosenReportFrequency() const override {
    return viewModel.reportFrequencyType;
  }
  void showFrequencyPicker(const std::vector<std::string>& options,
                           int pickerType,
                           int selectedIndex) override;
  void pickerView(CustomDropDownPickerView&, const std::string& value, int pickerType) override;
  // The success alert's OK.
  void positiveButtonActionInView(CustomAlertView& view) override;
};

}  // namespace vantaline
