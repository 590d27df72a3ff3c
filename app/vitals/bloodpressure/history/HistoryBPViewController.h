// HistoryBPViewController: the compact blood-pressure history screen. From the top: the fetch-type
// control, the date header (period text, previous and next, the custom-range calendar and the
// blood-pressure/pulse switch), the graph (HistoryBPGraphView) and the readings list, one section
// per day: reading rows with delete and edit-note swipe buttons, a day's tag row, a symptoms-only
// day's placeholder row, or one placeholder row when there is nothing. Stacked, the graph is the
// list's first row; a tablet in landscape shows graph and list side by side (65 % and 35 %); the
// graph goes full screen by its expand button or, on a phone, in landscape.
//
// The custom range lives in memory and in the user defaults "bpHistoryCustomStartDate" and
// "bpHistoryCustomEndDate"; the saved pair wins. A deletion is marked first; only once the mark is
// stored is it uploaded and the list reloaded. A note is uploaded only once it is stored; the list
// shows the stored note either way. Day symptom lookups are kept per day until the next reload.
// Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryBaseViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "ui/CustomAlertView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/history/HistoryBPDaySymptoms.h"
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace vantaline {

class CustomSegmentedControl;
class DateTypeSelectionView;
class HistoryBPGraphView;

class HistoryBPViewController : public HistoryBaseViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate,
                                public platform::ui::SwipeTableViewCellDelegate,
                                public HistoryBPTableViewCellDelegate {
 public:
  static constexpr const char* identifier = "HistoryBPViewController";
  static constexpr const char* customStartDateKey = "bpHistoryCustomStartDate";
  static constexpr const char* customEndDateKey = "bpHistoryCustomEndDate";
  static constexpr double headerHeight = 30;
  static constexpr double symptomsRowHeight = 130;
  static constexpr double readingRowHeight = 90;

  const std::string IDENTIFIER_HISTORY_BP_TABLEVIEW_CELL = "HistoryBPTableViewCell";
  const std::string IDENTIFIER_UNDERSTAND_AHA_BP_READINGS = "UnderstandAHABPReadingsViewController";
  const std::string IDENTIFIER_UNDERSTAND_ESH_BP_READINGS = "UnderstandESHBPReadingsViewController";
  const std::string IDENTIFIER_UNDERSTAND_JSH_BP_READINGS = "UnderstandJSHBPReadingsViewController";

  HistoryBPViewController();
  ~HistoryBPViewController() override;

  // Outlets; a scene without them gets them made in code.
  std::shared_ptr<platform::ui::View> readingsTypeSelectionView;
  std::shared_ptr<CustomSegmentedControl> fetchTypeSegmentedControl;
  std::shared_ptr<DateTypeSelectionView> selectionView;
  std::shared_ptr<platform::ui::View> readingsContentView;
  std::shared_ptr<platform::ui::StackView> parentStackView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;

  std::shared_ptr<HistoryBPGraphView> graphView;
  const std::shared_ptr<HistoryBloodPressureViewModel> viewModel;
  // The day's symptoms, looked up once per day until the next reload.
  HistoryBPDaySymptoms daySymptoms;
  std::optional<BloodPressure> selectedBPData;
  std::weak_ptr<platform::ui::SwipeTableViewCell> swipedCell;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void shareAction() override;
  void moveGraphIntoStackView() override;
  void viewWillTransitionToSize(platform::ui::Size size) override;

  void addGraphView();
  void addHistoryObservers();
  void removeHistoryObservers();
  void addNoteAction(const platform::Notification& notification);
  void deleteReadingAction(const platform::Notification& notification);
  // Readings stored or removed by a download, an upload or a transfer: the shown period is read
  // again.
  void reloadAfterSync(const platform::Notification& notification);
  void updateSpaceConstraints();
  void setUpCustomReadingsDateSetView();
  void updateView();
  void loadLatest();
  void expandView(const platform::Notification& notification);
  void setUpSelectionView();
  void setGraphFullScreen(bool fullScreen);
  void deleteSelectedReading();
  void showEditNotes(const BloodPressure& reading);
  void showCustomReadingsDateSetView(bool show);
  // The fetch-type control's index counts from 1 as a ReadingFetchType raw value.
  void didChangeHistoryReadingsOption(CustomSegmentedControl& sender);
  void showUnderstandReadings(platform::Object* sender);
  void applyCustomDateRange(platform::Date start, platform::Date end);
  void showCustomDateEntry();
  void switchGraph(bool toPulse);
  void saveNotes(const std::string& text, const BloodPressure& reading);
  void showDeleteConfirmation();
  void showSymptoms(const HistorySymptom& symptoms) override;

  // --- list ---
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  void swipeTableCellDidChangeSwipeState(platform::ui::SwipeTableViewCell& cell,
                                         platform::ui::SwipeState state) override;
  std::shared_ptr<HistoryBPTableViewCell> readingCell(platform::ui::TableView& table,
                                                      platform::ui::IndexPath path,
                                                      const BloodPressure& reading);

 protected:
  void readingDeletionConfirmed() override { deleteSelectedReading(); }

 private:
  void buildLayout();
  void reloadList();
  // The day a list item belongs to: a reading's start, a symptom record's creation, else now.
  platform::Date dayOfItem(const std::optional<HistoryItem>& item) const;
  bool observing_ = false;
};

void registerHistoryBPScreenClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
