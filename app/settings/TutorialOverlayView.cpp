#include "settings/TutorialOverlayView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "region/AppIconsManager.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace tutorialoverlay {

using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Size;

bool onPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

// The phone's layout direction, or the app's own when its language is written right to left (the
// bars are mirrored then, and Skip keeps to the leading corner, clear of their trailing items).
bool forcedRightToLeft() {
  return platform::ui::View::defaultLayoutDirection() ==
             platform::ui::UserInterfaceLayoutDirection::rightToLeft ||
         platform::ui::View::defaultSemanticContentAttribute() ==
             platform::ui::SemanticContentAttribute::forceRightToLeft;
}

// Where the status bar (or the notch's strip) ends on the key window: the arrow and the text
// stay below it.
double safeTop() {
  auto window = platform::ui::Application::shared().keyWindow();
  return window ? std::max(0.0, window->safeAreaInsetsOfScreen().top) : 0.0;
}

// A rectangle whose corners are quarter ellipses of the two radii (square when either is 0).
platform::graphics::Path ellipticalRoundedRect(const Rect& r, double rx, double ry) {
  platform::graphics::Path path;
  if (rx <= 0 || ry <= 0) {
    path.addRect(r);
    return path;
  }
  constexpr double k = 0.5522847498;  // control-point distance of a quarter circle
  const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  path.moveTo({x0 + rx, y0});
  path.lineTo({x1 - rx, y0});
  path.addCurve({x1, y0 + ry}, {x1 - rx + k * rx, y0}, {x1, y0 + ry - k * ry});
  path.lineTo({x1, y1 - ry});
  path.addCurve({x1 - rx, y1}, {x1, y1 - ry + k * ry}, {x1 - rx + k * rx, y1});
  path.lineTo({x0 + rx, y1});
  path.addCurve({x0, y1 - ry}, {x0 + rx - k * rx, y1}, {x0, y1 - ry + k * ry});
  path.lineTo({x0, y0 + ry});
  path.addCurve({x0 + rx, y0}, {x0, y0 + ry - k * ry}, {x0 + rx - k * rx, y0});
  path.closePath();
  return path;
}

std::shared_ptr<platform::ui::Label> makeLabel(const std::string& text,
                                               const platform::graphics::Font& font,
                                               OverlayTextAlignment alignment) {
  auto label = std::make_shared<platform::ui::Label>();
  label->setText(text);
  label->setFont(font);
  label->setTextColor(platform::graphics::Color::whiteColor());
  label->setNumberOfLines(0);
  label->setTextAlignment(static_cast<platform::graphics::TextAlignment>(alignment));
  return label;
}

// Stacks the labels top to bottom in a block of the width; spacings[i] follows label i.
std::shared_ptr<platform::ui::View> stackLabels(
    const std::vector<std::shared_ptr<platform::ui::Label>>& labels,
    const std::vector<double>& spacings,
    double width) {
  auto block = std::make_shared<platform::ui::View>();
  double y = 0;
  for (size_t i = 0; i < labels.size(); ++i) {
    const double height = labels[i]->sizeThatFits({width, 10000}).height;
    labels[i]->setFrame({0, y, width, height});
    block->addSubview(labels[i]);
    y += height;
    if (i + 1 < labels.size())
      y += spacings[i];
  }
  block->setFrame({0, 0, width, y});
  return block;
}

bool overlapping(const Rect& a, const Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Lays the block's labels out again, top to bottom, at the new width; the spaces between them
// stay. Returns the block's new height.
double restackLabels(platform::ui::View& block, double width) {
  double y = 0;
  double previousBottom = 0;
  bool first = true;
  for (const auto& subview : block.subviews()) {
    const auto old = subview->frame();
    const double gap = first ? 0 : old.minY() - previousBottom;
    previousBottom = old.maxY();
    const double height = subview->sizeThatFits({width, 10000}).height;
    y += gap;
    subview->setFrame({0, y, width, height});
    y += height;
    first = false;
  }
  return y;
}

// Where an arrow image points, before any turn: its point as fractions of the image, and the way
// it points (the glyphs leave a sixth of the image clear around the stroke).
struct ArrowShape {
  Point tip;
  Point direction;
};

ArrowShape arrowShape(const std::string& imageName) {
  if (imageName == "TutorialDownArrow")
    return {{0.5, 0.83}, {0, 1}};
  if (imageName == "TutorialLeftArrow")
    return {{0.17, 0.5}, {-1, 0}};
  if (imageName == "TutorialRightArrow")
    return {{0.83, 0.5}, {1, 0}};
  return {{0.79, 0.21}, {M_SQRT1_2, -M_SQRT1_2}};
}

Point turned(const platform::graphics::AffineTransform& t, Point p) {
  return {t.a * p.x + t.c * p.y, t.b * p.x + t.d * p.y};
}

// The transform drawn mirrored left to right and/or top to bottom.
platform::graphics::AffineTransform mirrored(platform::graphics::AffineTransform t,
                                             bool leftToRight,
                                             bool topToBottom) {
  if (leftToRight) {
    t.a = -t.a;
    t.c = -t.c;
    t.tx = -t.tx;
  }
  if (topToBottom) {
    t.b = -t.b;
    t.d = -t.d;
    t.ty = -t.ty;
  }
  return t;
}

// The arrow's point from its frame's origin, for an image of the size drawn with the transform
// (which turns about the frame's centre).
Point tipOffset(const ArrowShape& shape, Size a, const platform::graphics::AffineTransform& t) {
  const Point centre{a.width / 2, a.height / 2};
  const Point q = turned(t, {shape.tip.x * a.width - centre.x, shape.tip.y * a.height - centre.y});
  return {centre.x + q.x, centre.y + q.y};
}

// The painted stroke of an arrow in its frame.
Rect arrowInk(const Rect& frame) {
  return frame.insetBy(frame.width() * 0.17, frame.height() * 0.17);
}

// One straight piece of an arrow's stroke, in the overlay.
struct StrokeSegment {
  Point from;
  Point to;
};

// The arrow's stroke as its glyph paints it, in the frame drawn with the transform: the shaft from
// the tail to the point and the two barbs of the head, each turned 45 degrees off the shaft. (A
// slanted glyph's shaft runs corner to corner and its barbs are shorter.)
std::vector<StrokeSegment> arrowStroke(const ArrowShape& shape,
                                       const Rect& frame,
                                       const platform::graphics::AffineTransform& t) {
  const Size a = frame.size;
  const bool slanted = std::abs(shape.direction.x) > 0.3 && std::abs(shape.direction.y) > 0.3;
  const double shaft = slanted ? 0.834 : 0.667;
  const double barb = slanted ? 0.417 : 0.47;
  const Point d = shape.direction;
  const Point back{-d.x, -d.y};
  const Point tail{shape.tip.x - d.x * shaft, shape.tip.y - d.y * shaft};
  const Point barbs[2] = {{(back.x - back.y) * M_SQRT1_2, (back.x + back.y) * M_SQRT1_2},
                          {(back.x + back.y) * M_SQRT1_2, (back.y - back.x) * M_SQRT1_2}};
  // From fractions of the image to the overlay, turned about the frame's centre.
  auto place = [&](Point fraction) {
    const Point q =
        turned(t, {fraction.x * a.width - a.width / 2, fraction.y * a.height - a.height / 2});
    return Point{frame.minX() + a.width / 2 + q.x, frame.minY() + a.height / 2 + q.y};
  };
  std::vector<StrokeSegment> segments{{place(tail), place(shape.tip)}};
  for (const auto& way : barbs)
    segments.push_back(
        {place(shape.tip), place({shape.tip.x + way.x * barb, shape.tip.y + way.y * barb})});
  return segments;
}

// Half the width of an arrow glyph's stroke, for its frame.
double arrowStrokeHalfWidth(const Rect& frame) {
  return std::min(frame.width(), frame.height()) / 24;
}

// How much of the rectangles the arrow's stroke, standing `clearance` off them, paints over: the
// length of stroke within that reach of each, times the stroke's width.
double strokeOverlap(const std::vector<StrokeSegment>& stroke,
                     double halfWidth,
                     double clearance,
                     const std::vector<Rect>& others) {
  double area = 0;
  for (const auto& other : others) {
    const auto reach = other.insetBy(-(halfWidth + clearance), -(halfWidth + clearance));
    for (const auto& segment : stroke)
      area +=
          platform::graphics::segmentInRect(segment.from, segment.to, reach).length * 2 * halfWidth;
  }
  return area;
}

double overlapArea(const Rect& a, const std::vector<Rect>& others) {
  double area = 0;
  for (const auto& other : others) {
    const auto common = a.intersection(other);
    area += common.width() * common.height();
  }
  return area;
}

// The height of a text's capitals, in ems.
constexpr double capitalHeight = 0.72;

// Calls `visit` with every shown view from `view` down, with the part of `into`'s coordinates its
// clipping ancestors let show; hidden views, transparent ones and overlays are left out with all
// they hold.
template <class Visit>
void forEachShown(const platform::ui::View& view,
                  const platform::ui::View& into,
                  Rect clip,
                  const Visit& visit) {
  if (view.isHidden() || view.alpha() <= 0.01 || dynamic_cast<const ScreenOverlay*>(&view))
    return;
  if (view.clipsToBounds()) {
    clip = clip.intersection(view.convertRectTo(view.bounds(), &into));
    if (clip.isEmpty())
      return;
  }
  visit(view, clip);
  for (const auto& subview : view.subviews())
    forEachShown(*subview, into, clip, visit);
}

// Draws the layers under `layer` (a view's added layers; its subviews keep their own) into
// `context`, in `layer`'s space.
void drawSublayers(const platform::ui::Layer& layer, platform::graphics::GraphicsContext& context) {
  for (const auto& sublayer : layer.sublayers()) {
    if (!sublayer || sublayer->hidden)
      continue;
    sublayer->drawInContext(context);
    context.saveGState();
    const auto inner = sublayer->bounds();
    context.translateBy(sublayer->frame.minX() - inner.minX(),
                        sublayer->frame.minY() - inner.minY());
    drawSublayers(*sublayer, context);
    context.restoreGState();
  }
}

// The colour a view stands on: that of the nearest view around it filled with an opaque one.
std::optional<platform::graphics::Color> backdropColor(const platform::ui::View& view) {
  for (auto around = view.superview(); around; around = around->superview())
    for (const auto& color : {around->backgroundColor(), around->layer()->backgroundColor})
      if (color && !color->pattern && color->alpha > 0.95)
        return color;
  return std::nullopt;
}

// Whether the button draws a box of its own around its title and image: a background image, a
// border, or a background colour that shows against what the button stands on (a white button
// on a white page shows none).
bool drawsItsBox(const platform::ui::Button& button) {
  const auto visible = [](const std::optional<platform::graphics::Color>& color) {
    return color && color->alpha > 0.05;
  };
  const auto backdrop = backdropColor(button);
  const auto shows = [&](const std::optional<platform::graphics::Color>& color) {
    if (!visible(color))
      return false;
    if (!backdrop || color->pattern)
      return true;
    const double apart =
        std::max({std::abs(color->red - backdrop->red), std::abs(color->green - backdrop->green),
                  std::abs(color->blue - backdrop->blue)});
    return apart * color->alpha > 0.02;
  };
  const auto& layer = *button.layer();
  return button.backgroundImageForState(static_cast<platform::ui::ControlState>(button.state())) ||
         shows(button.backgroundColor()) || shows(layer.backgroundColor) ||
         (layer.borderWidth > 0 && visible(layer.borderColor));
}

// Where the view and those within it draw text, and where small controls and icons stand (a bar's
// help button), in `into`'s coordinates, cut to what their clipping ancestors show; overlays are
// left out. With `lines`, also where they draw long lines (traces, a chart's curves).
void collectTexts(const platform::ui::View& view,
                  const platform::ui::View& into,
                  Rect clip,
                  std::vector<Rect>& out,
                  std::vector<Rect>* lines = nullptr,
                  std::vector<Rect>* letters = nullptr) {
  forEachShown(view, into, clip, [&](const platform::ui::View& shown, const Rect& visible) {
    // `inked`: where the letters themselves stand, when that is less than `rect`.
    auto add = [&](const Rect& rect, std::optional<Rect> inked = std::nullopt) {
      const auto part = shown.convertRectTo(rect, &into).intersection(visible);
      if (part.isEmpty())
        return;
      out.push_back(part);
      if (letters) {
        const auto ink = inked ? shown.convertRectTo(*inked, &into).intersection(visible) : part;
        letters->push_back(ink.isEmpty() ? part : ink);
      }
    };
    const auto size = shown.bounds().size;
    const bool small = size.width <= 160 && size.height <= 64;
    if (auto label = dynamic_cast<const platform::ui::Label*>(&shown)) {
      const auto drawn = label->drawnTextRect();
      if (!drawn.isEmpty()) {
        // The first line's letters rise to the capitals' height, short of the line's ascender.
        const auto font = label->font();
        const double scale = label->fontScaleForWidth(label->bounds().width());
        const double above = std::clamp(
            (font.ascender() - capitalHeight * font.pointSize()) * scale, 0.0, drawn.height() / 2);
        add(drawn, Rect(drawn.minX(), drawn.minY() + above, drawn.width(), drawn.height() - above));
      }
    } else if (auto button = dynamic_cast<const platform::ui::Button*>(&shown);
               button && small && drawsItsBox(*button)) {
      // A button with a box of its own stands where its box is; one without it stands where its
      // title and image do, which are visited in their turn.
      add(shown.bounds());
    } else if (auto image = dynamic_cast<const platform::ui::ImageView*>(&shown);
               image && image->image() && small) {
      add(shown.bounds());
    } else {
      // A view that draws its own texts (a chart's bar labels and bubbles, its axes).
      const auto b = shown.bounds();
      platform::graphics::RecordingContext drawing(b.size);
      drawing.translateBy(-b.minX(), -b.minY());
      const_cast<platform::ui::View&>(shown).draw(drawing, b);
      for (const auto& op : drawing.operations(platform::graphics::OperationKind::drawText))
        if (op.text.find_first_not_of(" \t\n") != std::string::npos && op.color.alpha > 0.05)
          if (const Rect r = op.visibleBounds; !r.isEmpty())
            add(Rect(r.minX() + b.minX(), r.minY() + b.minY(), r.width(), r.height()));
      // Its long drawn lines (a trace, a chart's curve), its own or its layers', which show
      // through letters as text does; a frame or a grid line is a path of a few elements.
      if (lines) {
        drawSublayers(*shown.layer(), drawing);
        for (const auto& op : drawing.operations(platform::graphics::OperationKind::stroke))
          if (op.pathElements >= 12 && op.color.alpha > 0.05)
            if (const Rect r = op.visibleBounds; !r.isEmpty()) {
              const auto part = shown.convertRectTo(
                  Rect(r.minX() + b.minX(), r.minY() + b.minY(), r.width(), r.height()), &into);
              if (const auto seen = part.intersection(visible); !seen.isEmpty())
                lines->push_back(seen);
            }
      }
    }
  });
}

// Where the view and those within it have their controls (buttons and other controls, list and
// grid cells), in `into`'s coordinates, cut to what their clipping ancestors show; overlays are
// left out.
void collectControls(const platform::ui::View& view,
                     const platform::ui::View& into,
                     Rect clip,
                     std::vector<Rect>& out) {
  forEachShown(view, into, clip, [&](const platform::ui::View& shown, const Rect& visible) {
    if (!dynamic_cast<const platform::ui::Control*>(&shown) &&
        !dynamic_cast<const platform::ui::CollectionViewCell*>(&shown) &&
        !dynamic_cast<const platform::ui::TableViewCell*>(&shown))
      return;
    const auto part = shown.convertRectTo(shown.bounds(), &into).intersection(visible);
    if (!part.isEmpty())
      out.push_back(part);
  });
}

// Where the shown buttons within the view (not the view itself) draw their titles and pictures,
// in `into`'s coordinates; empty where it holds none.
Rect buttonInk(const platform::ui::View& view, const platform::ui::View& into) {
  Rect ink;
  for (const auto& sub : view.subviews()) {
    if (!sub || sub->isHidden() || sub->alpha() <= 0.01)
      continue;
    auto button = std::dynamic_pointer_cast<platform::ui::Button>(sub);
    if (!button) {
      ink = ink.unionWith(buttonInk(*sub, into));
      continue;
    }
    if (const auto& title = button->titleLabel();
        title && !title->isHidden() && !button->currentTitle().empty())
      ink = ink.unionWith(title->convertRectTo(title->drawnTextRect(), &into));
    if (const auto& image = button->imageView(); image && button->currentImage())
      ink = ink.unionWith(image->convertRectTo(image->bounds(), &into));
  }
  return ink;
}

// Where the block's labels draw their text, in the block.
std::vector<Rect> blockInk(const platform::ui::View& block) {
  std::vector<Rect> inks;
  for (const auto& subview : block.subviews())
    if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(subview)) {
      const auto drawn = label->drawnTextRect();
      if (!drawn.isEmpty())
        inks.push_back(label->convertRectTo(drawn, &block));
    }
  return inks;
}

}  // namespace tutorialoverlay

void TutorialOverlayView::takeAway(std::shared_ptr<TutorialOverlayView>& overlay) {
  if (!overlay)
    return;
  overlay->removeFromSuperview();
  overlay.reset();
}

std::shared_ptr<TutorialOverlayView> TutorialOverlayView::showOverDashboard(
    const std::shared_ptr<platform::ui::View>& window,
    const std::shared_ptr<platform::ui::View>& pointingAt,
    const TutorialOverlayContent& content,
    const std::shared_ptr<TutorialOverlayDelegate>& delegate) {
  // The dashboard screen lies above this layer: told by its class name.
  auto overlay = show(
      pointingAt,
      [](const platform::ui::ViewController& shown) {
        return shown.className() == "DashboardViewController";
      },
      content);
  if (!overlay)
    return nullptr;
  overlay->present(window, delegate,
                   platform::ui::View::defaultSemanticContentAttribute() ==
                       platform::ui::SemanticContentAttribute::forceRightToLeft);
  return overlay;
}

std::shared_ptr<TutorialOverlayView> TutorialOverlayView::show(
    const std::shared_ptr<platform::ui::View>& pointingAt,
    const std::function<bool(const platform::ui::ViewController&)>& onlyIn,
    const TutorialOverlayContent& content) {
  if (auto shown = topViewController(keyWindowRootViewController()); shown && !onlyIn(*shown))
    return nullptr;
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return nullptr;
  for (const auto& subview : window->subviews())
    if (std::dynamic_pointer_cast<TutorialOverlayView>(subview)) {
      subview->removeFromSuperview();
      break;
    }
  if (!pointingAt || !pointingAt->superview())
    return nullptr;
  // A target whose place is still to be laid out (a bar button of a bar shown a moment ago) is
  // placed first, so that the cut-out and the arrow find it where it is drawn.
  pointingAt->superview()->layoutIfNeeded();
  const auto origin =
      pointingAt->superview()->convertPointTo(pointingAt->frame().origin, window.get());
  auto overlay = std::make_shared<TutorialOverlayView>(window->bounds());
  overlay->visibleFrame = platform::graphics::Rect(origin, pointingAt->bounds().size);
  overlay->padding = content.padding;
  overlay->descriptionStackViewSpacing = content.descriptionStackViewSpacing;
  overlay->cutoutCornerRadius = content.cornerRadius;
  overlay->isAnimated = content.animated;
  overlay->applyDimming();
  overlay->setClipsToBounds(true);
  tutorialoverlay::collectTexts(*window, *window, window->bounds(), overlay->textBeneath_,
                                &overlay->linesBeneath_, &overlay->lettersBeneath_);
  std::weak_ptr<platform::ui::View> weak = overlay;
  overlay->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<TutorialOverlayView>(weak.lock()))
          self->removeOnTap();
      }));
  if (const auto ink = tutorialoverlay::buttonInk(*pointingAt, *window); !ink.isEmpty())
    overlay->controlsShown_ = ink;
  overlay->addPointerArrow(content);
  // The arrow keeps the wider room off the screen's texts where the side it takes leaves it.
  auto arrows = overlay->pointerArrowPlacements();
  if (const auto roomy = overlay->pointerArrowPlacements(arrowTextRoom);
      !arrows.empty() && !roomy.empty() && roomy.front().covered <= 0.5 &&
      roomy.front().transform == arrows.front().transform)
    arrows = roomy;
  if (content.showsSkipButton)
    overlay->addSkipButton();
  // The arrow's places best first: the first beside which the text finds room on the arrow's
  // side of the cut-out, so that the arrow never points at the control from one side while the
  // text stands on the other.
  auto placeText = [&](std::optional<double> width = std::nullopt) {
    overlay->addMessageBlock(content);
    if (width && overlay->messageBlock) {
      const auto block = overlay->messageBlock->frame();
      const double height = tutorialoverlay::restackLabels(*overlay->messageBlock, *width);
      overlay->messageBlock->setFrame({block.minX(), block.minY(), *width, height});
    }
    overlay->keepMessageClearOfSkip();
    return overlay->fitMessageBlock();
  };
  // Other widths of the text, tried where at its own width it finds room by the arrow only over
  // the screen (a wide panel leaves the room beside it for a narrower or a wider text).
  std::vector<double> otherWidths;
  {
    const double room = overlay->bounds().width() - 2 * screenMargin;
    for (double width = maximumMessageWidth; width <= room; width += 60)
      otherWidths.push_back(width);
    // Narrower ones after those, down to half the widest text, for the room beside the screen's
    // own texts (a column of figures under the control leaves the rest of its row free).
    for (double width = maximumMessageWidth - 50; width >= maximumMessageWidth / 2; width -= 50)
      if (width <= room)
        otherWidths.push_back(width);
  }
  // One whose text stands by it clear of the screen's texts is taken before one whose text stands
  // by it on its chip (the one whose chip hides the least of the screen's texts), and that before
  // one whose text finds room only further off.
  const bool someClear = std::any_of(arrows.begin(), arrows.end(),
                                     [](const ArrowPlacement& p) { return p.covered <= 0.5; });
  const ArrowPlacement* onChip = nullptr;
  double onChipCovers = 0;
  const ArrowPlacement* apart = nullptr;
  for (const bool clearOnly : {someClear, false}) {
    for (const auto& arrow : arrows) {
      if (clearOnly && arrow.covered > 0.5)
        continue;
      overlay->placePointerArrow(arrow);
      const auto fit = placeText();
      if (fit == MessageFit::byArrow && !overlay->messageBacking)
        return overlay;
      if (fit == MessageFit::byArrow && arrow.covered <= 0.5 && !otherWidths.empty()) {
        for (const double width : otherWidths)
          if (placeText(width) == MessageFit::byArrow && !overlay->messageBacking)
            return overlay;
        // Back at the text's own width, for the comparison below.
        placeText();
      }
      // (An arrow that stands on the screen's texts is not taken for a text that hides less.)
      if (fit == MessageFit::byArrow &&
          (!onChip || (arrow.covered <= std::max(onChip->covered, 0.5) &&
                       overlay->messageCovers_ < onChipCovers - 0.5))) {
        onChip = &arrow;
        onChipCovers = overlay->messageCovers_;
      }
      if (fit == MessageFit::onArrowsSide && !apart)
        apart = &arrow;
    }
    // Those clear of the screen's texts first: one of them whose text stands by it on its chip is
    // taken before any standing on the texts.
    if (onChip || !clearOnly)
      break;
  }
  if (arrows.empty())
    overlay->keepPointerArrowInside();
  else
    overlay->placePointerArrow(onChip ? *onChip : apart ? *apart : arrows.front());
  placeText();
  return overlay;
}

void TutorialOverlayView::dismissAll() {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return;
  auto subviews = window->subviews();
  for (const auto& subview : subviews)
    if (std::dynamic_pointer_cast<TutorialOverlayView>(subview))
      subview->removeFromSuperview();
}

void TutorialOverlayView::setAllHidden(bool hidden) {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return;
  for (const auto& subview : window->subviews())
    if (std::dynamic_pointer_cast<TutorialOverlayView>(subview))
      subview->setHidden(hidden);
}

void TutorialOverlayView::present(const std::shared_ptr<platform::ui::View>& window,
                                  const std::shared_ptr<TutorialOverlayDelegate>& to,
                                  bool keepLeftToRight) {
  delegate = to;
  auto host = AppHost::current();
  auto appWindow = host ? host->window() : nullptr;
  auto self = shared_from_this();
  setAlpha(0);
  window->addSubview(self);
  if (appWindow)
    appWindow->setUserInteractionEnabled(false);
  std::weak_ptr<platform::ui::View> weakApp = appWindow;
  platform::ui::View::animate(
      0.5, [self] { self->setAlpha(1); },
      [weakApp](bool) {
        if (auto app = weakApp.lock())
          app->setUserInteractionEnabled(true);
      });
  pinToEdges(window);
  if (keepLeftToRight)
    setSemanticContentAttribute(platform::ui::SemanticContentAttribute::forceLeftToRight);
}

void TutorialOverlayView::applyDimming() {
  const auto& v = visibleFrame;
  const double r = cutoutCornerRadius;
  const double cornerWidth = r > 0 && r <= v.width() / 2 ? r : 0;
  const double cornerHeight = std::min(cornerWidth, std::floor(v.height() / 2));
  auto mask = std::make_shared<platform::ui::ShapeLayer>();
  mask->path = tutorialoverlay::ellipticalRoundedRect(v, cornerWidth, cornerHeight);
  mask->path.addRect(bounds());
  mask->fillRule = platform::graphics::FillRule::evenOdd;
  layer()->mask = mask;
  setBackgroundColor(colorFromHexString("21223A", 0.9));
}

void TutorialOverlayView::addPointerArrow(const TutorialOverlayContent& content) {
  using D = ArrowDirection;
  arrowDirection = content.arrowDirection;
  const auto& v = visibleFrame;
  const auto f = frame();
  const double s = content.arrowSpacing;
  const std::string& key = content.tutorialKey;
  const bool pad = tutorialoverlay::onPad();
  std::string imageName = "TutorialUpArrow";
  double rotation = 0;
  switch (arrowDirection) {
    case D::topright:
      imageName = "TutorialUpRightArrow";
      rotation = M_PI / 5;
      break;
    case D::bottom:
    case D::bottomLeft:
    case D::bottomLeftCenter:
    case D::centerLeft:
    case D::center:
      imageName = "TutorialDownArrow";
      break;
    case D::bottomCenter:
      imageName = "TutorialDownArrow";
      rotation = M_PI / 5;
      break;
    case D::left:
      imageName = "TutorialLeftArrow";
      break;
    case D::centerRight:
      imageName = "TutorialRightArrow";
      break;
    case D::topCenter:
      imageName = "TutorialTopRightArrow";
      break;
    case D::right:
      imageName = "TutorialUpRightArrow";
      break;
    default:
      break;
  }
  arrowImageName_ = imageName;
  auto image = AppIconsManager::shared().image(imageName, RegionImageFolder::dashboardTutorial);
  const auto a = image ? image->size() : platform::graphics::Size();
  const double edgeX = f.width() - v.width() < 50 ? v.minX() + 70 : v.minX() + 10;
  double x = 0, y = 0;
  switch (arrowDirection) {
    case D::top:
    case D::topCenter:
      x = edgeX;
      y = v.maxY() + s;
      break;
    case D::topright:
      if (key == "TUTORIAL_OVERLAY_DETECT_HEARTBEAT" ||
          key == "TUTORIAL_OVERLAY_DETECT_HEARTZONE_ERROR")
        x = v.midX();
      else if (key == "TUTORIAL_OVERLAY_DETECT_MOVEMENT")
        x = v.minX();
      y = v.maxY() + s + 5;
      break;
    case D::bottom:
    case D::bottomLeft:
    case D::bottomLeftCenter:
      x = v.minX() + 10;
      y = v.minY() - s - a.height;
      break;
    case D::left:
      x = pad ? v.maxX() : v.width();
      y = v.minY() - 2 * a.height;
      break;
    case D::bottomCenter:
      x = f.width() / 2;
      y = v.minY() - a.height - 10;
      break;
    case D::centerRight:
      x = v.midX();
      y = v.minY() - s - a.height;
      break;
    case D::centerLeft:
      x = pad && (key == "TUTORIAL_OVERLAY_WEIGHT_EDIT_GOAL" ||
                  key == "TUTORIAL_OVERLAY_WEIGHT_ADD_GOAL" ||
                  key == "TUTORIAL_OVERLAY_ACTIVITY_EDIT_GOAL")
              ? v.midX()
              : v.maxX() / 2;
      y = v.minY() - s - a.height;
      break;
    case D::center:
      x = v.width() / 2;
      y = v.minY() - s - a.height;
      break;
    case D::topLeft:
      x = v.minX() - s - a.width;
      y = key == "TUTORIAL_OVERLAY_DELETE_READING" ? v.midY() : v.maxY();
      break;
    case D::topMiddle:
      if (key == "TUTORIAL_OVERLAY_DATE")
        x = pad ? v.midX() : v.minX() / 2 + v.width() / 1.4;
      else if (key == "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_LATEST_BP_READING")
        x = v.midX() - a.width / 2;
      else
        x = v.width() / 2;
      y = v.maxY() + 2 * s;
      break;
    case D::right:
      // Against the target's trailing edge, so that the arrow's tip is at the target and not at
      // its neighbour.
      x = v.maxX();
      y = v.minY() + a.height / 2;
      break;
    case D::topLeftCenter:
      x = key == "TUTORIAL_OVERLAY_TEMPERATURE_LATEST_READING" ||
                  key == "TUTORIAL_OVERLAY_TEMPERATURE_UNIT_TOGGLE_BUTTON"
              ? v.midX() - a.width / 2
              : edgeX;
      y = v.maxY() + 2 * s;
      break;
  }
  auto arrow = std::make_shared<platform::ui::ImageView>();
  arrow->setImage(image);
  if (rotation != 0)
    arrow->setTransform(platform::graphics::AffineTransform::rotation(rotation));
  // The up-right arrow stands to the right of its target here (the step a right-to-left screen
  // takes for the mirrored bar): mirrored, it points up and back at the target.
  if (arrowDirection == D::right)
    arrow->setTransform(platform::graphics::AffineTransform::scale(-1, 1));
  arrow->setFrame({x, y, a.width, a.height});
  pointerArrowFrame = arrow->frame();
  addSubview(arrow);
  arrowView = arrow;
}

void TutorialOverlayView::addMessageBlock(const TutorialOverlayContent& content) {
  using D = ArrowDirection;
  const auto& v = visibleFrame;
  const auto& p = pointerArrowFrame;
  const auto f = frame();
  const double s = content.arrowSpacing;
  const std::string& key = content.tutorialKey;
  const bool pad = tutorialoverlay::onPad();
  const auto body = WQFonts::latoRegular15();
  const bool symptoms =
      key == "TUTORIAL_OVERLAY_SYMPTOMS_AVAILABLE" || key == "TUTORIAL_OVERLAY_SYMPTOMS_TODAY";
  const auto titleFont = symptoms ? fontNamed("Lato-Bold", 16) : WQFonts::latoRegular15();
  for (auto* built : {&messageBlock, &headerBlock_, &messageBacking})
    if (*built) {
      (*built)->removeFromSuperview();
      built->reset();
    }
  // Under Skip and its chip, when they are there.
  auto add = [this](const std::shared_ptr<platform::ui::View>& part) {
    if (skipBacking)
      insertSubviewBelow(part, skipBacking.get());
    else
      addSubview(part);
  };

  if (content.header) {
    auto header = tutorialoverlay::stackLabels(
        {tutorialoverlay::makeLabel(*content.header, body, content.alignment)}, {},
        std::max(0.0, v.width() - 60));
    header->setFrame({v.minX() + 30, p.minY() - 2 * v.height(), header->frame().width(),
                      header->frame().height()});
    add(header);
    headerBlock_ = header;
  }

  // The width, as the direction and the step ask.
  double width = f.width() - v.width() < 50 || arrowDirection == D::topright ? maximumMessageWidth
                                                                             : v.width() + padding;
  if (arrowDirection == D::bottom && key == "TUTORIAL_OVERLAY_WEIGHT_GOAL")
    width = platform::ui::Screen::main().bounds().width() - 15 - v.minX();
  else if (arrowDirection == D::bottomCenter) {
    if (key == "TUTORIAL_OVERLAY_BLOOD_PRESSURE_LATEST_READING" ||
        key == "TUTORIAL_OVERLAY_BLOOD_PRESSURE_GUIDELINES_STATUS" ||
        key == "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_GUIDELINES_STATUS")
      width = maximumMessageWidth;
    else if (key != "TUTORIAL_OVERLAY_TEMPERATURE_START_RECORDING" &&
             key != "TUTORIAL_OVERLAY_TEMPERATURE_MANUALLY_READING")
      width = f.width();
  } else if (arrowDirection == D::topLeftCenter || arrowDirection == D::bottomLeftCenter)
    width = maximumMessageWidth;
  else if (arrowDirection == D::topMiddle)
    width = key == "TUTORIAL_OVERLAY_DATE" && !pad ? maximumMessageWidth : f.width() / 2;

  // The text never runs past the overlay's edges: a block wider than the overlay is narrowed to
  // it, and one placed partly outside is moved in below (the cut-out may lie near an edge).
  width = std::min(width, f.width());

  std::vector<std::shared_ptr<platform::ui::Label>> labels;
  std::vector<double> spacings;
  const bool hasTitle = content.title.has_value();
  if (hasTitle) {
    labels.push_back(tutorialoverlay::makeLabel(*content.title, titleFont, content.alignment));
    spacings.push_back(messageSpacing);
  }
  labels.push_back(tutorialoverlay::makeLabel(content.description, body, content.alignment));
  if (!content.secondDescription.empty()) {
    spacings.push_back(key == "TUTORIAL_OVERLAY_SYMPTOMS_AVAILABLE" ||
                               key == "TUTORIAL_OVERLAY_MORNING_EVENING_READING"
                           ? 10
                           : descriptionStackViewSpacing);
    labels.push_back(
        tutorialoverlay::makeLabel(content.secondDescription, body, content.alignment));
  }
  auto block = tutorialoverlay::stackLabels(labels, spacings, std::max(0.0, width));
  const double h = block->frame().height();
  const double centred = (f.width() - width) / 2;
  double x = 0, y = 0;
  switch (arrowDirection) {
    case D::top:
    case D::topLeftCenter:
      y = p.maxY();
      x = centred;
      break;
    case D::topright:
      y = p.minY() + p.height() / 2;
      x = content.messageLeading;
      break;
    case D::bottom:
      y = p.minY() - s - h;
      x = key == "TUTORIAL_OVERLAY_WEIGHT_GOAL" ? v.minX() : p.minX();
      break;
    case D::left:
      y = p.minY();
      x = p.minX() + p.width() + s;
      break;
    case D::bottomCenter: {
      const bool titled = hasTitle && !content.title->empty();
      y = (titled ? p.minY() - messageSpacing + 40 : p.minY() - p.height() / 4) - h;
      x = centred;
      break;
    }
    case D::centerRight:
      y = p.minY() - s - h;
      if (key == "TUTORIAL_OVERLAY_SYS_DIA")
        x = v.minX() - p.width();
      else if (key == "TUTORIAL_OVERLAY_SLEEP_TAP_BAR")
        x = v.minX() - p.width() - v.width();
      else
        x = v.minX() - v.width() / 2;
      break;
    case D::centerLeft:
      y = p.minY() - s - h;
      x = v.minX();
      break;
    case D::center:
      y = p.minY() - s - h;
      x = v.width() / 5;
      break;
    case D::topCenter:
      y = p.maxY();
      x = v.midX() + 30 - width;
      break;
    case D::topLeft:
      y = p.maxY();
      if (key == "TUTORIAL_OVERLAY_DELETE_READING")
        x = p.minX() - 3 * v.width();
      else if (key == "TUTORIAL_OVERLAY_READING_NOTES")
        x = p.minX() - 4 * v.width();
      else
        x = p.minX() - 2 * v.width();
      break;
    case D::topMiddle:
      y = p.maxY();
      if (key == "TUTORIAL_OVERLAY_DATE")
        x = pad ? v.minX() - v.width() / 1.5 : v.minX() - maximumMessageWidth / 5;
      else if (key == "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_LATEST_BP_READING")
        x = pad ? v.minX() - v.width() / 5 : v.minX() + v.width() / 8;
      else
        x = v.width() / 5;
      break;
    case D::right:
      y = p.maxY();
      x = v.midX();
      break;
    case D::bottomLeft:
      y = p.minY() - h;
      x = p.minX();
      break;
    case D::bottomLeftCenter:
      y = p.minY() - p.height() / 4 - h;
      x = pad ? p.minX() : centred;
      break;
  }
  x = std::clamp(x, 0.0, std::max(0.0, f.width() - width));
  block->setFrame({x, y, width, h});
  add(block);
  messageBlock = block;
}

platform::graphics::Point TutorialOverlayView::arrowTip() const {
  if (!arrowView)
    return {};
  const auto shape = tutorialoverlay::arrowShape(arrowImageName_);
  const auto frame = arrowView->frame();
  const auto offset = tutorialoverlay::tipOffset(shape, frame.size, arrowView->transform());
  return {frame.minX() + offset.x, frame.minY() + offset.y};
}

std::vector<TutorialOverlayView::ArrowPlacement> TutorialOverlayView::pointerArrowPlacements(
    double clearance) const {
  using platform::graphics::Point;
  using platform::graphics::Rect;
  if (!arrowView)
    return {};
  const auto a = arrowView->frame().size;
  if (a.width <= 0 || a.height <= 0)
    return {};
  const auto& v = visibleFrame;
  const auto window = bounds();
  const double top = tutorialoverlay::safeTop();
  const auto shape = tutorialoverlay::arrowShape(arrowImageName_);
  const auto given = arrowView->transform();
  const Point way = tutorialoverlay::turned(given, shape.direction);
  const Point tip = arrowTip();

  // The side of the cut-out the arrow stands at: an arrow pointing up stands below it, one
  // pointing down above it, and one pointing only sideways beside it. A slanted arrow stands below
  // or above too: beside the cut-out it would point along the row, at the neighbouring control.
  enum Side { below, above, after, before };
  Side side = below;
  if (way.y < -0.3)
    side = below;
  else if (way.y > 0.3)
    side = above;
  else
    side = way.x < 0 ? after : before;
  const bool vertical = side == below || side == above;
  // How far the tip stands off the cut-out: as placed, within reach.
  const double placedGap = side == below   ? tip.y - v.maxY()
                           : side == above ? v.minY() - tip.y
                           : side == after ? tip.x - v.maxX()
                                           : v.minX() - tip.x;
  const double gap = std::clamp(placedGap, arrowClearance, arrowReach);
  // Along the side, the tip keeps off the cut-out's corners.
  const double along = vertical ? v.width() : v.height();
  const double corner = std::min(along / 4, 16.0);
  double alongMin = (vertical ? v.minX() : v.minY()) + corner;
  double alongMax = (vertical ? v.maxX() : v.maxY()) - corner;
  // And by the controls the cut-out holds, where it holds some: a bar whose tabs fill only part
  // of it is pointed at by its tabs, not by its empty end.
  if (const auto& shown = controlsShown_) {
    const double from = std::max(alongMin, vertical ? shown->minX() : shown->minY());
    const double to = std::min(alongMax, vertical ? shown->maxX() : shown->maxY());
    if (from <= to) {
      alongMin = from;
      alongMax = to;
    }
  }
  const double placedAlong = std::clamp(vertical ? tip.x : tip.y, alongMin, alongMax);

  // As given first, then mirrored: on each side, the first placement inside the window whose
  // stroke crosses the fewest texts of the screen.
  std::vector<ArrowPlacement> placements;
  std::vector<ArrowPlacement> intoCorners;
  // Measured along the stroke, the control pointed at and its own words are what the arrow's
  // point stands by, not texts it stands on.
  std::vector<Rect> texts, letters;
  for (size_t i = 0; i < textBeneath_.size(); ++i)
    if (const auto& text = textBeneath_[i], around = v.insetBy(-1, -1);
        text.minX() < around.minX() || text.maxX() > around.maxX() || text.minY() < around.minY() ||
        text.maxY() > around.maxY()) {
      texts.push_back(text);
      letters.push_back(i < lettersBeneath_.size() ? lettersBeneath_[i] : text);
    }
  // The place the rule gives the arrow, its point brought within reach of the cut-out; and the
  // clear places further along a side than the first.
  std::optional<ArrowPlacement> asPlaced;
  std::vector<ArrowPlacement> furtherAlong;
  // Keeps the place whose arrow's image, its clear margin aside, stands clear of the screen's
  // texts; failing that, the one whose stroke paints over the fewest of their letters, and of
  // those the one whose stroke stands on or near the least of them. True once one stands clear.
  auto keepLeastCovered = [&](std::optional<ArrowPlacement>& best,
                              const platform::graphics::AffineTransform& transform,
                              const Rect& frame) {
    const double covered = tutorialoverlay::overlapArea(
        tutorialoverlay::arrowInk(frame).insetBy(-clearance, -clearance), textBeneath_);
    const auto stroke = tutorialoverlay::arrowStroke(shape, frame, transform);
    const double halfWidth = tutorialoverlay::arrowStrokeHalfWidth(frame);
    const double near = tutorialoverlay::strokeOverlap(stroke, halfWidth, clearance, texts);
    const double crossed = tutorialoverlay::strokeOverlap(stroke, halfWidth, 0, letters);
    const ArrowPlacement placement{transform, frame, covered, crossed, near};
    if (!best || placement.betterThan(*best))
      best = placement;
    return best->covered <= 0.5;
  };
  // The placement with the tip at `at` along the side and `across` it.
  auto keepLeastCoveredAt = [&](const platform::graphics::AffineTransform& transform, double at,
                                double across) {
    const Point offset = tutorialoverlay::tipOffset(shape, a, transform);
    const Point place = vertical ? Point{at, across} : Point{across, at};
    std::optional<ArrowPlacement> one;
    keepLeastCovered(one, transform,
                     Rect(place.x - offset.x, place.y - offset.y, a.width, a.height));
    return one;
  };
  for (const auto& [acrossX, acrossY] : {std::pair{false, false}, std::pair{true, false},
                                         std::pair{false, true}, std::pair{true, true}}) {
    Side mirroredSide = side;
    if (acrossX && side == after)
      mirroredSide = before;
    else if (acrossX && side == before)
      mirroredSide = after;
    if (acrossY && side == below)
      mirroredSide = above;
    else if (acrossY && side == above)
      mirroredSide = below;
    if ((acrossX && std::abs(way.x) < 0.3) || (acrossY && std::abs(way.y) < 0.3))
      continue;
    const auto transform = tutorialoverlay::mirrored(given, acrossX, acrossY);
    const Point offset = tutorialoverlay::tipOffset(shape, a, transform);
    // The tip's place across the side, `off` the cut-out, when the window holds the arrow there.
    const double acrossOffset = vertical ? offset.y : offset.x;
    const double acrossSize = vertical ? a.height : a.width;
    const double acrossWindow = vertical ? window.height() : window.width();
    auto acrossAt = [&](double off) -> std::optional<double> {
      const double across = mirroredSide == below   ? v.maxY() + off
                            : mirroredSide == above ? v.minY() - off
                            : mirroredSide == after ? v.maxX() + off
                                                    : v.minX() - off;
      if (across - acrossOffset < (vertical ? top : 0.0) + arrowMargin ||
          across - acrossOffset + acrossSize > acrossWindow - arrowMargin)
        return std::nullopt;
      return across;
    };
    std::optional<double> across = acrossAt(gap);
    if (!across)
      continue;
    const double alongOffset = vertical ? offset.x : offset.y;
    const double alongSize = vertical ? a.width : a.height;
    const double alongWindow = vertical ? window.width() : window.height();
    const double lo = std::max(alongMin, (vertical ? 0.0 : top) + arrowMargin + alongOffset);
    const double hi = std::min(alongMax, alongWindow - arrowMargin - alongSize + alongOffset);
    if (lo > hi)
      continue;
    // Where the rule puts it first, then ever further from there to either side, so that an arrow
    // that would stand on a text moves off it by as little as it takes.
    const double start = std::clamp(placedAlong, lo, hi);
    std::vector<double> places{start};
    for (double step = 2; start - step >= lo || start + step <= hi; step += 2) {
      if (start + step <= hi)
        places.push_back(start + step);
      if (start - step >= lo)
        places.push_back(start - step);
    }
    places.insert(places.end(), {lo, (lo + hi) / 2, hi});
    std::optional<ArrowPlacement> best;
    auto tryAt = [&](double at) {
      const Point place = vertical ? Point{at, *across} : Point{across.value(), at};
      const Rect frame(place.x - offset.x, place.y - offset.y, a.width, a.height);
      return keepLeastCovered(best, transform, frame);
    };
    bool clear = false;
    for (double at : places)
      if ((clear = tryAt(at)))
        break;
    // Nowhere along the side clear of the screen's texts: the same with the point nearer the
    // cut-out or further off it, within reach, nearest the rule's place first (a row of words
    // just below a control may leave room for the arrow only close to it).
    std::vector<double> offs;
    for (double step = 2; gap - step >= arrowClearance || gap + step <= arrowReach; step += 2)
      for (const double off : {gap - step, gap + step})
        if (off >= arrowClearance && off <= arrowReach)
          offs.push_back(off);
    if (gap - arrowClearance > 0.01)
      offs.push_back(arrowClearance);
    for (const double off : offs) {
      if (clear)
        break;
      if (!(across = acrossAt(off)))
        continue;
      for (double at : places)
        if ((clear = tryAt(at)))
          break;
    }
    across = acrossAt(gap);
    placements.push_back(*best);
    if (!acrossX && !acrossY)
      asPlaced = keepLeastCoveredAt(transform, places.front(), *across);
    // The side's other clear places furthest from the rule's, towards either end of the side, for
    // when the text finds no room beside the first.
    if (clear)
      for (const bool fromLo : {false, true}) {
        std::optional<ArrowPlacement> end;
        for (double at = fromLo ? lo : hi; fromLo ? at <= hi : at >= lo; at += fromLo ? 2 : -2)
          if (auto one = keepLeastCoveredAt(transform, at, *across); one->covered <= 0.5) {
            end = one;
            break;
          }
        if (end && std::abs(end->frame.minX() - best->frame.minX()) +
                           std::abs(end->frame.minY() - best->frame.minY()) >
                       8)
          furtherAlong.push_back(*end);
      }
    // The same side with the tip let on into the cut-out's corners, nearest first, for when texts
    // crowd every side off them: pointing at the control's edge beats standing on a word.
    if (best->covered > 0.5) {
      const double fullLo = std::max(vertical ? v.minX() : v.minY(),
                                     (vertical ? 0.0 : top) + arrowMargin + alongOffset);
      const double fullHi = std::min(vertical ? v.maxX() : v.maxY(),
                                     alongWindow - arrowMargin - alongSize + alongOffset);
      for (double step = 2; lo - step >= fullLo || hi + step <= fullHi; step += 2)
        if ((lo - step >= fullLo && tryAt(lo - step)) || (hi + step <= fullHi && tryAt(hi + step)))
          break;
    }
    intoCorners.push_back(*best);
  }
  if (std::none_of(placements.begin(), placements.end(),
                   [](const ArrowPlacement& p) { return p.covered <= 0.5; }))
    placements = intoCorners;
  // Where the screen's texts crowd every side of the cut-out, a slanted arrow may stand clear of
  // them off the corner it points into (one pointing up and left off the lower right corner).
  const bool sideClear = std::any_of(placements.begin(), placements.end(),
                                     [](const ArrowPlacement& p) { return p.covered <= 0.5; });
  if (!sideClear && std::abs(way.x) > 0.3 && std::abs(way.y) > 0.3)
    for (const auto& [acrossX, acrossY] : {std::pair{false, false}, std::pair{true, false},
                                           std::pair{false, true}, std::pair{true, true}}) {
      const auto transform = tutorialoverlay::mirrored(given, acrossX, acrossY);
      const Point d = tutorialoverlay::turned(transform, shape.direction);
      const Point offset = tutorialoverlay::tipOffset(shape, a, transform);
      const Point corner{d.x < 0 ? v.maxX() : v.minX(), d.y < 0 ? v.maxY() : v.minY()};
      std::optional<ArrowPlacement> best;
      for (double g = arrowClearance; g <= arrowReach; g += 2) {
        const Rect frame(corner.x - d.x * g - offset.x, corner.y - d.y * g - offset.y, a.width,
                         a.height);
        if (frame.minX() < arrowMargin || frame.maxX() > window.width() - arrowMargin ||
            frame.minY() < top + arrowMargin || frame.maxY() > window.height() - arrowMargin)
          continue;
        if (keepLeastCovered(best, transform, frame))
          break;
      }
      if (best && best->covered <= 0.5)
        placements.push_back(*best);
    }
  // Those clear of the screen's texts keep their order; the others follow, those whose stroke
  // paints over the fewest letters first, then those whose stroke stands on or near the least.
  std::stable_sort(placements.begin(), placements.end(),
                   [](const ArrowPlacement& l, const ArrowPlacement& r) {
                     const bool leftClear = l.covered <= 0.5, rightClear = r.covered <= 0.5;
                     if (leftClear || rightClear)
                       return leftClear && !rightClear;
                     const double left = l.crossed <= 0.5 ? 0 : l.crossed;
                     const double right = r.crossed <= 0.5 ? 0 : r.crossed;
                     if (left != right)
                       return left < right;
                     return l.near < r.near;
                   });
  // Then the clear places further along, for a text that finds no room by the first.
  if (sideClear)
    placements.insert(std::find_if(placements.begin(), placements.end(),
                                   [](const ArrowPlacement& p) { return p.covered > 0.5; }),
                      furtherAlong.begin(), furtherAlong.end());
  // Where no place stands clear of the screen's texts, the arrow takes the rule's own place before
  // any that paints over letters.
  if (!sideClear && asPlaced &&
      std::none_of(placements.begin(), placements.end(), [&](const ArrowPlacement& p) {
        return p.transform == asPlaced->transform && p.frame == asPlaced->frame;
      }))
    placements.insert(
        std::find_if(placements.begin(), placements.end(),
                     [](const ArrowPlacement& p) { return p.covered > 0.5 && p.crossed > 0.5; }),
        *asPlaced);
  return placements;
}

bool TutorialOverlayView::ArrowPlacement::betterThan(const ArrowPlacement& other) const {
  if (other.covered <= 0.5)
    return false;
  if (covered <= 0.5)
    return true;
  if (crossed < other.crossed - 0.5)
    return true;
  if (crossed > other.crossed + 0.5)
    return false;
  return near < other.near - 0.5 || (near <= other.near + 0.5 && covered < other.covered - 0.5);
}

void TutorialOverlayView::placePointerArrow(const ArrowPlacement& placement) {
  arrowView->setTransform(placement.transform);
  arrowView->setFrame(placement.frame);
  pointerArrowFrame = arrowView->frame();
}

void TutorialOverlayView::keepPointerArrowInside() {
  if (!arrowView)
    return;
  const auto window = bounds();
  const double top = tutorialoverlay::safeTop();
  const auto f = arrowView->frame();
  arrowView->setFrame({std::clamp(f.minX(), 0.0, std::max(0.0, window.width() - f.width())),
                       std::clamp(f.minY(), top, std::max(top, window.height() - f.height())),
                       f.width(), f.height()});
  pointerArrowFrame = arrowView->frame();
}

TutorialOverlayView::MessageFit TutorialOverlayView::fitMessageBlock() {
  using platform::graphics::Point;
  using platform::graphics::Rect;
  if (!messageBlock)
    return MessageFit::byArrow;
  auto area = bounds().insetBy(screenMargin, screenMargin);
  // Below the status bar: the text keeps the window's margin only where the safe area is lower.
  if (const double top = tutorialoverlay::safeTop(); top > area.minY())
    area = Rect(area.minX(), top, area.width(), std::max(0.0, area.maxY() - top));
  auto block = messageBlock->frame();
  if (block.width() > area.width()) {
    const double height = tutorialoverlay::restackLabels(*messageBlock, area.width());
    block = Rect(block.minX(), block.minY(), area.width(), height);
  }
  const double w = block.width(), h = block.height();
  const auto inks = tutorialoverlay::blockInk(*messageBlock);
  // What the text must not cover, and the screen's texts it had better not cover.
  std::vector<Rect> kept = {visibleFrame.insetBy(-4, -4)};
  const auto arrow = arrowView ? tutorialoverlay::arrowInk(pointerArrowFrame) : Rect();
  if (!arrow.isEmpty())
    kept.push_back(arrow.insetBy(-2, -2));
  if (skipButton)
    kept.push_back(skipTitleBand().insetBy(-4, -4));
  auto within = [&](Point origin) {
    return Point{std::clamp(origin.x, area.minX(), std::max(area.minX(), area.maxX() - w)),
                 std::clamp(origin.y, area.minY(), std::max(area.minY(), area.maxY() - h))};
  };
  auto inkAt = [&](Point origin) {
    std::vector<Rect> placed;
    for (const auto& ink : inks)
      placed.push_back({ink.minX() + origin.x, ink.minY() + origin.y, ink.width(), ink.height()});
    if (placed.empty())
      placed.push_back({origin.x, origin.y, w, h});
    return placed;
  };
  auto blocked = [&](Point origin) {
    double area = 0;
    for (const auto& ink : inkAt(origin))
      area += tutorialoverlay::overlapArea(ink, kept);
    return area;
  };
  // How much of what the screen draws beneath (its texts, its long lines) the text's letters,
  // with a margin, would stand over.
  auto over = [&](Point origin, const std::vector<Rect>& beneath, double acrossMargin = 8) {
    double area = 0;
    for (const auto& ink : inkAt(origin))
      area += tutorialoverlay::overlapArea(ink.insetBy(-acrossMargin, -6), beneath);
    return area;
  };
  // Beside a text of the screen on its line, the letters keep two ems off it, so that the two do
  // not read as one run-on line.
  const double wordGap = 2 * WQFonts::latoRegular15().pointSize();
  auto covered = [&](Point origin) { return over(origin, textBeneath_, wordGap); };
  auto needsChip = [&](Point origin) {
    return covered(origin) > 0.5 || over(origin, linesBeneath_) > 0.5;
  };
  // A place inside the window's margins; where the text there stands on a chip, moved in so far
  // that the chip too keeps those margins.
  auto inside = [&](Point origin) {
    Point placed = within(origin);
    if (!needsChip(placed))
      return placed;
    Rect letters;
    for (const auto& ink : inkAt(placed))
      letters = letters.isEmpty() ? ink : letters.unionWith(ink);
    const auto chip = letters.insetBy(-messageChipPaddingX, -messageChipPaddingY);
    if (chip.minX() < area.minX())
      placed.x += area.minX() - chip.minX();
    else if (chip.maxX() > area.maxX())
      placed.x -= std::min(chip.maxX() - area.maxX(), chip.minX() - area.minX());
    if (chip.minY() < area.minY())
      placed.y += area.minY() - chip.minY();
    else if (chip.maxY() > area.maxY())
      placed.y -= std::min(chip.maxY() - area.maxY(), chip.minY() - area.minY());
    return placed;
  };
  // Whether the text would stand beyond the cut-out from the arrow (the arrow above the control
  // and the text below it, and so on).
  const auto& v = visibleFrame;
  const bool arrowAbove = !arrow.isEmpty() && arrow.maxY() <= v.minY() + 0.5;
  const bool arrowBelow = !arrow.isEmpty() && arrow.minY() >= v.maxY() - 0.5;
  const bool arrowBefore = !arrow.isEmpty() && arrow.maxX() <= v.minX() + 0.5;
  const bool arrowAfter = !arrow.isEmpty() && arrow.minX() >= v.maxX() - 0.5;
  auto lettersAt = [&](Point origin) {
    Rect letters;
    for (const auto& ink : inkAt(origin))
      letters = letters.isEmpty() ? ink : letters.unionWith(ink);
    return letters;
  };
  auto across = [&](Point origin) {
    const auto letters = lettersAt(origin);
    return (arrowAbove && letters.minY() >= v.maxY()) ||
           (arrowBelow && letters.maxY() <= v.minY()) ||
           (arrowBefore && letters.minX() >= v.maxX()) ||
           (arrowAfter && letters.maxX() <= v.minX());
  };
  // Whether the letters stand by the arrow's stroke, so that arrow and text read as one tip.
  auto byArrow = [&](Point origin) {
    if (arrow.isEmpty())
      return true;
    const auto letters = lettersAt(origin);
    const double dx = std::max({0.0, arrow.minX() - letters.maxX(), letters.minX() - arrow.maxX()});
    const double dy = std::max({0.0, arrow.minY() - letters.maxY(), letters.minY() - arrow.maxY()});
    return std::max(dx, dy) <= messageReach;
  };
  // Where the text stands on a chip, the chip too keeps off what the text must not cover.
  auto chipBlocked = [&](Point origin) {
    if (covered(origin) <= 0.5 && over(origin, linesBeneath_) <= 0.5)
      return false;
    const auto chip = lettersAt(origin).insetBy(-messageChipPaddingX, -messageChipPaddingY);
    return tutorialoverlay::overlapArea(chip, kept) > 0.5;
  };
  // A place for the text on the arrow's side, clear of what it must not cover; and one of those by
  // the arrow.
  auto onSide = [&](Point origin) {
    return !across(origin) && blocked(origin) <= 0.5 && !chipBlocked(origin);
  };
  auto beside = [&](Point origin) { return onSide(origin) && byArrow(origin); };

  // Where the placement put it first; then beside the arrow's tail, further out step by step.
  std::vector<Point> candidates = {inside(block.origin)};
  if (!arrow.isEmpty()) {
    const auto shape = tutorialoverlay::arrowShape(arrowImageName_);
    const Point way = tutorialoverlay::turned(arrowView->transform(), shape.direction);
    constexpr double gap = 6, step = 12;
    // Along each side: centred on the arrow, against its ends, then slid further either way.
    auto along = [&](double centred, double endAligned, double startAligned) {
      std::vector<double> places = {centred, endAligned, startAligned};
      for (int j = 1; j <= 8; ++j) {
        places.push_back(centred - j * step);
        places.push_back(centred + j * step);
      }
      return places;
    };
    for (int k = 0; k <= 6; ++k) {
      const double out = gap + k * step;
      if (way.y < 0.5)  // below the arrow
        for (double x : along(arrow.midX() - w / 2, arrow.maxX() - w, arrow.minX()))
          candidates.push_back(inside({x, arrow.maxY() + out}));
      if (way.y > -0.5)  // above it
        for (double x : along(arrow.midX() - w / 2, arrow.maxX() - w, arrow.minX()))
          candidates.push_back(inside({x, arrow.minY() - out - h}));
      if (way.x < 0.5)  // to its right
        for (double y : along(arrow.midY() - h / 2, arrow.maxY() - h, arrow.minY()))
          candidates.push_back(inside({arrow.maxX() + out, y}));
      if (way.x > -0.5)  // to its left
        for (double y : along(arrow.midY() - h / 2, arrow.maxY() - h, arrow.minY()))
          candidates.push_back(inside({arrow.minX() - out - w, y}));
    }
  }
  // The first place by the arrow, on its side, clear of what the text must not cover and of the
  // screen's texts; failing that, the one of those places that stands over the least of the
  // screen's texts (the text then stands on a chip); failing that, the same further off the arrow
  // on its side, first one clear of the screen's texts; and only when every one of those is
  // taken, one beside the cut-out itself, on the arrow's side where that is free.
  std::optional<Point> origin;
  for (const auto& candidate : candidates)
    if (beside(candidate) && covered(candidate) <= 0.5) {
      origin = candidate;
      break;
    }
  double leastCovered = 0;
  if (!origin)
    for (const auto& candidate : candidates)
      if (beside(candidate)) {
        const double cover = covered(candidate);
        if (!origin || cover < leastCovered - 0.5) {
          origin = candidate;
          leastCovered = cover;
        }
      }
  for (const bool clearOfTexts : {true, false})
    for (const auto& candidate : candidates)
      if (!origin && onSide(candidate) && (!clearOfTexts || covered(candidate) <= 0.5))
        origin = candidate;
  leastCovered = 0;
  if (!origin) {
    const double anchor = arrow.isEmpty() ? v.midX() : arrow.midX();
    double leastBlocked = 0;
    bool leastAcross = false;
    for (int k = 0; k <= 6; ++k) {
      const double out = 8 + k * 12;
      for (double x : {anchor - w / 2, v.minX(), v.maxX() - w})
        for (const Point candidate : {inside({x, std::max(v.maxY(), arrow.maxY()) + out}),
                                      inside({x, std::min(v.minY(), arrow.minY()) - out - h})}) {
          const double blocks = blocked(candidate);
          const bool beyond = across(candidate);
          const double cover = covered(candidate);
          const bool asBlocked = blocks <= leastBlocked + 0.5;
          if (!origin || blocks < leastBlocked - 0.5 || (asBlocked && !beyond && leastAcross) ||
              (asBlocked && beyond == leastAcross && cover < leastCovered - 0.5)) {
            origin = candidate;
            leastBlocked = blocks;
            leastAcross = beyond;
            leastCovered = cover;
          }
        }
    }
  }
  messageBlock->setFrame({origin->x, origin->y, w, h});
  messageCovers_ = covered(*origin);
  if (messageBacking) {
    messageBacking->removeFromSuperview();
    messageBacking.reset();
  }
  const auto fit = beside(*origin)   ? MessageFit::byArrow
                   : onSide(*origin) ? MessageFit::onArrowsSide
                                     : MessageFit::elsewhere;
  if (covered(*origin) <= 0.5 && over(*origin, linesBeneath_) <= 0.5)
    return fit;
  // Over the screen's own texts or drawn lines: the text stands on a chip of the dimming's own
  // colour, so that what lies beneath does not show through its letters.
  Rect ink;
  for (const auto& part : inkAt(*origin))
    ink = ink.unionWith(part);
  Rect backing = ink.insetBy(-messageChipPaddingX, -messageChipPaddingY);
  constexpr double chipCornerRadius = 6;
  // A straight arrow standing by the chip off one of its sides is joined to it: that side reaches
  // the arrow's tail, and takes the arrow's width clear of its rounded corners, within the
  // margins. (A slanted one points from the chip's corner, its tail in its frame's corner.)
  const Point way = arrow.isEmpty() ? Point{}
                                    : tutorialoverlay::turned(
                                          arrowView->transform(),
                                          tutorialoverlay::arrowShape(arrowImageName_).direction);
  const bool straight = std::abs(way.x) < 0.2 || std::abs(way.y) < 0.2;
  // The chip joins the arrow by moving with its text toward it, so that the text keeps its padding
  // on every side. Where the text cannot move so far without covering what it must not, it moves
  // as far as it may and the chip reaches out the rest of the way to the arrow, and as far on its
  // far side, so that the text still stands in its middle; with no room for that within the
  // margins, the chip's side alone reaches out to the arrow.
  auto inArea = [&](const Rect& chip) {
    return chip.minX() >= area.minX() - 0.5 && chip.maxX() <= area.maxX() + 0.5 &&
           chip.minY() >= area.minY() - 0.5 && chip.maxY() <= area.maxY() + 0.5;
  };
  auto moved = [](const Rect& r, Point by) {
    return Rect(r.minX() + by.x, r.minY() + by.y, r.width(), r.height());
  };
  auto moveToward = [&](Point shift, Rect stretched) {
    constexpr int steps = 20;
    for (int i = steps; i >= 0; --i) {
      const Point by{shift.x * i / steps, shift.y * i / steps};
      const Point place{origin->x + by.x, origin->y + by.y};
      const Rect chip =
          moved(backing, shift).unionWith(moved(backing, {2 * by.x - shift.x, 2 * by.y - shift.y}));
      if (blocked(place) > 0.5 || !inArea(chip))
        continue;
      origin = place;
      messageBlock->setFrame({place.x, place.y, w, h});
      return chip;
    }
    return stretched;
  };
  // A chip that reaches out to its arrow must not cover the control the step shows: where the
  // join would, the chip stays round its text.
  const Rect aroundText = backing;
  const Point textOrigin = *origin;
  auto keepOffTheControl = [&] {
    const Rect shown = visibleFrame.insetBy(-2, -2);
    if (tutorialoverlay::overlapArea(backing, {shown}) <= 0.5 ||
        tutorialoverlay::overlapArea(aroundText, {shown}) > 0.5)
      return;
    backing = aroundText;
    origin = textOrigin;
    messageBlock->setFrame({textOrigin.x, textOrigin.y, w, h});
  };
  if (!arrow.isEmpty() && straight) {
    const double dx = std::max({0.0, arrow.minX() - backing.maxX(), backing.minX() - arrow.maxX()});
    const double dy = std::max({0.0, arrow.minY() - backing.maxY(), backing.minY() - arrow.maxY()});
    const double halfX = std::max(arrow.width() / 2, chipCornerRadius + 1);
    const double halfY = std::max(arrow.height() / 2, chipCornerRadius + 1);
    if (dy > 0 && dx <= 0 && dy <= messageReach) {
      const double shift = arrow.maxY() <= backing.minY() ? -dy : dy;
      double y0 = backing.minY(), y1 = backing.maxY();
      if (arrow.maxY() <= y0)
        y0 = arrow.maxY();
      else
        y1 = arrow.minY();
      backing = moveToward({0, shift}, Rect(backing.minX(), y0, backing.width(), y1 - y0));
      const double x0 = std::max(area.minX(), std::min(backing.minX(), arrow.midX() - halfX));
      const double x1 = std::min(area.maxX(), std::max(backing.maxX(), arrow.midX() + halfX));
      backing = Rect(x0, backing.minY(), x1 - x0, backing.height());
    } else if (dx > 0 && dy <= 0 && dx <= messageReach) {
      const double shift = arrow.maxX() <= backing.minX() ? -dx : dx;
      double x0 = backing.minX(), x1 = backing.maxX();
      if (arrow.maxX() <= x0)
        x0 = arrow.maxX();
      else
        x1 = arrow.minX();
      backing = moveToward({shift, 0}, Rect(x0, backing.minY(), x1 - x0, backing.height()));
      const double y0 = std::max(area.minY(), std::min(backing.minY(), arrow.midY() - halfY));
      const double y1 = std::min(area.maxY(), std::max(backing.maxY(), arrow.midY() + halfY));
      backing = Rect(backing.minX(), y0, backing.width(), y1 - y0);
    }
  } else if (!arrow.isEmpty()) {
    // A slanted arrow whose tail stands off a side of the chip, clear of its corners, is joined
    // to it there: that side reaches the tail.
    const Point tail = tutorialoverlay::arrowStroke(tutorialoverlay::arrowShape(arrowImageName_),
                                                    pointerArrowFrame, arrowView->transform())
                           .front()
                           .from;
    const double r = chipCornerRadius + 1;
    double x0 = backing.minX(), y0 = backing.minY(), x1 = backing.maxX(), y1 = backing.maxY();
    const bool inColumn = tail.x >= x0 + r && tail.x <= x1 - r;
    const bool inRow = tail.y >= y0 + r && tail.y <= y1 - r;
    Point shift;
    if (inColumn && tail.y > y1 && tail.y - y1 <= messageReach)
      shift.y = tail.y - y1, y1 = tail.y;
    else if (inColumn && tail.y < y0 && y0 - tail.y <= messageReach)
      shift.y = tail.y - y0, y0 = tail.y;
    else if (inRow && tail.x > x1 && tail.x - x1 <= messageReach)
      shift.x = std::min(area.maxX(), tail.x) - x1, x1 = std::min(area.maxX(), tail.x);
    else if (inRow && tail.x < x0 && x0 - tail.x <= messageReach)
      shift.x = std::max(area.minX(), tail.x) - x0, x0 = std::max(area.minX(), tail.x);
    const Rect stretched(x0, y0, x1 - x0, y1 - y0);
    backing = shift.x != 0 || shift.y != 0 ? moveToward(shift, stretched) : stretched;
  }
  keepOffTheControl();
  auto chip = std::make_shared<platform::ui::View>(backing);
  chip->setBackgroundColor(colorFromHexString("21223A", 1));
  chip->layer()->cornerRadius = chipCornerRadius;
  chip->setUserInteractionEnabled(false);
  // Under the arrow too, so that a chip joined to it never hides its tail.
  platform::ui::View* lowest = messageBlock.get();
  for (const auto& part : subviews())
    if (part == messageBlock || part == arrowView) {
      lowest = part.get();
      break;
    }
  insertSubviewBelow(chip, lowest);
  messageBacking = chip;
  return fit;
}

void TutorialOverlayView::addSkipButton() {
  auto window = platform::ui::Application::shared().keyWindow();
  const auto insets = window ? window->safeAreaInsetsOfScreen() : platform::ui::EdgeInsets{};
  const double left = window ? insets.left : 32;
  const double top = window ? insets.top : 20;
  auto button = std::make_shared<platform::ui::Button>(
      platform::graphics::Rect(left, top, platform::ui::Screen::main().bounds().width(), 80));
  button->contentEdgeInsets = {0, 20, 20, 20};
  button->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  button->setTitle(localized("tutorial_skip_button"));
  button->setTitleColor(platform::graphics::Color::whiteColor());
  button->accessibilityIdentifier = "skipTutorial Button";
  const bool rightToLeft = tutorialoverlay::forcedRightToLeft();
  button->contentHorizontalAlignment = rightToLeft ? platform::ui::ContentHorizontalAlignment::right
                                                   : platform::ui::ContentHorizontalAlignment::left;
  button->titleLabel()->setTextAlignment(rightToLeft ? platform::graphics::TextAlignment::right
                                                     : platform::graphics::TextAlignment::left);
  if (rightToLeft)
    button->setSemanticContentAttribute(platform::ui::SemanticContentAttribute::forceRightToLeft);
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  button->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](platform::ui::Control&) {
    if (auto self = std::static_pointer_cast<TutorialOverlayView>(weak.lock()))
      self->skipTutorialButtonPressed();
  });
  addSubview(button);
  skipButton = button;
  backSkipTitle();
  keepMessageClearOfSkip();
}

platform::graphics::Rect TutorialOverlayView::skipTitleBand() const {
  auto button = std::dynamic_pointer_cast<platform::ui::Button>(skipButton);
  if (!button)
    return {};
  // Where Skip's title is drawn: against the button's leading (or, right to left, trailing) inset,
  // above the bottom inset.
  const auto area = button->frame();
  const auto insets = button->contentEdgeInsets;
  const double titleWidth = button->titleLabel()->sizeThatFits({area.width(), area.height()}).width;
  const bool onRight =
      button->contentHorizontalAlignment == platform::ui::ContentHorizontalAlignment::right;
  const double titleX = onRight ? std::min(area.maxX(), frame().width()) - insets.right - titleWidth
                                : area.minX() + insets.left;
  return {titleX, area.minY(), titleWidth, area.height() - insets.bottom};
}

void TutorialOverlayView::backSkipTitle() {
  auto button = std::dynamic_pointer_cast<platform::ui::Button>(skipButton);
  if (!button)
    return;
  // Skip lies on the bar's leading corner, where a back button may be: the title stands on a chip
  // of the dimming's own colour, so what lies beneath does not show through its letters.
  const auto band = skipTitleBand();
  const double textHeight =
      std::ceil(button->titleLabel()->sizeThatFits({band.width(), band.height()}).height);
  constexpr double padX = 8, padY = 7;
  const platform::graphics::Rect text(band.minX(), band.midY() - textHeight / 2, band.width(),
                                      textHeight);
  // The chip stands clearly apart from the cut-out (Skip is not read as part of the control the
  // step explains), and stops short of the screen's controls above and below the title's line
  // (the tabs under the bar): those stay framed by the dimming instead of touching the chip. The
  // bar's items beside the title, a back button, it hides.
  double top = padY, bottom = padY, left = padX, right = padX;
  // Gives up the padding on the side of `other` that would bring the chip within `gap` of it; a
  // side may give up more than its own padding, as long as the chip still holds the title (the
  // title then moves to the chip's middle, below).
  auto keepOff = [&](const platform::graphics::Rect& other, double gap) {
    const platform::graphics::Rect chip(text.minX() - left, text.minY() - top,
                                        text.width() + left + right, text.height() + top + bottom);
    if (!tutorialoverlay::overlapping(chip, other.insetBy(-gap, -gap)))
      return;
    if (other.minY() >= text.maxY())
      bottom = std::max(-top, std::min(bottom, other.minY() - gap - text.maxY()));
    else if (other.maxY() <= text.minY())
      top = std::max(-bottom, std::min(top, text.minY() - other.maxY() - gap));
    else if (other.minX() >= text.maxX())
      right = std::max(0.0, std::min(right, other.minX() - gap - text.maxX()));
    else if (other.maxX() <= text.minX())
      left = std::max(0.0, std::min(left, text.minX() - other.maxX() - gap));
  };
  keepOff(visibleFrame, skipCutoutGap);
  if (auto window = platform::ui::Application::shared().keyWindow()) {
    std::vector<platform::graphics::Rect> controls;
    tutorialoverlay::collectControls(*window, *window, window->bounds(), controls);
    for (const auto& control : controls) {
      const auto shown = window->convertRectTo(control, this);
      if (shown.minY() >= text.maxY() || shown.maxY() <= text.minY())
        keepOff(shown, 4);
    }
  }
  // Cut short above or below, the chip keeps its place (it still holds the back button and stops
  // short of the tabs) and the title moves to its middle rather than sitting on its edge.
  const platform::graphics::Rect chipFrame(text.minX() - left, text.minY() - top,
                                           text.width() + left + right,
                                           text.height() + top + bottom);
  if (const double rise = (top - bottom) / 2; std::abs(rise) > 0.01) {
    auto insets = button->contentEdgeInsets;
    insets.bottom = std::max(0.0, insets.bottom + 2 * rise);
    button->contentEdgeInsets = insets;
    button->setNeedsLayout();
  }
  auto chip = std::make_shared<platform::ui::View>(chipFrame);
  chip->setBackgroundColor(colorFromHexString("21223A", 1));
  chip->layer()->cornerRadius = 4;
  chip->setUserInteractionEnabled(false);
  insertSubviewBelow(chip, button.get());
  skipBacking = chip;
}

void TutorialOverlayView::keepMessageClearOfSkip() {
  if (!skipButton || !messageBlock)
    return;
  const auto title = skipTitleBand();
  const bool onRight =
      std::static_pointer_cast<platform::ui::Button>(skipButton)->contentHorizontalAlignment ==
      platform::ui::ContentHorizontalAlignment::right;
  auto block = messageBlock->frame();
  if (!tutorialoverlay::overlapping(block, title))
    return;
  // Beside the title: the block keeps its line (its bottom when it stands above the arrow, else
  // its top) and gives up the width the title takes.
  constexpr double gap = 10;
  const double left = onRight ? block.minX() : std::max(block.minX(), title.maxX() + gap);
  const double right = onRight ? std::min(block.maxX(), title.minX() - gap) : block.maxX();
  const double width = right - left;
  const bool aboveArrow = block.maxY() <= pointerArrowFrame.minY() + 0.5;
  if (width >= maximumMessageWidth / 2) {
    const double height = tutorialoverlay::restackLabels(*messageBlock, width);
    const double top = aboveArrow ? block.maxY() - height : block.minY();
    const platform::graphics::Rect beside(left, top, width, height);
    if (!tutorialoverlay::overlapping(beside, title)) {
      messageBlock->setFrame(beside);
      return;
    }
    tutorialoverlay::restackLabels(*messageBlock, block.width());
  }
  // No room beside it: below the title.
  messageBlock->setFrame({block.minX(), title.maxY(), block.width(), block.height()});
}

void TutorialOverlayView::pinToEdges(const std::shared_ptr<platform::ui::View>& of) {
  pinEdges(shared_from_this(), of);
}

void pinEdges(const std::shared_ptr<platform::ui::View>& view,
              const std::shared_ptr<platform::ui::View>& to) {
  using A = platform::ui::LayoutAttribute;
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> constraints;
  for (A attribute : {A::leading, A::trailing, A::top, A::bottom})
    constraints.push_back(platform::ui::LayoutConstraint::create(
        view, attribute, platform::ui::LayoutRelation::equal, to, attribute));
  platform::ui::LayoutConstraint::activate(constraints);
}

void TutorialOverlayView::dismiss(bool animated, double duration) {
  remove(animated, duration, &TutorialOverlayDelegate::didDismissOverlay);
}

void TutorialOverlayView::dismissAfterSkip(bool animated, double duration) {
  remove(animated, duration, &TutorialOverlayDelegate::didDismissOverlayOnSkipTutorialButton);
}

void TutorialOverlayView::removeOnTap() {
  dismiss(true, 0.5);
}

void TutorialOverlayView::skipTutorialButtonPressed() {
  dismissAfterSkip(true, 0.5);
}

void TutorialOverlayView::remove(bool animated,
                                 double duration,
                                 void (TutorialOverlayDelegate::*message)()) {
  if (!animated) {
    removeFromSuperview();
    if (auto listener = delegate.lock())
      (listener.get()->*message)();
    return;
  }
  auto appDelegate = AppHost::current();
  auto window = appDelegate ? appDelegate->window() : nullptr;
  if (!window)
    return;
  leaving_ = true;
  window->setUserInteractionEnabled(false);
  auto self = std::static_pointer_cast<TutorialOverlayView>(shared_from_this());
  platform::ui::View::animate(
      duration, [self] { self->setAlpha(0); },
      [self, window, message](bool) {
        self->removeFromSuperview();
        window->setUserInteractionEnabled(true);
        if (auto listener = self->delegate.lock())
          (listener.get()->*message)();
      });
}

}  // namespace vantaline
