#include "platform/ui/ScreenAudit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <typeinfo>

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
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
      {AuditKind::rawText, "raw-text"},         {AuditKind::foreignText, "foreign-text"},
      {AuditKind::brokenWord, "broken-word"},   {AuditKind::missingField, "label-without-field"},
      {AuditKind::underBar, "under-bar"},       {AuditKind::emptyScreen, "empty-screen"},
      {AuditKind::misalignedBar, "bar-items"},  {AuditKind::valueRange, "value-range"},
      {AuditKind::dateFormat, "date-format"},   {AuditKind::stretchedImage, "stretched-image"},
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
                  std::vector<Shown>& out,
                  const std::set<const View*>* leftOut = nullptr) {
  if (view->isHidden() || view->alpha() < 0.01 || (leftOut && leftOut->count(view.get())))
    return;
  alpha *= view->alpha();
  Rect frame = view->convertRectTo(view->bounds(), nullptr);
  Rect visible = intersect(frame, clip);
  out.push_back({view, frame, visible, alpha, out.size()});
  Rect inner = view->clipsToBounds() ? visible : clip;
  if (view->clipsToBounds() && isEmpty(inner))
    return;
  for (const auto& sub : view->subviews())
    collectShown(sub, inner, alpha, out, leftOut);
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

std::string trimmedText(const std::string& text) {
  const size_t first = text.find_first_not_of(" \n\t\r");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \n\t\r") - first + 1);
}

// The code point at `at` of UTF-8 text and the bytes it takes.
std::pair<uint32_t, size_t> codePointAt(const std::string& text, size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
  if (at + length > text.size())
    return {c, 1};
  uint32_t point = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
  for (size_t i = 1; i < length; ++i)
    point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  return {point, length};
}

// Scripts that break a line between any two of their letters.
bool breaksAnywhere(uint32_t point) {
  return (point >= 0x0E00 && point <= 0x0EFF) ||  // Thai, Lao
         (point >= 0x1100 && point <= 0x11FF) ||  // Hangul letters
         (point >= 0x2E80 && point <= 0x9FFF) ||  // CJK, kana
         (point >= 0xAC00 && point <= 0xD7AF) ||  // Hangul syllables
         (point >= 0xF900 && point <= 0xFAFF) || (point >= 0xFF00 && point <= 0xFFEF);
}

// The words of a text (byte offset and length) between which a line may break: white space
// separates them, a hyphen, slash or dash ends one, and each letter of a script that breaks
// anywhere is a word of its own.
std::vector<std::pair<size_t, size_t>> wordsOf(const std::string& text) {
  std::vector<std::pair<size_t, size_t>> words;
  size_t start = 0, at = 0;
  auto end = [&](size_t upTo) {
    if (upTo > start)
      words.emplace_back(start, upTo - start);
  };
  while (at < text.size()) {
    auto [point, length] = codePointAt(text, at);
    if (point == ' ' || point == '\n' || point == '\t' || point == 0x200B) {
      end(at);
      start = at + length;
    } else if (point == '-' || point == '/' || point == 0x2013 || point == 0x2014) {
      end(at + length);
      start = at + length;
    } else if (breaksAnywhere(point)) {
      end(at);
      start = at + length;
    }
    at += length;
  }
  end(text.size());
  return words;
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
  // A stack view, and a view that passes touches to its subviews, let the touches in their
  // controls' touch areas through (StackView::hitTest, View::passesTouchesToSubviews). A scroll
  // view brings any part of its content into sight, so it bounds the area by its content only
  // (a control half scrolled out at its edge is judged as a person scrolls it into sight).
  for (auto v = view.superview(); v && !isEmpty(area); v = v->superview()) {
    if (auto* scroll = dynamic_cast<const ScrollView*>(v.get())) {
      const EdgeInsets inset = scroll->contentInset;
      const Size content = scroll->contentSize();
      const Rect b = scroll->bounds();
      const Rect reach(-inset.left, -inset.top,
                       std::max(content.width + inset.left + inset.right, b.width()),
                       std::max(content.height + inset.top + inset.bottom, b.height()));
      area = intersect(area, scroll->convertRectTo(reach, nullptr).unionWith(own(*v)));
      break;
    }
    if (!dynamic_cast<const StackView*>(v.get()) && !v->passesTouchesToSubviews)
      area = intersect(area, own(*v));
  }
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
    rendering_ = rendering;

    for (const auto& s : shown_)
      shownIndex_[s.view.get()] = &s;
    locale_ = options_.locale.value_or(Locale::current());
    findBars();

    std::vector<TextOnScreen> texts;
    std::vector<DrawnByView> drawn;
    for (const auto& s : shown_) {
      if (isEmpty(s.visible))
        continue;
      if (auto label = std::dynamic_pointer_cast<Label>(s.view)) {
        checkLabel(s, *label, rendering, texts);
      } else if (auto field = std::dynamic_pointer_cast<TextField>(s.view)) {
        checkRaw(s, field->text());
      } else if (auto textView = std::dynamic_pointer_cast<TextView>(s.view)) {
        checkRaw(s, textView->text());
        checkContent(*s.view, textView->text());
      } else if (auto image = std::dynamic_pointer_cast<ImageView>(s.view)) {
        checkImage(*image);
      } else if (typeid(*s.view) != typeid(View)) {
        if (auto own = drawnTexts(s); !own.texts.empty() || own.drawsPicture)
          drawn.push_back(std::move(own));
      }
      if (auto picker = std::dynamic_pointer_cast<PickerView>(s.view))
        checkPickerRows(s, *picker);
      if (auto control = std::dynamic_pointer_cast<Control>(s.view))
        checkControl(s, *control);
    }
    checkOverlaps(texts);
    for (const auto& d : drawn)
      checkDrawnTexts(d);
    checkUnderBars();
    checkBarItems();
    checkFieldLabels();
    checkEmptyScreens(roots, drawn);
    return findings_;
  }

  // The screens seen, dimmed, through the ones shown over them (`over`, left out): what a person
  // still reads there (raw and foreign texts, dates, values, words broken) and bars whose items do
  // not line up.
  std::vector<AuditFinding> runBehind(const std::vector<std::shared_ptr<View>>& roots,
                                      const std::vector<std::shared_ptr<View>>& over) {
    std::set<const View*> leftOut;
    for (const auto& v : over)
      leftOut.insert(v.get());
    const Rect screen = Screen::main().bounds();
    for (const auto& root : roots)
      if (root)
        collectShown(root, screen, 1, shown_, &leftOut);
    for (const auto& s : shown_)
      shownIndex_[s.view.get()] = &s;
    locale_ = options_.locale.value_or(Locale::current());
    findBars();
    for (const auto& s : shown_) {
      if (isEmpty(s.visible))
        continue;
      if (auto label = std::dynamic_pointer_cast<Label>(s.view)) {
        if (trimmedText(label->text()).empty() ||
            isEmpty(intersect(label->convertRectTo(label->drawnTextRect(), nullptr), s.visible)))
          continue;
        checkRaw(s, label->text());
        checkContent(*label, label->text());
        if (auto fault = brokenWordIn(*label))
          add(AuditKind::brokenWord, *label, label->text(), *fault);
      } else if (auto textView = std::dynamic_pointer_cast<TextView>(s.view)) {
        checkRaw(s, textView->text());
        checkContent(*s.view, textView->text());
      } else if (!std::dynamic_pointer_cast<TextField>(s.view) &&
                 !std::dynamic_pointer_cast<ImageView>(s.view) && typeid(*s.view) != typeid(View)) {
        checkDrawnTexts(drawnTexts(s));
      }
    }
    checkBarItems();
    for (auto& f : findings_)
      f.detail += " (on the screen behind, dimmed)";
    return findings_;
  }

 private:
  // A bar drawn over what lies under it: a navigation bar, a bar across the screen's foot (a tab
  // bar, a toolbar) with items, the keyboard, the home indicator's area.
  struct Bar {
    const Shown* shown = nullptr;  // nullptr: the keyboard, the home indicator's area
    std::string name;
    Rect rect;
    bool atFoot = false;
  };

  // The texts a view draws itself (not its subviews), in window coordinates.
  struct DrawnByView {
    const Shown* shown = nullptr;
    std::vector<PlacedText> texts;
    // Of each text: its colour as drawn and the height of one of its lines.
    std::vector<std::pair<Color, double>> looks;
    // It draws a picture of its own in sight (a ring, a chart's lines, a bitmap), not only its
    // background.
    bool drawsPicture = false;
  };

  void add(AuditKind kind, const View& view, const std::string& text, std::string detail) {
    addNamed(kind, describe(view, text), std::move(detail));
  }
  void addNamed(AuditKind kind, std::string view, std::string detail) {
    AuditFinding f{kind, std::move(view), std::move(detail)};
    if (std::find(findings_.begin(), findings_.end(), f) == findings_.end())
      findings_.push_back(std::move(f));
  }

  const Shown* shownOf(const View* view) const {
    auto it = shownIndex_.find(view);
    return it == shownIndex_.end() ? nullptr : it->second;
  }

  // What a text says, judged by itself: another language's text, a date against the locale, a
  // negative duration or count.
  void checkContent(const View& view, const std::string& text) {
    const std::string trimmed = trimmedText(text);
    if (trimmed.empty())
      return;
    if (options_.shippedTexts && !options_.language.empty())
      if (auto origin = options_.shippedTexts->foreignOrigin(trimmed, options_.language)) {
        std::string own =
            options_.shippedTexts->text(options_.language, origin->second).value_or("");
        add(AuditKind::foreignText, view, text,
            "the " + origin->first + " text of \"" + origin->second + "\" on a screen in " +
                options_.language + " (which has \"" + shortText(own) + "\")");
      }
    if (auto fault = dateFault(trimmed, locale_))
      add(AuditKind::dateFormat, view, text, *fault);
    if (auto fault = negativeValueFault(trimmed))
      add(AuditKind::valueRange, view, text, *fault);
  }

  // The texts the view's own drawing puts on the screen, recorded.
  DrawnByView drawnTexts(const Shown& s) {
    DrawnByView out;
    out.shown = &s;
    const Rect screen = Screen::main().bounds();
    graphics::RecordingContext ctx(screen.size);
    const Rect b = s.view->bounds();
    ctx.translateBy(s.frame.origin.x - b.origin.x, s.frame.origin.y - b.origin.y);
    s.view->draw(ctx, b);
    for (const auto& op : ctx.operations()) {
      using graphics::OperationKind;
      if (out.drawsPicture || op.kind == OperationKind::drawText ||
          (op.kind != OperationKind::fill && op.kind != OperationKind::stroke &&
           op.kind != OperationKind::drawImage && op.kind != OperationKind::drawLinearGradient) ||
          (op.kind != OperationKind::drawImage && op.color.alpha * op.alpha * s.alpha < 0.05))
        continue;
      const Rect part = intersect(op.visibleBounds, s.visible);
      // A fill over (nearly) the whole view is its background.
      const bool background = op.kind != OperationKind::stroke &&
                              op.kind != OperationKind::drawImage &&
                              area(intersect(op.visibleBounds, s.frame)) >= area(s.frame) * 0.9;
      out.drawsPicture = !background && part.size.width >= 8 && part.size.height >= 8;
    }
    for (const auto& op : ctx.operations(graphics::OperationKind::drawText)) {
      if (trimmedText(op.text).empty() || op.color.alpha * s.alpha < 0.05)
        continue;
      Rect shownPart = intersect(op.visibleBounds, s.visible);
      if (isEmpty(shownPart))
        continue;
      out.texts.push_back({op.text, op.bounds});
      Color colour = op.color;
      colour.alpha *= op.alpha;
      out.looks.emplace_back(colour, op.bounds.size.height / std::max(1, op.lineCount));
    }
    return out;
  }

  void checkDrawnTexts(const DrawnByView& d) {
    const View& view = *d.shown->view;
    for (const auto& t : d.texts) {
      if (auto fault = rawTextFault(t.text, options_.isLocalizationKey))
        add(AuditKind::rawText, view, t.text, *fault);
      checkContent(view, t.text);
    }
    // Their contrast, as a label's (of no known weight: bold text is judged as regular); a
    // wheel's rows fade away from its middle on purpose.
    if (rendering_ && !dynamic_cast<const PickerView*>(&view) &&
        !dynamic_cast<const DatePicker*>(&view) && !insideDisabledControl(view))
      for (size_t i = 0; i < d.texts.size() && i < d.looks.size(); ++i) {
        const Rect rect = intersect(d.texts[i].rect, d.shown->visible);
        const auto& [colour, lineHeight] = d.looks[i];
        if (isEmpty(rect) || dimmedBy(*d.shown, rect))
          continue;
        auto behind = colourBehind(*rendering_, pixelsPerPoint_, rect, colour);
        if (!behind)
          continue;
        const Color seen = over(colour, d.shown->alpha, *behind);
        const double ratio = contrastRatio(seen, *behind);
        // Large text is 18 points or more: lines of at least an 18-point face's line height
        // (1.15 em and more in the faces the app draws with).
        const double needed = lineHeight >= 18 * 1.149 ? 3.0 : 4.5;
        if (ratio + 0.005 < needed)
          add(AuditKind::contrast, view, d.texts[i].text,
              format("%.2f:1 (text ", ratio) + hex(seen) + " on " + hex(*behind) +
                  format("), needs %.1f:1", needed));
      }
    for (const auto& fault : axisFaults(d.texts))
      add(AuditKind::valueRange, view, "", fault);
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
    checkContent(*s.view, text);
    if (auto fault = brokenWordIn(label))
      add(AuditKind::brokenWord, label, text, *fault);
    const LineBreakMode mode = label.lineBreakMode();
    if (mode != LineBreakMode::byTruncatingHead && mode != LineBreakMode::byTruncatingMiddle &&
        label.textIsCut()) {
      Size whole = label.attributedText().size();
      add(AuditKind::clippedText, label, text,
          format("text %.0f x %.0f pt in a frame of %.0f x %.0f pt", whole.width, whole.height,
                 label.bounds().size.width, label.bounds().size.height));
    } else if (area(rect) + 1 < area(drawn) * 0.9 && cutByAFixedEdge(label, drawn)) {
      add(AuditKind::clippedText, label, text, "the text is cut by the edge of an enclosing view");
    } else if (const double past = pastScreensFoot(label, drawn); past > 1) {
      add(AuditKind::clippedText, label, text,
          format("its line runs %.0f pt past the screen's bottom edge", past));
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

  // How far the first line of a one-line label, laid out whole (a script that a fallback font
  // draws taller than the label's own), reaches below the screen's foot where no scroll view
  // holds it; 0 when it does not.
  static double pastScreensFoot(const Label& label, const Rect& drawn) {
    if (label.numberOfLines() != 1)
      return 0;
    for (auto v = label.superview(); v; v = v->superview())
      if (dynamic_cast<const ScrollView*>(v.get()))
        return 0;
    const double height =
        drawnText(label, label.fontScaleForWidth(label.bounds().size.width)).size().height;
    return std::max(0.0, drawn.minY() + height - Screen::main().bounds().maxY());
  }

  // Whether scrolling the nearest scroll view that holds the text, and not the cover, carries
  // the text out from under the cover (a list running on under a bar at the screen's foot).
  // Whether the view is (in) a section header that a plain table keeps at the top of its visible
  // area while the rows scroll on under it.
  static bool floatsOver(View& scroll, const View& view) {
    auto* table = dynamic_cast<TableView*>(&scroll);
    if (!table || table->style() != TableViewStyle::plain)
      return false;
    for (int section = 0; section < table->numberOfSections(); ++section)
      if (auto header = table->headerViewForSection(section);
          header && (header.get() == &view || view.isDescendantOf(header.get())))
        return true;
    return false;
  }

  static bool scrollsOutFromUnder(const Shown& text, const Rect& rect, const Shown& cover) {
    for (auto v = text.view->superview(); v; v = v->superview()) {
      auto* scroll = dynamic_cast<const ScrollView*>(v.get());
      if (!scroll)
        continue;
      if (cover.view && cover.view->isDescendantOf(v.get()) && !floatsOver(*v, *cover.view))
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
      case ContentMode::redraw: {
        drawn = size;
        // A picture filled into a frame of another shape comes out squashed. Pictures of a few
        // pixels across (lines, fills) are meant to be stretched.
        double distortion = (size.width / points.width) / (size.height / points.height);
        if (std::min(image->pixelWidth(), image->pixelHeight()) > 8 &&
            (distortion > 1.15 || distortion < 1 / 1.15))
          add(AuditKind::stretchedImage, view, "",
              format("a %.0f x %.0f pt picture filled into %.0f x %.0f pt", points.width,
                     points.height, size.width, size.height));
        break;
      }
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

  // ---- Bars and what lies under them

  struct BarItem {
    const Shown* shown = nullptr;
    const Shown* title = nullptr;  // its first label with a text
    const Shown* icon = nullptr;   // its first image view with a picture
  };

  void findItemParts(const View& v, BarItem& entry) const {
    for (const auto& sub : v.subviews()) {
      const Shown* part = shownOf(sub.get());
      if (!part || isEmpty(part->visible))
        continue;
      if (auto* label = dynamic_cast<const Label*>(sub.get())) {
        if (!entry.title && !trimmedText(label->text()).empty() &&
            label->textColor().alpha > 0.05 && !isEmpty(label->drawnTextRect()))
          entry.title = part;
      } else if (auto* image = dynamic_cast<const ImageView*>(sub.get())) {
        if (!entry.icon && image->image() && !image->image()->isEmpty())
          entry.icon = part;
      }
      findItemParts(*sub, entry);
    }
  }

  // The items of a bar: its subviews in sight that show a title or an icon.
  std::vector<BarItem> barItems(const Shown& bar) const {
    std::vector<BarItem> items;
    for (const auto& sub : bar.view->subviews()) {
      const Shown* item = shownOf(sub.get());
      if (!item || isEmpty(item->visible))
        continue;
      BarItem entry{item};
      findItemParts(*sub, entry);
      if (entry.title || entry.icon)
        items.push_back(entry);
    }
    return items;
  }

  // A row of segment buttons: two or more buttons of one size side by side, edge to edge, each
  // with a title; empty when the view holds none.
  std::vector<BarItem> segmentItems(const Shown& row) const {
    std::vector<BarItem> items;
    for (const auto& sub : row.view->subviews()) {
      const Shown* item = shownOf(sub.get());
      if (!item || isEmpty(item->visible))
        continue;
      if (!dynamic_cast<const Button*>(sub.get()))
        return {};
      BarItem entry{item};
      findItemParts(*sub, entry);
      if (!entry.title)
        return {};
      items.push_back(entry);
    }
    if (items.size() < 2)
      return {};
    std::sort(items.begin(), items.end(), [](const BarItem& a, const BarItem& b) {
      return a.shown->frame.minX() < b.shown->frame.minX();
    });
    for (size_t i = 1; i < items.size(); ++i) {
      const Rect& a = items[i - 1].shown->frame;
      const Rect& b = items[i].shown->frame;
      if (std::abs(a.size.width - b.size.width) > 1 ||
          std::abs(a.size.height - b.size.height) > 0.5 || std::abs(a.minY() - b.minY()) > 0.5 ||
          std::abs(b.minX() - a.maxX()) > 1)
        return {};
    }
    return items;
  }

  void findBars() {
    const Rect screen = Screen::main().bounds();
    for (const auto& s : shown_) {
      if (isEmpty(s.visible))
        continue;
      if (dynamic_cast<const NavigationBar*>(s.view.get())) {
        bars_.push_back({&s, "the navigation bar", s.visible, false});
        continue;
      }
      const Rect& f = s.frame;
      auto background = s.view->backgroundColor();
      const bool opaque = background && background->alpha * s.alpha >= 0.95;
      if (!opaque || f.minX() > screen.minX() + 2 || f.maxX() < screen.maxX() - 2 ||
          f.maxY() < screen.maxY() - 1 || f.minY() < screen.maxY() - 130 || f.size.height < 30 ||
          barItems(s).size() < 2)
        continue;
      bool inTabs = false;
      for (auto v = s.view->superview(); v && !inTabs; v = v->superview())
        if (auto owner = v->owningViewController();
            owner && owner->isViewLoaded() && owner->view() == v &&
            dynamic_cast<const TabBarController*>(owner.get()))
          inTabs = true;
      bars_.push_back({&s, inTabs ? "the tab bar" : "the toolbar", s.visible, true});
    }
    for (const auto& s : shown_) {
      bool typing = false;
      if (auto* field = dynamic_cast<const TextField*>(s.view.get()))
        typing = field->isFirstResponder() && !field->inputView;
      else if (auto* text = dynamic_cast<const TextView*>(s.view.get()))
        typing = text->isFirstResponder() && text->isEditable;
      if (typing) {
        const double h = keyboardHeight();
        bars_.push_back(
            {nullptr, "the keyboard", Rect(0, screen.maxY() - h, screen.size.width, h), true});
        break;
      }
    }
    if (const double home = Screen::main().safeAreaInsets().bottom; home > 0)
      bars_.push_back({nullptr, "the home indicator's area",
                       Rect(0, screen.maxY() - home, screen.size.width, home), true});
  }

  static bool insideControl(const View& view) {
    for (auto v = view.superview(); v; v = v->superview())
      if (dynamic_cast<const Control*>(v.get()))
        return true;
    return false;
  }

  bool insideFootBar(const View& view) const {
    for (const auto& bar : bars_)
      if (bar.shown && bar.atFoot && view.isDescendantOf(bar.shown->view.get()))
        return true;
    return false;
  }

  // A control, or a text outside a control, drawn before a bar and covered in part by it where
  // scrolling does not bring it out.
  void checkUnderBars() {
    for (const auto& bar : bars_) {
      const size_t barOrder = bar.shown ? bar.shown->order : shown_.size();
      Shown cover;
      cover.visible = bar.rect;
      if (bar.shown)
        cover = *bar.shown;
      for (const auto& s : shown_) {
        if (s.order >= barOrder)
          break;
        if (isEmpty(s.visible))
          continue;
        if (bar.shown && (s.view->isDescendantOf(bar.shown->view.get()) ||
                          bar.shown->view->isDescendantOf(s.view.get())))
          continue;
        if (!bar.shown && insideFootBar(*s.view))
          continue;
        Rect rect;
        std::string text;
        if (dynamic_cast<const Control*>(s.view.get())) {
          if (insideControl(*s.view))
            continue;
          rect = s.visible;
          if (auto* button = dynamic_cast<const Button*>(s.view.get()))
            text = button->currentTitle();
          if (rect.size.width < 8 || rect.size.height < 8)
            continue;
        } else if (auto* label = dynamic_cast<const Label*>(s.view.get())) {
          if (insideControl(*s.view) || trimmedText(label->text()).empty())
            continue;
          rect = intersect(label->convertRectTo(label->drawnTextRect(), nullptr), s.visible);
          text = label->text();
        } else {
          continue;
        }
        const Rect under = intersect(rect, bar.rect);
        if (under.size.height < 1 || under.size.width < 1)
          continue;
        if (dimmedBy(s, rect) || (bar.shown && onScreenBehind(*s.view, *bar.shown->view)) ||
            scrollsOutFromUnder(s, rect, cover))
          continue;
        add(AuditKind::underBar, *s.view, text,
            format("%.0f of its %.0f pt under ", under.size.height, rect.size.height) + bar.name);
      }
    }
  }

  // Where the label's text sits on its baseline, in window coordinates.
  static double baselineOf(const Shown& title) {
    const auto& label = static_cast<const Label&>(*title.view);
    const Rect drawn = label.convertRectTo(label.drawnTextRect(), nullptr);
    const auto text = label.attributedText();
    Font font = label.font();
    if (!text.runs().empty() && text.runs().front().attributes.font)
      font = *text.runs().front().attributes.font;
    return drawn.minY() + font.ascender() * label.fontScaleForWidth(label.bounds().size.width);
  }

  static double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }

  // The rows a bar lays its items in, top to bottom: items whose frames share some height stand
  // in one row; an item wholly below the row starts the next.
  static std::vector<std::vector<BarItem>> rowsOf(std::vector<BarItem> items) {
    std::stable_sort(items.begin(), items.end(), [](const BarItem& a, const BarItem& b) {
      return a.shown->frame.minY() < b.shown->frame.minY();
    });
    std::vector<std::vector<BarItem>> rows;
    double rowBottom = 0;
    for (const auto& item : items) {
      const Rect& f = item.shown->frame;
      if (rows.empty() || f.minY() > rowBottom - 0.5) {
        rows.push_back({});
        rowBottom = f.maxY();
      }
      rowBottom = std::max(rowBottom, f.maxY());
      rows.back().push_back(item);
    }
    return rows;
  }

  void judgeItems(const std::string& name, const std::vector<BarItem>& items) {
    if (items.size() < 2)
      return;
    for (const auto& row : rowsOf(items))
      judgeRow(name, row);
    judgeSelection(name, items);
  }

  // The items of one row line up: their titles on one baseline, their icons on one middle.
  void judgeRow(const std::string& name, const std::vector<BarItem>& items) {
    if (items.size() < 2)
      return;
    std::vector<double> baselines, middles;
    for (const auto& item : items) {
      if (item.title)
        baselines.push_back(baselineOf(*item.title));
      if (item.icon)
        middles.push_back(item.icon->frame.midY());
    }
    // Against the middle value of the items (of two, the lower one against the higher).
    auto reference = [](const std::vector<double>& values) {
      return values.size() == 2 ? std::min(values[0], values[1]) : medianOf(values);
    };
    for (const auto& item : items) {
      double title = 0, icon = 0;
      if (item.title && baselines.size() >= 2)
        title = baselineOf(*item.title) - reference(baselines);
      if (item.icon && middles.size() >= 2)
        icon = item.icon->frame.midY() - reference(middles);
      if (std::abs(title) <= 2 && std::abs(icon) <= 2)
        continue;
      std::string detail = "in " + name + " its ";
      auto off = [](double by) {
        return format("%.1f pt ", std::abs(by)) + (by > 0 ? "lower" : "higher");
      };
      if (std::abs(title) > 2)
        detail += "title's baseline sits " + off(title);
      if (std::abs(title) > 2 && std::abs(icon) > 2)
        detail += " and its ";
      if (std::abs(icon) > 2)
        detail += "icon's middle sits " + off(icon);
      detail += " than the other items'";
      const Shown& named = item.title ? *item.title : *item.icon;
      const auto* label = dynamic_cast<const Label*>(named.view.get());
      add(AuditKind::misalignedBar, *named.view, label ? label->text() : "", detail);
    }
  }

  void judgeSelection(const std::string& name, const std::vector<BarItem>& items) {
    // The selected item is drawn unlike the rest: more than one unlike the most are all drawn
    // as selected.
    std::map<std::string, std::vector<const BarItem*>> looks;
    size_t titled = 0;
    for (const auto& item : items)
      if (item.title) {
        looks[hex(static_cast<const Label&>(*item.title->view).textColor())].push_back(&item);
        ++titled;
      }
    if (titled < 3 || looks.size() < 2)
      return;
    auto most = std::max_element(looks.begin(), looks.end(), [](auto& a, auto& b) {
      return a.second.size() < b.second.size();
    });
    for (const auto& [look, members] : looks)
      if (look != most->first && members.size() == most->second.size())
        return;  // no one look that the unselected items share
    if (titled - most->second.size() < 2)
      return;
    std::string names, detail;
    for (const auto& item : items) {
      if (!item.title)
        continue;
      const auto& label = static_cast<const Label&>(*item.title->view);
      const std::string look = hex(label.textColor());
      if (look == most->first)
        continue;
      names += (names.empty() ? "" : ", ") + shortText(label.text());
      detail += (detail.empty() ? "" : ", ") + ("\"" + shortText(label.text()) + "\" " + look);
    }
    addNamed(AuditKind::misalignedBar, name + " \"" + names + "\"",
             std::to_string(titled - most->second.size()) + " items drawn as selected (" + detail +
                 "); the others' titles are " + most->first);
  }

  void checkBarItems() {
    for (const auto& bar : bars_)
      if (bar.shown && bar.atFoot)
        judgeItems(bar.name, barItems(*bar.shown));
    for (const auto& s : shown_) {
      if (isEmpty(s.visible) || insideFootBar(*s.view))
        continue;
      bool isBar = false;
      for (const auto& bar : bars_)
        isBar = isBar || bar.shown == &s;
      if (isBar)
        continue;
      if (auto items = segmentItems(s); !items.empty())
        judgeItems("the segmented control", items);
    }
  }

  // ---- Labels without their fields

  static bool isField(const View& v) {
    if (auto* text = dynamic_cast<const TextView*>(&v))
      return text->isEditable;
    return dynamic_cast<const TextField*>(&v) || dynamic_cast<const PickerView*>(&v) ||
           dynamic_cast<const Switch*>(&v) || dynamic_cast<const DatePicker*>(&v);
  }

  // The field the view is or holds near its top (hidden ones too), or nullptr.
  static const View* fieldIn(const View& v, int depth) {
    if (isField(v))
      return &v;
    if (depth == 0)
      return nullptr;
    for (const auto& sub : v.subviews())
      if (const View* field = fieldIn(*sub, depth - 1))
        return field;
    return nullptr;
  }

  // The first control in sight, of some size, that the view is or holds near its top.
  const Shown* controlShownIn(const View& v, int depth) const {
    if (const Shown* s = shownOf(&v); !s) {
      return nullptr;
    } else if (dynamic_cast<const Control*>(&v)) {
      return s->visible.size.width >= 8 && s->visible.size.height >= 8 ? s : nullptr;
    }
    if (depth == 0)
      return nullptr;
    for (const auto& sub : v.subviews())
      if (const Shown* control = controlShownIn(*sub, depth - 1))
        return control;
    return nullptr;
  }

  // Whether the label is the title of a control in sight on its line, right beside its text (a
  // check box's choice): it names that control, not a field.
  bool namesAControlBesideIt(const Shown& label,
                             const std::vector<std::shared_ptr<View>>& siblings) const {
    const auto& l = static_cast<const Label&>(*label.view);
    const Rect text = l.convertRectTo(l.drawnTextRect(), nullptr);
    for (const auto& sibling : siblings) {
      const Shown* s = shownOf(sibling.get());
      if (!s || s == &label || !dynamic_cast<const Control*>(sibling.get()) || isField(*sibling) ||
          s->visible.size.width < 8 || s->visible.size.height < 8)
        continue;
      const Rect& c = s->visible;
      const double gap = std::max(c.minX() - text.maxX(), text.minX() - c.maxX());
      if (c.minY() < text.maxY() && c.maxY() > text.minY() && gap <= 16)
        return true;
    }
    return false;
  }

  // Whether the view holds a label with a text of its own (a hidden group of "No", a switch and
  // "Yes" beside a heading): the field is named there, not by the label before it.
  static bool holdsOwnCaption(const View& v) {
    for (const auto& sub : v.subviews()) {
      if (auto* label = dynamic_cast<const Label*>(sub.get());
          label && !trimmedText(label->text()).empty() && !insideControl(*label))
        return true;
      if (!dynamic_cast<const Control*>(sub.get()) && holdsOwnCaption(*sub))
        return true;
    }
    return false;
  }

  // Why a field is not there to a person: hidden (or transparent), or of (near) zero size; empty
  // when it is.
  std::string absence(const View& field) const {
    const Shown* s = shownOf(&field);
    if (!s)
      return "is hidden";
    // Its own size: a field scrolled out of sight is there all the same.
    if (s->frame.size.width < 4 || s->frame.size.height < 4)
      return format("is %.0f x %.0f pt", s->frame.size.width, s->frame.size.height);
    return {};
  }

  void checkFieldLabels() {
    for (const auto& parent : shown_) {
      if (isEmpty(parent.visible))
        continue;
      const auto& subs = parent.view->subviews();
      std::vector<const Shown*> labels;
      bool absentField = false;
      for (size_t i = 0; i < subs.size(); ++i) {
        if (const View* field = fieldIn(*subs[i], 3); field && !absence(*field).empty())
          absentField = true;
        auto* label = dynamic_cast<const Label*>(subs[i].get());
        const Shown* shown = label ? shownOf(label) : nullptr;
        if (!shown || isEmpty(shown->visible) || trimmedText(label->text()).empty() ||
            insideControl(*label))
          continue;
        labels.push_back(shown);
        if (namesAControlBesideIt(*shown, subs))
          continue;
        // Its fields: the one that follows it, and those laid right under it (a value and its
        // unit, or one field of each unit); it stands without them when none is there.
        std::string missing;
        bool present = false;
        auto under = [&](const Rect& place) {
          return place.minY() >= shown->frame.maxY() - 2 &&
                 place.minY() <= shown->frame.maxY() + 24 && place.minX() < shown->frame.maxX() &&
                 place.minX() + std::max(place.size.width, 1.0) > shown->frame.minX();
        };
        for (size_t j = 0; j < subs.size() && !present; ++j) {
          if (j == i)
            continue;
          // A control in sight laid under it takes the entry (a button that opens a wheel).
          if (const Shown* entry = controlShownIn(*subs[j], 3); entry && under(entry->visible)) {
            present = true;
            break;
          }
          const View* field = fieldIn(*subs[j], 3);
          if (!field || holdsOwnCaption(*subs[j]))
            continue;
          if (j != i + 1 && !under(field->convertRectTo(field->bounds(), nullptr)))
            continue;
          const std::string why = absence(*field);
          present = why.empty();
          if (!present && missing.empty())
            missing = "the " + field->className() + " it names " + why;
        }
        if (!present && !missing.empty())
          add(AuditKind::missingField, *label, label->text(), missing);
      }
      if (!absentField)
        continue;
      // Two labels of one style stacked closer than a line, with no field between them, in a
      // form whose field is missing.
      std::sort(labels.begin(), labels.end(),
                [](const Shown* a, const Shown* b) { return a->frame.minY() < b->frame.minY(); });
      for (size_t i = 1; i < labels.size(); ++i) {
        const auto& upper = static_cast<const Label&>(*labels[i - 1]->view);
        const auto& lower = static_cast<const Label&>(*labels[i]->view);
        if (upper.numberOfLines() != 1 || lower.numberOfLines() != 1 ||
            upper.font().postScriptName() != lower.font().postScriptName() ||
            std::abs(upper.font().pointSize() - lower.font().pointSize()) > 0.1 ||
            hex(upper.textColor()) != hex(lower.textColor()))
          continue;
        const Rect a = upper.convertRectTo(upper.drawnTextRect(), nullptr);
        const Rect b = lower.convertRectTo(lower.drawnTextRect(), nullptr);
        const double gap = b.minY() - a.maxY();
        if (std::abs(a.minX() - b.minX()) > 1 || gap < -0.5 || gap >= upper.font().lineHeight())
          continue;
        add(AuditKind::missingField, upper, upper.text(),
            format("drawn %.0f pt above ", gap) + describe(lower, lower.text()) +
                " with no field between them");
      }
    }
  }

  // ---- Empty screens

  void checkEmptyScreens(const std::vector<std::shared_ptr<View>>& roots,
                         const std::vector<DrawnByView>& drawn) {
    for (const auto& root : roots) {
      if (!root)
        continue;
      std::shared_ptr<ViewController> vc;
      bool presented = false;
      if (auto* window = dynamic_cast<Window*>(root.get())) {
        vc = window->rootViewController();
      } else if (auto owner = root->owningViewController();
                 owner && owner->isViewLoaded() && owner->view() == root) {
        vc = owner;
        presented = owner->presentingViewController() != nullptr;
      }
      // The screen shown on top: a navigation stack's top, a tab bar's selected tab.
      while (vc) {
        if (auto* navigation = dynamic_cast<NavigationController*>(vc.get()))
          vc = navigation->topViewController();
        else if (auto* tabs = dynamic_cast<TabBarController*>(vc.get()))
          vc = tabs->selectedViewController();
        else
          break;
      }
      // A screen of a navigation stack (its root too: a menu opens its screens as roots) or a
      // presented one; a window's bare root screen is not judged.
      if (vc && vc->isViewLoaded() && (presented || vc->navigationController()))
        judgeContent(*vc, drawn);
    }
  }

  void judgeContent(ViewController& vc, const std::vector<DrawnByView>& drawn) {
    const View* view = vc.view().get();
    const Shown* own = shownOf(view);
    if (!own || isEmpty(own->visible))
      return;
    Rect area = own->visible;
    for (const auto& bar : bars_) {
      if (!bar.shown || isEmpty(intersect(area, bar.rect)))
        continue;
      double top = area.minY(), bottom = area.maxY();
      if (bar.rect.midY() < area.midY())
        top = std::max(top, bar.rect.maxY());
      else
        bottom = std::min(bottom, bar.rect.minY());
      area = Rect(area.minX(), top, area.size.width, std::max(0.0, bottom - top));
    }
    if (isEmpty(area))
      return;
    auto inArea = [&](const Shown& s) {
      return (s.view.get() == view || s.view->isDescendantOf(view)) &&
             !isEmpty(intersect(s.visible, area)) && !insideFootBar(*s.view);
    };
    std::string buttons;
    size_t controls = 0;
    for (const auto& s : shown_) {
      if (!inArea(s))
        continue;
      if (auto* label = dynamic_cast<const Label*>(s.view.get())) {
        if (!trimmedText(label->text()).empty() && !isEmpty(label->drawnTextRect()) &&
            !insideControl(*label))
          return;
      } else if (auto* image = dynamic_cast<const ImageView*>(s.view.get())) {
        if (image->image() && !image->image()->isEmpty() && s.visible.size.width >= 8 &&
            s.visible.size.height >= 8 && !insideControl(*image))
          return;
      } else if (isField(*s.view)) {
        return;
      }
      if (dynamic_cast<const Control*>(s.view.get()) && !insideControl(*s.view)) {
        // A screen of choices (an action sheet, a list of links) says what it offers in its
        // buttons' titles.
        if (++controls > 1)
          return;
        const auto* button = dynamic_cast<const Button*>(s.view.get());
        const std::string title = button ? trimmedText(button->currentTitle()) : "";
        buttons = title.empty() ? s.view->className() : "\"" + title + "\"";
      }
    }
    for (const auto& d : drawn)
      if (inArea(*d.shown))
        return;
    addNamed(
        AuditKind::emptyScreen, vc.className(),
        format("its content area (%.0f x %.0f pt) holds no text, picture or field", area.size.width,
               area.size.height) +
            (buttons.empty() ? std::string(", nothing at all") : ", only the button " + buttons));
  }

  // ---- Words broken inside

  // The label's text as it is drawn at `scale`: every run in its font.
  static AttributedString drawnText(const Label& label, double scale) {
    AttributedString out;
    const AttributedString text = label.attributedText();
    for (const auto& run : text.runs()) {
      auto attributes = run.attributes;
      const Font font = attributes.font.value_or(label.font());
      attributes.font = font.withSize(font.pointSize() * scale);
      out.append(run.text, attributes);
    }
    return out;
  }

  // A word of a wrapping label wider than its lines (drawn broken between its letters), or
  // nullopt.
  static std::optional<std::string> brokenWordIn(const Label& label) {
    if (label.numberOfLines() == 1 || label.text().empty())
      return std::nullopt;
    const double width = label.bounds().size.width;
    if (width <= 0)
      return std::nullopt;
    const AttributedString text = drawnText(label, 1);
    if (text.size().width <= width + 0.5)
      return std::nullopt;
    double largest = 0;
    for (const auto& run : text.runs())
      if (run.attributes.font)
        largest = std::max(largest, run.attributes.font->pointSize());
    const std::string plain = text.string();
    for (const auto& [start, length] : wordsOf(plain)) {
      size_t letters = 0;
      for (size_t i = start; i < start + length; ++i)
        letters += (static_cast<unsigned char>(plain[i]) & 0xC0) != 0x80;
      if (double(letters) * largest * 1.2 <= width)
        continue;
      const double wide = text.substring(start, length).size().width;
      if (wide > width + 0.5)
        return "\"" + shortText(plain.substr(start, length)) +
               format(
                   "\" is %.0f pt wide, its lines %.0f pt: the word is broken between its "
                   "letters",
                   wide, width);
    }
    return std::nullopt;
  }

  // The rows a wheel draws from views of their own, laid where it draws them: their words and
  // their overlaps.
  void checkPickerRows(const Shown& s, PickerView& picker) {
    const int components = picker.numberOfComponents();
    if (components <= 0)
      return;
    const Rect b = picker.bounds();
    const double w = b.size.width / components;
    struct RowText {
      std::string name;
      Rect rect;
    };
    std::vector<RowText> rows;
    for (int c = 0; c < components; ++c) {
      const int selected = picker.selectedRowInComponent(c);
      if (selected < 0)
        continue;
      const int count = picker.numberOfRowsInComponent(c);
      const double h = picker.rowHeightForComponent(c);
      const int reach = h > 0 ? static_cast<int>((b.size.height / 2 - h / 2) / h) : 0;
      // In the wheel's own order, so that the view it reuses is left as it drew it.
      std::vector<int> order;
      for (int d = reach; d >= 1; --d)
        for (int row : {selected - d, selected + d})
          if (row >= 0 && row < count)
            order.push_back(row);
      order.push_back(selected);
      for (int row : order) {
        auto view = picker.viewForRow(row, c);
        if (!view)
          continue;
        const Size size = view->frame().size;
        const Point origin(
            s.frame.minX() + c * w + (w - size.width) / 2,
            s.frame.minY() + b.size.height / 2 + (row - selected) * h - size.height / 2);
        std::function<void(const std::shared_ptr<View>&)> walk =
            [&](const std::shared_ptr<View>& v) {
              if (v->isHidden() || v->alpha() < 0.01)
                return;
              if (auto* label = dynamic_cast<const Label*>(v.get());
                  label && !trimmedText(label->text()).empty()) {
                const Rect local = label->convertRectTo(label->drawnTextRect(), view.get());
                const Rect rect = intersect(Rect(origin.x + local.minX(), origin.y + local.minY(),
                                                 local.size.width, local.size.height),
                                            s.visible);
                if (!isEmpty(rect)) {
                  if (auto fault = brokenWordIn(*label))
                    add(AuditKind::brokenWord, *label, label->text(), *fault);
                  rows.push_back({describe(*label, label->text()), rect});
                }
              }
              for (const auto& sub : v->subviews())
                walk(sub);
            };
        walk(view);
      }
    }
    for (size_t i = 0; i < rows.size(); ++i)
      for (size_t j = i + 1; j < rows.size(); ++j) {
        const Rect both = intersect(rows[i].rect, rows[j].rect);
        if (both.size.width >= 1 && both.size.height >= 1 && area(both) >= 4)
          addNamed(AuditKind::overlappingText, rows[j].name, "over " + rows[i].name);
      }
  }

  const AuditOptions& options_;
  Locale locale_{"en_US"};
  std::map<const View*, const Shown*> shownIndex_;
  std::vector<Bar> bars_;
  const graphics::Image* rendering_ = nullptr;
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
  // Placeholders a text was to be made from: printf's ("%@", "%1$d", "%.1f"), numbered or named
  // ones in braces ("{0}", "{AppName}"), a letter standing for a count ("Note (N)"), and the
  // stand-in title of an item without its own ("Insight number 132").
  static const std::regex printfPlaceholder(
      R"(%([0-9]+\$)?[-+#0]*[0-9]*(\.[0-9]+)?(ll|l|hh|h|z)?[@diuxXofeEgGsScCp](?![A-Za-z]))");
  static const std::regex bracedPlaceholder(R"(\{\{?\s*[A-Za-z0-9_]+\s*\}\}?)");
  static const std::regex countLetter(R"(\([NnXx]\))");
  static const std::regex standInTitle(R"((^|\s)[A-Z][a-z]+ number [0-9]+\s*$)");
  std::smatch placeholder;
  if (std::regex_search(text, placeholder, printfPlaceholder) ||
      std::regex_search(text, placeholder, bracedPlaceholder) ||
      std::regex_search(text, placeholder, countLetter))
    return "the placeholder \"" + placeholder.str(0) + "\" left unfilled";
  if (std::regex_search(text, standInTitle))
    return "a stand-in title (a number in place of a text)";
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

namespace {

// Whether a person sees through the view what lies under it: its own background and that of each
// subview spread over it are see-through (a dim, a clear screen over the page).
bool letsThrough(const View& v) {
  auto through = [](const View& view) {
    auto background = view.backgroundColor();
    return !background || background->alpha * view.alpha() < 0.95;
  };
  if (!through(v))
    return false;
  const Rect frame = v.convertRectTo(v.bounds(), nullptr);
  for (const auto& sub : v.subviews()) {
    if (sub->isHidden() || sub->alpha() < 0.01)
      continue;
    const Rect f = sub->convertRectTo(sub->bounds(), nullptr);
    if (f.minX() <= frame.minX() + 0.5 && f.minY() <= frame.minY() + 0.5 &&
        f.maxX() >= frame.maxX() - 0.5 && f.maxY() >= frame.maxY() - 0.5 && !through(*sub))
      return false;
  }
  return true;
}

// The views in sight (as visibleScreenRoots() gives them) and the screens a person still sees,
// dimmed, through what is shown over them.
struct ScreenRoots {
  std::vector<std::shared_ptr<View>> visible;
  std::vector<std::shared_ptr<View>> behind;
};

ScreenRoots screenRoots() {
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
  std::vector<std::shared_ptr<View>> behind;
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
    if (first == 0) {
      for (size_t i = chain.size(); i-- > 1 && first == 0;)
        if (chain[i]->isViewLoaded() && coversScreen(*chain[i]->view()))
          first = i;
      // The window's screen still shows through that one, dimmed.
      if (first > 0 && letsThrough(*chain[first]->view()))
        behind.push_back(window);
    }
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
    bool through = covers && letsThrough(*root);
    for (const auto& sub : root->subviews())
      if (coversScreen(*sub)) {
        through = (covers ? through : true) && letsThrough(*sub);
        covers = true;
      }
    if (covers) {
      if (through)
        behind.insert(behind.end(), roots.begin(), roots.begin() + long(i));
      else
        behind.clear();
      roots.erase(roots.begin(), roots.begin() + long(i));
      break;
    }
  }
  return {roots, behind};
}

}  // namespace

std::vector<std::shared_ptr<View>> visibleScreenRoots() {
  return screenRoots().visible;
}

std::vector<AuditFinding> auditViews(const std::vector<std::shared_ptr<View>>& roots,
                                     const AuditOptions& options) {
  return Auditor(options).run(roots);
}

std::vector<AuditFinding> auditScreen(const AuditOptions& options) {
  const ScreenRoots roots = screenRoots();
  auto findings = auditViews(roots.visible, options);
  if (!roots.behind.empty())
    for (auto& f : Auditor(options).runBehind(roots.behind, roots.visible))
      if (std::find(findings.begin(), findings.end(), f) == findings.end())
        findings.push_back(std::move(f));
  return findings;
}

}  // namespace platform::ui
