// TutorialOverlayView: the overlay of one tutorial step over the key window: dimmed ("#21223A" at
// 0.9) except a rounded cut-out around the control the step explains, an arrow beside the cut-out,
// the step's white text and, when asked, a skip button. show() builds it from the control's frame
// in window coordinates (it does not follow later layout) only while the screen on top is of the
// given kind, after taking away an overlay already on the key window; the host adds it to the
// window. Removal: without animation it leaves its superview and tells its delegate. With
// animation it needs the app delegate's window (nothing happens at all without one): the window
// stops taking touches, the overlay fades out over the duration, then leaves its superview, the
// window takes touches again and the delegate is told. A tap anywhere on the overlay and the skip
// button remove it animated over 0.5 s. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "screen/ScreenOverlay.h"
#include "settings/TutorialOverlayManager.h"

namespace platform::ui {
class ViewController;
}

namespace vantaline {

class TutorialOverlayDelegate {
 public:
  virtual ~TutorialOverlayDelegate() = default;
  virtual void didDismissOverlay() {}
  virtual void didDismissOverlayOnSkipTutorialButton() {}
};

// Where the arrow and the text go, relative to the cut-out.
enum class ArrowDirection {
  top,
  topright,
  bottom,
  left,
  bottomCenter,
  centerRight,
  centerLeft,
  center,
  topCenter,
  topLeft,
  topMiddle,
  right,
  bottomLeft,
  topLeftCenter,
  bottomLeftCenter
};

// What an overlay shows besides its target.
struct TutorialOverlayContent {
  std::optional<std::string> title;
  std::optional<std::string> header;
  std::string description;
  double cornerRadius = 0;
  double padding = 0;
  double descriptionStackViewSpacing = 0;
  // Between the cut-out, the arrow and the text.
  double arrowSpacing = 8;
  // The text's leading offset in the topright placement.
  double messageLeading = 0;
  std::string secondDescription;
  ArrowDirection arrowDirection = ArrowDirection::top;
  OverlayTextAlignment alignment = OverlayTextAlignment::left;
  std::string tutorialKey;
  bool showsSkipButton = false;
  // Whether the overlay plays its entrance animation (kept on the overlay as isAnimated).
  bool animated = true;
};

class TutorialOverlayView : public platform::ui::View, public ScreenOverlay {
 public:
  static constexpr double messageSpacing = 20;
  static constexpr double maximumMessageWidth = 300;
  // The text keeps this far from the window's edges.
  static constexpr double screenMargin = 16;
  // The arrow's tip stands at most this far from the cut-out it points at, and at least
  // arrowClearance off it.
  static constexpr double arrowReach = 16;
  static constexpr double arrowClearance = 4;
  // The text's letters stand at most this far from the arrow's stroke.
  static constexpr double messageReach = 26;
  // The chip the text stands on reaches this far beyond its letters, across and down.
  static constexpr double messageChipPaddingX = 12;
  static constexpr double messageChipPaddingY = 9;
  // Skip's chip keeps this far from the cut-out.
  static constexpr double skipCutoutGap = 8;
  // The arrow's image keeps this far from the window's edges.
  static constexpr double arrowMargin = 4;
  // Where it can, the arrow's stroke keeps this far from the screen's texts, so that it never
  // stands against a word of the control it points at; where the screen leaves room, the wider
  // arrowTextRoom.
  static constexpr double arrowTextClearance = 4;
  static constexpr double arrowTextRoom = 8;

  using View::View;

  // The overlay for the step pointing at the target, not yet in a window; none without a key
  // window, while the screen on top is not accepted by onlyIn, or when the target is in no view.
  static std::shared_ptr<TutorialOverlayView> show(
      const std::shared_ptr<platform::ui::View>& pointingAt,
      const std::function<bool(const platform::ui::ViewController&)>& onlyIn,
      const TutorialOverlayContent& content);
  // The same, accepting a screen on top of class T or a subclass of it.
  template <class T>
  static std::shared_ptr<TutorialOverlayView> show(
      const std::shared_ptr<platform::ui::View>& pointingAt,
      const TutorialOverlayContent& content) {
    return show(
        pointingAt,
        [](const platform::ui::ViewController& shown) {
          return dynamic_cast<const T*>(&shown) != nullptr;
        },
        content);
  }
  // A dashboard card's step: the overlay over `pointingAt`, only while the dashboard screen is on
  // top, told to `delegate`, faded in over the window with its own layout left to right and
  // pinned to the window's edges. None when it is not shown.
  static std::shared_ptr<TutorialOverlayView> showOverDashboard(
      const std::shared_ptr<platform::ui::View>& window,
      const std::shared_ptr<platform::ui::View>& pointingAt,
      const TutorialOverlayContent& content,
      const std::shared_ptr<TutorialOverlayDelegate>& delegate);
  // The overlay held there, if any, leaves its superview (telling no delegate) and is let go.
  static void takeAway(std::shared_ptr<TutorialOverlayView>& overlay);
  // Takes every overlay off the key window at once, telling no delegate.
  static void dismissAll();
  // Hides or shows again every overlay on the key window.
  static void setAllHidden(bool hidden);

  ArrowDirection arrowDirection = ArrowDirection::top;
  // The cut-out, in the overlay's (the key window's) coordinates.
  platform::graphics::Rect visibleFrame;
  double padding = 0;
  double descriptionStackViewSpacing = 10;
  double cutoutCornerRadius = 0;
  bool isAnimated = true;
  platform::graphics::Rect pointerArrowFrame;
  std::weak_ptr<TutorialOverlayDelegate> delegate;
  // The parts shown, for hosts and tests.
  std::shared_ptr<platform::ui::View> arrowView;
  std::shared_ptr<platform::ui::View> messageBlock;
  std::shared_ptr<platform::ui::View> skipButton;
  // The chip Skip's title stands on.
  std::shared_ptr<platform::ui::View> skipBacking;
  // Where Skip's title is drawn, in the overlay: its width, and the band above the bottom inset.
  platform::graphics::Rect skipTitleBand() const;
  // The point of the arrow as drawn, in the overlay (the origin without an arrow).
  platform::graphics::Point arrowTip() const;
  // The chip the text stands on when no place beside the arrow is clear of the screen's own
  // texts; none otherwise.
  std::shared_ptr<platform::ui::View> messageBacking;

  // Puts the built overlay up for `delegate`: added to the window transparent and faded in over
  // 0.5 s while the app's window takes no touches, pinned to the window's edges. With
  // keepLeftToRight its own layout is left to right (hosts ask for it in a right-to-left app).
  void present(const std::shared_ptr<platform::ui::View>& window,
               const std::shared_ptr<TutorialOverlayDelegate>& to,
               bool keepLeftToRight);

  void dismiss(bool animated, double duration);
  void dismissAfterSkip(bool animated, double duration);
  // Whether a tap or Skip has begun taking the overlay away: its step is done, though the overlay
  // may still be fading out on the window. A host does not put such a step up again.
  bool isLeaving() const { return leaving_; }
  // The overlay's tap and the skip button.
  void removeOnTap();
  void skipTutorialButtonPressed();
  // Pins the overlay's four edges to the view.
  void pinToEdges(const std::shared_ptr<platform::ui::View>& of);

  // The dimming around the cut-out: the dimming colour as background, masked so that the
  // cut-out (visibleFrame) stays clear.
  void applyDimming();

 private:
  // One place for the arrow: its turn, its frame, how much of the screen's texts its image (its
  // clear margin aside) stands on or near, how much of their letters its stroke paints over, and
  // how much of the texts its stroke stands on or near.
  struct ArrowPlacement {
    platform::graphics::AffineTransform transform;
    platform::graphics::Rect frame;
    double covered = 0;
    double crossed = 0;
    double near = 0;
    // Clear where the other is not; else over fewer letters, then on or near less.
    bool betterThan(const ArrowPlacement& other) const;
  };
  void addPointerArrow(const TutorialOverlayContent& content);
  // The places that aim the arrow's tip at the cut-out from each side it may stand at, inside
  // the window, best first: those clear of the screen's texts in the order of the sides tried,
  // then the others by the texts they cross. Empty when no side leaves room.
  // A place covers a text when the arrow's stroke stands within `clearance` of it.
  std::vector<ArrowPlacement> pointerArrowPlacements(double clearance = arrowTextClearance) const;
  void placePointerArrow(const ArrowPlacement& placement);
  // Keeps the arrow inside the window where no side of the cut-out leaves room for it.
  void keepPointerArrowInside();
  // Builds the step's text (and its header) where the placement puts it, taking away any built
  // before.
  void addMessageBlock(const TutorialOverlayContent& content);
  // Where the text found its place: by the arrow, on the arrow's side of the cut-out but further
  // off, or neither.
  enum class MessageFit { byArrow, onArrowsSide, elsewhere };
  // Keeps the text inside the window's margins, off the cut-out, the arrow and Skip, on the
  // arrow's side of the cut-out and by the arrow, and off the screen's texts where there is room;
  // where there is none it stands on a chip.
  MessageFit fitMessageBlock();
  void addSkipButton();
  // Moves the text off Skip's title when the placement put it there (a cut-out near the top).
  void keepMessageClearOfSkip();
  void backSkipTitle();
  void remove(bool animated, double duration, void (TutorialOverlayDelegate::*message)());

  std::string arrowImageName_;
  std::shared_ptr<platform::ui::View> headerBlock_;
  // Where the screen beneath draws text, in the overlay.
  std::vector<platform::graphics::Rect> textBeneath_;
  // Where the letters of each of those texts stand (a line's letters fall short of its top).
  std::vector<platform::graphics::Rect> lettersBeneath_;
  // Where it draws long lines (traces, a chart's curves), in the overlay.
  std::vector<platform::graphics::Rect> linesBeneath_;
  // Where the controls the target holds show their titles and pictures, in the overlay: a bar of
  // tabs is pointed at by its tabs.
  std::optional<platform::graphics::Rect> controlsShown_;
  // How much of the screen's texts the placed text stands over (on its chip).
  double messageCovers_ = 0;
  bool leaving_ = false;
};

// Pins the view's four edges to the other view's.
void pinEdges(const std::shared_ptr<platform::ui::View>& view,
              const std::shared_ptr<platform::ui::View>& to);

}  // namespace vantaline
