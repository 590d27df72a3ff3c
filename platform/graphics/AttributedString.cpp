#include "platform/graphics/AttributedString.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include "platform/graphics/CairoBridge.h"
#include "platform/graphics/FontRegistry.h"

namespace platform::graphics {

namespace {

// Beyond this a dimension counts as unlimited (and would overflow pango's units).
constexpr double kUnlimited = 1e6;

std::string validUtf8(std::string text) {
  if (g_utf8_validate(text.data(), gssize(text.size()), nullptr))
    return text;
  gchar* fixed = g_utf8_make_valid(text.data(), gssize(text.size()));
  std::string result(fixed);
  g_free(fixed);
  return result;
}

guint16 channel(double v) {
  return guint16(std::lround(v * 65535.0));
}

// Pango reads an alpha of 0 as "not set" and draws opaque; the smallest alpha above it leaves no
// ink on any surface, so a transparent colour stays unseen.
guint16 alphaChannel(double v) {
  return std::max<guint16>(channel(v), 1);
}

void insert(PangoAttrList* list, PangoAttribute* attribute, size_t start, size_t end) {
  attribute->start_index = guint(start);
  attribute->end_index = guint(end);
  pango_attr_list_insert(list, attribute);
}

std::optional<double> limit(std::optional<double> v) {
  if (!v || !std::isfinite(*v) || *v >= kUnlimited)
    return std::nullopt;
  return std::max(0.0, *v);
}

}  // namespace

AttributedString::AttributedString(std::string text,
                                   TextAttributes attributes,
                                   ParagraphStyle style)
    : style_(style) {
  append(std::move(text), std::move(attributes));
}

AttributedString& AttributedString::append(std::string text, TextAttributes attributes) {
  if (!text.empty())
    runs_.push_back(Run{validUtf8(std::move(text)), std::move(attributes)});
  return *this;
}

AttributedString& AttributedString::append(const AttributedString& other) {
  runs_.insert(runs_.end(), other.runs_.begin(), other.runs_.end());
  return *this;
}

std::string AttributedString::string() const {
  std::string s;
  for (const auto& run : runs_)
    s += run.text;
  return s;
}

bool AttributedString::empty() const {
  return runs_.empty();
}

size_t AttributedString::length() const {
  size_t n = 0;
  for (const auto& run : runs_)
    n += run.text.size();
  return n;
}

AttributedString AttributedString::withAttachment(TextAttachment attachment,
                                                  TextAttributes attributes) {
  attributes.attachment = std::make_shared<const TextAttachment>(std::move(attachment));
  AttributedString out;
  out.runs_.push_back(Run{std::string(attachmentCharacter), std::move(attributes)});
  return out;
}

size_t AttributedString::splitAt(size_t offset) {
  size_t at = 0;
  for (size_t i = 0; i < runs_.size(); ++i) {
    size_t size = runs_[i].text.size();
    if (offset == at)
      return i;
    if (offset < at + size) {
      Run tail{runs_[i].text.substr(offset - at), runs_[i].attributes};
      runs_[i].text.resize(offset - at);
      runs_.insert(runs_.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
      return i + 1;
    }
    at += size;
  }
  return runs_.size();
}

AttributedString AttributedString::substring(size_t location, size_t length) const {
  AttributedString out;
  out.style_ = style_;
  size_t total = this->length();
  location = std::min(location, total);
  size_t end = location + std::min(length, total - location);
  size_t at = 0;
  for (const auto& run : runs_) {
    size_t a = std::max(location, at), b = std::min(end, at + run.text.size());
    if (a < b)
      out.runs_.push_back(Run{run.text.substr(a - at, b - a), run.attributes});
    at += run.text.size();
  }
  return out;
}

void AttributedString::modifyAttributes(size_t location,
                                        size_t length,
                                        const std::function<void(TextAttributes&)>& change) {
  size_t total = this->length();
  location = std::min(location, total);
  size_t end = location + std::min(length, total - location);
  if (location == end || !change)
    return;
  size_t first = splitAt(location);
  size_t last = splitAt(end);
  for (size_t i = first; i < last; ++i)
    change(runs_[i].attributes);
}

void AttributedString::setAttributes(size_t location,
                                     size_t length,
                                     const TextAttributes& attributes) {
  modifyAttributes(location, length, [&](TextAttributes& a) { a = attributes; });
}

void AttributedString::replaceCharacters(size_t location,
                                         size_t length,
                                         const AttributedString& replacement) {
  size_t total = this->length();
  location = std::min(location, total);
  size_t end = location + std::min(length, total - location);
  size_t first = splitAt(location);
  size_t last = splitAt(end);
  runs_.erase(runs_.begin() + std::ptrdiff_t(first), runs_.begin() + std::ptrdiff_t(last));
  runs_.insert(runs_.begin() + std::ptrdiff_t(first), replacement.runs_.begin(),
               replacement.runs_.end());
}

void AttributedString::insert(size_t location, const AttributedString& text) {
  replaceCharacters(location, 0, text);
}

Size AttributedString::size() const {
  return bridge::layoutText(*this, std::nullopt, std::nullopt).size;
}

Size AttributedString::boundingSize(Size constraint) const {
  return bridge::layoutText(*this, constraint.width, constraint.height).size;
}

int AttributedString::lineCount(double width) const {
  AttributedString wrapped = *this;
  if (wrapped.style_.lineBreakMode != LineBreakMode::byCharWrapping)
    wrapped.style_.lineBreakMode = LineBreakMode::byWordWrapping;
  wrapped.style_.maximumNumberOfLines = 0;
  wrapped.style_.truncatesLastVisibleLine = false;
  return int(bridge::layoutText(wrapped, width, std::nullopt).lines.size());
}

int AttributedString::missingGlyphCount() const {
  bridge::LaidOutText laid = bridge::layoutText(*this, std::nullopt, std::nullopt);
  return laid.layout ? pango_layout_get_unknown_glyphs_count(laid.layout) : 0;
}

Rect AttributedString::usedRect(Size box) const {
  bridge::LaidOutText laid = bridge::layoutText(*this, box.width, box.height);
  Rect used;
  bool first = true;
  for (const auto& line : laid.lines) {
    Rect r(line.x, line.top, line.width, line.height);
    used = first ? r : used.unionWith(r);
    first = false;
  }
  return used;
}

std::optional<size_t> AttributedString::characterIndexAt(Point point, Size box) const {
  if (!std::isfinite(point.x) || !std::isfinite(point.y))
    return std::nullopt;
  bridge::LaidOutText laid = bridge::layoutText(*this, box.width, box.height);
  for (const auto& line : laid.lines) {
    if (point.y < line.top || point.y >= line.top + line.height)
      continue;
    double x = point.x - line.x;
    if (x < 0 || x >= line.width)
      return std::nullopt;
    int index = 0, trailing = 0;
    if (!pango_layout_line_x_to_index(line.line, int(std::lround(x * PANGO_SCALE)), &index,
                                      &trailing))
      return std::nullopt;
    return size_t(index);
  }
  return std::nullopt;
}

std::optional<double> AttributedString::firstBaseline(Size box) const {
  bridge::LaidOutText laid = bridge::layoutText(*this, box.width, box.height);
  if (laid.lines.empty())
    return std::nullopt;
  return laid.lines.front().baseline;
}

std::optional<Rect> AttributedString::characterRect(size_t index, Size box) const {
  bridge::LaidOutText laid = bridge::layoutText(*this, box.width, box.height);
  const bridge::LaidOutLine* line = bridge::lineHolding(laid, index);
  if (!line)
    return std::nullopt;
  auto [from, to] = bridge::characterExtent(*line, index);
  return Rect(from, line->top, to - from, line->height);
}

namespace bridge {

namespace {
// The system's font configuration, with one change: a face that lacks the italic a text asks for
// (the Arabic or Japanese face a Latin italic falls back on) draws its letters upright, as a phone
// draws them, instead of slanted by machine. The first rule marks such a face before the system's
// rules shear it; the last takes the shear off again. The layout only sets horizontal text, so a
// marked face carries no matrix of its own.
FcConfig* uprightFallbackConfig() {
  static FcConfig* const config = [] {
    FcConfig* made = FcConfigCreate();
    FcChar8* system = FcConfigFilename(nullptr);
    std::string xml = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="uprightfallback" mode="assign"><bool>true</bool></edit>
  </match>
  <include ignore_missing="yes">)";
    xml += system ? reinterpret_cast<const char*>(system) : "fonts.conf";
    xml += R"(</include>
  <match target="font">
    <test name="uprightfallback"><bool>true</bool></test>
    <edit name="matrix" mode="delete_all"/>
    <edit name="slant" mode="assign"><const>roman</const></edit>
  </match>
</fontconfig>)";
    if (system)
      FcStrFree(system);
    if (!FcConfigParseAndLoadFromMemory(made, reinterpret_cast<const FcChar8*>(xml.c_str()),
                                        FcTrue) ||
        !FcConfigBuildFonts(made)) {
      FcConfigDestroy(made);
      return static_cast<FcConfig*>(nullptr);
    }
    return made;
  }();
  return config;
}

struct TextEngine {
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;
  TextEngine() {
    fontMap = pango_cairo_font_map_new();
    if (FcConfig* config = uprightFallbackConfig(); config && PANGO_IS_FC_FONT_MAP(fontMap))
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    context = pango_font_map_create_context(fontMap);
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string("en-us"));
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
  }
  ~TextEngine() {
    g_object_unref(context);
    g_object_unref(fontMap);
  }
};
}  // namespace

PangoContext* textContext() {
  thread_local TextEngine engine;
  return engine.context;
}

PangoFontDescription* describe(const Font& font) {
  PangoFontDescription* description = pango_font_description_copy(font.face()->description);
  double size = std::isfinite(font.pointSize()) ? std::clamp(font.pointSize(), 0.0, 10000.0) : 0;
  pango_font_description_set_size(description, gint(std::lround(size * PANGO_SCALE)));
  return description;
}

Font defaultFont() {
  return FontRegistry::shared().systemFont(12);
}

namespace {
int readInt16(const char* at) {
  return int16_t(uint16_t((uint8_t(at[0]) << 8) | uint8_t(at[1])));
}

int readUint16(const char* at) {
  return int(uint16_t((uint8_t(at[0]) << 8) | uint8_t(at[1])));
}

// Ascent, descent and line gap in ems from one of the face's tables: the horizontal header, else
// the Windows metrics of the OS/2 table; nullopt where neither has them.
std::optional<std::array<double, 3>> tableMetrics(hb_face_t* face) {
  const unsigned unitsPerEm = face ? hb_face_get_upem(face) : 0;
  if (!unitsPerEm)
    return std::nullopt;
  std::optional<std::array<double, 3>> found;
  auto read = [&](hb_tag_t tag, unsigned needed, auto&& take) {
    hb_blob_t* blob = hb_face_reference_table(face, tag);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    if (data && length >= needed)
      take(data);
    hb_blob_destroy(blob);
  };
  const double em = unitsPerEm;
  read(HB_TAG('h', 'h', 'e', 'a'), 10, [&](const char* hhea) {
    const int ascender = readInt16(hhea + 4), descender = readInt16(hhea + 6);
    if (ascender != 0 || descender != 0)
      found = {ascender / em, std::abs(descender) / em, std::max(0, readInt16(hhea + 8)) / em};
  });
  if (!found)
    read(HB_TAG('O', 'S', '/', '2'), 78, [&](const char* os2) {
      const int ascent = readUint16(os2 + 74), descent = readUint16(os2 + 76);
      if (ascent != 0 || descent != 0)
        found = {ascent / em, descent / em, 0.0};
    });
  return found;
}

// The size the font is drawn at: its shaper's scale (a bitmap face such as the colour emoji
// describes itself at the size of its bitmaps, and is scaled from there).
double absoluteSize(PangoFont* font) {
  if (hb_font_t* shaper = pango_font_get_hb_font(font)) {
    int xScale = 0, yScale = 0;
    hb_font_get_scale(shaper, &xScale, &yScale);
    if (yScale > 0)
      return double(yScale) / PANGO_SCALE;
  }
  PangoFontDescription* description = pango_font_describe_with_absolute_size(font);
  const double size = double(pango_font_description_get_size(description)) / PANGO_SCALE;
  pango_font_description_free(description);
  return size;
}

// The font's metrics in ems; those of the text engine where the face has no table that gives them.
std::array<double, 3> emMetricsOf(PangoFont* font) {
  hb_font_t* shaper = pango_font_get_hb_font(font);
  if (auto found = tableMetrics(shaper ? hb_font_get_face(shaper) : nullptr))
    return *found;
  const double size = absoluteSize(font);
  if (size <= 0)
    return {0, 0, 0};
  PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
  std::array<double, 3> em = {double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE / size,
                              double(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE / size,
                              0.0};
  pango_font_metrics_unref(metrics);
  return em;
}

LineMetrics scaled(const std::array<double, 3>& em, double size) {
  return {em[0] * size, em[1] * size, em[2] * size};
}

void includeMetrics(LineMetrics& into, const LineMetrics& more) {
  into.ascent = std::max(into.ascent, more.ascent);
  into.descent = std::max(into.descent, more.descent);
  into.leading = std::max(into.leading, more.leading);
}
}  // namespace

LineMetrics lineMetrics(PangoFont* font) {
  if (!font)
    return {};
  return scaled(emMetricsOf(font), absoluteSize(font));
}

LineMetrics lineMetrics(const Font& font) {
  const FontFace& face = *font.face();
  std::lock_guard lock(face.metricsMutex);
  if (!face.emMetrics) {
    PangoContext* context = textContext();
    PangoFontDescription* description = pango_font_description_copy(face.description);
    pango_font_description_set_size(description, 12 * PANGO_SCALE);
    PangoFont* loaded =
        pango_font_map_load_font(pango_context_get_font_map(context), context, description);
    pango_font_description_free(description);
    face.emMetrics = loaded ? emMetricsOf(loaded) : std::array<double, 3>{0, 0, 0};
    if (loaded)
      g_object_unref(loaded);
  }
  // At the size the layout is given (whole pango units), so that a line measured here is the
  // line drawn.
  const double size =
      std::isfinite(font.pointSize()) ? std::clamp(font.pointSize(), 0.0, 10000.0) : 0;
  return scaled(*face.emMetrics, double(std::lround(size * PANGO_SCALE)) / PANGO_SCALE);
}

namespace {

// The letters of a script the asked font lacks come from a substitute face, whose own underline
// position is set for Latin letters: the line would cross the deep strokes of Arabic letters,
// which a phone's face for that script keeps above its underline. There the line runs below the
// letters instead. Letters of the asked font keep that font's own underline position.
template <typename Ranges>
void underlineBelowSubstitutes(PangoLayout* layout,
                               PangoAttrList* attributes,
                               const Ranges& underlined) {
  static const char* const generic[] = {"sans-serif", "sans", "serif", "monospace"};
  std::vector<std::pair<size_t, size_t>> low;
  for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next)
    for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
      const auto* run = static_cast<PangoGlyphItem*>(r->data);
      if (!run || !run->item || !run->item->analysis.font)
        continue;
      const size_t start = size_t(run->item->offset);
      const size_t end = start + size_t(run->item->length);
      PangoFontDescription* drawn = pango_font_describe(run->item->analysis.font);
      const char* drawnFamily = pango_font_description_get_family(drawn);
      for (const auto& u : underlined) {
        if (u.end <= start || end <= u.start)
          continue;
        const bool isGeneric = std::any_of(std::begin(generic), std::end(generic), [&](auto g) {
          return g_ascii_strcasecmp(g, u.family.c_str()) == 0;
        });
        if (!isGeneric && drawnFamily && g_ascii_strcasecmp(drawnFamily, u.family.c_str()) != 0)
          low.emplace_back(std::max(start, u.start), std::min(end, u.end));
      }
      pango_font_description_free(drawn);
    }
  if (low.empty())
    return;
  for (const auto& [start, end] : low)
    insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_LOW), start, end);
  // The list is the layout's own: the layout sets its lines again (the underline style moves no
  // letter).
  pango_layout_context_changed(layout);
}

// The lines of the text in a box of limited dimensions (see layoutText), never shortened.
LaidOutText layoutLines(const AttributedString& text,
                        std::optional<double> width,
                        std::optional<double> height) {
  LaidOutText out;
  if (text.empty())
    return out;

  PangoLayout* layout = pango_layout_new(textContext());
  out.layout = layout;
  std::string plain;
  PangoAttrList* attributes = pango_attr_list_new();
  Font fallback = defaultFont();
  bool first = true;
  struct Underlined {
    size_t start, end;
    std::string family;
  };
  std::vector<Underlined> underlined;
  for (const auto& run : text.runs()) {
    size_t start = plain.size();
    plain += run.text;
    size_t end = plain.size();
    const TextAttributes& a = run.attributes;
    PangoFontDescription* description = describe(a.font ? *a.font : fallback);
    if (first)
      pango_layout_set_font_description(layout, description);
    first = false;
    insert(attributes, pango_attr_font_desc_new(description), start, end);
    pango_font_description_free(description);
    Color fg = a.foregroundColor.value_or(Color::black());
    insert(attributes,
           pango_attr_foreground_new(channel(fg.red), channel(fg.green), channel(fg.blue)), start,
           end);
    insert(attributes, pango_attr_foreground_alpha_new(alphaChannel(fg.alpha)), start, end);
    // A background fills the whole line's height, as the lines are set here (see below), not
    // the height the layout's own fonts give the run; the context draws it.
    if (a.backgroundColor)
      out.backgrounds.push_back({start, end, *a.backgroundColor});
    if (a.underline) {
      insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
      underlined.push_back({start, end, (a.font ? *a.font : fallback).familyName()});
    }
    if (a.attachment) {
      // Each character of the run holds the image's room: its width, from its bottom edge
      // (bounds.y above the baseline) to its top.
      const Rect& b = a.attachment->bounds;
      auto units = [](double v) {
        return std::isfinite(v) ? int(std::lround(v * PANGO_SCALE)) : 0;
      };
      PangoRectangle room{0, units(-(b.origin.y + b.size.height)), units(b.size.width),
                          units(b.size.height)};
      for (size_t at = start; at < end;) {
        size_t next = size_t(g_utf8_next_char(plain.data() + at) - plain.data());
        insert(attributes, pango_attr_shape_new(&room, &room), at, next);
        out.attachments.push_back({at, a.attachment});
        at = next;
      }
    }
  }
  // A word too long for its line breaks between two letters as a phone breaks it, with no
  // hyphen added at the break.
  insert(attributes, pango_attr_insert_hyphens_new(FALSE), 0, plain.size());
  // The spaces a paragraph ends with take no room, as on a phone: a title written "Proceed  "
  // is measured, centred and truncated as "Proceed" is.
  {
    static const PangoRectangle none{0, 0, 0, 0};
    size_t end = 0;
    while (end <= plain.size()) {
      const size_t delimiter = plain.find_first_of("\n\r", end);
      const size_t paragraphEnd = delimiter == std::string::npos ? plain.size() : delimiter;
      const char* begin = plain.data() + end;
      const char* at = plain.data() + paragraphEnd;
      while (at > begin) {
        const char* previous = g_utf8_find_prev_char(begin, at);
        if (!previous || !g_unichar_isspace(g_utf8_get_char(previous)))
          break;
        at = previous;
      }
      for (const char* c = at; c < plain.data() + paragraphEnd; c = g_utf8_next_char(c))
        insert(attributes, pango_attr_shape_new(&none, &none), size_t(c - plain.data()),
               size_t(g_utf8_next_char(c) - plain.data()));
      if (delimiter == std::string::npos)
        break;
      end = delimiter + 1;
    }
  }
  pango_layout_set_text(layout, plain.data(), int(plain.size()));
  pango_layout_set_attributes(layout, attributes);
  if (!underlined.empty())
    underlineBelowSubstitutes(layout, attributes, underlined);
  pango_attr_list_unref(attributes);

  const ParagraphStyle& style = text.paragraphStyle();
  double alignFactor = 0;
  PangoAlignment alignment = PANGO_ALIGN_LEFT;
  switch (style.alignment) {
    case TextAlignment::center:
      alignment = PANGO_ALIGN_CENTER;
      alignFactor = 0.5;
      break;
    case TextAlignment::right:
      alignment = PANGO_ALIGN_RIGHT;
      alignFactor = 1;
      break;
    case TextAlignment::justified:
      pango_layout_set_justify(layout, TRUE);
      break;
    case TextAlignment::left:
    case TextAlignment::natural:
      break;
  }
  // Left and right are the sides of the box whatever the text's direction; natural follows the
  // text (Arabic from the right). The layout flips left and right for a paragraph it finds
  // right-to-left, so those two are asked for the other way round there.
  if ((style.alignment == TextAlignment::left || style.alignment == TextAlignment::right) &&
      startsRightToLeft(plain))
    alignment = alignment == PANGO_ALIGN_LEFT ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;

  // Indents: the part both kinds of line share narrows the box on the leading side; the rest is
  // the layout's own indent, of the first line of each paragraph or (hanging) of the others.
  const double firstIndent =
      std::isfinite(style.firstLineHeadIndent) ? std::max(0.0, style.firstLineHeadIndent) : 0;
  const double otherIndent = std::isfinite(style.headIndent) ? std::max(0.0, style.headIndent) : 0;
  const double sharedIndent = std::min(firstIndent, otherIndent);
  const bool rightToLeftText = startsRightToLeft(plain);
  if (firstIndent != otherIndent)
    pango_layout_set_indent(
        layout, int(std::lround((firstIndent > otherIndent ? firstIndent - otherIndent
                                                           : otherIndent - firstIndent) *
                                (firstIndent > otherIndent ? 1 : -1) * PANGO_SCALE)));
  auto indentOf = [&](const PangoLayoutLine* line) {
    return line && line->is_paragraph_start ? firstIndent : otherIndent;
  };
  std::optional<double> lineWidth;
  if (width)
    lineWidth = std::max(0.0, *width - sharedIndent);
  // Left-aligned tab stops, then stops every default interval after the last of them (up to the
  // box's width, or a long line's).
  if (!style.tabStops.empty() || style.defaultTabInterval > 0) {
    std::vector<double> stops;
    for (double stop : style.tabStops)
      if (std::isfinite(stop) && stop > 0)
        stops.push_back(stop);
    std::sort(stops.begin(), stops.end());
    const double interval = std::isfinite(style.defaultTabInterval) ? style.defaultTabInterval : 0;
    if (interval > 0) {
      const double end = width ? *width : 2000;
      double next = stops.empty() ? interval : (std::floor(stops.back() / interval) + 1) * interval;
      for (; next <= end && stops.size() < 256; next += interval)
        stops.push_back(next);
    }
    if (!stops.empty()) {
      PangoTabArray* tabs = pango_tab_array_new(int(stops.size()), FALSE);
      for (size_t i = 0; i < stops.size(); ++i)
        pango_tab_array_set_tab(tabs, int(i), PANGO_TAB_LEFT,
                                int(std::lround(stops[i] * PANGO_SCALE)));
      pango_layout_set_tabs(layout, tabs);
      pango_tab_array_free(tabs);
    }
  }

  bool manualAlignment = false;
  switch (style.lineBreakMode) {
    case LineBreakMode::byWordWrapping:
    case LineBreakMode::byCharWrapping:
      pango_layout_set_wrap(layout, style.lineBreakMode == LineBreakMode::byCharWrapping
                                        ? PANGO_WRAP_CHAR
                                        : PANGO_WRAP_WORD_CHAR);
      if (lineWidth) {
        pango_layout_set_width(layout, int(std::lround(*lineWidth * PANGO_SCALE)));
        pango_layout_set_alignment(layout, alignment);
      }
      break;
    case LineBreakMode::byClipping:
      out.clipsHorizontally = width.has_value();
      manualAlignment = width.has_value();
      break;
    case LineBreakMode::byTruncatingHead:
    case LineBreakMode::byTruncatingTail:
    case LineBreakMode::byTruncatingMiddle:
      if (lineWidth) {
        pango_layout_set_width(layout, int(std::lround(*lineWidth * PANGO_SCALE)));
        pango_layout_set_alignment(layout, alignment);
        pango_layout_set_height(layout, -1);  // one line per paragraph
        pango_layout_set_ellipsize(
            layout, style.lineBreakMode == LineBreakMode::byTruncatingHead ? PANGO_ELLIPSIZE_START
                    : style.lineBreakMode == LineBreakMode::byTruncatingMiddle
                        ? PANGO_ELLIPSIZE_MIDDLE
                        : PANGO_ELLIPSIZE_END);
      }
      break;
  }

  // The metrics of each run's own font, by the byte offset where the run ends.
  std::vector<std::pair<size_t, LineMetrics>> runMetrics;
  {
    size_t end = 0;
    for (const auto& run : text.runs()) {
      end += run.text.size();
      runMetrics.emplace_back(end,
                              lineMetrics(run.attributes.font ? *run.attributes.font : fallback));
    }
  }
  auto runMetricsAt = [&](size_t offset) {
    for (const auto& [end, metrics] : runMetrics)
      if (offset < end)
        return metrics;
    return runMetrics.back().second;
  };
  // A line is set as a phone sets it: by the largest ascent, descent and line gap (see
  // LineMetrics) of the runs' own fonts, of the fonts that draw its letters in their place
  // (Japanese, Arabic, emoji) and of its inline images. An empty line takes the font at its place.
  auto metricsOfLine = [&](PangoLayoutLine* line) {
    LineMetrics metrics = runMetricsAt(size_t(std::max(0, line->start_index)));
    for (GSList* r = line->runs; r; r = r->next) {
      auto* run = static_cast<PangoLayoutRun*>(r->data);
      includeMetrics(metrics, runMetricsAt(size_t(std::max(0, run->item->offset))));
      includeMetrics(metrics, lineMetrics(run->item->analysis.font));
      for (GSList* a = run->item->analysis.extra_attrs; a; a = a->next)
        if (static_cast<PangoAttribute*>(a->data)->klass->type == PANGO_ATTR_SHAPE) {
          const PangoRectangle& room = static_cast<PangoAttrShape*>(a->data)->logical_rect;
          includeMetrics(metrics, {-double(room.y) / PANGO_SCALE,
                                   double(room.y + room.height) / PANGO_SCALE, 0});
        }
    }
    return metrics;
  };

  // Lines stand one under another by those heights. A letter drawn from a fallback font (Arabic
  // in a Latin face) may carry marks beyond them, under its line or over it: where such ink would
  // come within a tenth of a line of the ink of a letter above or below it (a letter the mark
  // shares columns with), the line below moves down until it is that far clear, and so do the
  // lines after it. A mark standing over the gap between two letters of the next line moves
  // nothing, so lines whose marks clear their neighbours stand at the pitch of lines without
  // marks. Marks that reach out over the first line or under the last one get their room there
  // too.
  // The ink of each line's letters (a letter with its marks), across in the layout's own
  // coordinates and down from the line's baseline; read only when a line's marks reach out of
  // its box, which most texts never do.
  struct InkBox {
    double left, right, top, bottom;
  };
  std::optional<std::vector<std::vector<InkBox>>> clusterInk;
  // The letters of the layout's line `index` drawn `dx` across from where the layout puts them,
  // on the baseline `baseline`.
  const auto lettersOfLine = [&](size_t index, double dx, double baseline) {
    if (!clusterInk) {
      clusterInk.emplace();
      PangoLayoutIter* clusters = pango_layout_get_iter(layout);
      PangoLayoutLine* current = nullptr;
      double own = 0;
      do {
        PangoLayoutLine* holder = pango_layout_iter_get_line_readonly(clusters);
        if (holder != current) {
          current = holder;
          own = double(pango_layout_iter_get_baseline(clusters)) / PANGO_SCALE;
          clusterInk->emplace_back();
        }
        PangoRectangle ink, logical;
        pango_layout_iter_get_cluster_extents(clusters, &ink, &logical);
        if (ink.width > 0 && ink.height > 0)
          clusterInk->back().push_back(
              {double(ink.x) / PANGO_SCALE, double(ink.x + ink.width) / PANGO_SCALE,
               double(ink.y) / PANGO_SCALE - own, double(ink.y + ink.height) / PANGO_SCALE - own});
      } while (pango_layout_iter_next_cluster(clusters));
      pango_layout_iter_free(clusters);
    }
    std::vector<InkBox> boxes;
    if (index < clusterInk->size())
      for (const InkBox& box : (*clusterInk)[index])
        boxes.push_back({dx + box.left, dx + box.right, baseline + box.top, baseline + box.bottom});
    return boxes;
  };
  // The inked line placed last: its index, how far across it moved and its baseline.
  struct PlacedLine {
    size_t index;
    double dx, baseline;
  };
  std::optional<PlacedLine> inkedAbove;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  double widest = 0;
  double top = 0;                        // of the next line
  std::optional<double> inkBottomAbove;  // of the lines placed so far
  do {
    PangoRectangle ink, logical;
    pango_layout_iter_get_line_extents(iter, &ink, &logical);
    LaidOutLine line;
    line.line = pango_layout_iter_get_line_readonly(iter);
    const LineMetrics metrics = metricsOfLine(line.line);
    line.top = top;
    line.height = metrics.height();
    line.width = double(logical.width) / PANGO_SCALE;
    line.x = double(logical.x) / PANGO_SCALE;
    line.layoutX = line.x;
    line.baseline = top + metrics.ascent;
    // How far the layout's own line moves to stand where this one does.
    const double shift = line.baseline - double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
    const bool inked = ink.width > 0 && ink.height > 0;
    const double inkTop = double(ink.y) / PANGO_SCALE + shift;
    const double inkBottom = double(ink.y + ink.height) / PANGO_SCALE + shift;
    if (manualAlignment)
      line.x = (lineWidth.value_or(0) - line.width) * alignFactor +
               (rightToLeftText ? 0 : indentOf(line.line) - sharedIndent);
    if (!rightToLeftText)
      line.x += sharedIndent;
    double room = 0;
    if (inked && out.lines.empty()) {
      room = std::max(0.0, line.top - inkTop);
    } else if (inked && inkBottomAbove) {
      const LaidOutLine& above = out.lines.back();
      if (inkedAbove && (*inkBottomAbove > above.top + above.height || inkTop < line.top)) {
        const auto over = lettersOfLine(inkedAbove->index, inkedAbove->dx, inkedAbove->baseline);
        const auto under = lettersOfLine(out.lines.size(), line.x - line.layoutX, line.baseline);
        for (const InkBox& a : over)
          for (const InkBox& b : under)
            if (a.left < b.right && b.left < a.right)
              room = std::max(room, a.bottom + 0.1 * line.height - b.top);
      }
    }
    // The line's box grows at its top, so the lines' boxes still follow one another.
    line.height += room;
    line.baseline += room;
    // Whole lines only: a line that does not fit the height is not drawn (the first always is),
    // nor one past the style's number of lines.
    if (height && !out.lines.empty() && line.top + line.height > *height + 1e-6)
      break;
    if (style.maximumNumberOfLines > 0 && out.lines.size() >= size_t(style.maximumNumberOfLines))
      break;
    top = line.top + line.height;
    if (inked) {
      inkBottomAbove = inkBottom + room;
      inkedAbove = PlacedLine{out.lines.size(), line.x - line.layoutX, line.baseline};
    }
    widest = std::max(widest, line.width + indentOf(line.line));
    out.lines.push_back(line);
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);

  LaidOutLine& last = out.lines.back();
  if (inkBottomAbove && *inkBottomAbove > last.top + last.height)
    last.height = *inkBottomAbove - last.top;
  out.size = Size{width && out.clipsHorizontally ? std::min(widest, *width) : widest,
                  last.top + last.height};
  return out;
}

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

// The attributes of the character at a byte offset, to draw an ellipsis in: no inline image.
TextAttributes attributesAt(const AttributedString& text, size_t offset) {
  size_t end = 0;
  for (const auto& run : text.runs()) {
    end += run.text.size();
    if (offset < end || &run == &text.runs().back()) {
      TextAttributes attributes = run.attributes;
      attributes.attachment.reset();
      return attributes;
    }
  }
  return {};
}

// The text shortened so that its last drawn line in `whole` (which left lines out) ends with an
// ellipsis: that line takes the rest of its paragraph, cut at the last character boundary where
// it and the ellipsis fit the line's width, without the spaces before the ellipsis.
LaidOutText truncateLastLine(const AttributedString& text,
                             const LaidOutText& whole,
                             double width,
                             std::optional<double> height) {
  const std::string plain = whole.laidOutString();
  const PangoLayoutLine* last = whole.lines.back().line;
  const size_t lineStart = size_t(std::max(0, last->start_index));
  const size_t paragraphEnd = std::min(plain.find_first_of("\n\r", lineStart), plain.size());
  const ParagraphStyle& style = text.paragraphStyle();
  const double indent = last->is_paragraph_start ? style.firstLineHeadIndent : style.headIndent;
  const double room = width - (std::isfinite(indent) ? std::max(0.0, indent) : 0);

  // The rest of the paragraph on one line, and the width of each of its beginnings.
  AttributedString restText = text.substring(lineStart, paragraphEnd - lineStart);
  ParagraphStyle restStyle;
  restStyle.tabStops = style.tabStops;
  restStyle.defaultTabInterval = style.defaultTabInterval;
  restText.setParagraphStyle(restStyle);
  const LaidOutText rest = layoutLines(restText, std::nullopt, std::nullopt);
  const std::string restPlain = restText.string();
  std::vector<size_t> stops{0};
  for (const char* c = restPlain.data(); c < restPlain.data() + restPlain.size();) {
    c = g_utf8_next_char(c);
    stops.push_back(std::min(size_t(c - restPlain.data()), restPlain.size()));
  }
  auto widthUpTo = [&](size_t end) {
    if (end == 0 || rest.lines.empty())
      return 0.0;
    int* ranges = nullptr;
    int count = 0;
    pango_layout_line_get_x_ranges(rest.lines.front().line, 0, int(end), &ranges, &count);
    double sum = 0;
    for (int i = 0; i < count; ++i)
      sum += double(ranges[2 * i + 1] - ranges[2 * i]) / PANGO_SCALE;
    g_free(ranges);
    return sum;
  };
  const double ellipsisWidth =
      layoutLines(AttributedString(std::string(kEllipsis), attributesAt(text, lineStart)),
                  std::nullopt, std::nullopt)
          .size.width;
  // The longest beginning that fits with the ellipsis (widths grow with the beginning).
  size_t low = 0, high = stops.size() - 1;
  while (low < high) {
    const size_t mid = (low + high + 1) / 2;
    if (widthUpTo(stops[mid]) + ellipsisWidth <= room + 1e-6)
      low = mid;
    else
      high = mid - 1;
  }
  size_t keep = stops[low];
  auto stepBack = [&](size_t at) {
    return size_t(g_utf8_find_prev_char(restPlain.data(), restPlain.data() + at) -
                  restPlain.data());
  };
  // Glyphs joined across the cut (Arabic) can shape a little wider than measured: the line is
  // laid out with its ellipsis, and shortened further while the ellipsis falls off it.
  for (;;) {
    while (keep > 0 && g_unichar_isspace(g_utf8_get_char(restPlain.data() + stepBack(keep))))
      keep = stepBack(keep);
    const size_t cut = lineStart + keep;
    AttributedString shown = text.substring(0, cut);
    shown.append(std::string(kEllipsis), attributesAt(text, cut > 0 ? cut - 1 : 0));
    LaidOutText out = layoutLines(shown, width, height);
    if (keep == 0 || int(out.lines.size()) >= pango_layout_get_line_count(out.layout)) {
      out.truncatedAt = cut;
      return out;
    }
    keep = stepBack(keep);
  }
}

}  // namespace

LaidOutText layoutText(const AttributedString& text,
                       std::optional<double> width,
                       std::optional<double> height) {
  width = limit(width);
  height = limit(height);
  const ParagraphStyle& style = text.paragraphStyle();
  LaidOutText laid = layoutLines(text, width, height);
  const bool wraps = style.lineBreakMode == LineBreakMode::byWordWrapping ||
                     style.lineBreakMode == LineBreakMode::byCharWrapping;
  if (style.truncatesLastVisibleLine && wraps && width && !laid.lines.empty() &&
      int(laid.lines.size()) < pango_layout_get_line_count(laid.layout))
    return truncateLastLine(text, laid, *width, height);
  return laid;
}

const LaidOutLine* lineHolding(const LaidOutText& text, size_t index) {
  if (text.truncatedAt && index > *text.truncatedAt)
    return nullptr;
  for (const auto& line : text.lines) {
    size_t start = size_t(line.line->start_index);
    if (index >= start && index < start + size_t(line.line->length))
      return &line;
  }
  return nullptr;
}

std::vector<std::pair<double, double>> rangeExtents(const LaidOutLine& line,
                                                    size_t start,
                                                    size_t end) {
  std::vector<std::pair<double, double>> extents;
  const size_t lineStart = size_t(line.line->start_index);
  const size_t lineEnd = lineStart + size_t(line.line->length);
  start = std::max(start, lineStart);
  end = std::min(end, lineEnd);
  if (start >= end)
    return extents;
  int* ranges = nullptr;
  int count = 0;
  pango_layout_line_get_x_ranges(line.line, int(start), int(end), &ranges, &count);
  // The layout gives them from its own left edge, where it placed the line at layoutX.
  for (int i = 0; i < count; ++i)
    extents.emplace_back(line.x + double(ranges[2 * i]) / PANGO_SCALE - line.layoutX,
                         line.x + double(ranges[2 * i + 1]) / PANGO_SCALE - line.layoutX);
  g_free(ranges);
  return extents;
}

std::pair<double, double> characterExtent(const LaidOutLine& line, size_t index) {
  int leading = 0, trailing = 0;
  pango_layout_line_index_to_x(line.line, int(index), FALSE, &leading);
  pango_layout_line_index_to_x(line.line, int(index), TRUE, &trailing);
  double a = double(leading) / PANGO_SCALE, b = double(trailing) / PANGO_SCALE;
  return {line.x + std::min(a, b), line.x + std::max(a, b)};
}

}  // namespace bridge
}  // namespace platform::graphics
