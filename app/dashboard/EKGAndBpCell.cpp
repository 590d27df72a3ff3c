/*
 * Builds a table card in code and fills it with the latest blood-pressure reading, the latest ECG
 * recording or both. create() makes the views once through build(); after that configure() loads
 * the records, picks one of three states and sets texts, colours and visibility, while
 * layoutSubviews() places the parts for the current width. The two meet in the trace container:
 * showEKG() and hideTrace() set its height and visibility, and the layout puts the two bottom
 * links under it accordingly. isOnlyEkgReadingShown must be set before showBloodPressureState()
 * runs, because that method reads it. Taps reach the cell through weak references.
 */
#include "dashboard/EKGAndBpCell.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "ecg/EKGRecordParts.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "region/BPGuideline.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace vantaline {

namespace ekgandbpcell {

using platform::ui::Rect;

// Like the two helpers below, it adds the view to its parent at once, so the order of the calls in
// build() is also the stacking order: what is made later lies on top.
std::shared_ptr<platform::ui::Label> label(platform::ui::View& parent, Rect frame) {
  auto view = std::make_shared<platform::ui::Label>(frame);
  parent.addSubview(view);
  return view;
}

// The picture is looked up by the caller (imageNamed), so the catalogue check sees its name.
std::shared_ptr<platform::ui::ImageView> image(platform::ui::View& parent,
                                               Rect frame,
                                               std::optional<platform::graphics::Image> picture) {
  auto view = std::make_shared<platform::ui::ImageView>();
  view->setFrame(frame);
  view->setImage(std::move(picture));
  parent.addSubview(view);
  return view;
}

std::shared_ptr<platform::ui::Button> button(platform::ui::View& parent, Rect frame) {
  auto view = std::make_shared<platform::ui::Button>();
  view->setFrame(frame);
  parent.addSubview(view);
  return view;
}

// The look of a link, shared by the quick tip and the how-to button. The text has to be localised
// already.
platform::graphics::AttributedString underlined(const std::string& text) {
  return platform::graphics::AttributedString(
      text, platform::graphics::TextAttributes(std::nullopt, colorFromHexString("#0168B5", 1))
                .withUnderline());
}

// Takes localisation keys, title first, whereas the alert's configure() wants the message before
// the title. The autorotation flag is set before show(), which is handed the configuration.
void showInfo(const char* title, const char* message, const char* imageName) {
  auto alert = CustomInfoAlertView::create();
  alert->configure(localized(message), localized(title), platform::ui::imageNamed(imageName));
  alert->popupConfig.shouldAutorotate = true;
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

}  // namespace ekgandbpcell

// build() calls shared_from_this(), which works only once a shared_ptr owns the cell, so this
// cannot be done in the constructor. The frame comes first because build() reads the bounds.
std::shared_ptr<EKGAndBpCell> EKGAndBpCell::create(platform::ui::Rect frame) {
  auto cell = std::make_shared<EKGAndBpCell>();
  cell->setFrame(frame);
  cell->build();
  return cell;
}

// Runs once per cell. Frames that depend on the width are provisional, as layoutSubviews() sets
// them again. For the parts it merely widens, such as the message, the dashed line and the
// no-reading view, the position given here stays in force; for the parts it places anew, a changed
// position has to be changed there too.
void EKGAndBpCell::build() {
  using ekgandbpcell::button;
  using ekgandbpcell::image;
  using ekgandbpcell::label;
  using platform::ui::imageNamed;
  using platform::ui::Rect;
  auto& card = *contentView();
  const double width = bounds().size.width;
  // The card's upper part, under the reading: a tap on it opens the recordings.
  backgroundImageView = image(card, Rect(0, 0, width, 150), std::nullopt);
  readingDateTimeLabel = label(card, Rect(16, 8, width - 32, 20));
  guideLinesRow = std::make_shared<platform::ui::View>();
  // The row lies over the background picture, so it must not take touches itself, or taps on that
  // strip would not get through to the picture below.
  guideLinesRow->setUserInteractionEnabled(false);
  card.addSubview(guideLinesRow);
  bpLevelBackgroundView = std::make_shared<platform::ui::View>();
  bpLevelBackgroundView->setFrame(Rect(16, 32, 120, 24));
  card.addSubview(bpLevelBackgroundView);
  bpLevelLabel = label(card, Rect(20, 32, 112, 24));
  bpLevelLabel->setFont(fontNamed("Lato-Bold", 15));
  bpLevelLabel->setTextAlignment(platform::ui::TextAlignment::center);
  // Lies over the pill and its label and takes their taps; layoutSubviews() keeps it on the pill's
  // frame.
  bpLevelButton = button(card, Rect(16, 32, 120, 24));
  guidelineDisplayLabel = label(card, Rect(144, 32, 120, 24));
  guidelineDisplayLabel->setFont(fontNamed("Lato-Regular", 12));
  guidelineDisplayLabel->adjustsFontSizeToFitWidth = true;
  guidelineDisplayLabel->minimumScaleFactor = 0.7;
  systolicLabel = label(card, Rect(16, 62, 80, 21));
  systolicValueLabel = label(card, Rect(16, 84, 80, 26));
  systolicUnitLabel = label(card, Rect(16, 111, 80, 21));
  diastolicLabel = label(card, Rect(110, 62, 80, 21));
  diastolicValueLabel = label(card, Rect(110, 84, 80, 26));
  diastolicUnitLabel = label(card, Rect(110, 111, 80, 21));
  movementErrorImageView = image(card, Rect(width - 100, 64, 24, 24), imageNamed("MovementError"));
  heartBeatIcon = image(card, Rect(width - 70, 64, 24, 24), imageNamed("HeartBeat"));
  cuffWrapImageView = image(card, Rect(width - 40, 64, 24, 24), imageNamed("CuffWrap"));
  noReadingView = std::make_shared<platform::ui::View>();
  noReadingView->setFrame(Rect(16, 64, width - 32, 72));
  card.addSubview(noReadingView);
  manualReadingButton = button(*noReadingView, Rect(0, 20, width - 32, 32));
  // The message stands 8 below the units, its two lines ending above the trace.
  instructionBPAndEKGLabel = label(card, Rect(16, 140, width - 32, 41));
  // The message takes the two lines its room has, shrinking where it needs more.
  instructionBPAndEKGLabel->setNumberOfLines(2);
  instructionBPAndEKGLabel->adjustsFontSizeToFitWidth = true;
  instructionBPAndEKGLabel->minimumScaleFactor = 0.7;
  dashLineView = std::make_shared<platform::ui::View>();
  // The separator stands clear of the message's second line and of the recording's heading.
  dashLineView->setFrame(Rect(16, kTraceTop - 8, width - 32, 1));
  card.addSubview(dashLineView);
  ekgGraphContainerView = std::make_shared<platform::ui::View>();
  ekgGraphContainerView->setFrame(Rect(0, kTraceTop, width, 200));
  card.addSubview(ekgGraphContainerView);
  ekgLabel = label(*ekgGraphContainerView, Rect(16, 0, width - 32, 20));
  pulseImage = image(*ekgGraphContainerView, Rect(16, 24, 20, 20), imageNamed("Pulse"));
  bpmLabel = label(*ekgGraphContainerView, Rect(40, 20, 120, 30));
  // The strip keeps the card's side margins, as its heading and the texts above it do.
  ekgFileView = EKGFileView::create(Rect(16, 54, width - 32, 140));
  ekgGraphContainerView->addSubview(ekgFileView);
  howToRecordEKGBtn = button(card, Rect(16, bounds().size.height - 40, 180, 30));
  quickTipButton = button(card, Rect(width - 140, bounds().size.height - 40, 124, 30));

  auto& screen = platform::ui::Screen::main();
  // Raises the lower limit that showEKG() applies to the trace height from 113 to 200 on a pad.
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad)
    minimumHeightForEKGGraph = 200;
  // The cell owns the buttons and they own their handlers, so a strong reference in a handler
  // would form a cycle and the cell would never be freed.
  std::weak_ptr<EKGAndBpCell> weak = std::static_pointer_cast<EKGAndBpCell>(shared_from_this());
  // Takes a pointer to the closure member rather than the closure itself, so the member is read at
  // the moment of the tap. The owner may therefore set or replace it after create(), and a tap
  // while it is unset does nothing.
  auto call = [weak](Action EKGAndBpCell::*block) {
    return [weak, block](platform::ui::Control&) {
      auto self = weak.lock();
      if (self && (*self).*block)
        ((*self).*block)();
    };
  };
  bpLevelButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                           call(&EKGAndBpCell::bpLevelBtnActionBlock));
  manualReadingButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                 call(&EKGAndBpCell::addManualReadingActionBlock));
  howToRecordEKGBtn->addTarget(platform::ui::ControlEvent::touchUpInside,
                               call(&EKGAndBpCell::howToRecordEKGBtnActionBlock));
  quickTipButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                            call(&EKGAndBpCell::quickTipsButtonActionBlock));
  // As with the buttons, showFullEKGGraphView is looked up when the strip is tapped, not when the
  // target is installed.
  setTapTarget(*ekgFileView, [](EKGAndBpCell& cell) {
    if (cell.showFullEKGGraphView)
      cell.showFullEKGGraphView();
  });
}

// Heights of the trace container and the strip are taken as showEKG() left them; this pass changes
// their widths and positions. widen() keeps a view's origin and needs no mirroring, since the
// views it is used on have equal margins left and right.
void EKGAndBpCell::layoutSubviews() {
  EKGCombinedCell::layoutSubviews();
  using platform::ui::Rect;
  const double width = contentView()->bounds().size.width;
  auto widen = [](platform::ui::View& view, double w) {
    auto frame = view.frame();
    frame.size.width = w;
    view.setFrame(frame);
  };
  widen(*backgroundImageView, width);
  widen(*readingDateTimeLabel, width - 32);
  // The category pill is as wide as its text (at most half the row); the guideline text takes
  // the rest of the row after it.
  const double pillText =
      std::min(std::ceil(bpLevelLabel->sizeThatFits({0, 0}).width), (width - 32) / 2 - 8);
  // Placed from the left here; in Arabic each as far from the right edge.
  const auto place = [width](platform::ui::View& view, Rect frame) {
    view.setFrame(mirroredForLayoutDirection(frame, width));
  };
  place(*bpLevelLabel, Rect(20, 32, pillText, 24));
  place(*bpLevelBackgroundView, Rect(16, 32, pillText + 8, 24));
  // Copied after the pill was placed, so the frame is already mirrored and must not be mirrored a
  // second time.
  bpLevelButton->setFrame(bpLevelBackgroundView->frame());
  const double guideline = 16 + pillText + 8 + 8;
  place(*guidelineDisplayLabel, Rect(guideline, 32, std::max(0.0, width - 16 - guideline), 24));
  constexpr double rowMargin = 5;
  // The same margin on both sides makes this frame symmetric, so it is right in either layout
  // direction. A width of 375 gives x 11 and width 353, which leaves 11 on the right as well.
  guideLinesRow->setFrame(Rect(16 - rowMargin, 32 - rowMargin,
                               std::max(0.0, width - 32) + 2 * rowMargin, 24 + 2 * rowMargin));
  place(*systolicLabel, Rect(16, 62, 80, 21));
  place(*systolicValueLabel, Rect(16, 84, 80, 26));
  place(*systolicUnitLabel, Rect(16, 111, 80, 21));
  place(*diastolicLabel, Rect(110, 62, 80, 21));
  place(*diastolicValueLabel, Rect(110, 84, 80, 26));
  place(*diastolicUnitLabel, Rect(110, 111, 80, 21));
  place(*movementErrorImageView, Rect(width - 100, 64, 24, 24));
  place(*heartBeatIcon, Rect(width - 70, 64, 24, 24));
  place(*cuffWrapImageView, Rect(width - 40, 64, 24, 24));
  widen(*noReadingView, width - 32);
  widen(*manualReadingButton, width - 32);
  widen(*instructionBPAndEKGLabel, width - 32);
  // The dashes are drawn for a given width, so they are drawn again when it changes and not on
  // each layout pass.
  if (dashLineView->frame().size.width != width - 32) {
    widen(*dashLineView, width - 32);
    drawDashedLine(*dashLineView, colorFromHexString("#D3D3D3", 1), true);
  }
  widen(*ekgGraphContainerView, width);
  widen(*ekgLabel, width - 32);
  {
    // The frame is set only when the left edge or the width is off; top and height are carried
    // over, because showEKG() decides the height.
    auto strip = ekgFileView->frame();
    if (strip.minX() != 16 || strip.width() != width - 32)
      ekgFileView->setFrame(Rect(16, strip.minY(), width - 32, strip.height()));
  }
  place(*pulseImage, Rect(16, 24, 20, 20));
  place(*bpmLabel, Rect(40, 20, 120, 30));
  // A hidden container still has its old frame, so its bottom edge must not be used then; the
  // links move up to where the trace would start.
  const double buttons =
      (ekgGraphContainerView->isHidden() ? kTraceTop : ekgGraphContainerView->frame().maxY()) + 6;
  // The two links share the row: the how-to link 180 wide, wider where its title needs it (as in
  // Arabic) up to a gap before the quick tip's title; the quick tip 124 wide where the row leaves
  // it that much, never narrower than its title. Neither title is cut.
  const auto titleWidth = [](const platform::ui::Button& link) {
    return std::max(0.0, std::ceil(link.intrinsicContentSize().width));
  };
  // The tip's title width is reserved first, the how-to link then takes what it needs from the
  // rest, and the tip gets what remains. With a width of 375, a tip title of 90 and a how-to title
  // of 210, the how-to link may have up to 241 and takes 210, and the tip gets 375 - 44 - 210 =
  // 121.
  const double tipTitle = std::min(124.0, titleWidth(*quickTipButton));
  const double howTo = std::min(std::max(0.0, width - 32 - tipTitle - 12),
                                std::max(180.0, titleWidth(*howToRecordEKGBtn)));
  const double tip = std::max(tipTitle, std::min(124.0, width - 32 - 12 - howTo));
  place(*howToRecordEKGBtn, Rect(16, buttons, howTo, 30));
  place(*quickTipButton, Rect(width - 16 - tip, buttons, tip, 30));
}

// Gives a view a tap action that holds the cell weakly, for the same reason as the button
// handlers. Needs a cell owned by a shared_ptr.
void EKGAndBpCell::setTapTarget(platform::ui::View& view,
                                std::function<void(EKGAndBpCell&)> action) {
  view.setUserInteractionEnabled(true);
  // configure() comes through here each time, and without this check every pass would add a
  // recogniser and one tap would fire several times. The first action stays for good, so passing a
  // different one later has no effect.
  if (!view.gestureRecognizers().empty())
    return;
  std::weak_ptr<EKGAndBpCell> weak = std::static_pointer_cast<EKGAndBpCell>(shared_from_this());
  view.addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak, action](platform::ui::GestureRecognizer&) {
        if (auto self = weak.lock())
          action(*self);
      }));
}

// Three states: recording and reading belong together, so both are shown; the reading is not the
// newer one, so the recording stands alone, or nothing if there is none; the reading is newer, so
// it stands alone. In the first and third the loaded reading is also written into the caller's
// view model, and the values are then read back from there. A null view model leads to the
// no-reading state.
void EKGAndBpCell::configure(BloodPressureDashboardViewModel* bpViewModel) {
  ekgViewModel.loadLatestReadings(true);
  readingDateTimeLabel->setHidden(false);
  // Both refer to fields of ekgViewModel, which the load above has just filled, and are not
  // copies.
  const auto& ekg = ekgViewModel.latestEKGReading;
  const auto& bp = ekgViewModel.bpLatestReading;
  if (ekgViewModel.isLatestEKGLinkedToLatestBP()) {
    if (bpViewModel)
      bpViewModel->latestReading = bp;
    showEKG(*ekg);
    instructionBPAndEKGLabel->setHidden(true);
    isOnlyEkgReadingShown = false;
    readingDateTimeLabel->setText(EKGViewModel::ekgDateTimeText(ekg));
  } else if (!ekgViewModel.isLatestBPNewerThanLatestEKG()) {
    // Set before the message is shown, because showBloodPressureState() reads the flag to hide the
    // pill, the guideline text and their row.
    isOnlyEkgReadingShown = true;
    showNoBloodPressureMessage();
    if (ekg) {
      showEKG(*ekg);
      readingDateTimeLabel->setText(EKGViewModel::ekgDateTimeText(ekg));
    } else {
      hideTrace();
      instructionBPAndEKGLabel->setHidden(true);
      readingDateTimeLabel->setText("");
    }
    // The blood-pressure part is finished here: its values stay at the dashes that
    // showBloodPressureState() put in, and the caller's view model is left untouched.
    return;
  } else {
    if (bpViewModel)
      bpViewModel->latestReading = bp;
    hideTrace();
    instructionBPAndEKGLabel->setHidden(true);
    isOnlyEkgReadingShown = false;
    readingDateTimeLabel->setText(EKGViewModel::dateTimeText(*bp));
  }
  drawDashedLine(*dashLineView, colorFromHexString("#D3D3D3", 1), true);

  // Has to be in place before showBloodPressureState(), which ends in setUpAccessibility(), where
  // the spoken form is made from this text.
  guidelineDisplayLabel->setText(localized(bpGuidelineBadge().key));

  if (!bpViewModel || !bpViewModel->latestReading) {
    showBloodPressureState(true);
    return;
  }
  const BloodPressure reading(*bpViewModel->latestReading);
  // Resets texts, colours and icons to their neutral state, so it must come before the lines below
  // that fill in the reading.
  showBloodPressureState(false);
  // Any non-zero flag is enough, but a count has to exceed 1: a single irregular beat without the
  // flag does not show the icon.
  const bool irregular = reading.irregularFlag() != 0 || reading.countIrregularHeartBeat() > 1 ||
                         reading.countIrregularHB() > 1;
  // The first two icons appear when something was reported, the cuff icon when both of its values
  // are zero.
  const std::vector<std::pair<std::shared_ptr<platform::ui::ImageView>, bool>> icons = {
      {heartBeatIcon, irregular},
      {movementErrorImageView, reading.movementFlag() != 0},
      {cuffWrapImageView, reading.cuffWrapDetection() == 0 && reading.cuffFlag() == 0},
  };
  for (const auto& [icon, shown] : icons)
    icon->setHidden(!shown);
  setTapTarget(*heartBeatIcon, [](EKGAndBpCell& cell) { cell.showIrregularHeartBeatAlert(); });
  setTapTarget(*movementErrorImageView, [](EKGAndBpCell& cell) { cell.showMovementErrorAlert(); });
  setTapTarget(*cuffWrapImageView, [](EKGAndBpCell& cell) { cell.showCuffWrapAlert(); });

  const auto color = reading.classificationColor();
  bpLevelBackgroundView->setBackgroundColor(color);
  bpLevelLabel->setText(BloodPressureDataManager::shared().categoryText(reading));
  setNeedsLayout();  // the pill follows its text
  for (const auto& text : {systolicLabel, systolicValueLabel, systolicUnitLabel, diastolicLabel,
                           diastolicValueLabel, diastolicUnitLabel})
    text->setTextColor(color);
  systolicValueLabel->setText(std::to_string(reading.systolic()));
  diastolicValueLabel->setText(std::to_string(reading.diastolic()));
  // showBloodPressureState() has done this already, but before the category text was set, and the
  // pill button's spoken name depends on that text.
  setUpAccessibility();
}

// Hiding is what makes layoutSubviews() move the links up; the frames stay as they are until
// showEKG() sets new heights.
void EKGAndBpCell::hideTrace() {
  ekgGraphContainerView->setHidden(true);
  graphContainerViewHeightConstraint = 0;
}

// Puts the blood-pressure part into a neutral state for either case: dashes as values, default
// colours, no icons. Each path through configure() comes by here, so the fixed texts and link
// titles are localised anew each time. With noReading the labels, the date and the dashed line
// give way to noReadingView.
void EKGAndBpCell::showBloodPressureState(bool noReading) {
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           dashLineView, systolicLabel, diastolicLabel, systolicUnitLabel, diastolicUnitLabel,
           readingDateTimeLabel})
    view->setHidden(noReading);
  bpLevelBackgroundView->setHidden(noReading || isOnlyEkgReadingShown);
  guidelineDisplayLabel->setHidden(noReading || isOnlyEkgReadingShown);
  guideLinesRow->setHidden(noReading || isOnlyEkgReadingShown);
  noReadingView->setHidden(!noReading);
  // Hidden in both cases; configure() shows those that apply once it has a reading.
  for (const auto& icon : {movementErrorImageView, heartBeatIcon, cuffWrapImageView})
    icon->setHidden(true);
  systolicValueLabel->setText("--");
  diastolicValueLabel->setText("--");
  if (!(noReading && isOnlyEkgReadingShown))
    setTapTarget(*backgroundImageView, [](EKGAndBpCell& cell) { cell.heartImageTapped(); });
  for (const auto& text : {systolicLabel, diastolicLabel, systolicUnitLabel, diastolicUnitLabel})
    text->setTextColor(colorFromHexString("#0A1F44", 1));
  for (const auto& value : {systolicValueLabel, diastolicValueLabel})
    value->setTextColor(colorFromHexString("#0168B5", 1));
  systolicLabel->setText(localized("def_systolic"));
  diastolicLabel->setText(localized("def_diastolic"));
  systolicUnitLabel->setText(localized("def_mm_hg"));
  diastolicUnitLabel->setText(localized("def_mm_hg"));
  quickTipButton->setAttributedTitle(ekgandbpcell::underlined(localized("def_quick_tips")));
  // The traits are cleared and the word for a button is put into the spoken name instead, so it is
  // still announced as one.
  quickTipButton->accessibilityTraits = 0;
  quickTipButton->accessibilityLabel = localized("def_quick_tips") + " " + localized("def_button");
  manualReadingButton->setTitle("  " + localized("ekg_manual_bp_reading_label"));
  howToRecordEKGBtn->setAttributedTitle(
      ekgandbpcell::underlined(localized("def_watch_recording_ekg")));
  setUpAccessibility();
}

// Shows the labels with dashes beside the message. The caller hides the message again when there
// is no recording either.
void EKGAndBpCell::showNoBloodPressureMessage() {
  instructionBPAndEKGLabel->setText(localized("ekg_bp_dash_no_bp_message"));
  instructionBPAndEKGLabel->setHidden(false);
  showBloodPressureState(false);
}

// Sets the heights that layoutSubviews() later keeps: the strip's own, and the container's, which
// adds the room for the heading.
void EKGAndBpCell::showEKG(const EKGRecord& record) {
  ekgGraphContainerView->setHidden(false);
  // A seventh of the screen's height, but not less than the minimum: 844 gives about 120.6, while
  // 667 would give 95.3 and is raised to 113. On a pad 1024 gives 146.3 and is raised to 200.
  graphContainerViewHeightConstraint =
      std::max(platform::ui::Screen::main().bounds().size.height / 7, minimumHeightForEKGGraph);
  auto frame = ekgGraphContainerView->frame();
  frame.size.height = graphContainerViewHeightConstraint + kTraceHeadingHeight;
  ekgGraphContainerView->setFrame(frame);
  auto strip = ekgFileView->frame();
  strip.size.height = graphContainerViewHeightConstraint;
  ekgFileView->setFrame(strip);
  ekgFileView->configure(record, 100, 100);
  // The result and the heart rate of the recording's evaluation; without one both lines keep
  // their texts and the heart that marks the rate is not shown on its own.
  const auto evaluation = record.evaluationResult();
  pulseImage->setHidden(!evaluation);
  if (!evaluation)
    return;
  ekgLabel->setAttributedText(ekgViewModel.determinationText(record));
  setLocalizedTextAlignment(*ekgLabel, platform::graphics::TextAlignment::left);
  bpmLabel->setAttributedText(EKGViewModel::averageHeartRateText(*evaluation, "#53627C"));
}

// Reads texts from the labels, so it has to run after they are set.
void EKGAndBpCell::setUpAccessibility() {
  const std::string guideline = guidelineDisplayLabel->text();
  std::string spoken = guideline;
  for (const auto& [word, spelled] : {std::pair<std::string, std::string>{"ESH", "E S H"},
                                      std::pair<std::string, std::string>{"AHA", "A H A"}}) {
    // Spaces the letters so that they are read out one by one. The replacement does not contain
    // the word it replaces, so searching on from the same place moves forward and the loop ends.
    for (auto at = spoken.find(word); at != std::string::npos; at = spoken.find(word, at))
      spoken.replace(at, word.size(), spelled);
  }
  guidelineDisplayLabel->accessibilityLabel = spoken;
  const std::string level = bpLevelLabel->text();
  // Without a category text yet, the pill is announced with the text for def_normal.
  bpLevelButton->accessibilityLabel = localized(level.empty() ? "def_normal" : level);
  ekgFileView->accessibilityLabel = localized("def_chart");
  pulseImage->accessibilityLabel = localized("def_pulse");
  // The order of this list is the order of the card from top to bottom. bpLevelButton stands for
  // the pill, so bpLevelLabel is not listed as well.
  accessibilityElements = {readingDateTimeLabel,
                           bpLevelButton,
                           guidelineDisplayLabel,
                           systolicLabel,
                           systolicValueLabel,
                           systolicUnitLabel,
                           diastolicLabel,
                           diastolicValueLabel,
                           diastolicUnitLabel,
                           instructionBPAndEKGLabel,
                           manualReadingButton,
                           ekgLabel,
                           pulseImage,
                           bpmLabel,
                           ekgFileView,
                           howToRecordEKGBtn,
                           quickTipButton};
}

// Climbs from the cell through its superviews to the first view that has an owning view controller
// and pushes the history there. If that controller has no navigation controller the search ends
// and nothing opens. The tap is tracked beforehand, so it counts even then.
void EKGAndBpCell::heartImageTapped() {
  WQAnalytics::shared().trackAction("BLOOD_PRESSURE_EKG_HISTORY_TAP_FROM_DASHBOARD_ACTION",
                                    "DASHBOARD_BP_EKG_SCREEN", {});
  for (auto view = shared_from_this(); view; view = view->superview()) {
    auto screen = view->owningViewController();
    if (!screen)
      continue;
    auto* navigation = screen->navigationController();
    if (!navigation)
      return;
    auto history = platform::ui::Storyboard::named("History")->instantiateViewController(
        "HistoryEKGViewController");
    if (history)
      navigation->pushViewController(history, true);
    return;
  }
}

void EKGAndBpCell::showMovementErrorAlert() {
  ekgandbpcell::showInfo("bp_movement_error", "bp_movement_error_message", "MovementErrorLarge");
}

void EKGAndBpCell::showIrregularHeartBeatAlert() {
  ekgandbpcell::showInfo("bp_irregular_heartbeat", "bp_irregular_heartbeat_message",
                         "HeartbeatLarge");
}

void EKGAndBpCell::showCuffWrapAlert() {
  ekgandbpcell::showInfo("bp_cuff_indicator", "bp_cuff_indicator_message", "CuffWrapLarge");
}

}  // namespace vantaline
