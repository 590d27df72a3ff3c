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
#include <string>

#include "history/HistoryExtendedBaseViewController.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "ui/CustomAlertView.h"
#include "vitals/bloodpressure/history/HistoryBPDaySymptoms.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace platform {
class Notification;
}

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
  // The start (ms) of the reading the open sync prompt asks to upload.
  std::optional<int64_t> promptedReadingStart;
  HistoryBPDaySymptoms daySymptoms;
  // The rows' shared answers, asked again at every reload.
  std::optional<HistoryBPRowContext> rowContext;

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
  // Marks selectedBPData deleted; only once the mark is stored does it leave the lists and is
  // the deletion uploaded. A refused mark keeps it listed and selected.
  void deleteSelectedReading();
  void showSyncPrompt();
  void syncButtonTapped(platform::ui::IndexPath path);
  // Uploads the reading the sync prompt was shown for (kept by its start, so a reload between
  // prompt and confirmation uploads that very reading).
  void syncPromptedReading();
  void handleSyncResult(const platform::Dictionary& response, const BloodPressure& reading);
  void showSyncResultPopupWithMessage(const std::string& message);
  void positiveButtonActionInView(CustomAlertView& view) override;

  // The note editor (storyboard "History") in a navigation controller, prepared for the reading.
  void openNoteEditor(const BloodPressure& reading);
  void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object* sender) override;
  // The ECG history focused on the reading, pushed.
  void openECGHistory(const BloodPressure& reading);
  void showDeviceModel(const BloodPressure& reading);

  // Notes pop-up ("addNoteAction") and the deletion asked by another view ("deleteReadingAction").
  void addNoteAction(const platform::Notification& notification);
  void showNotesPopup(const BloodPressure& reading);
  // Stores the note; only a stored note is uploaded. The list shows what is stored.
  void saveNotes(const std::string& text, const BloodPressure& reading);
  void deleteReadingAction(const platform::Notification& notification);
  void shareAction() override;

 private:
  bool isCompressed() const;
  std::shared_ptr<HistoryBPExtendedViewController> self();
  void configureReadingRow(HistoryBPExtendedReadingTableViewCell& cell,
                           platform::ui::IndexPath path,
                           const BloodPressure& reading);
};

void registerHistoryBPExtendedScreenClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
