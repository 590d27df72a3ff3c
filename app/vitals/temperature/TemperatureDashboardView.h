// The temperature tile of the home dashboard:
// - TemperatureStandardViewViewModel: what the tile shows (the newest valid reading's value and
//   last-reading texts, the user's unit) and the tutorial steps still to show, taken from the end.
// - TemperatureStandardView: the tile: value, unit and date, an Apple Health mark, the °C/°F
//   switch, record-by-sound and manual-entry buttons (both through the dashboard, its delegate),
//   the history link, the transfer-success pop-up after a reading by sound and the tutorial
//   overlays.
// - TemperatureDashboardView: the dashboard's container: it loads the tile, fills it from the
//   store and redraws it on request.
// Without a profile the unit is Celsius; a database that does not open shows no reading. Built in
// code as their nibs would make them; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Temperature.h"
#include "platform/ui/View.h"
#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/TutorialOverlayView.h"
#include "ui/CustomAlertView.h"
#include "ui/DashboardCard.h"
#include "vitals/temperature/TemperatureDashboardViewModel.h"

namespace vantaline {

// The region's dashboard shows the temperature tile.
bool isTemperatureTileEnabled();

class TemperatureStandardViewViewModel {
 public:
  std::optional<std::string> latestTemperatureReading;
  std::optional<std::string> latestTemperatureReadingDate;
  int64_t temperatureUnit = 0;
  std::optional<Temperature> latestTemperature;
  std::optional<TutorialMessageStack<TutorialOverlayDetailItem>> temperatureTutorialOverlays;
  // Every step of the tour as it started: what Skip marks as seen.
  std::vector<TutorialOverlayDetailItem> tutorialItems;
  TutorialObserver<TutorialOverlayDetailItem> tutorialOverlayObserver;

  // The last pending step becomes the observer's value (marked seen when fetchType is 1 and the
  // previous one was dismissed); none left: the observer gets none and "overlayEnded" is posted.
  void nextTutorialOverlay(int fetchType, bool isDismissed);
};

class TemperatureStandardViewDelegate {
 public:
  virtual ~TemperatureStandardViewDelegate() = default;
  // The screen that runs the manual-entry segue.
  virtual std::shared_ptr<platform::ui::ViewController> viewControllerForSegue() = 0;
  virtual void switchTemperatureUnit() = 0;
  virtual void takeNewTemperatureReading() = 0;
};

class TemperatureStandardView : public platform::ui::View,
                                public TutorialOverlayDelegate,
                                public CustomAlertViewActionDelegate {
 public:
  static std::shared_ptr<TemperatureStandardView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 330));
  explicit TemperatureStandardView(platform::ui::Rect frame);
  ~TemperatureStandardView() override;

  std::shared_ptr<platform::ui::Button> switchButton;
  std::shared_ptr<platform::ui::Label> temperatureUnitLabel;
  std::shared_ptr<platform::ui::Label> temperatureValueLabel;
  std::shared_ptr<platform::ui::Label> temperatureDateLabel;
  std::shared_ptr<platform::ui::Label> recordTemperatureLabel;
  std::shared_ptr<platform::ui::View> noReadingView;
  std::shared_ptr<platform::ui::Label> addReadingLabel;
  std::shared_ptr<platform::ui::View> recordNewReadingView;
  std::shared_ptr<platform::ui::Button> manualReadingButton;
  std::shared_ptr<platform::ui::View> latestReadingView;
  std::shared_ptr<platform::ui::View> toggleButtonView;
  // The two units' marks on either side of the switch (Celsius where its knob stands for
  // Celsius), the shown unit's in blue.
  std::shared_ptr<platform::ui::Label> celsiusMarkLabel;
  std::shared_ptr<platform::ui::Label> fahrenheitMarkLabel;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
  std::shared_ptr<platform::ui::Button> seeYourTrendButton;
  std::weak_ptr<TemperatureStandardViewDelegate> delegate;
  TemperatureStandardViewViewModel viewModel;
  TemperatureDashboardViewModel viewDashModel;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  int tutorialFetchType = 1;

  void awakeFromNib() override;
  void updateTile();
  void seeYourTrendAction();
  void addManualReadingAction();
  void switchButtonAction();
  void takeNewReadingAction();
  void temperatureRecordingSuccess();
  // The dashboard starts the tour with the temperature steps.
  void startTutorial(std::vector<TutorialOverlayDetailItem> items, int fetchType);
  void getNextTutorialOverlay(bool isDismissed);
  void showTutorialOverlay(const TutorialOverlayDetailItem& item);
  // Whether the control the step on screen points at lies elsewhere now than its cut-out.
  bool tutorialStepMoved() const;
  std::optional<platform::graphics::Rect> shownTargetFrame_;
  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;
  void positiveButtonActionInView(CustomAlertView&) override {}
  void layoutSubviews() override;

 private:
  void build();
  platform::NotificationCenter::Token successObserver_;
};

class TemperatureDashboardView : public platform::ui::View {
 public:
  // The container as the dashboard's storyboard makes it: the tile loaded and filled when the
  // region shows it, else empty.
  static std::shared_ptr<TemperatureDashboardView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 330));
  explicit TemperatureDashboardView(platform::ui::Rect frame);

  std::shared_ptr<TemperatureStandardView> temperatureView;
  TemperatureDashboardViewModel viewModel;

  // The tile's delegate when the screen is one; cleared otherwise.
  void setTileDelegate(const std::shared_ptr<platform::ui::ViewController>& screen);
  // The newest reading, its texts and the user's unit again, then the tile redrawn.
  void reloadData();

 private:
  void loadTile();
  void fillTile();
};

}  // namespace vantaline
