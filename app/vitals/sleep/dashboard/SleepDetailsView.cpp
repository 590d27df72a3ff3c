/*
 * Builds the compact sleep tile, writes the latest night's values into it and computes its frames
 * by hand. create makes the controls and sorts them into the title, the data area and a container
 * for the movement rows, then setUpView loads the model and forces a first layout.
 * updateSleepDetails fills the texts from that model and refreshes the goal on the way. The
 * toggles change a button's selected flag first; the chevron's flag decides whether the movement
 * rows are hidden, and layoutSubviews closes the space of whatever is hidden.
 */
#include "vitals/sleep/dashboard/SleepDetailsView.h"

#include "base/AppLanguage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/WindowScene.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DashboardCard.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/UnderlinedTitle.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/dashboard/SleepGraphView.h"

namespace vantaline {

namespace sleeptile {

using platform::graphics::AttributedString;
using platform::graphics::TextAttributes;
using platform::ui::Rect;

TextAttributes text(double size) {
  return TextAttributes(fontNamed("Lato-Regular", size),
                        colorFromHexString(SleepDetailsView::textHex, 1));
}

constexpr double kPad = 16;
constexpr double kRow = 32;

}  // namespace sleeptile

namespace st = sleeptile;
using st::Rect;

SleepDetailsView::SleepDetailsView(platform::ui::Rect frame) : DashboardSleepBaseView(frame) {}

std::shared_ptr<SleepDetailsView> SleepDetailsView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<SleepDetailsView>(frame);
  view->buildCommonControls();
  auto& title = *view->titleView;
  view->sleepTitleLabel = dashboardcard::addLabel(title, fontNamed("Lato-Bold", 18));
  view->sleepTitleLabel->setText(localized("def_sleep"));
  view->sleepTimeHoursValueLabel = dashboardcard::addLabel(title);
  view->goalAchievedValueLabel = dashboardcard::addLabel(title);
  // The goal's share and its link stand against the trailing edge: the right one, the left one
  // right to left.
  setLocalizedTextAlignment(*view->goalAchievedValueLabel,
                            platform::graphics::TextAlignment::right);
  title.addSubview(view->editGoalButton);
  // The button's frame is half the inner width and 36 high, so a long translation gets a second
  // line instead of being cut at the first.
  view->editGoalButton->titleLabel()->setNumberOfLines(2);
  view->editGoalButton->titleLabel()->setLineBreakMode(platform::ui::LineBreakMode::byWordWrapping);
  // The link stands under the goal's value, against the same edge.
  view->editGoalButton->contentHorizontalAlignment =
      platform::ui::ContentHorizontalAlignment::trailing;
  setLocalizedTextAlignment(*view->editGoalButton->titleLabel(),
                            platform::graphics::TextAlignment::right);
  auto& data = *view->sleepDataContentView;
  const auto regular = WQFonts::latoRegular(13);
  view->sleepStartTitleLabel = dashboardcard::addLabel(data, regular, "#5C6F84");
  view->sleepStartTitleLabel->setText(localized("sleep_start_time_label"));
  view->sleepStopTitleLabel = dashboardcard::addLabel(data, regular, "#5C6F84");
  view->sleepStopTitleLabel->setText(localized("sleep_end_time_label"));
  view->sleepStartValueLabel = dashboardcard::addLabel(data, fontNamed("Lato-Bold", 18));
  view->sleepStopTimeValueLabel = dashboardcard::addLabel(data, fontNamed("Lato-Bold", 18));
  view->collapsableButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 24, 24));
  view->collapsableButton->setImage(platform::ui::imageNamed("Dashboard_sleep_collapsable_arrow"));
  data.addSubview(view->collapsableButton);
  // The movement rows share this container, so hiding one view hides them all. Their frames in
  // layoutSubviews are therefore relative to it and not to the data area.
  view->sleepMovementDetailsView = std::make_shared<platform::ui::View>(Rect());
  data.addSubview(view->sleepMovementDetailsView);
  auto& rows = *view->sleepMovementDetailsView;
  for (const auto& label : {view->awakeTimeTitleLabel, view->awakeTimeValueLabel,
                            view->lowMovementTitleLabel, view->lowMovementsTimeValuelabel,
                            view->highMovementTitleLabel, view->highMovementsValueLabel})
    rows.addSubview(label);
  for (const auto& button : {view->awakeQuestionMarkButton, view->lowMovementQuestionMarkButton,
                             view->highMovementQuestionMarkButton})
    rows.addSubview(button);
  view->awakeTimeMinTitleLabel = dashboardcard::addLabel(rows, regular);
  view->lowMovementMinTitleLabel = dashboardcard::addLabel(rows, regular);
  view->highMovementMinTitleLabel = dashboardcard::addLabel(rows, regular);
  view->autoSleepInfoLabel->setText(localized("sleep_mode_enabling_instruction_label"));
  onButtonTap(*view->collapsableButton, weakOf(*view), &SleepDetailsView::collapasableIconClicked,
              "collapasableIconClicked:");
  // Comes last because setUpView forces a layout, and layoutSubviews dereferences the labels and
  // buttons made above.
  view->setUpView();
  return view;
}

void SleepDetailsView::setUpView() {
  // The arrow starts turned while the movement rows are shown. The first tap finds a transform
  // that is not the identity, resets it and collapses the rows, so the start here has to match the
  // unselected state of the button.
  collapsableButton->setTransform(platform::graphics::AffineTransform::rotation(chevronTurn));
  autoSleepEditButton->setAttributedTitle(
      st::AttributedString(localized("def_edit"), linkTextAttributes()));
  sleepDetailsViewModel = SleepDetailsViewModel::forLatestSleep();
  addSleepGraph(*sleepGraphContainerView);
  setNeedsLayout();
  layoutIfNeeded();
}

std::pair<std::string, std::string> SleepDetailsView::rowTexts(std::optional<int64_t> minutes) {
  // The duration whole in the value, written as the total above it; the unit label stays empty.
  if (!sleepHoursAndMinutes(minutes))
    return {"--", ""};
  return {durationText(*minutes), ""};
}

st::AttributedString SleepDetailsView::totalSleepText() const {
  const auto* model = sleepDetailsViewModel.get();
  // The total needs both the hours and the minutes; with either missing, a single large "--"
  // stands in its place.
  if (!model || !model->sleepTimeHours || !model->sleepTimeMinuites)
    return st::AttributedString("--", st::text(22));
  st::AttributedString text;
  // Numbers are set at 22 and units at 11, in one text. For 1 hour and 35 minutes the parts come
  // from 95 minutes: where that is written "1h 35min", the "1" and the "35" are large and the
  // units small. The blank goes with the unit, so one also follows the last part.
  for (const auto& part :
       durationParts(int64_t{*model->sleepTimeHours} * 60 + *model->sleepTimeMinuites)) {
    text.append(part.number, st::text(22));
    text.append(part.unit + " ", st::text(11));
  }
  return text;
}

void SleepDetailsView::updateSleepDetails() {
  sleepTimeHoursValueLabel->setAttributedText(totalSleepText());
  const auto is24 = UserProfileManager::is24HourTime();
  // Turns a stored time text into the user's clock and language. A missing time gives "--", and a
  // missing clock setting counts as not 24-hour.
  const auto time = [&](const std::optional<std::string>& shown) -> std::string {
    if (!shown)
      return "--";
    return convertTimeString(*shown, is24.value_or(false), appLocalizedLanguage());
  };
  const auto* model = sleepDetailsViewModel.get();
  sleepStartValueLabel->setText(time(model ? model->sleepStartTimeDisplayString : std::nullopt));
  // The goal has its own method because it can also be refreshed alone; it brings the model's goal
  // text up to date itself.
  updateGoalDisplay();
  sleepStopTimeValueLabel->setText(time(model ? model->sleepEndTimeDisplayString : std::nullopt));
  // Each entry ties a duration to the two labels that show it, so the order here does not matter;
  // layoutSubviews decides the order on screen. Without a model the durations are empty and
  // rowTexts turns them into "--".
  const std::pair<std::optional<int64_t>, std::pair<platform::ui::Label*, platform::ui::Label*>>
      rows[] = {
          {model ? model->asleepTime : std::nullopt,
           {awakeTimeValueLabel.get(), awakeTimeMinTitleLabel.get()}},
          {model ? model->highMovementTime : std::nullopt,
           {highMovementsValueLabel.get(), highMovementMinTitleLabel.get()}},
          {model ? model->lowMovementTime : std::nullopt,
           {lowMovementsTimeValuelabel.get(), lowMovementMinTitleLabel.get()}},
      };
  for (const auto& [minutes, labels] : rows) {
    const auto [value, unit] = rowTexts(minutes);
    labels.first->setText(value);
    labels.second->setText(unit);
  }
  lowMovementTitleLabel->setText(localized("low_movement_label") + ":");
  highMovementTitleLabel->setText(localized("high_movement_label") + ":");
  awakeTimeTitleLabel->setText(localized("asleep_time_label") + ":");
  autoSleepTitleLabel->setText(localized("auto_sleep_label") + ":");
  setNeedsLayout();
}

void SleepDetailsView::updateGoalDisplay() {
  auto* model = sleepDetailsViewModel.get();
  // The model's goal text is renewed before goalAchievedText is read below, so the share shown
  // follows that update.
  if (model)
    model->updateSleepGoalText();
  // The smaller "no goal" text is the default. It stays both without a model and when the model
  // has no share to give; a share replaces it at size 22.
  st::AttributedString goal(localized("def_no_goal_set_text"), st::text(15));
  if (model)
    if (auto text = model->goalAchievedText())
      goal = st::AttributedString(*text, st::text(22));
  goalAchievedValueLabel->setAttributedText(goal);
  // The link's wording depends on userGoals and not on the text above, so a user who has goals is
  // offered the edit even when no share can be shown.
  const bool hasGoals = model && model->userGoals;
  editGoalButton->setAttributedTitle(st::AttributedString(
      localized(hasGoals ? "def_edit_goal" : "weight_add_goal"), linkTextAttributes()));
}

void SleepDetailsView::updateAutoSleepDisplay() {
  // Without a model nothing is touched, and the instruction text written in create stays.
  if (sleepDetailsViewModel)
    showAutoSleepState();
}

void SleepDetailsView::toggleChevron(platform::ui::Button& chevron) {
  // The arrow's own transform is the state that is flipped: identity goes to the turned position,
  // and anything else goes back to identity. Another transform put on this button would therefore
  // be taken for the turned one.
  chevron.setTransform(chevron.transform().isIdentity()
                           ? platform::graphics::AffineTransform::rotation(chevronTurn)
                           : platform::graphics::AffineTransform::identity());
}

void SleepDetailsView::toggleMovementDetails(platform::ui::Button& chevron) {
  trackAction("DASHBOARD_SLEEP_COLLAPSE_GRAPH_ACTION");
  // Layout still pending is settled before the animation starts, so the animated block has just
  // the arrow's turn to carry.
  layoutIfNeeded();
  platform::ui::View::animate(0.2, [&chevron] { toggleChevron(chevron); });
  // Selected means collapsed. The flag is flipped before it is read for the hidden state, and the
  // requested layout then closes the gap; three rows of 32 make the tile 96 shorter.
  chevron.setSelected(!chevron.isSelected());
  sleepMovementDetailsView->setHidden(chevron.isSelected());
  setNeedsLayout();
}

void SleepDetailsView::toggleGraphExpansion() {
  trackAction("DASHBOARD_SLEEP_EXPAND_GRAPH_ACTION");
  // The flag is flipped before it is read, so expanded is the state being entered: true asks for
  // landscape on a phone, false for portrait.
  graphExpandButton->setSelected(!graphExpandButton->isSelected());
  const bool expanded = graphExpandButton->isSelected();
  if (mainScreenIsPad()) {
    expandOnPad(expanded);
    return;
  }
  // The phone turns: landscape shows the graph on the whole screen, portrait the tile again.
  Utilities::lockOrientation(platform::ui::InterfaceOrientationMask::all, false, false);
  // Without a connected scene there is nothing to turn, and no orientation is requested.
  if (auto scene = platform::ui::WindowScene::firstConnected())
    Utilities::requestOrientationUpdate(
        *scene, expanded ? platform::ui::InterfaceOrientationMask::landscapeLeft
                         : platform::ui::InterfaceOrientationMask::portrait);
}

void SleepDetailsView::layoutSubviews() {
  DashboardSleepBaseView::layoutSubviews();
  layoutGraphArea();
  const double w = bounds().width();
  const double inner = w - 2 * st::kPad;
  // Frames are given from the left of the tile; right to left each stands as far from the right
  // edge instead, so that the columns swap and every caption stays over its value.
  const auto place = [w](platform::ui::View& view, Rect fromLeft) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, w));
  };
  double y = 0;
  if (!titleView->isHidden()) {
    // The title block has two columns under the heading. At a width of 320 the inner width is 288,
    // so the total covers 16 to 160 and the goal 160 to 304. The goal link ends at 110, inside the
    // block's height of 112.
    place(*sleepTitleLabel, Rect(st::kPad, 12, inner, 24));
    place(*sleepTimeHoursValueLabel, Rect(st::kPad, 44, inner / 2, 30));
    place(*goalAchievedValueLabel, Rect(st::kPad + inner / 2, 44, inner / 2, 30));
    place(*editGoalButton, Rect(st::kPad + inner / 2, 74, inner / 2, 36));
    titleView->setFrame(Rect(0, 0, w, 112));
    y = 112;
  }
  // A hidden title leaves y at 0, so the graph moves up to the top of the tile.
  y += layoutGraph(y, w);
  if (!sleepDataContentView->isHidden()) {
    // Measured inside the data area: the captions and times with their gaps end at 58, and the
    // arrow's line at 86. The movement rows add 96 when they are shown, and the automatic sleep
    // row follows directly on either.
    double dy = 8;
    const double half = inner / 2;
    place(*sleepStartTitleLabel, Rect(st::kPad, dy, half, 18));
    place(*sleepStopTitleLabel, Rect(st::kPad + half, dy, half, 18));
    place(*sleepStartValueLabel, Rect(st::kPad, dy + 20, half, 24));
    place(*sleepStopTimeValueLabel, Rect(st::kPad + half, dy + 20, half, 24));
    dy += 50;
    place(*collapsableButton, Rect(w - st::kPad - 24, dy, 24, 24));
    dy += 28;
    if (!sleepMovementDetailsView->isHidden()) {
      const std::tuple<platform::ui::Label*, platform::ui::Label*, platform::ui::Label*,
                       platform::ui::Button*>
          rows[] = {{awakeTimeTitleLabel.get(), awakeTimeValueLabel.get(),
                     awakeTimeMinTitleLabel.get(), awakeQuestionMarkButton.get()},
                    {lowMovementTitleLabel.get(), lowMovementsTimeValuelabel.get(),
                     lowMovementMinTitleLabel.get(), lowMovementQuestionMarkButton.get()},
                    {highMovementTitleLabel.get(), highMovementsValueLabel.get(),
                     highMovementMinTitleLabel.get(), highMovementQuestionMarkButton.get()}};
      // Counted from the top of the rows' own container. That container spans the full width of
      // the tile from 0, so mirroring with w holds for its children as well.
      double ry = 0;
      for (const auto& [title, value, unit, question] : rows) {
        // The three texts take 45, 30 and 15 percent of the inner width. At a width of 320 they
        // end at 145.6, 232 and 275.2, and the question button starts at 280.
        place(*title, Rect(st::kPad, ry, inner * 0.45, st::kRow));
        place(*value, Rect(st::kPad + inner * 0.45, ry, inner * 0.3, st::kRow));
        place(*unit, Rect(st::kPad + inner * 0.75, ry, inner * 0.15, st::kRow));
        place(*question, Rect(w - st::kPad - 24, ry + 4, 24, 24));
        ry += st::kRow;
      }
      sleepMovementDetailsView->setFrame(Rect(0, dy, w, ry));
      dy += ry;
    }
    // The row gets the same 0.45 share as the movement titles above.
    dy += layoutAutoSleepRow(dy, st::kPad, w, 0.45);
    sleepDataContentView->setFrame(Rect(0, y, w, dy));
    y += dy;
  }
  contentScrollView->setContentSize({w, y + st::kPad});
}

}  // namespace vantaline
