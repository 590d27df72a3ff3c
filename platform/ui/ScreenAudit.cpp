#include "platform/ui/ScreenAudit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "platform/graphics/BitmapContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

constexpr double kMinimumTarget = 44;

const std::map<AuditKind, std::string>& kindNames() {
  static const std::map<AuditKind, std::string> names{
      {AuditKind::contrast, "contrast"},        {AuditKind::clippedText, "clipped-text"},
      {AuditKind::hiddenText, "hidden-text"},   {AuditKind::overlappingText, "overlapping-text"},
      {AuditKind::touchTarget, "touch-target"}, {AuditKind::deadControl, "dead-control"},
      {AuditKind::emptyImage, "empty-image"},   {AuditKind::blurredImage, "blurred-image"},
      {AuditKind::rawText, "raw-text"},
  };
  return names;
}

std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, pattern, a, b, c, d);
  return buffer;
}

std::string hex(const Color& c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", int(std::lround(c.red * 255)),
                int(std::lround(c.green * 255)), int(std::lround(c.blue * 255)));
  return buffer;
}

// A view on screen: where it is in window coordinates, what of it is not clipped away, its
// alpha with its ancestors', and its place in drawing order.
struct Shown {
  std::shared_ptr<View> view;
  Rect frame;
  Rect visible;
  double alpha = 1;
  size_t order = 0;
};

bool isEmpty(const Rect& r) {
  return !(r.size.width > 0.5 && r.size.height > 0.5);
}

Rect intersect(const Rect& a, const Rect& b) {
  Rect r = a.intersection(b);
  return isEmpty(r) ? Rect() : r;
}

double area(const Rect& r) {
  return isEmpty(r) ? 0 : r.size.width * r.size.height;
}

void collectShown(const std::shared_ptr<View>& view,
                  Rect clip,
                  double alpha,
                  std::vector<Shown>& out) {
  if (view->isHidden() || view->alpha() < 0.01)
    return;
  alpha *= view->alpha();
  Rect frame = view->convertRectTo(view->bounds(), nullptr);
  Rect visible = intersect(frame, clip);
  out.push_back({view, frame, visible, alpha, out.size()});
  Rect inner = view->clipsToBounds() ? visible : clip;
  if (view->clipsToBounds() && isEmpty(inner))
    return;
  for (const auto& sub : view->subviews())
    collectShown(sub, inner, alpha, out);
}

// The class a person would name the view by: its own, or, for plain views, its nearest
// ancestor's of a class of its own.
std::string ownClassName(const View& view) {
  static const std::set<std::string> plain{"View", "Label", "ImageView", "Button", "StackView"};
  for (auto v = view.superview(); v; v = v->superview())
    if (!plain.count(v->className()))
      return v->className();
  return "Window";
}

// At most 48 bytes, cut between characters.
std::string shortText(const std::string& text) {
  size_t length = std::min<size_t>(text.size(), 48);
  while (length < text.size() && length > 0 &&
         (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    --length;
  std::string t = text.substr(0, length);
  for (char& c : t)
    if (c == '\n' || c == '\t')
      c = ' ';
  return t;
}

std::string describe(const View& view, const std::string& text) {
  if (!text.empty())
    return view.className() + " \"" + shortText(text) + "\"";
  std::string name = view.className();
  if (!view.accessibilityIdentifier.empty())
    name += " #" + view.accessibilityIdentifier;
  else if (!view.accessibilityLabel.empty())
    name += " \"" + shortText(view.accessibilityLabel) + "\"";
  return name + " in " + ownClassName(view);
}

double channel(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Color& c) {
  return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}

Color over(const Color& top, double alpha, const Color& bottom) {
  double a = std::clamp(top.alpha * alpha, 0.0, 1.0);
  return Color(top.red * a + bottom.red * (1 - a), top.green * a + bottom.green * (1 - a),
               top.blue * a + bottom.blue * (1 - a), 1);
}

bool isBold(const Font& font) {
  const std::string& name = font.postScriptName();
  for (const char* weight : {"Bold", "Heavy", "Black"})
    if (name.find(weight) != std::string::npos)
      return true;
  return false;
}

bool isLargeText(const Font& font) {
  return font.pointSize() >= 18 || (font.pointSize() >= 14 && isBold(font));
}

// The colour most often drawn in the rectangle (window points) of the rendering, leaving out
// pixels of the text's own colour unless nearly all are.
std::optional<Color> colourBehind(const graphics::Image& rendering,
                                  double pixelsPerPoint,
                                  const Rect& rect,
                                  const Color& text) {
  int x0 = std::max(0, int(std::floor(rect.origin.x * pixelsPerPoint)));
  int y0 = std::max(0, int(std::floor(rect.origin.y * pixelsPerPoint)));
  int x1 = std::min(rendering.pixelWidth(), int(std::ceil(rect.maxX() * pixelsPerPoint)));
  int y1 = std::min(rendering.pixelHeight(), int(std::ceil(rect.maxY() * pixelsPerPoint)));
  if (x1 <= x0 || y1 <= y0)
    return std::nullopt;
  // At most about 4000 samples.
  int step = std::max(1, int(std::sqrt(double(x1 - x0) * (y1 - y0) / 4000.0)));
  std::map<uint32_t, int> counts;
  int all = 0;
  int ofText = 0;
  auto near = [&](const graphics::Pixel& p) {
    return std::abs(p.red - text.red * 255) < 24 && std::abs(p.green - text.green * 255) < 24 &&
           std::abs(p.blue - text.blue * 255) < 24;
  };
  for (int y = y0; y < y1; y += step)
    for (int x = x0; x < x1; x += step) {
      auto p = rendering.pixel(x, y);
      if (!p)
        continue;
      ++all;
      if (near(*p)) {
        ++ofText;
        continue;
      }
      ++counts[(uint32_t(p->red) << 16) | (uint32_t(p->green) << 8) | p->blue];
    }
  if (all == 0)
    return std::nullopt;
  if (counts.empty() || ofText * 10 >= all * 9)
    return Color(text.red, text.green, text.blue, 1);
  auto best = std::max_element(counts.begin(), counts.end(),
                               [](auto& a, auto& b) { return a.second < b.second; });
  uint32_t v = best->first;
  return Color(((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, 1);
}

bool looksLikeKey(const std::string& token) {
  // Words joined by underscores: at least two of letters only.
  if (token.find('_') == std::string::npos)
    return false;
  int words = 0;
  size_t start = 0;
  while (start <= token.size()) {
    size_t end = token.find('_', start);
    std::string part =
        token.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.size() >= 2 &&
        std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isalpha(c); }))
      ++words;
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return words >= 2;
}

bool insideDisabledControl(const View& view) {
  // Switched off, or kept from touches and drawn faded until a choice is made (a "Proceed"
  // waiting for a row): either reads as inactive.
  auto off = [](const View& v) {
    auto* control = dynamic_cast<const Control*>(&v);
    return control && (!control->isEnabled() ||
                       (!control->isUserInteractionEnabled() && control->alpha() < 0.95));
  };
  if (off(view))
    return true;
  for (auto v = view.superview(); v; v = v->superview())
    if (off(*v))
      return true;
  return false;
}

bool isTouchable(const View& view) {
  if (dynamic_cast<const TableViewCell*>(&view) || dynamic_cast<const CollectionViewCell*>(&view))
    return true;
  if (auto* control = dynamic_cast<const Control*>(&view))
    return control->isEnabled();
  for (const auto& g : view.gestureRecognizers())
    if (g->isEnabled() && dynamic_cast<const TapGestureRecognizer*>(g.get()))
      return true;
  return false;
}

// A tap recogniser on the view, or on an ancestor that takes the touch from it, acts on the tap;
// one that lets the touch through (as a tap that ends editing does) does not.
bool hasTapFromHereUp(const View& view) {
  for (const View* v = &view; v; v = v->superview().get())
    for (const auto& g : v->gestureRecognizers())
      if (g->isEnabled() && dynamic_cast<const TapGestureRecognizer*>(g.get()) &&
          (v == &view || g->cancelsTouchesInView()))
        return true;
  return false;
}

bool takesTouches(const Shown& s) {
  for (const View* v = s.view.get(); v; v = v->superview().get())
    if (!v->isUserInteractionEnabled())
      return false;
  return true;
}

// The view of the presented screen that holds `view` (nullptr: the screen the window shows).
const View* presentedScreenOf(const View& view) {
  for (const View* v = &view; v; v = v->superview().get())
    if (auto owner = v->owningViewController(); owner && owner->presentingViewController() &&
                                                owner->isViewLoaded() && owner->view().get() == v)
      return v;
  return nullptr;
}

// Whether a finger put on the visible part of the control meets a screen presented over it (the
// backdrop of a pop-up, a side menu's panel) in place of the control: a person cannot touch it
// while that screen is shown.
bool underPresentedScreen(const Shown& s) {
  Window* window = s.view->window();
  if (!window)
    return false;
  const Point centre{s.visible.midX(), s.visible.midY()};
  auto hit = window->hitTest(window->pointFromSuperview(centre));
  if (!hit || hit->isDescendantOf(s.view.get()) || s.view->isDescendantOf(hit.get()))
    return false;
  const View* over = presentedScreenOf(*hit);
  return over && over != presentedScreenOf(*s.view) && !s.view->isDescendantOf(over);
}

// Whether `cover` belongs to a screen presented over the one that shows `view`: text of the screen
// behind a presented screen that covers it is out of sight with its whole screen, not hidden by a
// fault of its own.
bool onScreenBehind(const View& view, const View& cover) {
  const View* over = presentedScreenOf(cover);
  return over && over != presentedScreenOf(view) && !view.isDescendantOf(over);
}

// The control that takes a finger put on the visible middle of `s` in its place: a larger
// control drawn over it that covers all of it (a title drawn under the tap area of the row it
// names). The finger acts through that control, which is judged on its own; nullptr when the
// finger meets `s` itself, a view inside it, or anything that is not such a control.
const Control* coveringControl(const Shown& s) {
  Window* window = s.view->window();
  if (!window)
    return nullptr;
  const Point centre{s.visible.midX(), s.visible.midY()};
  auto hit = window->hitTest(window->pointFromSuperview(centre));
  if (!hit || hit.get() == s.view.get() || hit->isDescendantOf(s.view.get()) ||
      s.view->isDescendantOf(hit.get()))
    return nullptr;
  const auto* control = dynamic_cast<const Control*>(hit.get());
  if (!control || !control->isEnabled())
    return nullptr;
  const Rect covered = hit->convertRectTo(hit->bounds(), nullptr);
  return area(intersect(covered, s.visible)) >= area(s.visible) - 0.5 ? control : nullptr;
}

bool isTarget(const Size& size) {
  return size.width >= kMinimumTarget - 0.5 && size.height >= kMinimumTarget - 0.5;
}

// The area a finger hits on the view, in window coordinates: its frame, and where its touch
// area is larger, the part of that area each superview lets a touch through to.
Rect touchedArea(const View& view) {
  auto own = [](const View& v) { return v.convertRectTo(v.touchArea(), nullptr); };
  const Rect frame = view.convertRectTo(view.bounds(), nullptr);
  Rect area = own(view);
  if (area == frame)
    return frame;
  // A stack view lets the touches in its controls' touch areas through (StackView::pointInside).
  for (auto v = view.superview(); v && !isEmpty(area); v = v->superview())
    if (!dynamic_cast<const StackView*>(v.get()))
      area = intersect(area, own(*v));
  return area.unionWith(frame);
}

struct TextOnScreen {
  const Shown* shown;
  Rect rect;  // the drawn text, window coordinates, clipped
  std::string text;
  // Under a layer that dims the page (a tour step, a menu's dim): read as the page behind what
  // is shown over it.
  bool dimmed = false;
};

class Auditor {
 public:
  explicit Auditor(const AuditOptions& options) : options_(options) {
    scale_ = options.screenScale > 0 ? options.screenScale : Screen::main().scale();
  }

  std::vector<AuditFinding> run(const std::vector<std::shared_ptr<View>>& roots) {
    Rect screen = Screen::main().bounds();
    for (const auto& root : roots)
      if (root)
        collectShown(root, screen, 1, shown_);
    std::optional<graphics::Image> own;
    const graphics::Image* rendering = options_.rendering;
    if (!rendering) {
      if (auto image = snapshotImage())
        own = std::move(*image);
      rendering = own ? &*own : nullptr;
    }
    if (rendering && rendering->pixelWidth() > 0)
      pixelsPerPoint_ = rendering->pixelWidth() / screen.size.width;

    std::vector<TextOnScreen> texts;
    for (const auto& s : shown_) {
      if (isEmpty(s.visible))
        continue;
      if (auto label = std::dynamic_pointer_cast<Label>(s.view)) {
        checkLabel(s, *label, rendering, texts);
      } else if (auto field = std::dynamic_pointer_cast<TextField>(s.view)) {
        checkRaw(s, field->text());
      } else if (auto textView = std::dynamic_pointer_cast<TextView>(s.view)) {
        checkRaw(s, textView->text());
      } else if (auto image = std::dynamic_pointer_cast<ImageView>(s.view)) {
        checkImage(*image);
      }
      if (auto control = std::dynamic_pointer_cast<Control>(s.view))
        checkControl(s, *control);
    }
    checkOverlaps(texts);
    return findings_;
  }

 private:
  void add(AuditKind kind, const View& view, const std::string& text, std::string detail) {
    AuditFinding f{kind, describe(view, text), std::move(detail)};
    if (std::find(findings_.begin(), findings_.end(), f) == findings_.end())
      findings_.push_back(std::move(f));
  }

  void checkRaw(const Shown& s, const std::string& text) {
    if (auto fault = rawTextFault(text, options_.isLocalizationKey))
      add(AuditKind::rawText, *s.view, text, *fault);
  }

  void checkLabel(const Shown& s,
                  Label& label,
                  const graphics::Image* rendering,
                  std::vector<TextOnScreen>& texts) {
    const std::string& text = label.text();
    if (text.empty() ||
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }))
      return;
    checkRaw(s, text);
    if (int missing = label.attributedText().missingGlyphCount(); missing > 0)
      add(AuditKind::rawText, *s.view, text,
          std::to_string(missing) + " characters drawn as missing-glyph boxes (no font has them)");
    Rect local = label.drawnTextRect();
    Rect drawn = label.convertRectTo(local, nullptr);
    Rect rect = intersect(drawn, s.visible);
    if (isEmpty(rect))
      return;
    const LineBreakMode mode = label.lineBreakMode();
    if (mode != LineBreakMode::byTruncatingHead && mode != LineBreakMode::byTruncatingMiddle &&
        label.textIsCut()) {
      Size whole = label.attributedText().size();
      add(AuditKind::clippedText, label, text,
          format("text %.0f x %.0f pt in a frame of %.0f x %.0f pt", whole.width, whole.height,
                 label.bounds().size.width, label.bounds().size.height));
    } else if (area(rect) + 1 < area(drawn) * 0.9 && cutByAFixedEdge(label, drawn)) {
      add(AuditKind::clippedText, label, text, "the text is cut by the edge of an enclosing view");
    }
    // Text under a dimming layer belongs to the page a menu or pop-up is shown over: what the
    // menu's panel covers of it is covered on purpose.
    const bool dimmed = dimmedBy(s, rect);
    if (const Shown* cover = coveredBy(s, rect)) {
      if (!dimmed && !scrollsOutFromUnder(s, rect, *cover) &&
          !onScreenBehind(*s.view, *cover->view))
        add(AuditKind::hiddenText, label, text, "under " + describe(*cover->view, ""));
      return;
    }
    texts.push_back({&s, rect, text, dimmed});
    // The text of a control that is switched off (a button before its form is filled) is meant
    // to read as inactive, and no contrast is asked of it.
    if (!rendering || insideDisabledControl(label) || dimmed)
      return;
    const double scale = label.fontScaleForWidth(label.bounds().size.width);
    std::vector<std::pair<Color, Font>> styles;
    auto attributed = label.attributedText();
    for (const auto& run : attributed.runs()) {
      if (run.attributes.attachment || run.text.find_first_not_of(" \n\t") == std::string::npos)
        continue;
      styles.emplace_back(run.attributes.foregroundColor.value_or(label.textColor()),
                          run.attributes.font.value_or(label.font()));
    }
    for (const auto& [colour, font] : styles) {
      auto behind = colourBehind(*rendering, pixelsPerPoint_, rect, colour);
      if (!behind)
        continue;
      Color seen = over(colour, s.alpha, *behind);
      double ratio = contrastRatio(seen, *behind);
      double needed = isLargeText(font.withSize(font.pointSize() * scale)) ? 3.0 : 4.5;
      if (ratio + 0.005 < needed) {
        add(AuditKind::contrast, label, text,
            format("%.2f:1 (text ", ratio) + hex(seen) + " on " + hex(*behind) +
                format("), needs %.1f:1", needed));
        break;
      }
    }
  }

  // Whether what cuts the drawn text is the edge of a view that clips and does not scroll: the
  // part a scroll view's edge cuts off (a tile half in sight in a row that scrolls sideways, a
  // row at the bottom of a list) is brought into sight by scrolling. Only the views inside the
  // nearest scroll view count (its content scrolls past the edges of the scroll view and of what
  // holds it); without one, the screen's edges count too.
  static bool cutByAFixedEdge(const View& label, const Rect& drawn) {
    Rect kept = drawn;
    bool scrolls = false;
    for (auto v = label.superview(); v && !isEmpty(kept); v = v->superview()) {
      if (dynamic_cast<const ScrollView*>(v.get())) {
        scrolls = true;
        break;
      }
      if (v->clipsToBounds())
        kept = intersect(kept, v->convertRectTo(v->bounds(), nullptr));
    }
    if (!scrolls)
      kept = intersect(kept, Screen::main().bounds());
    return area(kept) + 1 < area(drawn) * 0.9;
  }

  // Whether scrolling the nearest scroll view that holds the text, and not the cover, carries
  // the text out from under the cover (a list running on under a bar at the screen's foot).
  static bool scrollsOutFromUnder(const Shown& text, const Rect& rect, const Shown& cover) {
    for (auto v = text.view->superview(); v; v = v->superview()) {
      auto* scroll = dynamic_cast<const ScrollView*>(v.get());
      if (!scroll)
        continue;
      if (cover.view->isDescendantOf(v.get()))
        return false;
      const Size content = scroll->contentSize();
      const Rect b = scroll->bounds();
      const Point offset = scroll->contentOffset();
      const EdgeInsets inset = scroll->contentInset;
      // How far the content can still move up, down, left and right.
      const double up = std::max(0.0, content.height + inset.bottom - b.height() - offset.y);
      const double down = std::max(0.0, offset.y + inset.top);
      const double left = std::max(0.0, content.width + inset.right - b.width() - offset.x);
      const double right = std::max(0.0, offset.x + inset.left);
      for (const Point shift : {Point{0, -up}, Point{0, down}, Point{-left, 0}, Point{right, 0}}) {
        if (shift.x == 0 && shift.y == 0)
          continue;
        const Rect moved(rect.origin.x + shift.x, rect.origin.y + shift.y, rect.size.width,
                         rect.size.height);
        if (area(intersect(moved, cover.visible)) <= area(rect) * 0.5)
          return true;
      }
      return false;
    }
    return false;
  }

  // An opaque view drawn after the text (not one of its own ancestors) that covers more than
  // half of it.
  const Shown* coveredBy(const Shown& text, const Rect& rect) const {
    for (size_t i = text.order + 1; i < shown_.size(); ++i) {
      const Shown& s = shown_[i];
      if (s.view->isDescendantOf(text.view.get()) || isEmpty(s.visible))
        continue;
      auto background = s.view->backgroundColor();
      bool opaque = background && background->alpha * s.alpha >= 0.95;
      if (!opaque)
        continue;
      if (area(intersect(rect, s.visible)) > area(rect) * 0.5)
        return &s;
    }
    return nullptr;
  }

  // A layer drawn after the text that dims it on purpose: a modal view (a tutorial overlay that
  // darkens the page around what it points at) or a translucent backdrop (a menu's dim) covering
  // the text. The text behind it is not what the person reads, so its contrast is not judged.
  bool dimmedBy(const Shown& text, const Rect& rect) const {
    for (size_t i = text.order + 1; i < shown_.size(); ++i) {
      const Shown& s = shown_[i];
      if (s.view->isDescendantOf(text.view.get()) || isEmpty(s.visible))
        continue;
      auto background = s.view->backgroundColor();
      const double alpha = background ? background->alpha * s.alpha : 0;
      const bool dims = s.view->accessibilityViewIsModal || (alpha >= 0.3 && alpha < 0.95);
      if (dims && area(intersect(rect, s.visible)) >= area(rect) * 0.9 &&
          !inMaskHole(s, Point(rect.midX(), rect.midY())))
        return true;
    }
    return false;
  }

  // True when the view's shape mask leaves the point (in the audited coordinates) out: the cut-out
  // of a dimming layer that shows what it points at undimmed.
  static bool inMaskHole(const Shown& s, Point point) {
    auto* mask = dynamic_cast<const ShapeLayer*>(s.view->layer()->mask.get());
    if (!mask || mask->path.isEmpty())
      return false;
    auto probe = graphics::BitmapContext::create(Size{1, 1});
    if (!probe)
      return false;
    graphics::BitmapContext& ctx = **probe;
    ctx.translateBy(-(point.x - s.frame.origin.x - mask->frame.origin.x) + 0.5,
                    -(point.y - s.frame.origin.y - mask->frame.origin.y) + 0.5);
    ctx.setFillColor(Color::black());
    ctx.fill(mask->path, mask->fillRule);
    auto pixel = ctx.image().pixel(0, 0);
    return !pixel || pixel->alpha < 128;
  }

  void checkImage(ImageView& view) {
    Size size = view.bounds().size;
    if (size.width < 4 || size.height < 4)
      return;
    const std::optional<Image>& image = view.image();
    if (!image || image->isEmpty()) {
      if (!view.animationImages.empty())
        return;
      if (auto button = std::dynamic_pointer_cast<Button>(view.superview());
          button && !button->currentImage())
        return;
      add(AuditKind::emptyImage, view, "",
          format("%.0f x %.0f pt and no picture", size.width, size.height));
      return;
    }
    Size points = image->size();
    if (points.width <= 0 || points.height <= 0)
      return;
    Size drawn = points;
    switch (view.contentMode()) {
      case ContentMode::scaleToFill:
      case ContentMode::redraw:
        drawn = size;
        break;
      case ContentMode::scaleAspectFit:
      case ContentMode::scaleAspectFill: {
        double fw = size.width / points.width;
        double fh = size.height / points.height;
        double f =
            view.contentMode() == ContentMode::scaleAspectFit ? std::min(fw, fh) : std::max(fw, fh);
        drawn = Size{points.width * f, points.height * f};
        break;
      }
      default:
        break;
    }
    double stretch = std::max(drawn.width * scale_ / image->pixelWidth(),
                              drawn.height * scale_ / image->pixelHeight());
    if (stretch > 2 + 1e-6)
      add(AuditKind::blurredImage, view, "",
          format("%.0f x %.0f pixels drawn over %.0f x %.0f pixels", image->pixelWidth(),
                 image->pixelHeight(), drawn.width * scale_, drawn.height * scale_));
  }

  void checkControl(const Shown& s, Control& control) {
    if (!control.isEnabled() || !takesTouches(s) || isEmpty(s.visible) || underPresentedScreen(s) ||
        coveringControl(s))
      return;
    if (dynamic_cast<TextField*>(&control))
      return;
    std::string text;
    if (auto button = dynamic_cast<Button*>(&control))
      text = button->currentTitle();
    if (dynamic_cast<Button*>(&control) || dynamic_cast<Switch*>(&control)) {
      bool acts = false;
      for (auto event : {ControlEvent::touchUpInside, ControlEvent::primaryActionTriggered,
                         ControlEvent::valueChanged, ControlEvent::touchDown})
        acts = acts || !control.actionsForEvent(event).empty();
      if (!acts && !hasTapFromHereUp(control))
        add(AuditKind::deadControl, control, text, "sends no action when tapped");
    }
    Size size = touchedArea(control).size;
    if (isTarget(size))
      return;
    for (auto v = control.superview(); v; v = v->superview())
      if (isTouchable(*v) && isTarget(touchedArea(*v).size))
        return;
    add(AuditKind::touchTarget, control, text,
        format("%.0f x %.0f pt, needs 44 x 44 pt", s.frame.size.width, s.frame.size.height));
  }

  void checkOverlaps(const std::vector<TextOnScreen>& texts) {
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const auto& a = texts[i];
        const auto& b = texts[j];
        if (a.shown->view->isDescendantOf(b.shown->view.get()) ||
            b.shown->view->isDescendantOf(a.shown->view.get()))
          continue;
        // A tour step's text over the dimmed page reads above it, not into its text.
        if (a.dimmed != b.dimmed)
          continue;
        Rect both = intersect(a.rect, b.rect);
        if (both.size.width < 1 || both.size.height < 1 || area(both) < 4)
          continue;
        add(AuditKind::overlappingText, *a.shown->view, a.text,
            "over " + describe(*b.shown->view, b.text));
      }
  }

  const AuditOptions& options_;
  double scale_ = 1;
  double pixelsPerPoint_ = 1;
  std::vector<Shown> shown_;
  std::vector<AuditFinding> findings_;
};

}  // namespace

std::string auditKindName(AuditKind kind) {
  return kindNames().at(kind);
}

std::optional<AuditKind> auditKindNamed(const std::string& name) {
  for (const auto& [kind, text] : kindNames())
    if (text == name)
      return kind;
  return std::nullopt;
}

double contrastRatio(const Color& a, const Color& b) {
  double la = luminance(a);
  double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<std::string> rawTextFault(const std::string& text,
                                        const std::function<bool(const std::string&)>& isKey) {
  if (isKey && isKey(text))
    return "a localisation key shown as text";
  if (text.find("(null)") != std::string::npos)
    return "\"(null)\" shown";
  static const std::regex notANumber(R"((^|[^A-Za-z])-?(nan|NaN|inf)([^A-Za-z]|$))");
  if (std::regex_search(text, notANumber))
    return "a number that is not one (nan or inf) shown";
  static const std::regex longDecimal(R"((^|[^0-9.])[0-9]+\.[0-9]{3,}([^0-9.]|$))");
  static const std::regex exponent(R"([0-9]e[+-]?[0-9])");
  if (std::regex_search(text, longDecimal) || std::regex_search(text, exponent))
    return "an unformatted number shown";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" \n\t", start);
    std::string token =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!token.empty() && std::ispunct(static_cast<unsigned char>(token.back())) &&
           token.back() != '_')
      token.pop_back();
    if (looksLikeKey(token))
      return "a localisation key shown as text";
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return std::nullopt;
}

std::vector<std::shared_ptr<View>> visibleScreenRoots() {
  auto windows = Application::shared().windows();
  auto key = Application::shared().keyWindow();
  windows.erase(
      std::remove_if(windows.begin(), windows.end(), [](auto& w) { return w->isHidden(); }),
      windows.end());
  std::stable_sort(windows.begin(), windows.end(), [&](auto& a, auto& b) {
    if (a->windowLevel() != b->windowLevel())
      return a->windowLevel() < b->windowLevel();
    return a != key && b == key;
  });
  // A pop-up over the whole screen (a dimmed background, a screen presented over another) is
  // what a person sees and touches; what lies under it was seen before it came.
  const Rect screen = Screen::main().bounds();
  auto coversScreen = [&](const View& v) {
    if (v.isHidden() || v.alpha() < 0.01)
      return false;
    Rect frame = v.convertRectTo(v.bounds(), nullptr);
    return frame.minX() <= screen.minX() + 0.5 && frame.minY() <= screen.minY() + 0.5 &&
           frame.maxX() >= screen.maxX() - 0.5 && frame.maxY() >= screen.maxY() - 0.5;
  };
  std::vector<std::shared_ptr<View>> roots;
  for (const auto& window : windows) {
    auto root = window->rootViewController();
    if (!root || !root->presentedViewController()) {
      roots.push_back(window);
      continue;
    }
    // The chain of presented screens; a screen shown over another without hiding it leaves the
    // one below in sight.
    std::vector<std::shared_ptr<ViewController>> chain{root};
    while (auto next = chain.back()->presentedViewController())
      chain.push_back(next);
    size_t first = chain.size() - 1;
    while (first > 0) {
      auto style = chain[first]->modalPresentationStyle;
      bool seeThrough = style == ModalPresentationStyle::overFullScreen ||
                        style == ModalPresentationStyle::overCurrentContext ||
                        style == ModalPresentationStyle::custom ||
                        style == ModalPresentationStyle::popover;
      if (!seeThrough)
        break;
      --first;
    }
    // Every screen of the chain lets the window's screen show through: the highest that spreads
    // over the whole screen is where the screens in sight begin, as above a screen that hides
    // its presenter; without one, the window is in sight whole.
    if (first == 0)
      for (size_t i = chain.size(); i-- > 1 && first == 0;)
        if (chain[i]->isViewLoaded() && coversScreen(*chain[i]->view()))
          first = i;
    if (first == 0) {
      roots.push_back(window);
      continue;
    }
    for (size_t i = first; i < chain.size(); ++i)
      if (chain[i]->isViewLoaded())
        roots.push_back(chain[i]->view());
  }
  for (size_t i = roots.size(); i-- > 1;) {
    const auto& root = roots[i];
    bool covers = !dynamic_cast<const Window*>(root.get()) && coversScreen(*root);
    for (const auto& sub : root->subviews())
      covers = covers || coversScreen(*sub);
    if (covers) {
      roots.erase(roots.begin(), roots.begin() + long(i));
      break;
    }
  }
  return roots;
}

std::vector<AuditFinding> auditViews(const std::vector<std::shared_ptr<View>>& roots,
                                     const AuditOptions& options) {
  return Auditor(options).run(roots);
}

std::vector<AuditFinding> auditScreen(const AuditOptions& options) {
  return auditViews(visibleScreenRoots(), options);
}

}  // namespace platform::ui
