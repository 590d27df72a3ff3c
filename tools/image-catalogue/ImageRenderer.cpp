#include "ImageRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <set>

#include "platform/foundation/Files.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/Path.h"

namespace vantaline::images {

namespace {

constexpr const char* kRendererDomain = "ImageRenderer";
constexpr const char* kIconFont = "MaterialIcons-Regular";
const int kScales[] = {2, 3};

using platform::graphics::BitmapContext;
using platform::graphics::Color;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Size;

// A glyph of the icon font as UTF-8: its code points lie in the private use area (three bytes).
std::string privateUseCharacter(char32_t c) {
  return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

std::string hexOf(const Color& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", int(std::lround(c.red * 255)),
                int(std::lround(c.green * 255)), int(std::lround(c.blue * 255)));
  return text;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto& out = static_cast<platform::Data*>(closure)->vector();
  out.insert(out.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The SVG drawn into a bitmap of the given pixels, as PNG bytes.
platform::Result<platform::Data> svgToPNG(const std::string& svg, int width, int height) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    std::string why = error ? error->message : "unreadable SVG";
    if (error)
      g_error_free(error);
    return platform::fail(kRendererDomain, 2, why);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, double(width), double(height)};
  bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  std::string why = error ? error->message : "the SVG could not be drawn";
  if (error)
    g_error_free(error);
  cairo_destroy(cr);
  g_object_unref(handle);
  platform::Data png;
  if (drawn)
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
  cairo_surface_destroy(surface);
  if (!drawn || png.empty())
    return platform::fail(kRendererDomain, 2, why);
  return png;
}

// The glyph centred in rect, as tall as the rect.
void drawGlyph(BitmapContext& context, char32_t glyph, const Rect& rect, const Color& color) {
  auto font = platform::graphics::FontRegistry::shared().font(kIconFont, rect.size.height);
  if (!font)
    return;
  platform::graphics::AttributedString text(privateUseCharacter(glyph),
                                            platform::graphics::TextAttributes(*font, color));
  Size used = text.size();
  Point centre(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
  context.drawText(
      text, Rect(centre.x - used.width / 2, centre.y - used.height / 2, used.width, used.height));
}

// The output file of a kept PNG: the picture's name with the scale suffix of its source.
std::string keptFileName(const ImageEntry& entry) {
  auto at = entry.file.rfind('@');
  return at == std::string::npos ? entry.name + ".png" : entry.name + entry.file.substr(at);
}

}  // namespace

ImageRenderer::ImageRenderer(const ImageCatalogue& catalogue, RendererSources sources)
    : catalogue_(catalogue), sources_(std::move(sources)) {}

std::vector<std::string> ImageRenderer::problems() const {
  std::vector<std::string> found;
  std::error_code ec;
  if (!platform::graphics::FontRegistry::shared().font(kIconFont, 24))
    found.push_back(std::string("the icon font ") + kIconFont + " is not installed");
  for (const auto& [name, entry] : catalogue_.entries()) {
    for (const std::string& glyph : {entry.glyph, entry.badge})
      if (!glyph.empty() && !sources_.glyphs.count(glyph))
        found.push_back(name + ": the icon font has no glyph \"" + glyph + "\"");
    if (!entry.drawing.empty() &&
        !std::filesystem::is_regular_file(sources_.drawings / (entry.drawing + ".svg"), ec))
      found.push_back(name + ": no drawing \"" + entry.drawing + "\"");
    if (!entry.file.empty() && !std::filesystem::is_regular_file(sources_.pngs / entry.file, ec))
      found.push_back(name + ": no file \"" + entry.file + "\"");
  }
  return found;
}

platform::Result<platform::Data> ImageRenderer::render(const ImageEntry& entry, int scale) const {
  auto made = BitmapContext::create(entry.size, scale);
  if (!made)
    return platform::fail(made.error());
  BitmapContext& context = **made;
  const Size size = entry.size;
  const double side = std::min(size.width, size.height);
  if (entry.quarterTurns) {
    context.translateBy(size.width / 2, size.height / 2);
    context.rotateBy(entry.quarterTurns * std::numbers::pi / 2);
    context.translateBy(-size.width / 2, -size.height / 2);
  }
  if (entry.background) {
    context.setFillColor(*entry.background);
    Rect box(0, 0, size.width, size.height);
    if (entry.shape == "circle")
      context.fillEllipse(Rect((size.width - side) / 2, (size.height - side) / 2, side, side));
    else
      context.fill(
          platform::graphics::Path::roundedRect(box, catalogue_.cornerRadius() * side / 96));
  }
  const double inner = side * entry.glyphScale;
  const Rect content((size.width - inner) / 2, (size.height - inner) / 2, inner, inner);
  if (entry.source == ImageSource::glyph) {
    auto glyph = sources_.glyphs.find(entry.glyph);
    if (glyph == sources_.glyphs.end())
      return platform::fail(kRendererDomain, 1, "no glyph \"" + entry.glyph + "\"");
    drawGlyph(context, glyph->second, content, entry.color);
  } else {
    auto text = platform::files::readText(sources_.drawings / (entry.drawing + ".svg"));
    if (!text)
      return platform::fail(text.error());
    std::string svg = *text;
    replaceAll(svg, "{{ink}}", hexOf(entry.color));
    replaceAll(svg, "{{accent}}", hexOf(entry.accent));
    replaceAll(svg, "{{paper}}", "#FFFFFF");
    replaceAll(svg, "{{line}}", number(catalogue_.lineWidth()));
    replaceAll(svg, "{{radius}}", number(catalogue_.cornerRadius()));
    Rect area = entry.background ? content : Rect(0, 0, size.width, size.height);
    int width = int(std::lround(area.size.width * scale));
    int height = int(std::lround(area.size.height * scale));
    auto png = svgToPNG(svg, width, height);
    if (!png)
      return platform::fail(png.error());
    auto picture = platform::graphics::Image::decode(*png, scale);
    if (!picture)
      return platform::fail(picture.error());
    context.drawImage(*picture, area);
  }
  if (!entry.badge.empty()) {
    auto glyph = sources_.glyphs.find(entry.badge);
    if (glyph == sources_.glyphs.end())
      return platform::fail(kRendererDomain, 1, "no glyph \"" + entry.badge + "\"");
    const double badge = side * 0.36;
    Rect circle(size.width - badge - side * 0.02, size.height - badge - side * 0.02, badge, badge);
    context.setFillColor(Color::whiteColor());
    context.fillEllipse(Rect(circle.origin.x - badge * 0.08, circle.origin.y - badge * 0.08,
                             badge * 1.16, badge * 1.16));
    context.setFillColor(entry.badgeColor);
    context.fillEllipse(circle);
    drawGlyph(context, glyph->second,
              Rect(circle.origin.x + badge * 0.15, circle.origin.y + badge * 0.15, badge * 0.7,
                   badge * 0.7),
              Color::whiteColor());
  }
  return context.pngData();
}

platform::Result<std::vector<std::string>> ImageRenderer::renderAll(
    const std::filesystem::path& folder) const {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::vector<std::string> written;
  for (const auto& [name, entry] : catalogue_.entries()) {
    if (entry.source == ImageSource::file) {
      std::string target = keptFileName(entry);
      std::filesystem::copy_file(sources_.pngs / entry.file, folder / target,
                                 std::filesystem::copy_options::overwrite_existing, ec);
      if (ec)
        return platform::fail(kRendererDomain, 3, name + ": " + ec.message());
      written.push_back(target);
      continue;
    }
    for (int scale : kScales) {
      auto png = render(entry, scale);
      if (!png)
        return platform::fail(kRendererDomain, 3, name + ": " + png.error().localizedDescription());
      std::string target = name + "@" + std::to_string(scale) + "x.png";
      // A build output: a plain write, remade by the next build if it is cut short.
      std::ofstream out(folder / target, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(png->bytes()), std::streamsize(png->size()));
      if (!out.flush())
        return platform::fail(kRendererDomain, 3, name + ": " + target + " cannot be written");
      written.push_back(target);
    }
  }
  std::set<std::string> keep(written.begin(), written.end());
  for (const auto& item : std::filesystem::directory_iterator(folder, ec))
    if (item.path().extension() == ".png" && !keep.count(item.path().filename().string()))
      std::filesystem::remove(item.path(), ec);
  return written;
}

}  // namespace vantaline::images
