// LayoutSolver: computes the frames of a view's subviews from the active equality constraints
// that involve them. Each axis is one linear system whose unknowns are the subviews' two edges;
// constraints enter in order of priority (required first, then by declaration) and one that
// contradicts or repeats what is already fixed is passed over. Then come the intrinsic sizes of
// labels, buttons and other views that have one, and last each subview's current frame, so a
// view the constraints do not place keeps its frame (and a view placed on one edge only keeps
// its size). Inequalities are ignored. Leading and trailing follow the superview's layout
// direction: under right-to-left the axis is solved mirrored. Subviews that translate their
// autoresizing mask into constraints are not moved; they count as fixed.
//
// A view further down (inside a subview) enters its subview's pass where it is in the
// subview's coordinates: it moves with the subview, at the place it has now. A constraint that
// places or sizes a subview from such content ("container.bottom = content.bottom") is recorded;
// where it comes again, in the pass that places the content, it enters after the other
// constraints there (before intrinsic sizes and current frames): the container's edge is the one
// that follows, so the content's own size is not overruled by the container's old one. Once the
// content has settled, View::layoutIfNeeded runs the container's superview again if the content
// moved within the container, so that all these constraints hold together.
#pragma once

#include <memory>
#include <set>

namespace platform::ui {

class View;

class LayoutSolver {
 public:
  static void layoutSubviews(View& parent, const std::set<const View*>& exclude = {});

  // A view inside `container` (a subview of the solved parent) whose place along one axis sized
  // the container in the parent's last pass: where it was in the container's solving space.
  struct ContentTie {
    std::weak_ptr<View> content;
    std::weak_ptr<View> container;
    bool horizontal = false;
    bool rightToLeft = false;
    double low = 0;
    double high = 0;
  };
  // Whether content that sized one of parent's subviews in its last pass has moved since.
  static bool contentMoved(const View& parent);
};

}  // namespace platform::ui
