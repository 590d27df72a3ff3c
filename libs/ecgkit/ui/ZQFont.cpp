/*
 * Maps each named text style to a face and a size, both fixed here. ZQFont asks the shared
 * registry for the system font by weight and always hands back a font, while ZQFonts looks up a
 * face by its exact name and may hand back nothing. Callers of the older styles therefore have to
 * handle a missing font.
 */
#include "ui/ZQFont.h"

#include "platform/graphics/FontRegistry.h"

namespace ritmova {

using platform::graphics::FontRegistry;
using platform::graphics::SystemFontWeight;

namespace {
constexpr const char* kRegular = "HelveticaNeue";
constexpr const char* kMedium = "HelveticaNeue-Medium";

Font systemFace(double size, SystemFontWeight weight) {
  return FontRegistry::shared().systemFont(size, weight);
}
}  // namespace

Font ZQFont::h1() {
  return systemFace(21, SystemFontWeight::bold);
}
Font ZQFont::h2() {
  return systemFace(16, SystemFontWeight::semibold);
}
Font ZQFont::h3() {
  return systemFace(14, SystemFontWeight::medium);
}
Font ZQFont::b() {
  return systemFace(16, SystemFontWeight::regular);
}
Font ZQFont::m() {
  return systemFace(14, SystemFontWeight::regular);
}
Font ZQFont::msb() {
  return systemFace(14, SystemFontWeight::semibold);
}
// Same size and weight as h3(); the two are separate styles, so changing one does not change the
// other.
Font ZQFont::am() {
  return systemFace(14, SystemFontWeight::medium);
}
Font ZQFont::sm() {
  return systemFace(12, SystemFontWeight::regular);
}
Font ZQFont::lbl() {
  return systemFace(11, SystemFontWeight::regular);
}

// The one path by which the older styles reach the registry, so a face that is not found shows up
// as nullopt in each of them.
std::optional<Font> ZQFonts::fontWithName(const char* name, double size) {
  auto font = FontRegistry::shared().font(name, size);
  if (!font)
    return std::nullopt;
  return *font;
}

std::optional<Font> ZQFonts::zq_h1() {
  return fontWithName(kMedium, 20);
}
std::optional<Font> ZQFonts::zq_h1r() {
  return fontWithName(kRegular, 20);
}
std::optional<Font> ZQFonts::zq_h2() {
  return fontWithName(kMedium, 16);
}
std::optional<Font> ZQFonts::zq_h3() {
  return fontWithName(kMedium, 14);
}
std::optional<Font> ZQFonts::zq_h3r() {
  return fontWithName(kRegular, 14);
}
std::optional<Font> ZQFonts::zq_bb() {
  return fontWithName(kMedium, 16);
}
std::optional<Font> ZQFonts::zq_b() {
  return fontWithName(kRegular, 16);
}
// Same face and size as zq_b(); the labels built on the two differ by colour alone.
std::optional<Font> ZQFonts::zq_sb() {
  return fontWithName(kRegular, 16);
}
std::optional<Font> ZQFonts::zq_a() {
  return fontWithName(kMedium, 16);
}
std::optional<Font> ZQFonts::zq_bm() {
  return fontWithName(kMedium, 14);
}
std::optional<Font> ZQFonts::zq_m() {
  return fontWithName(kRegular, 14);
}
// This is 14 points, the size of zq_m(), whereas sm() of the newer styles is 12.
std::optional<Font> ZQFonts::zq_sm() {
  return fontWithName(kRegular, 14);
}
std::optional<Font> ZQFonts::zq_am() {
  return fontWithName(kMedium, 14);
}
std::optional<Font> ZQFonts::zq_lbl() {
  return fontWithName(kRegular, 12);
}
// From here on each style repeats the face and size of its namesake without the final w, so a size
// changed in one has to be changed in the other to keep them equal.
std::optional<Font> ZQFonts::zq_h1w() {
  return fontWithName(kMedium, 20);
}
std::optional<Font> ZQFonts::zq_h2w() {
  return fontWithName(kMedium, 16);
}
std::optional<Font> ZQFonts::zq_h3w() {
  return fontWithName(kMedium, 14);
}
std::optional<Font> ZQFonts::zq_bbw() {
  return fontWithName(kMedium, 16);
}
std::optional<Font> ZQFonts::zq_bw() {
  return fontWithName(kRegular, 16);
}
std::optional<Font> ZQFonts::zq_sbw() {
  return fontWithName(kRegular, 16);
}
std::optional<Font> ZQFonts::zq_mw() {
  return fontWithName(kRegular, 14);
}
std::optional<Font> ZQFonts::zq_smw() {
  return fontWithName(kRegular, 14);
}

}  // namespace ritmova
