#include "platform/ui/MessagePresenter.h"

#include <algorithm>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

namespace {
// Touches that meet no message (or dimmed background) go to the windows below.
class PassThroughWindow : public Window {
 public:
  std::shared_ptr<View> hitTest(Point point) override {
    auto hit = Window::hitTest(point);
    return hit.get() == this ? nullptr : hit;
  }
};
}  // namespace

MessagePresenter& MessagePresenter::shared() {
  static MessagePresenter* p = [] {
    auto* presenter = new MessagePresenter();
    platform::testing::registerReset("ui.MessagePresenter", [presenter] { presenter->reset(); });
    return presenter;
  }();
  return *p;
}

void MessagePresenter::reset() {
  queue_.clear();
  current_.reset();
  if (window_) {
    window_->setHidden(true);
    Application::shared().removeWindow(window_.get());
  }
  window_.reset();
}

const std::shared_ptr<View>& MessageView::backgroundView() {
  if (!backgroundView_) {
    backgroundView_ = std::make_shared<View>(bounds());
    insertSubview(backgroundView_, 0);
    setNeedsLayout();
  }
  return backgroundView_;
}

std::optional<double> MessageView::backgroundHeight() const {
  if (!backgroundView_)
    return std::nullopt;
  std::optional<double> height;
  for (auto& c : backgroundView_->constraints())
    if (c->isActive() && c->firstItem() == backgroundView_ && !c->secondItem() &&
        c->firstAttribute() == LayoutAttribute::height && c->relation() == LayoutRelation::equal)
      height = c->constant();
  return height;
}

void MessageView::layoutSubviews() {
  View::layoutSubviews();
  if (backgroundView_) {
    Rect b = bounds();
    backgroundView_->setFrame(Rect(0, 0, b.size.width, backgroundHeight().value_or(b.size.height)));
  }
}

Size MessageView::sizeThatFits(Size size) const {
  if (auto height = backgroundHeight())
    return {size.width, *height};
  return View::sizeThatFits(size);
}

void MessageView::setHeightKeepingPlace(double height) {
  Rect f = frame();
  if (placedBy_ == MessagePosition::center)
    f.origin.y += (f.size.height - height) / 2;
  else if (placedBy_ == MessagePosition::bottom)
    f.origin.y += f.size.height - height;
  f.size.height = height;
  setFrame(f);
}

void MessagePresenter::show(std::shared_ptr<MessageView> view, MessageConfig config) {
  if (!view)
    return;
  if (current_ && !view->id.empty() && current_->view->id == view->id)
    return;
  Entry e{std::move(view), std::move(config), ++serial_};
  if (current_) {
    queue_.push_back(std::move(e));
    return;
  }
  present(std::move(e));
}

void MessagePresenter::present(Entry e) {
  if (!window_)
    window_ = std::make_shared<PassThroughWindow>();
  window_->setFrame(Screen::main().bounds());
  window_->setWindowLevel(e.config.windowLevel);
  for (auto& v : std::vector<std::shared_ptr<View>>(window_->subviews()))
    v->removeFromSuperview();
  Rect b = window_->bounds();
  uint64_t serial = e.serial;
  auto hideIf = [serial] {
    auto& self = shared();
    if (self.current_ && self.current_->serial == serial)
      self.hide();
  };
  if (e.config.dimBackground) {
    auto dim = std::make_shared<View>(b);
    dim->setBackgroundColor(e.config.dimColor ? e.config.dimColor->withAlpha(e.config.dimAlpha)
                                              : Color::white(0, e.config.dimAlpha));
    const bool hides = e.config.dimTapHides;
    if (hides || e.view->wantsDimmedBackgroundTaps()) {
      std::weak_ptr<MessageView> tapped = e.view;
      dim->addGestureRecognizer(
          std::make_shared<TapGestureRecognizer>([hideIf, tapped, hides](GestureRecognizer&) {
            if (auto message = tapped.lock(); message && message->wantsDimmedBackgroundTaps())
              message->dimmedBackgroundTapped();
            if (hides)
              hideIf();
          }));
    }
    window_->addSubview(dim);
  }
  auto& view = e.view;
  Size s = view->frame().size;
  if (s.width <= 0)
    s.width = b.size.width;
  if (auto fixed = view->backgroundHeight())
    s.height = std::max(0.0, *fixed);
  else if (s.height <= 0)
    s.height = std::max(0.0, view->sizeThatFits({s.width, 0}).height);
  EdgeInsets safe = Screen::main().safeAreaInsets();
  double y = e.config.position == MessagePosition::top      ? safe.top
             : e.config.position == MessagePosition::bottom ? b.size.height - safe.bottom - s.height
                                                            : (b.size.height - s.height) / 2;
  view->setFrame(Rect((b.size.width - s.width) / 2, y, s.width, s.height));
  view->placedBy_ = e.config.position;
  if (e.config.tapToHide) {
    auto tap = std::make_shared<TapGestureRecognizer>([hideIf](GestureRecognizer&) { hideIf(); });
    tap->setCancelsTouchesInView(false);
    view->addGestureRecognizer(tap);
  }
  if (e.config.swipeToHide)
    view->addGestureRecognizer(
        std::make_shared<PanGestureRecognizer>([hideIf](GestureRecognizer& g) {
          if (g.state() == GestureRecognizerState::ended)
            hideIf();
        }));
  window_->addSubview(view);
  window_->setHidden(false);
  auto duration = e.config.duration;
  current_ = std::move(e);
  if (duration)
    DispatchQueue::main()->asyncAfter(*duration, hideIf);
}

void MessagePresenter::hide() {
  if (!current_)
    return;
  auto done = current_->config.didHide;
  auto released = current_->view;
  released->removeFromSuperview();
  current_.reset();
  if (window_) {
    for (auto& v : std::vector<std::shared_ptr<View>>(window_->subviews()))
      v->removeFromSuperview();
    window_->setHidden(true);
  }
  if (done)
    done();
  if (!queue_.empty()) {
    Entry next = std::move(queue_.front());
    queue_.pop_front();
    present(std::move(next));
  }
  released->didEndPresentation();
}

void MessagePresenter::hideAll() {
  std::deque<Entry> dropped;
  dropped.swap(queue_);
  hide();
  for (auto& entry : dropped)
    entry.view->didEndPresentation();
}

}  // namespace platform::ui
