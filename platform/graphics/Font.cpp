#include "platform/graphics/Font.h"

#include "platform/graphics/CairoBridge.h"

namespace platform::graphics {

namespace {
struct LineMetrics {
  double ascender = 0;
  double height = 0;
};

// Metrics of an empty line in the font, as the layout sets it.
LineMetrics lineMetrics(const Font& font) {
  PangoLayout* layout = pango_layout_new(bridge::textContext());
  PangoFontDescription* description = bridge::describe(font);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  LineMetrics m;
  m.height = double(logical.height) / PANGO_SCALE;
  m.ascender = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  g_object_unref(layout);
  return m;
}
}  // namespace

const std::string& Font::name() const {
  return face_->name;
}

const std::string& Font::postScriptName() const {
  return face_->postScriptName;
}

const std::string& Font::familyName() const {
  return face_->family;
}

double Font::ascender() const {
  return lineMetrics(*this).ascender;
}

double Font::descender() const {
  LineMetrics m = lineMetrics(*this);
  return m.ascender - m.height;
}

double Font::lineHeight() const {
  return lineMetrics(*this).height;
}

}  // namespace platform::graphics
