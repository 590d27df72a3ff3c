#include "platform/ui/StackView.h"

#include <algorithm>
#include <set>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutSolver.h"

namespace platform::ui {

namespace {

// A constant size constraint the view holds on itself, or a negative value.
double constantSize(const View& v, bool horizontal) {
  LayoutAttribute want = horizontal ? LayoutAttribute::width : LayoutAttribute::height;
  for (auto& c : v.constraints())
    if (c->isActive() && c->relation() == LayoutRelation::equal && !c->secondItem() &&
        c->firstAttribute() == want && c->firstItem().get() == &v)
      return c->constant();
  return -1;
}

double ownSize(const View& v, bool horizontal) {
  double c = constantSize(v, horizontal);
  if (c >= 0)
    return c;
  Size s = v.intrinsicContentSize();
  double i = horizontal ? s.width : s.height;
  return i;
}

}  // namespace

const std::vector<std::shared_ptr<View>>& StackView::arrangedSubviews() const {
  dropDeparted();
  return arranged_;
}

void StackView::dropDeparted() const {
  arranged_.erase(std::remove_if(arranged_.begin(), arranged_.end(),
                                 [this](auto& v) { return v->superview().get() != this; }),
                  arranged_.end());
}

void StackView::addArrangedSubview(std::shared_ptr<View> view) {
  insertArrangedSubview(std::move(view), arranged_.size());
}

void StackView::insertArrangedSubview(std::shared_ptr<View> view, size_t index) {
  if (!view)
    return;
  arranged_.erase(std::remove(arranged_.begin(), arranged_.end(), view), arranged_.end());
  index = std::min(index, arranged_.size());
  arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(index), view);
  if (view->superview().get() != this)
    addSubview(view);
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  setNeedsLayout();
}

void StackView::removeArrangedSubview(const View* view) {
  arranged_.erase(std::remove_if(arranged_.begin(), arranged_.end(),
                                 [view](auto& v) { return v.get() == view; }),
                  arranged_.end());
  setNeedsLayout();
}

Size StackView::intrinsicContentSize() const {
  dropDeparted();
  bool h = axis == LayoutConstraintAxis::horizontal;
  double along = 0, across = 0;
  int n = 0;
  for (auto& v : arranged_) {
    if (v->isHidden())
      continue;
    double a = ownSize(*v, h), c = ownSize(*v, !h);
    if (a < 0)
      return {noIntrinsicMetric, noIntrinsicMetric};
    // A view without a size across leaves the stack without one across, not along.
    across = c < 0 || across < 0 ? noIntrinsicMetric : std::max(across, c);
    along += a;
    ++n;
  }
  along += spacing * std::max(0, n - 1);
  return h ? Size{along, across} : Size{across, along};
}

void StackView::subviewIntrinsicContentSizeDidChange(View& subview) {
  const bool arranged = std::any_of(arranged_.begin(), arranged_.end(),
                                    [&](const auto& v) { return v.get() == &subview; });
  if (arranged)
    invalidateIntrinsicContentSize();
  else
    setNeedsLayout();
}

void StackView::layoutSubviews() {
  dropDeparted();
  bool h = axis == LayoutConstraintAxis::horizontal;
  Rect area = bounds();
  if (isLayoutMarginsRelativeArrangement)
    area = insetRect(area, layoutMargins());
  std::vector<View*> shown;
  for (auto& v : arranged_)
    if (!v->isHidden())
      shown.push_back(v.get());
  size_t n = shown.size();
  double length = h ? area.size.width : area.size.height;
  double across = h ? area.size.height : area.size.width;
  std::vector<double> sizes(n, 0);
  double gap = spacing;
  double total = length - spacing * (n > 0 ? double(n - 1) : 0.0);
  switch (distribution) {
    case StackViewDistribution::fillEqually:
      for (auto& s : sizes)
        s = n ? total / double(n) : 0;
      break;
    case StackViewDistribution::fillProportionally: {
      double sum = 0;
      for (size_t i = 0; i < n; ++i)
        sum += std::max(0.0, ownSize(*shown[i], h));
      for (size_t i = 0; i < n; ++i)
        sizes[i] = sum > 0 ? total * std::max(0.0, ownSize(*shown[i], h)) / sum : total / double(n);
      break;
    }
    case StackViewDistribution::equalSpacing:
    case StackViewDistribution::equalCentering: {
      double sum = 0;
      for (size_t i = 0; i < n; ++i) {
        double s = ownSize(*shown[i], h);
        sizes[i] = s >= 0 ? s : (h ? shown[i]->frame().size.width : shown[i]->frame().size.height);
        sum += sizes[i];
      }
      if (n > 1)
        gap = std::max(spacing, (length - sum) / double(n - 1));
      break;
    }
    case StackViewDistribution::fill: {
      double sum = 0;
      std::optional<size_t> flexible;
      for (size_t i = 0; i < n; ++i) {
        double s = ownSize(*shown[i], h);
        if (s < 0 && !flexible) {
          flexible = i;
          s = 0;
        } else if (s < 0) {
          s = h ? shown[i]->frame().size.width : shown[i]->frame().size.height;
        }
        sizes[i] = s;
        sum += s;
      }
      if (n > 0) {
        // The room left goes to a view without a size of its own, else to the last one sized
        // by its content: a view held to a fixed size (a 24-pt help button) keeps it, as a
        // required constraint outranks a label's content hugging.
        std::optional<size_t> take = flexible;
        for (size_t i = n; !take && i-- > 0;)
          if (constantSize(*shown[i], h) < 0)
            take = i;
        const size_t grows = take.value_or(n - 1);
        sizes[grows] = std::max(0.0, sizes[grows] + total - sum);
      }
      break;
    }
  }
  bool rtl =
      h && effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft;
  double pos = 0;
  for (size_t i = 0; i < n; ++i) {
    View& v = *shown[i];
    double cross = across, offset = 0;
    if (alignment != StackViewAlignment::fill) {
      double own = ownSize(v, !h);
      cross = own >= 0 ? std::min(own, across) : (h ? v.frame().size.height : v.frame().size.width);
      if (alignment == StackViewAlignment::center)
        offset = (across - cross) / 2;
      else if (alignment == StackViewAlignment::trailing ||
               alignment == StackViewAlignment::lastBaseline)
        offset = across - cross;
    }
    double start = rtl ? length - pos - sizes[i] : pos;
    if (h)
      v.setFrame(Rect(area.origin.x + start, area.origin.y + offset, sizes[i], cross));
    else
      v.setFrame(Rect(area.origin.x + offset, area.origin.y + start, cross, sizes[i]));
    pos += sizes[i] + gap;
  }
  std::set<const View*> exclude;
  for (auto& v : arranged_)
    exclude.insert(v.get());
  LayoutSolver::layoutSubviews(*this, exclude);
}

std::shared_ptr<View> StackView::hitTest(Point point) {
  if (bounds().contains(point))
    return View::hitTest(point);
  if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01)
    return nullptr;
  const auto subs = subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (auto hit = (*it)->hitTest((*it)->pointFromSuperview(point)))
      return hit;
  return nullptr;
}

}  // namespace platform::ui
