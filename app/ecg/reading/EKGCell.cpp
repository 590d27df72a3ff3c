/*
 * Fills the ECG card from a recording and routes its taps. A cell is made from its nib, which
 * connects the outlets declared by name in the constructor; awakeFromNib() then attaches the tap
 * recognizer to the trace. One of two configure methods picks the recording through ekgViewModel,
 * sets the tablet heights, and shares showRecording() for the result texts. Outlets are mostly
 * checked before use, so a nib may leave some unconnected.
 */
#include "ecg/reading/EKGCell.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/history/HistoryEKGViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/UnderlinedTitle.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace ekgcell {

constexpr const char* kAverageColor = "#53627C";
// The card's least height (the nib's on a phone) and, with the date above it and the buttons
// below, the nib's cell.
constexpr double kPadBackHeight = 267;
constexpr double kPhoneBackHeight = 175;
constexpr double kNibHeight = 240;

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

// One name serves as both the nib's name and the object's. The result is null when the nib's
// object is not a Cell.
template <class Cell>
std::shared_ptr<Cell> fromNib(const char* name) {
  return std::dynamic_pointer_cast<Cell>(
      platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr));
}

}  // namespace ekgcell

// The minimums are 267 and 220 points on a tablet, 175 and 128 elsewhere. The declared names must
// match those in the nib, or the outlet stays null and the action does not fire.
EKGCell::EKGCell()
    : minimumHeightForBackView(ekgcell::isPad() ? ekgcell::kPadBackHeight
                                                : ekgcell::kPhoneBackHeight),
      minimumHeightForEKGGraph(ekgcell::isPad() ? 220 : 128) {
  declareOutlet("ekgAverageHeartRateLabel", ekgAverageHeartRateLabel);
  declareOutlet("ekgPaiResultLabel", ekgPaiResultLabel);
  declareOutlet("ekgFileView", ekgFileView);
  declareOutlet("backView", backView);
  declareOutlet("readingDateLabel", readingDateLabel);
  declareOutlet("howToRecordEKGBtn", howToRecordEKGBtn);
  declareOutlet("seeYourTrendButton", seeYourTrendButton);
  declareOutlet("pulseImage", pulseImage);
  declareOutlet("backViewHeightConstraint", backViewHeightConstraint);
  declareOutlet("ekgGraphContainerViewHeightConstraint", ekgGraphContainerViewHeightConstraint);
  declareOutlet("readingDateTopConstraint", readingDateTopConstraint);
  declareOutlet("readingDateHeightConstraint", readingDateHeightConstraint);
  declareOutlet("backViewTopConstraint", backViewTopConstraint);
  declareOutlet("backViewLeadingConstraint", backViewLeadingConstraint);
  declareOutlet("backViewTrailingConstraint", backViewTrailingConstraint);
  declareAction("seeYourTrendAction:", [this](platform::Object*) { seeYourTrendAction(); });
  declareAction("howToRecordEKGBtnAction:",
                [this](platform::Object*) { howToRecordEKGBtnAction(); });
}

std::shared_ptr<EKGCell> EKGCell::create() {
  return ekgcell::fromNib<EKGCell>(reuseIdentifier);
}

// Made on first use, because shared_from_this() does not work until a shared_ptr owns the cell,
// which rules out the constructor. The handler holds the cell weakly: the cell owns the
// recognizer, and a strong capture would keep both alive for good.
const std::shared_ptr<platform::ui::TapGestureRecognizer>& EKGCell::tapRecognizer() {
  if (!tapRecognizer_) {
    std::weak_ptr<EKGCell> weak = std::static_pointer_cast<EKGCell>(shared_from_this());
    tapRecognizer_ = std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer&) {
          if (auto cell = weak.lock())
            cell->tappedOnEKGReadingView();
        });
  }
  return tapRecognizer_;
}

void EKGCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (ekgFileView)
    ekgFileView->addGestureRecognizer(tapRecognizer());
}

double EKGCell::dashboardRowHeight() {
  using namespace ekgcell;
  if (!isPad())
    return kNibHeight;
  // The same rule as the card height in adjustHeightsForPad(); change both together, or the row
  // and its card no longer fit. A screen 1366 points high gives 195, so the minimum of 267 holds;
  // the seventh takes over above 1869 points.
  const double back =
      std::max(platform::ui::Screen::main().bounds().size.height / 7, kPadBackHeight);
  // 240 - 175 leaves 65 points for the date and the buttons around the card, so a card of 267
  // makes a row of 332.
  return kNibHeight - kPhoneBackHeight + back;
}

// Card and trace each take a seventh of the screen height but have separate minimums: at 1540 to
// 1869 points the trace already grows while the card stays at 267. On a phone the nib's constants
// stand.
void EKGCell::adjustHeightsForPad() {
  if (!ekgcell::isPad())
    return;
  const double h = platform::ui::Screen::main().bounds().size.height / 7;
  if (backViewHeightConstraint)
    backViewHeightConstraint->setConstant(std::max(h, minimumHeightForBackView));
  if (ekgGraphContainerViewHeightConstraint)
    ekgGraphContainerViewHeightConstraint->setConstant(std::max(h, minimumHeightForEKGGraph));
  // Lays out now, so that the trace has its new size when the callers configure it next.
  layoutIfNeeded();
}

// Shared by both forms. A recording without an evaluation leaves both labels as they are.
void EKGCell::showRecording(const EKGRecord& record) {
  const auto evaluation = record.evaluationResult();
  if (!evaluation)
    return;
  if (ekgPaiResultLabel)
    ekgPaiResultLabel->setAttributedText(ekgViewModel.determinationText(record));
  if (ekgAverageHeartRateLabel)
    ekgAverageHeartRateLabel->setAttributedText(
        EKGViewModel::averageHeartRateText(*evaluation, ekgcell::kAverageColor));
}

void EKGCell::configureWithLatestReading(const std::optional<EKGRecord>& shown) {
  // The dashboard hands over the recording it found, which may come from a combined monitor no
  // longer paired: looking again among the stand-alone recorders would leave the card blank.
  if (shown)
    ekgViewModel.latestEKGReading = shown;
  else
    ekgViewModel.loadLatestReadings(false);
  // With no recording at all the cell returns before any view is touched.
  if (!ekgViewModel.latestEKGReading)
    return;
  const EKGRecord record = *ekgViewModel.latestEKGReading;
  adjustHeightsForPad();
  if (ekgFileView)
    ekgFileView->configure(record, 100, 100);
  if (readingDateLabel)
    readingDateLabel->setText(localized("def_last_reading") + ": " +
                              EKGViewModel::ekgDateTimeText(record));
  showRecording(record);
  if (seeYourTrendButton) {
    seeYourTrendButton->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
    seeYourTrendButton->setTitle("  " + localized("def_see_your_trend"),
                                 platform::ui::ControlState::normal);
    // Reads back the title set just above, so it has to come after setTitle().
    setUnderlinedTitle(
        *seeYourTrendButton,
        seeYourTrendButton->titleForState(platform::ui::ControlState::normal).value_or(""));
    seeYourTrendButton->setHidden(false);
  }
  // The how-to link beside it reads as a link in the same style: its words underlined.
  if (howToRecordEKGBtn)
    setUnderlinedTitle(
        *howToRecordEKGBtn,
        howToRecordEKGBtn->titleForState(platform::ui::ControlState::normal).value_or(""));
  if (ekgFileView)
    ekgFileView->accessibilityLabel = localized("def_chart");
  if (pulseImage)
    pulseImage->accessibilityLabel = localized("def_pulse");
  // Listed in the order they are read out: date, result, pulse and rate, then the trace and the
  // two buttons.
  accessibilityElements = {readingDateLabel,         ekgPaiResultLabel, pulseImage,
                           ekgAverageHeartRateLabel, ekgFileView,       seeYourTrendButton,
                           howToRecordEKGBtn};
}

// Strips the card down to its trace and result. Nothing in configureWithLatestReading() shows the
// hidden views again or restores the constraints and border, so a cell used in this form should
// not be switched to the dashboard one.
void EKGCell::configureWithTodaysReading() {
  ekgViewModel.loadLatestEKGReadingForCurrentDate();
  if (!ekgViewModel.latestEKGReadingForCurrentDate)
    return;
  const EKGRecord record = *ekgViewModel.latestEKGReadingForCurrentDate;
  adjustHeightsForPad();
  if (ekgFileView)
    ekgFileView->configure(record, 100, 100);
  if (readingDateLabel) {
    readingDateLabel->setText("");
    readingDateLabel->setHidden(true);
  }
  if (howToRecordEKGBtn)
    howToRecordEKGBtn->setHidden(true);
  // Hiding the date does not give back its space; zeroing its height and the margins lets the card
  // reach the cell's edges.
  for (const auto& constraint :
       {readingDateTopConstraint, backViewTopConstraint, backViewLeadingConstraint,
        backViewTrailingConstraint, readingDateHeightConstraint})
    if (constraint)
      constraint->setConstant(0);
  if (backView)
    setBorderWidth(*backView, 0);
  showRecording(record);
}

void EKGCell::seeYourTrendAction() {
  WQAnalytics::shared().trackAction("EKG_HISTORY_TAP_FROM_DASHBOARD_ACTION", "DASHBOARD_EKG_SCREEN",
                                    {});
  auto history = platform::ui::Storyboard::named(HistoryEKGViewController::storyboardName)
                     ->instantiate<HistoryEKGViewController>(HistoryEKGViewController::identifier);
  if (!history)
    return;
  // Set before the push, so the screen knows its type when it loads.
  history->viewType = EKGViewType::ekg;
  // A cell has no controller of its own, so this climbs to the nearest ancestor view that has one.
  // The search ends there even without a navigation controller, and a cell outside any screen
  // opens nothing.
  for (auto view = superview(); view; view = view->superview())
    if (auto screen = view->owningViewController()) {
      if (auto* navigation = screen->navigationController())
        navigation->pushViewController(history, true);
      return;
    }
}

void EKGCell::howToRecordEKGBtnAction() {
  if (howToRecordEKGBtnActionBlock)
    howToRecordEKGBtnActionBlock();
}

// Reached from the tap recognizer; without a block set by the owner, a tap does nothing.
void EKGCell::tappedOnEKGReadingView() {
  if (showFullEKGGraphView)
    showFullEKGGraphView();
}

EKGNoReadingCell::EKGNoReadingCell() {
  declareOutlet("descriptionLabel", descriptionLabel);
  declareOutlet("titleLabel", titleLabel);
}

std::shared_ptr<EKGNoReadingCell> EKGNoReadingCell::create() {
  return ekgcell::fromNib<EKGNoReadingCell>(reuseIdentifier);
}

// The elements are listed here and not in the constructor, where the outlets are still null.
void EKGNoReadingCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  accessibilityElements = {titleLabel, descriptionLabel};
}

// Lets nib loading create these classes by name. EKGFileView, the trace inside the card, may
// already have been registered by other code, so it is added only when absent.
void registerEKGCellClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<EKGCell>("EKGCell");
  registry.registerClass<EKGNoReadingCell>("EKGNoReadingCell");
  if (!registry.contains("EKGFileView"))
    registry.registerClass<EKGFileView>("EKGFileView");
}

}  // namespace vantaline
