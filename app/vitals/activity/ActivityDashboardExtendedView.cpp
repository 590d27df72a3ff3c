/*
 * Builds a scrolling card of activity figures, fills it from the view model and runs a guided tour
 * over its parts. The constructor makes the views, create then connects the buttons and the tour
 * observer, and refresh reloads the data and rewrites texts, goal bar and button visibility. Those
 * updates leave flags and heights that layoutContent later turns into frames, so a change in what
 * shows needs a new layout pass. Tour steps arrive through the model's observer, are placed by
 * showTutorialOverlay, and a dismissal asks the model for the next one.
 */
#include "vitals/activity/ActivityDashboardExtendedView.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "data/UserWatchSettings.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/ProgressViews.h"
#include "ui/TextValidation.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/ThemedViewSupport.h"
#include "ui/UnderlinedTitle.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/ActivityValues.h"
#include "vitals/activity/HealthStoreActivities.h"

namespace vantaline {

namespace activityextended {

using platform::ui::Rect;

constexpr const char* kBlack = "#000000";
// The distance's sky blue, darkened in the same hue until it reads on the pale card (4.5:1
// against #EFF5FA; the light #64C2F9 gave 1.8:1 and looked disabled).
constexpr const char* kDistance = "#0775B6";
// Shared by addCard and layoutContent, which also moves its running position down by this height,
// so the rows below follow a change here.
constexpr double kCardHeight = 120;

// A figure's card: a pale rounded panel with its icon, caption and value.
std::shared_ptr<platform::ui::View> addCard(platform::ui::View& parent,
                                            std::shared_ptr<platform::ui::ImageView>& icon,
                                            std::shared_ptr<platform::ui::Label>& caption,
                                            std::shared_ptr<platform::ui::Label>& value) {
  // The width of 100 is only a start value; layoutContent gives the card and its three parts their
  // real frames. The parts come back through the reference parameters, so the caller's members are
  // set by this call.
  auto card = std::make_shared<platform::ui::View>(Rect(0, 0, 100, kCardHeight));
  card->setBackgroundColor(colorFromHexString("#EFF5FA", 1));
  card->layer()->cornerRadius = 12;
  parent.addSubview(card);
  icon = std::make_shared<platform::ui::ImageView>(Rect(0, 0, 28, 28));
  icon->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  card->addSubview(icon);
  caption = dashboardcard::addLabel(*card, WQFonts::latoRegular(14), kBlack);
  caption->setNumberOfLines(2);
  value = dashboardcard::addLabel(*card, fontNamed("Lato-Bold", 36));
  // The calories and distance cards are half a row wide, so a long figure shrinks to fit.
  value->adjustsFontSizeToFitWidth = true;
  return card;
}

std::shared_ptr<CustomImageTextColorThemeButton> addButton(platform::ui::View& parent) {
  auto button = std::make_shared<CustomImageTextColorThemeButton>(Rect(0, 0, 100, 44));
  button->setTitleColor(colorFromHexString("#0168B5", 1));
  button->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  button->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
  // Zero means no limit on lines, so a long translation wraps within half a row.
  button->titleLabel()->setNumberOfLines(0);
  parent.addSubview(button);
  return button;
}

}  // namespace activityextended

namespace ae = activityextended;

std::shared_ptr<ActivityDashboardExtendedView> ActivityDashboardExtendedView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<ActivityDashboardExtendedView>(frame);
  // A weak pointer to the view can be had only once a shared pointer owns it, so the buttons and
  // the observer are connected here and not in the constructor. A view made with the constructor
  // alone has no button actions and no tour.
  auto weak = weakOf(*view);
  using View = ActivityDashboardExtendedView;
  onButtonTap(*view->seeYourTrendButton, weak, &View::seeYourTrendAction);
  onButtonTap(*view->goalButton, weak, &View::goalBtnTap);
  onButtonTap(*view->linkHealthAppButton, weak, &View::linkHealthAppAction);
  view->bindTutorialObserver();
  return view;
}

ActivityDashboardExtendedView::ActivityDashboardExtendedView(platform::ui::Rect frame)
    : View(frame) {
  // The order of creation is the order of stacking inside the scroll view; the frames given here
  // are provisional until the first layout.
  scrollView = std::make_shared<platform::ui::ScrollView>(bounds());
  scrollView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(scrollView);
  auto& content = *scrollView;
  titleLabel = dashboardcard::addLabel(content, fontNamed("Lato-Bold", 20));
  subTitleLabel = dashboardcard::addLabel(content, WQFonts::latoRegular(14), "#5C6F84");
  subTitleLabel->setNumberOfLines(0);
  appleHealthDataView = dashboardcard::addHealthStoreMark(content);
  totalStepsView = ae::addCard(content, activityStepsIcon, totalStepsLabel, stepsInSWCLabel);
  caloriesBurnedView =
      ae::addCard(content, activityCaloriesIcon, caloriesBurnedLabel, caloriesInSWCLabel);
  distanceWalkedView =
      ae::addCard(content, activityDistanceIcon, distanceWalkedLabel, milesInSWCLabel);
  progressView = std::make_shared<CustomProgressBarView>(platform::ui::Rect(0, 0, 340, 110));
  progressView->setProgressTintColor(colorFromHexString("#80C029", 1));
  progressView->setTrackTintColor(colorFromHexString("#EFF5FA", 1));
  content.addSubview(progressView);
  goalButton = ae::addButton(content);
  linkHealthAppButton = ae::addButton(content);
  seeYourTrendButton = std::make_shared<platform::ui::Button>(platform::ui::Rect(0, 0, 100, 50));
  seeYourTrendButton->setTitleColor(colorFromHexString("#0168B5", 1));
  seeYourTrendButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  content.addSubview(seeYourTrendButton);
  // Must stay last: it writes to the icons, labels and buttons made above without testing them for
  // null.
  setUpStaticContent();
}

// Runs from the constructor and again at each refresh, so the texts and the region's icons are
// looked up anew each time. It leaves the figures and the goal alone.
void ActivityDashboardExtendedView::setUpStaticContent() {
  auto& icons = AppIconsManager::shared();
  const auto black = colorFromHexString(ae::kBlack, 1);
  for (const auto& [icon, name] :
       {std::pair{activityStepsIcon.get(), "ActivityStepsExtended"},
        std::pair{activityCaloriesIcon.get(), "ActivityCaloriesExtended"},
        std::pair{activityDistanceIcon.get(), "ActivityDistanceExtended"}}) {
    auto image = icons.image(name, RegionImageFolder::dashboard);
    // Template rendering makes the icon take the tint colour set below instead of its own colours.
    // A name without an image clears the icon rather than keeping the earlier one.
    icon->setImage(image ? std::optional(image->withRenderingMode(
                               platform::graphics::ImageRenderingMode::alwaysTemplate))
                         : std::nullopt);
    icon->setTintColor(black);
  }
  linkHealthAppButton->setTitle(localized("activity_link_to_health_app_title"));
  updateLinkHealthAppButton();
  titleLabel->setText(localized("activity_your_day_today"));
  subTitleLabel->setText(localized("activity_first_launch"));
  totalStepsLabel->setText(localized("extended_activity_total_steps_activity_label"));
  caloriesBurnedLabel->setText(localized("overview_calories_burned"));
  distanceWalkedLabel->setText(localized("extended_activity_distance_walked_activity_label"));
  seeYourTrendButton->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
  setUnderlinedTitle(*seeYourTrendButton, "  " + localized("def_see_your_trend"));
}

// The order matters: the model is reloaded and given the goal before anything reads it, and the
// no-goal look is set before updateGoalProgress, which replaces it only when there is a goal. A
// goal that was removed therefore leaves no old bar behind.
void ActivityDashboardExtendedView::refresh() {
  setUpStaticContent();
  dataModel.reloadData();
  dataModel.userGoals = signedInStepGoal();
  showGoalDefaults();
  updateValues();
  updateGoalProgress();
  // The screen is told only while this tile is the selected one and tours are allowed; a screen
  // that is gone is skipped.
  if (auto screen = delegate.lock();
      screen && screen->selectedTileIndex() == activityTile && screen->tutorialsAllowed())
    screen->handleOrientationChange();
  updateLinkHealthAppButton();
  setNeedsLayout();
}

// Puts the goal area in its state without a goal: plain heading, no bar, no text below, and a
// button that offers to add one. The bar's inner parts may be null, so each is tested first.
void ActivityDashboardExtendedView::showGoalDefaults() {
  auto& bar = *progressView;
  if (bar.belowLabel)
    bar.belowLabel->setHidden(true);
  if (bar.progressBar)
    bar.progressBar->setHidden(true);
  bar.setHeaderLabelString(localized("dashboard_goal_label"));
  goalButton->setTitle(localized("weight_add_goal"));
  goalButton->setDayImage("Reward_Plus");
  goalButton->applyTheme();
}

void ActivityDashboardExtendedView::updateValues() {
  const bool hasReading = hasActivityReading();
  seeYourTrendButton->setHidden(!hasReading);
  // Hiding alone would leave a gap; layoutContent uses this height both for the link's frame and
  // for the content's length.
  seeYourTrendButtonHeightConstraint = hasReading ? seeYourTrendButtonHeight : 0;
  stepsInSWCLabel->setText(activityWholeNumberText(dataModel.stepsCount));
  caloriesInSWCLabel->setText(activityWholeNumberText(dataModel.calories));
  // Stays empty when no watch settings are found for the user, and the distance then shows as a
  // bare number.
  std::string unit;
  if (auto settings = UserWatchSettings::find(UserProfileManager::currentUserEmail()))
    unit = localized(settings->distanceUnit() != 0 ? "def_mi" : "def_km");
  const std::string distance = activityDecimalText(dataModel.distance);
  // The placeholder is set as plain text so that no unit follows it. A real distance such as "3.2"
  // is drawn at 36 points with the unit at 18 directly after it.
  if (distance == "--") {
    milesInSWCLabel->setText("--");
  } else {
    const auto color = colorFromHexString(ae::kDistance, 1);
    platform::graphics::AttributedString text(
        distance, platform::graphics::TextAttributes(fontNamed("Lato-Bold", 36), color));
    text.append(unit, platform::graphics::TextAttributes(fontNamed("Lato-Bold", 18), color));
    milesInSWCLabel->setAttributedText(text);
  }
  appleHealthDataView->setHidden(!dataModel.isFromAppleHealth);
  // The first-launch hint shows only when a watch is paired and there is no reading yet;
  // layoutContent gives it room only then.
  subTitleLabel->setHidden(!(UserProfileManager::hasPairedKorvaneWatch(true) && !hasReading));
}

void ActivityDashboardExtendedView::updateGoalProgress() {
  const auto& goal = dataModel.userGoals;
  // A zero goal counts as none. Returning here keeps the look from showGoalDefaults and keeps zero
  // out of the division below.
  if (!goal || *goal == 0)
    return;
  goalButton->setTitle(localized("def_edit_goal"));
  goalButton->setDayImage("MyDiary");
  goalButton->applyTheme();
  auto& bar = *progressView;
  // If the number cannot be formatted, the plain heading from showGoalDefaults stays.
  if (auto steps = decimalFormatted(std::to_string(*goal)))
    bar.setHeaderLabelString(
        Utilities::formatted(localized("extended_activity_goal_value"), {*steps}));
  const auto black = colorFromHexString(ae::kBlack, 1);
  if (auto away = decimalFormatted(std::to_string(dataModel.stepsAwayFromGoal()))) {
    platform::graphics::AttributedString text;
    // A reached goal gets one line of text; otherwise the steps left stand in bold on the first
    // line and the smaller wording goes on a second.
    if (dataModel.isGoalReached()) {
      text.append(localized("activity_snapshot_goal_complete"),
                  platform::graphics::TextAttributes(fontNamed("Lato-Bold", 16), black));
    } else {
      text.append(*away + " " + platform::lowercased(localized("def_daily_steps")),
                  platform::graphics::TextAttributes(fontNamed("Lato-Bold", 16), black));
      text.append("\n" + Utilities::formatted(localized("def_away_from_max_limit"), {""}),
                  platform::graphics::TextAttributes(fontNamed("Lato-Regular", 12), black));
    }
    bar.setBelowLabelAttributedString(text);
    bar.setTopLabelsColor(black);
    bar.applyProgressType();
  }
  // Undoes the hiding done by showGoalDefaults earlier in the same refresh.
  if (bar.belowLabel)
    bar.belowLabel->setHidden(false);
  if (bar.progressBar)
    bar.progressBar->setHidden(false);
  // Steps that are no whole number count as none walked, as in the steps still to walk.
  float progress = 0;
  if (dataModel.stepsCount && activityvalues::wholeNumber(*dataModel.stepsCount)) {
    const auto ratio = static_cast<float>(*dataModel.stepsCount / static_cast<double>(*goal));
    // Keeps the bar between 0 and 1: 7500 steps of 10000 give 0.75, 12000 give 1.2 and so 1, a
    // negative ratio gives 0. NaN is tested by itself because comparisons with it are false, and
    // std::max would hand it on to the bar.
    progress = std::isnan(ratio) || ratio >= 1 ? 1.0f : std::max(ratio, 0.0f);
  }
  bar.setProgress(progress);
  bar.updateProgress();
}

bool ActivityDashboardExtendedView::needsHealthStoreLink() {
  return HealthStoreActivities::shared()->needsLinking() &&
         !UserProfileManager::hasPairedKorvaneWatch(true);
}

void ActivityDashboardExtendedView::updateLinkHealthAppButton() {
  // needsHealthStoreLink leaves out the device test because the tour passes that separately to
  // tutorialPlacement.
  const bool shown = !mainScreenIsPad() && needsHealthStoreLink();
  linkHealthAppButton->setHidden(!shown);
  // Tells layoutContent to halve the goal button's width, so it must change together with the link
  // button's visibility, and a layout has to follow.
  bottomStackViewTrailingConstraint = shown;
  setNeedsLayout();
}

void ActivityDashboardExtendedView::seeYourTrendAction() {
  WQAnalytics::shared().trackAction("ACTIVITY_HISTORY_TAP_FROM_DASHBOARD_ACTION", analyticsScreen,
                                    {});
  dashboardcard::openTrend(*this, "ActivityHistory", "HistoryActivityExtendedViewController");
}

void ActivityDashboardExtendedView::goalBtnTap() {
  WQAnalytics::shared().trackAction("DASHBOARD_ACTIVITY_EDIT_GOAL_ACTION", analyticsScreen, {});
  // The delegate is weak: once the screen is gone the tap is still tracked but opens nothing.
  if (auto screen = delegate.lock())
    screen->showEditGoal();
}

void ActivityDashboardExtendedView::linkHealthAppAction() {
  if (auto screen = delegate.lock())
    screen->showLinkedApps();
}

void ActivityDashboardExtendedView::layoutSubviews() {
  View::layoutSubviews();
  setBackgroundColor(colorFromHexString("#ffffff", 1));
  spaceConstraint = padHorizontalMargin(0.5, 0);
  // Has to come before the tour check below, since the overlay is placed from the target's frame
  // at the new size.
  layoutContent();
  // The size test keeps ordinary layout passes from rebuilding the overlay. showTutorialOverlay
  // records the size it placed for, so the same size does not place it again.
  if (tutorialOverlayView && currentTutorialOverlayItem &&
      (bounds().size.width != tutorialPlacedForSize_.width ||
       bounds().size.height != tutorialPlacedForSize_.height))
    showTutorialOverlay(*currentTutorialOverlayItem);
}

// Stacks the rows from the top with a running y. On a phone 375 wide, m is 16 and w is 343. Hidden
// rows are left out through the subtitle's hidden flag, the trend link's height and the link
// button's flag, which the update methods must have set before.
void ActivityDashboardExtendedView::layoutContent() {
  using platform::ui::Rect;
  scrollView->setFrame(bounds());
  const double full = bounds().width();
  const double m = spaceConstraint + 16;
  const double w = std::max(0.0, full - 2 * m);
  // Frames are given from the left of their container; right to left each stands as far from
  // its right edge instead, so that the cards and the buttons swap and every caption follows its
  // icon from the right.
  const auto place = [](platform::ui::View& view, Rect fromLeft, double containerWidth) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, containerWidth));
  };
  const auto inContent = [&](platform::ui::View& view, Rect fromLeft) {
    place(view, fromLeft, full);
  };
  double y = 16;
  // The title stops 30 short of the right margin: 18 for the health store mark and a gap of 12.
  inContent(*titleLabel, Rect(m, y, w - 30, 26));
  inContent(*appleHealthDataView, Rect(m + w - 18, y + 4, 18, 18));
  y += 30;
  if (!subTitleLabel->isHidden()) {
    inContent(*subTitleLabel, Rect(m, y, w, 40));
    y += 44;
  }
  y += 8;
  // Captures y by reference, so cards placed before y moves on share a row. The box is mirrored
  // within the content's width, but its parts within the card's own width, because their frames
  // are relative to the card.
  const auto card = [&](platform::ui::View& box, platform::ui::ImageView& icon,
                        platform::ui::Label& caption, platform::ui::Label& value, double x,
                        double width) {
    inContent(box, Rect(x, y, width, ae::kCardHeight));
    place(icon, Rect(14, 14, 28, 28), width);
    // The caption keeps the gap it leaves after its icon (8) from the card's other edge too.
    place(caption, Rect(50, 10, std::max(0.0, width - 58), 36), width);
    place(value, Rect(14, 56, std::max(0.0, width - 28), 48), width);
  };
  card(*totalStepsView, *activityStepsIcon, *totalStepsLabel, *stepsInSWCLabel, m, w);
  y += ae::kCardHeight + 12;
  // Two cards with a gap of 12 between them: with w at 343 each is 165.5 wide, and the second
  // starts at 193.5 and ends at 359, the right margin.
  const double half = (w - 12) / 2;
  card(*caloriesBurnedView, *activityCaloriesIcon, *caloriesBurnedLabel, *caloriesInSWCLabel, m,
       half);
  card(*distanceWalkedView, *activityDistanceIcon, *distanceWalkedLabel, *milesInSWCLabel,
       m + half + 12, half);
  y += ae::kCardHeight + 16;
  inContent(*progressView, Rect(m, y, w, 110));
  y += 118;
  // The goal button shares its row with the link button while that one shows.
  const double goalWidth = bottomStackViewTrailingConstraint ? half : w;
  inContent(*goalButton, Rect(m, y, goalWidth, 48));
  // Framed even while hidden, so it is in place as soon as it shows.
  inContent(*linkHealthAppButton, Rect(m + half + 12, y, half, 48));
  y += 56;
  inContent(*seeYourTrendButton, Rect(m, y, w, seeYourTrendButtonHeightConstraint));
  // Room below the last row, so that it scrolls clear of the tab bar.
  y += seeYourTrendButtonHeightConstraint + 100;
  // Without the subtitle and with the trend link the height comes to 646; hiding the link takes
  // off 50, and the subtitle adds 44.
  scrollView->setContentSize({full, y});
}

// --- The tile's tour ---

void ActivityDashboardExtendedView::bindTutorialObserver() {
  // The observer belongs to the model, which belongs to this view; a strong pointer in the
  // callback would keep the view alive through itself.
  auto weak = weakOf(*this);
  dataModel.tutorialOverlayObserver.bind(
      [weak](const std::optional<TutorialOverlayDetailItem>& item) {
        // An empty item is what a skip publishes, and it must not place anything.
        if (!item)
          return;
        if (auto view = weak.lock())
          view->showTutorialOverlay(*item);
      });
}

void ActivityDashboardExtendedView::getNextTutorialOverlay(bool isDismissed) {
  dataModel.getNextTutorialOverlay(tutorialFetchType == TutorialFetchType::data, isDismissed);
}

// The seen mark is written while the step's name is still at hand. Both members are cleared before
// the next step is asked for, because the observer may set them again during that call and a later
// reset would wipe the new step.
void ActivityDashboardExtendedView::didDismissOverlay() {
  if (tutorialFetchType == TutorialFetchType::data && currentTutorialOverlayItem)
    platform::UserDefaults::standard()->setBool(true, currentTutorialOverlayItem->name);
  currentTutorialOverlayItem.reset();
  tutorialOverlayView.reset();
  getNextTutorialOverlay(true);
}

void ActivityDashboardExtendedView::didDismissOverlayOnSkipTutorialButton() {
  const auto& items = ActivityDashboardTutorialManager::shared().tutorialOverlayDetailItems;
  // The list may be absent; the tour is still ended below, just without marks.
  if (tutorialFetchType == TutorialFetchType::data && items)
    for (const auto& item : *items)
      platform::UserDefaults::standard()->setBool(true, item.name);
  currentTutorialOverlayItem.reset();
  tutorialOverlayView.reset();
  // Publishes no step instead of asking for the next one, which is how a skip differs from a
  // dismissal.
  dataModel.tutorialOverlayObserver.publish(std::nullopt);
}

// Works from its arguments alone and touches no view, so direction, device and link button state
// must be passed in. The target comes back as a name that tutorialTarget turns into a view.
std::optional<ActivityDashboardExtendedView::TutorialPlacement>
ActivityDashboardExtendedView::tutorialPlacement(const std::string& key,
                                                 bool rightToLeft,
                                                 bool pad,
                                                 bool linkButtonShown) {
  using Scroll = TutorialPlacement::Scroll;
  using Corner = TutorialPlacement::Corner;
  using A = ArrowDirection;
  if (key == "TUTORIAL_OVERLAY_ACTIVITY_TOTAL_STEPS")
    return TutorialPlacement{Scroll::top, Corner::halfHeight, "totalStepsView", A::bottomCenter};
  // This step and the distance one do not scroll; they use the scroll position that is there when
  // they come up.
  if (key == "TUTORIAL_OVERLAY_ACTIVITY_CALORIES_BURNED")
    return TutorialPlacement{Scroll::none, Corner::halfHeight, "caloriesBurnedView",
                             A::bottomCenter};
  if (key == "TUTORIAL_OVERLAY_ACTIVITY_DISTANCE_WALKED")
    return TutorialPlacement{Scroll::none, Corner::halfHeight, "distanceWalkedView",
                             A::bottomCenter};
  if (key == "TUTORIAL_OVERLAY_ACTIVITY_GOAL_STEPS")
    return TutorialPlacement{Scroll::bottom, Corner::item, "progressView", A::bottomCenter};
  if (key == "TUTORIAL_OVERLAY_ACTIVITY_EDIT_GOAL") {
    // With both buttons in the row the goal button fills only the leading half, so the arrow
    // stands at that side, which is the right one when the layout is mirrored. Alone it spans the
    // row and gets a centred arrow without padding.
    if (linkButtonShown)
      return TutorialPlacement{Scroll::bottom, Corner::button, "goalButton",
                               rightToLeft ? A::centerRight : A::centerLeft, 100};
    return TutorialPlacement{Scroll::bottom, Corner::button, "goalButton", A::bottomCenter};
  }
  if (key == "TUTORIAL_OVERLAY_ACTIVITY_LINK_HEALTH_APP") {
    // updateLinkHealthAppButton keeps the link button hidden on a pad, so there is nothing to
    // point at.
    if (pad)
      return std::nullopt;
    return TutorialPlacement{Scroll::bottom, Corner::button, "linkHealthAppButton",
                             rightToLeft ? A::centerLeft : A::centerRight, 80};
  }
  if (key == "TUTORIAL_OVERLAY_SYNC")
    return TutorialPlacement{
        // The last two values are the padding, 120, and the corner radius, 10, which the fixed
        // rule uses as it stands.
        Scroll::none, Corner::fixed, "syncButton", rightToLeft ? A::right : A::topCenter, 120, 10};
  return std::nullopt;
}

std::shared_ptr<platform::ui::View> ActivityDashboardExtendedView::tutorialTarget(
    const std::string& name) const {
  if (name == "totalStepsView")
    return totalStepsView;
  if (name == "caloriesBurnedView")
    return caloriesBurnedView;
  if (name == "distanceWalkedView")
    return distanceWalkedView;
  if (name == "progressView")
    return progressView;
  if (name == "goalButton")
    return goalButton;
  if (name == "linkHealthAppButton")
    return linkHealthAppButton;
  // This target lies outside the card and is looked up at each call; a null result makes
  // showTutorialOverlay stop without an overlay.
  if (name == "syncButton")
    return dashboardcard::rightBarButtonView(*this);
  return nullptr;
}

void ActivityDashboardExtendedView::showTutorialOverlay(const TutorialOverlayDetailItem& item) {
  // Comes before the early returns, so an earlier step's overlay goes away even when the new step
  // cannot be placed.
  TutorialOverlayView::takeAway(tutorialOverlayView);
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return;
  // When layoutSubviews places a step again, item refers to this very member. It must not be reset
  // before or during this method, or item would refer to a destroyed value.
  currentTutorialOverlayItem = item;
  currentTutorialOverlayItem->alignment = OverlayTextAlignment::center;
  tutorialPlacedForSize_ = bounds().size;
  const auto placement = tutorialPlacement(item.name, themedviews::appearanceIsRightToLeft(),
                                           mainScreenIsPad(), needsHealthStoreLink());
  if (!placement)
    return;
  // Scrolling comes before the overlay is placed, and the jump to the top is not animated, so the
  // target is already at its final position.
  if (placement->scroll == TutorialPlacement::Scroll::top)
    scrollView->setContentOffset({0, 0}, false);
  else if (placement->scroll == TutorialPlacement::Scroll::bottom)
    dashboardcard::scrollToBottom(*scrollView);
  auto target = tutorialTarget(placement->target);
  if (!target)
    return;
  // The placement's own radius counts only for the fixed rule; the other cases replace it.
  double corner = placement->cornerRadius;
  switch (placement->corner) {
    case TutorialPlacement::Corner::halfHeight:
      // For a figure's card, 120 high, this gives 60.
      corner = target->bounds().height() / 2;
      break;
    case TutorialPlacement::Corner::item:
      corner = static_cast<double>(item.cornerRadius);
      break;
    case TutorialPlacement::Corner::button:
      corner = vantaline::cornerRadius(*target);
      break;
    case TutorialPlacement::Corner::fixed:
      break;
  }
  // The last step shown (the list's first) offers no skip.
  const auto& items = ActivityDashboardTutorialManager::shared().tutorialOverlayDetailItems;
  // Steps are handed out from the end of the list, so its front is the last one and leaves nothing
  // to skip. With no list or an empty one the skip button stays.
  const bool lastStep = items && !items->empty() && items->front().name == item.name;
  TutorialOverlayContent content;
  content.title = std::string();
  content.description = item.description;
  content.cornerRadius = corner;
  content.padding = placement->padding;
  content.descriptionStackViewSpacing = 0;
  content.arrowSpacing = 8;
  content.arrowDirection = placement->arrow;
  content.alignment = OverlayTextAlignment::center;
  content.tutorialKey = item.name;
  content.showsSkipButton = !lastStep;
  // shared_from_this needs a view owned by a shared pointer, as create returns it. The view is
  // passed as the overlay's delegate, whose two dismissal methods carry the tour on or end it.
  tutorialOverlayView = TutorialOverlayView::showOverDashboard(
      window, target, content,
      std::static_pointer_cast<ActivityDashboardExtendedView>(shared_from_this()));
}

}  // namespace vantaline
