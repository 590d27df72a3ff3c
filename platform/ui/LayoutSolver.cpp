#include "platform/ui/LayoutSolver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace {

// Where a view's subviews are laid out against its own edges: its bounds; in a scroll view, its
// content from the origin, so that scrolling moves the content rather than laying it out again
// where the visible part has moved to.
Rect layoutArea(const View& view) {
  const Rect b = view.bounds();
  if (dynamic_cast<const ScrollView*>(&view))
    return Rect(0, 0, b.size.width, b.size.height);
  return b;
}

enum class Axis { horizontal, vertical };
// Canonical attributes of one axis: low edge, high edge, centre, size.
enum class Canon { low, high, center, size, none };

bool isHorizontal(LayoutAttribute a) {
  switch (a) {
    case LayoutAttribute::left:
    case LayoutAttribute::right:
    case LayoutAttribute::leading:
    case LayoutAttribute::trailing:
    case LayoutAttribute::width:
    case LayoutAttribute::centerX:
      return true;
    default:
      return false;
  }
}

bool isDirectional(LayoutAttribute a) {
  return a == LayoutAttribute::leading || a == LayoutAttribute::trailing;
}

Canon canon(LayoutAttribute a, bool rtl) {
  switch (a) {
    case LayoutAttribute::leading:
      return Canon::low;
    case LayoutAttribute::trailing:
      return Canon::high;
    case LayoutAttribute::left:
      return rtl ? Canon::high : Canon::low;
    case LayoutAttribute::right:
      return rtl ? Canon::low : Canon::high;
    case LayoutAttribute::centerX:
    case LayoutAttribute::centerY:
      return Canon::center;
    case LayoutAttribute::width:
    case LayoutAttribute::height:
      return Canon::size;
    case LayoutAttribute::top:
    case LayoutAttribute::firstBaseline:
      return Canon::low;
    case LayoutAttribute::bottom:
    case LayoutAttribute::lastBaseline:
      return Canon::high;
    default:
      return Canon::none;
  }
}

struct Equation {
  std::vector<double> coef;
  double rhs = 0;
};

// Incremental reduced row echelon form; rows that add nothing are refused.
class System {
 public:
  explicit System(size_t n) : n_(n) {}
  bool add(Equation e) {
    for (auto& [col, row] : rows_) {
      double f = e.coef[col];
      if (f != 0) {
        for (size_t j = 0; j < n_; ++j)
          e.coef[j] -= f * row.coef[j];
        e.rhs -= f * row.rhs;
      }
    }
    size_t pivot = n_;
    double best = 1e-9;
    for (size_t j = 0; j < n_; ++j)
      if (std::abs(e.coef[j]) > best) {
        best = std::abs(e.coef[j]);
        pivot = j;
      }
    if (pivot == n_)
      return false;
    double p = e.coef[pivot];
    for (auto& c : e.coef)
      c /= p;
    e.rhs /= p;
    for (auto& [col, row] : rows_) {
      double f = row.coef[pivot];
      if (f != 0) {
        for (size_t j = 0; j < n_; ++j)
          row.coef[j] -= f * e.coef[j];
        row.rhs -= f * e.rhs;
      }
    }
    rows_[pivot] = std::move(e);
    return true;
  }
  // Values of the variables fixed by the rows (all of them once the system is full).
  double value(size_t var) const {
    auto it = rows_.find(var);
    return it == rows_.end() ? 0 : it->second.rhs;
  }

 private:
  size_t n_;
  std::map<size_t, Equation> rows_;
};

struct AxisSolver {
  View& parent;
  Axis axis;
  bool rtl;
  double mirror;  // the mirrored coordinate is mirror - x
  std::map<const View*, size_t> index;
  std::vector<View*> vars;
  // What this pass read from content further down, and each constraint's mark of having sized a
  // view from its content.
  std::vector<LayoutSolver::ContentTie>& ties;
  std::function<bool&(LayoutConstraint&)> sizesContainer;

  // Physical low and high edges of a view in the parent's coordinates.
  std::pair<double, double> edges(View& v) const {
    Rect r;
    if (&v == &parent) {
      r = layoutArea(parent);
    } else if (v.superview().get() == &parent) {
      r = v.frame();
    } else {
      r = v.convertRectTo(v.bounds(), &parent);
    }
    return axis == Axis::horizontal ? std::pair{r.minX(), r.maxX()} : std::pair{r.minY(), r.maxY()};
  }
  // Edges in the solving space (mirrored under right-to-left).
  std::pair<double, double> spaceEdges(View& v) const {
    auto [lo, hi] = edges(v);
    if (rtl)
      return {mirror - hi, mirror - lo};
    return {lo, hi};
  }

  // The variable subview that holds v further down, if any.
  std::optional<size_t> containerOf(const View& v) const {
    for (auto s = v.superview(); s && s.get() != &parent; s = s->superview())
      if (s->superview().get() == &parent) {
        auto it = index.find(s.get());
        if (it == index.end())
          return std::nullopt;
        return it->second;
      }
    return std::nullopt;
  }

  // Where content is along the axis in its container's solving space: from the container's low
  // edge in solving space to the content's low and high edges.
  static std::pair<double, double> offsets(const View& parent,
                                           const View& container,
                                           const View& content,
                                           bool horizontal,
                                           bool rtl) {
    Rect r = content.convertRectTo(content.bounds(), &parent);
    Rect c = container.frame();
    auto [lo, hi] = horizontal ? std::pair{r.minX(), r.maxX()} : std::pair{r.minY(), r.maxY()};
    auto [clo, chi] = horizontal ? std::pair{c.minX(), c.maxX()} : std::pair{c.minY(), c.maxY()};
    if (rtl)
      return {chi - hi, chi - lo};
    return {lo - clo, hi - clo};
  }

  // A term: coefficients on the variables plus a constant, for view.attr in solving space.
  // Content inside a variable subview is that subview's low edge plus where the content is in
  // it; such a term is noted in `content`.
  bool term(View* v,
            LayoutAttribute a,
            double scale,
            std::vector<double>& coef,
            double& k,
            std::vector<LayoutSolver::ContentTie>& content) const {
    Canon c = canon(a, rtl);
    if (c == Canon::none)
      return false;
    if (isHorizontal(a) != (axis == Axis::horizontal)) {
      // The other axis: a constant from the current frame (an aspect ratio).
      if (!v)
        return false;
      Rect f = v->frame();
      double val = c == Canon::size ? (axis == Axis::horizontal ? f.height() : f.width())
                                    : (axis == Axis::horizontal ? f.midY() : f.midX());
      k += scale * val;
      return true;
    }
    auto it = v ? index.find(v) : index.end();
    if (it != index.end()) {
      size_t lo = 2 * it->second, hi = lo + 1;
      switch (c) {
        case Canon::low:
          coef[lo] += scale;
          break;
        case Canon::high:
          coef[hi] += scale;
          break;
        case Canon::center:
          coef[lo] += scale / 2;
          coef[hi] += scale / 2;
          break;
        case Canon::size:
          coef[hi] += scale;
          coef[lo] -= scale;
          break;
        default:
          return false;
      }
      return true;
    }
    if (!v)
      return false;
    if (auto holder = v != &parent ? containerOf(*v) : std::nullopt) {
      View& container = *vars[*holder];
      bool horizontal = axis == Axis::horizontal;
      auto [lo, hi] = offsets(parent, container, *v, horizontal, rtl);
      size_t low = 2 * *holder;
      switch (c) {
        case Canon::low:
          coef[low] += scale;
          k += scale * lo;
          break;
        case Canon::high:
          coef[low] += scale;
          k += scale * hi;
          break;
        case Canon::center:
          coef[low] += scale;
          k += scale * (lo + hi) / 2;
          break;
        case Canon::size:
          k += scale * (hi - lo);
          break;
        default:
          return false;
      }
      content.push_back({v->weak_from_this(), container.weak_from_this(), horizontal, rtl, lo, hi});
      return true;
    }
    auto [lo, hi] = spaceEdges(*v);
    double val = c == Canon::low      ? lo
                 : c == Canon::high   ? hi
                 : c == Canon::center ? (lo + hi) / 2
                                      : hi - lo;
    k += scale * val;
    return true;
  }

  void solve(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    size_t n = 2 * vars.size();
    if (n == 0)
      return;
    System sys(n);
    // The equation of c in this pass, or nothing; content further down that it reads goes to
    // `content`.
    auto equation = [&](const LayoutConstraint& c,
                        std::vector<LayoutSolver::ContentTie>& content) -> std::optional<Equation> {
      auto a = c.firstItem();
      auto b = c.secondItem();
      bool directional = isDirectional(c.firstAttribute()) || isDirectional(c.secondAttribute());
      Equation e{std::vector<double>(n, 0), 0};
      double k1 = 0, k2 = 0;
      if (!term(a.get(), c.firstAttribute(), 1, e.coef, k1, content))
        return std::nullopt;
      double constant = c.constant();
      bool positional = canon(c.firstAttribute(), false) != Canon::size;
      if (b) {
        if (!term(b.get(), c.secondAttribute(), -c.multiplier(), e.coef, k2, content))
          return std::nullopt;
        // A physical (left, right, centre) equation seen from the mirrored side.
        if (rtl && !directional && positional)
          constant = -constant + mirror * (1 - c.multiplier());
      } else if (rtl && !directional && positional) {
        constant = mirror - constant;
      }
      e.rhs = constant - k1 - k2;
      if (std::all_of(e.coef.begin(), e.coef.end(), [](double x) { return x == 0; }))
        return std::nullopt;
      return e;
    };
    // Constraints that sized a view from the content placed here follow the content: they
    // enter after the other constraints that place it.
    std::vector<Equation> following;
    for (auto& c : constraints) {
      if (isHorizontal(c->firstAttribute()) != (axis == Axis::horizontal))
        continue;
      std::vector<LayoutSolver::ContentTie> content;
      auto e = equation(*c, content);
      if (!content.empty()) {
        bool& mark = sizesContainer(*c);
        mark = e && sys.add(std::move(*e));
        if (mark)
          ties.insert(ties.end(), content.begin(), content.end());
        continue;
      }
      if (!e)
        continue;
      if (sizesContainer(*c))
        following.push_back(std::move(*e));
      else
        sys.add(std::move(*e));
    }
    for (auto& e : following)
      sys.add(std::move(e));
    // Intrinsic sizes, then current frames.
    for (size_t i = 0; i < vars.size(); ++i) {
      Size s = vars[i]->intrinsicContentSize();
      double len = axis == Axis::horizontal ? s.width : s.height;
      if (len >= 0) {
        Equation e{std::vector<double>(n, 0), len};
        e.coef[2 * i + 1] = 1;
        e.coef[2 * i] = -1;
        sys.add(std::move(e));
      }
    }
    for (size_t i = 0; i < vars.size(); ++i) {
      auto [lo, hi] = spaceEdges(*vars[i]);
      Equation e1{std::vector<double>(n, 0), hi - lo};
      e1.coef[2 * i + 1] = 1;
      e1.coef[2 * i] = -1;
      sys.add(std::move(e1));
      Equation e2{std::vector<double>(n, 0), lo};
      e2.coef[2 * i] = 1;
      sys.add(std::move(e2));
    }
    for (size_t i = 0; i < vars.size(); ++i) {
      double lo = sys.value(2 * i), hi = sys.value(2 * i + 1);
      if (rtl) {
        double l = mirror - hi;
        hi = mirror - lo;
        lo = l;
      }
      Rect f = vars[i]->frame();
      if (axis == Axis::horizontal)
        vars[i]->setFrame(Rect(lo, f.origin.y, hi - lo, f.size.height));
      else
        vars[i]->setFrame(Rect(f.origin.x, lo, f.size.width, hi - lo));
    }
  }
};

}  // namespace

void LayoutSolver::layoutSubviews(View& parent, const std::set<const View*>& exclude) {
  parent.contentTies_.clear();
  std::vector<View*> vars;
  std::map<const View*, size_t> index;
  for (auto& s : parent.subviews())
    if (!s->translatesAutoresizingMaskIntoConstraints() && !exclude.count(s.get())) {
      index[s.get()] = vars.size();
      vars.push_back(s.get());
    }
  if (vars.empty())
    return;
  // Active equalities that name a subview, held here, above, or by the subviews themselves.
  std::vector<std::shared_ptr<LayoutConstraint>> all;
  std::set<const LayoutConstraint*> seen;
  auto take = [&](const View& holder) {
    for (auto& c : holder.constraints()) {
      if (!c->isActive() || c->relation() != LayoutRelation::equal || seen.count(c.get()))
        continue;
      auto a = c->firstItem();
      auto b = c->secondItem();
      if ((a && index.count(a.get())) || (b && index.count(b.get()))) {
        seen.insert(c.get());
        all.push_back(c);
      }
    }
  };
  for (const View* v = &parent; v; v = v->superview().get())
    take(*v);
  for (auto* v : vars)
    take(*v);
  std::stable_sort(all.begin(), all.end(),
                   [](auto& x, auto& y) { return x->priority() > y->priority(); });
  bool rtl =
      parent.effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft;
  Rect b = layoutArea(parent);
  auto mark = [](LayoutConstraint& c) -> bool& { return c.sizesContainer_; };
  AxisSolver h{parent, Axis::horizontal,    rtl, 2 * b.origin.x + b.size.width, index,
               vars,   parent.contentTies_, mark};
  h.solve(all);
  AxisSolver v{parent, Axis::vertical, false, 0, index, vars, parent.contentTies_, mark};
  v.solve(all);
}

}  // namespace platform::ui

namespace platform::ui {

bool LayoutSolver::contentMoved(const View& parent) {
  for (auto& tie : parent.contentTies_) {
    auto content = tie.content.lock();
    auto container = tie.container.lock();
    if (!content || !container || container->superview().get() != &parent ||
        !content->isDescendantOf(container.get()))
      return true;
    auto [lo, hi] =
        AxisSolver::offsets(parent, *container, *content, tie.horizontal, tie.rightToLeft);
    if (std::abs(lo - tie.low) > 1e-6 || std::abs(hi - tie.high) > 1e-6)
      return true;
  }
  return false;
}

}  // namespace platform::ui
