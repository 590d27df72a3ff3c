// vantaline-images: draws the image catalogue into the bundle's Images folder. Run by the build
// whenever the catalogue, a drawing, a kept PNG or this program changes.
//   vantaline-images <catalogue.json> <drawings folder> <PNG folder> <glyph code points> <output>
#include <cstdio>
#include <string>

#include "ImageCatalogue.h"
#include "ImageRenderer.h"

int main(int argc, char** argv) {
  using namespace vantaline::images;
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: vantaline-images <catalogue.json> <drawings folder> <PNG folder> "
                 "<glyph code points> <output folder>\n");
    return 2;
  }
  auto catalogue = ImageCatalogue::load(argv[1]);
  if (!catalogue) {
    std::fprintf(stderr, "vantaline-images: %s\n",
                 catalogue.error().localizedDescription().c_str());
    return 1;
  }
  auto glyphs = loadGlyphCodePoints(argv[4]);
  if (!glyphs) {
    std::fprintf(stderr, "vantaline-images: %s\n", glyphs.error().localizedDescription().c_str());
    return 1;
  }
  ImageRenderer renderer(*catalogue, RendererSources{argv[2], argv[3], *glyphs});
  auto problems = renderer.problems();
  for (const auto& problem : problems)
    std::fprintf(stderr, "vantaline-images: %s\n", problem.c_str());
  if (!problems.empty())
    return 1;
  auto written = renderer.renderAll(argv[5]);
  if (!written) {
    std::fprintf(stderr, "vantaline-images: %s\n", written.error().localizedDescription().c_str());
    return 1;
  }
  std::printf("vantaline-images: %zu pictures, %zu files\n", catalogue->entries().size(),
              written->size());
  return 0;
}
