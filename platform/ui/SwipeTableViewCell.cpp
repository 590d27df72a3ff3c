/*
 * Holds a swipe state that says which side's buttons show, and turns it into a layout. Swipes and
 * button taps change it through setState, which lays the cell out at once and then tells the
 * delegate. Each layout pass first undoes the previous slide, lets the base class place its views,
 * then places the buttons and slides the rest.
 */
#include "platform/ui/SwipeTableViewCell.h"

namespace platform::ui {

std::shared_ptr<Button> SwipeTableViewCell::make(const std::string& title, Callback callback) {
  auto b = std::make_shared<Button>();
  b->setTitle(title);
  b->setTitleColor(Color::whiteColor());
  b->setBackgroundColor(Color::white(0.6));
  b->setHidden(true);
  // The cell owns the button and the button its handler, so a strong pointer here would keep the
  // cell alive for good. The cell must already be held by a shared_ptr, or the lock fails and taps
  // do nothing.
  std::weak_ptr<View> weak = weak_from_this();
  b->addTarget(ControlEvent::touchUpInside, [weak, callback](Control&) {
    auto self = std::static_pointer_cast<SwipeTableViewCell>(weak.lock());
    if (!self)
      return;
    bool hide = callback ? callback(*self) : true;
    if (hide)
      self->hideSwipe();
  });
  addSubview(b);
  return b;
}

std::shared_ptr<Button> SwipeTableViewCell::addLeftButton(const std::string& title, Callback cb) {
  left_.push_back(make(title, std::move(cb)));
  return left_.back();
}

std::shared_ptr<Button> SwipeTableViewCell::addRightButton(const std::string& title, Callback cb) {
  right_.push_back(make(title, std::move(cb)));
  return right_.back();
}

void SwipeTableViewCell::removeRightButtons() {
  if (state_ == SwipeState::showingRight)
    hideSwipe();
  for (const auto& button : right_)
    button->removeFromSuperview();
  right_.clear();
}

void SwipeTableViewCell::setState(SwipeState s) {
  if (s == state_)
    return;
  state_ = s;
  setNeedsLayout();
  // Laid out before the delegate hears of it, so the delegate finds the frames of the new state.
  layoutIfNeeded();
  if (auto d = delegate_.lock())
    d->swipeTableCellDidChangeSwipeState(*this, s);
}

bool SwipeTableViewCell::swipe(SwipeDirection direction) {
  auto& side = direction == SwipeDirection::leftToRight ? left_ : right_;
  if (side.empty())
    return false;
  if (auto d = delegate_.lock(); d && !d->swipeTableCellCanSwipe(*this, direction))
    return false;
  setState(direction == SwipeDirection::leftToRight ? SwipeState::showingLeft
                                                    : SwipeState::showingRight);
  return true;
}

void SwipeTableViewCell::hideSwipe() {
  setState(SwipeState::none);
}

void SwipeTableViewCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  // Set directly rather than through hideSwipe, so reuse sends the delegate no state change.
  state_ = SwipeState::none;
  setNeedsLayout();
}

bool SwipeTableViewCell::isButton(const View& view) const {
  for (const auto* side : {&left_, &right_})
    for (const auto& button : *side)
      if (button.get() == &view)
        return true;
  return false;
}

void SwipeTableViewCell::unslide() {
  for (const auto& s : slid_) {
    auto view = s.view.lock();
    // A view that has gone, moved to another parent or been given a new transform no longer
    // carries this slide, and subtracting it would shift the view wrongly.
    if (!view || view->superview().get() != this || !(view->transform() == s.transform))
      continue;
    auto t = view->transform();
    t.tx -= s.by;
    view->setTransform(t);
  }
  slid_.clear();
}

void SwipeTableViewCell::slide(double offset) {
  if (offset == 0)
    return;
  for (const auto& view : subviews()) {
    if (isButton(*view))
      continue;
    auto t = view->transform();
    t.tx += offset;
    view->setTransform(t);
    slid_.push_back({view, t, offset});
  }
}

void SwipeTableViewCell::layoutSubviews() {
  // The cell's views are laid out where they stand closed, then slid off the shown buttons.
  unslide();
  TableViewCell::layoutSubviews();
  Rect b = bounds();
  double offset = 0;
  for (size_t i = 0; i < left_.size(); ++i) {
    left_[i]->setHidden(state_ != SwipeState::showingLeft);
    left_[i]->setFrame(Rect(i * buttonWidth, 0, buttonWidth, b.size.height));
    bringSubviewToFront(left_[i].get());
  }
  for (size_t i = 0; i < right_.size(); ++i) {
    right_[i]->setHidden(state_ != SwipeState::showingRight);
    // Counted from the right edge inwards: in a cell 320 wide with buttons of 80, the first stands
    // at 240 and the second at 160.
    right_[i]->setFrame(Rect(b.size.width - (i + 1) * buttonWidth, 0, buttonWidth, b.size.height));
    bringSubviewToFront(right_[i].get());
  }
  if (state_ == SwipeState::showingLeft)
    offset = buttonWidth * left_.size();
  else if (state_ == SwipeState::showingRight)
    offset = -buttonWidth * right_.size();
  contentView();  // a cell always has one, even when it shows nothing of its own yet
  slide(offset);
}

}  // namespace platform::ui
