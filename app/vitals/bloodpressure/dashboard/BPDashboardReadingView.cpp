/*
 * Draws the dashboard's block for the latest blood pressure reading, or the numbered first steps
 * when there is none. showReading() and showNoReading() switch between the two by hiding views and
 * changing the band's top constant, and layoutContent() then turns the constants into frames.
 * setupView() refreshes texts and region rules at creation and again before the frames of each
 * layout pass. updateRequiredReadings() counts the readings of the morning and evening windows and
 * decides whether their block takes up room. The view is also the data source and delegate of its
 * own steps table, whose height it works out itself.
 */
#include "vitals/bloodpressure/dashboard/BPDashboardReadingView.h"
#include "ui/ControlActions.h"
#include "ui/ThemedViewSupport.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/AnalyticsEvents.h"
#include "network/WebService.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "region/AppIconsManager.h"
#include "region/BPGuideline.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/dashboard/MorningEveningViewModel.h"
#include "vitals/sleep/DuskletUsageInstructionsTableViewCell.h"

namespace vantaline {

namespace bpreadingview {

using platform::ui::Rect;

constexpr const char* kScreen = "BP_DASHBOARD_LATEST_READING_SCREEN";
// Twelve hours less one second: a window that starts at 00:00:00 ends at 11:59:59.
constexpr double kWindowSpanSeconds = 43'199;
// The window block starts at 8 and is 74 pt tall, so it ends at 82 and leaves 8 pt before the
// band.
constexpr double kRequiredBlockTop = 90;
// Below the top of the category band: the values with the heart, and the room under them.
constexpr double kValuesTop = 70;
constexpr double kValuesHeight = 130;
constexpr double kRoomBelowValues = 40;
// The heart behind the pulse holds its three texts, the title under the notch between its lobes
// and the unit above its tip: the artwork drawn at up to 0.97 of its size, its stroke kept 3 pt
// inside the pulse column, its top a point above the values.
constexpr double kHeartScale = 0.97;
// The share of the artwork's width that is drawn on: 109 of 140 pt. The heart is fitted to its
// column by this width, not by the full image.
constexpr double kHeartInkWidthShare = 109.0 / 140;
constexpr double kHeartClearance = 3;
constexpr double kHeartTop = -1;
// The rows of every column, the pulse's inside the heart: the drawn lines of the title, the
// value and the unit follow one another without crossing.
struct ValueRow {
  // Both in points, with the top measured from the top of bpDetailsStackView. The unit's box
  // starts at 83, one point before the value's box ends at 42 + 42 = 84.
  double top;
  double height;
};
constexpr ValueRow kValueRows[3] = {{25, 17}, {42, 42}, {83, 15}};
// Under the line that points at the add button, before the button.
constexpr double kRoomBelowInstructions = 8;

std::optional<platform::graphics::Image> dashboardImage(const std::string& name) {
  return AppIconsManager::shared().image(name, RegionImageFolder::dashboard);
}

std::string replacedAll(std::string text, const std::string& what, const std::string& with) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again and the loop ends.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// Cuts the fraction off instead of rounding: 128.9 gives "128".
std::string wholeNumber(double value) {
  return std::to_string(static_cast<int64_t>(std::trunc(value)));
}

// Moves by calendar days rather than by multiples of 86,400 seconds. If the calendar gives no
// date, the result is the current time, not the date passed in.
platform::Date shifted(platform::Date date, int days) {
  return platform::Calendar::current()
      .dateByAdding(platform::Calendar::Component::day, days, date)
      .value_or(platform::Clock::now());
}

platform::Date later(platform::Date date, double seconds) {
  return platform::Date(date.timeIntervalSince1970 + seconds);
}

// `seconds` later on the wall clock: on the days the clocks go forward or back the windows keep
// their hours.
platform::Date laterOnTheWall(platform::Date date, double seconds) {
  // The difference of the two offsets takes the clock change back out. From midnight at +1 h to a
  // moment at +2 h, 43,199 s would read 12:59:59 on the clock; adding 3,600 - 7,200 = -3,600 s
  // brings it to 11:59:59.
  const auto zone = platform::Calendar::current().timeZone();
  const platform::Date moment = later(date, seconds);
  return later(moment, zone.secondsFromGMT(date) - zone.secondsFromGMT(moment));
}

}  // namespace bpreadingview

// Use this instead of the constructor: setupView() calls shared_from_this(), which works only once
// a shared_ptr owns the view, so the constructor cannot call it.
std::shared_ptr<BPDashboardReadingView> BPDashboardReadingView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<BPDashboardReadingView>(frame);
  view->setupView();
  return view;
}

BPDashboardReadingView::BPDashboardReadingView(platform::ui::Rect frame) : View(frame) {
  buildContent();
  instructionHeightConstraint = platform::ui::LayoutConstraint::constant(
      noReadingDisplayView, platform::ui::LayoutAttribute::height, 0);
  instructionHeightConstraint->setActive(false);
}

// Creates the views once and leaves nearly all frames empty for layoutContent(). The order of
// creation matters where views overlap, since a later sibling lies on top.
void BPDashboardReadingView::buildContent() {
  using bpreadingview::Rect;
  const auto navy = colorFromHexString("#0A1F44", 1);
  auto content = std::make_shared<platform::ui::View>(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  content->setBackgroundColor(platform::graphics::Color::whiteColor());
  addSubview(content);
  auto label = [&](platform::ui::View& in, double size, FontStyle style) {
    auto made = std::make_shared<platform::ui::Label>();
    made->setFont(appFont(style, size));
    made->setTextColor(navy);
    in.addSubview(made);
    return made;
  };
  auto view = [](platform::ui::View& in) {
    auto made = std::make_shared<platform::ui::View>();
    in.addSubview(made);
    return made;
  };
  guidelinesStatusView = view(*content);
  bpLevelBackgroundView = view(*guidelinesStatusView);
  bpLevelLabel = label(*bpLevelBackgroundView, 15, FontStyle::bold);
  bpLevelLabel->setTextColor(platform::graphics::Color::whiteColor());
  bpLevelLabel->setTextAlignment(platform::ui::TextAlignment::center);
  guidelinesDisplayLabel = label(*guidelinesStatusView, 12, FontStyle::regular);
  guidelinesDisplayLabel->setTextAlignment(platform::ui::TextAlignment::center);
  guidelinesDisplayLabel->setUserInteractionEnabled(true);
  // The category band and the guideline under it both open the guidelines: one tap area over
  // both, which a finger hits where the 32-pt band alone is too thin.
  bpLevelButton = std::make_shared<platform::ui::Button>();
  // Added after the band and the guideline label so that it lies over both and gets their taps.
  guidelinesStatusView->addSubview(bpLevelButton);

  requiredReadingsView = view(*content);
  morningView = view(*requiredReadingsView);
  eveningView = view(*requiredReadingsView);
  verticalSeparatorView = view(*requiredReadingsView);
  verticalSeparatorView->setBackgroundColor(colorFromHexString("#C9CBCF", 1));
  morningLabel = label(*morningView, 14, FontStyle::bold);
  eveningLabel = label(*eveningView, 14, FontStyle::bold);
  morningRequiredReadingsCountLabel = label(*morningView, 12, FontStyle::regular);
  eveningRequiredReadingsCountLabel = label(*eveningView, 12, FontStyle::regular);
  // "1 more needed" takes a second line beside the circles where the half is narrow.
  for (auto* count :
       {morningRequiredReadingsCountLabel.get(), eveningRequiredReadingsCountLabel.get()})
    count->setNumberOfLines(2);
  // Two circles for each window. layoutContent() and countWindow() go by the size of these lists,
  // not by a fixed number.
  for (int i = 0; i < 2; ++i) {
    morningReadingStatusImages.push_back(std::make_shared<platform::ui::ImageView>());
    morningView->addSubview(morningReadingStatusImages.back());
    eveningReadingStatusImages.push_back(std::make_shared<platform::ui::ImageView>());
    eveningView->addSubview(eveningReadingStatusImages.back());
  }
  morningEveningEditButton = std::make_shared<platform::ui::Button>();
  morningEveningEditButton->setImage(bpreadingview::dashboardImage("BPMorningEveningEdit"));
  // Its pen is drawn 28 pt; a finger hits it about the pen as a 44-pt target.
  morningEveningEditButton->minimumTouchSize = {44, 44};
  content->addSubview(morningEveningEditButton);

  backgroundImageView = std::make_shared<platform::ui::ImageView>();
  backgroundImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  // Added before bpDetailsStackView, so the pulse's texts are drawn over the heart and not under
  // it.
  content->addSubview(backgroundImageView);
  bpDetailsStackView = view(*content);
  systolicLabel = label(*bpDetailsStackView, 13, FontStyle::bold);
  systolicValueLabel = label(*bpDetailsStackView, 34, FontStyle::bold);
  systolicUnitLabel = label(*bpDetailsStackView, 11, FontStyle::regular);
  diastolicLabel = label(*bpDetailsStackView, 13, FontStyle::bold);
  diastolicValueLabel = label(*bpDetailsStackView, 34, FontStyle::bold);
  diastolicUnitLabel = label(*bpDetailsStackView, 11, FontStyle::regular);
  pulseLabel = label(*bpDetailsStackView, 13, FontStyle::bold);
  pulseValueLabel = label(*bpDetailsStackView, 34, FontStyle::bold);
  pulseUnitLabel = label(*bpDetailsStackView, 11, FontStyle::regular);
  for (auto* centred : {systolicLabel.get(), systolicValueLabel.get(), systolicUnitLabel.get(),
                        diastolicLabel.get(), diastolicValueLabel.get(), diastolicUnitLabel.get(),
                        pulseLabel.get(), pulseValueLabel.get(), pulseUnitLabel.get()})
    centred->setTextAlignment(platform::ui::TextAlignment::center);
  dashedSeparatorView = view(*content);

  noReadingDisplayView = view(*content);
  noReadingDisplayView->setHidden(true);
  takeFirstReadingLabel = label(*noReadingDisplayView, 18, FontStyle::bold);
  takeFirstReadingLabel->setNumberOfLines(0);
  tapOnButtonBelowLabel = label(*noReadingDisplayView, 14, FontStyle::regular);
  tapOnButtonBelowLabel->setNumberOfLines(0);
  // A provisional frame: layoutContent() replaces it with one as tall as the steps.
  instructionsTableView = std::make_shared<platform::ui::TableView>(Rect(0, 0, 375, 380));
  noReadingDisplayView->addSubview(instructionsTableView);

  // These constraints are switched off below and serve only as holders of numbers. layoutContent()
  // reads their constants, so a changed constant shows at the next layout pass.
  bpLevelViewTopConstraint = platform::ui::LayoutConstraint::constant(
      guidelinesStatusView, platform::ui::LayoutAttribute::top, bpreadingview::kRequiredBlockTop);
  bpLevelHeightConstraint = platform::ui::LayoutConstraint::constant(
      bpLevelBackgroundView, platform::ui::LayoutAttribute::height, 32);
  guideLinesLabelHeightConstraint = platform::ui::LayoutConstraint::constant(
      guidelinesDisplayLabel, platform::ui::LayoutAttribute::height, 20);
  morningEveningEditButtonConstraint = platform::ui::LayoutConstraint::constant(
      morningEveningEditButton, platform::ui::LayoutAttribute::trailing, 0);
  for (const auto& constraint :
       {bpLevelViewTopConstraint, bpLevelHeightConstraint, guideLinesLabelHeightConstraint,
        morningEveningEditButtonConstraint})
    constraint->setActive(false);
}

void BPDashboardReadingView::layoutSubviews() {
  View::layoutSubviews();
  // Must come before layoutContent(), which measures the texts and reads the constants that are
  // set here.
  setupView();
  layoutContent();
  // Only a new size moves the step: placing it again fades it in anew with the window closed
  // to touches, at every layout.
  if (tutorialOverlayView && (bounds().size.width != requiredReadingsOverlayPlacedForSize.width ||
                              bounds().size.height != requiredReadingsOverlayPlacedForSize.height))
    showRequiredReadingsOverlay();
}

// Frames from the constraints' constants: the window block above the category band, the values
// and the heart below it, the instructions in place of everything when there is no reading. The
// frames are worked out from the left and mirrored under a right-to-left appearance, where the
// morning window, the first circle and the systolic column stand on the right.
void BPDashboardReadingView::layoutContent() {
  using bpreadingview::Rect;
  const double width = bounds().width();
  // A margin of 16 pt on each side. A view 375 pt wide gives inner = 343 and half = 171.5, the
  // widths used in the examples below.
  const double inner = width - 32;
  const double half = inner / 2;
  const auto place = [](platform::ui::View& view, const Rect& fromLeft, double containerWidth) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, containerWidth));
  };
  requiredReadingsView->setFrame(Rect(16, 8, inner, 74));
  const Rect windows[2] = {Rect(0, 0, half, 74), Rect(half, 0, half, 74)};
  place(*morningView, windows[0], inner);
  place(*eveningView, windows[1], inner);
  place(*verticalSeparatorView, Rect(half, 8, 1, 58), inner);
  // With a constant of 0 the pencil spans 331 to 359 and ends at the 16-pt margin. The -30 that
  // setupView() sets for right-to-left moves it to 301, before place() mirrors it.
  const Rect pencil(width - 44 + morningEveningEditButtonConstraint->constant(), 8, 28, 28);
  place(*morningEveningEditButton, pencil, width);
  // A title ends 8 pt before the pencil where the pencil stands in its half.
  const double pencilLeft = pencil.minX() - 16;
  for (int w = 0; w < 2; ++w) {
    const bool morning = w == 0;
    // The default end is 171.5 - 48 = 123.5. In the evening half the pencil stands at 315 - 171.5
    // = 143.5, whose limit of 135.5 changes nothing; moved by -30 it stands at 113.5 and the title
    // ends at 105.5. For the morning half 315 lies beyond the half and is ignored.
    double titleEnd = half - 48;
    if (const double inHalf = pencilLeft - windows[w].minX(); inHalf > 12 && inHalf < half)
      titleEnd = std::min(titleEnd, inHalf - 8);
    place(*(morning ? morningLabel : eveningLabel), Rect(12, 6, std::max(0.0, titleEnd - 12), 20),
          half);
    // The circles span 12 to 36 and 42 to 66, which leaves 10 pt before the count text at 76.
    auto& images = morning ? morningReadingStatusImages : eveningReadingStatusImages;
    for (size_t i = 0; i < images.size(); ++i)
      place(*images[i], Rect(12 + 30.0 * i, 30, 24, 24), half);
    place(*(morning ? morningRequiredReadingsCountLabel : eveningRequiredReadingsCountLabel),
          Rect(76, 24, half - 84, 36), half);
  }
  // Everything below hangs on this one constant: 90 under the window block, 0 when that block is
  // away. The band and the guideline fill the full inner width, so they need no mirroring.
  const double top = bpLevelViewTopConstraint->constant();
  guidelinesStatusView->setFrame(Rect(16, top, inner, 60));
  bpLevelBackgroundView->setFrame(Rect(0, 0, inner, bpLevelHeightConstraint->constant()));
  bpLevelLabel->setFrame(bpLevelBackgroundView->bounds());
  guidelinesDisplayLabel->setFrame(Rect(0, bpLevelHeightConstraint->constant() + 4, inner,
                                        guideLinesLabelHeightConstraint->constant()));
  // Reaches down to the end of the guideline: with the initial constants 32 + 4 + 20 = 56 pt.
  bpLevelButton->setFrame(Rect(0, 0, inner, guidelinesDisplayLabel->frame().maxY()));
  const double valuesTop = top + bpreadingview::kValuesTop;
  bpDetailsStackView->setFrame(Rect(16, valuesTop, inner, bpreadingview::kValuesHeight));
  const double column = inner / 3;
  // The heart stands behind the pulse, whose texts turn white on the dark one.
  {
    using namespace bpreadingview;
    // Until showReading() sets an image the size falls back to 140 by 130.
    const auto artwork = backgroundImageView->image() ? backgroundImageView->image()->size()
                                                      : platform::graphics::Size(140, 130);
    // The smaller of two limits wins. At 375 pt the column is 114.3 wide and would allow 108.3 /
    // 109 = 0.99, so 0.97 holds; at 343 pt the column is 103.7 and the scale drops to 97.7 / 109 =
    // 0.90. The floor of 1.0 keeps an image without width from causing a division by zero.
    const double scale =
        std::min(kHeartScale, (column - 2 * kHeartClearance) /
                                  std::max(1.0, artwork.width * kHeartInkWidthShare));
    const double heartWidth = artwork.width * scale;
    // column * 2.5 is the middle of the third column. The heart lies in the content view and not
    // in bpDetailsStackView, hence the extra 16 and valuesTop.
    place(*backgroundImageView,
          Rect(16 + column * 2.5 - heartWidth / 2, valuesTop + kHeartTop, heartWidth,
               artwork.height * scale),
          width);
  }
  const std::shared_ptr<platform::ui::Label> columns[3][3] = {
      {systolicLabel, systolicValueLabel, systolicUnitLabel},
      {diastolicLabel, diastolicValueLabel, diastolicUnitLabel},
      {pulseLabel, pulseValueLabel, pulseUnitLabel}};
  // The frames are relative to bpDetailsStackView, which already carries the side margin and
  // valuesTop.
  for (int i = 0; i < 3; ++i)
    for (int r = 0; r < 3; ++r) {
      const auto& row = bpreadingview::kValueRows[r];
      place(*columns[i][r], Rect(column * i, row.top, column, row.height), inner);
    }
  // Between the diastolic and the pulse column, clear of the heart's widest point.
  place(*dashedSeparatorView, Rect(16 + column * 2, valuesTop + 14, 1, 90), width);
  // The instructions stack from the top: the title, the numbered steps as tall as their rows,
  // then the line that points at the add button, which the host sets right under this block.
  const auto fitted = [inner](const platform::ui::Label& label) {
    // Rounded up, because a label even a fraction of a point too low can lose its last line. The
    // 1000 is only an upper bound for the measurement.
    return std::ceil(label.sizeThatFits({inner, 1000}).height);
  };
  // From here the order counts: each frame starts from the maxY() of the one before, and
  // noReadingHeight() at the end reads the frame of the last label.
  const double titleHeight = fitted(*takeFirstReadingLabel);
  takeFirstReadingLabel->setFrame(Rect(16, 16, inner, titleHeight));
  const double stepsHeight = firstReadingStepsHeight(inner);
  instructionsTableView->setFrame(
      Rect(16, takeFirstReadingLabel->frame().maxY() + 16, inner, stepsHeight));
  tapOnButtonBelowLabel->setFrame(
      Rect(16, instructionsTableView->frame().maxY() + 16, inner, fitted(*tapOnButtonBelowLabel)));
  noReadingDisplayView->setFrame(Rect(0, 0, width, noReadingHeight()));
}

// Goes by the frame that the last layoutContent() gave the bottom line, so it is right only after
// a layout pass with the current texts and width. instructionViewHeight caps the result.
double BPDashboardReadingView::noReadingHeight() const {
  return std::min(instructionViewHeight,
                  tapOnButtonBelowLabel->frame().maxY() + bpreadingview::kRoomBelowInstructions);
}

// Needs no layout pass, only the band's constant: 90 + 70 + 130 + 40 = 330 pt with the window
// block and 240 pt without it.
double BPDashboardReadingView::readingHeight() const {
  return bpLevelViewTopConstraint->constant() + bpreadingview::kValuesTop +
         bpreadingview::kValuesHeight + bpreadingview::kRoomBelowValues;
}

// Runs many times, from create() and from every layout pass, so whatever is added here must bear
// repetition or stand behind tapsWired_.
void BPDashboardReadingView::setupView() {
  drawDashedLine(*dashedSeparatorView, platform::graphics::Color::white(2.0 / 3), true);
  morningLabel->setText(localized("def_morning"));
  eveningLabel->setText(localized("def_evening"));
  if (themedviews::appearanceIsRightToLeft())
    morningEveningEditButtonConstraint->setConstant(-30);

  const BPGuidelineBadge badge = bpGuidelineBadge();
  const std::string text = localized(badge.key);
  guidelinesDisplayLabel->setText(text);
  // The spoken text has the abbreviation spelled out, while the label on screen keeps it.
  guidelinesDisplayLabel->accessibilityLabel =
      bpreadingview::replacedAll(text, badge.abbreviation, badge.spelled) + localized("def_button");

  if (UserProfileManager::isNorthAmericaCountry(
          RegionSettingsManager::shared().selectedCountry())) {
    // In these countries the windows are not shown and the band moves to the top. As this runs at
    // every layout, it also overrides what updateRequiredReadings() has set shortly before.
    requiredReadingsView->setHidden(true);
    morningEveningEditButton->setHidden(true);
    bpLevelViewTopConstraint->setConstant(0);
  }
  takeFirstReadingLabel->setText(localized("def_first_bp_reading"));
  tapOnButtonBelowLabel->setText(localized("def_want_add_reading_manually"));
  systolicLabel->setText(localized("def_systolic"));
  systolicUnitLabel->setText(localized("def_mm_hg"));
  diastolicUnitLabel->setText(localized("def_mm_hg"));
  diastolicLabel->setText(localized("def_diastolic"));
  pulseLabel->setText(localized("def_pulse"));
  pulseUnitLabel->setText(localized("def_pulse_unit"));

  // The same identifier is used in cellForRowAt(); the two must stay in step for the table to hand
  // out this cell type.
  instructionsTableView->registerCell(
      DuskletUsageInstructionsTableViewCell::reuseIdentifierName,
      [] { return std::make_shared<DuskletUsageInstructionsTableViewCell>(); });
  auto self = std::static_pointer_cast<BPDashboardReadingView>(shared_from_this());
  // Passed as weak pointers: the view owns the table, and a strong pointer back would keep both
  // alive for good.
  instructionsTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  instructionsTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
  // Without this flag each layout pass would add the handlers once more, and one tap would call
  // the delegate several times.
  if (!tapsWired_) {
    tapsWired_ = true;
    // The handlers are kept by controls that this view owns, so they hold it weakly and do nothing
    // once it is gone.
    std::weak_ptr<BPDashboardReadingView> weak = self;
    const auto guidelines = [weak](auto&) {
      if (auto view = weak.lock())
        view->showGuidelines();
    };
    bpLevelButton->addTarget(platform::ui::ControlEvent::touchUpInside, guidelines);
    guidelinesDisplayLabel->addGestureRecognizer(
        std::make_shared<platform::ui::TapGestureRecognizer>(guidelines));
    onButtonTap(*morningEveningEditButton, weak,
                &BPDashboardReadingView::editMorningEveningWindows);
  }
}

// Draws on two readings: colour, category and single values come from this view's latestReading,
// the averages and the measurement mode from the one in viewModel. Set both before the call, or
// the parts can describe different readings.
void BPDashboardReadingView::showReading() {
  // The window block and its pencil, which showNoReading() hides as well, are left out on purpose
  // of this list: updateRequiredReadings() decides about them further down.
  for (auto* shown :
       {bpDetailsStackView.get(), static_cast<platform::ui::View*>(guidelinesDisplayLabel.get()),
        dashedSeparatorView.get(), bpLevelBackgroundView.get(),
        static_cast<platform::ui::View*>(bpLevelButton.get()),
        static_cast<platform::ui::View*>(backgroundImageView.get())})
    shown->setHidden(false);
  noReadingDisplayView->setHidden(true);

  const std::optional<platform::graphics::Color> color =
      latestReading ? std::optional(latestReading->classificationColor()) : std::nullopt;
  // Without a reading the six labels keep the colour they had, while the band below is given no
  // colour. The pulse is left out, as its colour follows the heart.
  if (color)
    for (auto* label : {systolicLabel.get(), systolicValueLabel.get(), systolicUnitLabel.get(),
                        diastolicLabel.get(), diastolicValueLabel.get(), diastolicUnitLabel.get()})
      label->setTextColor(*color);

  // The conditional makes a temporary optional, empty without a viewModel, and the const reference
  // keeps it alive to the end of the method.
  const auto& modelLatest = viewModel ? viewModel->latestReading : std::nullopt;
  // Averages are shown only if the model's reading has a quorel and a systolic value other than 0.
  // They lose their fraction, so 128.6 over 82.4 shows as 128 and 82.
  if (modelLatest && !modelLatest->quorel().empty() && modelLatest->systolic() != 0) {
    systolicValueLabel->setText(bpreadingview::wholeNumber(viewModel->quorelAverageSys));
    diastolicValueLabel->setText(bpreadingview::wholeNumber(viewModel->quorelAverageDia));
    pulseValueLabel->setText(viewModel->quorelAveragePulse == 0
                                 ? "--"
                                 : bpreadingview::wholeNumber(viewModel->quorelAveragePulse));
  } else {
    // With no reading at all, systolic and diastolic show 0. A pulse of 0 counts as not measured
    // and shows "--" in both branches.
    systolicValueLabel->setText(std::to_string(latestReading ? latestReading->systolic() : 0));
    diastolicValueLabel->setText(std::to_string(latestReading ? latestReading->diastolic() : 0));
    pulseValueLabel->setText(latestReading && latestReading->pulse() != 0
                                 ? std::to_string(latestReading->pulse())
                                 : "--");
  }

  const std::string category = BloodPressureDataManager::shared().categoryText(latestReading);
  bpLevelLabel->setText(category);
  // The button covers the band, so it carries the category for the screen reader.
  bpLevelButton->accessibilityLabel = category;
  bpLevelBackgroundView->setBackgroundColor(color);

  // Shown first, then possibly hidden again by updateRequiredReadings() if the measurement day has
  // no reading. Without the feature the block stays as it was.
  if (viewModel && RegionAppDisplaySettingsConfiguration::selected()->symptomFeatureAvailable) {
    requiredReadingsView->setHidden(false);
    updateRequiredReadings();
  }

  // Modes 2, 3 and 4 get the dark heart. A missing reading counts as mode 0 and gets the faded
  // one.
  const int64_t mode = modelLatest ? modelLatest->measurementMode() : 0;
  const bool nocturnal = mode >= 2 && mode <= 4;
  backgroundImageView->setImage(
      bpreadingview::dashboardImage(nocturnal ? "BPDarkHeartSymbol" : "BPFadedHeartSymbol"));
  // The pulse's value turns white with its title and unit: dark blue would vanish on the dark
  // heart.
  const auto pulseColor = colorFromHexString(nocturnal ? "#ffffff" : "#0A1F44", 1);
  for (auto* label : {pulseLabel.get(), pulseValueLabel.get(), pulseUnitLabel.get()})
    label->setTextColor(pulseColor);
  backgroundImageView->accessibilityLabel = localized("def_button");
}

// The counterpart of showReading(): the steps replace everything else, including the window block
// and its pencil.
void BPDashboardReadingView::showNoReading() {
  for (auto* hidden :
       {bpDetailsStackView.get(), static_cast<platform::ui::View*>(guidelinesDisplayLabel.get()),
        dashedSeparatorView.get(), bpLevelBackgroundView.get(), requiredReadingsView.get(),
        static_cast<platform::ui::View*>(bpLevelButton.get()),
        static_cast<platform::ui::View*>(morningEveningEditButton.get()),
        static_cast<platform::ui::View*>(backgroundImageView.get())})
    hidden->setHidden(true);
  // Gives up the room of the window block. showReading() does not bring the 90 back itself; that
  // happens in updateRequiredReadings().
  bpLevelViewTopConstraint->setConstant(0);
  noReadingDisplayView->setHidden(false);
  // The table has no rows while viewModel is missing, so it has to ask again in case the model has
  // been set since.
  instructionsTableView->reloadData();
  setNeedsLayout();
}

void BPDashboardReadingView::countWindow(
    platform::Date start,
    platform::Date end,
    platform::ui::Label& countLabel,
    const std::vector<std::shared_ptr<platform::ui::ImageView>>& images) {
  // The end is moved on by 59 s to take in the minute it names: an end of 11:00:00 asks for
  // readings up to 11:00:59.
  const auto readings = BloodPressureDataManager::shared().fetchReadings(
      start, bpreadingview::later(end, 59), true, false);
  const int count = static_cast<int>(readings.size());
  // Does not go below 0: with a minimum of 2, one reading leaves 1 to take and five leave 0.
  const int needed = count < minimumRequiredReadings ? minimumRequiredReadings - count : 0;
  countLabel.setText(
      Utilities::formatted(localized("bp_more_readings_needed"), {std::to_string(needed)}));
  countLabel.setHidden(count >= 2);
  // With two circles and one reading still needed, 2 - 1 = 1, so the first circle is drawn as
  // completed and the second as required. The size is cast to int before the subtraction because
  // the result may be negative, in which case no circle is completed.
  const int completed = static_cast<int>(images.size()) - needed;
  for (int i = 0; i < static_cast<int>(images.size()); ++i)
    images[i]->setImage(
        bpreadingview::dashboardImage(i < completed ? "CompletedBPReading" : "RequiredBPReading"));
}

// Works out the morning and evening windows that belong to the current moment, counts the readings
// in each and then shows or hides the whole block. showReading() calls it when the region has the
// feature.
void BPDashboardReadingView::updateRequiredReadings() {
  using bpreadingview::laterOnTheWall;
  using bpreadingview::shifted;
  const auto now = platform::Clock::now();
  const auto calendar = platform::Calendar::current();
  MorningEveningViewModel windows;
  windows.selectedDate = now;
  windows.loadTimePreferences();

  // The default without stored times: midnight to 11:59:59, with the evening from noon to
  // 23:59:59.
  platform::Date morningStart = calendar.startOfDay(now);
  platform::Date morningEnd = laterOnTheWall(morningStart, bpreadingview::kWindowSpanSeconds);
  if (windows.morningStartTime && windows.morningEndTime) {
    // A window that has yet to start is replaced by yesterday's: at 03:00 a morning from 05:00 to
    // 11:00 means the one of the day before. Both ends move together so that the window keeps its
    // length.
    const bool ahead = *windows.morningStartTime > now;
    morningStart = ahead ? shifted(*windows.morningStartTime, -1) : *windows.morningStartTime;
    morningEnd = ahead ? shifted(*windows.morningEndTime, -1) : *windows.morningEndTime;
  }
  // Built on the morning start chosen above. A stored morning from 05:00 without stored evening
  // times gives an evening from 17:00 to 04:59:59.
  platform::Date eveningStart = laterOnTheWall(morningStart, 12 * 3600);
  platform::Date eveningEnd = laterOnTheWall(eveningStart, bpreadingview::kWindowSpanSeconds);
  if (windows.eveningStartTime && windows.eveningEndTime && windows.morningStartTime) {
    // Before the morning starts, last night's evening still counts: at 03:00 with a morning from
    // 05:00, an evening dated today at 17:00 moves back a day. The test takes the model's morning
    // start, because morningStart may already have been moved to yesterday and would then lie
    // before now.
    const bool yesterdays =
        calendar.isDate(*windows.eveningStartTime, now) && now < *windows.morningStartTime;
    eveningStart = yesterdays ? shifted(*windows.eveningStartTime, -1) : *windows.eveningStartTime;
    eveningEnd = yesterdays ? shifted(*windows.eveningEndTime, -1) : *windows.eveningEndTime;
  }
  countWindow(morningStart, morningEnd, *morningRequiredReadingsCountLabel,
              morningReadingStatusImages);
  countWindow(eveningStart, eveningEnd, *eveningRequiredReadingsCountLabel,
              eveningReadingStatusImages);

  const auto [dayStart, dayEnd] = MorningEveningViewModel::currentMeasurementDay(now);
  // A single reading in the current measurement day is enough to show the block, even if it lies
  // in neither window.
  const bool measuredToday =
      !BloodPressureDataManager::shared().fetchReadings(dayStart, dayEnd, true, false).empty();
  requiredReadingsView->setHidden(!measuredToday);
  morningEveningEditButton->setHidden(!measuredToday);
  // Keeps the band in step with the block's visibility. layoutContent() and readingHeight() both
  // read this constant.
  bpLevelViewTopConstraint->setConstant(measuredToday ? bpreadingview::kRequiredBlockTop : 0);
  setNeedsLayout();
}

// The host is held weakly; if it is gone, the tap does nothing. The same holds for the pencil's
// handler below.
void BPDashboardReadingView::showGuidelines() {
  if (auto host = delegate.lock())
    host->showBloodPressureGuidelines();
}

void BPDashboardReadingView::editMorningEveningWindows() {
  if (auto host = delegate.lock())
    host->showMorningEveningPopUp();
}

void BPDashboardReadingView::showRequiredReadingsOverlay() {
  // The earlier overlay goes first so that two never lie on top of each other when the step is
  // placed anew after a change of size.
  TutorialOverlayView::takeAway(tutorialOverlayView);
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return;
  // Noted before the overlay is placed, so that the next layoutSubviews() finds the size unchanged
  // and does not place it again. Without a key window the method has already returned and the old
  // size stays.
  requiredReadingsOverlayPlacedForSize = bounds().size;
  TutorialOverlayContent content;
  content.description = localized("bp_dash_first_overlay_message");
  content.secondDescription = localized("bp_dash_second_overlay_message");
  content.cornerRadius = 10;
  content.padding = 0;
  content.descriptionStackViewSpacing = 10;
  content.arrowDirection = ArrowDirection::topLeftCenter;
  content.arrowSpacing = 20;
  tutorialOverlayView = TutorialOverlayView::showOverDashboard(
      window, requiredReadingsView, content,
      std::static_pointer_cast<BPDashboardReadingView>(shared_from_this()));
}

void BPDashboardReadingView::didDismissOverlay() {
  // With the pointer cleared, layoutSubviews() no longer brings the step back when the size
  // changes.
  tutorialOverlayView.reset();
}

// No rows without a viewModel, although the texts themselves are static. firstReadingStepsHeight()
// follows the same rule and gives 0, so the table's frame and its rows agree.
int BPDashboardReadingView::numberOfRowsInSection(platform::ui::TableView&, int) {
  return viewModel
             ? static_cast<int>(BloodPressureDashboardViewModel::firstReadingInstructions().size())
             : 0;
}

// Adds up the same row heights that heightForRowAt() reports, so the table is exactly as tall as
// its rows. The width is passed in because layoutContent() needs the sum before the table has its
// frame. Change the font size or the marks in both methods together.
double BPDashboardReadingView::firstReadingStepsHeight(double width) const {
  if (!viewModel)
    return 0;
  double height = 0;
  for (const auto& step : BloodPressureDashboardViewModel::firstReadingInstructions())
    height += DuskletUsageInstructionsTableViewCell::rowHeightFitting(
        boldAttributedString(step, "[", "]", 15), width, instructionsTableView->rowHeight);
  return height;
}

double BPDashboardReadingView::heightForRowAt(platform::ui::TableView& table,
                                              platform::ui::IndexPath indexPath) {
  const auto texts = BloodPressureDashboardViewModel::firstReadingInstructions();
  // The row is checked before it is used as an index; a row outside the list, or a missing model,
  // is answered with -1.
  if (!viewModel || indexPath.row < 0 || indexPath.row >= static_cast<int>(texts.size()))
    return -1;
  return DuskletUsageInstructionsTableViewCell::rowHeightFitting(
      boldAttributedString(texts[indexPath.row], "[", "]", 15), table.bounds().size.width,
      table.rowHeight);
}

std::shared_ptr<platform::ui::TableViewCell> BPDashboardReadingView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell =
      std::dynamic_pointer_cast<DuskletUsageInstructionsTableViewCell>(table.dequeueReusableCell(
          DuskletUsageInstructionsTableViewCell::reuseIdentifierName, indexPath));
  // The cast gives null if the table hands out no cell or one of another type; a plain cell then
  // takes its place, so the result is never null.
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  cell->instructionTitleLabel->setFont(appFont(FontStyle::regular, 15));
  // Rows count from 0 and the steps from 1.
  cell->instructionNumberLabel->setText(std::to_string(indexPath.row + 1));
  // Without a model or with a row outside the list, the title is not touched, so a reused cell
  // keeps the text it had.
  if (viewModel) {
    const auto texts = BloodPressureDashboardViewModel::firstReadingInstructions();
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(texts.size()))
      cell->instructionTitleLabel->setAttributedText(
          boldAttributedString(texts[indexPath.row], "[", "]", 15));
  }
  return cell;
}

}  // namespace vantaline
