#include "platform/graphics/CairoBridge.h"

#include <unicode/ubidi.h>
#include <unicode/unistr.h>

#include <cstdlib>

namespace platform::graphics::bridge {

bool startsRightToLeft(const std::string& text) {
  const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(text);
  return ubidi_getBaseDirection(wide.getBuffer(), wide.length()) == UBIDI_RTL;
}

namespace {
struct Scratch {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  ~Scratch() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};
}  // namespace

cairo_t* scratchContext() {
  thread_local Scratch scratch;
  return scratch.cr;
}

void appendPath(cairo_t* cr, const Path& path) {
  for (const auto& e : path.elements()) {
    switch (e.type) {
      case Path::ElementType::moveTo:
        cairo_move_to(cr, e.points[0].x, e.points[0].y);
        break;
      case Path::ElementType::lineTo:
        cairo_line_to(cr, e.points[0].x, e.points[0].y);
        break;
      case Path::ElementType::curveTo:
        cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y,
                       e.points[2].x, e.points[2].y);
        break;
      case Path::ElementType::arc:
        if (e.clockwise)
          cairo_arc(cr, e.points[0].x, e.points[0].y, e.radius, e.startAngle, e.endAngle);
        else
          cairo_arc_negative(cr, e.points[0].x, e.points[0].y, e.radius, e.startAngle, e.endAngle);
        break;
      case Path::ElementType::closePath:
        cairo_close_path(cr);
        break;
    }
  }
}

namespace {
const cairo_user_data_key_t drawnTextsKey{};

std::vector<std::string>* textsOf(cairo_surface_t* surface, bool create) {
  auto* texts =
      static_cast<std::vector<std::string>*>(cairo_surface_get_user_data(surface, &drawnTextsKey));
  if (texts || !create)
    return texts;
  texts = new std::vector<std::string>();
  if (cairo_surface_set_user_data(surface, &drawnTextsKey, texts, [](void* p) {
        delete static_cast<std::vector<std::string>*>(p);
      }) != CAIRO_STATUS_SUCCESS) {
    delete texts;
    return nullptr;
  }
  return texts;
}
}  // namespace

bool keepsDrawnTexts() {
  return std::getenv("VANTALINE_PICTURE_TEXTS") != nullptr;
}

void noteDrawnText(cairo_surface_t* surface, const std::string& text, bool ellipsized) {
  if (auto* texts = textsOf(surface, true))
    texts->push_back((ellipsized ? "cut\t" : "text\t") + text);
}

void copyDrawnTexts(cairo_surface_t* from, cairo_surface_t* to) {
  const auto* source = textsOf(from, false);
  if (!source || source->empty() || from == to)
    return;
  if (auto* texts = textsOf(to, true))
    texts->insert(texts->end(), source->begin(), source->end());
}

const std::vector<std::string>* drawnTexts(cairo_surface_t* surface) {
  return textsOf(surface, false);
}

}  // namespace platform::graphics::bridge
