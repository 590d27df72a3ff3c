/*
 * Shows the latest temperature on the dashboard, with a unit switch, links to history and manual
 * entry, a row that starts a recording, and a tutorial laid over these parts. The container loads
 * the reading, copies it into the tile's view model and calls updateTile, which turns that state
 * into texts, colours and visibility and asks for a new layout. Taps on the unit switch and the
 * recording row go to the delegate. Tutorial steps travel from the view model's queue through its
 * observer to showTutorialOverlay, and each dismissal asks for the next step. Layout and refresh
 * both recheck the step on screen, because its control may have moved.
 */
#include "vitals/temperature/TemperatureDashboardView.h"

#include "vitals/temperature/TemperatureDashboardTutorialManager.h"

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "data/UserProfile.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "settings/TutorialStepQueue.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/UnderlinedTitle.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace temperaturetile {

std::shared_ptr<platform::ui::Label> label(platform::ui::View& parent,
                                           double size,
                                           FontStyle style) {
  auto made = dashboardcard::addLabel(parent);
  made->setFont(appFont(style, size));
  return made;
}

std::shared_ptr<platform::ui::Button> button(platform::ui::View& parent) {
  return dashboardcard::addButton(parent, 14);
}

// Without a stored profile the answer is 0, which the tile shows as Celsius; any other value
// counts as Fahrenheit.
int64_t userTemperatureUnit() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return profile ? profile->temperatureUnit() : 0;
}

// Links a tutorial step's name to the part of the tile it highlights. The target is a pointer to
// member, so one static table serves every tile instance. With ownRadius the highlight takes the
// corner radius given by the tutorial item, otherwise that of the target's layer.
struct OverlayPlacement {
  const char* key;
  std::shared_ptr<platform::ui::View> TemperatureStandardView::*target;
  bool ownRadius;
  int extra;
  int style;
};

// The view's frame in the key window; none outside it.
std::optional<platform::graphics::Rect> frameInWindow(
    const std::shared_ptr<platform::ui::View>& view) {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!view || !view->superview() || !window)
    return std::nullopt;
  // A frame's origin is expressed in the superview's coordinates, so the conversion starts from
  // the superview and not from the view itself.
  return platform::graphics::Rect(
      view->superview()->convertPointTo(view->frame().origin, window.get()), view->bounds().size);
}

}  // namespace temperaturetile

bool isTemperatureTileEnabled() {
  // The display configuration offers the tile in every layout it knows (standard or extended),
  // and a region without settings shows it too.
  return true;
}

// --- View model

void TemperatureStandardViewViewModel::nextTutorialOverlay(int fetchType, bool isDismissed) {
  showNextTutorialStep(temperatureTutorialOverlays, tutorialOverlayObserver,
                       static_cast<TutorialFetchType>(fetchType), isDismissed);
}

// --- Tile

std::shared_ptr<TemperatureStandardView> TemperatureStandardView::create(platform::ui::Rect frame) {
  // build takes weak references from shared_from_this, which needs a shared_ptr owner, so it
  // cannot run in the constructor. awakeFromNib comes after it because it uses the labels and the
  // switch made there.
  auto view = std::make_shared<TemperatureStandardView>(frame);
  view->build();
  view->awakeFromNib();
  return view;
}

TemperatureStandardView::TemperatureStandardView(platform::ui::Rect frame) : View(frame) {}

TemperatureStandardView::~TemperatureStandardView() {
  // The observer exists only once awakeFromNib has run, so a tile that never got that far has
  // nothing to remove.
  if (successObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(successObserver_);
}

void TemperatureStandardView::build() {
  using temperaturetile::button;
  using temperaturetile::label;
  setBackgroundColor(platform::graphics::Color::whiteColor());
  latestReadingView = std::make_shared<platform::ui::View>();
  addSubview(latestReadingView);
  temperatureValueLabel = label(*latestReadingView, 64, FontStyle::black);
  temperatureUnitLabel = label(*latestReadingView, 30, FontStyle::bold);
  appleHealthDataView = dashboardcard::addHealthStoreMark(*latestReadingView);
  toggleButtonView = std::make_shared<platform::ui::View>();
  addSubview(toggleButtonView);
  celsiusMarkLabel = label(*toggleButtonView, 14, FontStyle::bold);
  switchButton = button(*toggleButtonView);
  fahrenheitMarkLabel = label(*toggleButtonView, 14, FontStyle::bold);
  // Occupies the same area as latestReadingView; updateTile decides which of the two is seen.
  noReadingView = std::make_shared<platform::ui::View>();
  addSubview(noReadingView);
  addReadingLabel = label(*noReadingView, 15, FontStyle::regular);
  addReadingLabel->setNumberOfLines(0);
  addReadingLabel->setTextAlignment(platform::ui::TextAlignment::center);
  temperatureDateLabel = label(*this, 13, FontStyle::regular);
  recordNewReadingView = std::make_shared<platform::ui::View>();
  recordNewReadingView->layer()->cornerRadius = 8;
  recordNewReadingView->setBackgroundColor(colorFromHexString("#F4F7FA", 1));
  addSubview(recordNewReadingView);
  recordTemperatureLabel = label(*recordNewReadingView, 14, FontStyle::bold);
  manualReadingButton = button(*this);
  manualReadingButton->layer()->cornerRadius = 6;
  seeYourTrendButton = button(*this);
  // The tile owns these buttons, so their handlers hold it weakly to avoid a cycle.
  const auto weak =
      std::weak_ptr(std::static_pointer_cast<TemperatureStandardView>(shared_from_this()));
  onButtonTap(*switchButton, weak, &TemperatureStandardView::switchButtonAction);
  onButtonTap(*manualReadingButton, weak, &TemperatureStandardView::addManualReadingAction);
  onButtonTap(*seeYourTrendButton, weak, &TemperatureStandardView::seeYourTrendAction);
  auto icon = std::make_shared<platform::ui::ImageView>();
  icon->setImage(platform::ui::imageNamed("VelmoThermometer"));
  icon->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  // Added before the row's button, so the button lies above the picture and the text and receives
  // their taps.
  recordNewReadingView->addSubview(icon);
  // The whole row takes the tap.
  onButtonTap(*button(*recordNewReadingView), weak, &TemperatureStandardView::takeNewReadingAction);
  // The frames are set by hand in layoutSubviews; this constraint carries the side margin, which
  // is passed to setPadMargins on waking and read back through sideMargin at each layout.
  spaceConstraints = std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{
      platform::ui::LayoutConstraint::constant(latestReadingView,
                                               platform::ui::LayoutAttribute::leading, 16)};
}

void TemperatureStandardView::awakeFromNib() {
  View::awakeFromNib();
  temperatureUnitLabel->setNumberOfLines(0);
  temperatureUnitLabel->sizeToFit();
  // Gives the switch a position from the stored profile before any data arrives; updateTile later
  // sets it from the view model.
  switchButton->setSelected(temperaturetile::userTemperatureUnit() != 0);
  dashboardcard::setPadMargins(*this, spaceConstraints, padHorizontalMargin(1, 0));
  successObserver_ =
      dashboardcard::observe(notificationname::temperatureRecordingSuccess(), weakOf(*this),
                             &TemperatureStandardView::temperatureRecordingSuccess);
}

// Reads the reading, its texts and the unit from viewModel alone, so the caller must fill that in
// first, as fillTile does. It may be called any number of times.
void TemperatureStandardView::updateTile() {
  // A switch between the two units, its knob on the side of the unit shown; mirrored under a
  // right-to-left appearance (made from the catalogue's pictures each time, so a second refresh
  // does not turn them back).
  const bool mirrored = themedviews::appearanceIsRightToLeft();
  // A picture missing from the catalogue stays empty in both directions, since only an existing
  // image is flipped.
  auto picture = [mirrored](const char* name) {
    auto image = platform::ui::imageNamed(name);
    return image && mirrored ? std::optional(themedviews::horizontallyFlipped(*image)) : image;
  };
  // The normal state stands for Celsius and the selected state for Fahrenheit, so setSelected
  // below is all it takes to move the knob.
  switchButton->setImage(picture("TemperatureUnitCelsius"));
  switchButton->setImage(picture("TemperatureUnitFahrenheit"),
                         platform::ui::ControlState::selected);
  const auto& reading = viewModel.latestTemperature;
  // The visibility chosen here also steers layoutSubviews, which checks whether noReadingView and
  // seeYourTrendButton are hidden before it places the lower rows.
  dashboardcard::showLatestOrEmpty(reading.has_value(), *noReadingView,
                                   {seeYourTrendButton.get(), latestReadingView.get()});
  temperatureValueLabel->setText(viewModel.latestTemperatureReading.value_or(""));
  temperatureDateLabel->setText(viewModel.latestTemperatureReadingDate.value_or(""));
  const bool fahrenheit = viewModel.temperatureUnit != 0;
  temperatureUnitLabel->setText(
      localized(fahrenheit ? "temperature_fahrenheit_symbol" : "temperature_celsius_symbol"));
  switchButton->setSelected(fahrenheit);
  celsiusMarkLabel->setText(localized("temperature_celsius_symbol"));
  fahrenheitMarkLabel->setText(localized("temperature_fahrenheit_symbol"));
  const auto chosen = colorFromHexString("#0168B5", 1);
  const auto other = colorFromHexString("#0A1F44", 1);
  celsiusMarkLabel->setTextColor(fahrenheit ? other : chosen);
  fahrenheitMarkLabel->setTextColor(fahrenheit ? chosen : other);
  addReadingLabel->setText(localized("dashboard_temperature_no_reading_message"));
  recordTemperatureLabel->setText(localized("thermometer_record_your_temperature_label"));
  dashboardcard::setLinkTitles(*seeYourTrendButton, *manualReadingButton);
  if (reading)
    dashboardcard::showHealthStoreMark(*appleHealthDataView, reading->appData());
  auto weak = weakOf(*this);
  // A second later the step on screen follows the tile's new layout.
  platform::DispatchQueue::main()->asyncAfter(1, [weak] {
    auto self = weak.lock();
    if (self && self->tutorialOverlayView && self->currentTutorialOverlayItem)
      self->showTutorialOverlay(*self->currentTutorialOverlayItem);
  });
  // An empty value, as published when the tutorial is skipped, shows nothing.
  viewModel.tutorialOverlayObserver.bind(
      [weak](const std::optional<TutorialOverlayDetailItem>& item) {
        auto self = weak.lock();
        if (self && item)
          self->showTutorialOverlay(*item);
      });
  // The new texts change the measured widths and the visibility may have changed too, so the
  // frames must be worked out again.
  setNeedsLayout();
}

void TemperatureStandardView::seeYourTrendAction() {
  analyticsEvents().trackAction("TEMPERATURE_HISTORY_TAP_FROM_DASHBOARD_ACTION",
                                "DASHBOARD_TEMPERATURE_SCREEN");
  // The controller name is also the one registered in registerTemperatureClasses, so a rename has
  // to cover both places.
  dashboardcard::openTrend(*this, "HistoryTemperature", "HistoryTemperatureViewController");
}

void TemperatureStandardView::addManualReadingAction() {
  // The delegate is held weakly and may be gone, and it may have no screen to offer; in both cases
  // the tap does nothing.
  auto target = delegate.lock();
  if (!target)
    return;
  if (auto screen = target->viewControllerForSegue())
    screen->performSegue("AddManualTemperatureViewController");
}

void TemperatureStandardView::switchButtonAction() {
  // Nothing on the tile changes here: the knob and the unit texts follow when updateTile next runs
  // with the new unit.
  dashboardcard::tell(delegate, &TemperatureStandardViewDelegate::switchTemperatureUnit);
}

void TemperatureStandardView::takeNewReadingAction() {
  dashboardcard::tell(delegate, &TemperatureStandardViewDelegate::takeNewTemperatureReading);
}

// Runs on the success notification observed since awakeFromNib, and confirms the transfer in a
// popup with this tile as its delegate.
void TemperatureStandardView::temperatureRecordingSuccess() {
  auto popup = CustomAlertView::create<CustomBottomImageAlert>();
  popup->configure(localized("def_transfer_successful_message"),
                   localized("dashboard_temperature_transfer_successful_message"),
                   localized("def_done"), platform::ui::imageNamed("VelmoThermometer"));
  popup->delegate = std::dynamic_pointer_cast<CustomAlertViewActionDelegate>(shared_from_this());
  // Set before show, which is handed this configuration.
  popup->popupConfig.shouldAutorotate = false;
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
}

// --- Tutorial

void TemperatureStandardView::startTutorial(std::vector<TutorialOverlayDetailItem> items,
                                            int fetchType) {
  // Kept for the whole run, because both the choice of the next step and the stored shown marks
  // depend on it.
  tutorialFetchType = fetchType;
  // Two copies with different lives: tutorialItems keeps the full list for the skip button, while
  // temperatureTutorialOverlays is the queue the steps are drawn from. The copy must come before
  // the move, which may leave items empty.
  viewModel.tutorialItems = items;
  viewModel.temperatureTutorialOverlays = std::move(items);
  getNextTutorialOverlay(false);
}

void TemperatureStandardView::getNextTutorialOverlay(bool isDismissed) {
  viewModel.nextTutorialOverlay(tutorialFetchType, isDismissed);
}

void TemperatureStandardView::showTutorialOverlay(const TutorialOverlayDetailItem& item) {
  using temperaturetile::OverlayPlacement;
  // While the container is hidden no step is put up, and the current state stays untouched.
  if (auto parent = superview(); parent && parent->isHidden())
    return;
  // The step on screen whose control has not moved stays as it is: put up again (at every fill of
  // the tile and a second later) it would fade in anew, the window taking no touches meanwhile.
  if (tutorialOverlayView && tutorialOverlayView->superview() && currentTutorialOverlayItem &&
      currentTutorialOverlayItem->name == item.name && !tutorialStepMoved())
    return;
  // Past the check above the step is new or has moved, so the old overlay goes before another is
  // placed.
  TutorialOverlayView::takeAway(tutorialOverlayView);
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return;
  // Recorded before the overlay exists, because the dismissal handlers and tutorialStepMoved
  // identify the step through it.
  currentTutorialOverlayItem = item;
  static const OverlayPlacement placements[] = {
      {"TUTORIAL_OVERLAY_TEMPERATURE_LATEST_READING", &TemperatureStandardView::latestReadingView,
       true, 0, 13},
      {"TUTORIAL_OVERLAY_TEMPERATURE_UNIT_TOGGLE_BUTTON",
       &TemperatureStandardView::toggleButtonView, true, 0, 13},
      {"TUTORIAL_OVERLAY_TEMPERATURE_START_RECORDING",
       &TemperatureStandardView::recordNewReadingView, false, 0, 4},
  };
  std::shared_ptr<platform::ui::View> target;
  double radius = 0;
  // Handled apart from the table, whose member pointers are typed for plain views while build
  // stores a button here. The radius is the 6 set in build.
  if (item.name == "TUTORIAL_OVERLAY_TEMPERATURE_MANUALLY_READING") {
    target = manualReadingButton;
    radius = static_cast<int>(manualReadingButton->layer()->cornerRadius);
  } else {
    for (const auto& placement : placements)
      if (item.name == placement.key) {
        target = this->*placement.target;
        radius = placement.ownRadius ? static_cast<double>(item.cornerRadius)
                                     : static_cast<int>(target->layer()->cornerRadius);
      }
  }
  // A name outside the four known steps ends here without an overlay.
  if (!target)
    return;
  // The position the overlay is drawn for; tutorialStepMoved compares later positions with it.
  shownTargetFrame_ = temperaturetile::frameInWindow(target);
  TutorialOverlayContent content;
  content.title = item.title;
  content.description = item.description;
  content.cornerRadius = radius;
  content.alignment = item.alignment;
  content.tutorialKey = item.name;
  content.showsSkipButton = TemperatureDashboardTutorialManager::shared().showsSkipButton(item);
  auto overlay = TutorialOverlayView::show(
      target, [](const platform::ui::ViewController&) { return true; }, content);
  if (!overlay)
    return;
  // The temperature's overlay follows the app's layout direction.
  overlay->present(window, std::dynamic_pointer_cast<TutorialOverlayDelegate>(shared_from_this()),
                   false);
  // Kept only once it has been presented, so the refresh and layout callbacks can tell that a step
  // is on screen.
  tutorialOverlayView = overlay;
}

// Needs currentTutorialOverlayItem to be set, since it is dereferenced unchecked;
// showTutorialOverlay tests it earlier in the same condition.
bool TemperatureStandardView::tutorialStepMoved() const {
  const auto& item = *currentTutorialOverlayItem;
  std::shared_ptr<platform::ui::View> target;
  if (item.name == "TUTORIAL_OVERLAY_TEMPERATURE_MANUALLY_READING")
    target = manualReadingButton;
  else if (item.name == "TUTORIAL_OVERLAY_TEMPERATURE_LATEST_READING")
    target = latestReadingView;
  else if (item.name == "TUTORIAL_OVERLAY_TEMPERATURE_UNIT_TOGGLE_BUTTON")
    target = toggleButtonView;
  else if (item.name == "TUTORIAL_OVERLAY_TEMPERATURE_START_RECORDING")
    target = recordNewReadingView;
  const auto frame = temperaturetile::frameInWindow(target);
  // A control without a frame in the window counts as moved. When a first reading arrives, the
  // recording row goes from y 140 to 172, so the frames differ and its step is placed anew.
  return !frame || frame != shownTargetFrame_;
}

void TemperatureStandardView::didDismissOverlay() {
  // Only a run with fetch type 1 stores the shown mark. The name is read before the item is reset
  // below.
  if (tutorialFetchType == 1 && currentTutorialOverlayItem)
    platform::UserDefaults::standard()->setBool(true, currentTutorialOverlayItem->name);
  currentTutorialOverlayItem.reset();
  getNextTutorialOverlay(true);
}

void TemperatureStandardView::didDismissOverlayOnSkipTutorialButton() {
  if (tutorialFetchType == 1)
    for (const auto& item : viewModel.tutorialItems)
      platform::UserDefaults::standard()->setBool(true, item.name);
  currentTutorialOverlayItem.reset();
  // The empty value ends the run without asking for another step, unlike an ordinary dismissal.
  viewModel.tutorialOverlayObserver.publish(std::nullopt);
}

void TemperatureStandardView::layoutSubviews() {
  View::layoutSubviews();
  using platform::ui::Rect;
  const Rect bounds = this->bounds();
  const double margin = dashboardcard::sideMargin(spaceConstraints);
  // Never negative, even when the tile is laid out before it has a real size. With bounds 375 wide
  // and a margin of 16 this is 343.
  const double width = std::max(0.0, bounds.width() - 2 * margin);
  // The tile is laid out from the left; right to left every part stands as far from the right
  // edge of its container instead, so the tile reads from the right: the value first with its unit
  // and health mark after it, the unit switch at the far side, the thermometer before its text and
  // the manual-entry link first.
  const auto place = [](platform::ui::View& view, const Rect& frame, double container) {
    view.setFrame(mirroredForLayoutDirection(frame, container));
  };
  // Leaves 120 for the unit switch: its 108 and a gap of 12. A width of 343 gives 223.
  const double readingWidth = std::max(0.0, width - 120);
  place(*latestReadingView, Rect(margin, 16, readingWidth, 120), bounds.width());
  // The unit follows the value's digits and the health-store mark follows the unit, whatever the
  // value's length.
  const double valueWidth =
      std::min(170.0, temperatureValueLabel->sizeThatFits(platform::ui::Size(170, 90)).width);
  const double unitWidth =
      std::min(50.0, temperatureUnitLabel->sizeThatFits(platform::ui::Size(50, 40)).width);
  place(*temperatureValueLabel, Rect(0, 10, valueWidth, 90), readingWidth);
  // With a value 110 wide and a unit 30 wide, the unit starts at 114 and the health mark at 148.
  place(*temperatureUnitLabel, Rect(valueWidth + 4, 20, unitWidth, 40), readingWidth);
  place(*appleHealthDataView, Rect(valueWidth + 4 + unitWidth + 4, 14, 14, 14), readingWidth);
  place(*noReadingView, Rect(margin, 16, readingWidth, 120), bounds.width());
  // The invitation stands where the value stands, so the unit switch beside both keeps level
  // with the row's text.
  addReadingLabel->setFrame(Rect(0, 10, readingWidth, 90));
  // The container's top 16, the value's offset 10 and half its height 90 make 71, so the switch,
  // 44 high, spans 49 to 93.
  const double rowMiddle = 16 + 10 + 90 / 2.0;
  // The switch between its two units' marks, Celsius on the side where its knob means Celsius;
  // each mark keeps to the switch's side of its box, whatever the language's symbol.
  constexpr double markWidth = 28;
  // Two marks of 28, two gaps of 4 and the switch of 44 make 108. Inside it the marks start at 0
  // and 80, with the switch at 32.
  const double toggleWidth = 2 * markWidth + 2 * 4 + 44;
  place(*toggleButtonView, Rect(margin + width - toggleWidth, rowMiddle - 22, toggleWidth, 44),
        bounds.width());
  const bool fromRight = themedviews::appearanceIsRightToLeft();
  using platform::ui::TextAlignment;
  celsiusMarkLabel->setTextAlignment(fromRight ? TextAlignment::left : TextAlignment::right);
  fahrenheitMarkLabel->setTextAlignment(fromRight ? TextAlignment::right : TextAlignment::left);
  place(*celsiusMarkLabel, Rect(0, 0, markWidth, 44), toggleWidth);
  place(*switchButton, Rect(markWidth + 4, 0, 44, 44), toggleWidth);
  place(*fahrenheitMarkLabel, Rect(markWidth + 4 + 44 + 4, 0, markWidth, 44), toggleWidth);
  place(*temperatureDateLabel, Rect(margin, 140, width, 20), bounds.width());
  // Without a reading there is no last-reading line: the recording row takes its place under the
  // invitation, and the rows below move up with it.
  const double rise = noReadingView->isHidden() ? 0 : 32;
  place(*recordNewReadingView, Rect(margin, 172 - rise, width, 64), bounds.width());
  // The picture and the tap button have no members of their own, so they are found by type. The
  // text label matches neither and is placed after the loop. The button fills the whole row, so
  // mirroring would not change its frame.
  for (const auto& part : recordNewReadingView->subviews()) {
    if (std::dynamic_pointer_cast<platform::ui::ImageView>(part))
      place(*part, Rect(8, 8, 40, 48), width);
    else if (std::dynamic_pointer_cast<platform::ui::Button>(part))
      part->setFrame(Rect(0, 0, width, 64));
  }
  // Starts 16 after the picture's right edge at 48 and ends 8 before the row's edge, hence the 72
  // taken off.
  place(*recordTemperatureLabel, Rect(64, 8, width - 72, 48), width);
  // The two links share the width under the recording row; the manual-entry link alone (no trend
  // without a reading) stands centred under it.
  const double linkWidth = seeYourTrendButton->isHidden() ? width : width / 2;
  place(*manualReadingButton, Rect(margin, 248 - rise, linkWidth, 40), bounds.width());
  place(*seeYourTrendButton, Rect(margin + width / 2, 248 - rise, width / 2, 40), bounds.width());
  auto weak = weakOf(*this);
  // Deferred until this layout pass is over, so the step is measured against the new frames.
  // showTutorialOverlay returns early when the control has not moved, so repeated layouts do not
  // show the same step again.
  platform::DispatchQueue::main()->async([weak] {
    auto self = weak.lock();
    if (self && self->tutorialOverlayView && self->currentTutorialOverlayItem)
      self->showTutorialOverlay(*self->currentTutorialOverlayItem);
  });
}

// --- Container

std::shared_ptr<TemperatureDashboardView> TemperatureDashboardView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<TemperatureDashboardView>(frame);
  view->loadTile();
  view->reloadData();
  return view;
}

TemperatureDashboardView::TemperatureDashboardView(platform::ui::Rect frame) : View(frame) {}

void TemperatureDashboardView::loadTile() {
  // Cleared first, so that a disabled tile leaves a null pointer, which setTileDelegate and
  // reloadData check for.
  temperatureView.reset();
  if (!isTemperatureTileEnabled())
    return;
  auto tile = TemperatureStandardView::create(bounds());
  dashboardcard::fillContainer(*this, tile);
  temperatureView = tile;
  fillTile();
}

// Needs temperatureView to be set. The latest reading is loaded before its texts are taken, and
// updateTile comes last because it draws from the values copied into the tile's own view model.
void TemperatureDashboardView::fillTile() {
  auto& tile = *temperatureView;
  viewModel.loadLatestReading();
  tile.viewModel.latestTemperature = viewModel.latestReading;
  tile.viewModel.latestTemperatureReading = viewModel.latestTemperatureText();
  tile.viewModel.temperatureUnit = temperaturetile::userTemperatureUnit();
  tile.viewModel.latestTemperatureReadingDate = viewModel.lastReadingText();
  tile.updateTile();
}

void TemperatureDashboardView::setTileDelegate(
    const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (!temperatureView)
    return;
  // A null screen, or one that does not implement the delegate interface, gives null here and
  // clears the earlier delegate instead of leaving it in place.
  auto target = std::dynamic_pointer_cast<TemperatureStandardViewDelegate>(screen);
  if (target)
    temperatureView->delegate = target;
  else
    temperatureView->delegate.reset();
}

// Does nothing while no tile is loaded.
void TemperatureDashboardView::reloadData() {
  if (isTemperatureTileEnabled() && temperatureView)
    fillTile();
}

}  // namespace vantaline
