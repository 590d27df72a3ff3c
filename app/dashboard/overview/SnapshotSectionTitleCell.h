// SnapshotSectionTitleCell: one section of the daily snapshot: a header strip in the vital's
// colour with its icon and title, and an inner table with the vital's figures for today (morning
// and evening blood-pressure averages, steps, total sleep, morning and evening weight, today's
// ECG, body composition, last temperature, oxygen and pulse, cardiograms, or today's medication
// intakes under their medicine's name) or a one-line message when the vital is switched off or
// has no data. The snapshot writes the section's figures into the cell and then configures it
// for the section's key; a tap on a row, a medicine header or the ECG graph performs the vital's
// action: the medication tab's today page, the vital's dashboard tile ("dashboardTileSelected"),
// or, for a switched-off vital, the settings through the delegate. Loaded from the nib
// "SnapshotSectionTitleCell". Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dashboard/overview/SnapshotSectionTitleCellViewModel.h"
#include "dashboard/overview/SnapshotViewModel.h"
#include "ecg/EKGViewModel.h"
#include "platform/foundation/Value.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "vitals/weight/DashboardMuscleFatView.h"

namespace vantaline {

class SleepDetailsViewModel;

// What a section asks of the snapshot that shows it.
class SnapshotSectionDelegate {
 public:
  virtual ~SnapshotSectionDelegate() = default;
  virtual void openVitalSettings() = 0;
};

// The tile id and analytics action of a section key; none for "medication" (which opens the
// medication tab) and for a key outside the table.
struct SnapshotSectionAction {
  std::optional<int> tileID;
  std::string analyticsAction;
};
std::optional<SnapshotSectionAction> snapshotSectionAction(const std::string& key,
                                                           const EKGViewModel& ekgViewModel);
// Whether a blood-pressure reading (night-mode errors left out) lies in today's reading day.
bool hasBloodPressureReadingsToday();
// The vital's section action: "medication" records its action and opens the medication tab's
// today page on a base screen on top; any other key records its action (none for a key without
// one) and posts its tile when `enabled`, else asks the delegate for the settings.
void performSnapshotSectionAction(const std::string& key,
                                  bool enabled,
                                  const EKGViewModel& ekgViewModel,
                                  SnapshotSectionDelegate* delegate);

class SnapshotSectionTitleCell : public platform::ui::TableViewCell,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* reuseIdentifier = "SnapshotSectionTitleCell";
  static constexpr double medicineHeaderHeight = 45;

  SnapshotSectionTitleCell();
  // A cell loaded from its nib.
  static std::shared_ptr<SnapshotSectionTitleCell> fromNib();

  std::shared_ptr<platform::ui::View> cellMainView;
  std::shared_ptr<platform::ui::TableView> cellTableView;
  std::shared_ptr<platform::ui::View> imageBackView;
  std::shared_ptr<platform::ui::ImageView> sectionImageView;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::View> titleBackView;

  std::string sectionKey;
  bool isBpEnable = true;
  bool isActivityEnable = true;
  bool isSleepEnable = true;
  bool isWeightEnable = true;
  bool isEKGEnable = true;
  bool isMuscleFatEnable = true;
  bool isOxygenEnable = true;
  bool isTemperatureEnable = true;
  bool isCardiogramEnable = true;
  SnapshotViewModel snapshotViewModel;
  std::optional<std::string> stepsWalked;
  int64_t cellSystolicMorningAverage = 0;
  int64_t cellDiastolicMorningAverage = 0;
  int64_t cellSystolicEveningAverage = 0;
  int64_t cellDiastolicEveningAverage = 0;
  double cellWeightMorningReading = 0;
  double cellBMIMorningReading = 0;
  double cellWeightEveningReading = 0;
  double cellBMIEveningReading = 0;
  std::vector<std::pair<std::string, std::vector<platform::Dictionary>>> medicineListData;
  SnapshotSectionTitleCellViewModel cellViewModel;
  std::shared_ptr<SleepDetailsViewModel> sleepDetailsViewModel;
  EKGViewModel ekgViewModel;
  DashboardMuscleFatViewModel muscleFatViewModel;
  bool hasAfibInMorningReadings = false;
  bool hasAfibInEveningReadings = false;
  std::weak_ptr<SnapshotSectionDelegate> delegate;

  void awakeFromNib() override;
  // Applies the vital's title, icon, colours and flag, hands the section's figures to the cell
  // view model, stores the key and reloads the inner table.
  void configure(const std::string& forKey, bool isEnabled);
  // The section's action (a tap on the header, a row or the ECG graph).
  void tappedOnHeaderView();

  // The inner table.
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& tableView,
      platform::ui::IndexPath indexPath) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  // A detail row at the height its nib lays out; a message fills the section.
  double heightForRowAt(platform::ui::TableView& tableView,
                        platform::ui::IndexPath indexPath) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& tableView,
                                                             int section) override;
  void didSelectRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;

  // The one recogniser that sends a tap on a medicine header to tappedOnHeaderView.
  const std::shared_ptr<platform::ui::TapGestureRecognizer>& headerTapRecognizer() const {
    return headerTap_;
  }

 private:
  bool isEnabled(const std::string& key) const;
  std::shared_ptr<platform::ui::TableViewCell> messageCell(platform::ui::TableView& tableView,
                                                           platform::ui::IndexPath indexPath,
                                                           const std::string& text);
  std::shared_ptr<platform::ui::TableViewCell> bloodPressureOrWeightCell(
      platform::ui::TableView& tableView,
      platform::ui::IndexPath indexPath,
      bool bloodPressure);
  std::shared_ptr<platform::ui::TableViewCell> activityCell(platform::ui::TableView& tableView,
                                                            platform::ui::IndexPath indexPath);
  std::shared_ptr<platform::ui::TableViewCell> medicationCell(platform::ui::TableView& tableView,
                                                              platform::ui::IndexPath indexPath);
  std::shared_ptr<platform::ui::TableViewCell> oxygenCell(platform::ui::TableView& tableView,
                                                          platform::ui::IndexPath indexPath);
  std::shared_ptr<platform::ui::TapGestureRecognizer> headerTap_;
};

}  // namespace vantaline
