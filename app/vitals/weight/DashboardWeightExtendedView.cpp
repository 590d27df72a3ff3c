/*
 * Fills and lays out the scrolling weight card with its readings, goal, progress bar and buttons.
 * create() wires the buttons, loads the card and binds the tutorial observer; later reloadView
 * refills the texts from the view model and layoutSubviews places them. The model holds one
 * selected reading at a time, so sections are filled by selecting each reading in turn, the
 * current one last. The tour is a loop: the model publishes a step, the card points an overlay at
 * its target, and dismissing the overlay asks the model for the next step.
 */
#include "vitals/weight/DashboardWeightExtendedView.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomAlertView.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/ProgressViews.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/ThemedViewSupport.h"
#include "ui/UnderlinedTitle.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/weight/DashboardWeightBaseView.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"
#include "vitals/weight/WeightDashboardTutorialManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace dashboardweightextended {

using platform::ui::Rect;

// Height of a one-line text row, and the least height layoutContent gives the measured BMI line.
constexpr double kRow = 24;

// The frame is a placeholder until layoutContent runs. With 0 as the number of lines the text may
// wrap, which layoutContent counts on when it measures the BMI line.
std::shared_ptr<platform::ui::Label> addLabel(platform::ui::View& parent,
                                              const platform::graphics::Font& font) {
  auto label = std::make_shared<platform::ui::Label>(Rect(0, 0, 100, kRow));
  label->setFont(font);
  label->setTextColor(colorFromHexString("#0A1F44", 1));
  label->setNumberOfLines(0);
  parent.addSubview(label);
  return label;
}

std::shared_ptr<CustomImageTextColorThemeButton> addButton(platform::ui::View& parent) {
  auto button = std::make_shared<CustomImageTextColorThemeButton>(Rect(0, 0, 100, 40));
  button->setTitleColor(colorFromHexString("#0168B5", 1));
  parent.addSubview(button);
  return button;
}

// "." becomes "," where the locale's decimal separator is a comma.
std::string withDecimalComma(std::string text) {
  // Each dot in the text is replaced, not only the one in the number: "72.5" becomes "72,5", and a
  // dot in a unit would change too.
  if (HistroyWeightCellViewModel::usesDecimalComma())
    std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string bmiLine(const std::string& value) {
  return Utilities::formatted("%@ %@", {localized("def_bmi"), value});
}

}  // namespace dashboardweightextended
using namespace dashboardweightextended;

// Wiring and binding take weak references to the card, so they run here and not in the
// constructor: no shared_ptr owns the card until make_shared returns.
std::shared_ptr<DashboardWeightExtendedView> DashboardWeightExtendedView::create(Rect frame) {
  auto view = std::make_shared<DashboardWeightExtendedView>(frame);
  view->wireActions();
  view->reloadView(false, false);
  view->bindTutorialObserver();
  return view;
}

// Builds the view tree once; later calls only change texts, visibility and frames. Labels belong
// to their section's view and are placed in its coordinates, while the progress bar, the three
// bottom buttons and the empty panel sit directly on the scroll view.
DashboardWeightExtendedView::DashboardWeightExtendedView(Rect frame)
    : View(frame), viewModel(std::make_shared<DashboardWeightViewModel>()) {
  scrollView = std::make_shared<platform::ui::ScrollView>(bounds());
  scrollView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(scrollView);
  auto& content = *scrollView;
  currentReadingView = std::make_shared<platform::ui::View>(Rect(0, 0, 10, 10));
  content.addSubview(currentReadingView);
  currentReadingDateLabel = addLabel(*currentReadingView, WQFonts::latoRegular(13));
  currentWeightLabel = addLabel(*currentReadingView, WQFonts::latoRegular(40));
  currentBMILabel = addLabel(*currentReadingView, WQFonts::latoRegular(15));
  appleHealthDataView = std::make_shared<platform::ui::View>(Rect(0, 0, 0, 25));
  currentReadingView->addSubview(appleHealthDataView);
  readThisFirstButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 100, 30));
  readThisFirstButton->setTitleColor(colorFromHexString("#0168B5", 1));
  currentReadingView->addSubview(readThisFirstButton);
  // The links of the right column start where its dates do.
  readThisFirstButton->contentHorizontalAlignment =
      platform::ui::ContentHorizontalAlignment::leading;
  checkDiscaredReadingButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 100, 30));
  checkDiscaredReadingButton->setTitleColor(colorFromHexString("#0168B5", 1));
  currentReadingView->addSubview(checkDiscaredReadingButton);
  goalView = std::make_shared<platform::ui::View>(Rect(0, 0, 10, 10));
  content.addSubview(goalView);
  goalLabel = addLabel(*goalView, WQFonts::latoRegular(13));
  goalWeightLabel = addLabel(*goalView, WQFonts::latoRegular(20));
  goalBMILabel = addLabel(*goalView, WQFonts::latoRegular(13));
  editGoalButton = addButton(*goalView);
  editGoalButton->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::leading;
  progressView = std::make_shared<CustomProgressBarView>(Rect(0, 0, 340, 90));
  // The goal bar fills in the app's blue over a pale track, both seen on the white card.
  progressView->setProgressTintColor(colorFromHexString("#0168B5", 1));
  progressView->setTrackTintColor(colorFromHexString("#E5EFF7", 1));
  content.addSubview(progressView);
  lastReadingView = std::make_shared<platform::ui::View>(Rect(0, 0, 10, 10));
  content.addSubview(lastReadingView);
  lastReadingTitleLabel = addLabel(*lastReadingView, WQFonts::latoRegular(13));
  lastReadingDateLabel = addLabel(*lastReadingView, WQFonts::latoRegular(13));
  lastReadingLabel = addLabel(*lastReadingView, WQFonts::latoRegular(20));
  lastBMILabel = addLabel(*lastReadingView, WQFonts::latoRegular(13));
  startingReadingView = std::make_shared<platform::ui::View>(Rect(0, 0, 10, 10));
  content.addSubview(startingReadingView);
  startingWeightDashLabel = addLabel(*startingReadingView, WQFonts::latoRegular(13));
  startingDateLabel = addLabel(*startingReadingView, WQFonts::latoRegular(13));
  startingWeightLabel = addLabel(*startingReadingView, WQFonts::latoRegular(20));
  startingBMILabel = addLabel(*startingReadingView, WQFonts::latoRegular(13));
  seeYourTrendButton = addButton(content);
  addWeightButton = addButton(content);
  myDiaryButton = addButton(content);
  noReadingsView = std::make_shared<WeightNoReadingView>(Rect(0, 0, frame.width(), 200));
  content.addSubview(noReadingsView);
}

void DashboardWeightExtendedView::wireActions() {
  // The buttons belong to the card, so a strong reference in their actions would form a cycle and
  // keep the card alive.
  auto weak = weakOf(*this);
  using Card = DashboardWeightExtendedView;
  onButtonTap(*checkDiscaredReadingButton, weak, &Card::actionCheckDiscardedReadingButton);
  onButtonTap(*seeYourTrendButton, weak, &Card::seeYourTrendAction);
  onButtonTap(*editGoalButton, weak, &Card::editGoalButtonPressed);
  onButtonTap(*myDiaryButton, weak, &Card::myDiaryButtonAction);
  onButtonTap(*addWeightButton, weak, &Card::addManualWeight);
  onButtonTap(*readThisFirstButton, weak, &Card::readThisFirstButtonAction);
}

// The order of the steps matters. The "first" and "last" readings are selected before the current
// one, so that the model's selection ends on the current reading, which the diary and add-weight
// actions use later. updateGoal copies the text of startingWeightLabel and must follow the "first"
// update. The accessibility list depends on the visibility set by updateEmptyState. During
// create() no delegate is set yet, so the first load starts no tutorials.
void DashboardWeightExtendedView::reloadView(bool, bool isManualReadingAdded) {
  viewModel->loadReadings();
  updateEmptyState();
  updateOtherReading("first", *startingDateLabel, *startingBMILabel, *startingWeightLabel);
  updateOtherReading("last", *lastReadingDateLabel, *lastBMILabel, *lastReadingLabel);
  updateCurrentReading();
  updateFixedTexts();
  updateGoal();
  // The diary button stays while there is either a reading in the list or a selected one; it goes
  // only when both are missing.
  myDiaryButton->setHidden(viewModel->readings.empty() && !viewModel->selectedReading);
  if (!RegionAppDisplaySettingsConfiguration::selected()->weightAddEnabled)
    addWeightButton->setHidden(true);
  // On the weight tile the screen shows its pending tutorials once the card is filled.
  if (auto screen = delegate.lock();
      screen && screen->selectedTileIndex() == weightTile && screen->tutorialsAllowed())
    screen->handleOrientationChange();
  updateAccessibilityElements();
  setNeedsLayout();
  if (viewModel->shouldShowBCMDisclaimer(isManualReadingAdded))
    showBCMDisclaimer();
}

// The hidden flag of noReadingsView set here is the card's mark for being empty:
// updateAccessibilityElements and layoutContent read it instead of asking the model again.
void DashboardWeightExtendedView::updateEmptyState() {
  const bool empty = viewModel->readings.empty();
  seeYourTrendButton->setHidden(empty);
  noReadingsView->setHidden(!empty);
  if (!empty)
    return;
  progressView->setHidden(true);
  noReadingsView->lblTitle->setText(localized("def_welcome_no_readings_message"));
  noReadingsView->lblDescription->setAttributedText(
      DashboardWeightViewModel::noReadingsMessage(true));
}

void DashboardWeightExtendedView::updateCurrentReading() {
  viewModel->selectReading("current");
  currentReadingDateLabel->setText(localized("def_current_reading") + " " +
                                   viewModel->selectedReadingDateText());
  const std::string bmi = viewModel->bmiText();
  const std::string noHeight = localized("extended_weight_bmi_value_no_height_set");
  // The no-height message stands alone, without the BMI caption. It is recognised by comparing
  // localized texts, so bmiText() has to return this very string for the check to work.
  currentBMILabel->setText(bmi == noHeight ? noHeight : bmiLine(bmi));
  // Without a selected reading the view's visibility and both icon constants keep their values
  // from the reload before.
  if (viewModel->selectedReading) {
    const bool shown = viewModel->selectedReading->appData() == "AH";
    appleHealthDataView->setHidden(!shown);
    ahIconWeightConstant = ahIconWeightConst(shown);
    ahIconLeadingConstant = ahIconLeadingConst(shown);
  }
  readThisFirstButton->setTitle(localized("read_this_first_label"));
  setUnderlinedTitle(*readThisFirstButton, localized("read_this_first_label"));
  // bodyCompositionScalePaired() returns a callable, and the second pair of parentheses runs it.
  // The link's visibility also decides the width of the BMI line in layoutContent.
  readThisFirstButton->setHidden(!DashboardWeightViewModel::bodyCompositionScalePaired()());
  currentWeightLabel->setAttributedText(viewModel->selectedWeightAttributedText());
}

// Moves the model's selection to the given reading and leaves it there, so a caller must select
// the current reading again afterwards. Here a missing height gives "--" behind the caption, where
// the current reading shows the full message.
void DashboardWeightExtendedView::updateOtherReading(const std::string& type,
                                                     platform::ui::Label& date,
                                                     platform::ui::Label& bmi,
                                                     platform::ui::Label& weight) {
  viewModel->selectReading(type);
  date.setText(viewModel->selectedReadingDateText());
  const std::string value = viewModel->bmiText();
  bmi.setText(
      bmiLine(value == localized("extended_weight_bmi_value_no_height_set") ? "--" : value));
  weight.setText(withDecimalComma(viewModel->selectedWeightText()));
}

// The order of the list follows the card from the current reading through the goal to the older
// readings, then the bar and the buttons. An empty card offers just the two welcome texts and the
// add button, so that no empty labels are listed.
void DashboardWeightExtendedView::updateAccessibilityElements() {
  if (noReadingsView->isHidden())
    accessibilityElements = {currentReadingDateLabel,
                             currentWeightLabel,
                             currentBMILabel,
                             checkDiscaredReadingButton,
                             editGoalButton,
                             goalLabel,
                             goalWeightLabel,
                             goalBMILabel,
                             lastReadingTitleLabel,
                             lastReadingDateLabel,
                             lastReadingLabel,
                             lastBMILabel,
                             startingWeightDashLabel,
                             startingDateLabel,
                             startingWeightLabel,
                             startingBMILabel,
                             progressView,
                             seeYourTrendButton,
                             addWeightButton,
                             myDiaryButton};
  else
    accessibilityElements = {noReadingsView->lblTitle, noReadingsView->lblDescription,
                             addWeightButton};
}

void DashboardWeightExtendedView::updateFixedTexts() {
  addWeightButton->setTitle(localized("def_add_weight_with_plus"));
  startingWeightDashLabel->setText(localized("def_starting_weight"));
  editGoalButton->setClipsToBounds(true);
  addWeightButton->setClipsToBounds(true);
  editGoalButton->setTitle(localized("def_edit_goal"));
  checkDiscaredReadingButton->setTitle(localized("check_discarded_readings_button_title"));
  // The query runs on each reload, so the button appears and goes with the readings it finds.
  checkDiscaredReadingButton->setHidden(
      WeightDataManager::shared().fetchPositiveReadings(true, false, true).empty());
  goalLabel->setText(localized("def_goal"));
  lastReadingTitleLabel->setText(localized("def_last_reading"));
  seeYourTrendButton->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
  setUnderlinedTitle(*seeYourTrendButton, "  " + localized("def_see_your_trend"));
  myDiaryButton->setTitle(localized("bp_my_diary"));
}

// There are three outcomes. Without a goal the weight reads "--" and both the BMI and the bar are
// hidden. With a goal but no readings the goal texts show without the bar. With both, the bar is
// filled as well. The BMI label is shown again explicitly, because an earlier reload without a
// goal may have hidden it.
void DashboardWeightExtendedView::updateGoal() {
  const auto goal = DashboardWeightViewModel::goalWeight();
  if (!goal) {
    progressView->setHidden(true);
    goalWeightLabel->setText("--");
    goalBMILabel->setHidden(true);
    return;
  }
  const bool hasReadings = !viewModel->readings.empty();
  progressView->setHidden(!hasReadings);
  goalBMILabel->setHidden(false);
  const double bmi = Weight::calculateBMI(*goal);
  // A BMI of 0 or less is not shown as a number but as "--".
  goalBMILabel->setText(bmiLine(bmi > 0 ? withDecimalComma(Weight::decimalText(bmi)) : "--"));
  goalWeightLabel->setText(DashboardWeightViewModel::goalWeightText());
  if (!hasReadings)
    return;
  auto& bar = *progressView;
  bar.topLeftLabelString = localized("def_starting_weight") + " " + startingWeightLabel->text();
  bar.topRightLabelString = DashboardWeightViewModel::goalWeightText();
  // The bar's labels can be null, so each text is stored in the bar's string and also written to
  // the label when there is one.
  if (bar.topLeftLabel)
    bar.topLeftLabel->setText(bar.topLeftLabelString);
  if (bar.topRightLabel)
    bar.topRightLabel->setText(bar.topRightLabelString);
  const float progress = viewModel->goalProgress();
  bar.setProgress(progress);
  bar.updateProgress();
  bar.setTopLabelsFont(fontNamed("Lato-Regular", 13));
  bar.setHeaderLabelFont(fontNamed("Lato-Regular", 16));
  if (bar.belowLabel)
    bar.belowLabel->setFont(fontNamed("Lato-Regular", 13));
  const auto change = viewModel->weightChangeText();
  bar.setHeaderLabelString(change.text);
  if (bar.headerLabel) {
    bar.headerLabel->setText(change.text);
    // The header text is set in either case, but after a gain the label is hidden.
    bar.headerLabel->setHidden(change.isGain);
  }
  // The comparison is exact: a progress of 0.99 still gives the distance text, and only 1 itself
  // gives the goal-reached message.
  bar.belowLabelString = progress == 1.0f ? localized("extended_weight_goal_reached_message")
                                          : viewModel->awayFromGoalText();
  if (bar.belowLabel)
    bar.belowLabel->setText(bar.belowLabelString);
}

// Used both for the automatic notice after a reload and for the read-first link. configure() takes
// plain strings, so it gets empty ones for the texts and the attributed message is put on the
// label afterwards.
void DashboardWeightExtendedView::showBCMDisclaimer() {
  auto alert = CustomAlertView::create();
  alert->configure(std::string(), localized("def_ok"), std::string(),
                   CustomAlertButtons::positiveOnly);
  alert->messageLabel->setAttributedText(DashboardWeightViewModel::noReadingsMessage(false));
  alert->titleMessageLabel->setText(localized("bcm_usage_disclaimer_title"));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// The delegate is held weakly: once the screen is gone, lock() gives null and the tap does
// nothing. The other delegate actions follow the same pattern.
void DashboardWeightExtendedView::actionCheckDiscardedReadingButton() {
  if (auto target = delegate.lock())
    target->showDiscardedReadings();
}

void DashboardWeightExtendedView::seeYourTrendAction() {
  WQAnalytics::shared().trackAction("WEIGHT_HISTORY_TAP_FROM_DASHBOARD_ACTION", analyticsScreen,
                                    {});
  dashboardcard::openTrend(*this, "HistoryWeight", "HistoryWeightExtendedViewController");
}

void DashboardWeightExtendedView::editGoalButtonPressed() {
  WQAnalytics::shared().trackAction("DASHBOARD_WEIGHT_EDIT_GOAL_ACTION", analyticsScreen, {});
  if (auto target = delegate.lock())
    target->showEditGoal();
}

// Opens the diary on the reading that reloadView left selected, the current one. The tap is
// tracked even when there is no reading or no delegate to open it.
void DashboardWeightExtendedView::myDiaryButtonAction() {
  WQAnalytics::shared().trackAction("WEIGHT_MY_DIARY_ACTION", analyticsScreen, {});
  auto target = delegate.lock();
  if (target && viewModel->selectedReading)
    target->openDiary(*viewModel->selectedReading);
}

void DashboardWeightExtendedView::addManualWeight() {
  WQAnalytics::shared().trackAction("DASHBOARD_WEIGHT_ADD_WEIGHT_READING_ACTION", analyticsScreen,
                                    {});
  // The value handed over belongs to the reading left selected by reloadView, hence to the current
  // one.
  if (auto target = delegate.lock())
    target->showAddWeight(viewModel->selectedWeightValue());
}

void DashboardWeightExtendedView::readThisFirstButtonAction() {
  showBCMDisclaimer();
}

void DashboardWeightExtendedView::layoutSubviews() {
  View::layoutSubviews();
  // Set before layoutContent, which adds 16 to it for the margin on each side.
  spaceConstraint = padHorizontalMargin(0.5, 0);
  layoutContent();
  // Only a new size moves the step: placing it again fades it in anew with the window closed
  // to touches, and placing it scrolls the card, which lays it out again.
  if (tutorialOverlayView && currentTutorialOverlayItem &&
      (bounds().size.width != tutorialPlacedForSize.width ||
       bounds().size.height != tutorialPlacedForSize.height))
    showTutorialOverlay(currentTutorialOverlayItem);
}

// --- The card's tour ---

void DashboardWeightExtendedView::bindTutorialObserver() {
  auto weak = weakOf(*this);
  viewModel->tutorialOverlayObserver.bind(
      [weak](const std::optional<TutorialOverlayDetailItem>& item) {
        // An empty value means that no step is to be shown. It is ignored here, since the two
        // dismiss methods clear the overlay and end the tour themselves.
        if (!item)
          return;
        if (auto view = weak.lock())
          view->showTutorialOverlay(item);
      });
}

// Maps a step's key to how it is shown: where to scroll first, the name of the view to point at,
// the arrow, the padding around the cut-out, and whether the cut-out takes the button's own corner
// radius. The names must match those in tutorialTarget. A key not listed gives nullopt, and
// showTutorialOverlay then shows no overlay.
std::optional<DashboardWeightExtendedView::TutorialPlacement>
DashboardWeightExtendedView::tutorialPlacement(const std::string& key, bool rightToLeft) {
  using Scroll = TutorialPlacement::Scroll;
  using M = WeightDashboardTutorialManager;
  if (key == M::latestReadingStep)
    return TutorialPlacement{Scroll::top, "currentReadingView", ArrowDirection::bottom, 0, false};
  if (key == M::goalStep)
    return TutorialPlacement{Scroll::none, "goalView", ArrowDirection::bottom, -80, false};
  if (key == M::lastReadingStep)
    return TutorialPlacement{Scroll::bottom, "lastReadingView", ArrowDirection::bottom, 0, false};
  if (key == M::startReadingStep)
    return TutorialPlacement{Scroll::bottom, "startingReadingView", ArrowDirection::bottom, 0,
                             false};
  if (key == M::progressViewStep)
    return TutorialPlacement{Scroll::bottom, "progressView", ArrowDirection::center, -50, false};
  // The arrow changes sides with the layout direction, because layoutContent puts this button in
  // the left half of its row and mirrors it to the right half when the layout runs right to left.
  if (key == M::addNewReadingStep)
    return TutorialPlacement{Scroll::bottom, "addWeightButton",
                             rightToLeft ? ArrowDirection::centerRight : ArrowDirection::centerLeft,
                             100, true};
  if (key == M::editGoalStep)
    return TutorialPlacement{Scroll::bottom, "editGoalButton", ArrowDirection::topCenter, 100,
                             true};
  if (key == M::addGoalStep)
    return TutorialPlacement{Scroll::bottom, "editGoalButton", ArrowDirection::centerLeft, 60,
                             true};
  // The sync button stands outside the scrolling content, so there is nothing to scroll for it.
  if (key == "TUTORIAL_OVERLAY_SYNC")
    return TutorialPlacement{Scroll::none, "syncButton",
                             rightToLeft ? ArrowDirection::right : ArrowDirection::topCenter, 120,
                             false};
  return std::nullopt;
}

// Turns a name from tutorialPlacement into the live view. An unknown name gives null, as the sync
// button may, and the caller then shows no overlay.
std::shared_ptr<platform::ui::View> DashboardWeightExtendedView::tutorialTarget(
    const std::string& name) const {
  if (name == "currentReadingView")
    return currentReadingView;
  if (name == "goalView")
    return goalView;
  if (name == "lastReadingView")
    return lastReadingView;
  if (name == "startingReadingView")
    return startingReadingView;
  if (name == "progressView")
    return progressView;
  if (name == "addWeightButton")
    return addWeightButton;
  if (name == "editGoalButton")
    return editGoalButton;
  if (name != "syncButton")
    return nullptr;
  return dashboardcard::rightBarButtonView(*this);
}

void DashboardWeightExtendedView::scrollToTop() {
  // Not animated, so the target already stands at its final place when the overlay is put over it
  // right after the scroll.
  scrollView->setContentOffset({0, 0}, false);
}

void DashboardWeightExtendedView::scrollToBottom() {
  dashboardcard::scrollToBottom(*scrollView);
}

// The fetch type is kept because the later steps need it: it is passed along with each request for
// the next step, and it decides whether a dismissed step is recorded as seen.
void DashboardWeightExtendedView::loadTutorialOverlays(TutorialFetchType fetchType) {
  tutorialFetchType = fetchType;
  viewModel->weightTutorialOverlays = WeightDashboardTutorialManager::shared().prepareOverlays(
      fetchType == TutorialFetchType::data);
  viewModel->showNextTutorialOverlay(fetchType, false);
}

void DashboardWeightExtendedView::getNextTutorialOverlay(bool isDismissed) {
  viewModel->showNextTutorialOverlay(tutorialFetchType, isDismissed);
}

void DashboardWeightExtendedView::didDismissOverlay() {
  // Only steps of the data type are recorded, under the step's own name as the key. This has to
  // come before the reset below, which drops that name.
  if (tutorialFetchType == TutorialFetchType::data && currentTutorialOverlayItem)
    platform::UserDefaults::standard()->setBool(true, currentTutorialOverlayItem->name);
  // Cleared before the next step is requested, so that the check further down can tell the cases
  // apart: the observer sets the item again during the call when a step follows, and if it is
  // still empty the tour is over.
  currentTutorialOverlayItem.reset();
  tutorialOverlayView.reset();
  viewModel->showNextTutorialOverlay(tutorialFetchType, true);
  if (!currentTutorialOverlayItem)
    endTour();
}

// Skipping records each step the manager prepared, including those not yet shown, so that none of
// them counts as unseen. As with a single dismissal, this happens for the data type only.
void DashboardWeightExtendedView::didDismissOverlayOnSkipTutorialButton() {
  const auto& items = WeightDashboardTutorialManager::shared().tutorialOverlayDetailItems;
  if (tutorialFetchType == TutorialFetchType::data && items)
    for (const auto& item : *items)
      platform::UserDefaults::standard()->setBool(true, item.name);
  currentTutorialOverlayItem.reset();
  tutorialOverlayView.reset();
  // The observer ignores an empty value, so publishing it shows nothing and the tour is ended
  // explicitly on the next line.
  viewModel->tutorialOverlayObserver.publish(std::nullopt);
  endTour();
}

// Scrolls back only if a step had moved the card to its bottom. Otherwise the position is left
// alone, so a tour that never did so does not make the card jump.
void DashboardWeightExtendedView::endTour() {
  if (!tourScrolledCard)
    return;
  tourScrolledCard = false;
  scrollToTop();
}

// The old overlay is taken away before any check, so a call without a window or a step still
// clears it. Scrolling comes before the target is looked up and the overlay placed, because the
// overlay must match the position after the scroll.
void DashboardWeightExtendedView::showTutorialOverlay(
    const std::optional<TutorialOverlayDetailItem>& item) {
  TutorialOverlayView::takeAway(tutorialOverlayView);
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window || !item)
    return;
  // When layoutSubviews places the step again, item is this very member, and the assignment
  // changes nothing.
  currentTutorialOverlayItem = item;
  // Recorded before the scrolling below. Scrolling lays the card out again, and layoutSubviews
  // would otherwise find a differing size and place the step a second time from within this call.
  tutorialPlacedForSize = bounds().size;
  const bool rightToLeft = themedviews::appearanceIsRightToLeft();
  const auto placement = tutorialPlacement(item->name, rightToLeft);
  if (!placement)
    return;
  if (placement->scroll == TutorialPlacement::Scroll::top) {
    scrollToTop();
  } else if (placement->scroll == TutorialPlacement::Scroll::bottom) {
    scrollToBottom();
    // Tells endTour that the card has to go back to the top.
    tourScrolledCard = true;
  }
  auto target = tutorialTarget(placement->target);
  if (!target)
    return;
  // The radius is cut to a whole number, 20.7 becoming 20. It is written to the member because
  // item is const.
  if (placement->buttonCornerRadius)
    currentTutorialOverlayItem->cornerRadius =
        static_cast<int64_t>(std::trunc(vantaline::cornerRadius(*target)));
  const auto& manager = WeightDashboardTutorialManager::shared();
  // The step at the front of the manager's list counts as the last one: of A, B, C it is A. It has
  // no skip button, as there is nothing left to skip.
  const bool lastStep = manager.tutorialOverlayDetailItems &&
                        !manager.tutorialOverlayDetailItems->empty() &&
                        manager.tutorialOverlayDetailItems->front().name == item->name;
  TutorialOverlayContent content;
  content.title = std::string();
  content.header = std::string();
  content.description = item->description;
  content.cornerRadius = static_cast<double>(currentTutorialOverlayItem->cornerRadius);
  content.padding = placement->padding;
  content.descriptionStackViewSpacing = 0;
  content.arrowSpacing = 8;
  content.arrowDirection = placement->arrow;
  content.alignment = item->alignment;
  content.tutorialKey = item->name;
  content.showsSkipButton = !lastStep;
  // The card passes itself as the overlay's delegate, which is how the dismiss methods above are
  // reached. shared_from_this() needs the card to be owned by a shared_ptr, as create() ensures.
  tutorialOverlayView = TutorialOverlayView::showOverDashboard(
      window, target, content,
      std::static_pointer_cast<DashboardWeightExtendedView>(shared_from_this()));
}

// Places everything from top to bottom, with y as the running position of the next section. Each
// block advances y by its own height plus a gap, so a change in one section moves all that follow
// it.
void DashboardWeightExtendedView::layoutContent() {
  // With a card 375 wide and spaceConstraint at 0, the margin is 16 and the texts get 375 - 32 =
  // 343. A card narrower than its margins gives 0, not a negative width.
  const double m = spaceConstraint + 16;
  const double w = std::max(0.0, bounds().width() - 2 * m);
  scrollView->setFrame(bounds());
  // Without readings the empty panel and the add button come first.
  const bool empty = !noReadingsView->isHidden();
  // For an empty card the panel takes 12 to 252 and the add button 260 to 300, so the sections
  // start 12 points below the button.
  double y = empty ? 312 : 12;
  // Each section the tour points at stands a little out from its texts, so that the tour's
  // cut-out around it leaves room beside and above its lines; the texts keep their places.
  constexpr double roomX = 8, roomY = 3;
  // Frames are given from the left of the card and of each section; right to left, each stands
  // as far from the right edge instead, so that the columns swap and every caption stays over
  // its value.
  const double cardWidth = bounds().width();
  auto onCard = [cardWidth](double x, double top, double width, double height) {
    return mirroredForLayoutDirection(Rect(x, top, width, height), cardWidth);
  };
  // The room is added to a text's origin here and taken from the box's origin in section(), so the
  // two cancel out: a label at x 0 in a section at m lands at m - 8 + 8 = m. The mirror width is
  // the box's full width, room included.
  auto at = [w](double x, double top, double width, double height) {
    return mirroredForLayoutDirection(Rect(x + roomX, top + roomY, width, height), w + 2 * roomX);
  };
  auto section = [&onCard](platform::ui::View& box, double x, double top, double width,
                           double height) {
    box.setFrame(onCard(x - roomX, top - roomY, width + 2 * roomX, height + 2 * roomY));
  };
  currentReadingDateLabel->setFrame(at(0, 0, w - 40, kRow));
  // The constant is both the view's width and its distance from the end of the text area, so the
  // view ends flush with the texts.
  appleHealthDataView->setFrame(at(w - ahIconWeightConstant, 0, ahIconWeightConstant, 25));
  // The large weight takes the height of its figures, so that the rows under it stay clear.
  const double weightHeight =
      std::max(56.0, std::ceil(currentWeightLabel->sizeThatFits({w, 1000}).height));
  currentWeightLabel->setFrame(at(0, 28, w, weightHeight));
  // With the least weight height of 56 this is 28 + 56 + 2 = 86.
  const double belowWeight = 28 + weightHeight + 2;
  // The BMI line shares its row with the read-first link only while that link shows; a text
  // too long for its half runs on to a second line.
  const double bmiWidth = readThisFirstButton->isHidden() ? w : w / 2;
  const double bmiHeight =
      std::max(kRow, std::ceil(currentBMILabel->sizeThatFits({bmiWidth, 1000}).height));
  currentBMILabel->setFrame(at(0, belowWeight, bmiWidth, bmiHeight));
  readThisFirstButton->setFrame(at(w / 2, belowWeight, w / 2, 28));
  // A one-line BMI of 24 gives max(30, 30), so the next row starts at 86 + 30 = 116; a text 36
  // high moves it to 128. The floor of 30 keeps the row clear of the read-first link, which is 28
  // high.
  const double belowBMI = belowWeight + std::max(bmiHeight + 6, 30.0);
  checkDiscaredReadingButton->setFrame(at(0, belowBMI, w, 30));
  // The button row of 30 and 4 points below it make up the 34. y then moves on by 10 more than the
  // section's height.
  section(*currentReadingView, m, y, w, belowBMI + 34);
  y += belowBMI + 44;
  section(*goalView, m, y, w, 80);
  goalLabel->setFrame(at(0, 0, w / 2, kRow));
  editGoalButton->setFrame(at(w / 2, 0, w / 2, 30));
  goalWeightLabel->setFrame(at(0, 26, w, 28));
  goalBMILabel->setFrame(at(0, 54, w, kRow));
  // The box is 80 plus 3 points of room above and below, so a step of 86 makes it touch the next
  // section's box without overlapping it. The sections set by place() work alike, with 84 and 90.
  y += 86;
  // A hidden bar takes no space, and the older readings move up by 98.
  if (!progressView->isHidden()) {
    progressView->setFrame(onCard(m, y, w, 90));
    y += 98;
  }
  // Captures y by reference and advances it, so the order of the two calls is the order on the
  // card: last reading above starting reading.
  auto place = [&](platform::ui::View& box, platform::ui::Label& title, platform::ui::Label& date,
                   platform::ui::Label& weight, platform::ui::Label& bmi) {
    section(box, m, y, w, 84);
    title.setFrame(at(0, 0, w / 2, kRow));
    date.setFrame(at(w / 2, 0, w / 2, kRow));
    weight.setFrame(at(0, 26, w, 28));
    bmi.setFrame(at(0, 56, w, kRow));
    y += 90;
  };
  place(*lastReadingView, *lastReadingTitleLabel, *lastReadingDateLabel, *lastReadingLabel,
        *lastBMILabel);
  place(*startingReadingView, *startingWeightDashLabel, *startingDateLabel, *startingWeightLabel,
        *startingBMILabel);
  seeYourTrendButton->setFrame(onCard(m, y, w, 40));
  addWeightButton->setFrame(onCard(m, y + 44, w / 2, 40));
  myDiaryButton->setFrame(onCard(m + w / 2, y + 44, w / 2, 40));
  noReadingsView->setFrame(onCard(m, 12, w, 240));
  // Overrides the half-width place given above, since the button belongs right under the panel
  // when there are no readings.
  if (empty)
    addWeightButton->setFrame(onCard(m, 260, w, 40));
  // Scrolled to its end, the card stops where one section ends and the next begins, so that no
  // line is cut in half by the top edge: the content runs on below the buttons up to the first
  // section end at or past the natural end of the scroll.
  const double visible = bounds().height();
  // The lower button row ends at y + 84, which leaves 16 points under it.
  double contentHeight = y + 100;
  if (contentHeight > visible)
    for (const platform::ui::View* section : {currentReadingView.get(), goalView.get(),
                                              static_cast<platform::ui::View*>(progressView.get()),
                                              lastReadingView.get(), startingReadingView.get()}) {
      // A hidden bar keeps a frame from an earlier layout, so its end must not be used.
      if (section->isHidden())
        continue;
      const double end = section->frame().maxY();
      // The sections are listed from top to bottom, so the first match is the nearest one. Say the
      // content is 636 high and 450 are visible: the scroll would end at 186. The current reading
      // ends at 165 and is passed over, the goal ends at 255, and the content becomes 450 + 255 =
      // 705, so the scroll stops at 255.
      if (end >= contentHeight - visible) {
        contentHeight = visible + end;
        break;
      }
    }
  scrollView->setContentSize({bounds().width(), contentHeight});
}

}  // namespace vantaline
