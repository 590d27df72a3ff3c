/*
 * Lays out one tap cell per page in a horizontal stack inside a scroll view, each cell holding a
 * thin bar, and turns a tap on a cell into a page number. Construction builds only the empty
 * frame; cells appear when reloadPages() runs, which throws away the old ones and calls addPage()
 * for each page in order. That order keeps views[i] and the cell's tag i on the same page. A tap
 * changes neither currentPage nor a colour here: it goes out through tapEvent.
 */
#include "ui/CustomPageControlView.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/ControlActions.h"

namespace vantaline {

using platform::graphics::Color;
using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;
using platform::ui::LayoutRelation;

namespace pagecontrol {

std::shared_ptr<LayoutConstraint> tie(const std::shared_ptr<platform::ui::View>& a,
                                      const std::shared_ptr<platform::ui::View>& b,
                                      LayoutAttribute attribute) {
  return LayoutConstraint::create(a, attribute, LayoutRelation::equal, b, attribute);
}

}  // namespace pagecontrol

CustomPageControlView::CustomPageControlView() : CustomPageControlView(platform::ui::Rect()) {}

CustomPageControlView::CustomPageControlView(platform::ui::Rect frame)
    : View(frame),
      scrollView(std::make_shared<platform::ui::ScrollView>()),
      stackView(std::make_shared<platform::ui::StackView>()) {
  stackView->axis = platform::ui::LayoutConstraintAxis::horizontal;
  stackView->distribution = platform::ui::StackViewDistribution::fillEqually;
  // The stack is placed by the constraints made in setUpLayout(), so its frame must not be turned
  // into constraints that compete with them.
  stackView->setTranslatesAutoresizingMaskIntoConstraints(false);
  setUpLayout();
}

void CustomPageControlView::setUpLayout() {
  using pagecontrol::tie;
  setBackgroundColor(Color::clear());
  scrollView->setBackgroundColor(Color::clear());
  // The scroll view follows the control's edges (made before the control has an owner, so by its
  // autoresizing rather than constraints to the control).
  scrollView->setFrame(bounds());
  scrollView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(scrollView);
  std::shared_ptr<platform::ui::View> scroll = scrollView;
  std::shared_ptr<platform::ui::View> stack = stackView;
  // The spacing is read here, during construction; reloadPages() does not read it again. The bar
  // height differs: addPage() reads it for each new bar.
  stackView->spacing = stackviewCellSpacing;
  stackView->setBackgroundColor(Color::clear());
  scrollView->addSubview(stackView);
  // Width and height are tied as well as the edges, so the content is as large as the scroll view
  // and the cells share its width. With a width of 320, four pages and a spacing of 32, each cell
  // is (320 - 3 * 32) / 4 = 56 wide.
  LayoutConstraint::activate(
      {tie(stack, scroll, LayoutAttribute::leading), tie(stack, scroll, LayoutAttribute::trailing),
       tie(stack, scroll, LayoutAttribute::top), tie(stack, scroll, LayoutAttribute::bottom),
       tie(stack, scroll, LayoutAttribute::width), tie(stack, scroll, LayoutAttribute::height)});
}

void CustomPageControlView::reloadPages() {
  auto arranged = stackView->arrangedSubviews();
  for (auto& view : arranged) {
    stackView->removeArrangedSubview(view.get());
    auto held = view->constraints();
    LayoutConstraint::deactivate(held);
    view->removeFromSuperview();
  }
  views.clear();
  // A count of zero or less leaves both the row and `views` empty.
  for (int i = 0; i < numberOfPages; ++i)
    addPage(i);
}

void CustomPageControlView::addPage(int index) {
  auto cell = std::make_shared<platform::ui::View>();
  cell->layer()->cornerRadius = stackView->frame().size.height / 2;
  cell->setBackgroundColor(Color::clear());
  cell->setUserInteractionEnabled(true);
  cell->setTag(index);
  // The control is passed weakly, so a cell's tap action does not keep its own control alive.
  onViewTap(*cell, weakOf(*this), &CustomPageControlView::tap);
  stackView->addArrangedSubview(cell);
  std::shared_ptr<platform::ui::View> stack = stackView;
  // Made after the cell joins the stack, since a constraint between two views needs them in one
  // view tree when it is activated.
  pagecontrol::tie(cell, stack, LayoutAttribute::height)->setActive(true);

  auto bar = std::make_shared<platform::ui::View>();
  bar->setBackgroundColor(Color::clear());
  // The bar takes no touches, so a finger on it reaches the cell, which has the tap action and the
  // tag.
  bar->setUserInteractionEnabled(false);
  bar->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell->addSubview(bar);
  LayoutConstraint::activate(
      {pagecontrol::tie(bar, cell, LayoutAttribute::leading),
       pagecontrol::tie(bar, cell, LayoutAttribute::trailing),
       pagecontrol::tie(bar, cell, LayoutAttribute::centerY),
       LayoutConstraint::constant(bar, LayoutAttribute::height, stackViewCellHeight)});
  views.push_back(bar);
}

void CustomPageControlView::tap(platform::ui::GestureRecognizer& recognizer) {
  auto view = recognizer.view();
  if (view && tapEvent)
    tapEvent(view->tag());
}

bool CustomPageControlView::pointInside(platform::ui::Point point) const {
  if (View::pointInside(point))
    return true;
  // The point is converted into each visible subview's own coordinates, and that subview's own
  // test decides.
  for (const auto& sub : subviews())
    if (!sub->isHidden() && sub->pointInside(sub->pointFromSuperview(point)))
      return true;
  return false;
}

}  // namespace vantaline
