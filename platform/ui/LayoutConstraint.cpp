#include "platform/ui/LayoutConstraint.h"

#include "platform/ui/View.h"

namespace platform::ui {

LayoutConstraint::LayoutConstraint(const std::shared_ptr<View>& first,
                                   LayoutAttribute firstAttribute,
                                   LayoutRelation relation,
                                   const std::shared_ptr<View>& second,
                                   LayoutAttribute secondAttribute,
                                   double multiplier,
                                   double constant)
    : first_(first),
      second_(second),
      firstAttribute_(firstAttribute),
      secondAttribute_(second ? secondAttribute : LayoutAttribute::notAnAttribute),
      relation_(relation),
      multiplier_(multiplier),
      constant_(constant) {}

std::shared_ptr<LayoutConstraint> LayoutConstraint::create(const std::shared_ptr<View>& first,
                                                           LayoutAttribute firstAttribute,
                                                           LayoutRelation relation,
                                                           const std::shared_ptr<View>& second,
                                                           LayoutAttribute secondAttribute,
                                                           double multiplier,
                                                           double constant) {
  return std::make_shared<LayoutConstraint>(first, firstAttribute, relation, second,
                                            secondAttribute, multiplier, constant);
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::constant(const std::shared_ptr<View>& first,
                                                             LayoutAttribute attribute,
                                                             double constant) {
  return create(first, attribute, LayoutRelation::equal, nullptr, LayoutAttribute::notAnAttribute,
                1, constant);
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& cs) {
  for (auto& c : cs)
    c->setActive(true);
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& cs) {
  for (auto& c : cs)
    c->setActive(false);
}

void LayoutConstraint::markLayout() {
  if (auto h = holder_.lock())
    h->setNeedsLayout();
  if (auto f = firstItem()) {
    f->setNeedsLayout();
    if (auto s = f->superview())
      s->setNeedsLayout();
  }
}

void LayoutConstraint::setConstant(double c) {
  constant_ = c;
  markLayout();
}

void LayoutConstraint::setPriority(float p) {
  priority_ = p;
  markLayout();
}

void LayoutConstraint::setActive(bool active) {
  if (active == active_)
    return;
  if (!active) {
    if (auto h = holder_.lock())
      h->removeConstraint(this);
    active_ = false;
    holder_.reset();
    return;
  }
  auto a = firstItem();
  if (!a)
    return;
  auto b = secondItem();
  std::shared_ptr<View> holder = a;
  if (b) {
    // The nearest common ancestor of the two items.
    holder = nullptr;
    for (auto v = a; v; v = v->superview())
      if (b->isDescendantOf(v.get())) {
        holder = v;
        break;
      }
    if (!holder)
      return;  // items in different trees: the platform raises; nothing is activated here
  }
  holder->addConstraint(shared_from_this());
}

}  // namespace platform::ui
