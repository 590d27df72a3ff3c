// ScreenAudit: checks a laid-out view tree for what a person would see as a fault, as the
// platforms' accessibility audits do:
//  - contrast: text against the colour drawn behind it (read from a rendering of the tree), at
//    least 4.5:1, or 3:1 for text of 18 pt, or 14 pt bold, and larger (relative luminance);
//  - clippedText: a label whose text does not fit its frame (cut or truncated) although it does
//    not ask for head or middle truncation, or whose one line, laid out whole, runs past the
//    screen's foot; hiddenText: a text mostly covered by an opaque view drawn after it;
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
//  - rawText: a localisation key shown as text (by the table, or by its shape: lower_snake or
//    UPPER_SNAKE words), a placeholder left unfilled ("%@", "{0}", "Note (N)", "Insight number
//    132"), "(null)", "nan" or "inf", or a number with more than two decimals; a label whose
//    letters no installed font draws (missing-glyph boxes);
//  - foreignText: a text that is another language's shipped text of a key whose text in the
//    screen's language is something else (English headings on an Arabic screen); one word in the
//    script the screen's language writes that text in is a word of that language too ("EKG" on
//    an English screen);
//  - brokenWord: a wrapping label one of whose words is wider than its lines, so that the word is
//    broken between its letters ("Whi-te");
//  - missingField: a label shown with the text field, picker, switch or date picker it names (the
//    one after it, or laid right under it, with no caption of its own) hidden or of (near) zero
//    size, so the label stands without its field; in a form missing a field, two labels of one
//    style stacked closer than a line;
//  - underBar: a control or text covered in part by a bar drawn over it (a navigation bar, a bar
//    across the screen's foot such as a tab bar, the keyboard, the home indicator's area) where
//    no scrolling brings it out;
//  - emptyScreen: the top screen of a navigation stack, or a presented one, whose content area
//    (between its bars) holds no text, picture or field, and at most one control (a view that
//    draws a shape or a bitmap of its own, a ring, counts as a picture; a fill of its whole
//    frame, its background, does not);
//  - misalignedBar: items of a bar (a bar across the screen's foot, a row of segment buttons)
//    whose titles' baselines or icons' middles differ from the others' by more than 2 pt, or more
//    than one item drawn as the selected one;
//  - valueRange: a negative duration or count, an axis whose ticks are not evenly spaced or not
//    round (1, 2, 2.5 or 5 times a power of ten), an axis of percentages beyond 100;
//  - dateFormat: a date in another order or separator than the screen's locale writes it, or with
//    another language's month names.
// Texts a view draws itself (a chart's axes, a web view's page, a picker's rows) are read from a
// recording of its drawing and judged as labels are, as far as their kind allows.
// Only what is on screen counts: views hidden, transparent, or clipped away by an ancestor or the
// window are skipped. Callable from any test: auditScreen() on the screens a person sees, and on
// the screens seen dimmed through a see-through screen shown over them (a menu over its dim),
// whose texts (raw, foreign, dates, values, broken words) and bars are judged, noted as behind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Locale.h"
#include "platform/graphics/Image.h"
#include "platform/ui/UiTypes.h"

namespace platform {
class Bundle;
}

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
  foreignText,
  brokenWord,
  missingField,
  underBar,
  emptyScreen,
  misalignedBar,
  valueRange,
  dateFormat,
  stretchedImage,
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

// The texts an application ships in each of its languages: the default table of each
// localisation folder of a bundle ("<language>.lproj/Localizable.json").
class ShippedTexts {
 public:
  ShippedTexts() = default;
  // language -> key -> text.
  explicit ShippedTexts(std::map<std::string, std::map<std::string, std::string>> tables);
  static ShippedTexts fromBundle(const Bundle& bundle);

  // Where `text` is another language's text of a key that `language` ships a text of its own
  // for: the languages that ship it for that key ("de-DE and en-US") and the key (the first key
  // by name); nullopt when the text is one of `language`'s own texts or no other language's, and
  // for one word written in the script of `language`'s own text for the key.
  std::optional<std::pair<std::string, std::string>> foreignOrigin(
      const std::string& text,
      const std::string& language) const;
  // The text the language ships for the key, or nullopt.
  std::optional<std::string> text(const std::string& language, const std::string& key) const;
  bool empty() const { return tables_.empty(); }

 private:
  std::map<std::string, std::map<std::string, std::string>> tables_;
  // text -> (language, key) of every language that ships it.
  std::multimap<std::string, std::pair<std::string, std::string>> byText_;
};

struct AuditOptions {
  // True for a text that is a localisation key whose text is something else; without it a key
  // is recognised by its form (words joined by underscores).
  std::function<bool(const std::string&)> isLocalizationKey = {};
  // The points-per-pixel scale bitmaps are judged against; 0: the main screen's.
  double screenScale = 0;
  // A rendering of the windows (as snapshotImage() draws them) to read the colours behind text
  // from; without one the audit draws the tree itself.
  const graphics::Image* rendering = nullptr;
  // The language the screen is shown in (a localisation's name, "ar", "en-US") and the texts
  // the application ships: with both, a text of another language is a finding (foreignText).
  std::string language = {};
  std::shared_ptr<const ShippedTexts> shippedTexts = {};
  // The locale the screen writes dates in; nullopt: Locale::current().
  std::optional<Locale> locale = {};
};

// The views a person sees: the top presented screen of every visible window (and what it
// presents over a screen it leaves visible), plus the windows' pop-ups, highest last. A pop-up
// or presented screen that spreads over the whole screen (a dimmed background) leaves out what
// lies under it.
std::vector<std::shared_ptr<View>> visibleScreenRoots();

// Audits the trees under `roots` (in drawing order, later drawn over earlier), as laid out now.
std::vector<AuditFinding> auditViews(const std::vector<std::shared_ptr<View>>& roots,
                                     const AuditOptions& options = {});
// auditViews(visibleScreenRoots()), and the screens seen dimmed behind them, judged for what a
// person reads there (findings noted "(on the screen behind, dimmed)").
std::vector<AuditFinding> auditScreen(const AuditOptions& options = {});

// The contrast ratio of two opaque colours by relative luminance, from 1 to 21.
double contrastRatio(const Color& a, const Color& b);
// The text's first fault of kind rawText, or nullopt.
std::optional<std::string> rawTextFault(const std::string& text,
                                        const std::function<bool(const std::string&)>& isKey = {});
// The text's first fault of kind dateFormat for a screen in `locale`, or nullopt.
std::optional<std::string> dateFault(const std::string& text, const Locale& locale);
// A negative duration or count in the text, or nullopt.
std::optional<std::string> negativeValueFault(const std::string& text);
// The fault of a column of axis ticks (their texts, top to bottom, with the middle height of
// each), when the texts are numbers: not evenly spaced, not round, or percentages beyond 100
// (`percentages`: the chart shows its values as percentages). nullopt for a sound axis and for
// texts that are not an axis of numbers.
// A text a view draws, where it is drawn (window coordinates).
struct PlacedText {
  std::string text;
  Rect rect;
};
// The faults of the axes among the texts one view draws (a chart): each column of numbers (three
// or more texts one above another sharing a left edge, right edge or middle) judged as the
// ticks of an axis (axisTicksFault), of percentages when another of the texts is one.
std::vector<std::string> axisFaults(const std::vector<PlacedText>& texts);
std::optional<std::string> axisTicksFault(const std::vector<std::pair<double, std::string>>& ticks,
                                          bool percentages = false);

}  // namespace platform::ui
