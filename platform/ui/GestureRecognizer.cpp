#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

namespace platform::ui {

GestureRecognizer::GestureRecognizer(Action action) {
  if (action)
    actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

Point GestureRecognizer::locationInView(const View* view) const {
  if (!view)
    return location_;
  return view->convertPointFrom(location_, nullptr);
}

bool GestureRecognizer::accepts(Point windowPoint) {
  if (!enabled_ || !view())
    return false;
  location_ = windowPoint;
  auto d = delegate();
  if (d && !d->gestureRecognizerShouldReceiveTouch(*this, locationInView(view().get())))
    return false;
  if (d && !d->gestureRecognizerShouldBegin(*this))
    return false;
  return true;
}

void GestureRecognizer::setState(GestureRecognizerState s) {
  state_ = s;
  if (s == GestureRecognizerState::possible || s == GestureRecognizerState::failed)
    return;
  auto keep = shared_from_this();
  auto actions = actions_;
  for (auto& a : actions)
    if (a)
      a(*this);
  if (s == GestureRecognizerState::ended || s == GestureRecognizerState::cancelled)
    state_ = GestureRecognizerState::possible;
}

}  // namespace platform::ui
