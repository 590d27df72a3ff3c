// ImageRenderer: draws the catalogue's pictures into PNG files. Glyphs are set in the icon font
// with pango, drawings are SVG rendered with librsvg after their colour and line placeholders
// ({{ink}}, {{accent}}, {{paper}}, {{line}}, {{radius}}) are filled in from the entry and the
// catalogue, backgrounds and badges are drawn with the graphics layer. Kept PNGs are copied.
// Every picture is drawn at @2x and @3x; a kept PNG keeps the scale of its file name.
//
// Tutorial slides are drawn once more for every localisation, with the texts of their keys in
// that localisation's string table: the title at the top, the drawing in the middle, the step
// lines under it, above the pager's controls at the bottom. The texts are white and pale on the
// pager's dark background, set in the system font, wrapped inside the side margins and aligned as
// their script reads (Arabic at the right); the drawing takes the room the texts leave.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ImageCatalogue.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/graphics/Image.h"

namespace vantaline::images {

// The string tables of the localisations, by localisation ("de-DE") and key.
using StringTables = std::map<std::string, std::map<std::string, std::string>>;
// The tables "<localisation>.lproj/Localizable.json" of a resources folder.
platform::Result<StringTables> loadStringTables(const std::filesystem::path& resources);

struct RendererSources {
  std::filesystem::path drawings;  // <drawing>.svg
  std::filesystem::path pngs;      // the kept PNGs
  std::map<std::string, char32_t> glyphs;
  StringTables strings = {};  // for the slides
};

// Where a slide's parts go, in points.
struct SlideLayout {
  struct Text {
    std::string text;
    platform::graphics::Rect box;  // where its lines are set
    bool heading = false;
  };
  std::vector<Text> texts;  // the title, then the steps
  platform::graphics::Rect drawing;
};

class ImageRenderer {
 public:
  ImageRenderer(const ImageCatalogue& catalogue, RendererSources sources);

  // What stops the catalogue from being drawn: unknown glyphs, missing drawings or PNGs, a
  // slide's key that a localisation's table lacks, a slide's text no installed font draws, each
  // naming its picture. Empty when everything can be drawn.
  std::vector<std::string> problems() const;
  // The PNG of a drawn picture at a scale of 1 to 3.
  platform::Result<platform::Data> render(const ImageEntry& entry, int scale) const;
  // Writes every picture into folder (created when missing) and removes the PNGs there that the
  // catalogue no longer names. Answers the files written.
  platform::Result<std::vector<std::string>> renderAll(const std::filesystem::path& folder) const;

  // A slide's parts in a localisation.
  SlideLayout slideLayout(const ImageEntry& entry, const std::string& localization) const;
  platform::Result<platform::Data> renderSlide(const ImageEntry& entry,
                                               int scale,
                                               const std::string& localization) const;
  // Writes every slide of every localisation of the string tables into the bundle folder's
  // "<localisation>.lproj/Images" (created when missing; a link there is refused, as it leads out
  // of the build) and removes the PNGs there that are no slide. Answers the files written, as
  // paths inside the bundle folder.
  platform::Result<std::vector<std::string>> renderSlides(
      const std::filesystem::path& bundleFolder) const;

 private:
  // The picture, with the slide's texts when given one; `drawn`, when given, is the drawing
  // already drawn, fitted into its room.
  platform::Result<platform::Data> renderPicture(const ImageEntry& entry,
                                                 int scale,
                                                 const SlideLayout* slide,
                                                 const platform::graphics::Image* drawn) const;
  platform::Result<platform::graphics::Image> drawPicture(
      const ImageEntry& entry,
      int scale,
      const SlideLayout* slide,
      const platform::graphics::Image* drawn) const;
  // The entry's SVG drawing, fitted into a picture of that size.
  platform::Result<platform::graphics::Image> drawing(const ImageEntry& entry,
                                                      const platform::graphics::Size& size,
                                                      int scale) const;
  // The slide's texts in a localisation: the title, then the steps.
  std::vector<std::string> slideTexts(const ImageEntry& entry,
                                      const std::string& localization) const;

  const ImageCatalogue& catalogue_;
  RendererSources sources_;
};

}  // namespace vantaline::images
