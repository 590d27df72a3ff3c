// SwipeTableViewCell: a table cell with buttons that a swipe shows at its left or right edge. A
// swipe (the harness plays it) asks the delegate, then lays the side's buttons over that edge,
// where they can be tapped, and slides everything else the cell shows off them by their width
// (its content view and any view a nib or a subclass put on the cell itself); a button's callback
// answers whether the buttons hide afterwards.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

namespace platform::ui {

class SwipeTableViewCell;

enum class SwipeDirection { leftToRight = 0, rightToLeft = 1 };
enum class SwipeState { none = 0, showingLeft = 1, showingRight = 2 };

class SwipeTableViewCellDelegate {
 public:
  virtual ~SwipeTableViewCellDelegate() = default;
  virtual bool swipeTableCellCanSwipe(SwipeTableViewCell&, SwipeDirection) { return true; }
  virtual void swipeTableCellDidChangeSwipeState(SwipeTableViewCell&, SwipeState) {}
};

class SwipeTableViewCell : public TableViewCell {
 public:
  using Callback = std::function<bool(SwipeTableViewCell&)>;

  // A button for a side; answers it so screens can style it.
  std::shared_ptr<Button> addLeftButton(const std::string& title, Callback callback);
  std::shared_ptr<Button> addRightButton(const std::string& title, Callback callback);
  // Takes the right side's buttons away (a reused cell's row may have other buttons or none).
  void removeRightButtons();
  const std::vector<std::shared_ptr<Button>>& leftButtons() const { return left_; }
  const std::vector<std::shared_ptr<Button>>& rightButtons() const { return right_; }
  double buttonWidth = 80;

  void setSwipeDelegate(std::weak_ptr<SwipeTableViewCellDelegate> d) { delegate_ = std::move(d); }
  SwipeState swipeState() const { return state_; }
  // A person's swipe; false when there are no buttons on that side or the delegate refused.
  bool swipe(SwipeDirection direction);
  void hideSwipe();

  void prepareForReuse() override;
  void layoutSubviews() override;

 private:
  std::shared_ptr<Button> make(const std::string& title, Callback callback);
  void setState(SwipeState s);
  bool isButton(const View& view) const;
  // Moves the cell's views other than its buttons sideways by `offset` on top of their own
  // transforms, and takes an earlier slide back first.
  void unslide();
  void slide(double offset);

  // A view the cell slid: by how much, and the transform that left it with (a view whose
  // transform was set anew since keeps the new one).
  struct Slid {
    std::weak_ptr<View> view;
    AffineTransform transform;
    double by = 0;
  };
  std::vector<Slid> slid_;

  std::vector<std::shared_ptr<Button>> left_;
  std::vector<std::shared_ptr<Button>> right_;
  std::weak_ptr<SwipeTableViewCellDelegate> delegate_;
  SwipeState state_ = SwipeState::none;
};

}  // namespace platform::ui
