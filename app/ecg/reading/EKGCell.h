// EKGCell: one ECG recording on the dashboard (the newest of the stand-alone recorders, with its
// date and a button to the ECG history) or in the daily snapshot (today's newest recording of
// any recorder, without date): a small trace, the determination line and the average heart
// rate. Tapping the trace runs showFullEKGGraphView. On a tablet the card and the trace grow to a
// seventh of the screen height, never below their minimums. EKGNoReadingCell: the dashboard's two
// labels shown without a recording. Both come from the nibs of their class names. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ecg/EKGFileView.h"
#include "ecg/EKGViewModel.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class Button;
class ClassRegistry;
class ImageView;
class Label;
class LayoutConstraint;
class TapGestureRecognizer;
}  // namespace platform::ui

namespace vantaline {

class CustomImageTextColorThemeButton;
class DefaultLabel;

class EKGCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "EKGCell";

  EKGCell();
  static std::shared_ptr<EKGCell> create();

  std::shared_ptr<platform::ui::Label> ekgAverageHeartRateLabel;
  std::shared_ptr<platform::ui::Label> ekgPaiResultLabel;
  std::shared_ptr<EKGFileView> ekgFileView;
  std::shared_ptr<platform::ui::View> backView;
  std::shared_ptr<platform::ui::Label> readingDateLabel;
  std::shared_ptr<platform::ui::Button> howToRecordEKGBtn;
  std::shared_ptr<CustomImageTextColorThemeButton> seeYourTrendButton;
  std::shared_ptr<platform::ui::ImageView> pulseImage;
  std::shared_ptr<platform::ui::LayoutConstraint> backViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> ekgGraphContainerViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> readingDateTopConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> readingDateHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> backViewTopConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> backViewLeadingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> backViewTrailingConstraint;
  EKGViewModel ekgViewModel;
  std::function<void()> howToRecordEKGBtnActionBlock;
  std::function<void()> showFullEKGGraphView;
  double minimumHeightForBackView;
  double minimumHeightForEKGGraph;
  // The cell's accessibility elements in reading order (the dashboard form sets them).
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  // The height of the dashboard form's row: the nib's card with its date above and its buttons
  // below, the card taller on a pad (see adjustHeightsForPad()).
  static double dashboardRowHeight();

  void awakeFromNib() override;
  // The dashboard form: the recording the dashboard chose to show, with its date; without one,
  // the stand-alone recorders' newest recording.
  void configureWithLatestReading(const std::optional<EKGRecord>& shown = std::nullopt);
  // The daily snapshot's form: today's newest recording, without date or how-to button.
  void configureWithTodaysReading();
  // Opens the ECG history of the stand-alone recorders on the cell's navigation controller.
  void seeYourTrendAction();
  void howToRecordEKGBtnAction();
  void tappedOnEKGReadingView();
  const std::shared_ptr<platform::ui::TapGestureRecognizer>& tapRecognizer();

 private:
  void adjustHeightsForPad();
  void showRecording(const EKGRecord& record);
  std::shared_ptr<platform::ui::TapGestureRecognizer> tapRecognizer_;
};

class EKGNoReadingCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "EKGNoReadingCell";

  EKGNoReadingCell();
  static std::shared_ptr<EKGNoReadingCell> create();

  std::shared_ptr<DefaultLabel> descriptionLabel;
  std::shared_ptr<DefaultLabel> titleLabel;
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  void awakeFromNib() override;
};

void registerEKGCellClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
