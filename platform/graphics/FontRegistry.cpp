#include "platform/graphics/FontRegistry.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <utility>

#include "platform/graphics/CairoBridge.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/testing/Reset.h"

// Letters a face lacks are drawn from an installed face that has them (the text layout falls back
// per character): Arabic from Noto Sans Arabic UI, named after every face's own family so that it
// comes before the system's first choice, DejaVu Sans, whose Arabic is short and has one weight
// (fonts-noto-ui-core, and fonts-noto-ui-extra for its light, medium and semibold weights);
// Japanese kana and kanji from IPAGothic (fonts-ipafont-gothic), emoji from Noto Color Emoji.
// Without such a face a letter is drawn as the missing-glyph box, which
// AttributedString::missingGlyphCount() counts.

namespace platform::graphics {

namespace {

// The face a phone's label would draw Arabic letters in, in each weight of the asked face.
constexpr std::string_view kArabicFamily = "Noto Sans Arabic UI";

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kStandIns = {{
    {"Arial", "LiberationSans"},
    {"ArialMT", "LiberationSans"},
    {"Arial-BoldMT", "LiberationSans-Bold"},
    {"Arial-ItalicMT", "LiberationSans-Italic"},
    {"Arial-BoldItalicMT", "LiberationSans-BoldItalic"},
    {"HelveticaNeue", "Lato-Regular"},
    {"HelveticaNeue-Medium", "Lato-Medium"},
}};

Error noSuchFont(const std::string& name) {
  return Error::withDescription(GraphicsErrorDomain, int(GraphicsErrorCode::noSuchFont),
                                "no such font: " + name);
}

std::string patternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
    return {};
  return reinterpret_cast<const char*>(value);
}

PangoStyle styleFromSlant(int slant) {
  if (slant >= FC_SLANT_OBLIQUE)
    return PANGO_STYLE_OBLIQUE;
  if (slant >= FC_SLANT_ITALIC)
    return PANGO_STYLE_ITALIC;
  return PANGO_STYLE_NORMAL;
}

PangoStretch stretchFromWidth(int width) {
  static constexpr std::array<std::pair<int, PangoStretch>, 9> table = {{
      {FC_WIDTH_ULTRACONDENSED, PANGO_STRETCH_ULTRA_CONDENSED},
      {FC_WIDTH_EXTRACONDENSED, PANGO_STRETCH_EXTRA_CONDENSED},
      {FC_WIDTH_CONDENSED, PANGO_STRETCH_CONDENSED},
      {FC_WIDTH_SEMICONDENSED, PANGO_STRETCH_SEMI_CONDENSED},
      {FC_WIDTH_NORMAL, PANGO_STRETCH_NORMAL},
      {FC_WIDTH_SEMIEXPANDED, PANGO_STRETCH_SEMI_EXPANDED},
      {FC_WIDTH_EXPANDED, PANGO_STRETCH_EXPANDED},
      {FC_WIDTH_EXTRAEXPANDED, PANGO_STRETCH_EXTRA_EXPANDED},
      {FC_WIDTH_ULTRAEXPANDED, PANGO_STRETCH_ULTRA_EXPANDED},
  }};
  PangoStretch best = PANGO_STRETCH_NORMAL;
  int bestDistance = 1 << 30;
  for (auto [fc, pango] : table) {
    int distance = std::abs(fc - width);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = pango;
    }
  }
  return best;
}

// Whether pango, asked by family, weight, style and stretch, loads the face of that PostScript
// name (of that family, where pango gives no pattern).
bool layoutDrawsFace(const PangoFontDescription* description,
                     const std::string& wanted,
                     const std::string& family) {
  PangoFontDescription* sized = pango_font_description_copy(description);
  pango_font_description_set_size(sized, 12 * PANGO_SCALE);
  PangoContext* context = bridge::textContext();
  PangoFont* font = pango_font_map_load_font(pango_context_get_font_map(context), context, sized);
  pango_font_description_free(sized);
  if (!font)
    return false;
  bool same = false;
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(font), "pattern")) {
    FcPattern* pattern = nullptr;
    g_object_get(font, "pattern", &pattern, nullptr);
    same = pattern && patternString(pattern, FC_POSTSCRIPT_NAME) == wanted;
  } else {
    // Without the face's pattern: compare what pango says it loaded.
    PangoFontDescription* loaded = pango_font_describe(font);
    same =
        g_ascii_strcasecmp(pango_font_description_get_family(loaded), family.c_str()) == 0 &&
        pango_font_description_get_weight(loaded) ==
            pango_font_description_get_weight(description) &&
        pango_font_description_get_style(loaded) == pango_font_description_get_style(description);
    pango_font_description_free(loaded);
  }
  g_object_unref(font);
  return same;
}

}  // namespace

FontRegistry& FontRegistry::shared() {
  static auto* registry = new FontRegistry();
  return *registry;
}

FontRegistry::FontRegistry() {
  testing::registerReset("platform.graphics.FontRegistry", [this] { reset(); });
}

void FontRegistry::reset() {
  std::lock_guard lock(mutex_);
  faces_.clear();
}

std::optional<std::string> FontRegistry::standInFor(std::string_view name) {
  for (auto [asked, used] : kStandIns) {
    if (asked == name)
      return std::string(used);
  }
  return std::nullopt;
}

Result<Font> FontRegistry::font(std::string_view postScriptName, double size) {
  std::string name(postScriptName);
  std::shared_ptr<const FontFace> face;
  {
    std::lock_guard lock(mutex_);
    auto found = faces_.find(name);
    if (found != faces_.end())
      face = found->second;
  }
  if (!face) {
    auto resolved = resolve(name);
    if (!resolved)
      return fail(resolved.error());
    face = *resolved;
    std::lock_guard lock(mutex_);
    faces_.emplace(name, face);
  }
  return Font(face, size);
}

Result<std::shared_ptr<const FontFace>> FontRegistry::resolve(const std::string& name) {
  if (name.empty())
    return fail(noSuchFont(name));
  std::string wanted = standInFor(name).value_or(name);

  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(wanted.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match)
    return fail(noSuchFont(name));

  // fontconfig always offers something; only the face of that exact name will do.
  std::string matchedName = patternString(match, FC_POSTSCRIPT_NAME);
  if (matchedName != wanted) {
    FcPatternDestroy(match);
    return fail(noSuchFont(name));
  }
  auto face = std::make_shared<FontFace>();
  face->name = name;
  face->postScriptName = matchedName;
  face->family = patternString(match, FC_FAMILY);
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match, FC_SLANT, 0, &slant);
  FcPatternGetInteger(match, FC_WIDTH, 0, &width);
  FcPatternDestroy(match);

  face->description = pango_font_description_new();
  pango_font_description_set_family(face->description,
                                    (face->family + "," + std::string(kArabicFamily)).c_str());
  pango_font_description_set_weight(face->description,
                                    PangoWeight(int(FcWeightToOpenTypeDouble(weight) + 0.5)));
  pango_font_description_set_style(face->description, styleFromSlant(slant));
  pango_font_description_set_stretch(face->description, stretchFromWidth(width));

  // The layout asks by family, weight and style; make sure that lands on the same face.
  if (!layoutDrawsFace(face->description, wanted, face->family))
    return fail(noSuchFont(name));
  return std::shared_ptr<const FontFace>(std::move(face));
}

Font FontRegistry::systemFont(double size, SystemFontWeight weight) {
  const char* name = "Lato-Regular";
  switch (weight) {
    case SystemFontWeight::regular:
      break;
    case SystemFontWeight::medium:
      name = "Lato-Medium";
      break;
    case SystemFontWeight::semibold:
      name = "Lato-Semibold";
      break;
    case SystemFontWeight::bold:
      name = "Lato-Bold";
      break;
  }
  if (auto found = font(name, size))
    return *found;
  // Without Lato: whatever fontconfig draws for sans-serif.
  std::lock_guard lock(mutex_);
  std::string key = std::string("sans-serif/") + name;
  auto& face = faces_[key];
  if (!face) {
    auto fallback = std::make_shared<FontFace>();
    fallback->name = name;
    fallback->postScriptName = "sans-serif";
    fallback->family = "sans-serif";
    fallback->description = pango_font_description_from_string("sans-serif");
    if (weight != SystemFontWeight::regular)
      pango_font_description_set_weight(fallback->description, PANGO_WEIGHT_BOLD);
    face = std::move(fallback);
  }
  return Font(face, size);
}

}  // namespace platform::graphics
