// View extensions: what nearly every screen and view uses.
//  - Nib loading: the nib named N is the main bundle's "N.nib"; the result is its first top-level
//    object when that is a view (none otherwise). A missing nib is a programming error.
//  - Layer properties read and written through the view's layer; roundCorners also clips.
//  - drawDashedLine: one "DashedTopLine" shape layer (a new call replaces it), fixed to the
//    view's frame at the call; dashes 2/2 vertical (a diagonal over the bounds), 4/4 horizontal
//    (along the top edge).
//  - startRotationAnimation: one endless "transform.rotation" animation under the key, each turn
//    from 0 to 2π; a new start replaces the running one and begins at 0.
//  - asImage: the view drawn in its bounds.
//  - padHorizontalMargin: on a tablet, the side margin that leaves `widthFraction` of the main
//    screen's width to the content; elsewhere `defaultMargin`.
//  - mirroredForLayoutDirection: a frame placed from the left of a container `containerWidth`
//    wide, placed as far from its right edge instead under the forced right-to-left appearance
//    (the leading side is the right there); unchanged otherwise.
//  - mirrorSubviewsForLayoutDirection: under the forced right-to-left appearance, every subview
//    of a container laid out in frames from the left (a nib drawn left to right) placed as far
//    from the right edge as it stood from the left, its flexible side margin on the other side
//    (a view without flexible side margins keeps its right margin instead of its left), a label
//    set flush left or right set flush to the other side, and so on down through plain container
//    views (the parts of other views are left to their own
//    layout; constraints that place a view go on placing it). Unchanged otherwise. Once per
//    loaded view.
//  - heightForLabel: the height a word-wrapped label of that width needs.
//  - stackLabelsFromTop: the labels one under another from the first one's top, each as tall as
//    its text wraps to, `gap` apart; a label without text takes no room.
//  - announceForAccessibilityAfterDelay: the screen-reader announcement 3 s later on the main
//    queue (not cancellable).
//  - centreItemHorizontally: the strip scrolled so that the item's middle is at the strip's, as
//    far as its content reaches; nothing for an item the layout does not know.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/UiTypes.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

// The main screen is a tablet's; a phone's.
bool mainScreenIsPad();
bool mainScreenIsPhone();
// The orientation is landscape left or right; the status bar's is.
bool isLandscapeOrientation(platform::ui::InterfaceOrientation orientation);
bool statusBarIsLandscape();

// Loaded with `owner` as the file's owner.
std::shared_ptr<platform::ui::View> loadViewFromNib(platform::ui::View& owner,
                                                    const std::string& name);
// The nib named after the owner's class (the part after the last ".").
std::shared_ptr<platform::ui::View> loadViewFromNib(platform::ui::View& owner);
// The nib of that class name, without an owner; the view's background becomes the colour, white
// when none is given.
std::shared_ptr<platform::ui::View> loadFromNib(
    const std::string& className,
    std::optional<platform::graphics::Color> backgroundColor = std::nullopt);

double cornerRadius(const platform::ui::View& view);
void setCornerRadius(platform::ui::View& view, double radius);
double borderWidth(const platform::ui::View& view);
void setBorderWidth(platform::ui::View& view, double width);
std::optional<platform::graphics::Color> borderColor(const platform::ui::View& view);
void setBorderColor(platform::ui::View& view, std::optional<platform::graphics::Color> color);
double shadowRadius(const platform::ui::View& view);
void setShadowRadius(platform::ui::View& view, double radius);
double shadowOpacity(const platform::ui::View& view);
void setShadowOpacity(platform::ui::View& view, double opacity);
platform::ui::Size shadowOffset(const platform::ui::View& view);
void setShadowOffset(platform::ui::View& view, platform::ui::Size offset);
std::optional<platform::graphics::Color> shadowColor(const platform::ui::View& view);
void setShadowColor(platform::ui::View& view, std::optional<platform::graphics::Color> color);

// Clips to the bounds with the radius; the border only when the width is above 0.
void roundCorners(platform::ui::View& view,
                  double radius,
                  double borderWidth,
                  const platform::graphics::Color& borderColor);
void centreItemHorizontally(platform::ui::CollectionView& strip, int item, bool animated);
void drawDashedLine(platform::ui::View& view,
                    const platform::graphics::Color& color,
                    bool isVertical);
void startRotationAnimation(platform::ui::View& view, const std::string& key, double duration);
platform::graphics::Image asImage(platform::ui::View& view);

// The default side margin of the screens whose side spaces follow padHorizontalMargin: none.
inline constexpr double defaultSideMargin = 0;
double padHorizontalMargin(double widthFraction, double defaultMargin);
// Each constraint's constant becomes padHorizontalMargin(widthFraction, defaultMargin); one that
// has it already is left alone, so that a layout pass applying the margins asks for no further
// pass. True when a constant changed.
bool applyPadHorizontalMargin(
    const std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>& constraints,
    double widthFraction,
    double defaultMargin);
platform::ui::Rect mirroredForLayoutDirection(const platform::ui::Rect& frame,
                                              double containerWidth);
void mirrorSubviewsForLayoutDirection(platform::ui::View& container);
double heightForLabel(const std::string& text, const platform::graphics::Font& font, double width);
void stackLabelsFromTop(const std::vector<std::shared_ptr<platform::ui::Label>>& labels,
                        double gap);
void announceForAccessibilityAfterDelay(const std::string& text);

}  // namespace vantaline
