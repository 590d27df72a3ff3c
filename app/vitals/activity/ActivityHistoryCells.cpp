#include "vitals/activity/ActivityHistoryCells.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/AnalyticsEvents.h"
#include "base/units/Util.h"
#include "data/UserWatchSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/ActivityValues.h"
#include "vitals/activity/HistoryActivityViewController.h"

namespace vantaline {

namespace activitycells {

using platform::ui::Rect;

constexpr const char* kDark = "#0A1F44";
constexpr const char* kDash = "#E5EFF7";
constexpr const char* kScreen = "HISTORY_ACTIVITY";
// The open arrow stops just short of a half turn.
constexpr double kOpenArrowAngle = 0.999 * std::numbers::pi;
constexpr double kArrowSeconds = 0.2;
constexpr double kRowHeight = 20;

std::shared_ptr<platform::ui::Label> label(platform::ui::View& parent,
                                           Rect frame,
                                           const platform::graphics::Font& font) {
  auto made = std::make_shared<platform::ui::Label>(frame);
  made->setFont(font);
  made->setTextColor(colorFromHexString(kDark, 1));
  parent.addSubview(made);
  return made;
}

std::shared_ptr<platform::ui::Button> arrowButton(platform::ui::View& parent) {
  auto button = std::make_shared<platform::ui::Button>(Rect(0, 0, 36, 36));
  button->setImage(platform::ui::imageNamed("DownArrow"));
  parent.addSubview(button);
  return button;
}

std::shared_ptr<platform::ui::View> healthBadge(platform::ui::View& parent) {
  auto badge = std::make_shared<platform::ui::ImageView>(Rect(0, 0, 16, 16));
  badge->setImage(platform::ui::imageNamed("AppleHealthIcon"));
  badge->setHidden(true);
  parent.addSubview(badge);
  return badge;
}

std::shared_ptr<platform::ui::Button> helpButton(platform::ui::View& parent, int tag) {
  auto button = std::make_shared<platform::ui::Button>(Rect(0, 0, 24, 24));
  button->setImage(platform::ui::imageNamed("information_point"));
  button->setTag(tag);
  parent.addSubview(button);
  return button;
}

void turnArrow(platform::ui::Button& arrow, bool open) {
  platform::ui::View* target = &arrow;
  platform::ui::View::animate(kArrowSeconds, [target, open] {
    target->setTransform(open ? platform::graphics::AffineTransform::rotation(kOpenArrowAngle)
                              : platform::graphics::AffineTransform::identity());
  });
}

bool isHealthStoreDay(const HistoryActivityData* row) {
  return row && row->activity && std::holds_alternative<HealthStoreActivity>(*row->activity);
}

std::optional<double> distanceKilometres(const ActivityReading& reading) {
  if (const auto* device = std::get_if<Activity>(&reading))
    return device->distanceMeasured();
  const auto& health = std::get<HealthStoreActivity>(reading);
  return health.distance ? std::optional<double>(health.distance->measurement()) : std::nullopt;
}

}  // namespace activitycells

namespace ac = activitycells;

std::optional<ActivityStepsHelpKind> activityStepsHelpKind(int tag) {
  if (tag < 206 || tag > 209)
    return std::nullopt;
  return static_cast<ActivityStepsHelpKind>(tag);
}

std::string activityStepsText(std::optional<double> steps) {
  return steps ? activityvalues::groupedWholeSteps(*steps).value_or("--") : "--";
}

std::string activityDistanceText(const std::optional<ActivityReading>& activity) {
  const auto kilometres = activity ? ac::distanceKilometres(*activity) : std::nullopt;
  if (!kilometres || !std::isfinite(*kilometres))
    return "--";
  const auto settings = UserWatchSettings::find(UserProfileManager::currentUserEmail());
  double value = 0;
  std::string unit;
  if (settings && settings->distanceUnit() == 1) {
    value = static_cast<double>(Util::conversionKmMile(Util::unitKilometre, Util::unitMile,
                                                       static_cast<float>(*kilometres)));
    unit = localized("def_mi");
  } else {
    value = std::round(*kilometres * 100) / 100;
    unit = localized("def_km");
    std::transform(unit.begin(), unit.end(), unit.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  return decimalFormatted(activityvalues::doubleText(value)).value_or("--") + unit;
}

std::string activityStepKindText(const std::optional<ActivityReading>& activity,
                                 ActivityStepsHelpKind kind) {
  const auto* device = activity ? std::get_if<Activity>(&*activity) : nullptr;
  if (!device)
    return "--";
  std::optional<double> value;
  auto take = [&value](const auto& measure) {
    if (measure)
      value = measure->measurement();
  };
  switch (kind) {
    case ActivityStepsHelpKind::normal:
      take(device->normalSteps());
      break;
    case ActivityStepsHelpKind::aerobic:
      take(device->aerobicSteps());
      break;
    case ActivityStepsHelpKind::brisk:
      take(device->fastSteps());
      break;
    case ActivityStepsHelpKind::jogging:
      take(device->joggingSteps());
      break;
  }
  return value ? wholeCountText(*value).value_or("--") : "--";
}

// --- the row model

std::optional<int64_t> ActivityHistoryTableViewCellModel::goalPercentage(
    const HistoryActivityData* row) const {
  if (!userGoals || *userGoals < 1)
    return std::nullopt;
  const double steps = row ? row->steps().value_or(0) : 0;
  // A count that is no number reaches no share of the goal.
  if (std::isnan(steps))
    return std::nullopt;
  const double percentage = std::min(100.0, steps / static_cast<double>(*userGoals) * 100);
  if (!(percentage > 0))
    return std::nullopt;
  return static_cast<int64_t>(percentage);
}

std::string ActivityHistoryTableViewCellModel::goalPercentageText(
    const HistoryActivityData* row) const {
  const auto percentage = goalPercentage(row);
  return percentage ? std::to_string(*percentage) + "%" : "--";
}

platform::graphics::AttributedString ActivityHistoryTableViewCellModel::attributedGoalPercentage(
    const HistoryActivityData* row) const {
  platform::graphics::AttributedString text;
  const auto percentage = goalPercentage(row);
  const platform::graphics::TextAttributes large(fontNamed("Lato-Black", 28));
  if (!percentage)
    return text.append("--", large);
  text.append(std::to_string(*percentage), large);
  text.append("%", platform::graphics::TextAttributes(fontNamed("Lato-Black", 18)));
  return text;
}

platform::graphics::AttributedString activityCaloriesText(const HistoryActivityData* row,
                                                          const platform::graphics::Font& font) {
  const auto calories = row ? row->calories() : std::nullopt;
  platform::graphics::AttributedString text;
  if (!calories)
    return text.append("--");
  const std::string value =
      decimalFormatted(activityvalues::doubleText(*calories)).value_or("--") + " ";
  return text.append(value,
                     platform::graphics::TextAttributes(font, colorFromHexString(ac::kDark, 1)));
}

void showActivityStepsHelp(platform::ui::View& from,
                           std::optional<ActivityStepsHelpKind> kind,
                           bool withFillerMessage) {
  auto alert = CustomInfoAlertView::create();
  for (auto view = from.superview(); view; view = view->superview())
    if (auto owner = view->owningViewController()) {
      if (auto history = std::dynamic_pointer_cast<HistoryActivityViewController>(owner))
        alert->popupConfig.shouldAutorotate = history->shouldAutorotate();
      break;
    }
  std::string title = "activity_normal_steps_label";
  if (kind == ActivityStepsHelpKind::brisk)
    title = "activity_brisk_steps_label";
  else if (kind == ActivityStepsHelpKind::jogging)
    title = "activity_jogging_steps_label";
  std::string message = withFillerMessage ? localized("activity_steps_help_filler_text") : "";
  if (kind == ActivityStepsHelpKind::aerobic) {
    analyticsEvents().trackAction("HISTORY_ACTIVITY_AEROBIC_STEP_POP_UP_ACTION", ac::kScreen);
    title = "activity_hint_aerobic_title";
    message = localized("activity_hint_aerobic_message");
  }
  alert->configure(message, localized(title));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// --- the detail view

ActivityReadingView::ActivityReadingView(platform::ui::Rect frame) : View(frame) {
  const auto title = WQFonts::latoRegular(14);
  const auto value = fontNamed("Lato-Bold", 14);
  struct Row {
    std::shared_ptr<platform::ui::Label>* title;
    std::shared_ptr<platform::ui::Label>* value;
    int helpTag;
  };
  const Row rows[] = {
      {&distanceCoveredTitleLabel, &distanceCoveredLabel, 0},
      {&normalStepsTitleLabel, &normalStepsLabel, static_cast<int>(ActivityStepsHelpKind::normal)},
      {&aerobicStepsTitleLabel, &aerobicStepsLabel,
       static_cast<int>(ActivityStepsHelpKind::aerobic)},
      {&briskStepsTitleLabel, &briskStepsLabel, static_cast<int>(ActivityStepsHelpKind::brisk)},
      {&joggingStepsTitleLabel, &joggingStepsLabel,
       static_cast<int>(ActivityStepsHelpKind::jogging)},
  };
  for (const auto& row : rows) {
    *row.title = ac::label(*this, ac::Rect(0, 0, 200, ac::kRowHeight), title);
    *row.value = ac::label(*this, ac::Rect(0, 0, 100, ac::kRowHeight), value);
    (*row.value)->setTextAlignment(platform::graphics::TextAlignment::right);
    if (row.helpTag) {
      auto button = ac::helpButton(*this, row.helpTag);
      auto* self = this;
      button->addTarget(platform::ui::ControlEvent::touchUpInside,
                        [self](platform::ui::Control& c) {
                          self->helpButtonAction(static_cast<platform::ui::Button&>(c));
                        });
      helpButtons.push_back(button);
    }
    auto line = std::make_shared<platform::ui::View>(ac::Rect(6, 0, frame.width() - 12, 1));
    addSubview(line);
    dashedGridLines.push_back(line);
  }
  distanceCoveredTitleLabel->setText(localized("activity_distance_covered_label"));
  normalStepsTitleLabel->setText(localized("activity_normal_steps_label") + ":");
  aerobicStepsTitleLabel->setText(labelText(localized("activity_hint_aerobic_title")));
  briskStepsTitleLabel->setText(localized("activity_brisk_steps_label") + ":");
  joggingStepsTitleLabel->setText(localized("activity_jogging_steps_label") + ":");
}

void ActivityReadingView::configure(const std::optional<ActivityReading>& activity) {
  distanceCoveredLabel->setText(activityDistanceText(activity));
  normalStepsLabel->setText(activityStepKindText(activity, ActivityStepsHelpKind::normal));
  aerobicStepsLabel->setText(activityStepKindText(activity, ActivityStepsHelpKind::aerobic));
  briskStepsLabel->setText(activityStepKindText(activity, ActivityStepsHelpKind::brisk));
  joggingStepsLabel->setText(activityStepKindText(activity, ActivityStepsHelpKind::jogging));
}

void ActivityReadingView::helpButtonAction(platform::ui::Button& sender) {
  showActivityStepsHelp(*this, activityStepsHelpKind(sender.tag()), true);
}

void ActivityReadingView::layoutSubviews() {
  View::layoutSubviews();
  const double width = bounds().width();
  const double rowStep = bounds().height() / 5;
  const std::vector<std::shared_ptr<platform::ui::Label>> titles = {
      distanceCoveredTitleLabel, normalStepsTitleLabel, aerobicStepsTitleLabel,
      briskStepsTitleLabel, joggingStepsTitleLabel};
  const std::vector<std::shared_ptr<platform::ui::Label>> values = {
      distanceCoveredLabel, normalStepsLabel, aerobicStepsLabel, briskStepsLabel,
      joggingStepsLabel};
  for (size_t i = 0; i < titles.size(); ++i) {
    const double y = static_cast<double>(i) * rowStep + (rowStep - ac::kRowHeight) / 2;
    titles[i]->setFrame(ac::Rect(16, y, width * 0.55, ac::kRowHeight));
    values[i]->setFrame(ac::Rect(width * 0.55, y, width * 0.45 - 48, ac::kRowHeight));
    if (i > 0)
      helpButtons[i - 1]->setFrame(ac::Rect(width - 40, y - 2, 24, 24));
    auto& line = *dashedGridLines[i];
    line.setFrame(ac::Rect(line.frame().origin.x, static_cast<double>(i + 1) * rowStep - 1,
                           width - 12, std::max(1.0, line.frame().height())));
    drawDashedLine(line, colorFromHexString(ac::kDash, 1), false);
  }
}

// --- the compact row

ActivityHistoryTableViewCell::ActivityHistoryTableViewCell() {
  auto& content = *contentView();
  stepsCountLabel = ac::label(content, ac::Rect(16, 12, 120, 30), fontNamed("Lato-Black", 22));
  caloriesBurnedLabel = ac::label(content, ac::Rect(140, 12, 110, 30), WQFonts::latoRegular(22));
  goalPercentageLabel = ac::label(content, ac::Rect(250, 12, 70, 30), fontNamed("Lato-Black", 22));
  const auto caption = WQFonts::latoRegular(12);
  stepsCaptionLabel = ac::label(content, ac::Rect(16, 42, 120, 16), caption);
  stepsCaptionLabel->setText(localized("def_steps"));
  caloriesCaptionLabel = ac::label(content, ac::Rect(140, 42, 110, 16), caption);
  caloriesCaptionLabel->setText(localized("def_calories"));
  goalCaptionLabel = ac::label(content, ac::Rect(250, 42, 70, 16), caption);
  goalCaptionLabel->setText(localized("def_goal"));
  appleHealthDataView = ac::healthBadge(content);
  collapseCellButton = ac::arrowButton(content);
  readingView = std::make_shared<ActivityReadingView>();
  content.addSubview(readingView);
  using platform::ui::LayoutAttribute;
  contentViewSpaceConstraints = {
      platform::ui::LayoutConstraint::constant(contentView(), LayoutAttribute::leading, 5),
      platform::ui::LayoutConstraint::constant(contentView(), LayoutAttribute::trailing, 5)};
  auto* self = this;
  collapseCellButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                [self](platform::ui::Control&) { self->arrowButtonPressed(); });
  // As the nib wakes.
  readingView->setHidden(true);
  appleHealthDataView->setHidden(true);
}

double ActivityHistoryTableViewCell::height(const HistoryActivityData* row) {
  return closedHeight + (row && row->isCollapsed ? ActivityReadingView::preferredHeight : 0);
}

void ActivityHistoryTableViewCell::configure(std::shared_ptr<HistoryActivityData> row) {
  collapseCellButton->setTransform(platform::graphics::AffineTransform::identity());
  dataModel.activity = std::move(row);
  const auto* day = dataModel.activity.get();
  const bool open = day && day->isCollapsed;
  readingView->setHidden(!open);
  goalPercentageLabel->setText(dataModel.goalPercentageText(day));
  stepsCountLabel->setText(activityStepsText(day ? day->steps() : std::nullopt));
  caloriesBurnedLabel->setAttributedText(
      activityCaloriesText(day, WQFonts::latoRegular(mainScreenIsPhone() ? 22 : 23)));
  appleHealthDataView->setHidden(!ac::isHealthStoreDay(day));
  readingView->configure(day ? day->activity : std::nullopt);
  ac::turnArrow(*collapseCellButton, open);
  setNeedsLayout();
}

void ActivityHistoryTableViewCell::arrowButtonPressed() {
  if (dataModel.activity)
    dataModel.activity->isCollapsed = !dataModel.activity->isCollapsed;
  if (arrowButtonAction)
    arrowButtonAction(*this);
}

void ActivityHistoryTableViewCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  const double margin = contentViewSpaceConstraints.front()->constant();
  const double width = contentView()->bounds().width() - 2 * margin;
  const double columns = std::max(0.0, width - 44);
  const double steps = columns * 0.38;
  const double calories = columns * 0.36;
  const double goal = columns * 0.26;
  stepsCountLabel->setFrame(ac::Rect(margin + 10, 10, steps, 30));
  caloriesBurnedLabel->setFrame(ac::Rect(margin + 10 + steps, 10, calories, 30));
  goalPercentageLabel->setFrame(ac::Rect(margin + 10 + steps + calories, 10, goal, 30));
  // Each caption sits under its value; the health badge follows the steps caption.
  stepsCaptionLabel->setFrame(ac::Rect(margin + 10, 42, std::max(0.0, steps - 24), 16));
  caloriesCaptionLabel->setFrame(ac::Rect(margin + 10 + steps, 42, calories, 16));
  goalCaptionLabel->setFrame(ac::Rect(margin + 10 + steps + calories, 42, goal, 16));
  const double captionWidth =
      std::min(std::max(0.0, steps - 24), stepsCaptionLabel->intrinsicContentSize().width);
  appleHealthDataView->setFrame(ac::Rect(margin + 10 + captionWidth + 6, 42, 16, 16));
  collapseCellButton->setFrame(ac::Rect(margin + width - 40, 16, 36, 36));
  readingView->setFrame(
      ac::Rect(margin, closedHeight, width, ActivityReadingView::preferredHeight));
}

// --- the extended row

HistoryActivityExtendedTableViewCell::HistoryActivityExtendedTableViewCell() {
  auto& content = *contentView();
  dateLabel = ac::label(content, ac::Rect(16, 14, 90, 34), WQFonts::latoBold12());
  stepsCountLabel = ac::label(content, ac::Rect(106, 14, 90, 34), fontNamed("Lato-Black", 24));
  caloriesBurnedLabel = ac::label(content, ac::Rect(196, 14, 80, 34), fontNamed("Lato-Black", 24));
  goalPercentageLabel = ac::label(content, ac::Rect(276, 10, 64, 40), fontNamed("Lato-Black", 28));
  // A long count (18,240 steps, 1,040.5 kcal) fits its quarter of a phone's row a size smaller.
  for (auto* figure : {stepsCountLabel.get(), caloriesBurnedLabel.get()}) {
    figure->adjustsFontSizeToFitWidth = true;
    figure->minimumScaleFactor = 0.5;
  }
  appleHealthDataView = ac::healthBadge(content);
  collapseCellButton = ac::arrowButton(content);
  readingView = std::make_shared<platform::ui::View>(ac::Rect(0, closedHeight, 375, 0));
  readingView->setClipsToBounds(true);
  content.addSubview(readingView);
  const auto titleFont = WQFonts::latoRegular(14);
  const auto valueFont = fontNamed("Lato-Bold", 16);
  distanceCoveredTitleLabel = ac::label(*readingView, ac::Rect(16, 12, 200, 20), titleFont);
  distanceCoveredValueLabel = ac::label(*readingView, ac::Rect(16, 34, 200, 22), valueFont);
  separatorView = std::make_shared<platform::ui::View>(ac::Rect(16, 62, 343, 1));
  readingView->addSubview(separatorView);
  aerobicStepsTitleLabel = ac::label(*readingView, ac::Rect(16, 70, 200, 20), titleFont);
  aerobicStepsValueLabel = ac::label(*readingView, ac::Rect(16, 90, 200, 22), valueFont);
  aerobicHelpButton =
      ac::helpButton(*readingView, static_cast<int>(ActivityStepsHelpKind::aerobic));
  cellSeparatorImageView = std::make_shared<platform::ui::View>(ac::Rect(0, 0, 375, 1));
  cellSeparatorImageView->setBackgroundColor(colorFromHexString(ac::kDash, 1));
  content.addSubview(cellSeparatorImageView);
  readingViewHeightConstraint = platform::ui::LayoutConstraint::constant(
      readingView, platform::ui::LayoutAttribute::height, 0);
  auto* self = this;
  collapseCellButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                [self](platform::ui::Control&) { self->arrowButtonPressed(); });
  aerobicHelpButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                               [self](platform::ui::Control& c) {
                                 self->btnHelpAction(static_cast<platform::ui::Button&>(c));
                               });
  // As the nib wakes.
  drawDashedLine(*separatorView, colorFromHexString(ac::kDash, 1), false);
}

void HistoryActivityExtendedTableViewCell::configure(std::shared_ptr<HistoryActivityData> row) {
  collapseCellButton->setTransform(platform::graphics::AffineTransform::identity());
  viewModel.activity = std::move(row);
  const auto* day = viewModel.activity.get();
  const bool open = day ? day->isCollapsed : isReadingViewExpanded;
  readingView->setHidden(!open);
  readingViewHeightConstraint->setConstant(open ? readingViewHeightConstant : 0);
  dateLabel->setText(day ? day->dateText(false) : "--");
  dateLabel->setFont(dateLabel->text() == "--" ? fontNamed("Lato-Black", 28)
                                               : WQFonts::latoBold12());
  goalPercentageLabel->setAttributedText(viewModel.attributedGoalPercentage(day));
  // The steps read at the size of the burned calories beside them.
  const auto figures = fontNamed("Lato-Black", mainScreenIsPhone() ? 24 : 30);
  stepsCountLabel->setFont(figures);
  stepsCountLabel->setText(activityStepsText(day ? day->steps() : std::nullopt));
  caloriesBurnedLabel->setAttributedText(activityCaloriesText(day, figures));
  appleHealthDataView->setHidden(!ac::isHealthStoreDay(day));
  const auto activity = day ? day->activity : std::nullopt;
  distanceCoveredValueLabel->setText(activityDistanceText(activity));
  aerobicStepsValueLabel->setText(activityStepKindText(activity, ActivityStepsHelpKind::aerobic));
  distanceCoveredTitleLabel->setText(localized("activity_distance_covered_label"));
  aerobicStepsTitleLabel->setText(localized("activity_aerobic_steps_label"));
  ac::turnArrow(*collapseCellButton, open);
  cellSeparatorImageView->setHidden(open);
  setNeedsLayout();
}

platform::ui::Rect HistoryActivityExtendedTableViewCell::column(double rowWidth,
                                                                int index,
                                                                double y,
                                                                double height) {
  const double quarter = std::max(0.0, rowWidth - 56) / 4;
  return ac::Rect(16 + quarter * index, y, quarter, height);
}

double HistoryActivityExtendedTableViewCell::height() const {
  return closedHeight + readingViewHeightConstraint->constant();
}

void HistoryActivityExtendedTableViewCell::arrowButtonPressed() {
  if (viewModel.activity)
    viewModel.activity->isCollapsed = !viewModel.activity->isCollapsed;
  if (arrowButtonAction)
    arrowButtonAction(*this);
}

void HistoryActivityExtendedTableViewCell::btnHelpAction(platform::ui::Button& sender) {
  showActivityStepsHelp(*this, activityStepsHelpKind(sender.tag()), false);
}

void HistoryActivityExtendedTableViewCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  // Each text keeps a gutter before the next column's: the date and the goal a narrow one, the bold
  // counts side by side one as wide as the row's side inset, so two long counts read as two
  // numbers (a count wider than its column shrinks to fit).
  const auto inColumn = [&](int index, double y, double height, double gutter) {
    auto frame = column(width, index, y, height);
    frame.size.width = std::max(0.0, frame.size.width - gutter);
    return frame;
  };
  dateLabel->setFrame(inColumn(0, 14, 34, 8));
  stepsCountLabel->setFrame(inColumn(1, 14, 34, figureGutter));
  caloriesBurnedLabel->setFrame(inColumn(2, 14, 34, figureGutter));
  goalPercentageLabel->setFrame(inColumn(3, 10, 40, 8));
  appleHealthDataView->setFrame(ac::Rect(16, 46, 16, 16));
  collapseCellButton->setFrame(ac::Rect(width - 40, 14, 36, 36));
  const double details = readingViewHeightConstraint->constant();
  readingView->setFrame(ac::Rect(0, closedHeight, width, details));
  separatorView->setFrame(ac::Rect(16, 62, std::max(0.0, width - 32), 1));
  aerobicHelpButton->setFrame(ac::Rect(width - 44, 78, 24, 24));
  cellSeparatorImageView->setFrame(ac::Rect(0, closedHeight + details - 1, width, 1));
}

}  // namespace vantaline
