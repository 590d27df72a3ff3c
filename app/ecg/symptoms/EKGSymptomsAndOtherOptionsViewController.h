// EKGSymptomsAndOtherOptionsViewController: the option editor of one recording and one kind of tag
// (symptoms, activities, diet, other): the options the recording holds ("recorded", or a
// placeholder when there are none), the kind's predefined options not chosen ("available", by
// title), and a button that opens the manual-entry pop-up for an option the list lacks. A tap on a
// chip moves it between the lists (a typed-in chip tapped in the recorded list goes away). Save,
// enabled only while the recorded list differs from the stored one, writes the kind's list on the
// stored recording; Cancel drops the edits. Opened from the storyboard "EKGRecording" with the
// kind, the view model's ekgUUID and where it was opened from set, in its own navigation flow. Main
// thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ecg/symptoms/EKGRecordingAssociatesTypes.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewModel.h"
#include "platform/ui/CollectionView.h"
#include "screen/BaseViewController.h"
#include "vitals/bloodpressure/diary/ManualSymptomView.h"

namespace platform::ui {
class BarButtonItem;
class Label;
class LayoutConstraint;
class ScrollView;
class View;
}  // namespace platform::ui

namespace vantaline {

class CustomImageTextColorThemeButton;

class EKGSymptomsAndOtherOptionsViewController : public BaseViewController,
                                                 public platform::ui::CollectionViewDataSource,
                                                 public platform::ui::CollectionViewDelegate,
                                                 public AddSymptomDelegate {
 public:
  static constexpr const char* kScreenName = "EKG_SYMPTOM_OTHER_OPTION_SCREEN";
  static constexpr double kEmptyRecordedHeight = 120;
  static constexpr double kListExtraHeight = 70;
  static constexpr double kChipHeight = 80;

  EKGSymptomsAndOtherOptionsViewController();

  std::shared_ptr<platform::ui::CollectionView> availableOptionsCollectionView;
  std::shared_ptr<platform::ui::CollectionView> recordedOptionsCollectionView;
  std::shared_ptr<platform::ui::View> recordedOptionsView;
  std::shared_ptr<platform::ui::LayoutConstraint> availableOptionViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> recordedViewHeightConstraint;
  std::shared_ptr<platform::ui::View> availableOptionsView;
  std::shared_ptr<platform::ui::View> availableOptionsHeaderView;
  std::shared_ptr<platform::ui::View> recordedOptionHeaderView;
  std::shared_ptr<platform::ui::View> noRecordedOptionsView;
  std::shared_ptr<platform::ui::View> manualOptionsView;
  std::shared_ptr<CustomImageTextColorThemeButton> btnAddManualOption;
  std::shared_ptr<platform::ui::Label> lblNorecordedOptionTitle;
  std::shared_ptr<platform::ui::Label> lblRecordedOptionsHeader;
  std::shared_ptr<platform::ui::Label> lblNoRecordedOptionDescription;
  std::shared_ptr<platform::ui::Label> lblPredefinedOptionsHeader;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  // The scroll view and its content that the sections sit in.
  std::shared_ptr<platform::ui::ScrollView> optionsScrollView;
  std::shared_ptr<platform::ui::View> optionsContentView;

  std::shared_ptr<EKGSymptomsAndOtherOptionsViewModel> viewModel;
  EKGRecordingAssociatesTypes viewType = EKGRecordingAssociatesTypes::Symptoms;
  bool navigateFromResultScreen = false;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override;

  void cancelAction();
  void saveButtonAction();
  void addManualOptionsAction();

  // The kind's predefined options not recorded, by lower-cased title (equal ones keep their
  // order). The lists show it as derived at the last load or change.
  std::vector<EKGOptionPtr> availableOptions() const;
  // The chip's size in the list: a column of two (three on a tablet), or the whole row for a
  // title wider than a column; 80 high.
  platform::ui::Size chipSize(platform::ui::CollectionView& collectionView,
                              const std::string& title) const;
  // The Save button (none before the screen first appears).
  std::shared_ptr<platform::ui::BarButtonItem> saveButton();

  // Collection views.
  int numberOfItemsInSection(platform::ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& collectionView,
      platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView& collectionView,
                                   platform::ui::IndexPath indexPath) override;
  void didSelectItemAt(platform::ui::CollectionView& collectionView,
                       platform::ui::IndexPath indexPath) override;

  void addSymptom(const std::string& name) override;

 private:
  // The item the list shows at the row; none past its end.
  EKGOptionPtr item(platform::ui::CollectionView& collectionView, int row) const;
  void showAvailableHeader();
  void updateSectionHeights();
  void refreshAfterChange();
  void lockOrientationIfNeeded();
  void sendSelectionAction() const;
  // Derives the available list again; answers whether it is empty.
  bool deriveAvailable();

  std::vector<EKGOptionPtr> available_;
  // Titles measured for the chip sizes (each layout of a list asks for every chip).
  mutable std::map<std::string, double> titleWidths_;
};

}  // namespace vantaline
