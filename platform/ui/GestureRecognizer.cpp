/*
 * Decides whether a touch may start a gesture and runs the actions as its state changes. accepts()
 * filters by enabled flag, view and delegate, and the edge pan adds a distance test in front of
 * it. setState() then drives the actions.
 */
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
  // Stored before the delegate is asked, so the delegate can already query the touch's position.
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
  // An action may release this recogniser or add targets, so it is kept alive and a copy of the
  // list is run.
  auto keep = shared_from_this();
  auto actions = actions_;
  for (auto& a : actions)
    if (a)
      a(*this);
  if (s == GestureRecognizerState::ended || s == GestureRecognizerState::cancelled)
    state_ = GestureRecognizerState::possible;
}

double ScreenEdgePanGestureRecognizer::inward() const {
  auto v = view();
  return v && v->effectiveUserInterfaceLayoutDirection() ==
                     UserInterfaceLayoutDirection::rightToLeft
             ? -1
             : 1;
}

bool ScreenEdgePanGestureRecognizer::accepts(Point windowPoint) {
  auto v = view();
  if (!v)
    return false;
  const Rect edges = v->convertRectTo(v->bounds(), nullptr);
  // Measured inward from the leading edge: in a right-to-left view ending at 390, a touch at 380
  // gives 10.
  const double fromEdge =
      inward() > 0 ? windowPoint.x - edges.minX() : edges.maxX() - windowPoint.x;
  if (fromEdge < 0 || fromEdge > edgeWidth)
    return false;
  return PanGestureRecognizer::accepts(windowPoint);
}

}  // namespace platform::ui
