// StackView: lays out its arranged subviews in a row or a column with spacing, a distribution
// along the axis and an alignment across it. Hidden arranged views take no space. A row follows
// the layout direction: under right-to-left the first arranged view is on the right. Sizes along
// the axis come from a constant width or height constraint, else the intrinsic size, else the
// frame; with the fill distribution the first view without a size of its own (else the last
// view) takes what is left. The intrinsic size is known along the axis when every shown view has
// a size along it, and across when every one has a size across.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

enum class LayoutConstraintAxis { horizontal = 0, vertical = 1 };
enum class StackViewDistribution {
  fill = 0,
  fillEqually = 1,
  fillProportionally = 2,
  equalSpacing = 3,
  equalCentering = 4,
};
enum class StackViewAlignment {
  fill = 0,
  leading = 1,
  top = 1,
  firstBaseline = 2,
  center = 3,
  trailing = 4,
  bottom = 4,
  lastBaseline = 5,
};

class StackView : public View {
 public:
  using View::View;

  // A view taken out of the stack (removed from its superview or moved elsewhere) is no longer
  // arranged, as on the platform.
  const std::vector<std::shared_ptr<View>>& arrangedSubviews() const;
  void addArrangedSubview(std::shared_ptr<View> view);
  void insertArrangedSubview(std::shared_ptr<View> view, size_t index);
  // Stops arranging the view; it stays a subview (as on the platform).
  void removeArrangedSubview(const View* view);

  LayoutConstraintAxis axis = LayoutConstraintAxis::horizontal;
  StackViewDistribution distribution = StackViewDistribution::fill;
  StackViewAlignment alignment = StackViewAlignment::fill;
  double spacing = 0;
  bool isLayoutMarginsRelativeArrangement = false;

  Size intrinsicContentSize() const override;
  // The stack's own size follows its arranged views': the layout around it runs again too.
  void subviewIntrinsicContentSizeDidChange(View& subview) override;
  void layoutSubviews() override;
  // A stack only lays out: a touch outside its bounds but in the touch area of a control inside
  // it (View::minimumTouchSize) reaches that control; elsewhere outside its bounds the stack
  // takes no touch.
  std::shared_ptr<View> hitTest(Point point) override;

 private:
  void dropDeparted() const;
  mutable std::vector<std::shared_ptr<View>> arranged_;
};

}  // namespace platform::ui
