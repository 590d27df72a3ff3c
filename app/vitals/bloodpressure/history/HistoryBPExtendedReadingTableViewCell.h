// HistoryBPExtendedReadingTableViewCell: a row of the extended blood-pressure history list: a
// reading (time, systolic/diastolic and pulse in the category colour, category text, indicator
// icons that open their information pop-ups, manual, nocturnal and AFib-mode labels, the Quorel
// row and its embedded sub-readings, notes, symptoms and what-I-consumed buttons, the ECG button,
// the device icon and the sync-failed button), or a diary day without a reading ("--" and the
// day's symptoms button). A pulse-wave AFib reading is withheld while the region asks for that
// consent: only its time, the AFib icon, the "not displayed" text, the notes button and the
// device icon show.
//
// Rows travel as index paths: the expansion callbacks report the index path of the row that was
// configured last. Each icon keeps one tap recogniser, enabled exactly while its condition holds,
// and a configuration sets every view it may change, so a reused cell shows nothing of an earlier
// row. The layout is the nib "HistoryBPExtendedReadingTableViewCell". Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/UiTypes.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/diary/MyDiaryOptionType.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace vantaline {

class HistoryBPDaySymptoms;
class QuorelView;

class HistoryBPExtendedReadingTableViewCellViewModel {
 public:
  std::optional<platform::ui::IndexPath> modelExpandedTag;
  // The region offers ECG, the reading names an ECG recording and that recording is stored.
  bool hasEKGReading(const std::optional<BloodPressure>& reading) const;
};

// What every row of one list reload shares, asked once for the reload rather than once a row.
struct HistoryBPRowContext {
  // The user's 12- or 24-hour choice.
  std::optional<bool> is24Hour;
  // The readings come from more than one device (the device icon shows).
  bool severalDevices = false;
  // A cloud user who is not fully offline (the sync-failed button may show).
  bool syncOffered = false;

  static HistoryBPRowContext current(const HistoryBloodPressureViewModel* viewModel);
};

class HistoryBPExtendedReadingTableViewCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryBPExtendedReadingTableViewCell";
  static constexpr double quorelArrowAngle = 0.999 * 3.14159265358979323846;
  // The height the row takes `width` wide as it is configured: down to the last line it shows
  // (the icons, the Quorel and diary buttons, the notes link, the open notes text, the sync line,
  // the open Quorel list) and a margin under it. Lays the row out at that width.
  double fittingHeight(double width);

  HistoryBPExtendedReadingTableViewCell();
  static std::shared_ptr<HistoryBPExtendedReadingTableViewCell> create();

  std::shared_ptr<platform::ui::Label> readingsNotDisplayedLabel;
  std::shared_ptr<platform::ui::Label> timeLabel;
  std::shared_ptr<platform::ui::Label> systolicDiastolicValueLabel;
  std::shared_ptr<platform::ui::Label> pulseValueLabel;
  std::shared_ptr<platform::ui::ImageView> ihbErrorImageView;
  std::shared_ptr<platform::ui::ImageView> movementErrorImageView;
  std::shared_ptr<platform::ui::ImageView> heartZoneErrorImageView;
  std::shared_ptr<platform::ui::ImageView> afibDetectionImageView;
  std::shared_ptr<platform::ui::ImageView> cuffWrapImageView;
  std::shared_ptr<platform::ui::Label> manualReadingLabel;
  std::shared_ptr<platform::ui::Button> notesButton;
  std::shared_ptr<platform::ui::Button> editNotesButton;
  std::shared_ptr<platform::ui::Button> ekgReadingButton;
  std::shared_ptr<platform::ui::View> quorelStackView;
  std::shared_ptr<platform::ui::ImageView> quorelArrowImageView;
  std::shared_ptr<platform::ui::Button> quorelButton;
  std::shared_ptr<QuorelView> quorelView;
  std::shared_ptr<platform::ui::LayoutConstraint> quorelViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> symptomsWidthConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> consumedWidthConstraints;
  std::shared_ptr<platform::ui::Button> symptomsButton;
  std::shared_ptr<platform::ui::Button> consumedButton;
  std::shared_ptr<platform::ui::LayoutConstraint> symptomsViewHeightConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> dateLeadingConstraintForBP;
  std::shared_ptr<platform::ui::Label> nocturnalReadingLabel;
  std::shared_ptr<platform::ui::Label> afibModeLabel;
  std::shared_ptr<platform::ui::Label> notesLabel;
  std::shared_ptr<platform::ui::Label> ahaLabel;
  std::shared_ptr<platform::ui::Label> noReadingLabel;
  std::shared_ptr<platform::ui::Button> modelIconButton;
  std::shared_ptr<platform::ui::Label> syncBtnLabel;
  std::shared_ptr<platform::ui::View> syncBtnView;

  std::shared_ptr<HistoryBloodPressureViewModel> historyBloodPressureViewModel;
  std::function<void(std::optional<platform::ui::IndexPath>)> collapseClickActionBlock;
  std::function<void(platform::ui::IndexPath)> collapseNotesClickActionBlock;
  HistoryBPExtendedReadingTableViewCellViewModel viewModel;
  std::function<void(const BloodPressure&)> didPressNotesIcon;
  std::function<void()> didPressEKGReading;
  std::function<void(const BloodPressure&)> deviceModelPressIcon;
  std::function<void()> syncButtonPressed;
  std::optional<BloodPressure> bloodPressureReading;
  std::optional<HistorySymptom> symptomReading;
  // Where a day's symptom record is looked up (the list's per-reload lookup); none: the cell's own.
  HistoryBPDaySymptoms* daySymptoms = nullptr;
  // The list's shared answers for this reload; none: the cell asks itself.
  const HistoryBPRowContext* rowContext = nullptr;

  void awakeFromNib() override;
  // Lines without anything shown take no height; the notes text takes as many lines as it needs;
  // the sync row and the Quorel list follow.
  void layoutSubviews() override;
  void configureReading();
  void configureSymptomsButton(platform::Date date);
  void configureConsumedButton();
  void applyExpansionState(const platform::ui::IndexPath& indexPath,
                           const std::optional<platform::ui::IndexPath>& expandedIndexPath,
                           const std::vector<platform::ui::IndexPath>& expandedNotesIndexPaths);
  void updateQuorelArrow(const platform::ui::IndexPath& indexPath);

  void actionNotesEdit();
  void actionNotesCollapse();
  void actionQuorelCollapse();
  void symptomsButtonAction();
  void consumedButtonAction();
  void ekgReadingButtonAction();
  void didPressNoteIcon();
  void syncButtonPressedAction();
  void showIrregularHeartBeatAlertAction();
  void showMovementErrorAlertAction();
  void showHeartZoneErrorAlertAction();
  void presentAfibDetectionAlert();
  void presentCuffWrapAlert();
  void showDiary(MyDiaryOptionType optionType, const BloodPressure& reading);

  // A pulse-wave ("ppw") reading that detected AFib.
  static bool isPPWAfibReading(const BloodPressure& reading);
  // Selected catalogue plus typed symptoms (or consumed items) of a reading.
  static int64_t selectedSymptomCount(const BloodPressure& reading);
  static int64_t selectedConsumedCount(const BloodPressure& reading);

 private:
  void configureEmpty();
  void configureWithheld(const BloodPressure& reading);
  void configureShown(const BloodPressure& reading, bool withheld);
  void configureDeviceIcon(const BloodPressure& reading);
  void disableIconTaps();
  // Packs the shown indicators and marks of the line under the category from its start.
  void packIconsLine();
  // Places the lines under the category for a row `width` wide; the bottom of the last shown.
  double placeLines(double width);
  // A part's x in its container as the row is laid out left to right, and its setting; then
  // every part placed there, or as far from its container's right edge under a right-to-left
  // appearance.
  double leftToRightX(const platform::ui::View& part) const;
  void setLeftToRightX(platform::ui::View& part, double x);
  void applyLayoutDirection();
  std::vector<std::pair<platform::ui::View*, double>> leftToRightPlaces_;
  std::optional<platform::ui::IndexPath> rowIndexPath_;
  std::unique_ptr<HistoryBPDaySymptoms> ownSymptoms_;
};

void registerHistoryBPExtendedCellClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
