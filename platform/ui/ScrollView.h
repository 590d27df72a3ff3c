// ScrollView: a view whose bounds origin is the content offset into a larger content size.
#pragma once

#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  // A drag ends: the offset the view is about to settle at, which the delegate may change.
  virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point& /*target*/) {}
  // A flick came to rest.
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
};

class ScrollView : public View {
 public:
  // A scroll view shows its content only inside its bounds: what is scrolled out of it is not
  // drawn over the views around it.
  ScrollView() : ScrollView(Rect()) {}
  explicit ScrollView(Rect frame) : View(frame) { setClipsToBounds(true); }

  Size contentSize() const { return contentSize_; }
  // An offset past the end of content that shrank (a list reloaded with fewer rows) comes back to
  // the new end, as the phone's scroll view moves it, so that the view does not stand empty
  // beyond its content.
  void setContentSize(Size s);
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point p, bool animated = false);
  // Whether the last change of the offset was asked to be animated.
  bool lastOffsetChangeAnimated() const { return lastAnimated_; }
  EdgeInsets contentInset;
  // Where the scroll indicators keep clear of the view's edges.
  EdgeInsets scrollIndicatorInsets;
  bool isScrollEnabled = true;
  bool isPagingEnabled = false;
  // How fast a flick slows down: the normal rate, or the fast one that paging layouts ask for.
  static constexpr double decelerationRateNormal = 0.998;
  static constexpr double decelerationRateFast = 0.99;
  double decelerationRate = decelerationRateNormal;
  bool bounces = true;
  bool showsVerticalScrollIndicator = true;
  bool showsHorizontalScrollIndicator = true;
  void setScrollViewDelegate(std::weak_ptr<ScrollViewDelegate> d) {
    scrollDelegate_ = std::move(d);
  }
  std::shared_ptr<ScrollViewDelegate> scrollViewDelegate() const { return scrollDelegate_.lock(); }

  // Moves the offset so that `rect` (content coordinates) is visible.
  void scrollRectToVisible(const Rect& rect, bool animated);
  // The drag that scrolls the view: its translation is where a person's finger has moved since
  // the drag began (a test sets it before moving the offset).
  const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

 private:
  Size contentSize_;
  bool lastAnimated_ = false;
  std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
  std::shared_ptr<PanGestureRecognizer> pan_ = std::make_shared<PanGestureRecognizer>();
};

}  // namespace platform::ui
