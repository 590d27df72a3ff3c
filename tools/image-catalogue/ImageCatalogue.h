// ImageCatalogue: every picture the application ships, as resources/ImageCatalogue.json lists
// them. Each name says how its picture is made: a glyph of the icon font, one of our own vector
// drawings (drawings/<name>.svg, coloured from the catalogue's palette), or a PNG of
// resources/Images kept as it is; with its size in points, its colours (palette names or
// "#RRGGBB") and whether it is a template (one colour, tinted by the view that shows it). A
// drawing may be a tutorial slide: it names the string keys of its title and of its step lines,
// and is drawn once more per localisation with those texts on it (ImageRenderer::renderSlides).
// Reading checks every entry: an unknown key, an unknown colour, a missing size or two ways of
// drawing one picture is an error that names the picture.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace vantaline::images {

enum class ImageSource { glyph, drawing, file };

struct ImageEntry {
  std::string name;
  ImageSource source = ImageSource::glyph;
  // The glyph's name in the icon font, the drawing's name, or the PNG's file name.
  std::string glyph;
  std::string drawing;
  std::string file;
  platform::graphics::Size size;
  // The glyph's or the drawing's lines.
  platform::graphics::Color color;
  // The drawing's second colour.
  platform::graphics::Color accent;
  // A filled shape behind the glyph or drawing: "circle", "rounded" (the theme's corner) or
  // "square" (the whole box, every pixel opaque).
  std::optional<platform::graphics::Color> background;
  std::string shape;
  // The glyph's height as a share of the picture's smaller side.
  double glyphScale = 1;
  // A small glyph in a filled circle at the bottom right (pairing, success, error states).
  std::string badge;
  platform::graphics::Color badgeColor;
  // Quarter turns clockwise.
  int quarterTurns = 0;
  bool templateImage = false;
  // A tutorial slide's title and step lines, as string keys; a step of several keys joins their
  // texts with " · ". No title: not a slide.
  std::string title;
  std::vector<std::vector<std::string>> steps;
};

class ImageCatalogue {
 public:
  static platform::Result<ImageCatalogue> parse(const platform::Value& root);
  static platform::Result<ImageCatalogue> load(const std::filesystem::path& file);

  const std::map<std::string, ImageEntry>& entries() const { return entries_; }
  bool contains(const std::string& name) const { return entries_.count(name) != 0; }
  // The line width and corner radius of the drawings, in units of their 96-unit grid (a
  // rounded background takes the corner radius at the same share of its side).
  double lineWidth() const { return lineWidth_; }
  double cornerRadius() const { return cornerRadius_; }

 private:
  std::map<std::string, ImageEntry> entries_;
  double lineWidth_ = 2;
  double cornerRadius_ = 4;
};

// The icon font's glyphs by name, read from the font package's list of code points (lines of the
// form `"name": e871,`; code points outside the private use area are left out). An unreadable file
// or one that lists no glyph gives an error.
platform::Result<std::map<std::string, char32_t>> loadGlyphCodePoints(
    const std::filesystem::path& file);

}  // namespace vantaline::images
