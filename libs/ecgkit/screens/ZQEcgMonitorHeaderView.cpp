/*
 * Builds the heart-rate block and the strip around it, and works out their frames from the bounds,
 * the safe area and the status bar's orientation. The strip's setters pass values on to the
 * subviews; setHeartRate stores the rate before it starts a beat, because the beat's length
 * depends on it. heartBeat sets a flag that the layout reads to choose the heart's size. In both
 * views layout and sizeThatFits share one mapping method, so placement and reported size change
 * together.
 */
#include "screens/ZQEcgMonitorHeaderView.h"

#include <algorithm>
#include <string>

#include "interface/KVQLocalizedString.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/ui/Application.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"

namespace ritmova {

namespace {

bool statusBarIsPortrait() {
  auto o = platform::ui::Application::shared().statusBarOrientation();
  return o == platform::ui::InterfaceOrientation::portrait ||
         o == platform::ui::InterfaceOrientation::portraitUpsideDown;
}

// Not the negation of statusBarIsPortrait: an unknown orientation fails both tests, so it gets no
// left offset but is still laid out as a stack.
bool statusBarIsLandscape() {
  auto o = platform::ui::Application::shared().statusBarOrientation();
  return o == platform::ui::InterfaceOrientation::landscapeLeft ||
         o == platform::ui::InterfaceOrientation::landscapeRight;
}

constexpr Size kLargeHeart{45, 40};
constexpr Size kSmallHeart{31, 28};
constexpr double kHeartAlpha = 0.7;

}  // namespace

// The heart rate.

std::shared_ptr<HeartTimerView> HeartTimerView::create(const Rect& frame) {
  auto view = std::shared_ptr<HeartTimerView>(new HeartTimerView(frame));
  view->bpmLabel = ZQLabel::bDark();
  view->bpmLabel->setBackgroundColor(Color::clear());
  view->bpmLabel->setFont(platform::graphics::FontRegistry::shared().systemFont(
      12, platform::graphics::SystemFontWeight::bold));
  view->addSubview(view->bpmLabel);
  // Shows the dashes until a rate arrives. It can run before the heart image exists because setBPM
  // touches the label alone.
  view->setBPM(0);
  view->heartView = std::make_shared<platform::ui::ImageView>(kvq_imageNamed("icon_BPM_heart"));
  view->heartView->setAlpha(kHeartAlpha);
  view->addSubview(view->heartView);
  return view;
}

void HeartTimerView::setBPM(int64_t bpm) {
  bpm_ = bpm;
  bpmLabel->setText((bpm < 1 ? std::string("--") : std::to_string(bpm)) + " " +
                    unit_.value_or(KVQLocalizedString::bpm()));
}

void HeartTimerView::setUnitText(const std::string& unit) {
  unit_ = unit;
  setBPM(bpm_);
  setNeedsLayout();
}

void HeartTimerView::heartBeat() {
  const uint64_t beat = ++beats_;
  isHeartbeat_ = true;
  heartView->setAlpha(1);
  // The flag must be set before this forced layout, which is what makes the heart large.
  setNeedsLayout();
  layoutIfNeeded();
  std::weak_ptr<HeartTimerView> weak = std::static_pointer_cast<HeartTimerView>(shared_from_this());
  // The heart shrinks back half a second after the beat, or halfway to the next beat when the
  // rate brings beats sooner, so that every beat shows large then small.
  const double large =
      bpm_ >= 1 ? std::min(kBeatSeconds, 30.0 / static_cast<double>(bpm_)) : kBeatSeconds;
  // With no animation block the call serves as a delay: 30 / 120 = 0.25 s at 120 a minute, but 0.5
  // s at 40, where 30 / 40 = 0.75 is capped.
  View::animate(large, nullptr, [weak, beat](bool) {
    auto self = weak.lock();
    // If another beat came meanwhile, beats_ has moved on and this end is ignored; otherwise the
    // end of beat 5 would shrink the heart just enlarged for beat 6.
    if (!self || self->beats_ != beat)
      return;
    self->isHeartbeat_ = false;
    self->heartView->setAlpha(kHeartAlpha);
    self->setNeedsLayout();
    self->layoutIfNeeded();
  });
}

std::shared_ptr<PRJMapping> HeartTimerView::mapping(const Rect& b, bool largeHeart) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  // Placed from the bottom up: the heart is positioned from the label's top, so the label's height
  // and bottom come first. In bounds 80 high with a label of 15, the label starts at 65 and the
  // heart ends at 57 whatever its size, so a beat makes it grow upwards.
  PRJRect& label = (*mapping)[bpmLabel];
  label.setLeft(b.minX());
  label.setWidth(b.width());
  label.setHeight(bpmLabel->sizeThatFits(b.size).height);
  label.setBottom(b.maxY());
  PRJRect& heart = (*mapping)[heartView];
  heart.setSize(largeHeart ? kLargeHeart : kSmallHeart);
  heart.setBottom(label.top() - 8);
  heart.setCenterX(b.midX());
  return mapping;
}

std::shared_ptr<PRJMapping> HeartTimerView::mappingInBounds(const Rect& b) const {
  return mapping(b, isHeartbeat_);
}

Size HeartTimerView::sizeThatFits(Size size) const {
  auto fitted = mapping(Rect(0, 0, size.width, size.height), true);
  return fitted ? fitted->convexHull().size() : Size{0, 0};
}

// The header.

std::shared_ptr<ZQEcgMonitorHeaderView> ZQEcgMonitorHeaderView::headerViewWithSignalStrength() {
  return create(true, false);
}

std::shared_ptr<ZQEcgMonitorHeaderView> ZQEcgMonitorHeaderView::headerViewWithBatteryLevel() {
  return create(false, true);
}

std::shared_ptr<ZQEcgMonitorHeaderView> ZQEcgMonitorHeaderView::create(bool signalStrength,
                                                                       bool batteryLevel) {
  auto view = std::shared_ptr<ZQEcgMonitorHeaderView>(new ZQEcgMonitorHeaderView());
  view->setBackgroundColor(Color::whiteColor());
  view->setClipsToBounds(false);
  view->heartTimerProgressView = ZQHeartTimerProgressView::create();
  view->addSubview(view->heartTimerProgressView);
  view->heartTimerView = HeartTimerView::create();
  view->addSubview(view->heartTimerView);
  // At most one indicator is made here, and the setter for the other kind then finds null and does
  // nothing.
  if (signalStrength) {
    view->signalStrengthView = SignalStrengthView::create();
    view->addSubview(view->signalStrengthView);
  } else if (batteryLevel) {
    view->batteryLevelView = ZQBatteryLevelView::create();
    view->addSubview(view->batteryLevelView);
  }
  return view;
}

void ZQEcgMonitorHeaderView::setSignalStrengthPercentage(int64_t percentage) {
  if (signalStrengthView)
    signalStrengthView->setStrengthPercentage(percentage);
}

void ZQEcgMonitorHeaderView::setBatteryLevelPercentage(int64_t percentage) {
  if (batteryLevelView)
    batteryLevelView->setBatteryLevelPercentage(percentage);
}

void ZQEcgMonitorHeaderView::setHeartRate(int64_t heartRate, bool doAVisualBeat) {
  heartTimerView->setBPM(heartRate);
  if (doAVisualBeat)
    heartTimerView->heartBeat();
}

void ZQEcgMonitorHeaderView::setRecordingElapsedDuration(int64_t elapsed, int64_t maxDuration) {
  heartTimerProgressView->setElapsedTime(elapsed);
  heartTimerProgressView->setMaxTime(maxDuration);
}

void ZQEcgMonitorHeaderView::setStartMaxDuration(int64_t maxDuration) {
  heartTimerProgressView->setStartMaxTime(maxDuration);
}

std::shared_ptr<platform::ui::View> ZQEcgMonitorHeaderView::indicatorView() const {
  if (signalStrengthView)
    return signalStrengthView;
  return batteryLevelView;
}

double ZQEcgMonitorHeaderView::leftOffset() const {
  if (!statusBarIsLandscape())
    return 0;
  const Rect safe = safeAreaInsetsFrame(*this);
  // A forced strip whose own safe frame is still empty takes the left inset of its superview
  // instead.
  if (forceLandscapeLayout && safe == Rect())
    if (auto parent = superview())
      return safeAreaInsetsFrame(*parent).minX();
  return safe.minX();
}

double ZQEcgMonitorHeaderView::bottomOffset() const {
  if (statusBarIsPortrait())
    return 0;
  // This is all the height the safe area takes away; mappingInBounds halves it, so 21 points lost
  // move the timer up by 10.5.
  return bounds().height() - safeAreaInsetsFrame(*this).height();
}

std::shared_ptr<PRJMapping> ZQEcgMonitorHeaderView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  PRJRect& timer = (*mapping)[heartTimerProgressView];
  timer.setSize({80, 80});
  // Half the offset centres the timer in what remains to the right of the inset: in a width of 200
  // with 44 taken, the centre moves from 100 to 122, the middle of 44 to 200. Both offsets come
  // from the view's current state, not from b, so measuring depends on that state too.
  timer.setCenterX(b.midX() + leftOffset() / 2);
  timer.setCenterY(b.midY() - bottomOffset() / 2);
  const Size fitting{120, b.height()};
  PRJRect& heart = (*mapping)[heartTimerView];
  heart.setSize(heartTimerView->sizeThatFits(fitting));
  auto indicator = indicatorView();
  PRJRect* side = nullptr;
  if (indicator) {
    side = &(*mapping)[indicator];
    side->setSize(indicator->sizeThatFits(fitting));
  }
  if (statusBarIsPortrait() && !forceLandscapeLayout) {
    heart.setRight(timer.left() - 8);
    heart.setBottom(timer.bottom());
    if (side) {
      side->setLeft(timer.right() + 8);
      side->setBottom(timer.bottom());
    }
  } else {
    heart.setBottom(timer.top() - 24);
    heart.setCenterX(timer.centerX());
    if (side) {
      side->setTop(timer.bottom() + 24);
      side->setCenterX(timer.centerX());
    }
  }
  return mapping;
}

Size ZQEcgMonitorHeaderView::sizeThatFits(Size size) const {
  auto mapping = mappingInBounds(Rect(0, 0, size.width, size.height));
  if (!mapping)
    return {0, 0};
  const Size hull = mapping->convexHull().size();
  if (statusBarIsPortrait())
    return {leftOffset() + hull.width, hull.height + 20};
  return {leftOffset() + hull.width + 20, hull.height};
}

}  // namespace ritmova
