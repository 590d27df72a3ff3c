// ReadingsView: the reading block above the graph of the dashboard's blood-pressure tile. It shows
// the view model's selected reading (systolic and diastolic in the category colour, pulse, each
// with its unit), its date and time ("Last reading: " before them for the newest valid reading),
// a marker for a reading typed by hand, alert icons for body movement, irregular heartbeat and
// cuff position (each opening an information pop-up), a notes icon, and the buttons that tag the
// day, add a reading, open the videos and explain the reading, which go to the delegate. Without a
// selected reading the values read "-- " and the date line "Last reading: --".
//
// The hosts call updateTagYourDay() and updateReading() whenever the selection or the day
// changes; each alert icon carries one tap recogniser, however often it is refreshed. Built in
// code. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "ui/DashboardCard.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureDashboardViewModel;
class SystolicDiastolicLabel;

class ReadingsViewDelegate {
 public:
  virtual ~ReadingsViewDelegate() = default;
  virtual void showTellUsAboutYourDay() = 0;
  virtual void showUnderstandYourReading() = 0;
  virtual void showVideos() = 0;
  // The manual entry; nothing unless the owner opens it.
  virtual void showAddReading() {}
  virtual void showAddNotes(const BloodPressure& reading) = 0;
};

class ReadingsView : public platform::ui::View {
 public:
  static constexpr double alertIconWidth = 35;
  static constexpr double readingViewHeight = 86;
  static constexpr double readingViewHeightPadLandscape = 100;
  static constexpr double manualReadingViewHeight = 100;
  static constexpr double manualReadingViewHeightPadLandscape = 120;

  // Builds the content and runs setupView() (the view must be shared for its taps).
  static std::shared_ptr<ReadingsView> create(
      const std::shared_ptr<BloodPressureDashboardViewModel>& viewModel,
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 190));
  explicit ReadingsView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Button> videoButton;
  std::shared_ptr<platform::ui::Button> addReadingButton;
  std::shared_ptr<platform::ui::Label> readingDateTimeLabel;
  std::shared_ptr<platform::ui::Label> manualReadingLabel;
  std::shared_ptr<SystolicDiastolicLabel> systolicLabel;
  std::shared_ptr<SystolicDiastolicLabel> diastolicLabel;
  std::shared_ptr<platform::ui::Label> pulseLabel;
  std::shared_ptr<platform::ui::View> tagYourDayView;
  std::shared_ptr<platform::ui::LayoutConstraint> readingViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> tellUsYourDayButtonHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> movementErrorWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> ihbWidthConstraint;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> heartZoneViewWidthConstraint;
  std::shared_ptr<platform::ui::ImageView> heartBeatIcon;
  std::shared_ptr<platform::ui::ImageView> movementErrorImageView;
  std::shared_ptr<platform::ui::View> movementErrorView;
  std::shared_ptr<platform::ui::View> ihbView;
  std::shared_ptr<platform::ui::View> heartZoneView;
  std::shared_ptr<platform::ui::View> notesView;
  std::shared_ptr<platform::ui::ImageView> notesImageView;
  std::shared_ptr<platform::ui::Label> readingAppTypeLabel;
  std::shared_ptr<platform::ui::Button> tellUsAboutYourDayButton;
  std::shared_ptr<platform::ui::Button> understandYourReadingButton;
  std::weak_ptr<ReadingsViewDelegate> delegate;
  std::shared_ptr<BloodPressureDashboardViewModel> bloodPressureViewModel;

  void layoutSubviews() override;
  void setupView();
  void updateSpacing();
  void updateTagYourDay();
  void updateReading();
  void updateDateTime(const BloodPressure& reading);
  void updateReadingViewHeight();
  void showMovementError(bool show);
  void showIrregularHeartbeat(bool show);

  // The taps.
  void tellUsAboutYourDayAction();
  void understandYourReadingAction();
  void videoAction();
  void addReadingAction();
  void notesAction();
  void didPressHeartZoneErrorIcon();
  void showMovementErrorAlert();
  void showIrregularHeartBeatAlert();

 private:
  void buildContent();
  void showAlertIcon(platform::ui::View& icon,
                     platform::ui::LayoutConstraint& width,
                     bool show,
                     void (ReadingsView::*action)());
};

}  // namespace vantaline
