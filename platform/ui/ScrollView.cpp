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

void ScrollView::setContentSize(Size s) {
  contentSize_ = s;
  const Rect b = bounds();
  Point o = b.origin;
  o.y = std::min(o.y, std::max(0.0, s.height + contentInset.bottom - b.size.height));
  o.x = std::min(o.x, std::max(0.0, s.width + contentInset.right - b.size.width));
  setContentOffset(o, false);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  // Along each axis the least move that brings the rect into sight (its start when it is larger
  // than the bounds), kept within the content.
  Rect b = bounds();
  Point o = b.origin;
  if (rect.maxY() > b.maxY())
    o.y = rect.maxY() - b.size.height;
  if (rect.minY() < o.y)
    o.y = rect.minY();
  if (rect.maxX() > b.maxX())
    o.x = rect.maxX() - b.size.width;
  if (rect.minX() < o.x)
    o.x = rect.minX();
  double maxY = std::max(0.0, contentSize_.height + contentInset.bottom - b.size.height);
  o.y = std::clamp(o.y, -contentInset.top, maxY);
  double maxX = std::max(0.0, contentSize_.width + contentInset.right - b.size.width);
  o.x = std::clamp(o.x, -contentInset.left, maxX);
  setContentOffset(o, animated);
}

}  // namespace platform::ui
