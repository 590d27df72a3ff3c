// LayoutSolver: computes the frames of a view's subviews from the active equality constraints
// that involve them. Each axis is one linear system whose unknowns are the subviews' two edges;
// constraints enter in order of priority (required first, then by declaration) and one that
// contradicts or repeats what is already fixed is passed over. Then come the intrinsic sizes of
// labels, buttons and other views that have one, and last each subview's current frame, so a
// view the constraints do not place keeps its frame (and a view placed on one edge only keeps
// its size). Inequalities are ignored. Leading and trailing follow the superview's layout
// direction: under right-to-left the axis is solved mirrored. Subviews that translate their
// autoresizing mask into constraints are not moved; they count as fixed.
#pragma once

#include <set>

namespace platform::ui {

class View;

class LayoutSolver {
 public:
  static void layoutSubviews(View& parent, const std::set<const View*>& exclude = {});
};

}  // namespace platform::ui
