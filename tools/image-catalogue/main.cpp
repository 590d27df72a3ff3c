// vantaline-images: draws the image catalogue into the bundle's Images folder, or its tutorial
// slides into the bundle's localisation folders. Run by the build whenever the catalogue, a
// drawing, a kept PNG, a string table or this program changes.
//   vantaline-images <catalogue.json> <drawings folder> <PNG folder> <glyph code points> <output>
//   vantaline-images --slides <catalogue.json> <drawings folder> <PNG folder> <glyph code points>
//                    <resources folder with the string tables> <bundle folder>
#include <cstdio>
#include <string>

#include "ImageCatalogue.h"
#include "ImageRenderer.h"

int main(int argc, char** argv) {
  using namespace vantaline::images;
  const bool slides = argc == 8 && std::string(argv[1]) == "--slides";
  if (argc != 6 && !slides) {
    std::fprintf(stderr,
                 "usage: vantaline-images <catalogue.json> <drawings folder> <PNG folder> "
                 "<glyph code points> <output folder>\n"
                 "       vantaline-images --slides <catalogue.json> <drawings folder> "
                 "<PNG folder> <glyph code points> <resources folder> <bundle folder>\n");
    return 2;
  }
  char** args = slides ? argv + 1 : argv;
  auto catalogue = ImageCatalogue::load(args[1]);
  if (!catalogue) {
    std::fprintf(stderr, "vantaline-images: %s\n",
                 catalogue.error().localizedDescription().c_str());
    return 1;
  }
  auto glyphs = loadGlyphCodePoints(args[4]);
  if (!glyphs) {
    std::fprintf(stderr, "vantaline-images: %s\n", glyphs.error().localizedDescription().c_str());
    return 1;
  }
  RendererSources sources{args[2], args[3], *glyphs};
  if (slides) {
    auto strings = loadStringTables(args[5]);
    if (!strings || strings->empty()) {
      std::fprintf(stderr, "vantaline-images: %s\n",
                   strings ? "no string tables" : strings.error().localizedDescription().c_str());
      return 1;
    }
    sources.strings = *strings;
  }
  ImageRenderer renderer(*catalogue, sources);
  auto problems = renderer.problems();
  for (const auto& problem : problems)
    std::fprintf(stderr, "vantaline-images: %s\n", problem.c_str());
  if (!problems.empty())
    return 1;
  auto written = slides ? renderer.renderSlides(args[6]) : renderer.renderAll(args[5]);
  if (!written) {
    std::fprintf(stderr, "vantaline-images: %s\n", written.error().localizedDescription().c_str());
    return 1;
  }
  std::printf("vantaline-images: %zu pictures, %zu files\n", catalogue->entries().size(),
              written->size());
  return 0;
}
