#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace platform::ui {

void ScrollView::setContentOffset(Point p, bool animated) {
  if (p == contentOffset())
    return;
  lastAnimated_ = animated;
  setBounds(Rect(p, bounds().size));
  if (auto d = scrollDelegate_.lock())
    d->scrollViewDidScroll(*this);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  Rect b = bounds();
  Point o = b.origin;
  if (rect.maxY() > b.maxY())
    o.y = rect.maxY() - b.size.height;
  if (rect.minY() < o.y)
    o.y = rect.minY();
  double maxY = std::max(0.0, contentSize_.height + contentInset.bottom - b.size.height);
  o.y = std::clamp(o.y, -contentInset.top, maxY);
  setContentOffset(o, animated);
}

}  // namespace platform::ui
