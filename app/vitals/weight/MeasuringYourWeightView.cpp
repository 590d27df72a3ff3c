/*
 * Stacks the moments of a day, from waking up to bedtime, beside a vertical line with a round mark
 * at each moment's title, and draws the tips as callouts pointing at that line. setUp() makes the
 * views once, then fillTexts() fills them from the loaded tips and applyWidthLayout() sets the
 * column's width and margins, which layoutSubviews() reads back from the constraints' constants.
 * Callouts depend on the laid-out size of their tip view, so fillTexts() queues their drawing on
 * the main thread. refresh() repeats the filling and the width step without making views again.
 */
#include "vitals/weight/MeasuringYourWeightView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "base/AnalyticsEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DispatchOnMain.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace measuringweight {

using platform::ui::Label;
using platform::ui::Rect;

}  // namespace measuringweight

namespace {

// The day's line runs 5 points in from the moments' side, 2 wide, with marks of 10 on it; the
// texts start 18 in, where the callouts' boxes start, and each pointer ends 5 short of the line.
constexpr double kLineInset = 5;
constexpr double kMarkSize = 10;
// With the line on the left, measured from the margin, the line's centre is at 5, the callout's
// box starts at 18, its tip view at 28 and the pointer ends at 10.
constexpr double kTextInset = 18;

}  // namespace

// setUp() calls shared_from_this(), which works only once a shared pointer owns the view, so it
// runs here and not in the constructor. A view made without create() has no labels or constraints,
// and layoutSubviews() would dereference null pointers.
std::shared_ptr<MeasuringYourWeightView> MeasuringYourWeightView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<MeasuringYourWeightView>(frame);
  view->setUp();
  return view;
}

MeasuringYourWeightView::MeasuringYourWeightView(platform::ui::Rect frame)
    : platform::ui::View(frame) {}

// The order is the stacking order from top to bottom. An entry must be either a tip view known to
// tipLabels() or a Label, because layoutSubviews() casts whatever has no tip labels to Label
// without a check.
std::vector<std::shared_ptr<platform::ui::View>> MeasuringYourWeightView::ordered() const {
  // The evening's activity stands with the tip about bathing and exercise, after dinner's own
  // wait.
  return {wakingUpTitleLabel,           wakeupTipView,    breakfastTitleLabel,
          breakfastAfter2HrsTitleLabel, breakfastTipView, lunchTitleLabel,
          lunchAfter2HrsTitleLabel,     lunchTipView,     dinnerTitleLabel,
          dinnerAfter2HrsTitleLabel,    dinnerTipView,    dailyActivityLabel,
          dinnerAdditionalTipView,      bedTitleLabel};
}

// Must stay in the order of the day: layoutSubviews() starts the line at the first shown title and
// ends it at the last, and pairs title i with mark i.
std::vector<std::shared_ptr<platform::ui::Label>> MeasuringYourWeightView::momentTitles() const {
  return {wakingUpTitleLabel, breakfastTitleLabel, lunchTitleLabel, dinnerTitleLabel,
          bedTitleLabel};
}

// Finds the tip by its address and answers its labels from top to bottom. An empty list means that
// the view is no tip, which is how layoutSubviews() tells tips from plain labels, so a new tip
// view needs a branch here with at least one label.
std::vector<std::shared_ptr<platform::ui::Label>> MeasuringYourWeightView::tipLabels(
    const platform::ui::View& tip) const {
  if (&tip == wakeupTipView.get())
    return {wakingUpRecommendedTimeTitleLabel, wakingUpTipLabel};
  if (&tip == breakfastTipView.get())
    return {breakfastRecommendedTitleLabel, breakfastRecommendedTipLabel};
  if (&tip == lunchTipView.get())
    return {lunchRecommendedTitleLabel, lunchRecommendedTipLabel};
  if (&tip == dinnerTipView.get())
    return {dinnerRecommendedTitleLabel, dinnerRecommendedTipLabel};
  if (&tip == dinnerAdditionalTipView.get())
    return {dinnerAdditionalTipLabel};
  return {};
}

// The steps depend on each other: the labels must exist before the tip views take them in, and the
// constraints and the loaded tips before fillTexts() and applyWidthLayout() run. A second call
// would replace the labels and tip views and append further marks.
void MeasuringYourWeightView::setUp() {
  for (auto* label :
       {&wakingUpTitleLabel, &wakingUpTipLabel, &wakingUpRecommendedTimeTitleLabel,
        &breakfastTitleLabel, &breakfastAfter2HrsTitleLabel, &breakfastRecommendedTitleLabel,
        &breakfastRecommendedTipLabel, &lunchTitleLabel, &lunchAfter2HrsTitleLabel,
        &lunchRecommendedTitleLabel, &lunchRecommendedTipLabel, &dinnerTitleLabel,
        &dailyActivityLabel, &dinnerAfter2HrsTitleLabel, &dinnerRecommendedTitleLabel,
        &dinnerAdditionalTipLabel, &dinnerRecommendedTipLabel, &bedTitleLabel}) {
    *label = std::make_shared<platform::ui::Label>();
    (*label)->setNumberOfLines(0);
    (*label)->setFont(appFont(FontStyle::regular, 14));
    addSubview(*label);
  }
  for (auto* tip : {&wakeupTipView, &breakfastTipView, &lunchTipView, &dinnerTipView,
                    &dinnerAdditionalTipView}) {
    *tip = std::make_shared<platform::ui::View>(measuringweight::Rect(0, 0, 0, 0));
    addSubview(*tip);
    // The tip's labels move into the tip view, so layoutSubviews() places them in the tip's own
    // coordinates. tipLabels() recognises the tip only after the member has been assigned, hence
    // the lookup inside this loop.
    for (const auto& label : tipLabels(**tip))
      (*tip)->addSubview(label);
  }
  timelineView = std::make_shared<platform::ui::View>(measuringweight::Rect(0, 0, 0, 0));
  timelineView->setBackgroundColor(calloutBorderColor);
  addSubview(timelineView);
  // One mark for each moment title, in the same order; half the size as corner radius makes it a
  // circle.
  for (size_t i = 0; i < momentTitles().size(); ++i) {
    auto mark =
        std::make_shared<platform::ui::View>(measuringweight::Rect(0, 0, kMarkSize, kMarkSize));
    mark->setBackgroundColor(calloutBorderColor);
    mark->layer()->cornerRadius = kMarkSize / 2;
    addSubview(mark);
    momentMarks.push_back(mark);
  }
  // The layers are made once and kept; drawCallout() takes them out and puts them back at each
  // redraw.
  for (auto* layer : {&lunchShapeLayer, &dinnerShapeLayer, &wakeupShapeLayer, &breakfastShapeLayer,
                      &dinnerAdditionalShapeLayer})
    *layer = std::make_shared<platform::ui::ShapeLayer>();
  // These fonts replace the regular 14 given to all the labels above, so they must be set after
  // that loop.
  for (auto* recommended :
       {wakingUpRecommendedTimeTitleLabel.get(), breakfastRecommendedTitleLabel.get(),
        lunchRecommendedTitleLabel.get(), dinnerRecommendedTitleLabel.get()})
    recommended->setFont(appFont(FontStyle::bold, 14));
  for (auto* title : {wakingUpTitleLabel.get(), breakfastTitleLabel.get(), lunchTitleLabel.get(),
                      dinnerTitleLabel.get(), bedTitleLabel.get()})
    title->setFont(appFont(FontStyle::bold, 16));
  dailyActivityLabel->setText(localized("weight_tip_daily_activity"));
  auto self = std::static_pointer_cast<platform::ui::View>(shared_from_this());
  using platform::ui::LayoutAttribute;
  // Both margins start at 16. The leading one comes first, and layoutSubviews() reads only that
  // one for both sides, so the two must keep equal constants.
  spaceConstraints = {
      platform::ui::LayoutConstraint::constant(self, LayoutAttribute::leading, 16),
      platform::ui::LayoutConstraint::constant(self, LayoutAttribute::trailing, 16)};
  scrollableViewWidthConstraint =
      platform::ui::LayoutConstraint::constant(self, LayoutAttribute::width, bounds().width());
  stackViewTrailingConstraint =
      platform::ui::LayoutConstraint::constant(self, LayoutAttribute::trailing, 0);
  afterWakingTrailingConstraint =
      platform::ui::LayoutConstraint::constant(self, LayoutAttribute::trailing, 0);
  // fillTexts() only reads this dictionary; refresh() does not load it again.
  weightMeasuringTips = viewModel.loadMeasuringWeightTips();
  fillTexts();
  applyWidthLayout();
  if (themedviews::appearanceIsRightToLeft()) {
    stackViewTrailingConstraint->setConstant(18);
    afterWakingTrailingConstraint->setConstant(22);
  }
}

// Besides recording the action, this looks up the texts again, queues a redraw of the callouts and
// takes in a changed screen width.
void MeasuringYourWeightView::refresh() {
  analyticsEvents().trackAction("MEASUREMENT_ACTION", "UNDERSTAND_YOUR_WEIGHT_READING_SCREEN");
  for (auto* tip : {lunchRecommendedTipLabel.get(), dinnerRecommendedTipLabel.get(),
                    wakingUpTipLabel.get(), dailyActivityLabel.get(),
                    breakfastRecommendedTipLabel.get(), dinnerAdditionalTipLabel.get()})
    tip->setTextColor(colorFromHexString("#0A1F44", 1));
  fillTexts();
  applyWidthLayout();
}

void MeasuringYourWeightView::fillTexts() {
  using Fill = std::pair<const char*, platform::ui::Label*>;
  // Pairs each key of a moment's entry with the label that shows it. dailyActivityLabel is not
  // listed, as setUp() gives it a fixed text. The raw label pointers are used only within this
  // call, while the view's members own the labels.
  const std::vector<std::pair<const char*, std::vector<Fill>>> moments = {
      {"WakeUp",
       {{"title", wakingUpTitleLabel.get()},
        {"recommendedTimeTip", wakingUpTipLabel.get()},
        {"recommendedTimeTitle", wakingUpRecommendedTimeTitleLabel.get()}}},
      {"Breakfast",
       {{"title", breakfastTitleLabel.get()},
        {"recommendedTimeTip", breakfastRecommendedTipLabel.get()},
        {"recommendedTimeTitle", breakfastRecommendedTitleLabel.get()},
        {"after2HoursTitle", breakfastAfter2HrsTitleLabel.get()}}},
      {"Lunch",
       {{"title", lunchTitleLabel.get()},
        {"recommendedTimeTip", lunchRecommendedTipLabel.get()},
        {"recommendedTimeTitle", lunchRecommendedTitleLabel.get()},
        {"after2HoursTitle", lunchAfter2HrsTitleLabel.get()}}},
      {"Dinner",
       {{"title", dinnerTitleLabel.get()},
        {"recommendedTimeTip", dinnerRecommendedTipLabel.get()},
        {"recommendedTimeTitle", dinnerRecommendedTitleLabel.get()},
        {"recommendedTimeAdditionalTip", dinnerAdditionalTipLabel.get()},
        {"after2HoursTitle", dinnerAfter2HrsTitleLabel.get()}}},
      {"BedTime", {{"title", bedTitleLabel.get()}}},
  };
  const bool pointerOnRight = themedviews::appearanceIsRightToLeft();
  auto weak = weakOf(*this);
  // Each moment's callout is drawn once the layout has given its tip view a size.
  auto queueDrawing = [&](const std::string& moment) {
    // The block may run after this call has returned, so it copies the moment's name and holds the
    // view weakly: if the view is gone by then, nothing is drawn. BedTime matches no branch below,
    // since it has no tip.
    dispatchOnMain([weak, moment, pointerOnRight] {
      auto self = weak.lock();
      if (!self)
        return;
      // Brings the tip views to their final frames first, because drawCallout() takes the
      // callout's size from their bounds.
      self->layoutIfNeeded();
      if (moment == "WakeUp")
        self->drawCallout(*self->wakeupShapeLayer, *self->wakeupTipView, pointerOnRight);
      else if (moment == "Breakfast")
        self->drawCallout(*self->breakfastShapeLayer, *self->breakfastTipView, pointerOnRight);
      else if (moment == "Lunch")
        self->drawLunchCallout(pointerOnRight);
      else if (moment == "Dinner")
        self->drawDinnerCallouts(pointerOnRight);
    });
  };
  for (const auto& [moment, fills] : moments) {
    // A moment that is missing or is no dictionary is passed over: its labels keep the text they
    // had and no drawing is queued for it.
    const platform::Value* entry = weightMeasuringTips.find(moment);
    if (!entry || !entry->asDictionary())
      continue;
    for (const auto& [key, label] : fills) {
      const std::string textKey =
          UnderstandWeightReadingsViewModel::text(*entry->asDictionary(), key);
      // A key without text empties the label, which layoutSubviews() then gives no height and no
      // gap.
      label->setText(textKey.empty() ? std::string() : localized(textKey));
    }
    queueDrawing(moment);
  }
  setNeedsLayout();
}

void MeasuringYourWeightView::applyWidthLayout() {
  auto& screen = platform::ui::Screen::main();
  const double width = screen.bounds().width();
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad) {
    // On a pad the margins share the 33 percent left over: a screen 1000 wide gives a margin of
    // 165 and a width of 670. On other devices the margins keep the 16 from setUp() and the width
    // is the whole screen's.
    const double margin = (width - 0.67 * width) / 2;
    scrollableViewWidthConstraint->setConstant(width - 2 * margin);
    for (const auto& constraint : spaceConstraints)
      constraint->setConstant(margin);
  } else {
    scrollableViewWidthConstraint->setConstant(width);
  }
  setNeedsLayout();
}

// Works down the column with y as the top of the next item. In a 375 wide column with margins of
// 16 and the line on the left, inner is 343, the texts run from 34 for 325 points and the tip
// views from 44 for 305. The marks and the line come last, as they are placed from the titles' new
// frames.
void MeasuringYourWeightView::layoutSubviews() {
  platform::ui::View::layoutSubviews();
  using measuringweight::Rect;
  // The constant follows the screen's width, so the view's own bounds cap it when the view is
  // narrower.
  const double width = std::min(bounds().width(), scrollableViewWidthConstraint->constant());
  const double margin = spaceConstraints.front()->constant();
  const double inner = std::max(0.0, width - 2 * margin);
  // The texts beside the day's line; each box (from 10 left of its tip view) starts with them and
  // its pointer (18 to the left of the tip view, or 8 to the right) reaches towards the line.
  const bool pointerOnRight = themedviews::appearanceIsRightToLeft();
  const double textX = pointerOnRight ? margin : margin + kTextInset;
  const double textWidth = std::max(0.0, inner - kTextInset);
  const double tipX = pointerOnRight ? margin + 20 : textX + 10;
  const double tipWidth = std::max(0.0, inner - 38);
  // An empty label counts as 0 high without being measured; the height of 1e6 lets a text wrap to
  // as many lines as it needs at the given width.
  auto fitted = [](const platform::ui::Label& label, double w) {
    return label.text().empty() ? 0.0 : label.sizeThatFits(platform::ui::Size(w, 1e6)).height;
  };
  double y = 16;
  for (const auto& item : ordered()) {
    const auto labels = tipLabels(*item);
    if (labels.empty()) {
      auto& label = static_cast<platform::ui::Label&>(*item);
      const double height = fitted(label, textWidth);
      label.setFrame(Rect(textX, y, textWidth, height));
      if (height > 0)
        y += height + 8;
      continue;
    }
    // Starts at the top padding of 8 and grows only for labels with a height. Labels of 17 and 34
    // take it to 29 and then 67, and the tip becomes 71 high, with 8 left under the last text.
    double inside = 8;
    for (const auto& label : labels) {
      const double height = fitted(*label, tipWidth - 16);
      label->setFrame(Rect(8, inside, tipWidth - 16, height));
      if (height > 0)
        inside += height + 4;
    }
    // Still at 8 means that no label had text; the tip then collapses to 0 and y does not move, so
    // no gap is left.
    const double height = inside > 8 ? inside + 4 : 0;
    item->setFrame(Rect(tipX, y, tipWidth, height));
    if (height > 0)
      y += height + 12;
  }
  // The line from the first shown moment's title to the last, a mark at the middle of each.
  const double lineX = pointerOnRight ? margin + inner - kLineInset : margin + kLineInset;
  // Both stay empty until a shown title is met, and they are set together, so last has a value
  // whenever first has one.
  std::optional<double> first, last;
  const auto titles = momentTitles();
  for (size_t i = 0; i < titles.size() && i < momentMarks.size(); ++i) {
    const auto frame = titles[i]->frame();
    const bool shown = frame.height() > 0;
    momentMarks[i]->setHidden(!shown);
    if (!shown)
      continue;
    const double middle = frame.minY() + frame.height() / 2;
    momentMarks[i]->setFrame(
        Rect(lineX - kMarkSize / 2, middle - kMarkSize / 2, kMarkSize, kMarkSize));
    if (!first)
      first = middle;
    last = middle;
  }
  // Without any shown title there is no line. With just one, first equals last and the line has no
  // height, leaving only the mark.
  timelineView->setHidden(!first);
  if (first)
    timelineView->setFrame(Rect(lineX - 1, *first, 2, *last - *first));
}

// Traces the box clockwise in the tip view's coordinates, from x = -10 to the tip's width, with
// corners of radius 4. The pointer is 16 high and sticks out by 8, and top is its upper edge. For
// a tip 71 high the pointer's end lies at 35.5 in the middle place, at 48 near the bottom and at
// 18 near the top.
platform::graphics::Path MeasuringYourWeightView::calloutPath(platform::ui::Size tipSize,
                                                              PointerPlace place,
                                                              bool pointerOnRight) {
  using platform::graphics::Point;
  const double w = tipSize.width, h = tipSize.height, r = 4;
  double top = h / 2 - 8;
  if (place == PointerPlace::nearBottom)
    top = h - 31;
  else if (place == PointerPlace::nearTop)
    top = 10;
  const double left = -10;
  platform::graphics::Path path;
  path.moveTo(Point(left + r, 0));
  path.lineTo(Point(w - r, 0));
  path.addArc(Point(w - r, r), r, -M_PI / 2, 0, true);
  // The right edge is drawn downwards and the left edge upwards, so the pointer's three points go
  // from top to bottom here and from bottom to top in the left-hand case below; otherwise the
  // outline would cross itself.
  if (pointerOnRight) {
    path.lineTo(Point(w, top));
    path.lineTo(Point(w + 8, top + 8));
    path.lineTo(Point(w, top + 16));
  }
  path.lineTo(Point(w, h - r));
  path.addArc(Point(w - r, h - r), r, 0, M_PI / 2, true);
  path.lineTo(Point(left + r, h));
  path.addArc(Point(left + r, h - r), r, M_PI / 2, M_PI, true);
  if (!pointerOnRight) {
    path.lineTo(Point(left, top + 16));
    path.lineTo(Point(left - 8, top + 8));
    path.lineTo(Point(left, top));
  }
  path.lineTo(Point(left, r));
  path.addArc(Point(left + r, r), r, M_PI, 3 * M_PI / 2, true);
  path.closePath();
  return path;
}

// Can be called again for the same layer: it is taken out before being added back, and its path is
// rebuilt from the tip's present size. The box and a left-hand pointer reach to x = -10 and -18,
// outside the tip view, so clipping that view to its bounds would cut them off. The layer must be
// owned by a shared pointer, as shared_from_this() is used on it.
void MeasuringYourWeightView::drawCallout(platform::ui::ShapeLayer& layer,
                                          platform::ui::View& tipView,
                                          bool pointerOnRight,
                                          PointerPlace place) {
  layer.removeFromSuperlayer();
  layer.strokeColor = calloutBorderColor;
  layer.lineWidth = 1;
  layer.fillColor = calloutBackgroundColor;
  const auto size = tipView.bounds().size;
  layer.frame = platform::ui::Rect(0, 0, size.width, size.height);
  layer.path = calloutPath(size, place, pointerOnRight);
  tipView.layer()->addSublayer(
      std::static_pointer_cast<platform::ui::ShapeLayer>(layer.shared_from_this()));
}

void MeasuringYourWeightView::drawLunchCallout(bool pointerOnRight) {
  drawCallout(*lunchShapeLayer, *lunchTipView, pointerOnRight, PointerPlace::nearBottom);
}

// Draws both dinner tips, since the additional one is filled from the same entry. Its outline is
// dashed, 4 points drawn and 4 left out, and its pointer takes the default place.
void MeasuringYourWeightView::drawDinnerCallouts(bool pointerOnRight) {
  drawCallout(*dinnerShapeLayer, *dinnerTipView, pointerOnRight, PointerPlace::nearTop);
  dinnerAdditionalShapeLayer->lineDashPattern = {4, 4};
  drawCallout(*dinnerAdditionalShapeLayer, *dinnerAdditionalTipView, pointerOnRight);
}

}  // namespace vantaline
