/*
 * Stacks a trace, a scrolling description and an optional footer, and for six-lead recordings
 * slides the lower part down to uncover the trace. The view is itself the delegate of the trace
 * and description views and passes their taps on to its own delegate. Button and swipes both end
 * in setExpanded, which flips the state and moves the frames by a relative distance. A layout pass
 * sets absolute frames for the expanded state and then repeats the slide if the view is collapsed,
 * so both paths depend on the same stored distance.
 */
#include "screens/RecordingResultView.h"

#include "interface/KVQEcgRecordingConfig.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "ui/PRJMapping.h"
#include "ui/ZQColor.h"
#include "ui/ZQImage.h"

namespace ritmova {

std::shared_ptr<RecordingResultView> RecordingResultView::create(
    std::shared_ptr<KVQEcgRecord> ecg,
    bool supportsLandscape,
    std::weak_ptr<ZQEcgRecordingResultViewDelegate> delegate) {
  auto view = std::shared_ptr<RecordingResultView>(new RecordingResultView());
  view->delegate = std::move(delegate);
  view->ecg = std::move(ecg);
  // Has to run after the shared_ptr exists, since it calls shared_from_this, and before the lines
  // below, which use largeLayout, bodyScrollView and expandButton.
  view->setup();

  view->fileView = KVQEcgFileView::fileViewFromEcg(view->ecg, 3);
  view->traceView = KVQRecordingResultTraceView::create(
      view->ecg, view->fileView, view->largeLayout, supportsLandscape,
      std::static_pointer_cast<KVQRecordingResultTraceViewDelegate>(view));
  // Index 0 puts the trace behind the scroll view and chevron added by setup(). The background
  // goes directly above the trace, so it covers whatever part of the trace reaches below the
  // separator line.
  view->insertSubview(view->traceView, 0);
  view->descriptionBackgroundView = std::make_shared<platform::ui::View>();
  view->descriptionBackgroundView->setBackgroundColor(ZQColor::greyOne());
  view->insertSubviewAbove(view->descriptionBackgroundView, view->traceView.get());
  view->traceViewHorizontalSeparator = std::make_shared<platform::ui::View>();
  view->traceViewHorizontalSeparator->setBackgroundColor(ZQColor::greyTwo());
  view->traceViewHorizontalSeparator->setUserInteractionEnabled(false);
  view->addSubview(view->traceViewHorizontalSeparator);

  view->descriptionView = RecordingResultDescriptionView::create(
      view->determination(), view->largeLayout,
      std::static_pointer_cast<RecordingResultDescriptionViewDelegate>(view));
  view->bodyScrollView->addSubview(view->descriptionView);
  view->horizontalSeparator = std::make_shared<platform::ui::View>();
  view->horizontalSeparator->setBackgroundColor(ZQColor::blue());
  view->addSubview(view->horizontalSeparator);
  view->setupGestureRecognizers();
  // Asked last, because the delegate receives the view and may look at its other parts. With no
  // delegate or a null footer, layoutSubviews gives the room to the description.
  if (auto owner = view->delegate.lock()) {
    view->footerView = owner->footerForRecordingResultView(*view);
    if (view->footerView)
      view->addSubview(view->footerView);
  }
  return view;
}

void RecordingResultView::setup() {
  setBackgroundColor(ZQColor::greyOne());
  // Measured on the screen, not on this view, and decided once: 667 points counts as large, 665
  // does not.
  largeLayout = platform::ui::Screen::main().bounds().size.height >= 666;
  bodyScrollView = std::make_shared<platform::ui::ScrollView>();
  bodyScrollView->contentInset = {};
  addSubview(bodyScrollView);
  expanded_ = true;
  expandedY = -1;
  std::weak_ptr<RecordingResultView> weak =
      std::static_pointer_cast<RecordingResultView>(shared_from_this());
  expandButton = std::make_shared<platform::ui::Button>();
  // Pushes the chevron image down into the lower 44 points of the 76-point button; the upper 32
  // enlarge the area that takes touches.
  expandButton->contentEdgeInsets.top = expandButtonExtraHeight;
  expandButton->setImage(kvq_imageNamed("chevron_down"), platform::ui::ControlState::normal);
  // Selected stands for collapsed; setExpanded keeps the two in step.
  expandButton->setImage(kvq_imageNamed("chevron_up"), platform::ui::ControlState::selected);
  expandButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                          [weak](platform::ui::Control&) {
                            if (auto self = weak.lock())
                              self->expandButtonTouched();
                          });
  addSubview(expandButton);
}

void RecordingResultView::setupGestureRecognizers() {
  using platform::ui::SwipeGestureRecognizer;
  using Direction = platform::ui::SwipeGestureRecognizerDirection;
  std::weak_ptr<RecordingResultView> weak =
      std::static_pointer_cast<RecordingResultView>(shared_from_this());
  // Builds a new recognizer per call, so the trace and the chevron do not share one. The closure
  // holds the view weakly because the view owns the recognizers through its subviews.
  auto swipe = [weak](Direction direction) {
    auto recognizer = std::make_shared<SwipeGestureRecognizer>(
        [weak, direction](platform::ui::GestureRecognizer&) {
          auto self = weak.lock();
          if (!self)
            return;
          if (direction == Direction::up)
            self->swipeUp();
          else
            self->swipeDown();
        });
    recognizer->direction = direction;
    return recognizer;
  };
  fileView->addGestureRecognizer(swipe(Direction::up));
  expandButton->addGestureRecognizer(swipe(Direction::up));
  expandButton->addGestureRecognizer(swipe(Direction::down));
}

// Gives nullopt without a recording or an evaluation. It is read once, in create(), so an
// evaluation that arrives later does not change the description.
std::optional<std::string> RecordingResultView::determination() const {
  auto evaluation = ecg ? ecg->evaluationResult() : nullptr;
  if (!evaluation)
    return std::nullopt;
  return evaluation->paiResult();
}

// A missing recording or configuration counts as not six-lead, which hides the chevron and makes
// both swipes do nothing.
bool RecordingResultView::isSixLead() const {
  return ecg && ecg->config() && ecg->config()->leadsConfig == 2;
}

// Has no lead check of its own, unlike the swipes; layoutSubviews hides the button for other
// recordings.
void RecordingResultView::expandButtonTouched() {
  setExpanded(!expanded_);
}

void RecordingResultView::swipeUp() {
  if (isSixLead() && !expanded_)
    setExpanded(true);
}

void RecordingResultView::swipeDown() {
  if (isSixLead() && expanded_)
    setExpanded(false);
}

void RecordingResultView::setExpanded(bool expanded) {
  // Needed because slide() moves frames relative to where they are: a repeated call with the same
  // state would shift the lower part a second time.
  if (expanded == expanded_)
    return;
  // Must change before the animation call, which reads the new state to choose the direction.
  expanded_ = expanded;
  expandButton->setSelected(!expanded_);
  expandWithAnimation(true);
}

std::vector<std::shared_ptr<platform::ui::View>> RecordingResultView::movingViews(
    bool withTip) const {
  std::vector<std::shared_ptr<platform::ui::View>> views{descriptionBackgroundView,
                                                         traceViewHorizontalSeparator, expandButton,
                                                         bodyScrollView, horizontalSeparator};
  if (footerView)
    views.push_back(footerView);
  if (clinicianReviewTipView && withTip)
    views.push_back(clinicianReviewTipView);
  return views;
}

// With a distance of 300, a view at y 400 goes to 700 on collapsing and back to 400 on expanding.
// Calls must therefore alternate, unless a layout pass has reset the frames in between.
void RecordingResultView::slide(bool collapsing, bool withTip) {
  const double dy = collapsing ? expandedY : -expandedY;
  for (const auto& moving : movingViews(withTip)) {
    Rect f = moving->frame();
    f.origin.y += dy;
    moving->setFrame(f);
  }
}

void RecordingResultView::expandWithAnimation(bool animated) {
  // Uses the chevron's expanded position, so a layout must have run first. In a view 800 high with
  // the chevron at y 350 the distance is 800 - 350 - 76 - 12 = 362; the chevron lands at 712 and
  // ends 12 points above the bottom edge.
  if (!expanded_ && expandedY < 0)
    expandedY = frame().size.height - expandButton->frame().origin.y - collapsedHeight - 12;
  std::weak_ptr<RecordingResultView> weak =
      std::static_pointer_cast<RecordingResultView>(shared_from_this());
  // Copied so that the block acts on the state at the time of this call.
  const bool collapsing = !expanded_;
  View::animate(animated ? 0.25 : 0, [weak, collapsing] {
    auto self = weak.lock();
    if (!self)
      return;
    self->slide(collapsing, true);
    // Layout does not touch the alpha, so the description stays invisible through layout passes
    // until the view expands again.
    self->bodyScrollView->setAlpha(collapsing ? 0 : 1);
  });
}

double RecordingResultView::recordingResultTraceViewHeightForLeadsConfig(int64_t leadsConfig) {
  // Keeps 44 points (76 - 32) free at the bottom for the visible part of the chevron: a safe area
  // 700 high gives the trace 656.
  if (leadsConfig == 2)
    return safeAreaInsetsFrame(*this).size.height - (collapsedHeight - expandButtonExtraHeight);
  return kNoCustomHeight;
}

void RecordingResultView::recordingResultTraceViewPressedInvertEcgButton() {
  // If the delegate is gone the tap is dropped; the two methods below do the same.
  if (auto d = delegate.lock())
    d->recordingResultViewDidPressInvertEcgButton();
}

void RecordingResultView::recordingResultTraceViewPressedAlgorithmInfoButton() {
  if (auto d = delegate.lock())
    d->recordingResultViewDidPressAlgorithmInfoButton();
}

void RecordingResultView::recordingResultDescriptionViewDidSelectLearnAboutDetermination(
    const std::string& determination) {
  if (auto d = delegate.lock())
    d->recordingResultViewDidPressLearnAboutDetermination(determination);
}

void RecordingResultView::layoutSubviews() {
  View::layoutSubviews();
  const Rect b = safeAreaInsetsFrame(*this);
  // Without a usable size the old frames stay as they are.
  if (b.size.width <= 0 || b.size.height <= 0)
    return;
  const bool six = isSixLead();
  PRJMapping mapping;
  PRJRect& trace = mapping[traceView];
  trace.setTop(b.minY());
  trace.setLeft(b.minX());
  trace.setRight(b.maxX());
  trace.setHeight(traceView->sizeThatFits({b.size.width, b.size.height}).height);

  double padding = 32;
  PRJRect& separator = mapping[horizontalSeparator];
  if (footerView) {
    // With a footer 60 high and a lower edge at 800, the footer spans 732 to 792, the separator
    // 723 to 724, and the description area ends at 723. The footer's height has to be set before
    // its top is read.
    const double f = footerView->sizeThatFits(b.size).height;
    PRJRect& footer = mapping[footerView];
    footer.setBottom(b.maxY() - 8);
    footer.setLeft(b.minX());
    footer.setRight(b.maxX());
    footer.setHeight(f);
    separator.setBottom(footer.top() - 8);
    padding = f + 32;
  } else {
    separator.setBottom(b.maxY() - 8);
  }
  separator.setLeft(b.minX() + 16);
  separator.setRight(b.maxX() - 16);
  separator.setHeight(1);

  const double step = collapsedHeight - expandButtonExtraHeight;
  PRJRect& body = mapping[bodyScrollView];
  // The step is 44. With the trace at 0 and a single-lead height of 200, the body starts at 244,
  // or at 288 for six leads, where the second step makes room for the chevron.
  body.setTop(trace.top() + double(traceView->standardHeightForSingleLead()) + step +
              (six ? step : 0));
  body.setLeft(b.minX());
  body.setRight(b.maxX());
  body.setBottom(separator.top());

  PRJRect& chevron = mapping[expandButton];
  chevron.setBottom(body.top());
  chevron.setLeft(b.minX());
  chevron.setRight(b.maxX());
  chevron.setHeight(six ? collapsedHeight : 0);
  expandButton->setHidden(!six);

  PRJRect& line = mapping[traceViewHorizontalSeparator];
  // Continuing the six-lead example, the chevron spans 212 to 288 and the line sits at 243, so the
  // button's upper part reaches over the trace.
  line.setTop(six ? chevron.top() + expandButtonExtraHeight - 1 : body.top());
  line.setLeft(b.minX());
  line.setRight(b.maxX());
  line.setHeight(1);

  PRJRect& background = mapping[descriptionBackgroundView];
  // Adds the whole height that lies outside the safe area, so the grey reaches the view's bottom
  // edge and leaves no strip of trace showing there.
  background.setBottom(b.maxY() + (frame().size.height - b.size.height));
  background.setLeft(b.minX());
  background.setRight(b.maxX());
  background.setTop(line.top());

  // Inside the scroll view.
  const double width = std::max(0.0, body.width() - 32);
  PRJRect& description = mapping[descriptionView];
  description.setTop(six ? 0 : 16);
  description.setLeft(16);
  description.setWidth(width);
  description.setHeight(descriptionView->sizeThatFits({width, b.size.height}).height);
  mapping.apply();
  // The footer's height is part of the padding: a description 500 high scrolls over 532 points
  // without a footer and 592 with one of 60.
  bodyScrollView->setContentSize({width, padding + description.height()});

  // The rules above give the expanded arrangement; a collapsed view stays collapsed (the tip,
  // which layout does not place, is already where it belongs).
  if (!expanded_ && expandedY >= 0)
    slide(true, false);
}

}  // namespace ritmova
