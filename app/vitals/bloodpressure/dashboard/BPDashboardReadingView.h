// BPDashboardReadingView: the upper block of the dashboard's blood-pressure tile. With a latest
// reading it shows systolic, diastolic and pulse in the colour of the reading's guideline
// category, the category on a band of that colour, a heart behind the values (dark for a
// nocturnal reading, measurement modes 2 to 4), the guideline in force ("ESH" spelled "E S H" to
// VoiceOver, every other guideline "A H A") and, outside North America and on a day that already
// has a reading, how many of the two morning and two evening readings of the current windows are
// still needed. Without any reading it shows the numbered first-reading instructions.
//
// The host sets latestReading and viewModel and calls showReading(), updateRequiredReadings() and
// setupView() in that order, or showNoReading(). The guideline band and the window edit button
// lead back to the host through the delegate. showRequiredReadingsOverlay() explains the window
// block with a tutorial overlay while the dashboard screen is on top. Built in code. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "settings/TutorialOverlayView.h"
#include "ui/DashboardCard.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureDashboardViewModel;

class BPDashboardReadingViewDelegate {
 public:
  virtual ~BPDashboardReadingViewDelegate() = default;
  virtual void showBloodPressureGuidelines() = 0;
  virtual void showMorningEveningPopUp() = 0;
};

class BPDashboardReadingView : public platform::ui::View,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate,
                               public TutorialOverlayDelegate {
 public:
  // The most the host gives the instructions block when there is no reading.
  static constexpr double instructionViewHeight = 530;
  // The height the instructions take as last laid out (title, steps, the line pointing at the
  // add button), at most instructionViewHeight: the host puts the add button right under it.
  double noReadingHeight() const;
  // The height a reading takes: the window block when it shows, the category band, the values
  // with the heart and a little room under them.
  double readingHeight() const;

  // Builds the content; call setupView() once the view is shared (create() does).
  static std::shared_ptr<BPDashboardReadingView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 300));
  explicit BPDashboardReadingView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::View> dashedSeparatorView;
  std::shared_ptr<platform::ui::Label> systolicLabel;
  std::shared_ptr<platform::ui::Label> systolicValueLabel;
  std::shared_ptr<platform::ui::Label> systolicUnitLabel;
  std::shared_ptr<platform::ui::Label> diastolicLabel;
  std::shared_ptr<platform::ui::Label> diastolicValueLabel;
  std::shared_ptr<platform::ui::Label> diastolicUnitLabel;
  std::shared_ptr<platform::ui::Label> pulseLabel;
  std::shared_ptr<platform::ui::Label> pulseValueLabel;
  std::shared_ptr<platform::ui::Label> pulseUnitLabel;
  std::shared_ptr<platform::ui::View> bpDetailsStackView;
  std::shared_ptr<platform::ui::Label> guidelinesDisplayLabel;
  std::shared_ptr<platform::ui::ImageView> backgroundImageView;
  std::shared_ptr<platform::ui::Label> bpLevelLabel;
  std::shared_ptr<platform::ui::View> noReadingDisplayView;
  std::shared_ptr<platform::ui::View> bpLevelBackgroundView;
  std::shared_ptr<platform::ui::View> requiredReadingsView;
  std::shared_ptr<platform::ui::View> guidelinesStatusView;
  std::shared_ptr<platform::ui::LayoutConstraint> bpLevelViewTopConstraint;
  std::shared_ptr<platform::ui::View> morningView;
  std::shared_ptr<platform::ui::View> eveningView;
  std::shared_ptr<platform::ui::Label> morningLabel;
  std::shared_ptr<platform::ui::Label> eveningLabel;
  std::vector<std::shared_ptr<platform::ui::ImageView>> morningReadingStatusImages;
  std::vector<std::shared_ptr<platform::ui::ImageView>> eveningReadingStatusImages;
  std::shared_ptr<platform::ui::Label> morningRequiredReadingsCountLabel;
  std::shared_ptr<platform::ui::Label> eveningRequiredReadingsCountLabel;
  std::shared_ptr<platform::ui::View> verticalSeparatorView;
  std::shared_ptr<platform::ui::LayoutConstraint> bpLevelHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> guideLinesLabelHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> morningEveningEditButtonConstraint;
  std::shared_ptr<platform::ui::Button> bpLevelButton;
  std::shared_ptr<platform::ui::Button> morningEveningEditButton;
  std::shared_ptr<platform::ui::TableView> instructionsTableView;
  std::shared_ptr<platform::ui::Label> takeFirstReadingLabel;
  std::shared_ptr<platform::ui::Label> tapOnButtonBelowLabel;

  std::optional<BloodPressure> latestReading;
  std::shared_ptr<BloodPressureDashboardViewModel> viewModel;
  std::shared_ptr<platform::ui::LayoutConstraint> instructionHeightConstraint;
  int minimumRequiredReadings = 2;
  std::weak_ptr<BPDashboardReadingViewDelegate> delegate;
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  // The card's size when the required-readings step was placed: a layout at another size (the
  // pad turned) places it again.
  platform::ui::Size requiredReadingsOverlayPlacedForSize;
  bool isTutorialShown = false;

  void layoutSubviews() override;
  void setupView();
  void showReading();
  void showNoReading();
  void updateRequiredReadings();
  void showRequiredReadingsOverlay();
  void didDismissOverlay() override;
  // The taps of the guideline band and label, and of the window edit button.
  void showGuidelines();
  void editMorningEveningWindows();

  int numberOfRowsInSection(platform::ui::TableView& table, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  // A step is as tall as its lines (at least the table's row height).
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;

 private:
  // The first reading's steps in a table of that width, as their rows show them.
  double firstReadingStepsHeight(double width) const;
  void buildContent();
  void layoutContent();
  void countWindow(platform::Date start,
                   platform::Date end,
                   platform::ui::Label& countLabel,
                   const std::vector<std::shared_ptr<platform::ui::ImageView>>& images);
  bool tapsWired_ = false;
};

}  // namespace vantaline
