// ScreenAudit: checks a laid-out view tree for what a person would see as a fault, as the
// platforms' accessibility audits do:
//  - contrast: text against the colour drawn behind it (read from a rendering of the tree), at
//    least 4.5:1, or 3:1 for text of 18 pt, or 14 pt bold, and larger (relative luminance);
//  - clippedText: a label whose text does not fit its frame (cut or truncated) although it does
//    not ask for head or middle truncation; hiddenText: a text mostly covered by an opaque view
//    drawn after it;
//  - overlappingText: two visible texts whose drawn rectangles intersect (a text over a layer
//    that dims the page, a tour step's, is not read into the dimmed page's text);
//  - touchTarget: a control under 44 x 44 pt that is not inside a larger touchable row or view
//    (a touch area larger than the frame counts as far as the superviews let touches through;
//    a control under a screen presented over it, a pop-up's backdrop, is not judged there);
//  - deadControl: a visible, enabled button or switch that sends no action and has no gesture
//    that takes its touch (a control wholly under a control drawn over it that takes the finger,
//    a title under the tap area of its row, is judged by that control, for this and for size);
//  - emptyImage: a visible, sized image view without an image; blurredImage: a bitmap drawn at
//    more than twice its pixel size on the screen's scale;
//  - rawText: a localisation key shown as text, "(null)", "nan" or "inf", or a number with more
//    than two decimals; a label whose letters no installed font draws (missing-glyph boxes).
// Only what is on screen counts: views hidden, transparent, or clipped away by an ancestor or the
// window are skipped. Callable from any test: auditScreen() on the screens a person sees.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class View;

enum class AuditKind {
  contrast,
  clippedText,
  hiddenText,
  overlappingText,
  touchTarget,
  deadControl,
  emptyImage,
  blurredImage,
  rawText,
};

// "contrast", "clipped-text", ...; nullopt for an unknown name.
std::string auditKindName(AuditKind kind);
std::optional<AuditKind> auditKindNamed(const std::string& name);

struct AuditFinding {
  AuditKind kind;
  // The view, as a person would point at it: its class and its text, or its class inside the
  // nearest ancestor of a class of its own.
  std::string view;
  // What is wrong, with the measures ("1.0:1, needs 4.5:1", "text 212 pt wide in 180 pt").
  std::string detail;
  friend bool operator==(const AuditFinding&, const AuditFinding&) = default;
};

struct AuditOptions {
  // True for a text that is a localisation key whose text is something else; without it a key
  // is recognised by its form (words joined by underscores).
  std::function<bool(const std::string&)> isLocalizationKey;
  // The points-per-pixel scale bitmaps are judged against; 0: the main screen's.
  double screenScale = 0;
  // A rendering of the windows (as snapshotImage() draws them) to read the colours behind text
  // from; without one the audit draws the tree itself.
  const graphics::Image* rendering = nullptr;
};

// The views a person sees: the top presented screen of every visible window (and what it
// presents over a screen it leaves visible), plus the windows' pop-ups, highest last. A pop-up
// or presented screen that spreads over the whole screen (a dimmed background) leaves out what
// lies under it.
std::vector<std::shared_ptr<View>> visibleScreenRoots();

// Audits the trees under `roots` (in drawing order, later drawn over earlier), as laid out now.
std::vector<AuditFinding> auditViews(const std::vector<std::shared_ptr<View>>& roots,
                                     const AuditOptions& options = {});
// auditViews(visibleScreenRoots()).
std::vector<AuditFinding> auditScreen(const AuditOptions& options = {});

// The contrast ratio of two opaque colours by relative luminance, from 1 to 21.
double contrastRatio(const Color& a, const Color& b);
// The text's first fault of kind rawText, or nullopt.
std::optional<std::string> rawTextFault(const std::string& text,
                                        const std::function<bool(const std::string&)>& isKey = {});

}  // namespace platform::ui
