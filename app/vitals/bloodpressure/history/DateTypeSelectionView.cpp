/*
 * Builds the bar's controls in code, places them by frame and passes their events on. Previous and
 * next go to the view model, while the calendar button and the graph switch go to callbacks set by
 * the owner. Which buttons show depends on the view model's period kind and is worked out only
 * when configureButtons() runs. The side margin is stored in the constraints and read back at each
 * layout pass.
 */
#include "vitals/bloodpressure/history/DateTypeSelectionView.h"

#include "base/AnalyticsEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace vantaline {

using platform::ui::Rect;

// build() takes a weak reference to the view, which needs a shared owner to exist, so it runs
// after make_shared and not in the constructor. A view made with the constructor alone has null
// controls, which layoutSubviews() would dereference.
std::shared_ptr<DateTypeSelectionView> DateTypeSelectionView::create(Rect frame) {
  auto view = std::make_shared<DateTypeSelectionView>(frame);
  view->build();
  return view;
}

DateTypeSelectionView::DateTypeSelectionView(Rect frame) : View(frame) {}

void DateTypeSelectionView::build() {
  // Fills the view and resizes with it, so frames computed from the view's own bounds also fit the
  // controls inside this container.
  auto content = std::make_shared<platform::ui::View>(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  content->setBackgroundColor(platform::graphics::Color::whiteColor());
  previousDateButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 30, 30));
  previousDateButton->setImage(platform::ui::imageNamed("Back"));
  previousDateButton->accessibilityLabel = localized("def_previous");
  nextDateButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 30, 30));
  nextDateButton->setImage(platform::ui::imageNamed("Go"));
  nextDateButton->accessibilityLabel = localized("def_next");
  customReadingsCalendarButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 30, 30));
  customReadingsCalendarButton->setImage(platform::ui::imageNamed("HistoryCalendar"));
  customReadingsCalendarButton->accessibilityLabel = localized("def_calendar");
  // Hidden until a view model with the custom period is configured, as the next button takes the
  // same place.
  customReadingsCalendarButton->setHidden(true);
  // Drawn as small as their pictures; they take touches 44 x 44 pt.
  for (const auto& button : {previousDateButton, nextDateButton, customReadingsCalendarButton})
    button->minimumTouchSize = {44, 44};
  dateLabel = std::make_shared<platform::ui::Label>(Rect());
  dateLabel->setFont(fontNamed("Lato-Bold", 15));
  dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  dateLabel->setTextAlignment(platform::ui::TextAlignment::center);
  graphTypeSegmentedControl = std::make_shared<CustomSegmentedControl>(Rect());
  graphTypeSegmentedControl->setOptions(localized("def_blood_pressure") + "|" +
                                        localized("def_pulse"));
  // Index 1 is the one didChangeBloodPressurePulse() reports as false, so the bar starts in that
  // state.
  graphTypeSegmentedControl->selectedSegmentIndex = 1;
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           previousDateButton, nextDateButton, customReadingsCalendarButton, dateLabel,
           graphTypeSegmentedControl})
    content->addSubview(view);
  addSubview(content);
  // The leading and trailing margins of the date row and of the segmented control.
  for (int i = 0; i < 2; ++i)
    spaceConstraints.push_back(platform::ui::LayoutConstraint::constant(
        previousDateButton, platform::ui::LayoutAttribute::leading, 16));
  // The handlers hold the view weakly: the view owns the buttons, so a strong reference in them
  // would keep it alive for good.
  auto weakSelf = weakOf(*this);
  onButtonTap(*previousDateButton, weakSelf, &DateTypeSelectionView::previousAction);
  onButtonTap(*nextDateButton, weakSelf, &DateTypeSelectionView::nextAction);
  onButtonTap(*customReadingsCalendarButton, weakSelf,
              &DateTypeSelectionView::customReadingDateAction);
  onControlEvent(*graphTypeSegmentedControl, platform::ui::ControlEvent::valueChanged, weakSelf,
                 &DateTypeSelectionView::didChangeBloodPressurePulse);
  // No view model is set yet, so this first call only styles the segmented control.
  configureButtons();
}

// Nothing here watches viewModel or its fetchType, so call this again after either changes;
// otherwise the buttons of the former period kind stay visible.
void DateTypeSelectionView::configureButtons() {
  if (viewModel) {
    const bool custom = viewModel->fetchType == ReadingFetchType::custom;
    previousDateButton->setHidden(custom);
    nextDateButton->setHidden(custom);
    customReadingsCalendarButton->setHidden(!custom);
  }
  auto& segments = *graphTypeSegmentedControl;
  segments.setSelectedIndex(segments.selectedSegmentIndex);
  styleGraphSwitch(segments, "BloodPressurePulse");
}

void DateTypeSelectionView::updateSpacing() {
  double margin = 16;
  auto& screen = platform::ui::Screen::main();
  // Measured on the screen, not on this view: a tablet screen 1000 points wide gives 165 on each
  // side.
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad)
    margin = screen.bounds().width() * 0.33 / 2;
  for (const auto& constraint : spaceConstraints)
    constraint->setConstant(margin);
}

void DateTypeSelectionView::layoutSubviews() {
  View::layoutSubviews();
  // Must come before the margin is read below, or the frames would use the value of the previous
  // pass.
  updateSpacing();
  const double margin = spaceConstraints.empty() ? 16 : spaceConstraints.front()->constant();
  const double width = bounds().width();
  // With width 375 and margin 16, previous spans 16 to 46, next 329 to 359, and the label 50 to
  // 325, which leaves 4 points between the label and each button.
  previousDateButton->setFrame(Rect(margin, 8, 30, 30));
  nextDateButton->setFrame(Rect(width - margin - 30, 8, 30, 30));
  // Same frame as the next button; configureButtons() shows just one of the two.
  customReadingsCalendarButton->setFrame(Rect(width - margin - 30, 8, 30, 30));
  dateLabel->setFrame(Rect(margin + 34, 8, width - 2 * margin - 68, 30));
  graphTypeSegmentedControl->setFrame(Rect(margin, 48, width - 2 * margin, 34));
}

// Does nothing without a view model. The date text is not touched here, so whoever owns the bar
// has to refresh dateLabel after a step.
void DateTypeSelectionView::nextAction(platform::ui::View*) {
  if (viewModel)
    viewModel->showNextPeriod();
}

void DateTypeSelectionView::previousAction(platform::ui::View*) {
  if (viewModel)
    viewModel->showPreviousPeriod();
}

// The event is recorded even when no callback is set. The sender is passed on, so the callback
// knows which control was tapped.
void DateTypeSelectionView::customReadingDateAction(platform::ui::View* sender) {
  analyticsEvents().trackAction("HISTORY_BP_CUSTOM_TAB_CALENDAR_ACTION", "HISTORY_BP");
  if (didSelectCustomReadingsDateAction)
    didSelectCustomReadingsDateAction(sender);
}

// Reads the index from the control and not from the sender: 1 gives false, any other index true.
void DateTypeSelectionView::didChangeBloodPressurePulse(platform::ui::View*) {
  if (didChangeBloodPressurePulseSegment)
    didChangeBloodPressurePulseSegment(graphTypeSegmentedControl->selectedSegmentIndex != 1);
}

}  // namespace vantaline
