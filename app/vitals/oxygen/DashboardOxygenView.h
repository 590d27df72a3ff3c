// The blood-oxygen tile of the home dashboard: the latest stored reading (oxygen level coloured
// by the status rule, its pulse and a last-reading date line) or a no-reading block, with four
// actions: the explanation link, a manual reading, a pulse-oximeter recording (the last three
// through the dashboard, its delegate) and the history screen. After a transfer it shows the
// transfer-success pop-up unless the user asked not to see it again.
// - DashboardOxygenViewModel reads the latest reading; a database that does not open gives none
//   (logged).
// - DashboardOxygenView is the tile; DashboardOxygenBaseView the dashboard's container, which
//   loads the tile only when the region shows the standard tile (isOxygenDashboardEnabled()).
// Built in code as their nibs would make them; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BloodOxygen.h"
#include "platform/ui/View.h"
#include "ui/DashboardCard.h"

namespace vantaline {

// True unless the selected region shows the extended blood-oxygen tile ("DASHBOARD_FEATURE",
// "OXYGEN" = "EXTENDED"); missing region settings ask for a forced sign-out first and give true.
bool isOxygenDashboardEnabled();

class DashboardOxygenViewModel {
 public:
  std::optional<std::string> latestOxygenReading;
  std::optional<std::string> latestPulseReading;
  std::optional<std::string> latestOxygenReadingDate;
  std::optional<BloodOxygen> latestBloodOxygen;

  void loadLatestReading();
  // "def_last_reading: <date>, <time>" of the latest reading at its own offset (the instant in
  // whole seconds); none without a reading.
  std::optional<std::string> lastReadingDateText() const;

 private:
  static std::optional<BloodOxygen> latestStoredReading();
  static std::optional<std::string> dateText(const BloodOxygen& reading);
};

class DashboardOxygenViewDelegate {
 public:
  virtual ~DashboardOxygenViewDelegate() = default;
  virtual void addManualOxygenReading() = 0;
  virtual void showUnderstandOxygenReadings() = 0;
  virtual void recordBloodOxygen() = 0;
};

class DashboardOxygenView : public platform::ui::View {
 public:
  static constexpr const char* lowColor = "#FF6B00";
  static constexpr const char* normalColor = "#80C029";

  // The tile as its nib makes it, awoken.
  static std::shared_ptr<DashboardOxygenView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 330));
  explicit DashboardOxygenView(platform::ui::Rect frame);
  ~DashboardOxygenView() override;

  std::shared_ptr<platform::ui::Label> oxygenUnitLabel;
  std::shared_ptr<platform::ui::Label> oxygenValueLabel;
  std::shared_ptr<platform::ui::Label> oxygenDateLabel;
  std::shared_ptr<platform::ui::View> noReadingView;
  std::shared_ptr<platform::ui::Label> addNoDataReadingLabel;
  std::shared_ptr<platform::ui::Label> recordNewReadingView;
  std::shared_ptr<platform::ui::Button> manualReadingButton;
  std::shared_ptr<platform::ui::View> latestReadingView;
  std::shared_ptr<platform::ui::Label> bpUnitLabel;
  std::shared_ptr<platform::ui::Label> bpValueLabel;
  std::shared_ptr<platform::ui::Label> understandingReadingLabel;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
  std::shared_ptr<platform::ui::Button> oxygenRecordButton;
  std::shared_ptr<platform::ui::Button> seeYourTrendButton;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;
  std::weak_ptr<DashboardOxygenViewDelegate> delegate;
  DashboardOxygenViewModel viewModel;

  void awakeFromNib() override;
  void setUpView();
  void showTransferSuccessPopUp();
  void understandingClickAction();
  void addManualReadingAction();
  void recordBloodOxygenAction();
  void seeYourTrendAction();
  void layoutSubviews() override;

 private:
  void build();
  platform::NotificationCenter::Token transferObserver_;
};

class DashboardOxygenBaseView : public platform::ui::View {
 public:
  // The container as the dashboard's storyboard makes it: the tile loaded, filled and pinned
  // when the region shows the standard tile, else empty.
  static std::shared_ptr<DashboardOxygenBaseView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 330));
  explicit DashboardOxygenBaseView(platform::ui::Rect frame);

  DashboardOxygenViewModel viewModel;
  std::shared_ptr<platform::ui::View> oxygenView;

  // Taken by the tile when it is shown and the object is a screen that is the tile's delegate;
  // anything else is ignored.
  void setDelegate(const std::shared_ptr<platform::ui::ViewController>& screen);
  // The latest reading and every text of the tile again (nothing without the tile).
  void reload();

 private:
  void loadTile();
};

}  // namespace vantaline
