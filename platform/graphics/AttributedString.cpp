#include "platform/graphics/AttributedString.h"

#include <cmath>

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
    runs_.push_back(Run{validUtf8(std::move(text)), std::move(attributes), std::nullopt});
  return *this;
}

AttributedString& AttributedString::appendAttachment(TextAttachment attachment,
                                                     TextAttributes attributes) {
  runs_.push_back(Run{attachmentCharacter, std::move(attributes), std::move(attachment)});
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

Size AttributedString::size() const {
  return bridge::layoutText(*this, std::nullopt, std::nullopt).size;
}

Size AttributedString::boundingSize(Size constraint) const {
  return bridge::layoutText(*this, constraint.width, constraint.height).size;
}

namespace bridge {

namespace {
struct TextEngine {
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;
  TextEngine() {
    fontMap = pango_cairo_font_map_new();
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

LaidOutText layoutText(const AttributedString& text,
                       std::optional<double> width,
                       std::optional<double> height) {
  width = limit(width);
  height = limit(height);
  LaidOutText out;
  if (text.empty())
    return out;

  PangoLayout* layout = pango_layout_new(textContext());
  out.layout = layout;
  std::string plain;
  PangoAttrList* attributes = pango_attr_list_new();
  Font fallback = defaultFont();
  bool first = true;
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
    insert(attributes, pango_attr_foreground_alpha_new(channel(fg.alpha)), start, end);
    if (a.backgroundColor) {
      Color bg = *a.backgroundColor;
      insert(attributes,
             pango_attr_background_new(channel(bg.red), channel(bg.green), channel(bg.blue)), start,
             end);
      insert(attributes, pango_attr_background_alpha_new(channel(bg.alpha)), start, end);
    }
    if (a.underline)
      insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
    if (run.attachment) {
      // Pango's y grows downwards from the baseline.
      const Rect& b = run.attachment->bounds;
      PangoRectangle box{int(std::lround(b.origin.x * PANGO_SCALE)),
                         int(std::lround(-(b.origin.y + b.size.height) * PANGO_SCALE)),
                         int(std::lround(b.size.width * PANGO_SCALE)),
                         int(std::lround(b.size.height * PANGO_SCALE))};
      insert(attributes, pango_attr_shape_new(&box, &box), start, end);
    }
  }
  pango_layout_set_text(layout, plain.data(), int(plain.size()));
  pango_layout_set_attributes(layout, attributes);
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

  bool manualAlignment = false;
  switch (style.lineBreakMode) {
    case LineBreakMode::byWordWrapping:
    case LineBreakMode::byCharWrapping:
      pango_layout_set_wrap(layout, style.lineBreakMode == LineBreakMode::byCharWrapping
                                        ? PANGO_WRAP_CHAR
                                        : PANGO_WRAP_WORD_CHAR);
      if (width) {
        pango_layout_set_width(layout, int(std::lround(*width * PANGO_SCALE)));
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
      if (width) {
        pango_layout_set_width(layout, int(std::lround(*width * PANGO_SCALE)));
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

  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  double widest = 0;
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    LaidOutLine line;
    line.line = pango_layout_iter_get_line_readonly(iter);
    line.top = double(logical.y) / PANGO_SCALE;
    line.height = double(logical.height) / PANGO_SCALE;
    line.width = double(logical.width) / PANGO_SCALE;
    line.x = double(logical.x) / PANGO_SCALE;
    line.baseline = double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
    if (manualAlignment)
      line.x = (*width - line.width) * alignFactor;
    // Whole lines only: a line that does not fit the height is not drawn (the first always is).
    if (height && !out.lines.empty() && line.top + line.height > *height + 1e-6)
      break;
    widest = std::max(widest, line.width);
    out.lines.push_back(line);
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);

  const LaidOutLine& last = out.lines.back();
  out.size = Size{width && out.clipsHorizontally ? std::min(widest, *width) : widest,
                  last.top + last.height};
  return out;
}

}  // namespace bridge
}  // namespace platform::graphics
