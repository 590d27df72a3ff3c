// ErrorView: the red box that form screens show under a field whose input is wrong: one label,
// `errorLabel`, white "Lato-Regular" 14 on "#D35050" with a 1-point "#BF1919" border and rounded
// corners, wrapped over as many lines as it needs, 10 points from the sides and 8 above and below.
// The vertical spacing yields (priority 999), so a screen may collapse the box to a height of 0.
// Screens show and hide the box themselves. Make it with create() (scenes do, by class name), or
// with createInFrame() on a screen that places the box by its frame rather than by constraints.
// A box placed by its frame grows downwards to its whole message when it lays out, so a screen that
// gives it one line's height still shows a message that wraps (a longer language's) whole.
//
// installAlertControllerRotation: the rotation rule of every system alert and action sheet: all
// four orientations, rotating only on a pad. The app installs it once at start.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class ErrorView : public platform::ui::View {
 public:
  static constexpr double labelFontSize = 14;
  static constexpr double horizontalSpacing = 10;
  static constexpr double verticalSpacing = 8;

  static std::shared_ptr<ErrorView> create(platform::ui::Rect frame = {});
  // A box that keeps the frame it is given (and any frame its screen sets later): its superview's
  // constraint pass leaves it alone instead of sizing it from its label.
  static std::shared_ptr<ErrorView> createInFrame(platform::ui::Rect frame);

  ErrorView();
  explicit ErrorView(platform::ui::Rect frame);

  // The height that shows the whole message in a box of the given width (the label 10 points in
  // from each side, 8 above and below), and at least `minimum`.
  double heightFitting(double width, double minimum) const;

  // Styles the box and the label and pins the label inside (called by create()).
  void setupView();
  // Replaces the label's constraints: "H:|-(spacing)-[view]-(spacing)-|" with the given spacing and
  // "V:|-(spacing@999)-[view]-(spacing@999)-|" with 8. A second call replaces the first one's pins.
  void layoutErrorLabel(double horizontalSpacing);

  void layoutSubviews() override;

  std::shared_ptr<platform::ui::Label> errorLabel;

 private:
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> labelPins_;
};

void installAlertControllerRotation();

}  // namespace vantaline
