/*
 * Builds and lays out one row of the sleep history list: a header with date, clock times, goal and
 * total sleep, over a drop-down with three movement durations and a link to the night's analysis.
 * The constructor creates the views once, configure() fills them from viewModel, and
 * layoutSubviews() places them by arithmetic. The open state lives in the view model as
 * isCollapseOpen, so toggleExpanded() only flips it and notifies the owner, and
 * applyCollapseState() turns it into an arrow angle and a drop-down height. Set viewModel before
 * configure(), which does nothing without it.
 */
#include "vitals/sleep/history/HistorySleepExtendedReadingTableViewCell.h"

#include <algorithm>
#include <numbers>

#include "base/units/Util.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/sleep/history/SleepHistoryIndividualDayTableViewCell.h"

namespace vantaline {

namespace sleepextendedcell {

using platform::ui::Rect;

constexpr const char* kDark = "#0A1F44";
constexpr const char* kDash = "#E5EFF7";
// The open arrow stops just short of a half turn.
constexpr double kOpenArrowAngle = 0.999 * std::numbers::pi;
constexpr double kCollapseSeconds = 0.2;
// The drop-down's rows and the analysis link below them are all placed in multiples of this
// height.
constexpr double kRowHeight = 32;

// A time without a marker hides the marker label, which layoutSubviews() reads as zero width, so
// the time alone is centred on its column.
void showClock(const std::optional<std::string>& text,
               platform::ui::Label& time,
               platform::ui::Label& marker) {
  const SleepClockParts parts = sleepClockParts(text);
  time.setText(parts.time);
  marker.setText(parts.marker);
  marker.setHidden(parts.marker.empty());
}

}  // namespace sleepextendedcell

namespace sec = sleepextendedcell;

// Splits at blanks and keeps the first and last parts: "10:45 PM" gives "10:45" and "PM", while
// "22:45" is a single part and gives an empty marker. Anything between the two is dropped, and a
// missing text gives "--" with no marker.
SleepClockParts sleepClockParts(const std::optional<std::string>& text) {
  if (!text)
    return {"--", ""};
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t blank = text->find(' ', start);
    // On the last part blank is npos, which substr takes as "up to the end"; parts therefore has
    // at least one element, even for an empty text, and front() is valid.
    parts.push_back(text->substr(start, blank == std::string::npos ? blank : blank - start));
    if (blank == std::string::npos)
      break;
    start = blank + 1;
  }
  return {parts.front(), parts.size() >= 2 ? parts.back() : ""};
}

// Only a missing value becomes "--"; zero minutes is a real duration and goes through
// durationText().
std::string sleepDurationText(std::optional<int64_t> minutes) {
  return minutes ? durationText(*minutes) : "--";
}

HistorySleepExtendedReadingTableViewCell::HistorySleepExtendedReadingTableViewCell() {
  auto& content = *contentView();
  sleepDateValueLabel = addSleepRowLabel(content, fontNamed("Lato-Bold", 12));
  sleepStartTimeLabel = addSleepRowLabel(content, WQFonts::latoRegular(20));
  sleepStartTimeFormatLabel = addSleepRowLabel(content, WQFonts::latoRegular(12));
  sleepEndTimeLabel = addSleepRowLabel(content, WQFonts::latoRegular(20));
  sleepEndTimeFormatLabel = addSleepRowLabel(content, WQFonts::latoRegular(12));
  goalAchievedValueLabel = addSleepRowLabel(content, fontNamed("Lato-Black", 28));
  goalAchievedValueLabel->setTextAlignment(platform::graphics::TextAlignment::right);
  totalSleepTimeLabel = addSleepRowLabel(content, WQFonts::latoRegular(14));
  collapseButton = std::make_shared<platform::ui::Button>(sec::Rect(0, 0, 36, 36));
  collapseButton->setImage(platform::ui::imageNamed("DownArrow"));
  collapseButton->accessibilityIdentifier = "sleepExtendedRowArrow";
  content.addSubview(collapseButton);
  // The header's line must be added first: layoutSubviews() takes the front of dashedGridLines as
  // the header's and elements 1 to 3 as those of the drop-down rows.
  dashedGridLines.push_back(addSleepRowDashedLine(content));

  dropDownView = std::make_shared<platform::ui::View>(sec::Rect(0, topHeight, 375, 0));
  // The drop-down's contents keep their full-size frames when its height is 0, so clipping is what
  // hides them while it opens and closes.
  dropDownView->setClipsToBounds(true);
  content.addSubview(dropDownView);
  auto& drop = *dropDownView;
  const auto title = WQFonts::latoRegular(14);
  const auto value = fontNamed("Lato-Bold", 16);
  asleepTimeTitleLabel = addSleepRowLabel(drop, title);
  asleepTimeValueLabel = addSleepRowLabel(drop, value);
  highMovementTitleLabel = addSleepRowLabel(drop, title);
  highMovementValueLabel = addSleepRowLabel(drop, value);
  lowMovementTitleLabel = addSleepRowLabel(drop, title);
  lowMovementValueLabel = addSleepRowLabel(drop, value);
  // One help button and one line per drop-down row, in row order; the handlers below and
  // layoutSubviews() pair them by index.
  for (int i = 0; i < 3; ++i) {
    auto help = std::make_shared<platform::ui::Button>(sec::Rect(0, 0, 24, 24));
    help->setImage(platform::ui::imageNamed("information_point"));
    drop.addSubview(help);
    questionMarkButtons.push_back(help);
    dashedGridLines.push_back(addSleepRowDashedLine(drop));
  }
  sleepAnalysisButton = std::make_shared<platform::ui::Button>(sec::Rect(0, 0, 200, 30));
  sleepAnalysisButton->setTitleColor(colorFromHexString("#0168B5", 1));
  sleepAnalysisButton->accessibilityIdentifier = "sleepExtendedRowAnalysis";
  sleepAnalysisButton->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::left;
  drop.addSubview(sleepAnalysisButton);
  arrowImageView = std::make_shared<platform::ui::ImageView>(sec::Rect(0, 0, 12, 12));
  drop.addSubview(arrowImageView);

  // A plain pointer is captured because the cell owns its buttons and they own their handlers; a
  // shared pointer would keep the cell alive for good.
  auto* self = this;
  collapseButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                            [self](platform::ui::Control&) { self->toggleExpanded(); });
  sleepAnalysisButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                 [self](platform::ui::Control&) { self->openSleepAnalysis(); });
  // The order must match the rows in layoutSubviews(), asleep, high and then low movement, or a
  // help button would explain its neighbour's value.
  const SleepMovementInfo infos[] = {SleepMovementInfo::asleep, SleepMovementInfo::highMovement,
                                     SleepMovementInfo::lowMovement};
  for (size_t i = 0; i < questionMarkButtons.size(); ++i)
    questionMarkButtons[i]->addTarget(
        platform::ui::ControlEvent::touchUpInside,
        [info = infos[i]](platform::ui::Control&) { showSleepMovementInfo(info); });

  // As the nib wakes.
  asleepTimeTitleLabel->setText(localized("asleep_time_label") + ":");
  highMovementTitleLabel->setText(localized("high_movement_label") + ":");
  lowMovementTitleLabel->setText(localized("low_movement_label") + ":");
  sleepAnalysisButton->setTitle(localized("def_sleep_analysis"));
  const bool rightToLeft = themedviews::appearanceIsRightToLeft();
  if (rightToLeft && sleepAnalysisButton->contentHorizontalAlignment !=
                         platform::ui::ContentHorizontalAlignment::center) {
    sleepAnalysisButton->contentHorizontalAlignment =
        platform::ui::ContentHorizontalAlignment::right;
    sleepAnalysisButton->setSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::forceRightToLeft);
  }
  // The arrow is mirrored for right-to-left appearance, and only when the image was found.
  auto arrow = platform::ui::imageNamed("NightDashboardTellUsAccessoryMark");
  if (arrow && rightToLeft)
    arrow = themedviews::horizontallyFlipped(*arrow);
  arrowImageView->setImage(arrow);
}

void HistorySleepExtendedReadingTableViewCell::configure() {
  if (!viewModel)
    return;
  const SingleSleepViewModel& night = *viewModel;
  // Visibility is set before the animation starts, so an opening drop-down can be seen while it
  // grows.
  dropDownView->setHidden(!night.isCollapseOpen);
  platform::ui::View::animate(sec::kCollapseSeconds, [this] { applyCollapseState(); });

  sleepDateValueLabel->setText(night.sleepDateDisplayString);
  // The font is set for both cases since a reused cell keeps the one from its last night: the "--"
  // placeholder is large like the goal's, a real date small.
  sleepDateValueLabel->setFont(night.sleepDateDisplayString == "--" ? fontNamed("Lato-Black", 28)
                                                                    : fontNamed("Lato-Bold", 12));
  sec::showClock(night.sleepStartTimeDisplayString, *sleepStartTimeLabel,
                 *sleepStartTimeFormatLabel);
  sec::showClock(night.sleepEndTimeDisplayString, *sleepEndTimeLabel, *sleepEndTimeFormatLabel);

  const std::optional<std::string> goal = night.goalAchievedText();
  // Both a missing goal text and the text "--" end in the same plain dark placeholder; any other
  // text gets the goal styling.
  if (goal && *goal != "--")
    goalAchievedValueLabel->setAttributedText(goalAchievedAttributedText(*goal));
  else
    goalAchievedValueLabel->setAttributedText(platform::graphics::AttributedString(
        "--", {fontNamed("Lato-Black", 28), colorFromHexString(sec::kDark, 1)}));
  totalSleepTimeLabel->setText(night.totalSleepTimeText());

  asleepTimeValueLabel->setText(sleepDurationText(night.asleepTime));
  highMovementValueLabel->setText(sleepDurationText(night.highMovementTime));
  lowMovementValueLabel->setText(sleepDurationText(night.lowMovementTime));
  for (const auto& line : dashedGridLines)
    drawDashedLine(*line, colorFromHexString(sec::kDash, 1), false);
  // The widths of the clock labels depend on the texts just set, so the row has to be laid out
  // again after the pass made in applyCollapseState().
  setNeedsLayout();
}

// Without a view model the row counts as closed.
void HistorySleepExtendedReadingTableViewCell::applyCollapseState() {
  const bool open = viewModel && viewModel->isCollapseOpen;
  collapseButton->setTransform(
      open ? platform::graphics::AffineTransform::rotation(sec::kOpenArrowAngle)
           : platform::graphics::AffineTransform::identity());
  // layoutSubviews() reads this height for the drop-down's frame, so it is set before the call
  // below. That call is direct, not deferred, so that the frames change inside the animation block
  // of configure().
  dropDownHeightConstraint = open ? dropDownOpenHeight : 0;
  dropDownView->setHidden(!open);
  layoutSubviews();
}

void HistorySleepExtendedReadingTableViewCell::toggleExpanded() {
  if (!viewModel)
    return;
  // Only the flag changes here. The arrow and the drop-down follow when configure() or
  // applyCollapseState() next runs, so the block is the owner's cue to refresh the row.
  viewModel->isCollapseOpen = !viewModel->isCollapseOpen;
  if (collapseClickActionBlock)
    collapseClickActionBlock();
}

void HistorySleepExtendedReadingTableViewCell::openSleepAnalysis() {
  // A night without chart entries has nothing to plot, so its link does not respond.
  if (sleepAnalysisButtonClickActionBlock && viewModel && !viewModel->sleepDataChartEntries.empty())
    sleepAnalysisButtonClickActionBlock();
}

void HistorySleepExtendedReadingTableViewCell::showAsleepTimeInfo() {
  showSleepMovementInfo(SleepMovementInfo::asleep);
}

void HistorySleepExtendedReadingTableViewCell::showHighMovementInfo() {
  showSleepMovementInfo(SleepMovementInfo::highMovement);
}

void HistorySleepExtendedReadingTableViewCell::showLowMovementInfo() {
  showSleepMovementInfo(SleepMovementInfo::lowMovement);
}

void HistorySleepExtendedReadingTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double width = std::max(0.0, contentView()->bounds().width());
  // The rows keep the side margins of the sleep-analysis link below them, so all start in line.
  const double m = sleepAnalysisLeadingConstraint;
  // The clamps to zero here and on width keep a row that is narrower than its margins from getting
  // negative widths.
  const double inner = std::max(0.0, width - m - sleepAnalysisTrailingConstraint);
  sleepDateValueLabel->setFrame(sec::Rect(m, 8, inner * 0.6, 32));
  goalAchievedValueLabel->setFrame(sec::Rect(m + inner * 0.6, 8, inner * 0.4, 32));
  // The start and end times stand under the list's Start and End headings: the second and third
  // of four equal columns inside 8-point margins. Each marker follows its time, the pair centred
  // on its column.
  const double column = std::max(0.0, width - 16) / 4;
  // For a width of 375 a column is 359 / 4 = 89.75 points, so the start time is centred at 8 +
  // 134.625 = 142.625 and the end time one column further, at 232.375.
  double centre = 8 + column * 1.5;
  for (const auto& [time, marker] : {std::pair{sleepStartTimeLabel, sleepStartTimeFormatLabel},
                                     std::pair{sleepEndTimeLabel, sleepEndTimeFormatLabel}}) {
    const double timeWidth = themedviews::textWidth(time->text(), time->font()) + 2;
    const double markerWidth =
        marker->isHidden() ? 0 : themedviews::textWidth(marker->text(), marker->font()) + 2;
    // The 3-point gap counts only with a visible marker. A time 50 wide with a marker 20 wide
    // makes a pair of 73, so the time begins 36.5 points left of the centre.
    const double x = centre - (timeWidth + (markerWidth > 0 ? 3 + markerWidth : 0)) / 2;
    time->setFrame(sec::Rect(x, 42, timeWidth, 28));
    marker->setFrame(sec::Rect(x + timeWidth + 3, 50, markerWidth, 18));
    centre += column;
  }
  collapseButton->setFrame(sec::Rect(width - 48, 40, 36, 36));
  totalSleepTimeLabel->setFrame(sec::Rect(m, 76, inner - 40, 24));
  dashedGridLines.front()->setFrame(sec::Rect(m, topHeight - 1, inner, 1));
  // A closed row has height 0 here, an open one dropDownOpenHeight, as applyCollapseState() left
  // it.
  dropDownView->setFrame(sec::Rect(0, topHeight, width, dropDownHeightConstraint));
  const std::shared_ptr<platform::ui::Label> rows[][2] = {
      {asleepTimeTitleLabel, asleepTimeValueLabel},
      {highMovementTitleLabel, highMovementValueLabel},
      {lowMovementTitleLabel, lowMovementValueLabel}};
  // Each row splits at half the inner width: the title stops 10 points before it, the 24-point
  // help button begins 4 points before it and ends 20 past it, and the value starts 8 points after
  // the button.
  const double titleWidth = inner * 0.5;
  for (size_t i = 0; i < 3; ++i) {
    const double y = sec::kRowHeight * static_cast<double>(i);
    rows[i][0]->setFrame(sec::Rect(m, y + 4, titleWidth - 10, 24));
    questionMarkButtons[i]->setFrame(sec::Rect(m + titleWidth - 4, y + 4, 24, 24));
    rows[i][1]->setFrame(sec::Rect(m + titleWidth + 28, y + 4, inner - titleWidth - 28, 24));
    // Index 0 is the header's line, hence the shift by one.
    dashedGridLines[i + 1]->setFrame(sec::Rect(m, y + sec::kRowHeight, inner, 1));
  }
  const double analysisWidth =
      std::max(0.0, width - sleepAnalysisLeadingConstraint - sleepAnalysisTrailingConstraint);
  // The link starts 8 points under the third row, at 3 * 32 + 8 = 104, and leaves 20 points at its
  // right for the arrow. The arrow's top at 113 puts both centres at 119.
  sleepAnalysisButton->setFrame(
      sec::Rect(sleepAnalysisLeadingConstraint, sec::kRowHeight * 3 + 8, analysisWidth - 20, 30));
  arrowImageView->setFrame(sec::Rect(sleepAnalysisLeadingConstraint + analysisWidth - 14,
                                     sec::kRowHeight * 3 + 17, 12, 12));
  // The dashes are drawn again because the lines' frames have just been set and may have a new
  // width.
  for (const auto& line : dashedGridLines)
    drawDashedLine(*line, colorFromHexString(sec::kDash, 1), false);
}

}  // namespace vantaline
