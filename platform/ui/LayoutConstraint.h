// LayoutConstraint: one equation between two views' attributes, item1.attr1 = multiplier *
// item2.attr2 + constant (or item1.attr1 = constant without a second item), with a priority and an
// active flag that screens change and tests read. Activating a constraint hands it to the nearest
// common ancestor of its items (the item itself when it has no second item); deactivating takes
// it back. Inequalities are kept and reported but the solver does not use them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform::ui {

class View;

enum class LayoutAttribute {
  notAnAttribute = 0,
  left = 1,
  right = 2,
  top = 3,
  bottom = 4,
  leading = 5,
  trailing = 6,
  width = 7,
  height = 8,
  centerX = 9,
  centerY = 10,
  lastBaseline = 11,
  firstBaseline = 12,
};

enum class LayoutRelation { lessThanOrEqual = -1, equal = 0, greaterThanOrEqual = 1 };

namespace LayoutPriority {
inline constexpr float required = 1000;
inline constexpr float defaultHigh = 750;
inline constexpr float defaultLow = 250;
}  // namespace LayoutPriority

class LayoutConstraint : public Object, public std::enable_shared_from_this<LayoutConstraint> {
 public:
  // An inactive constraint; activate it with setActive(true) or activate().
  static std::shared_ptr<LayoutConstraint> create(const std::shared_ptr<View>& first,
                                                  LayoutAttribute firstAttribute,
                                                  LayoutRelation relation,
                                                  const std::shared_ptr<View>& second,
                                                  LayoutAttribute secondAttribute,
                                                  double multiplier = 1,
                                                  double constant = 0);
  // first.attribute == constant.
  static std::shared_ptr<LayoutConstraint> constant(const std::shared_ptr<View>& first,
                                                    LayoutAttribute attribute,
                                                    double constant);

  // The constraints a visual format describes, inactive, in the order of the format. Read: an
  // optional "H:" or "V:" (horizontal when absent), "|" for the superview at either end, one view
  // "[name]" or "[name(size)]" from `views`, and connections "-" (the standard 8 points), "-n-"
  // or "-(n)-"; each number is a literal or a name of `metrics`, with an optional "@priority"
  // (again a literal or a metric). Horizontal edges are leading and trailing. A format outside
  // this, an unknown name, or "|" for a view without a superview throws
  // "NSInvalidArgumentException".
  static std::vector<std::shared_ptr<LayoutConstraint>> constraintsWithVisualFormat(
      const std::string& format,
      const std::map<std::string, double>& metrics,
      const std::map<std::string, std::shared_ptr<View>>& views);

  static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

  std::shared_ptr<View> firstItem() const { return first_.lock(); }
  std::shared_ptr<View> secondItem() const { return second_.lock(); }
  LayoutAttribute firstAttribute() const { return firstAttribute_; }
  LayoutAttribute secondAttribute() const { return secondAttribute_; }
  LayoutRelation relation() const { return relation_; }
  double multiplier() const { return multiplier_; }

  double constant() const { return constant_; }
  void setConstant(double c);
  float priority() const { return priority_; }
  void setPriority(float p);
  bool isActive() const { return active_; }
  void setActive(bool active);

  std::string identifier;

  LayoutConstraint(const std::shared_ptr<View>& first,
                   LayoutAttribute firstAttribute,
                   LayoutRelation relation,
                   const std::shared_ptr<View>& second,
                   LayoutAttribute secondAttribute,
                   double multiplier,
                   double constant);

 private:
  friend class View;
  friend class LayoutSolver;
  void markLayout();

  std::weak_ptr<View> first_;
  std::weak_ptr<View> second_;
  LayoutAttribute firstAttribute_;
  LayoutAttribute secondAttribute_;
  LayoutRelation relation_;
  double multiplier_;
  double constant_;
  float priority_ = LayoutPriority::required;
  bool active_ = false;
  std::weak_ptr<View> holder_;
  // The last pass that could use it placed a view's edge from content inside that view.
  bool sizesContainer_ = false;
};

}  // namespace platform::ui
