#include "vitals/activity/ActivityDashboardView.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/AppLanguage.h"
#include "data/UserGoals.h"
#include "data/UserWatchSettings.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/DashboardCard.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/ActivityValues.h"

namespace vantaline {

namespace activitydashboard {

using platform::ui::Rect;

constexpr const char* kGrey = "#5C6F84";

std::shared_ptr<platform::ui::ImageView> addIcon(platform::ui::View& parent) {
  auto icon = std::make_shared<platform::ui::ImageView>(Rect(0, 0, 24, 24));
  icon->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  parent.addSubview(icon);
  return icon;
}

}  // namespace activitydashboard

namespace ad = activitydashboard;

ActivityDashboardView::ActivityDashboardView() : ActivityDashboardView(platform::ui::Rect()) {}

ActivityDashboardView::ActivityDashboardView(platform::ui::Rect frame)
    : View(frame),
      activityGraph(std::make_shared<platform::ui::ProgressRingView>()),
      deviceScreenWidth(platform::ui::Screen::main().bounds().width()) {
  setBackgroundColor(platform::graphics::Color::whiteColor());
  titleLabel = dashboardcard::addLabel(*this, fontNamed("Lato-Bold", 18));
  subTitleLabel = dashboardcard::addLabel(*this, WQFonts::latoRegular(13), ad::kGrey);
  subTitleLabel->setNumberOfLines(2);
  appleHealthDataView = dashboardcard::addHealthStoreMark(*this);
  addSubview(activityGraph);
  // The percentage and the goal's steps stand centred in the ring.
  goalLabel = dashboardcard::addLabel(*this, fontNamed("Lato-Regular", progressRingFontSize));
  stepLabel = dashboardcard::addLabel(*this, WQFonts::latoRegular(13), ad::kGrey);
  for (auto* label : {goalLabel.get(), stepLabel.get()})
    label->setTextAlignment(platform::graphics::TextAlignment::center);
  goalButton = std::make_shared<platform::ui::Button>(platform::ui::Rect(0, 0, 160, 36));
  goalButton->setTitleColor(colorFromHexString("#0168B5", 1));
  goalButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  addSubview(goalButton);
  activityStepsIcon = ad::addIcon(*this);
  stepsInSWCLabel = dashboardcard::addLabel(*this, fontNamed("Lato-Bold", 22));
  viewAerobicSteps = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 100, 60));
  addSubview(viewAerobicSteps);
  aerobicStepsLabel = dashboardcard::addLabel(*viewAerobicSteps, fontNamed("Lato-Bold", 22));
  aerobicHelpButton = std::make_shared<platform::ui::Button>(platform::ui::Rect(0, 0, 24, 24));
  aerobicHelpButton->setImage(platform::ui::imageNamed("info"));
  viewAerobicSteps->addSubview(aerobicHelpButton);
  activityCaloriesIcon = ad::addIcon(*this);
  caloriesInSWCLabel = dashboardcard::addLabel(*this, fontNamed("Lato-Bold", 22));
  activityReadingIcon = ad::addIcon(*this);
  milesInSWCLabel = dashboardcard::addLabel(*this, fontNamed("Lato-Bold", 22));
  milesHeadingInSWCLabel = dashboardcard::addLabel(*this, WQFonts::latoRegular(13), ad::kGrey);
  milesHeadingInSWCLabel->setText(localized("def_km"));
  for (const auto& [parent, key] :
       {std::pair<platform::ui::View*, const char*>{this, "overview_steps_walked"},
        {viewAerobicSteps.get(), "activity_aerobic_steps"},
        {this, "overview_calories_burned"}}) {
    auto heading = dashboardcard::addLabel(*parent, WQFonts::latoRegular(13), ad::kGrey);
    heading->setText(localized(key));
    headings_.push_back(heading);
  }
  // Until today's values are read the tile shows none as "--", never an empty slot.
  for (const auto& value :
       {stepsInSWCLabel, aerobicStepsLabel, caloriesInSWCLabel, milesInSWCLabel})
    value->setText("--");
  // Until the user's goal is read the goal button offers to add one, never a blank button.
  goalButton->setTitle(localized("weight_add_goal"));
  configureActivityRing();
}

std::shared_ptr<ActivityDashboardView> ActivityDashboardView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<ActivityDashboardView>(frame);
  auto weak = weakOf(*view);
  onButtonTap(*view->goalButton, weak, &ActivityDashboardView::goalBtnTap);
  onButtonTap(*view->aerobicHelpButton, weak, &ActivityDashboardView::aerobicHelpBtntap);
  return view;
}

double ActivityDashboardView::goalPercentage(double steps, double goalSteps) {
  if (!(goalSteps > 0) || !activityvalues::wholeNumber(steps))
    return 0;
  return std::clamp(steps / goalSteps * 100, 0.0, progressRingMaxValue);
}

void ActivityDashboardView::setUpProgressRing(platform::ui::ProgressRingView& ring) {
  const bool pad = mainScreenIsPad();
  ring.font = fontNamed("Lato-Regular", pad ? progressRingFontSizeIPad : progressRingFontSize);
  ring.innerRingWidth = pad ? progressRingInnerRingWidthIPad : 13.5;
  ring.outerRingWidth = pad ? progressRingOuterRingWidthIPad : 8.5;
}

void ActivityDashboardView::configureActivityRing() {
  auto& ring = *activityGraph;
  ring.minValue = 0;
  ring.maxValue = progressRingMaxValue;
  ring.showsValueText = false;
  ring.innerRingColor = colorFromHexString("#80C029", 1);
  ring.outerRingColor = colorFromHexString("#A6AEBC", 0.2);
  setUpProgressRing(ring);
  auto& icons = AppIconsManager::shared();
  activityReadingIcon->setImage(icons.image("ActivityPointer", RegionImageFolder::dashboard));
  activityCaloriesIcon->setImage(icons.image("ActivityCalories", RegionImageFolder::dashboard));
  activityStepsIcon->setImage(icons.image("ActivitySteps", RegionImageFolder::dashboard));
  auto& button = *goalButton;
  button.layer()->cornerRadius = goalButtonCornerRadius;
  button.layer()->borderColor = colorFromHexString("#0168B5", 1);
  button.layer()->borderWidth = 1;
  button.setBackgroundColor(platform::graphics::Color::whiteColor());
  button.setClipsToBounds(true);
  button.titleLabel()->setTextAlignment(platform::graphics::TextAlignment::center);
  button.titleLabel()->setNumberOfLines(2);
  setNeedsLayout();
  WQNotifications::postInsightsUpdated();
  updateTitles();
}

void ActivityDashboardView::updateDistanceLabel() {
  dataModel.reloadData();
  updateGoal();
  updateTitles();
  // Aerobic steps grouped as the steps beside them ("1,234").
  aerobicStepsLabel->setText(
      dataModel.aerobicSteps ? wholeCountText(*dataModel.aerobicSteps).value_or("--") : "--");
  stepsInSWCLabel->setText(activityWholeNumberText(dataModel.stepsCount));
  caloriesInSWCLabel->setText(activityDecimalText(dataModel.calories));
  milesInSWCLabel->setText(activityDecimalText(dataModel.distance));
  if (auto settings = UserWatchSettings::find(UserProfileManager::currentUserEmail()))
    milesHeadingInSWCLabel->setText(
        localized(settings->distanceUnit() != 0 ? "def_miles" : "def_km"));
  appleHealthDataView->setHidden(!dataModel.isFromAppleHealth);
  setNeedsLayout();
}

void ActivityDashboardView::updateTitles() {
  titleLabel->setText(localized("activity_your_day_today"));
  if (dataModel.isFirstTime) {
    subTitleLabel->setText(localized("activity_first_launch"));
    return;
  }
  const platform::Date date =
      dataModel.updatedTime ? platform::Date(static_cast<double>(*dataModel.updatedTime / 1000))
                            : platform::Clock::now();
  subTitleLabel->setText(localized("def_dashboard_last_updated") + ": " + dateAndTimeText(date));
}

void ActivityDashboardView::updateGoal() {
  auto goals = UserGoals::current(UserProfileManager::currentUserEmail());
  if (!goals) {
    showNoGoal();
    return;
  }
  userGoals = goals->steps();
  if (*userGoals == 0) {
    showNoGoal();
    return;
  }
  goalLabel->setNumberOfLines(1);
  goalLabel->setText("");
  goalButton->setTitle(localized("def_edit_goal"));
  std::string steps = localized("activity_arc_goal_steps");
  if (auto at = steps.find("%@"); at != std::string::npos)
    steps.replace(at, 2, countText(*userGoals));
  stepLabel->setText(steps);
  std::weak_ptr<ActivityDashboardView> weak = weakOf(*this);
  platform::DispatchQueue::main()->asyncAfter(goalProgressDelay, [weak] {
    if (auto view = weak.lock())
      view->updateRingProgress();
  });
}

void ActivityDashboardView::showNoGoal() {
  std::weak_ptr<platform::ui::ProgressRingView> ring = activityGraph;
  platform::DispatchQueue::main()->asyncAfter(progressRingAnimationDelay, [ring] {
    if (auto shown = ring.lock())
      shown->setValue(0);
  });
  goalButton->setTitle(localized("weight_add_goal"));
  goalLabel->setText(localized("dashboard_goal_label"));
  goalLabel->setFont(fontNamed("Lato-Regular", 13));
  goalLabel->setNumberOfLines(2);
  stepLabel->setText("");
}

void ActivityDashboardView::updateRingProgress() {
  DashboardActivityViewModel today;
  showGoalProgress(today.stepsCount.value_or(0), userGoals ? static_cast<double>(*userGoals) : 0);
}

void ActivityDashboardView::showGoalProgress(double steps, double goalSteps) {
  const double percentage = goalPercentage(steps, goalSteps);
  goalLabel->setFont(*activityGraph->font);
  goalLabel->setText(std::to_string(static_cast<long long>(percentage)) + "%");
  std::weak_ptr<platform::ui::ProgressRingView> ring = activityGraph;
  platform::DispatchQueue::main()->asyncAfter(progressRingAnimationDelay, [ring, percentage] {
    if (auto shown = ring.lock())
      shown->startProgress(percentage, progressRingAnimationDuration);
  });
}

void ActivityDashboardView::goalBtnTap() {
  WQAnalytics::shared().trackAction("DASHBOARD_ACTIVITY_EDIT_GOAL_ACTION", analyticsScreen, {});
  if (auto target = delegate.lock())
    target->showEditGoal();
}

void ActivityDashboardView::aerobicHelpBtntap() {
  WQAnalytics::shared().trackAction("DASHBOARD_ACTIVITY_HELP_ACTION", analyticsScreen, {});
  auto alert = CustomInfoAlertView::create();
  alert->configure(localized("activity_hint_aerobic_message"),
                   localized("activity_hint_aerobic_title"));
  if (auto screen = dashboardcard::owningScreen(*this);
      screen && screen->className() == "DashboardViewController")
    alert->popupConfig.shouldAutorotate = screen->shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void ActivityDashboardView::layoutSubviews() {
  View::layoutSubviews();
  using platform::ui::Rect;
  const double w = bounds().width();
  const double m = mainScreenIsPad() ? std::max(16.0, w * 0.15) : 16;
  const double inner = std::max(0.0, w - 2 * m);
  // Frames are given from the left of their container; right to left each stands as far from
  // its right edge instead, so that the columns swap and every icon stays before its value.
  const auto place = [](platform::ui::View& view, Rect fromLeft, double containerWidth) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, containerWidth));
  };
  const auto inTile = [&](platform::ui::View& view, Rect fromLeft) { place(view, fromLeft, w); };
  inTile(*titleLabel, Rect(m, 12, inner - 30, 24));
  // A sentence longer than the line (the first launch's, in German) takes a second line, and what
  // follows moves down by it.
  const double subTitleHeight =
      std::clamp(std::ceil(subTitleLabel->sizeThatFits({inner, 1000}).height), 18.0, 36.0);
  inTile(*subTitleLabel, Rect(m, 38, inner, subTitleHeight));
  inTile(*appleHealthDataView, Rect(w - m - 18, 16, 18, 18));
  // The ring takes most of the width on a phone, less on a tablet. The form does not scroll: on a
  // short tile the ring gives up height so that the figures under it stay inside the tile.
  const double ringTop = 68 + (subTitleHeight - 18);
  // Under the ring: the goal button, then two rows of figures, each a value over its heading.
  const double buttonGap = 14, buttonToRows = 56, rowPitch = 70, rowHeight = 30 + 18;
  const double belowRing = buttonGap + buttonToRows + rowPitch + rowHeight + 8;
  const double side = std::max(std::min({mainScreenIsPad() ? 300.0 : 220.0, inner,
                                         std::floor(bounds().height() - ringTop - belowRing)}),
                               120.0);
  activityGraph->setFrame(Rect((w - side) / 2, ringTop, side, side));
  const double ringInner = side - 2 * (activityGraph->innerRingWidth + 12);
  // The percentage and the goal's steps under it stand as one block about the ring's centre; the
  // percentage's label is as tall as its line (the tablet's font is larger), so the steps start
  // under the whole line and not inside its descent.
  const double centre = ringTop + side / 2;
  if (goalLabel->numberOfLines() == 1) {
    const double percentHeight = std::max(52.0, std::ceil(goalLabel->font().lineHeight()) + 4);
    const double percentTop = centre + 2 - (percentHeight + 2 + 18) / 2;
    goalLabel->setFrame(Rect((w - ringInner) / 2, percentTop, ringInner, percentHeight));
    stepLabel->setFrame(Rect((w - ringInner) / 2, percentTop + percentHeight + 2, ringInner, 18));
  } else {
    goalLabel->setFrame(Rect((w - ringInner) / 2, centre - 34, ringInner, 40));
    stepLabel->setFrame(Rect((w - ringInner) / 2, centre + 20, ringInner, 18));
  }
  const double buttonTop = ringTop + side + buttonGap;
  goalButton->setFrame(Rect((w - 160) / 2, buttonTop, 160, 36));
  // Two rows of two figures: steps and aerobic steps, calories and distance.
  const double half = inner / 2;
  const double rowTop = buttonTop + buttonToRows;
  inTile(*activityStepsIcon, Rect(m, rowTop, 24, 24));
  inTile(*stepsInSWCLabel, Rect(m + 30, rowTop - 2, half - 38, 28));
  inTile(*headings_[0], Rect(m, rowTop + 30, half - 8, 18));
  const double box = half - 8;
  inTile(*viewAerobicSteps, Rect(m + half, rowTop - 2, box, 60));
  // The aerobic steps have no icon of their own: their value starts where their heading does, so
  // no empty icon slot stands before it. The help button follows the value on its line, just past
  // the longer of the value and its heading, so that it reads as theirs on a wide tile too.
  place(*aerobicStepsLabel, Rect(0, 0, box - 32, 28), box);
  place(*headings_[1], Rect(0, 32, box, 18), box);
  const double aerobicTextWidth = std::max(aerobicStepsLabel->sizeThatFits({box - 32, 28}).width,
                                           headings_[1]->sizeThatFits({box, 18}).width);
  place(*aerobicHelpButton, Rect(std::min(std::ceil(aerobicTextWidth) + 8, box - 24), 2, 24, 24),
        box);
  const double second = rowTop + rowPitch;
  inTile(*activityCaloriesIcon, Rect(m, second, 24, 24));
  inTile(*caloriesInSWCLabel, Rect(m + 30, second - 2, half - 38, 28));
  inTile(*headings_[2], Rect(m, second + 30, half - 8, 18));
  inTile(*activityReadingIcon, Rect(m + half, second, 24, 24));
  inTile(*milesInSWCLabel, Rect(m + half + 30, second - 2, half - 38, 28));
  inTile(*milesHeadingInSWCLabel, Rect(m + half, second + 30, half - 8, 18));
}

}  // namespace vantaline
