// MedicalConditionsViewController: the user's medical conditions: Yes or No for each condition of
// the built-in list, the two numbers of the blood-pressure and cholesterol rows, and conditions the
// user names and may delete again. Edits go to the view model's detached record; Save checks the
// numbers (the rows set to Yes show their messages) and stores the record, which the profile sync
// then uploads. Deleting an added condition stores the edited record at once, the other unsaved
// edits with it. Storyboard "Profile", identifier = class name. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "reports/MedicalConditionCells.h"
#include "reports/MedicalConditionsViewModel.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CustomSegmentedControl;

class MedicalConditionsTableViewCellDelegate {
 public:
  virtual ~MedicalConditionsTableViewCellDelegate() = default;
  virtual void segmentControlValueChanged(CustomSegmentedControl& control,
                                          const std::string& itemKey) = 0;
};

// A condition answered with Yes or No; an added one offers a delete button on a swipe.
class MedicalConditionsTableCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "MedicalConditionsTableCell";
  static constexpr double height = 56;
  static std::shared_ptr<MedicalConditionsTableCell> create();

  std::shared_ptr<platform::ui::Label> medicalConditionTitleLabel;
  std::shared_ptr<CustomSegmentedControl> toggleSegmentControl;
  // The line under the row, as under the rows with numbers.
  std::shared_ptr<platform::ui::View> bottomLineView;
  std::string itemKey;
  std::optional<platform::Dictionary> medicalConditionItem;
  std::weak_ptr<MedicalConditionsTableViewCellDelegate> medicalConditionCellDelegate;

  void configure();
  void segmentControlValueChanged();
  // The title and Yes/No across the row's width, the line under them; mirrored in a right-to-left
  // language.
  void layoutSubviews() override;

 private:
  void build();
};

class MedicalConditionsViewController : public BaseViewController,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate,
                                        public MedicalConditionsTableViewCellDelegate,
                                        public MedicalConditionEntriesTableCellDelegate,
                                        public AddMedicalConditionTableCellDelegate,
                                        public CustomAlertViewActionDelegate {
 public:
  MedicalConditionsViewController();

  // The list, and its side margins: on a tablet it stands in the column of the app's other forms.
  std::shared_ptr<platform::ui::TableView> medicalConditionsTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  platform::Dictionary selectedMedicalConditionForDeletion;
  std::shared_ptr<MedicalConditionsViewModel> viewModel;
  bool needCholestrolValidation = false;
  bool needPressureValidation = false;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  void addSaveButton();
  void saveAction();
  void showDeleteConfirmation();
  void deleteSelectedMedicalCondition();

  // --- Table
  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 10; }

  // --- Rows
  void segmentControlValueChanged(CustomSegmentedControl& control,
                                  const std::string& itemKey) override;
  void medicalConditionEntryChanged(const platform::Dictionary& entry) override;
  void enableRightBarButton() override { setSaveEnabled(true); }
  void addMedicalCondition(const std::string& name) override;
  void positiveButtonActionInView(CustomAlertView&) override { deleteSelectedMedicalCondition(); }

 private:
  // A value row shows the entry, with its message while its validation flag is set.
  void configureValueRow(MedicalConditionEntriesTableCell& cell, const platform::Dictionary& entry);
  void setSaveEnabled(bool enabled);
  void reloadTable();
};

}  // namespace vantaline
