// PRJMapping: a layout as a table from the objects laid out (views, layers, screens) to their
// PRJRect. Reading a key that has none stores and hands out a new empty rectangle, which the
// caller then fills; apply() gives every key its rectangle, snapped to the pixel grid: a view
// takes the size as its bounds and the position through its centre (its transform and bounds
// origin survive), a layer likewise through its position, a screen through its view. A rectangle
// holding NaN or an infinite number gives the zero rectangle. The convex hull encloses every
// rectangle of the table (not the bounds); an empty table gives a hull of negative width.
//
// Kit views lay out through the toolkit by one convention (PRJProjectableView): mappingInBounds()
// describes the layout for given bounds, layoutSubviews applies it for the view's bounds (nothing
// at zero bounds), and sizeThatFits answers the size of its hull. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "PRJRect.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ritmova {

// What a mapping lays out.
using PRJProjectable = std::variant<std::shared_ptr<platform::ui::View>,
                                    std::shared_ptr<platform::ui::Layer>,
                                    std::shared_ptr<platform::ui::ViewController>>;

class PRJMapping {
 public:
  PRJMapping() = default;
  // nullptr for the zero rectangle; otherwise a mapping whose bounds are the rectangle.
  static std::shared_ptr<PRJMapping> mappingWithBounds(const Rect& bounds);

  const std::optional<PRJRect>& bounds() const { return bounds_; }
  void setBounds(std::optional<PRJRect> b) { bounds_ = std::move(b); }

  // Stores a copy of the rectangle under the key.
  void setObject(const PRJRect& rect, const PRJProjectable& key);
  // The stored rectangle itself; a new empty one is stored when the key has none.
  PRJRect& operator[](const PRJProjectable& key);
  bool contains(const PRJProjectable& key) const { return table_.count(key) > 0; }
  size_t count() const { return table_.size(); }
  std::vector<PRJProjectable> keys() const;

  void apply() const;
  PRJRect convexHull() const;
  std::string description() const;

 private:
  std::optional<PRJRect> bounds_;
  std::map<PRJProjectable, PRJRect> table_;
};

// Applying a rectangle.
void prj_apply(platform::ui::View& view, const PRJRect& rect);
void prj_apply(platform::ui::Layer& layer, const PRJRect& rect);
void prj_apply(platform::ui::ViewController& controller, const PRJRect& rect);
bool rectHasNonNumbers(const Rect& rect);
bool isFloatANonNumber(double value);

// The bounds moved in by the view's safe-area insets.
Rect safeAreaInsetsFrame(const platform::ui::View& view);

// Laying out without a mappingInBounds(): the callback fills an empty mapping for a rectangle of
// the given frame, then the mapping is applied.
using PRJConfiguration = std::function<void(PRJMapping&, PRJRect&)>;
void prj_applyProjectionWithBounds(const Rect& bounds, const PRJConfiguration& configuration);
void prj_applyProjection(const platform::ui::View& view, const PRJConfiguration& configuration);
void prj_applyProjectionWithSize(const platform::ui::View& view,
                                 Size size,
                                 const PRJConfiguration& configuration);

// A rectangle holding only the width and height the view's sizeThatFits answers.
PRJRect fittingRectWithSize(const platform::ui::View& view, Size size);
PRJRect fittingRectWithWidth(const platform::ui::View& view, double width);
PRJRect fittingRect(const platform::ui::View& view);

// The projectable view convention.
class PRJProjectableView : public platform::ui::View {
 public:
  using View::View;
  // The layout for the bounds; nullptr lays out nothing.
  virtual std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const {
    return PRJMapping::mappingWithBounds(bounds);
  }
  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override;

 protected:
  // Views that keep clear of the safe area lay out in safeAreaInsetsFrame().
  bool laysOutInSafeArea_ = false;
};

}  // namespace ritmova
