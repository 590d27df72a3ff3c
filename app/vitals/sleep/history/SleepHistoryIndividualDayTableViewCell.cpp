/*
 * Builds, fills and lays out one night's row of a list, with the texts and help pop-ups that
 * belong to it. The constructor makes the views and wires the buttons once; after that configure()
 * copies the night in viewModel into them and layoutSubviews() places them. The arrow only flips
 * isCollapseOpen in the shared night and calls collapseClickActionBlock, so the row shows the new
 * state once configure() runs again. The help buttons end in the free function
 * showSleepMovementInfo(), which needs no cell and picks its message by the selected country.
 */
#include "vitals/sleep/history/SleepHistoryIndividualDayTableViewCell.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

#include "base/AnalyticsEvents.h"
#include "base/units/Util.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace sleepdaycell {

using platform::ui::Rect;

constexpr const char* kDark = "#0A1F44";
constexpr const char* kDash = "#E5EFF7";
constexpr const char* kScreen = "HISTORY_SLEEP";
// The open arrow stops just short of a half turn.
constexpr double kOpenArrowAngle = 0.999 * std::numbers::pi;
constexpr double kArrowSeconds = 0.2;
// The open part: the goal line and three value rows, then the analysis link, clear of the
// dashed line that ends the row as a closed row's line does.
constexpr double kRowHeight = 30;
// Four rows of 30 take 120, the link runs from 122 to 148 and the closing line lies at 159. With
// closedHeight 95 this adds up to the 255 that rowHeight() returns for an open row, so change them
// together.
constexpr double kDropHeight = 160;

// One pop-up's two alternative message keys, its title key and its analytics event. regionKey
// holds a whole English sentence, and that sentence is itself the key given to localized(), so
// editing one character changes the lookup.
struct InfoTexts {
  const char* hintKey;
  const char* regionKey;
  const char* titleKey;
  const char* event;
};

// The texts are function statics, so the returned reference stays valid after the call.
const InfoTexts& infoTexts(SleepMovementInfo info) {
  static const InfoTexts asleep{
      "asleep_time_hint_message",
      "No movement corresponds to Restless level \"0\".The graph shows how the \u201cHigh, Low, No "
      "movement\u201d is transitioning. When \u201cHigh movement\u201d is continuous, it may be "
      "awakening state.(The division of movement level is \"0\uff5e2\". For more information, "
      "please consult your instruction manual).",
      "asleep_time_label", "HISTORY_SLEEP_ASLEEP_TIME_POP_UP_ACTION"};
  static const InfoTexts high{
      "high_movement_hint_message",
      "High movement corresponds to Restless level \"2\".The graph shows how the \u201cHigh, Low, "
      "No movement\u201d is transitioning. When \u201cHigh movement\u201d is continuous, it may be "
      "awakening state.(The division of movement level is \"0\uff5e2\". For more information, "
      "please consult your instruction manual).",
      "high_movement_label", "HISTORY_SLEEP_HIGH_MOVEMENT_ACTION"};
  static const InfoTexts low{
      "low_movement_hint_message",
      "Low movement corresponds to Restless level \"1\".The graph shows how the \u201cHigh, Low, "
      "No movement\u201d is transitioning. When \u201cHigh movement\u201d is continuous, it may be "
      "awakening state.(The division of movement level is \"0\uff5e2\". For more information, "
      "please consult your instruction manual).",
      "low_movement_label", "HISTORY_SLEEP_LOW_MOVEMENT_ACTION"};
  switch (info) {
    case SleepMovementInfo::asleep:
      return asleep;
    case SleepMovementInfo::highMovement:
      return high;
    case SleepMovementInfo::lowMovement:
      return low;
  }
  // Reached only by a value outside the three enumerators.
  return asleep;
}

// Reads the screen on every call and stores nothing, so a caller must ask again after a rotation.
bool tabletInLandscape() {
  return !mainScreenIsPhone() && isLandscapeOrientation(platform::ui::Screen::main().orientation());
}

}  // namespace sleepdaycell

namespace sdc = sleepdaycell;

// The frame is a placeholder; in this cell layoutSubviews() gives each label its real one.
std::shared_ptr<platform::ui::Label> addSleepRowLabel(platform::ui::View& parent,
                                                      const platform::graphics::Font& font) {
  auto made = std::make_shared<platform::ui::Label>(sdc::Rect(0, 0, 100, 20));
  made->setFont(font);
  made->setTextColor(colorFromHexString(sdc::kDark, 1));
  parent.addSubview(made);
  return made;
}

// The view is plain until drawDashedLine() is called on it, which configure() and layoutSubviews()
// both do.
std::shared_ptr<platform::ui::View> addSleepRowDashedLine(platform::ui::View& parent) {
  auto line = std::make_shared<platform::ui::View>(sdc::Rect(0, 0, 100, 1));
  parent.addSubview(line);
  return line;
}

// Zero counts as a real duration and goes to durationText(); only a missing or negative value
// gives the dashes.
SleepMinutesTexts sleepMinutesTexts(std::optional<int64_t> minutes) {
  // The duration whole in the value, written as the night's total; the unit label stays empty.
  if (!minutes || *minutes < 0)
    return {"--", ""};
  return {durationText(*minutes), ""};
}

// Both parts must be present, though either may be zero. 7 hours and 5 minutes become 7 * 60 + 5 =
// 425 minutes; the hours are widened first so that the product is computed in 64 bits.
std::string sleepHistoryTotalText(const SleepDetailsViewModel& night) {
  const std::string title = localized("overview_total_sleep_time");
  if (!night.sleepTimeHours || !night.sleepTimeMinuites)
    return title + ": --";
  return title + ": " +
         durationText(int64_t{*night.sleepTimeHours} * 60 + *night.sleepTimeMinuites);
}

std::string sleepMovementInfoMessageKey(SleepMovementInfo info,
                                        const std::optional<std::string>& country) {
  const auto& texts = sdc::infoTexts(info);
  // Tested before the list, so an EMEA country keeps the hint key whatever region its entry names.
  // The check for no country also makes the dereference in the loop valid.
  if (UserProfileManager::isEMEACountry(country) || !country)
    return texts.hintKey;
  const auto countries = RegionSettingsManager::shared().sortedCountryList();
  // The first entry with the country's code decides. Without a list, or with a code that is not in
  // it, the hint key is returned.
  if (countries)
    for (const Country& entry : *countries)
      if (entry.countryCode == *country)
        return entry.regionCode == "AS" ? texts.regionKey : texts.hintKey;
  return texts.hintKey;
}

// The order in which lines and help buttons are pushed is a contract with layoutSubviews(), which
// finds them by position and not by name.
SleepHistoryIndividualDayTableViewCell::SleepHistoryIndividualDayTableViewCell() {
  auto& content = *contentView();
  totalSleepTimeValueLabel = addSleepRowLabel(content, fontNamed("Lato-Bold", 16));
  sleepStartTimeLabel = addSleepRowLabel(content, WQFonts::latoRegular(20));
  sleepEndTimeLabel = addSleepRowLabel(content, WQFonts::latoRegular(20));
  sleepEndTimeLabel->setTextAlignment(platform::graphics::TextAlignment::right);
  iphoneCollapseView = std::make_shared<platform::ui::View>(sdc::Rect(0, 0, 44, 44));
  ipadCollapseView = std::make_shared<platform::ui::View>(sdc::Rect(0, 0, 44, 44));
  iPhoneCollapseButton = std::make_shared<platform::ui::Button>(sdc::Rect(4, 4, 36, 36));
  iPadCollpaseButton = std::make_shared<platform::ui::Button>(sdc::Rect(4, 4, 36, 36));
  iPhoneCollapseButton->accessibilityIdentifier = "sleepHistoryDayArrow";
  // Both arrows get the same image and later the same handler; only the phone's area stays visible
  // after construction.
  for (const auto& [area, arrow] : {std::pair{iphoneCollapseView, iPhoneCollapseButton},
                                    std::pair{ipadCollapseView, iPadCollpaseButton}}) {
    arrow->setImage(platform::ui::imageNamed("DownArrow"));
    area->addSubview(arrow);
    content.addSubview(area);
  }
  // Must stay the first line pushed: layoutSubviews() takes front() as the line that closes the
  // upper part.
  dashedGridLines.push_back(addSleepRowDashedLine(content));

  // Everything in the open part is a child of this view, so hiding it hides them all, and their
  // frames count from its top left corner.
  dropDownView =
      std::make_shared<platform::ui::View>(sdc::Rect(0, closedHeight, 375, sdc::kDropHeight));
  content.addSubview(dropDownView);
  auto& drop = *dropDownView;
  goalAchievedValuelabel = addSleepRowLabel(drop, fontNamed("Lato-Black", 22));
  const auto title = WQFonts::latoRegular(14);
  goalAchievedTitleLabel = addSleepRowLabel(drop, title);
  const auto value = fontNamed("Lato-Bold", 16);
  awakeTimeTitleLabel = addSleepRowLabel(drop, title);
  awakeTimeValueLabel = addSleepRowLabel(drop, value);
  awakeTimeTextLabel = addSleepRowLabel(drop, title);
  highMovementTitleLabel = addSleepRowLabel(drop, title);
  highMovementValueLabel = addSleepRowLabel(drop, value);
  highMovementTextLabel = addSleepRowLabel(drop, title);
  lowMovementTitleLabel = addSleepRowLabel(drop, title);
  lowMovementValueLabel = addSleepRowLabel(drop, value);
  lowMovementTextLabel = addSleepRowLabel(drop, title);
  // Each pass adds the help button and the separator of one value row, in the order asleep, high
  // movement, low movement. The separators thus get the indices 1 to 3 in dashedGridLines.
  for (int i = 0; i < 3; ++i) {
    auto help = std::make_shared<platform::ui::Button>(sdc::Rect(0, 0, 24, 24));
    help->setImage(platform::ui::imageNamed("information_point"));
    drop.addSubview(help);
    questionMarkButtons.push_back(help);
    dashedGridLines.push_back(addSleepRowDashedLine(drop));
  }
  sleepAnalysisButton = std::make_shared<platform::ui::Button>(sdc::Rect(0, 0, 200, 30));
  sleepAnalysisButton->setTitleColor(colorFromHexString("#0168B5", 1));
  sleepAnalysisButton->accessibilityIdentifier = "sleepHistoryAnalysis";
  drop.addSubview(sleepAnalysisButton);
  // Must stay the last line pushed, since layoutSubviews() puts back() at the bottom of the open
  // part.
  dashedGridLines.push_back(addSleepRowDashedLine(drop));

  using platform::ui::LayoutAttribute;
  // layoutSubviews() reads the first entry's constant as the margin on both sides, so the vector
  // must not be emptied.
  contentViewSpaceConstraints = {
      platform::ui::LayoutConstraint::constant(contentView(), LayoutAttribute::leading, 5),
      platform::ui::LayoutConstraint::constant(contentView(), LayoutAttribute::trailing, 5)};
  // The handlers are stored in buttons that the cell owns, so they hold a plain pointer; an owning
  // one would form a cycle and keep the cell alive.
  auto* self = this;
  for (const auto& arrow : {iPhoneCollapseButton, iPadCollpaseButton})
    arrow->addTarget(platform::ui::ControlEvent::touchUpInside,
                     [self](platform::ui::Control&) { self->toggleExpanded(); });
  sleepAnalysisButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                 [self](platform::ui::Control&) { self->openSleepAnalysis(); });
  using Show = void (SleepHistoryIndividualDayTableViewCell::*)();
  // Same order as the help buttons and the value rows. A fourth button would need a fourth entry
  // here, as the loop below indexes this array by button.
  const Show shows[] = {&SleepHistoryIndividualDayTableViewCell::showAsleepTimeInfo,
                        &SleepHistoryIndividualDayTableViewCell::showHighMovementInfo,
                        &SleepHistoryIndividualDayTableViewCell::showLowMovementInfo};
  for (size_t i = 0; i < questionMarkButtons.size(); ++i) {
    // Copied into the handler by value, because the array is gone once the constructor returns.
    const Show show = shows[i];
    questionMarkButtons[i]->addTarget(platform::ui::ControlEvent::touchUpInside,
                                      [self, show](platform::ui::Control&) { (self->*show)(); });
  }
  // As the nib wakes.
  ipadCollapseView->setHidden(true);
  // Gives the captions a text before the first configure(). The goal caption and the link's title
  // are set only here, so configure() does not refresh them.
  awakeTimeTitleLabel->setText(localized("asleep_time_label") + ":");
  highMovementTitleLabel->setText(localized("high_movement_label") + ":");
  lowMovementTitleLabel->setText(localized("low_movement_label") + ":");
  goalAchievedTitleLabel->setText(localized("activity_goal_achieved_label"));
  sleepAnalysisButton->setTitle(localized("def_sleep_analysis"));
}

// Layout places content by closedHeight and kDropHeight in either orientation, so on a tablet in
// landscape the extra height, 290 - 255 = 35 when open, stays below the content.
double SleepHistoryIndividualDayTableViewCell::rowHeight(bool expanded) {
  if (sdc::tabletInLandscape())
    return expanded ? 290 : 100;
  return expanded ? 255 : closedHeight;
}

platform::graphics::AttributedString SleepHistoryIndividualDayTableViewCell::timeText(
    const std::string& time) {
  return platform::graphics::AttributedString(
      time, {WQFonts::latoRegular(20), colorFromHexString(sdc::kDark, 1)});
}

// Call it after viewModel is set and again whenever the night's open state changes. Without a
// night it returns before touching any view, so the earlier contents stay.
void SleepHistoryIndividualDayTableViewCell::configure() {
  if (!viewModel)
    return;
  const auto& night = *viewModel;
  const bool open = night.isCollapseOpen;
  dropDownView->setHidden(!open);
  // Settles any pending layout before the animation starts, so that the arrow turns in its final
  // place.
  layoutIfNeeded();
  auto& arrow = iPhoneCollapseButton ? *iPhoneCollapseButton : *iPadCollpaseButton;
  platform::ui::View* target = &arrow;
  // 0.999 of a half turn is 179.82 degrees, so the shortest way to it has one direction, and
  // closing turns back the same way. At exactly 180 degrees both directions would be equally
  // short.
  platform::ui::View::animate(sdc::kArrowSeconds, [target, open] {
    target->setTransform(open ? platform::graphics::AffineTransform::rotation(sdc::kOpenArrowAngle)
                              : platform::graphics::AffineTransform::identity());
  });
  awakeTimeTitleLabel->setText(localized("asleep_time_label") + ":");
  highMovementTitleLabel->setText(localized("high_movement_label") + ":");
  lowMovementTitleLabel->setText(localized("low_movement_label") + ":");
  totalSleepTimeValueLabel->setText(sleepHistoryTotalText(night));
  sleepStartTimeLabel->setAttributedText(
      timeText(night.sleepStartTimeDisplayString.value_or("--")));
  sleepEndTimeLabel->setAttributedText(timeText(night.sleepEndTimeDisplayString.value_or("--")));
  goalAchievedValuelabel->setText(night.goalAchievedText().value_or("--"));
  // Pairs each duration with its value and unit labels, so that all three get the same treatment
  // of missing minutes. The raw pointers are used only within this call.
  const std::pair<std::optional<int64_t>, std::pair<platform::ui::Label*, platform::ui::Label*>>
      values[] = {
          {night.asleepTime, {awakeTimeValueLabel.get(), awakeTimeTextLabel.get()}},
          {night.highMovementTime, {highMovementValueLabel.get(), highMovementTextLabel.get()}},
          {night.lowMovementTime, {lowMovementValueLabel.get(), lowMovementTextLabel.get()}}};
  for (const auto& [minutes, labels] : values) {
    const SleepMinutesTexts texts = sleepMinutesTexts(minutes);
    labels.first->setText(texts.value);
    labels.second->setText(texts.unit);
  }
  for (const auto& line : dashedGridLines)
    drawDashedLine(*line, colorFromHexString(sdc::kDash, 1), false);
  // The percentage's width and baseline depend on the text just set, and layoutSubviews() is where
  // they are measured.
  setNeedsLayout();
}

// The state flips before the callback runs, so a list that asks for heights or refills the cell
// from it sees the new state. Without a night the callback still runs.
void SleepHistoryIndividualDayTableViewCell::toggleExpanded() {
  if (viewModel)
    viewModel->isCollapseOpen = !viewModel->isCollapseOpen;
  if (collapseClickActionBlock)
    collapseClickActionBlock();
}

// A tap does nothing when the callback, the night or its chart entries are missing.
void SleepHistoryIndividualDayTableViewCell::openSleepAnalysis() {
  if (sleepAnalysisButtonClickActionBlock && viewModel && !viewModel->sleepDataChartEntries.empty())
    sleepAnalysisButtonClickActionBlock();
}

// This and the next two take no arguments so that the constructor can keep them in one table of
// member pointers.
void SleepHistoryIndividualDayTableViewCell::showAsleepTimeInfo() {
  showSleepMovementInfo(SleepMovementInfo::asleep);
}

void SleepHistoryIndividualDayTableViewCell::showHighMovementInfo() {
  showSleepMovementInfo(SleepMovementInfo::highMovement);
}

void SleepHistoryIndividualDayTableViewCell::showLowMovementInfo() {
  showSleepMovementInfo(SleepMovementInfo::lowMovement);
}

// The country is read at each call, so a new selection counts from the next pop-up on. The event
// is recorded before the alert is made.
void showSleepMovementInfo(SleepMovementInfo info) {
  const auto& texts = sdc::infoTexts(info);
  analyticsEvents().trackAction(texts.event, sdc::kScreen);
  auto alert = CustomInfoAlertView::create();
  alert->popupConfig.shouldAutorotate = true;
  const std::string key =
      sleepMovementInfoMessageKey(info, RegionSettingsManager::shared().selectedCountry());
  alert->configure(localized(key), localized(texts.titleKey));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// For a content width of 375 the margin is 5, width 365 and inner 301: the texts run from 15 to
// 316 and the arrow's area starts at 322. The lower bounds of zero keep sizes from going negative
// while the cell is still narrow or has no width.
void SleepHistoryIndividualDayTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double margin = contentViewSpaceConstraints.front()->constant();
  const double width = std::max(0.0, contentView()->bounds().width() - 2 * margin);
  const double inner = std::max(0.0, width - 64);
  totalSleepTimeValueLabel->setFrame(sdc::Rect(margin + 10, 10, inner, 24));
  sleepStartTimeLabel->setFrame(sdc::Rect(margin + 10, 44, inner / 2, 30));
  sleepEndTimeLabel->setFrame(sdc::Rect(margin + 10 + inner / 2, 44, inner / 2, 30));
  iphoneCollapseView->setFrame(sdc::Rect(margin + width - 48, 24, 44, 44));
  ipadCollapseView->setFrame(sdc::Rect(margin + width - 48, 24, 44, 44));
  dashedGridLines.front()->setFrame(sdc::Rect(margin, closedHeight - 1, width, 1));
  dropDownView->setFrame(sdc::Rect(margin, closedHeight, width, sdc::kDropHeight));
  // The percentage as wide as its text, its caption after it on the same line.
  const double goalWidth =
      std::min(goalAchievedValuelabel->intrinsicContentSize().width, std::max(0.0, width - 20));
  // The width is capped at width - 20, so a long text cannot pass the right inset.
  goalAchievedValuelabel->setFrame(sdc::Rect(10, 0, goalWidth, sdc::kRowHeight));
  const double captionX = 10 + goalWidth + 8;
  auto caption = sdc::Rect(captionX, 0, std::max(0.0, width - 10 - captionX), sdc::kRowHeight);
  goalAchievedTitleLabel->setFrame(caption);
  // The caption stands on the percentage's baseline.
  if (const auto number = goalAchievedValuelabel->firstBaseline(),
      words = goalAchievedTitleLabel->firstBaseline();
      number && words) {
    // Both labels start at the top 0 with equal heights, so the difference comes from their fonts.
    // With baselines at 22 and 19 the caption moves down by 3; if either has no baseline it keeps
    // its place.
    caption.origin.y += *number - *words;
    goalAchievedTitleLabel->setFrame(caption);
  }
  const std::shared_ptr<platform::ui::Label> rows[][3] = {
      {awakeTimeTitleLabel, awakeTimeValueLabel, awakeTimeTextLabel},
      {highMovementTitleLabel, highMovementValueLabel, highMovementTextLabel},
      {lowMovementTitleLabel, lowMovementValueLabel, lowMovementTextLabel}};
  const double titleWidth = width * 0.45;
  for (size_t i = 0; i < 3; ++i) {
    // Row 0 is the goal line, so the value rows start at 30, 60 and 90. Their 24-high contents are
    // centred in 30, which puts the first at 33.
    const double y = sdc::kRowHeight * static_cast<double>(i + 1);
    const double top = y + (sdc::kRowHeight - 24) / 2;
    rows[i][0]->setFrame(sdc::Rect(10, top, titleWidth - 10, 24));
    questionMarkButtons[i]->setFrame(sdc::Rect(titleWidth, top, 24, 24));
    // The columns add up to the right inset: 0.45 + 0.3 + 0.25 of the width, plus 32, minus 42, is
    // width - 10. At 365 the value starts at 196.25 and the unit ends at 355.
    rows[i][1]->setFrame(sdc::Rect(titleWidth + 32, top, width * 0.3, 24));
    rows[i][2]->setFrame(
        sdc::Rect(titleWidth + 32 + width * 0.3, top, std::max(0.0, width * 0.25 - 42), 24));
    // The index is one ahead because entry 0 belongs to the closed part.
    dashedGridLines[i + 1]->setFrame(sdc::Rect(10, y, width - 20, 1));
  }
  sleepAnalysisButton->setFrame(sdc::Rect(10, sdc::kRowHeight * 4 + 2, width - 20, 26));
  // At 159 in the open part, which is 254 in the cell: the last point of a 255 row, just as the
  // first line lies at 94 of 95.
  dashedGridLines.back()->setFrame(sdc::Rect(0, sdc::kDropHeight - 1, width, 1));
  // The dashes follow the lines' widths.
  for (const auto& line : dashedGridLines)
    drawDashedLine(*line, colorFromHexString(sdc::kDash, 1), false);
}

}  // namespace vantaline
