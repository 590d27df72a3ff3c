// PRJLinearLayout and PRJGridLayout: fill a PRJMapping for a group of views at once.
// A linear run places its elements one after the other along an axis: a view at the size it
// fits (keeping a width or height already fixed in the mapping), a number as a fixed gap, "-" as
// a spring that shares the free space with the other springs (never below 0: a run that does not
// fit overflows), a nested list as a run across this one, anything else as nothing. It answers
// the rectangle enclosing the run: along the axis from the rectangle's start to the final
// position, across it the extent of the run's views. A grid places title and detail views in two
// aligned columns of equal row height; a "-" detail gives its title the whole width.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "PRJMapping.h"
#include "platform/ui/Label.h"

namespace ritmova {

using PRJLayoutDirection = int32_t;
inline constexpr PRJLayoutDirection PRJLayoutDirectionHorizontal = 0;
inline constexpr PRJLayoutDirection PRJLayoutDirectionVertical = 1;

using PRJLayoutJustify = int32_t;
inline constexpr PRJLayoutJustify PRJLayoutJustifyLeading = 0;
inline constexpr PRJLayoutJustify PRJLayoutJustifyCenter = 1;
inline constexpr PRJLayoutJustify PRJLayoutJustifyTrailing = 2;

// The spring of a run, and a grid row without a detail view.
inline constexpr const char* PRJGridIgnoreView = "-";

// One element of a run: nothing (an absent optional view), a view, a gap, a string ("-": a
// spring) or a nested run.
struct PRJElement {
  using Nested = std::vector<PRJElement>;
  std::variant<std::monostate, std::shared_ptr<platform::ui::View>, double, std::string, Nested>
      value;

  PRJElement() = default;
  PRJElement(std::nullptr_t) {}
  template <class V,
            class = std::enable_if_t<
                std::is_convertible_v<std::shared_ptr<V>, std::shared_ptr<platform::ui::View>>>>
  PRJElement(std::shared_ptr<V> view) {
    if (view)
      value = std::shared_ptr<platform::ui::View>(std::move(view));
  }
  PRJElement(double gap) : value(gap) {}
  PRJElement(int gap) : value(double(gap)) {}
  PRJElement(const char* text) : value(std::string(text)) {}
  PRJElement(std::string text) : value(std::move(text)) {}
  PRJElement(Nested run) : value(std::move(run)) {}

  std::shared_ptr<platform::ui::View> view() const;
  bool isSpring() const;
};

class PRJLinearLayout {
 public:
  // nullopt (and nothing written) without a mapping.
  static std::optional<PRJRect> layoutElements(const std::vector<PRJElement>& elements,
                                               PRJMapping* mapping,
                                               const PRJRect& rect,
                                               PRJLayoutDirection direction,
                                               PRJLayoutJustify justify);
  static Size calculateSizeForView(const std::shared_ptr<platform::ui::View>& view,
                                   PRJMapping& mapping,
                                   const PRJRect& rect);
};

class PRJGridLayout {
 public:
  // A row whose detail is missing (a detail list shorter than the titles) counts as "-".
  static void layoutTitleLabels(const std::vector<PRJElement>& titles,
                                const std::vector<PRJElement>& details,
                                double verticalSpacing,
                                double horizontalSpacing,
                                PRJMapping& mapping,
                                const PRJRect& rect);
  static double maxHeightFromLabels(const std::vector<std::shared_ptr<platform::ui::View>>& labels,
                                    const PRJRect& rect);
  static double maxWidthFromLabels(const std::vector<std::shared_ptr<platform::ui::View>>& views,
                                   const PRJRect& rect);
  static double boundingHeightForLabel(const platform::ui::Label& label);
};

}  // namespace ritmova
