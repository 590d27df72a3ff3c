// HistoryEKGViewController: the full-screen history of ECG recordings (storyboard "History"). One
// table of the view model's rows: a recording per row and, for the combined blood-pressure and
// ECG monitor, a row per blood-pressure reading without a recording of its own. Above the table
// the date-range tabs (all, weekly, monthly, custom, with the custom-range picker) and the filter
// bar. Rows are deleted after a confirmation, carry notes and a voice note, and open the full
// graph, the symptoms and other options, the analysis reports and the device of a reading. The
// help button replays the screen's tutorial steps. Leaving the screen uploads pending ECG changes
// and stops playback. The chosen tab and custom ranges are kept in user defaults. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/VitalDataCategory.h"
#include "ecg/HistoryEKGViewModel.h"
#include "ecg/history/EKGFiltersSelectionView.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryViewController.h"
#include "platform/media/Player.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "settings/TutorialOverlayView.h"
#include "ui/CustomAlertView.h"
#include "vitals/bloodpressure/history/HistoryBPReadingServices.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCell.h"

namespace platform::ui {
class ClassRegistry;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class EKGRecordingViewModel;
class HistoryEkgBPTableViewCell;

// The screen that opened the history for one of its blood-pressure readings: told when that kind
// of reading is deleted here, so that it drops the reading too.
class HistoryEKGViewControllerDelegate {
 public:
  virtual ~HistoryEKGViewControllerDelegate() = default;
  virtual void didDeleteBloodPressureReading(const BloodPressure& reading) = 0;
};

// What the screen asks of features above the ECG (the device pop-up of a blood-pressure reading).
// The composition root installs the app's answer; without it the icon does nothing.
struct HistoryEKGScreenServices {
  std::function<void(const BloodPressure& reading, std::function<void()> dismissed)>
      showDeviceModel;
  static void install(HistoryEKGScreenServices services);
  static const HistoryEKGScreenServices& shared();
};

class HistoryEKGViewController : public HistoryExtendedBaseViewController,
                                 public HistoryEKGViewTypeReceiver,
                                 public HistoryEKGReadingReceiver,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate,
                                 public EKGFiltersSelectionViewDelegate,
                                 public CustomHistoryDateSelectionViewDelegate,
                                 public HistoryEKGAndBPCellDelegate,
                                 public CustomAlertViewActionDelegate,
                                 public platform::ui::SwipeTableViewCellDelegate,
                                 public TutorialOverlayDelegate {
 public:
  static constexpr const char* storyboardName = "History";
  static constexpr const char* identifier = "HistoryEKGViewController";
  static constexpr const char* selectedChoiceKey = "ekgHistorySelectedGraphChoice";
  static constexpr const char* ekgCustomStartKey = "ekgHistoryCustomMonthStartDate";
  static constexpr const char* ekgCustomEndKey = "ekgHistoryCustomMonthEndDate";
  static constexpr const char* bpEkgCustomStartKey = "bpEkgHistoryCustomReadingStartDate";
  static constexpr const char* bpEkgCustomEndKey = "bpEkgHistoryCustomReadingEndDate";
  static constexpr double recordingButtonShownWidth = 45;

  HistoryEKGViewController();
  ~HistoryEKGViewController() override;

  std::shared_ptr<platform::ui::TableView> ekgTableView;
  std::shared_ptr<EKGFiltersSelectionView> filterSelectionView;
  std::shared_ptr<platform::ui::LayoutConstraint> filterSelectionViewHeightConstraint;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::weak_ptr<platform::ui::SwipeTableViewCell> swipedCell;
  std::shared_ptr<HistoryEKGViewModel> viewModel = std::make_shared<HistoryEKGViewModel>();
  std::shared_ptr<EKGRecordingViewModel> ekgRecordingViewModel;
  std::shared_ptr<platform::media::Player> player;
  EKGViewType viewType = EKGViewType::bpAndEKG;
  std::shared_ptr<HistoryEKGViewControllerDelegate> delegate;
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;
  std::optional<int> cellIndexToShowOverlay;

  void setShowsEKGOnly(bool ekgOnly) override {
    viewType = ekgOnly ? EKGViewType::ekg : EKGViewType::bpAndEKG;
  }
  // Opened from a blood-pressure reading: that reading's range and row.
  void showBpAndEKGReading(DateSelectionType selection, const BloodPressure& reading) override {
    viewModel->selectedDateSelectionType = selection;
    viewModel->selectedBpAndEKGReading = reading;
  }

  // --- screen (life cycle, list, share, filter) ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  // The dashboard's tab changed (the base's only caller): also pauses playback and uploads
  // pending ECG changes.
  void removeObservers() override;
  void reloadView();
  void shareAction() override;
  void filterSelectionViewDidSelect(EKGFiltersSelectionView& view,
                                    const EKGFilterOption& option) override;
  // "HISTORY_BP_EKG_SCREEN" for the combined list, "HISTORY_EKG_SCREEN" otherwise.
  std::string screenName() const;
  // The screen view's name: the combined name only with a combined monitor paired.
  std::string screenViewName() const;
  // A combined monitor is paired (asked only for the combined list).
  bool isCombinedMonitorPaired() const;

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
  void swipeTableCellDidChangeSwipeState(platform::ui::SwipeTableViewCell& cell,
                                         platform::ui::SwipeState state) override;
  // The end of a scroll: steps not yet seen may come back at the rows now visible.
  void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;

  // --- row actions ---
  bool confirmDelete(const HistoryEKGViewModel::Row& item);
  void showDeleteConfirmation();
  void deleteSelectedReadings();
  void positiveButtonActionInView(CustomAlertView& view) override;
  void toggleVoiceNote(int row,
                       bool isSelected,
                       const std::string& voiceNotes,
                       const std::string& audioFileURL);
  void playVoiceNote(bool isSelected,
                     const std::string& voiceNotes,
                     const std::string& audioFileURL);
  void playerDidFinishPlaying();
  void stopPlayer();
  // The row of the recording whose voice note plays; -1 when none.
  int voiceNoteSelectedRow() const;
  void showNotes(const HistoryEKGViewModel::Row& item, HistoryEKGAndBPCell& cell);
  void showEKGNotesPopUp(const EKGRecord& record);
  void saveEKGNotes(const std::string& text, const EKGRecord& record);
  void saveBPNotes(const std::string& text, const BloodPressure& reading);
  void saveEKGNotesFromCombinedPopUp(const std::string& text, const EKGRecord& record);
  void showGraph(const HistoryEKGViewModel::Row& item);
  void showSymptomsAndOtherOptions(int type, const std::string& ekgUUID) override;
  void showAnalysisReportDetails(const EKGRecord& record) override;
  void generatePDFReport(const EKGRecord& record,
                         const std::optional<BloodPressure>& bpReading,
                         bool share) override;
  void showDeviceModel(const BloodPressure& reading);

  // --- date-range tabs and custom range ---
  void setUpCustomRangePicker();
  void showCustomRangePicker();
  void hideCustomRangePicker();
  void didSelectDateSelectionType(DateSelectionType type);
  void didChangeDateSelectionType(DateSelectionType type) override {
    didSelectDateSelectionType(type);
  }
  void didSelectDateRange(platform::Date start, platform::Date end) override;
  void didTapCustomRange();
  void didTapCalendarButton() override { didTapCustomRange(); }
  void applyCustomRange(platform::Date start, platform::Date end);
  void showSelectedReadingDay();
  // The saved custom range of the view type; none unless both ends are saved.
  std::optional<std::pair<platform::Date, platform::Date>> savedCustomRange() const;
  std::vector<HistoryEKGViewModel::Row> rowsLinkedTo(const BloodPressure& reading) const;
  void setDateSelectionViewHeight(double height);
  void expandDateSelectionView() { setDateSelectionViewHeight(95); }

  // --- tutorial ---
  void prepareTutorialOverlays();
  void showTutorialOverlays(TutorialFetchType fetchType) override;
  void getNextTutorialOverlay();
  void showTutorialOverlayWithCompletion(std::function<void()> completion) override;
  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;
  std::optional<int> findFirstVisibleEKGRow();
  void showOverlay(const std::shared_ptr<platform::ui::View>& target,
                   ArrowDirection arrowDirection,
                   const TutorialOverlayDetailItem& item,
                   bool showsSkip,
                   double padding);

 private:
  void track(const std::string& action) const;
  void reloadTable();
  void pausePlayer();
  void uploadEKGChangesIfPending();
  void syncVitalData(const std::vector<VitalDataCategory>& categories);
  void setUpRow(HistoryEKGAndBPCell& cell, const HistoryEKGViewModel::Row& item, int row);
  void setUpBloodPressureRow(HistoryEkgBPTableViewCell& cell, const HistoryEKGViewModel::Row& item);
  void addDeleteButton(platform::ui::SwipeTableViewCell& cell,
                       const HistoryEKGViewModel::Row& item);
  void setVoiceNoteState(HistoryEKGAndBPCell& cell, int row);
  void storeEKGNotes(const std::string& text, const EKGRecord& record);
  template <class Screen>
  void presentFullScreen(const std::shared_ptr<Screen>& screen);
  bool isPickerShown() const;
  bool isEKGRow(int row) const;
  void observeTutorialOverlays();
  bool observingPlayer_ = false;
  bool hasAppeared_ = false;
  std::optional<bool> showsDeviceIcon_;
};

void registerHistoryEKGScreenClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
