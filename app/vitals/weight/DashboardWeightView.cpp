/*
 * Builds the dashboard's weight card, with its graph and reading panel, and the separate reading
 * panel for muscle and fat. Both are created in two steps: the constructor makes the subviews,
 * then setUpView() writes fixed texts and connects the taps. In the weight card, reloadView()
 * loads the readings, fills the labels, refreshes the graph and picks one of two panel layouts by
 * hiding the other's views. A tap on a graph point changes the model's selected reading and
 * rewrites the labels alone. Layout passes derive all frames from the current width, orientation
 * and hidden flags, and navigation goes out through weakly held delegates.
 */
#include "vitals/weight/DashboardWeightView.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "settings/BodyCompositionUser.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DashboardCard.h"
#include "ui/DecorativeViews.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/UnderlinedTitle.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace dashboardweightcard {

using platform::ui::Rect;

constexpr double kTitleHeight = 44;
// Height of the panel in the plain layout. Its lowest row ends at 172 (132 + 40 in
// layoutContent()), so rows pushed down past 190 would leave the panel.
constexpr double kPlainDetailsHeight = 190;
constexpr double kPadGraphHeight = 500;
constexpr double kCardRow = 24;

// Makes a wrapping label (0 lines means no limit) and adds it to its parent. The frame is only a
// placeholder that the layout pass replaces. Callers choose platform::ui::Label as L where the
// plain label class is wanted instead of DefaultLabel.
template <class L = DefaultLabel>
std::shared_ptr<L> label(const platform::graphics::Font& font, platform::ui::View& parent) {
  auto made = std::make_shared<L>(Rect(0, 0, 100, kCardRow));
  made->setFont(font);
  made->setTextColor(colorFromHexString("#0A1F44", 1));
  made->setNumberOfLines(0);
  parent.addSubview(made);
  return made;
}

// Each layout shows the goal link as two buttons, words and picture, made by separate calls. Both
// the add and the edit variant are given here, so updateReadingLabels() only has to switch the
// mode when a goal appears or goes.
std::shared_ptr<CustomAddOrEditButton> goalButton(platform::ui::View& parent, bool withTitle) {
  auto button = std::make_shared<CustomAddOrEditButton>(Rect(0, 0, 120, 32));
  if (withTitle) {
    button->setAddTitle("def_add_goal");
    button->setEditTitle("def_edit_goal");
  } else {
    button->setAddDayImage("ProfileGoalsIcon");
    button->setEditDayImage("ConnectedDeviceEdit");
  }
  parent.addSubview(button);
  return button;
}

}  // namespace dashboardweightcard
using namespace dashboardweightcard;

// ---- DashboardWeightView ----

std::shared_ptr<DashboardWeightView> DashboardWeightView::create(Rect frame) {
  // setUpView() calls shared_from_this(), which works only once a shared pointer owns the view. It
  // therefore runs here and not in the constructor, and a view made without create() stays
  // unconnected.
  auto view = std::make_shared<DashboardWeightView>(frame);
  view->setUpView();
  return view;
}

// Creates the views of both layouts up front, whichever the user will see, so a later reloadView()
// can change layout by flipping hidden flags and no label pointer is ever null after construction.
DashboardWeightView::DashboardWeightView(Rect frame)
    : View(frame),
      viewModel(std::make_shared<DashboardWeightViewModel>()),
      weightViewHeightConstraint(kPlainDetailsHeight) {
  titleView = std::make_shared<platform::ui::View>(Rect(0, 0, frame.width(), kTitleHeight));
  titleLabel = label(WQFonts::latoBold18(), *titleView);
  titleLabel->setText(localized("def_weight"));
  graphView = DashboardWeightGraphView::create(Rect(0, kTitleHeight, frame.width(), 250));
  weightDetailsView = std::make_shared<platform::ui::View>(Rect(0, 0, frame.width(), 190));
  auto& details = *weightDetailsView;
  // Plain layout.
  lastReadingLabel = label<platform::ui::Label>(WQFonts::latoRegular(13), details);
  isManualReadingLabel = label<platform::ui::Label>(WQFonts::latoRegular(13), details);
  weightReadingWithoutMuscleFatBorderView = std::make_shared<CustomBorderView>(Rect(0, 0, 10, 10));
  details.addSubview(weightReadingWithoutMuscleFatBorderView);
  weightTitleLabel = label(WQFonts::latoRegular(13), *weightReadingWithoutMuscleFatBorderView);
  weightTitleLabel->setText(localized("def_weight"));
  weightValueLabel = label<platform::ui::Label>(WQFonts::latoRegular(22),
                                                *weightReadingWithoutMuscleFatBorderView);
  bmititleLabel = label(WQFonts::latoRegular(13), *weightReadingWithoutMuscleFatBorderView);
  bmititleLabel->setText(localized("def_bmi"));
  bmiValueLabel = label<platform::ui::Label>(WQFonts::latoRegular(22),
                                             *weightReadingWithoutMuscleFatBorderView);
  addGoalButton = goalButton(details, true);
  addGoalImageButton = goalButton(details, false);
  addWeightButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 160, 40));
  addWeightReadingImageButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 32, 32));
  addWeightReadingImageButton->setImage(platform::ui::imageNamed("AddMedicationBarButton"));
  details.addSubview(addWeightButton);
  details.addSubview(addWeightReadingImageButton);
  // Body-composition layout.
  lastReadingView = std::make_shared<platform::ui::View>(Rect(0, 0, 10, 10));
  details.addSubview(lastReadingView);
  lastReadingValueLabel = label(WQFonts::latoRegular(13), *lastReadingView);
  manualValueLabel = label(WQFonts::latoRegular(13), *lastReadingView);
  displahyReadingView = std::make_shared<CustomBorderView>(Rect(0, 0, 10, 10));
  details.addSubview(displahyReadingView);
  weightBodyCompositionTitleLabel = label(WQFonts::latoRegular(13), *displahyReadingView);
  weightBodyCompositionTitleLabel->setText(localized("def_weight"));
  bmiBodyCompositionTitleLabel = label(WQFonts::latoRegular(13), *displahyReadingView);
  bmiBodyCompositionTitleLabel->setText(localized("def_bmi"));
  restingMetabolismTitleLabel = label(WQFonts::latoRegular(13), *displahyReadingView);
  restingMetabolismTitleLabel->setText(localized("def_resting_metabolism"));
  weightBodyCompositionValueLabel = label(WQFonts::latoRegular(22), *displahyReadingView);
  bmiBodyCompositionValueLabel = label(WQFonts::latoRegular(22), *displahyReadingView);
  bmiCategoryValueLabel = label(WQFonts::latoRegular(13), *displahyReadingView);
  restingMetabolismValueLabel = label(WQFonts::latoRegular(22), *displahyReadingView);
  understandYourReadingView = std::make_shared<CustomBorderView>(Rect(0, 0, 10, 10));
  details.addSubview(understandYourReadingView);
  weightAndGoalButtonStackView = std::make_shared<platform::ui::View>(Rect(0, 0, 10, 10));
  details.addSubview(weightAndGoalButtonStackView);
  addGoalBodyCompositionButton = goalButton(*weightAndGoalButtonStackView, true);
  addGoalImageBodyCompositionButton = goalButton(*weightAndGoalButtonStackView, false);
  // The list type is spelled out because graphView points to a derived class; a bare braced list
  // of mixed pointer types would not compile. Adding the views here also gives the card ownership
  // of them as subviews.
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{titleView, graphView,
                                                                  weightDetailsView})
    addSubview(view);
}

void DashboardWeightView::setUpView() {
  // This pointer shares ownership with viewModel but points at its graphViewModel member, so the
  // graph reads the very object the card loads and keeps the whole view model alive. Replacing
  // viewModel later would need this line run again, or the graph would go on drawing the old one.
  graphView->viewModel =
      std::shared_ptr<WeightGraphViewModel>(viewModel, &viewModel->graphViewModel);
  // The graph holds its delegate weakly, so the card owning the graph and the graph calling back
  // into the card do not form an ownership cycle.
  graphView->delegate = std::static_pointer_cast<DashboardWeightView>(shared_from_this());
  graphView->graphType = WeightGraphType::dashboard;
  auto weak = weakOf(*this);
  onButtonTap(*addWeightButton, weak, &DashboardWeightView::addWeightButtonClicked);
  onButtonTap(*addWeightReadingImageButton, weak, &DashboardWeightView::addWeightButtonClicked);
  for (auto* button : {addGoalButton.get(), addGoalImageButton.get(),
                       addGoalBodyCompositionButton.get(), addGoalImageBodyCompositionButton.get()})
    onButtonTap(*button, weak, &DashboardWeightView::addGoalButtonClicked);
  // Only the bordered view keeps this button. It is created at that view's 10 by 10 placeholder
  // size, and the flexible mask makes it grow along when layoutContent() sets the real frame;
  // without the mask it would stay tiny.
  auto understand = std::make_shared<platform::ui::Button>(understandYourReadingView->bounds());
  understand->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  understand->setTitle(localized("def_understanding_your_reading"));
  understand->setTitleColor(colorFromHexString("#0168B5", 1));
  understandYourReadingView->addSubview(understand);
  onButtonTap(*understand, weak, &DashboardWeightView::understandingYourReadingButtonClicked);
  // Comes after the graph has its model, type and delegate, because reloadView() ends up
  // refreshing the graph with them.
  reloadView();
  applySpacing();
}

// Lists labels as well as the box that contains them, so each label carries its own hidden flag. A
// view added to the plain layout directly in the panel must be added here too, or it would show
// through the body-composition layout.
std::vector<std::shared_ptr<platform::ui::View>> DashboardWeightView::plainLayoutViews() const {
  return {lastReadingLabel,
          isManualReadingLabel,
          weightValueLabel,
          bmiValueLabel,
          addGoalButton,
          addGoalImageButton,
          addWeightButton,
          weightTitleLabel,
          bmititleLabel,
          addWeightReadingImageButton,
          weightReadingWithoutMuscleFatBorderView};
}

// Naming the four containers is enough: hiding a view hides its subviews, and the hidden flags of
// the labels inside are left alone.
std::vector<std::shared_ptr<platform::ui::View>> DashboardWeightView::bodyCompositionLayoutViews()
    const {
  return {lastReadingView, displahyReadingView, understandYourReadingView,
          weightAndGoalButtonStackView};
}

// Answers from the hidden flag, so it reports what the last reloadView() chose rather than asking
// isBodyCompositionUser() again. The two can differ until the next reload.
bool DashboardWeightView::showsBodyCompositionLayout() const {
  return !lastReadingView->isHidden();
}

// Brings the card up to date with the stored readings. Loading comes first because the labels and
// the graph both read the model it fills; the hidden flags and the panel height are settled before
// the layout request at the end, which depends on them.
void DashboardWeightView::reloadView() {
  graphView->setBackgroundColor(colorFromHexString("#ffffff", 1));
  viewModel->loadReadings();
  updateReadingLabels();
  const auto display = RegionAppDisplaySettingsConfiguration::selected();
  graphView->refresh();
  const bool bodyComposition = isBodyCompositionUser();
  for (const auto& view : plainLayoutViews())
    view->setHidden(bodyComposition);
  for (const auto& view : bodyCompositionLayoutViews())
    view->setHidden(!bodyComposition);
  if (bodyComposition)
    weightViewHeightConstraint = bodyCompositionHeight;
  // Must follow the loop over plainLayoutViews(), which would otherwise show the two add buttons
  // again. The body-composition layout has no add-weight button, so nothing needs hiding there.
  if (!display->weightAddEnabled) {
    addWeightButton->setHidden(true);
    addWeightReadingImageButton->setHidden(true);
  }
  setNeedsLayout();
}

// Writes the selected reading into the labels of both layouts, hidden or not, so switching layout
// never reveals stale text. Runs on every reload and after each tap on a graph point.
void DashboardWeightView::updateReadingLabels() {
  const bool hasGoal = DashboardWeightViewModel::goalWeight().has_value();
  for (auto* button :
       {addGoalImageButton.get(), addGoalButton.get(), addGoalImageBodyCompositionButton.get(),
        addGoalBodyCompositionButton.get()}) {
    // One goal state drives all four buttons: without a goal they offer adding, with one they
    // offer editing. The tap handler is the same in both modes.
    button->setIsAdd(!hasGoal);
    if (hasGoal)
      button->showEditMode();
    else
      button->showAddMode();
  }
  platform::graphics::TextAttributes link(fontNamed("Lato-Bold", 13),
                                          colorFromHexString("#0168B5", 1));
  link.underline = true;
  addWeightButton->setAttributedTitle(
      platform::graphics::AttributedString(localized("weight_add_weight_reading_title"), link));
  // Each title has about half the panel for its words, 131.5 points for the add link on a
  // 375-point phone (343 / 2 - 40), so long translations may take two lines and then shrink. The
  // cast gives both list elements one pointer type.
  for (auto* button :
       {addWeightButton.get(), static_cast<platform::ui::Button*>(addGoalButton.get())}) {
    button->titleLabel()->setNumberOfLines(2);
    button->titleLabel()->adjustsFontSizeToFitWidth = true;
  }
  const std::string date = viewModel->lastReadingDateTimeText();
  lastReadingLabel->setText(date);
  lastReadingValueLabel->setText(date);
  // The model writes the BMI with the locale's separator already; its plain weight text keeps
  // the point, which a decimal-comma locale reads as a comma here.
  const std::string bmi = viewModel->bmiText();
  bmiValueLabel->setText(bmi);
  bmiBodyCompositionValueLabel->setText(bmi);
  // Every point is replaced, so "72.5" becomes "72,5". That relies on the text holding no point
  // other than the decimal one; text without a point passes through unchanged.
  std::string weight = viewModel->selectedWeightText();
  if (HistroyWeightCellViewModel::usesDecimalComma())
    std::replace(weight.begin(), weight.end(), '.', ',');
  weightValueLabel->setText(weight);
  // Without a selected reading this is false, and the empty string then clears a tag left by the
  // reading shown before.
  const bool manual = viewModel->selectedReading && viewModel->selectedReading->isManual();
  isManualReadingLabel->setText(manual ? localized("def_manual") : "");
  manualValueLabel->setText(manual ? localized("def_manual") : "");
  restingMetabolismValueLabel->setText(viewModel->restingMetabolismText());
  // The reading has to be handed over before the next statement, which formats whatever this cell
  // model currently holds.
  histroyWeightCellViewModel.weight = viewModel->selectedReading;
  weightBodyCompositionValueLabel->setAttributedText(
      histroyWeightCellViewModel.weightAttributedText(false));
  // Without a BMI the box's one "--" stands under its caption; the category line stays empty.
  const std::string category = WeightDataManager::shared().bmiCategory(viewModel->selectedReading);
  bmiCategoryValueLabel->setText(category == "--" ? std::string() : category);
  // The fonts come from the model along with the texts, so they are asked for again after each
  // change of reading. layoutSubviews() repeats the same calls on each pass.
  bmiValueLabel->setFont(viewModel->bmiValueFont());
  bmiBodyCompositionValueLabel->setFont(viewModel->bmiValueFont());
  restingMetabolismValueLabel->setFont(viewModel->restingMetabolismValueFont());
}

// Margin shared by both panels in this code. On a tablet in portrait the content takes 67% of the
// screen's width, centred: at 768 points it is 514.56 wide with 126.72 on each side. Elsewhere it
// is 16. It measures the screen and not the view, so a card narrower than the screen still gets
// the screen's margin.
double DashboardWeightView::sideMargin() {
  const auto& screen = platform::ui::Screen::main();
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad &&
      !statusBarIsLandscape()) {
    const double width = screen.bounds().width();
    return (width - 0.67 * width) / 2;
  }
  return 16;
}

void DashboardWeightView::applySpacing() {
  spaceConstraint = sideMargin();
}

// Height the card asks for, computed without reading its current frame. A phone in the plain
// layout gives 44 + 250 + 190 = 484; a tablet in portrait with the panel showing gives 44 + 500 +
// 190 = 734. The title and panel heights are counted even while those views are hidden.
double DashboardWeightView::designHeight() const {
  // The graph as the layout sizes it: taller on a tablet in portrait beside the panel.
  const double graph =
      !mainScreenIsPhone() && !statusBarIsLandscape() && !weightDetailsView->isHidden()
          ? kPadGraphHeight
          : DashboardWeightGraphView::graphViewDefaultHeight;
  return kTitleHeight + graph + weightViewHeightConstraint;
}

// Settles the hidden flags first, since the graph's height and top edge follow from them, and then
// places graph and panel below one another.
void DashboardWeightView::layoutSubviews() {
  View::layoutSubviews();
  applySpacing();
  const bool phone = mainScreenIsPhone();
  const bool landscape = statusBarIsLandscape();
  // A tablet in landscape matches neither branch below and so keeps the height the graph already
  // has.
  double graphHeight = graphView->frame().height();
  // On a phone the orientation alone decides: landscape gives the whole card to the graph,
  // portrait brings title and panel back. Flags set by the expand and collapse handlers are
  // overwritten here on each pass.
  if (phone) {
    weightDetailsView->setHidden(landscape);
    titleView->setHidden(landscape);
    graphHeight = landscape ? bounds().height() : DashboardWeightGraphView::graphViewDefaultHeight;
  } else if (!landscape) {
    // A hidden panel on a tablet means the graph is expanded, so it takes the card's height less
    // 20 points: 980 in a card 1000 high. With the panel showing it has its fixed height.
    graphHeight = weightDetailsView->isHidden() ? bounds().height() - 20 : kPadGraphHeight;
  }
  layoutContent();
  const Rect b = bounds();
  // With the title hidden the graph moves up to the top edge and leaves no empty row.
  const double top = titleView->isHidden() ? 0 : kTitleHeight;
  graphView->setFrame(Rect(0, top, b.width(), graphHeight));
  weightDetailsView->setFrame(Rect(0, top + graphHeight, b.width(), weightViewHeightConstraint));
  bmiValueLabel->setFont(viewModel->bmiValueFont());
  bmiBodyCompositionValueLabel->setFont(viewModel->bmiValueFont());
  restingMetabolismValueLabel->setFont(viewModel->restingMetabolismValueFont());
}

// Places everything inside the title row and the panel. It works from the card's own width and not
// the panel's frame, so it may run before layoutSubviews() sets that frame. At 375 points wide
// with a margin of 16, w is 343 and the second column starts at 171.5 inside a box. The clamp
// keeps w from going negative in a card narrower than its two margins.
void DashboardWeightView::layoutContent() {
  const double m = spaceConstraint;
  const double width = bounds().width();
  const double w = std::max(0.0, width - 2 * m);
  // Frames are given from the left of their container; right to left each stands as far from the
  // right edge instead, so that the columns swap, each caption stays over its value and each
  // link's picture leads its words.
  auto place = [](platform::ui::View& view, double containerWidth, Rect fromLeft) {
    // The container width must be that of the view's direct parent: width for views in the panel
    // or title row, w for those inside a box. Right to left, a frame at 16 and 240 wide in 375
    // moves to 119; with the wrong width it would land elsewhere, though left to right would still
    // look right.
    view.setFrame(mirroredForLayoutDirection(fromLeft, containerWidth));
  };
  titleView->setFrame(Rect(0, 0, width, kTitleHeight));
  // The title keeps 16 points from the edge even where the panel's margin is wider.
  place(*titleLabel, width, Rect(16, 10, 240, kCardRow));
  // Plain layout.
  place(*lastReadingLabel, width, Rect(m, 8, w * 0.7, kCardRow));
  place(*isManualReadingLabel, width, Rect(m + w * 0.7, 8, w * 0.3, kCardRow));
  // The box draws no border: its captions and values start on the line of the reading's date.
  place(*weightReadingWithoutMuscleFatBorderView, width, Rect(m, 40, w, 80));
  place(*weightTitleLabel, w, Rect(0, 8, w / 2 - 12, 20));
  place(*weightValueLabel, w, Rect(0, 32, w / 2 - 12, 40));
  place(*bmititleLabel, w, Rect(w / 2, 8, w / 2, 20));
  place(*bmiValueLabel, w, Rect(w / 2, 32, w / 2, 40));
  // Picture and words share a centre line: 136 + 32 / 2 and 132 + 40 / 2 are both 152. The words
  // start 4 points after the picture and end 4 points before the goal picture, which stands at m +
  // w / 2, in line with the BMI column above.
  place(*addWeightReadingImageButton, width, Rect(m, 136, 32, 32));
  place(*addWeightButton, width, Rect(m + 36, 132, w / 2 - 40, 40));
  place(*addGoalImageButton, width, Rect(m + w / 2, 136, 32, 32));
  place(*addGoalButton, width, Rect(m + w / 2 + 36, 132, w / 2 - 36, 40));
  // Each link's words follow its picture, in both layouts.
  for (platform::ui::Button* link :
       {addWeightButton.get(), static_cast<platform::ui::Button*>(addGoalButton.get()),
        static_cast<platform::ui::Button*>(addGoalBodyCompositionButton.get())})
    link->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::leading;
  // Body-composition layout.
  place(*lastReadingView, width, Rect(m, 8, w, kCardRow));
  place(*lastReadingValueLabel, w, Rect(0, 0, w * 0.7, kCardRow));
  place(*manualValueLabel, w, Rect(w * 0.7, 0, w * 0.3, kCardRow));
  place(*displahyReadingView, width, Rect(m, 40, w, 150));
  // Each value under its caption, on the date's line as in the plain layout's box.
  place(*weightBodyCompositionTitleLabel, w, Rect(0, 8, w / 2 - 12, 20));
  place(*weightBodyCompositionValueLabel, w, Rect(0, 28, w / 2 - 12, 40));
  place(*bmiBodyCompositionTitleLabel, w, Rect(w / 2, 8, w / 2, 20));
  place(*bmiBodyCompositionValueLabel, w, Rect(w / 2, 28, w / 2, 40));
  place(*bmiCategoryValueLabel, w, Rect(w / 2, 68, w / 2, 20));
  place(*restingMetabolismTitleLabel, w, Rect(0, 86, w, 20));
  place(*restingMetabolismValueLabel, w, Rect(0, 106, w, 40));
  place(*understandYourReadingView, width, Rect(m, 200, w, 40));
  // The lowest row of this layout ends at 290 (250 + 40), so bodyCompositionHeight has to be at
  // least that for the buttons to lie inside the panel.
  place(*weightAndGoalButtonStackView, width, Rect(m, 250, w, 40));
  place(*addGoalImageBodyCompositionButton, w, Rect(0, 4, 32, 32));
  place(*addGoalBodyCompositionButton, w, Rect(36, 0, w - 36, 40));
}

// The tap is recorded even if the delegate is gone; only the entry screen then does not open. The
// model supplies the earlier weight that the delegate receives with the request.
void DashboardWeightView::addWeightButtonClicked() {
  WQAnalytics::shared().trackAction("DASHBOARD_WEIGHT_ADD_WEIGHT_READING_ACTION", analyticsScreen,
                                    {});
  if (auto target = delegate.lock())
    target->showAddWeight(viewModel->previousWeightForEntry());
}

// Serves adding and editing alike: the same action is recorded and the same request goes out
// whether or not a goal exists.
void DashboardWeightView::addGoalButtonClicked() {
  WQAnalytics::shared().trackAction("DASHBOARD_WEIGHT_EDIT_GOAL_ACTION", analyticsScreen, {});
  if (auto target = delegate.lock())
    target->showEditGoal();
}

void DashboardWeightView::understandingYourReadingButtonClicked() {
  if (auto target = delegate.lock())
    target->showUnderstandWeightReadings();
}

// Carries out the switch through the given delegate and does nothing if it is gone. The new state
// is set before it is applied, and the layout is forced last so that it sees the final state and
// bars. Holding the locked pointer keeps the delegate alive across all four calls.
void DashboardWeightView::setFullScreen(const std::weak_ptr<DashboardWeightViewDelegate>& delegate,
                                        bool on) {
  auto target = delegate.lock();
  if (!target)
    return;
  target->setGraphInFullScreen(on);
  target->applyFullScreenGraphState();
  target->setBarsHidden(on);
  target->layoutRootViewNow();
}

// The flags change before setFullScreen(), which forces a layout at its end: layoutSubviews()
// reads them to size the graph, so hiding the views afterwards would lay the card out at its old
// proportions.
void DashboardWeightView::graphViewDidSelectGraphExpandButton(DashboardWeightGraphView&) {
  WQAnalytics::shared().trackAction("DASHBOARD_WEIGHT_EXPAND_GRAPH_ACTION", analyticsScreen, {});
  weightDetailsView->setHidden(true);
  titleView->setHidden(true);
  setFullScreen(delegate, true);
}

// Undoes the expansion in the same order, so the forced layout already counts title and panel
// again and a tablet in portrait returns to the fixed graph height.
void DashboardWeightView::graphViewDidSelectGraphCollapseButton(DashboardWeightGraphView&) {
  WQAnalytics::shared().trackAction("DASHBOARD_WEIGHT_COLLAPSE_GRAPH_ACTION", analyticsScreen, {});
  weightDetailsView->setHidden(false);
  titleView->setHidden(false);
  setFullScreen(delegate, false);
}

// Makes the tapped reading the selected one and rewrites the labels, without loading readings or
// refreshing the graph. From then on the date, weight, BMI, manual tag and metabolism all describe
// that reading.
void DashboardWeightView::graphViewDidSelectReading(DashboardWeightGraphView&,
                                                    const Weight& reading) {
  WQAnalytics::shared().trackAction("DASHBOARD_WEIGHT_GRAPH_TAP_ACTION", analyticsScreen, {});
  viewModel->selectedReading = reading;
  updateReadingLabels();
}

// ---- MuscleFatReadingView ----

std::shared_ptr<MuscleFatReadingView> MuscleFatReadingView::create(Rect frame) {
  // Set up after construction for the same reason as the weight card: setUpView() takes a weak
  // reference to the view for its tap handlers.
  auto view = std::make_shared<MuscleFatReadingView>(frame);
  view->setUpView();
  return view;
}

// Creates captions and values as bare labels directly in this view. setUpView() writes only the
// captions, so the date, the manual tag and the four values need setting separately.
MuscleFatReadingView::MuscleFatReadingView(Rect frame) : View(frame) {
  lastReadingLabel = label(WQFonts::latoRegular(13), *this);
  manualReadingLabel = label(WQFonts::latoRegular(13), *this);
  weightLabel = label(WQFonts::latoRegular(13), *this);
  weightValue = label(WQFonts::latoRegular(22), *this);
  bodyFatLabel = label(WQFonts::latoRegular(13), *this);
  bodyFatValue = label(WQFonts::latoRegular(22), *this);
  skeletalMuscleLabel = label(WQFonts::latoRegular(13), *this);
  skeletalMuscleValue = label(WQFonts::latoRegular(22), *this);
  visceralFalLevelLabel = label(WQFonts::latoRegular(13), *this);
  visceralFatLevelValue = label(WQFonts::latoRegular(22), *this);
  seeYourTrendButton = std::make_shared<CustomImageTextColorThemeButton>(Rect(0, 0, 200, 50));
  seeYourTrendButton->setTitleColor(colorFromHexString("#0168B5", 1));
  understandYourReadingButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 200, 40));
  understandYourReadingButton->setTitleColor(colorFromHexString("#0168B5", 1));
  addSubview(seeYourTrendButton);
  addSubview(understandYourReadingButton);
}

void MuscleFatReadingView::setUpView() {
  applySpacing();
  weightLabel->setText(localized("def_weight"));
  bodyFatLabel->setText(localized("def_body_fat"));
  skeletalMuscleLabel->setText(localized("muscle_fat_dashboard_skeletal_muscle_label"));
  visceralFalLevelLabel->setText(localized("weight_visceral_fat_level_label"));
  seeYourTrendButton->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
  // The title has to be set before the underlining, which takes the text back from currentTitle(),
  // the two leading spaces included.
  seeYourTrendButton->setTitle("  " + localized("def_see_your_trend"));
  setUnderlinedTitle(*seeYourTrendButton, seeYourTrendButton->currentTitle());
  understandYourReadingButton->setTitle(localized("def_understanding_your_reading"));
  auto weak = weakOf(*this);
  onButtonTap(*seeYourTrendButton, weak, &MuscleFatReadingView::seeYourTrendAction);
  onButtonTap(*understandYourReadingButton, weak,
              &MuscleFatReadingView::understandYourReadingAction);
}

// Uses the weight card's margin, so both panels start at the same distance from the screen's edge.
void MuscleFatReadingView::applySpacing() {
  spaceConstraint = DashboardWeightView::sideMargin();
}

// Two columns of caption over value, with the two links across the full width below. At 375 points
// with a margin of 16 the second column starts at 187.5 (16 + 343 / 2). The margin is read anew on
// each pass because it changes when a tablet is turned.
void MuscleFatReadingView::layoutSubviews() {
  View::layoutSubviews();
  applySpacing();
  const double m = spaceConstraint;
  const double w = std::max(0.0, bounds().width() - 2 * m);
  // Right to left each frame stands as far from the right edge as given from the left: the
  // columns swap and each caption stays over its value.
  const double width = bounds().width();
  auto place = [width](platform::ui::View& view, Rect fromLeft) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, width));
  };
  place(*lastReadingLabel, Rect(m, 4, w * 0.7, kCardRow));
  place(*manualReadingLabel, Rect(m + w * 0.7, 4, w * 0.3, kCardRow));
  const double half = w / 2;
  place(*weightLabel, Rect(m, 32, half, 20));
  place(*weightValue, Rect(m, 52, half, 32));
  place(*bodyFatLabel, Rect(m + half, 32, half, 20));
  place(*bodyFatValue, Rect(m + half, 52, half, 32));
  place(*skeletalMuscleLabel, Rect(m, 90, half, 20));
  place(*skeletalMuscleValue, Rect(m, 110, half, 32));
  place(*visceralFalLevelLabel, Rect(m + half, 90, half, 20));
  place(*visceralFatLevelValue, Rect(m + half, 110, half, 32));
  place(*seeYourTrendButton, Rect(m, 146, w, seeYourTrendButtonHeightConstraint));
  // Starts where the trend button ends, so changing seeYourTrendButtonHeightConstraint moves this
  // link too: at 50 it runs from 196 to 232, at 0 it closes up to 146.
  place(*understandYourReadingButton, Rect(m, 146 + seeYourTrendButtonHeightConstraint, w, 36));
}

void MuscleFatReadingView::seeYourTrendAction() {
  WQAnalytics::shared().trackAction("MUSCLE_AND_FAT_HISTORY_TAP_FROM_DASHBOARD_ACTION",
                                    analyticsScreen, {});
  // The plain scene takes the body-composition chart once the history screen replaces it.
  dashboardcard::openTrend(*this, "HistoryWeight", "HistoryWeightExtendedViewController");
}

// The delegate here is the surrounding card, and the request goes on to that card's own dashboard
// delegate. Either may be absent, in which case the tap is recorded and nothing opens.
void MuscleFatReadingView::understandYourReadingAction() {
  WQAnalytics::shared().trackAction("DASHBOARD_UNDERSTANDING_YOUR_READINGS_ACTION", analyticsScreen,
                                    {});
  auto card = delegate.lock();
  if (auto target = card ? card->dashboardDelegate() : nullptr)
    target->showUnderstandWeightReadings();
}

}  // namespace vantaline
