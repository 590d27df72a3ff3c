// GestureRecognizer: tap, long-press, pan and swipe recognisers attached to a view. The test
// harness plays a person's touch: it asks the delegate whether the recogniser should receive the
// touch and whether it should begin, and on yes runs the actions with the recogniser's state set as
// the gesture goes (recognized for a tap or a swipe; began, changed and ended for long press and
// pan).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace platform::ui {

class View;
class GestureRecognizer;

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, Point /*inView*/) {
    return true;
  }
};

enum class GestureRecognizerState {
  possible = 0,
  began = 1,
  changed = 2,
  ended = 3,
  cancelled = 4,
  failed = 5,
  recognized = 3,
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  using Action = std::function<void(GestureRecognizer&)>;
  explicit GestureRecognizer(Action action = nullptr);
  virtual ~GestureRecognizer();

  void addTarget(Action action) { actions_.push_back(std::move(action)); }
  std::shared_ptr<View> view() const { return view_.lock(); }
  void setView(std::weak_ptr<View> v) { view_ = std::move(v); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
  void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  GestureRecognizerState state() const { return state_; }
  // Where the touch is, in `view`'s coordinates (nullptr: the window's).
  Point locationInView(const View* view) const;

  // Used by the harness: true when the delegate lets the touch at `point` (window coordinates) in
  // and lets the gesture begin.
  virtual bool accepts(Point windowPoint);
  void setLocation(Point windowPoint) { location_ = windowPoint; }
  void setState(GestureRecognizerState s);

 private:
  std::vector<Action> actions_;
  std::weak_ptr<View> view_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  GestureRecognizerState state_ = GestureRecognizerState::possible;
  Point location_;
};

class TapGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  int numberOfTapsRequired = 1;
};

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  double minimumPressDuration = 0.5;
};

class PanGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  Point translationInView(const View*) const { return translation_; }
  void setTranslation(Point t) { translation_ = t; }

 private:
  Point translation_;
};

// A pan that begins at the leading edge of the screen (the left, the right in a right-to-left
// layout): the navigation's back swipe, which a drag elsewhere (scrolling a list) never starts.
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
 public:
  using PanGestureRecognizer::PanGestureRecognizer;
  // How far in from the edge a touch still starts the pan.
  static constexpr double edgeWidth = 20;
  bool accepts(Point windowPoint) override;
  // The direction from the leading edge into the screen: +1 from the left, -1 from the right.
  double inward() const;
};

// The platform's numbering of swipe directions.
enum class SwipeGestureRecognizerDirection { right = 1, left = 2, up = 4, down = 8 };

// Recognises a quick swipe in one direction (right unless set).
class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  SwipeGestureRecognizerDirection direction = SwipeGestureRecognizerDirection::right;
  int numberOfTouchesRequired = 1;
};

}  // namespace platform::ui
