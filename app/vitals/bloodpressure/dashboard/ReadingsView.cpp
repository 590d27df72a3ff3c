/*
 * Shows the selected blood pressure reading with its date, warning icons and notes icon, and below
 * it a link to tag the day and a row of buttons. The constructor builds the subviews, then setup
 * fills in the region's titles and images, wires the taps and refreshes the content. Refreshing
 * writes texts, visibility and the constants of a set of layout constraints; the layout pass reads
 * those constants back and computes all frames from them. Information pop-ups are shown directly,
 * while the buttons and the notes icon hand over to a weakly held delegate.
 */
#include "vitals/bloodpressure/dashboard/ReadingsView.h"

#include <cmath>

#include "base/AnalyticsEvents.h"
#include "platform/db/Database.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "region/AppIconsManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/dashboard/SystolicDiastolicLabel.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

namespace readingsview {

using platform::ui::Rect;

constexpr const char* kDashboardScreen = "DASHBOARD_BP";
constexpr const char* kLatestReadingScreen = "BP_DASHBOARD_LATEST_READING_SCREEN";
constexpr double kTagYourDayHeight = 33;

std::optional<platform::graphics::Image> historyImage(const std::string& name) {
  return AppIconsManager::shared().image(name, RegionImageFolder::history);
}

bool isPadInLandscape() {
  const auto orientation = platform::ui::Application::shared().statusBarOrientation();
  return mainScreenIsPad() && isLandscapeOrientation(orientation);
}

platform::graphics::Color navy() {
  return colorFromHexString("#0A1F44", 1);
}

// An information pop-up, recorded first on the dashboard screen.
void showInformation(const char* action,
                     const char* titleKey,
                     const char* messageKey,
                     const std::optional<platform::graphics::Image>& image) {
  analyticsEvents().trackAction(action, kDashboardScreen);
  auto alert = CustomInfoAlertView::create();
  // The configuration is handed to the presenter in the show call below, so it has to be complete
  // before that.
  alert->popupConfig.shouldAutorotate = true;
  alert->configure(localized(messageKey), localized(titleKey), image);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

}  // namespace readingsview

// Creation has two steps because the wiring in setupView() needs a weak reference to a view that a
// shared_ptr already owns, which a constructor cannot give. The view model is set in between, as
// the first refresh reads it.
std::shared_ptr<ReadingsView> ReadingsView::create(
    const std::shared_ptr<BloodPressureDashboardViewModel>& viewModel,
    platform::ui::Rect frame) {
  auto view = std::make_shared<ReadingsView>(frame);
  view->bloodPressureViewModel = viewModel;
  view->setupView();
  return view;
}

ReadingsView::ReadingsView(platform::ui::Rect frame) : View(frame) {
  buildContent();
}

// Creates the subviews once, mostly without frames; layoutSubviews() places them. The label,
// button and icon helpers also add what they make to its parent, so the order of the calls is the
// stacking order.
void ReadingsView::buildContent() {
  using readingsview::Rect;
  auto content = std::make_shared<platform::ui::View>(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  auto label = [&](double size, FontStyle style) {
    auto made = std::make_shared<platform::ui::Label>();
    made->setFont(appFont(style, size));
    made->setTextColor(readingsview::navy());
    content->addSubview(made);
    return made;
  };
  // The parent is a parameter because the tag link lives in its own view, which is hidden and
  // collapsed as a whole.
  auto button = [&](platform::ui::View& in) {
    auto made = std::make_shared<platform::ui::Button>();
    // A link one line high; it takes touches 44 pt high.
    made->minimumTouchSize = {44, 44};
    made->setTitleColor(colorFromHexString("#0168B5", 1));
    in.addSubview(made);
    return made;
  };
  systolicLabel = std::make_shared<SystolicDiastolicLabel>();
  diastolicLabel = std::make_shared<SystolicDiastolicLabel>();
  content->addSubview(systolicLabel);
  content->addSubview(diastolicLabel);
  pulseLabel = label(28, FontStyle::regular);
  readingDateTimeLabel = label(13, FontStyle::regular);
  manualReadingLabel = label(12, FontStyle::bold);
  manualReadingLabel->setTextAlignment(platform::ui::TextAlignment::right);
  readingAppTypeLabel = label(12, FontStyle::regular);
  // Wraps a 25 pt image, set in by 5 pt, in a container that takes the taps and whose width can
  // shrink to zero. The out parameter may be null when the caller has no use for the image view.
  auto iconView = [&](std::shared_ptr<platform::ui::ImageView>* image) {
    auto made = std::make_shared<platform::ui::View>();
    auto inner = std::make_shared<platform::ui::ImageView>();
    inner->setFrame(Rect(5, 5, 25, 25));
    made->addSubview(inner);
    content->addSubview(made);
    if (image)
      *image = inner;
    return made;
  };
  movementErrorView = iconView(&movementErrorImageView);
  ihbView = iconView(&heartBeatIcon);
  // A local is enough here: the heart zone image is set once and does not depend on the region,
  // unlike the other three icons, whose images setupView() loads.
  std::shared_ptr<platform::ui::ImageView> heartZoneImage;
  heartZoneView = iconView(&heartZoneImage);
  heartZoneImage->setImage(platform::ui::imageNamed("HeartZoneErrorLarge"));
  notesView = iconView(&notesImageView);
  // The notes icon ends at the content edge, under the manual mark's last letter.
  notesImageView->setFrame(Rect(10, 5, 25, 25));
  tagYourDayView = std::make_shared<platform::ui::View>();
  // As high as its link: the link takes touches past its edges.
  tagYourDayView->passesTouchesToSubviews = true;
  content->addSubview(tagYourDayView);
  tellUsAboutYourDayButton = button(*tagYourDayView);
  addReadingButton = button(*content);
  videoButton = button(*content);
  understandYourReadingButton = button(*content);
  // The row's titles shrink to their share of the row rather than being cut.
  for (const auto& made : {addReadingButton, videoButton, understandYourReadingButton}) {
    made->titleLabel()->adjustsFontSizeToFitWidth = true;
    made->titleLabel()->minimumScaleFactor = 0.5;
  }

  using platform::ui::LayoutAttribute;
  readingViewHeightConstraint =
      platform::ui::LayoutConstraint::constant(content, LayoutAttribute::height, readingViewHeight);
  tellUsYourDayButtonHeightConstraint = platform::ui::LayoutConstraint::constant(
      tagYourDayView, LayoutAttribute::height, readingsview::kTagYourDayHeight);
  // The icon widths start at zero, so no icon takes room before a reading asks for it.
  movementErrorWidthConstraint =
      platform::ui::LayoutConstraint::constant(movementErrorView, LayoutAttribute::width, 0);
  ihbWidthConstraint = platform::ui::LayoutConstraint::constant(ihbView, LayoutAttribute::width, 0);
  heartZoneViewWidthConstraint =
      platform::ui::LayoutConstraint::constant(heartZoneView, LayoutAttribute::width, 0);
  spaceConstraints = {
      platform::ui::LayoutConstraint::constant(content, LayoutAttribute::leading, 16),
      platform::ui::LayoutConstraint::constant(content, LayoutAttribute::trailing, 16)};
  // The constraints stay inactive and serve as holders of numbers. layoutSubviews() sets frames by
  // hand from their constants, and an active constraint would compete with those frames. Changing
  // a constant therefore has no effect until a layout pass runs.
  for (const auto& constraint :
       {readingViewHeightConstraint, tellUsYourDayButtonHeightConstraint,
        movementErrorWidthConstraint, ihbWidthConstraint, heartZoneViewWidthConstraint,
        spaceConstraints[0], spaceConstraints[1]})
    constraint->setActive(false);
}

void ReadingsView::layoutSubviews() {
  View::layoutSubviews();
  // Comes before the side margin is read, so that a rotation is taken into account in the same
  // pass.
  updateSpacing();
  using readingsview::Rect;
  const double side = spaceConstraints[0]->constant();
  const double width = bounds().width() - 2 * side;
  const double blockHeight = readingViewHeightConstraint->constant();
  readingDateTimeLabel->setFrame(Rect(side, 4, width - 80, 20));
  manualReadingLabel->setFrame(Rect(side + width - 80, 4, 80, 20));
  // The three values take 30, 30 and 25 percent of the width, which leaves 15 percent free at the
  // right edge.
  systolicLabel->setFrame(Rect(side, 28, width * 0.3, 40));
  diastolicLabel->setFrame(Rect(side + width * 0.3, 28, width * 0.3, 40));
  pulseLabel->setFrame(Rect(side + width * 0.6, 28, width * 0.25, 40));
  // The icons stand side by side from the left. A hidden icon has a width of zero and does not
  // advance x, so the next one moves into its place.
  double x = side;
  for (const auto& [icon, constraint] : {std::pair{movementErrorView, movementErrorWidthConstraint},
                                         std::pair{ihbView, ihbWidthConstraint},
                                         std::pair{heartZoneView, heartZoneViewWidthConstraint}}) {
    icon->setFrame(Rect(x, blockHeight - 16, constraint->constant(), 35));
    x += constraint->constant();
  }
  notesView->setFrame(Rect(side + width - 35, blockHeight - 16, 35, 35));
  // Zero on days other than today, which pulls the button row up: it stands 61 pt below the
  // reading block with the link (28 + 33) and 28 pt without it.
  const double tagHeight = tellUsYourDayButtonHeightConstraint->constant();
  tagYourDayView->setFrame(Rect(side, blockHeight + 24, width, tagHeight));
  tellUsAboutYourDayButton->setFrame(tagYourDayView->bounds());
  const double buttons = blockHeight + 28 + tagHeight;
  // The shown buttons stand at their titles' widths with equal gaps around them, so the row is
  // centred whatever the titles' lengths; titles too long for that share the row equally (and
  // shrink). A button the region hides leaves its room to the others.
  std::vector<platform::ui::Button*> shown;
  for (auto* button :
       {addReadingButton.get(), videoButton.get(), understandYourReadingButton.get()})
    if (!button->isHidden())
      shown.push_back(button);
  if (shown.empty())
    return;
  std::vector<double> widths;
  double total = 0;
  for (auto* button : shown) {
    // Rounded up so that a title is not shrunk for want of a fraction of a point.
    widths.push_back(std::ceil(button->intrinsicContentSize().width));
    total += widths.back();
  }
  const double count = double(shown.size());
  // For a width of 343 and three titles adding up to 400, each button gets 114.33 pt. Leaving here
  // also keeps the gap below from becoming negative.
  if (total > width) {
    const double share = width / count;
    for (size_t i = 0; i < shown.size(); ++i)
      shown[i]->setFrame(Rect(side + share * double(i), buttons, share, 32));
    return;
  }
  // There is one gap more than there are buttons, as both ends get one too. With a width of 343
  // and titles of 90, 80 and 113, the 60 pt left over make four gaps of 15.
  const double gap = (width - total) / (count + 1);
  double left = side + gap;
  for (size_t i = 0; i < shown.size(); ++i) {
    // A title inset moves the title by half of it: the button moves back by as much.
    const auto& inset = shown[i]->titleEdgeInsets;
    // With the left inset of 10 from setupView() the frame starts 5 pt earlier. The running
    // position advances by the plain width, so the shift does not carry over to the next button.
    shown[i]->setFrame(Rect(left - (inset.left - inset.right) / 2, buttons, widths[i], 32));
    left += widths[i] + gap;
  }
}

// Can run again on the same view: buttons drop their earlier targets before they are wired, and
// icons that already have a recogniser are skipped, so one tap does not fire twice.
void ReadingsView::setupView() {
  const auto display = RegionAppDisplaySettingsConfiguration::selected();
  const platform::ui::EdgeInsets titleInset{0, 10, 0, 0};
  addReadingButton->setHidden(!display->bloodPressureAddEnabled);
  if (display->bloodPressureAddEnabled) {
    addReadingButton->setTitle(localized("add_reading_button_title"));
    addReadingButton->titleEdgeInsets = titleInset;
  }
  heartBeatIcon->setImage(readingsview::historyImage("HeartBeat"));
  movementErrorImageView->setImage(readingsview::historyImage("MovementError"));
  notesImageView->setImage(readingsview::historyImage("Notes"));
  videoButton->setHidden(display->helpVideosEnabled);
  if (!display->helpVideosEnabled) {
    videoButton->setTitle(localized("view_videos_title"));
    videoButton->titleEdgeInsets = titleInset;
  }
  tellUsAboutYourDayButton->setTitle(localized("def_tag_your_day"));
  understandYourReadingButton->setTitle(localized("def_understanding_your_reading"));

  auto weak = weakOf(*this);
  // A reload wires each button again in place of its earlier action.
  const auto wire = [&weak](platform::ui::Button& control, void (ReadingsView::*action)()) {
    control.removeAllTargets();
    onButtonTap(control, weak, action);
  };
  wire(*addReadingButton, &ReadingsView::addReadingAction);
  wire(*videoButton, &ReadingsView::videoAction);
  wire(*tellUsAboutYourDayButton, &ReadingsView::tellUsAboutYourDayAction);
  wire(*understandYourReadingButton, &ReadingsView::understandYourReadingAction);
  // These two icons are wired here because their visibility is set directly in updateReading().
  // The movement and heartbeat icons get their recognisers from showAlertIcon() when first shown.
  for (const auto& [icon, action] :
       {std::pair{notesView, &ReadingsView::notesAction},
        std::pair{heartZoneView, &ReadingsView::didPressHeartZoneErrorIcon}}) {
    if (!icon->gestureRecognizers().empty())
      continue;
    icon->setUserInteractionEnabled(true);
    onViewTap(*icon, weak, action);
  }
  updateSpacing();
  // Lays the view out at once, with the block height as it stands; updateReading() then sets the
  // final height and asks for another pass.
  updateTagYourDay();
  updateReading();
}

void ReadingsView::updateSpacing() {
  const auto orientation = platform::ui::Application::shared().statusBarOrientation();
  const bool portraitPad =
      mainScreenIsPad() && (orientation == platform::ui::InterfaceOrientation::portrait ||
                            orientation == platform::ui::InterfaceOrientation::portraitUpsideDown);
  // On a tablet held upright the margins grow with the screen: 768 pt wide gives 126.72 pt on each
  // side. In every other case they are 16 pt.
  const double spacing = portraitPad ? 0.165 * platform::ui::Screen::main().bounds().width() : 16;
  for (const auto& constraint : spaceConstraints)
    constraint->setConstant(spacing);
}

void ReadingsView::updateTagYourDay() {
  if (!bloodPressureViewModel)
    return;
  const bool today = platform::Calendar::current().isDate(bloodPressureViewModel->readingStartDate,
                                                          platform::Date::now());
  tagYourDayView->setHidden(!today);
  // Hiding alone would leave a gap, since layoutSubviews() counts this height whether or not the
  // view is visible.
  tellUsYourDayButtonHeightConstraint->setConstant(today ? readingsview::kTagYourDayHeight : 0);
  setNeedsLayout();
  layoutIfNeeded();
}

void ReadingsView::updateReading() {
  // Cleared up front because the branch without a reading does not touch this label, which would
  // otherwise keep the manual mark of the reading shown before.
  manualReadingLabel->setText("");
  // A missing view model is treated like a missing reading. The conditional yields a temporary
  // copy, which the const reference keeps alive to the end of the function.
  const auto& selected =
      bloodPressureViewModel ? bloodPressureViewModel->selectedReading : std::nullopt;
  if (selected) {
    const auto colour = selected->classificationColor();
    const std::string pressureUnit = localized("def_mm_hg");
    systolicLabel->setAttributedText(
        systolicLabel->setValue(selected->systolic(), colour, pressureUnit));
    diastolicLabel->setAttributedText(
        diastolicLabel->setValue(selected->diastolic(), colour, pressureUnit));
    pulseLabel->setAttributedText(
        valueAttributedText(selected->pulse(), readingsview::navy(), localized("def_pulse_unit")));
    updateDateTime(*selected);
    manualReadingLabel->setHidden(!selected->isManual());
    notesView->setHidden(selected->notes().empty());
    // Either value is enough: a positioning indicator of 2 or more, or a position detection of 1
    // or more. The width set here also decides the icon's visibility further down.
    heartZoneViewWidthConstraint->setConstant(
        selected->positioningIndicator() >= 2 || selected->positionDetection() >= 1 ? alertIconWidth
                                                                                    : 0);
    // Any of the three is enough. The flag counts as soon as it is not zero, while the two
    // counters need at least 2, so a single irregular beat counted does not show the icon by
    // itself.
    showIrregularHeartbeat(selected->irregularFlag() != 0 ||
                           selected->countIrregularHeartBeat() >= 2 ||
                           selected->countIrregularHB() >= 2);
    showMovementError(selected->movementFlag() != 0);
    if (selected->isManual())
      manualReadingLabel->setText(localized("def_manual"));
    notesImageView->setImage(
        readingsview::historyImage(selected->notes().empty() ? "Notes" : "NotesAddedIcon"));
  } else {
    const std::string pressureUnit = localized("def_mm_hg");
    systolicLabel->setAttributedText(
        systolicLabel->setValue(-1, readingsview::navy(), pressureUnit));
    diastolicLabel->setAttributedText(
        diastolicLabel->setValue(-1, readingsview::navy(), pressureUnit));
    pulseLabel->setAttributedText(
        valueAttributedText(-1, readingsview::navy(), localized("def_pulse_unit")));
    readingDateTimeLabel->setText(localized("def_last_reading") + ": --");
    // The cast gives the list one element type; a label pointer beside view pointers would not
    // compile in this loop.
    for (auto* hidden : {notesView.get(), ihbView.get(), movementErrorView.get(),
                         static_cast<platform::ui::View*>(readingAppTypeLabel.get())})
      hidden->setHidden(true);
    heartZoneViewWidthConstraint->setConstant(0);
  }
  // Visibility is derived from the width that either branch has set, so the two cannot disagree.
  heartZoneView->setHidden(heartZoneViewWidthConstraint->constant() == 0);
  updateReadingViewHeight();
}

// The "last reading" prefix appears only when this reading starts at the same moment as the newest
// valid one in the database, which is fetched on every call. If the database does not open or
// holds no valid reading, the date is shown without the prefix.
void ReadingsView::updateDateTime(const BloodPressure& reading) {
  std::optional<BloodPressure> newest;
  if (auto database = platform::db::Database::open())
    newest = BloodPressure::fetchLatestValidReading(**database);
  const int offset = static_cast<int>(platform::Value(reading.timeZone()).integerValue());
  const bool isNewest = newest && newest->startDate() == reading.startDate();
  readingDateTimeLabel->setText((isNewest ? localized("def_last_reading") + ": " : "") +
                                readingDateTimeText(offset, reading.startDate(), ", "));
}

// The height depends on whether the selected reading is manual and whether a tablet is in
// landscape. No selection counts as not manual. The layout request is needed because the inactive
// constraint does not trigger a pass by itself.
void ReadingsView::updateReadingViewHeight() {
  const auto& selected =
      bloodPressureViewModel ? bloodPressureViewModel->selectedReading : std::nullopt;
  const bool landscape = readingsview::isPadInLandscape();
  readingViewHeightConstraint->setConstant(
      selected && selected->isManual()
          ? (landscape ? manualReadingViewHeightPadLandscape : manualReadingViewHeight)
          : (landscape ? readingViewHeightPadLandscape : readingViewHeight));
  setNeedsLayout();
}

// Sets visibility and width together, so that a hidden icon leaves no gap in the row. Hiding keeps
// the recogniser, which serves again at the next showing; the action passed in therefore matters
// only the first time the icon is shown.
void ReadingsView::showAlertIcon(platform::ui::View& icon,
                                 platform::ui::LayoutConstraint& width,
                                 bool show,
                                 void (ReadingsView::*action)()) {
  icon.setHidden(!show);
  width.setConstant(show ? alertIconWidth : 0);
  if (!show)
    return;
  icon.setUserInteractionEnabled(true);
  // One recogniser per icon, however often the reading is refreshed.
  if (!icon.gestureRecognizers().empty())
    return;
  // The icon belongs to this view, so a recogniser holding the view strongly would form a cycle
  // and keep both alive.
  onViewTap(icon, weakOf(*this), action);
}

void ReadingsView::showMovementError(bool show) {
  showAlertIcon(*movementErrorView, *movementErrorWidthConstraint, show,
                &ReadingsView::showMovementErrorAlert);
}

void ReadingsView::showIrregularHeartbeat(bool show) {
  showAlertIcon(*ihbView, *ihbWidthConstraint, show, &ReadingsView::showIrregularHeartBeatAlert);
}

void ReadingsView::showMovementErrorAlert() {
  readingsview::showInformation("DASHBOARD_BP_MOVEMENT_ERROR_ACTION", "bp_movement_error",
                                "bp_movement_error_message",
                                readingsview::historyImage("MovementErrorLarge"));
}

void ReadingsView::showIrregularHeartBeatAlert() {
  readingsview::showInformation("DASHBOARD_BP_HEART_ACTION", "bp_irregular_heartbeat",
                                "bp_irregular_heartbeat_message",
                                readingsview::historyImage("HeartbeatLarge"));
}

void ReadingsView::didPressHeartZoneErrorIcon() {
  readingsview::showInformation("DASHBOARD_BP_HEART_ZONE_ERROR_ACTION", "bp_heart_zone_error_title",
                                "bp_heart_zone_error_message",
                                platform::ui::imageNamed("HeartZoneErrorLarge"));
}

void ReadingsView::addReadingAction() {
  // Recorded before the delegate is looked up, so the tap is counted even when no owner is left to
  // open the screen.
  analyticsEvents().trackAction("DASHBOARD_ADD_READINGS_ACTION",
                                readingsview::kLatestReadingScreen);
  if (auto owner = delegate.lock())
    owner->showAddReading();
}

void ReadingsView::notesAction() {
  auto owner = delegate.lock();
  // A tap without a selected reading does nothing, as the owner needs the reading to attach the
  // notes to.
  if (owner && bloodPressureViewModel && bloodPressureViewModel->selectedReading)
    owner->showAddNotes(*bloodPressureViewModel->selectedReading);
}

void ReadingsView::tellUsAboutYourDayAction() {
  if (auto owner = delegate.lock())
    owner->showTellUsAboutYourDay();
}

void ReadingsView::understandYourReadingAction() {
  if (auto owner = delegate.lock())
    owner->showUnderstandYourReading();
}

// As in the other link actions, lock() keeps the owner alive for the length of the call, and a tap
// after the owner is gone has no effect.
void ReadingsView::videoAction() {
  if (auto owner = delegate.lock())
    owner->showVideos();
}

}  // namespace vantaline
