// EKGBaseView: the ECG part of the home dashboard, shown for the blood-pressure-with-ECG tile
// (bpAndEKG: the combined monitor's latest reading and ECG) and for the ECG tile (ekg: the other
// recorders' latest ECG). One row: a no-reading cell, the combined card or the ECG cell, chosen
// by the variant, the combined monitor's presence and the readings. Below it the record area,
// whose button and label start a recording through the delegate. Every tap sends its analytics
// event and is forwarded to the delegate; without a delegate only the record label's event is
// sent. The view also shows the combined dashboard's tutorial steps. Built in code as its nib
// would make it; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/EKGRecord.h"
#include "ecg/EKGViewModel.h"
#include "ecg/HistoryEKGViewModel.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/TutorialOverlayView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class BloodPressureWithEKGViewDelegate {
 public:
  virtual ~BloodPressureWithEKGViewDelegate() = default;
  virtual void startEKGRecording() = 0;
  virtual void showAddReading() = 0;
  virtual void showBPGuidelines() = 0;
  virtual void showHowToRecordEKG() = 0;
  virtual void showEKGQuickTips() = 0;
  virtual void showEKGReadingGraph(const std::optional<EKGRecord>& record) = 0;
};

// The combined monitor is paired (group "0", included group "593" in an EMEA country, "337"
// elsewhere; active or not, of any app) or has a valid reading. A database that cannot be opened
// counts as no monitor (logged).
bool isDuetraDeviceAvailable();

class EKGBaseView : public platform::ui::View,
                    public platform::ui::TableViewDataSource,
                    public platform::ui::TableViewDelegate,
                    public TutorialOverlayDelegate {
 public:
  static std::shared_ptr<EKGBaseView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 480));
  explicit EKGBaseView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> recordEKGLabel;
  std::shared_ptr<platform::ui::Button> recordEKGBtn;
  std::shared_ptr<platform::ui::View> ekgStartReadingView;
  std::shared_ptr<platform::ui::TableView> ekgWithBpTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<BloodPressureWithEKGViewDelegate> delegate;
  BloodPressureDashboardViewModel bpViewModel;
  std::shared_ptr<EKGViewModel> ekgViewModel = std::make_shared<EKGViewModel>();
  EKGViewType viewType = EKGViewType::bpAndEKG;
  std::function<void()> takeEkgReadingBtnActionBlock;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;

  void layoutSubviews() override;
  // Reloads the readings and the table; the table scrolls to the top 0.2 s later.
  void refresh();
  void getNextTutorialOverlay(bool isDismissed);
  // What the dashboard does to start the tutorial: the shared manager takes this view's model,
  // fills its steps (only unseen ones for data) into the model, and the first step is asked for.
  void startTutorial(TutorialFetchType fetchType);

  void takeEkgReadingBtnAction();
  void startNewEKGReadingLabelClicked();

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;

  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;

 private:
  void build();
  void setRecordLabelText();
  void registerCells();
  void recordNewEKG();
  void scrollToTop();
  void scrollToBottom();
  void observeTutorialOverlays();
  void attachTutorialManager();
  std::shared_ptr<platform::ui::TableViewCell> noReadingCell(platform::ui::TableView& table,
                                                             const char* title);
  void showTutorialOverlay(TutorialOverlayDetailItem item);
  void endTutorial();
  const char* screenName() const;
  // Sends the action's event and calls the delegate; nothing at all without a delegate.
  void forward(const char* action,
               const char* screen,
               const std::function<void(BloodPressureWithEKGViewDelegate&)>& call);
};

}  // namespace vantaline
