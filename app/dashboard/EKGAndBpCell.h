// EKGAndBpCell: the dashboard card of the combined blood-pressure and ECG monitor: its latest
// blood-pressure reading (values, classification colour and text, guideline, error icons) with
// its latest ECG recording (trace, date), or the state where only one exists. configure()
// re-reads the database each time and redraws everything; every tap target keeps one recogniser
// however often the cell is configured. The buttons call the owner's closures. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ecg/EKGFileView.h"
#include "ecg/EKGViewModel.h"
#include "ecg/dashboard/EKGCombinedCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace vantaline {

class EKGAndBpCell : public EKGCombinedCell {
 public:
  static std::shared_ptr<EKGAndBpCell> create(platform::ui::Rect frame);

  void configure(BloodPressureDashboardViewModel* bpViewModel) override;
  // Lays the card's parts out along the width of its row, and its two buttons under what is
  // shown (the trace, or the blood-pressure part when no trace is drawn).
  void layoutSubviews() override;
  std::shared_ptr<platform::ui::View> guideLinesView() const override { return guideLinesRow; }
  std::shared_ptr<platform::ui::View> bpReadingsStackView() const override {
    return systolicValueLabel;
  }
  std::shared_ptr<platform::ui::View> ekgGraphTargetView() const override {
    return ekgGraphContainerView;
  }

  std::shared_ptr<platform::ui::Label> systolicLabel, systolicValueLabel, systolicUnitLabel;
  std::shared_ptr<platform::ui::Label> diastolicLabel, diastolicValueLabel, diastolicUnitLabel;
  std::shared_ptr<platform::ui::View> bpLevelBackgroundView;
  // The classification row: the category pill and the guideline text beside it, with a margin
  // round them that keeps the pill's corners inside a rounded frame drawn on the row.
  std::shared_ptr<platform::ui::View> guideLinesRow;
  std::shared_ptr<platform::ui::Label> bpLevelLabel, guidelineDisplayLabel;
  std::shared_ptr<platform::ui::Button> bpLevelButton;
  std::shared_ptr<platform::ui::ImageView> movementErrorImageView, heartBeatIcon, cuffWrapImageView;
  std::shared_ptr<platform::ui::View> ekgGraphContainerView;
  double graphContainerViewHeightConstraint = 0;
  std::shared_ptr<EKGFileView> ekgFileView;
  std::shared_ptr<platform::ui::Label> ekgLabel, bpmLabel, instructionBPAndEKGLabel;
  std::shared_ptr<platform::ui::ImageView> pulseImage;
  std::shared_ptr<platform::ui::View> dashLineView, noReadingView;
  std::shared_ptr<platform::ui::Label> readingDateTimeLabel;
  std::shared_ptr<platform::ui::ImageView> backgroundImageView;
  std::shared_ptr<platform::ui::Button> manualReadingButton, howToRecordEKGBtn, quickTipButton;
  std::vector<std::shared_ptr<platform::ui::View>> accessibilityElements;

  double minimumHeightForEKGGraph = 113;
  EKGViewModel ekgViewModel;
  bool isOnlyEkgReadingShown = false;

  // Pushes the ECG history on the navigation of the screen that shows the cell.
  void heartImageTapped();
  void showMovementErrorAlert();
  void showIrregularHeartBeatAlert();
  void showCuffWrapAlert();

 private:
  void build();
  void showEKG(const EKGRecord& record);
  void showNoBloodPressureMessage();
  void showBloodPressureState(bool noReading);
  void setUpAccessibility();
  void hideTrace();
  void setTapTarget(platform::ui::View& view, std::function<void(EKGAndBpCell&)> action);
};

}  // namespace vantaline
