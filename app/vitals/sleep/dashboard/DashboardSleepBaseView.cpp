/*
 * Builds the controls the dashboard's sleep views inherit, fills them from the view model, answers
 * their taps and works out their layout. buildCommonControls has to run first, since the display
 * and layout steps use the controls without null checks. layoutGraphArea turns the orientation and
 * the expand button's selected state into a graph height and a top margin, kept in two fields;
 * layoutGraph reads those fields, so it belongs after it. The taps handled here record an
 * analytics event and then open a pop-up, tell the delegate or change the stored automatic-sleep
 * setting, from which the row is shown again.
 */
#include "vitals/sleep/dashboard/DashboardSleepBaseView.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/units/Util.h"
#include "history/HistoryNotesServices.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/dashboard/SleepGraphView.h"

namespace vantaline {

namespace sleepbase {

using platform::ui::Rect;

// The parent keeps the button as a subview, and the returned pointer lets the caller keep it in a
// field for wiring and layout. The 24 by 24 size matches the frames the layout code gives these
// buttons later.
std::shared_ptr<platform::ui::Button> addImageButton(platform::ui::View& parent,
                                                     const char* image) {
  auto button = std::make_shared<platform::ui::Button>(Rect(0, 0, 24, 24));
  button->setImage(platform::ui::imageNamed(image));
  parent.addSubview(button);
  return button;
}

bool portrait(platform::ui::InterfaceOrientation o) {
  return o == platform::ui::InterfaceOrientation::portrait ||
         o == platform::ui::InterfaceOrientation::portraitUpsideDown;
}

}  // namespace sleepbase

std::optional<std::pair<int64_t, int64_t>> sleepHoursAndMinutes(std::optional<int64_t> minutes) {
  if (!minutes)
    return std::nullopt;
  const auto split = Util::convertMinutesToHours(*minutes);
  // The size check guards the two index reads below, hours first and minutes second.
  if (split.size() != 2)
    return std::nullopt;
  return std::pair{split[0], split[1]};
}

DashboardSleepBaseView::DashboardSleepBaseView(platform::ui::Rect frame) : View(frame) {}

void DashboardSleepBaseView::trackAction(const std::string& action) {
  WQAnalytics::shared().trackAction(action, analyticsScreen, {});
}

// Each call makes a new graph, points graphView at it and leaves any earlier one in its container,
// so a container should be given its graph once. Later changes of the night go through
// refreshSleepGraph.
void DashboardSleepBaseView::addSleepGraph(platform::ui::View& container) {
  if (!sleepDetailsViewModel)
    return;
  auto graph = SleepGraphView::create(container.bounds());
  graphView = graph;
  const auto& model = *sleepDetailsViewModel;
  // The night is handed over before setUpChart so that the chart is set up with its data in place.
  // The update call at the end passes the same night again together with its timezone, which the
  // fields set here do not carry.
  graph->sleepDataChartEntries = model.sleepDataChartEntries;
  graph->sleepStartTime = model.sleepStartTime;
  graph->showNoSleepDataView = model.sleepDataIsEmpty;
  graph->setUpChart();
  // The graph fills its container.
  graph->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  container.addSubview(graph);
  graph->update(model.sleepDataChartEntries, model.sleepStartTime, model.sleepDataIsEmpty,
                model.timezone);
}

// The graph and the expand button are checked separately, so this may run before either of them
// exists.
void DashboardSleepBaseView::refreshSleepGraph() {
  if (!sleepDetailsViewModel)
    return;
  const auto& model = *sleepDetailsViewModel;
  if (graphView)
    graphView->update(model.sleepDataChartEntries, model.sleepStartTime, model.sleepDataIsEmpty,
                      model.timezone);
  if (graphExpandButton)
    graphExpandButton->setHidden(model.sleepDataIsEmpty);
}

void DashboardSleepBaseView::autoSleepSwitchChanged(bool isOn) {
  if (!sleepDetailsViewModel)
    return;
  auto& model = *sleepDetailsViewModel;
  // saveAutoSleepStatus writes the model's own field, so the new state has to be put there before
  // saving. The old one is kept here to be restored when the save fails.
  const bool stored = model.autoSleepStatus;
  model.autoSleepStatus = isOn;
  // A change the store did not take is not shown as made: the row keeps the stored state.
  if (!model.saveAutoSleepStatus())
    model.autoSleepStatus = stored;
  if (auto services = HistoryNotesServices::shared())
    services->syncProfile();
  // Comes after the save and the possible roll-back, so that an override redraws the row from the
  // settled state. The base version does nothing.
  updateAutoSleepDisplay();
  // One transfer per watch model with an active watch, to its newest one; a database that
  // does not open starts none (logged there).
  BaseViewController::startWatchDataTransfer();
}

DashboardSleepBaseView::InfoContent DashboardSleepBaseView::infoContent(const char* titleKey,
                                                                        const char* hintKey,
                                                                        const char* longKey) {
  auto& regions = RegionSettingsManager::shared();
  const auto country = regions.selectedCountry();
  // The hint is the fallback: it stays when no country is selected, when the country counts as
  // EMEA, when there is no country list, when the code is not in the list, or when its region is
  // not "AS". The check for a selected country also protects the dereference in the search below.
  const char* messageKey = hintKey;
  if (!UserProfileManager::isEMEACountry(country) && country) {
    if (auto countries = regions.sortedCountryList()) {
      auto found = std::find_if(countries->begin(), countries->end(),
                                [&](const Country& c) { return c.countryCode == *country; });
      if (found != countries->end() && found->regionCode == "AS")
        messageKey = longKey;
    }
  }
  return {localized(titleKey), localized(messageKey)};
}

DashboardSleepBaseView::InfoContent DashboardSleepBaseView::asleepTimeInfoContent() {
  // The long text is itself the key handed to localized, so changing even a punctuation mark here
  // changes which translation is looked up. The same holds for the two movement texts below.
  return infoContent(
      "asleep_time_label", "asleep_time_hint_message",
      "No movement corresponds to Restless level \"0\".The graph shows how the “High, Low, No "
      "movement” is transitioning. When “High movement” is continuous, it may be awakening "
      "state.(The division of movement level is \"0～2\". For more information, please consult "
      "your instruction manual).");
}

DashboardSleepBaseView::InfoContent DashboardSleepBaseView::lowMovementInfoContent() {
  return infoContent(
      "low_movement_label", "low_movement_hint_message",
      "Low movement corresponds to Restless level \"1\".The graph shows how the “High, Low, No "
      "movement” is transitioning. When “High movement” is continuous, it may be awakening "
      "state.(The division of movement level is \"0～2\". For more information, please consult "
      "your instruction manual).");
}

DashboardSleepBaseView::InfoContent DashboardSleepBaseView::highMovementInfoContent() {
  return infoContent(
      "high_movement_label", "high_movement_hint_message",
      "High movement corresponds to Restless level \"2\".The graph shows how the “High, Low, No "
      "movement” is transitioning. When “High movement” is continuous, it may be awakening "
      "state.(The division of movement level is \"0～2\". For more information, please consult "
      "your instruction manual).");
}

// The texts come as a function, not as strings, so they are chosen at the moment of the tap and
// follow the country selected then.
void DashboardSleepBaseView::showSleepInfoPopup(const std::string& action,
                                                const std::function<InfoContent()>& content) {
  trackAction(action);
  auto alert = CustomInfoAlertView::create();
  alert->popupConfig.shouldAutorotate = true;
  const auto texts = content();
  // configure takes the message first and the title second, the reverse of the order of
  // InfoContent's fields. Both are strings, so swapping them would still compile.
  alert->configure(texts.message, texts.title);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void DashboardSleepBaseView::showAsleepTimeInfo() {
  showSleepInfoPopup("DASHBOARD_SLEEP_TIME_POPUP_ACTION", asleepTimeInfoContent);
}

void DashboardSleepBaseView::showLowMovementInfo() {
  showSleepInfoPopup("DASHBOARD_LOW_MOVEMENT_POPUP_ACTION", lowMovementInfoContent);
}

void DashboardSleepBaseView::showHighMovementInfo() {
  showSleepInfoPopup("DASHBOARD_HIGH_MOVEMENT_POPUP_ACTION", highMovementInfoContent);
}

void DashboardSleepBaseView::editAutoSleepTapped() {
  trackAction("DASHBOARD_SLEEP_EDIT_AUTO_SLEEP_ACTION");
  dashboardcard::tell(delegate, &SleepDetailsProtocols::editAutoSleep);
}

void DashboardSleepBaseView::editGoalTapped() {
  trackAction("DASHBOARD_SLEEP_EDIT_GOAL_ACTION");
  dashboardcard::tell(delegate, &SleepDetailsProtocols::editSleepGoal);
}

void DashboardSleepBaseView::autoSleepButtonClicked() {
  trackAction("DASHBOARD_SLEEP_AUTO_SWITCH_ACTION");
  // Without a switch the state passed on is off.
  autoSleepSwitchChanged(autoSleepSwitch && autoSleepSwitch->isOn());
}

// ---- the shared controls ----

void DashboardSleepBaseView::buildCommonControls() {
  using platform::ui::Rect;
  setBackgroundColor(platform::graphics::Color::whiteColor());
  contentScrollView = std::make_shared<platform::ui::ScrollView>(bounds());
  contentScrollView->setAutoresizingMask(platform::ui::flexibleWidth |
                                         platform::ui::flexibleHeight);
  addSubview(contentScrollView);
  // The areas start with empty frames; their places are given during layout.
  titleView = std::make_shared<platform::ui::View>(Rect());
  sleepDataContentView = std::make_shared<platform::ui::View>(Rect());
  sleepGraphContainerView = std::make_shared<platform::ui::View>(Rect(0, 0, 375, graphHeight));
  autoSleepSettingView = std::make_shared<platform::ui::View>(Rect());
  for (const auto& area : {titleView, sleepGraphContainerView, sleepDataContentView})
    contentScrollView->addSubview(area);
  // Added to the scroll view after the graph's container, so it is drawn above the graph where the
  // two overlap.
  graphExpandButton = sleepbase::addImageButton(*contentScrollView, "HistoryExpand");
  // Expanded, the button offers the way back to the tile.
  graphExpandButton->setImage(platform::ui::imageNamed("HistoryCollapse"),
                              platform::ui::ControlState::selected);
  auto& data = *sleepDataContentView;
  const auto regular = WQFonts::latoRegular(15);
  const auto bold = fontNamed("Lato-Bold", 15);
  awakeTimeTitleLabel = dashboardcard::addLabel(data, regular);
  awakeTimeValueLabel = dashboardcard::addLabel(data, bold);
  awakeQuestionMarkButton = sleepbase::addImageButton(data, "info");
  lowMovementTitleLabel = dashboardcard::addLabel(data, regular);
  lowMovementsTimeValuelabel = dashboardcard::addLabel(data, bold);
  lowMovementQuestionMarkButton = sleepbase::addImageButton(data, "info");
  highMovementTitleLabel = dashboardcard::addLabel(data, regular);
  highMovementsValueLabel = dashboardcard::addLabel(data, bold);
  highMovementQuestionMarkButton = sleepbase::addImageButton(data, "info");
  // The automatic-sleep row is a child of the data area, so hiding that area for an expanded graph
  // hides the row with it. The goal button made further down belongs to the scroll view and is not
  // covered by that.
  data.addSubview(autoSleepSettingView);
  auto& row = *autoSleepSettingView;
  autoSleepTitleLabel = dashboardcard::addLabel(row, regular);
  autoSleepValueLabel = dashboardcard::addLabel(row, bold);
  autoSleepPencilButton = sleepbase::addImageButton(row, "HistoryEditGoal");
  autoSleepEditButton = dashboardcard::addButton(row, 13);
  autoSleepSwitch = std::make_shared<CustomSwitch>();
  autoSleepSwitch->onTintColor = colorFromHexString("#009E6A", 1);
  row.addSubview(autoSleepSwitch);
  autoSleepInfoLabel = dashboardcard::addLabel(row, WQFonts::latoRegular(13), "#5C6F84");
  autoSleepInfoLabel->setNumberOfLines(0);
  editGoalButton = dashboardcard::addButton(*contentScrollView, 13);

  // This view owns the controls, so their handlers hold it weakly; a strong pointer would form a
  // cycle and keep both alive.
  auto weak = weakOf(*this);
  onControlEvent(*autoSleepSwitch, platform::ui::ControlEvent::valueChanged, weak,
                 &DashboardSleepBaseView::autoSleepButtonClicked, "autoSleepButtonClicked:");
  onButtonTap(*awakeQuestionMarkButton, weak, &DashboardSleepBaseView::showAsleepTimeInfo,
              "awakeTimeQuestionMarkClicked:");
  onButtonTap(*lowMovementQuestionMarkButton, weak, &DashboardSleepBaseView::showLowMovementInfo,
              "lowMovementQuestionMarkClicked:");
  onButtonTap(*highMovementQuestionMarkButton, weak, &DashboardSleepBaseView::showHighMovementInfo,
              "highMovementQuestionMarkClicked:");
  for (const auto& edit : {autoSleepEditButton, autoSleepPencilButton})
    onButtonTap(*edit, weak, &DashboardSleepBaseView::editAutoSleepTapped,
                "autoSleepEditButtonClicked:");
  onButtonTap(*editGoalButton, weak, &DashboardSleepBaseView::editGoalTapped,
              "goalEditButtonClicked:");
  // The pointer names a virtual method, so a tap runs the subclass's override; the base version
  // does nothing.
  onButtonTap(*graphExpandButton, weak, &DashboardSleepBaseView::sleepGraphExpandButtonClicked,
              "sleepGraphExpandButtonClicked:");
}

// Needs a view model and the built controls, neither of which is checked. Settings are loaded
// again first, so the row shows the stored state and replaces whatever status the model held.
void DashboardSleepBaseView::showAutoSleepState() {
  auto& model = *sleepDetailsViewModel;
  model.loadAutoSleepSettings();
  const bool on = model.autoSleepStatus;
  autoSleepSwitch->setOn(on);
  autoSleepValueLabel->setText(model.autoSleepTime);
  autoSleepEditButton->setHidden(!on);
  autoSleepPencilButton->setHidden(!on);
  // Replaces the period set just above: while automatic sleep is off, the value column shows the
  // off text instead.
  if (!on)
    autoSleepValueLabel->setText(platform::lowercased(localized("def_off")));
  autoSleepInfoLabel->setHidden(on);
  // Hiding the buttons or the hint changes the row's height and the room for its value, which
  // layoutAutoSleepRow works out from their hidden state.
  setNeedsLayout();
}

// The expand button's selected state is not touched here. layoutGraphArea reads it in the layout
// pass requested at the end, so the caller has to set it as well.
void DashboardSleepBaseView::expandOnPad(bool expanded) {
  titleView->setHidden(expanded);
  sleepDataContentView->setHidden(expanded);
  if (auto screen = delegate.lock())
    screen->expandSleepGraph(expanded);
  setNeedsLayout();
}

void DashboardSleepBaseView::layoutGraphArea() {
  const auto& screen = platform::ui::Screen::main();
  // The remembered value starts empty, which differs from both true and false, so the first pass
  // also runs followRotation. Later passes run it after a change only, and it comes first because
  // on a phone it sets the selected state and the height used afterwards.
  if (const bool landscape = statusBarIsLandscape(); laidOutLandscape_ != landscape) {
    laidOutLandscape_ = landscape;
    followRotation();
  }
  // Both settings go back to their plain state in each pass, so the shift and white background of
  // an expanded tablet graph do not outlast it.
  contentScrollView->setContentOffset({0, 0});
  contentScrollView->setBackgroundColor(platform::graphics::Color::clear());
  if (mainScreenIsPad() && sleepbase::portrait(screen.orientation())) {
    if (graphExpandButton->isSelected()) {
      // A negative offset moves the content down. In a view 1000 points high the shift is 250,
      // which puts a graph of half that height, 500, near the middle.
      contentScrollView->setContentOffset({0, -0.25 * bounds().height()});
      contentScrollView->setBackgroundColor(platform::graphics::Color::whiteColor());
    } else {
      sleepGraphViewHieghtConstraint = 0.5 * bounds().height();
    }
  }
  if (mainScreenIsPhone())
    sleepGraphViewTopMarginConstraint = sleepbase::portrait(screen.orientation())
                                            ? sleepGraphTopMarginPortrait
                                            : sleepGraphTopMarginLandscape;
}

void DashboardSleepBaseView::followRotation() {
  if (mainScreenIsPhone()) {
    // On a phone the turn decides the expand state: landscape selects the button and portrait
    // clears it, whatever it was before.
    graphExpandButton->setSelected(statusBarIsLandscape());
    const bool expanded = graphExpandButton->isSelected();
    titleView->setHidden(expanded);
    sleepDataContentView->setHidden(expanded);
    sleepGraphViewHieghtConstraint = graphHeight;
    if (expanded) {
      double inset = 0;
      if (auto window = platform::ui::Application::shared().keyWindow())
        inset = window->safeAreaInsets().bottom;
      // A screen 390 points high with a bottom inset of 21 gives 369. The graph's top margin is
      // not taken off here; layoutGraph trims the height by where the graph really starts.
      sleepGraphViewHieghtConstraint = platform::ui::Screen::main().bounds().height() - inset;
    }
  } else if (mainScreenIsPad() && sleepbase::portrait(platform::ui::Screen::main().orientation()) &&
             graphExpandButton->isSelected()) {
    sleepGraphViewHieghtConstraint = 0.5 * bounds().height();
  }
}

double DashboardSleepBaseView::layoutAutoSleepRow(double top,
                                                  double pad,
                                                  double width,
                                                  double valueColumn) {
  using platform::ui::Rect;
  const double inner = width - 2 * pad;
  // The value stands in the column of the rows above it; the pencil and the edit button follow
  // the period it shows, before the switch.
  const double switchX = width - pad - 51;
  const double valueX = pad + inner * valueColumn;
  const double end = switchX - 8;
  const double room = std::max(0.0, end - valueX);
  // With the buttons hidden the value may use all the room up to the switch, and the row stays on
  // one line.
  const bool tools = !autoSleepPencilButton->isHidden();
  // Pencil, gap and edit button make 66 points. The placing below uses the same sizes, with the
  // edit button 26 points after the pencil, so the figures must change together.
  const double toolsWidth = 24 + 2 + 40;
  // The very wide limit lets the label report the natural width of its text, and rounding up keeps
  // a fraction of a point from cutting it off.
  const double periodWidth = std::ceil(autoSleepValueLabel->sizeThatFits({10000, 24}).width);
  // Where the period and the buttons after it do not fit on one line (a phone's column leaves
  // about 100 points before the switch), the buttons take a line of their own under it, still
  // ending before the switch, and the period keeps the whole space of its line.
  const bool oneLine = !tools || valueX + periodWidth + 4 + toolsWidth <= end;
  // Take a width of 375, a pad of 16, a column of 0.5 and a period 130 wide. The value starts at
  // 187.5 and the space ends at 300; 187.5 + 130 + 4 + 66 is 387.5, too much for one line. The
  // value gets 112.5 points, and the buttons start at 234 on the second line, at 32.
  const double valueWidth = tools ? std::min(room, periodWidth) : room;
  const double toolsX = oneLine ? valueX + valueWidth + 4 : end - toolsWidth;
  const double toolsY = oneLine ? 4 : 32;
  const double lineBottom = toolsY + 24;
  // Given from the left; right to left each part stands as far from the right edge, so that the
  // row reads from the title at the right to the switch at the left.
  const auto place = [width](platform::ui::View& view, Rect fromLeft) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, width));
  };
  place(*autoSleepTitleLabel, Rect(pad, 4, valueX - pad, 24));
  place(*autoSleepValueLabel, Rect(valueX, 4, valueWidth, 24));
  place(*autoSleepPencilButton, Rect(toolsX, toolsY, 24, 24));
  place(*autoSleepEditButton, Rect(toolsX + 26, toolsY, 40, 24));
  place(*autoSleepSwitch, Rect(switchX, 0, 51, 31));
  const double info = autoSleepInfoLabel->isHidden() ? 0 : 40;
  place(*autoSleepInfoLabel, Rect(pad, lineBottom + 8, inner, info));
  // The hint starts 8 points under the last line and is 40 high, so 12 leaves 4 points below it.
  // On one line the row is 40 high without the hint and 80 with it; with the buttons on their own
  // line it is 68.
  const double height = lineBottom + 12 + info;
  autoSleepSettingView->setFrame(Rect(0, top, width, height));
  return height;
}

double DashboardSleepBaseView::layoutGraph(double top, double width) {
  const double y = top + sleepGraphViewTopMarginConstraint;
  double height = sleepGraphViewHieghtConstraint;
  // The phone's full-screen graph is as tall as the screen, but it starts below its top margin:
  // it ends at the window's safe bottom, so that its time axis stays on screen.
  if (mainScreenIsPhone() && graphExpandButton->isSelected())
    if (const auto* window = this->window()) {
      // The y given is a position in the scroll view's content. It equals one in this view only
      // while the scroll offset is zero, as layoutGraphArea leaves it on a phone.
      const double origin = convertPointTo(platform::ui::Point(0, y), window).y;
      // For a window 390 high with a bottom inset of 21 and a graph starting at 40, the room is
      // 329, which replaces the 369 from followRotation. Without positive room the height stays as
      // it was, so the frame does not turn negative.
      const double room = window->bounds().height() - window->safeAreaInsets().bottom - origin;
      if (room > 0)
        height = std::min(height, room);
    }
  sleepGraphContainerView->setFrame(platform::ui::Rect(0, y, width, height));
  // The expand button stands over the graph's trailing end: its left end, right to left.
  graphExpandButton->setFrame(
      mirroredForLayoutDirection(platform::ui::Rect(width - 40, y - 28, 24, 24), bounds().width()));
  // Counts the top margin but not the given top, so a caller adds it to top to find where the
  // graph ends.
  return sleepGraphViewTopMarginConstraint + height;
}

}  // namespace vantaline
