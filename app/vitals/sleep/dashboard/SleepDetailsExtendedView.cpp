/*
 * Builds the full-size sleep view, fills it from a model of the latest sleep and places its
 * controls by hand. create makes the controls, then setUpView loads the model and adds the graph.
 * reload replaces the model and then refreshes the graph, the texts and the automatic sleep row,
 * in that order, because the later steps read the model. The trend button's height field links
 * refreshing and layout: refreshSleepGraph writes 0 or 50 to it, and layoutSubviews derives both
 * the button's visibility and its space from it. The expand button's selected state records
 * whether the graph is expanded.
 */
#include "vitals/sleep/dashboard/SleepDetailsExtendedView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"
#include "ui/ControlActions.h"
#include "ui/DashboardCard.h"
#include "ui/DisplayFormat.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/UnderlinedTitle.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/dashboard/SleepGraphView.h"

namespace vantaline {

namespace sleepextended {

using platform::ui::Rect;
constexpr double kPad = 20;
constexpr double kRow = 36;

}  // namespace sleepextended

namespace se = sleepextended;

SleepDetailsExtendedView::SleepDetailsExtendedView(platform::ui::Rect frame)
    : DashboardSleepBaseView(frame) {}

std::shared_ptr<SleepDetailsExtendedView> SleepDetailsExtendedView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<SleepDetailsExtendedView>(frame);
  view->buildCommonControls();
  view->setUserInteractionEnabled(true);
  auto& title = *view->titleView;
  view->sleepQualityLabel = dashboardcard::addLabel(title, fontNamed("Lato-Bold", 18));
  view->totalSleepTimeValueLabel =
      dashboardcard::addLabel(*view->sleepDataContentView, fontNamed("Lato-Bold", 18));
  view->seeYourTrendButton = dashboardcard::addButton(*view->contentScrollView, 15);
  onButtonTap(*view->seeYourTrendButton, weakOf(*view), &SleepDetailsExtendedView::openSleepHistory,
              "seeYourTrendAction:");
  // This has to follow the creation of the labels and the button: setUpView writes to them, and
  // the layout it forces dereferences them.
  view->setUpView();
  if (platform::ui::View::defaultSemanticContentAttribute() ==
      platform::ui::SemanticContentAttribute::forceRightToLeft) {
    // Right to left, the graph is laid out 20 narrower and stands against the right edge, so the
    // gap falls on the left. In a view 320 wide it is 300 wide and covers 20 to 320.
    view->graphLeadingConstraint = 0;
    view->graphTrailingConstraint = 20;
  }
  return view;
}

void SleepDetailsExtendedView::setUpView() {
  editGoalButton->setTitle("  " + localized("def_edit_goal") + "  ");
  editGoalButton->titleLabel()->setTextAlignment(platform::graphics::TextAlignment::center);
  autoSleepEditButton->setTitle(localized("def_edit"));
  sleepDetailsViewModel = SleepDetailsViewModel::forLatestSleep();
  addSleepGraph(*sleepGraphContainerView);
  sleepQualityLabel->setText(localized("todays_sleep_quality_label"));
  setNeedsLayout();
  layoutIfNeeded();
  seeYourTrendButton->titleLabel()->setTextAlignment(platform::graphics::TextAlignment::center);
  seeYourTrendButton->setTitle("  " + localized("def_see_your_trend"));
  // The underlined form is made from the title read back for the normal state, so the plain title
  // has to be set first.
  setUnderlinedTitle(
      *seeYourTrendButton,
      seeYourTrendButton->titleForState(platform::ui::ControlState::normal).value_or(""));
}

void SleepDetailsExtendedView::reload() {
  sleepDetailsViewModel = SleepDetailsViewModel::forLatestSleep();
  sleepQualityLabel->setText(localized("todays_sleep_quality_label"));
  refreshSleepGraph();
  updateSleepDetails();
  // A hidden row takes no height in layoutSubviews, so this change needs the layout pass requested
  // next.
  autoSleepSettingView->setHidden(!UserProfileManager::hasPairedKorvaneWatch(true));
  setNeedsLayout();
}

void SleepDetailsExtendedView::refreshSleepGraph() {
  DashboardSleepBaseView::refreshSleepGraph();
  if (!sleepDetailsViewModel)
    return;
  // The answer is kept as a height as well as a hidden flag, because layoutSubviews sets the flag
  // anew on each pass and needs to know whether the link is offered at all. Without a model the
  // method has returned by now, and both keep their earlier values.
  const bool offered = hasStoredSleepRecords();
  seeYourTrendButton->setHidden(!offered);
  seeYourTrendButtonHeightConstraint = offered ? 50 : 0;
}

std::string SleepDetailsExtendedView::rowText(std::optional<int64_t> minutes) {
  // The value is dereferenced below, so missing minutes have to end here.
  if (!sleepHoursAndMinutes(minutes))
    return "--";
  return durationText(*minutes);
}

std::string SleepDetailsExtendedView::totalSleepText() const {
  // One blank between the prefix and the value: the tables give the prefix without one.
  std::string text = localized("total_sleep_time_value_label") + " ";
  const auto* model = sleepDetailsViewModel.get();
  // Both parts are needed: hours without minutes, or the reverse, show as "--" and not as a
  // partial total.
  if (!model || !model->sleepTimeHours || !model->sleepTimeMinuites)
    return text + "--";
  // The hours are widened before the multiplication, so the sum is done in 64 bits. 7 hours and 35
  // minutes become 455 minutes.
  return text + durationText(int64_t{*model->sleepTimeHours} * 60 + *model->sleepTimeMinuites);
}

// Works without a model too: the titles are still written and the values show "--". The titles are
// set here and not in create, so reload also renews them.
void SleepDetailsExtendedView::updateSleepDetails() {
  auto* model = sleepDetailsViewModel.get();
  if (model)
    model->updateSleepGoalText();
  totalSleepTimeValueLabel->setText(totalSleepText());
  awakeTimeValueLabel->setText(rowText(model ? model->asleepTime : std::nullopt));
  highMovementsValueLabel->setText(rowText(model ? model->highMovementTime : std::nullopt));
  lowMovementsTimeValuelabel->setText(rowText(model ? model->lowMovementTime : std::nullopt));
  lowMovementTitleLabel->setText(localized("low_movement_label"));
  highMovementTitleLabel->setText(localized("high_movement_label"));
  awakeTimeTitleLabel->setText(localized("asleep_time_label"));
  autoSleepTitleLabel->setText(localized("auto_sleep_label") + ":");
  for (const auto& label : {lowMovementTitleLabel, awakeTimeTitleLabel, highMovementTitleLabel})
    setLocalizedTextAlignment(*label, platform::graphics::TextAlignment::left);
  setNeedsLayout();
}

void SleepDetailsExtendedView::updateAutoSleepDisplay() {
  if (!sleepDetailsViewModel)
    return;
  // The shared state is shown first and the instruction is written after it, so the instruction is
  // the text that stays when autoSleepStatus tests false.
  showAutoSleepState();
  if (!sleepDetailsViewModel->autoSleepStatus)
    autoSleepInfoLabel->setText(localized("sleep_mode_enabling_instruction_label"));
}

void SleepDetailsExtendedView::openSleepHistory() {
  trackAction("SLEEP_HISTORY_TAP_FROM_DASHBOARD_ACTION");
  dashboardcard::openTrend(*this, "HistorySleep", "HistorySleepExtendedViewController");
}

void SleepDetailsExtendedView::toggleGraphExpansion() {
  trackAction("DASHBOARD_SLEEP_EXPAND_GRAPH_ACTION");
  // The button's own selected flag is the state of the expansion. It is flipped first, and the new
  // value is then passed on; layoutSubviews reads the same flag to hide the trend button on a
  // phone.
  graphExpandButton->setSelected(!graphExpandButton->isSelected());
  const bool expanded = graphExpandButton->isSelected();
  if (mainScreenIsPad()) {
    expandOnPad(expanded);
    return;
  }
  // The delegate is held weakly and may be gone; then nothing is asked of the screen.
  if (auto screen = delegate.lock())
    screen->showSleepGraphFullScreen(expanded);
}

void SleepDetailsExtendedView::layoutSubviews() {
  DashboardSleepBaseView::layoutSubviews();
  layoutGraphArea();
  // The phone's full-screen graph hides the trend button; collapsed it shows again when offered.
  seeYourTrendButton->setHidden(seeYourTrendButtonHeightConstraint == 0 ||
                                (mainScreenIsPhone() && graphExpandButton->isSelected()));
  using se::Rect;
  const double w = bounds().width();
  const double inner = w - 2 * se::kPad;
  // Frames are given from the left of the view; right to left each stands as far from the right
  // edge instead, so that every title stays at the leading edge with its value beside it.
  const auto place = [w](platform::ui::View& view, Rect fromLeft) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, w));
  };
  double y = 0;
  if (!titleView->isHidden()) {
    place(*sleepQualityLabel, Rect(se::kPad, 12, inner, 24));
    titleView->setFrame(Rect(0, 0, w, 40));
    y = 40;
  }
  // layoutGraph takes the width left between the two margins and returns the height by which the
  // following content moves down.
  y += layoutGraph(y, w - graphLeadingConstraint - graphTrailingConstraint);
  // The frame is read back after layoutGraph, and just its x is replaced before mirroring, so the
  // size and the vertical position it has by then are kept.
  auto graphFrame = sleepGraphContainerView->frame();
  graphFrame.origin.x = graphLeadingConstraint;
  place(*sleepGraphContainerView, graphFrame);
  if (!sleepDataContentView->isHidden()) {
    // Positions from here on are relative to the data area. The total takes 8 to 36, the rows
    // start at 44, and three rows of 36 bring dy to 152 before the automatic sleep row.
    double dy = 8;
    place(*totalSleepTimeValueLabel, Rect(se::kPad, dy, inner, 28));
    dy += 36;
    const std::tuple<platform::ui::Label*, platform::ui::Label*, platform::ui::Button*> rows[] = {
        {awakeTimeTitleLabel.get(), awakeTimeValueLabel.get(), awakeQuestionMarkButton.get()},
        {lowMovementTitleLabel.get(), lowMovementsTimeValuelabel.get(),
         lowMovementQuestionMarkButton.get()},
        {highMovementTitleLabel.get(), highMovementsValueLabel.get(),
         highMovementQuestionMarkButton.get()}};
    for (const auto& [title, value, question] : rows) {
      // Title and value take 50 and 40 percent of the inner width, and the rest is for the
      // question button. At a width of 320 they cover 20 to 160 and 160 to 272, with the button
      // from 276 to 300. The button is 24 wide, so it stays clear of the value while the inner
      // width is at least 240.
      place(*title, Rect(se::kPad, dy, inner * 0.5, se::kRow));
      place(*value, Rect(se::kPad + inner * 0.5, dy, inner * 0.4, se::kRow));
      place(*question, Rect(w - se::kPad - 24, dy + 6, 24, 24));
      dy += se::kRow;
    }
    if (!autoSleepSettingView->isHidden())
      dy += layoutAutoSleepRow(dy, se::kPad, w, 0.5);
    // The area's height is the sum of its rows, so its frame is set after they have been placed.
    sleepDataContentView->setFrame(Rect(0, y, w, dy));
    y += dy;
  }
  // The goal button stands under the data area, or under the graph while that area is hidden.
  editGoalButton->setFrame(Rect(se::kPad, y + 4, inner, 36));
  // This is the button's height of 36 with a gap of 4 above and below it.
  y += 44;
  if (!seeYourTrendButton->isHidden()) {
    seeYourTrendButton->setFrame(Rect(se::kPad, y, inner, seeYourTrendButtonHeightConstraint));
    y += seeYourTrendButtonHeightConstraint;
  }
  contentScrollView->setContentSize({w, y + se::kPad});
}

}  // namespace vantaline
