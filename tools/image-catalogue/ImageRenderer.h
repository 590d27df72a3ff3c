// ImageRenderer: draws the catalogue's pictures into PNG files. Glyphs are set in the icon font
// with pango, drawings are SVG rendered with librsvg after their colour and line placeholders
// ({{ink}}, {{accent}}, {{paper}}, {{line}}, {{radius}}) are filled in from the entry and the
// catalogue, backgrounds and badges are drawn with the graphics layer. Kept PNGs are copied.
// Every picture is drawn at @2x and @3x; a kept PNG keeps the scale of its file name.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ImageCatalogue.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace vantaline::images {

struct RendererSources {
  std::filesystem::path drawings;  // <drawing>.svg
  std::filesystem::path pngs;      // the kept PNGs
  std::map<std::string, char32_t> glyphs;
};

class ImageRenderer {
 public:
  ImageRenderer(const ImageCatalogue& catalogue, RendererSources sources);

  // What stops the catalogue from being drawn: unknown glyphs, missing drawings or PNGs, each
  // naming its picture. Empty when everything can be drawn.
  std::vector<std::string> problems() const;
  // The PNG of a drawn picture at a scale of 1 to 3.
  platform::Result<platform::Data> render(const ImageEntry& entry, int scale) const;
  // Writes every picture into folder (created when missing) and removes the PNGs there that the
  // catalogue no longer names. Answers the files written.
  platform::Result<std::vector<std::string>> renderAll(const std::filesystem::path& folder) const;

 private:
  const ImageCatalogue& catalogue_;
  RendererSources sources_;
};

}  // namespace vantaline::images
