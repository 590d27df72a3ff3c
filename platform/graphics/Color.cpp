#include "platform/graphics/Color.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace platform::graphics {

namespace {
double clamp01(double v) {
  if (std::isnan(v))
    return 0;
  return std::clamp(v, 0.0, 1.0);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}
}  // namespace

Color Color::rgba(double red, double green, double blue, double alpha) {
  return {clamp01(red), clamp01(green), clamp01(blue), clamp01(alpha)};
}

std::optional<Color> Color::fromHex(std::string_view text) {
  if (!text.empty() && text.front() == '#')
    text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8)
    return std::nullopt;
  double components[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size(); i += 2) {
    int high = hexDigit(text[i]);
    int low = hexDigit(text[i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    components[i / 2] = (high * 16 + low) / 255.0;
  }
  return Color{components[0], components[1], components[2], components[3]};
}

Color Color::patternImage(const Image& image) {
  Size size = image.size();
  Color color(0, 0, 0, 1);
  color.pattern = Pattern::create(
      Rect(Point(), size), size.width, size.height,
      [image, size](GraphicsContext& context) { context.drawImage(image, Rect(Point(), size)); });
  return color;
}

}  // namespace platform::graphics
