// HistoryBPExtendedViewController: the extended blood-pressure history screen (storyboard
// "HistoryBPExtended"). This class holds its readings list: the days of the view model as
// sections (one section in the COMPRESSED view type), one extended reading cell per row, the
// Quorel and notes expansion kept in the view model, paging 50 readings at a time when the list
// is scrolled past its end, the row with open swipe buttons, the long press that asks to upload
// one reading, and the deletion of a reading after its confirmation. Day symptom lookups are kept
// per day until the next reload. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "history/HistoryExtendedBaseViewController.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "ui/CustomAlertView.h"
#include "vitals/bloodpressure/history/HistoryBPDaySymptoms.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace platform::ui {
class ClassRegistry;
class GestureRecognizer;
}  // namespace platform::ui

namespace vantaline {

class HistoryBPExtendedReadingTableViewCell;

class HistoryBPExtendedViewController : public HistoryExtendedBaseViewController,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate,
                                        public platform::ui::SwipeTableViewCellDelegate,
                                        public CustomAlertViewActionDelegate {
 public:
  static constexpr const char* storyboardName = "HistoryBPExtended";
  static constexpr const char* identifier = "HistoryBPExtendedViewController";
  static constexpr int syncPromptTag = 61;

  HistoryBPExtendedViewController();
  ~HistoryBPExtendedViewController() override;

  std::shared_ptr<platform::ui::TableView> readingsTableView;
  // The chart side; hidden while the list side shows.
  std::shared_ptr<platform::ui::View> graphView;
  std::shared_ptr<HistoryBloodPressureViewModel> viewModel;
  std::weak_ptr<platform::ui::SwipeTableViewCell> swipedCell;
  std::optional<platform::ui::IndexPath> selectedIndexPath;
  std::optional<BloodPressure> selectedBPData;
  std::optional<platform::ui::IndexPath> cellIndexPathToShowEditOverlay;
  HistoryBPDaySymptoms daySymptoms;

  void viewDidLoad() override;
  // Reloads the list with fresh day lookups.
  void reloadList();

  // --- list ---
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath path) override;
  // A reading row's height, with its Quorel list when expanded; diary, tag and empty rows are
  // lower.
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 0; }
  double heightForFooterInSection(platform::ui::TableView&, int) override { return 0; }
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int) override;
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
  void swipeTableCellDidChangeSwipeState(platform::ui::SwipeTableViewCell& cell,
                                         platform::ui::SwipeState state) override;
  void handleLongPress(platform::ui::GestureRecognizer& recognizer);
  void setExpandedCell(std::optional<platform::ui::IndexPath> expanded);
  void toggleNotes(HistoryBPExtendedReadingTableViewCell& cell, platform::ui::IndexPath path);

  // --- reading actions ---
  bool deleteButtonTapped(platform::ui::IndexPath path, const BloodPressure& reading);
  void showDeleteConfirmation();
  void deleteSelectedReading();
  void showSyncPrompt();
  void syncButtonTapped(platform::ui::IndexPath path);
  void positiveButtonActionInView(CustomAlertView& view) override;

  // Hooks of the other reading actions (note editor, ECG, device pop-up), set by the screen.
  std::function<void(const BloodPressure&)> openNoteEditor;
  std::function<void(const BloodPressure&)> openECGHistory;
  std::function<void(const BloodPressure&)> showDeviceModel;

 private:
  bool isCompressed() const;
  void configureReadingRow(HistoryBPExtendedReadingTableViewCell& cell,
                           platform::ui::IndexPath path,
                           const BloodPressure& reading);
};

void registerHistoryBPExtendedScreenClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
