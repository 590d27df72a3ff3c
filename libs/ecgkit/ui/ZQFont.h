// The kit's type and spacing: fixed Helvetica Neue faces (ZQFonts; a face the system lacks gives
// no font), system-font styles (ZQFont) and the spacing scale ZQSpace (4 to 48 points).
#pragma once

#include <optional>

#include "platform/graphics/Font.h"

namespace ritmova {

using platform::graphics::Font;

class ZQFont {
 public:
  static Font h1();
  static Font h2();
  static Font h3();
  static Font b();
  static Font m();
  static Font msb();
  static Font am();
  static Font sm();
  static Font lbl();
};

// The older faces: "HelveticaNeue" and "HelveticaNeue-Medium" at fixed sizes.
class ZQFonts {
 public:
  static std::optional<Font> fontWithName(const char* name, double size);
  static std::optional<Font> zq_h1();
  static std::optional<Font> zq_h1r();
  static std::optional<Font> zq_h2();
  static std::optional<Font> zq_h3();
  static std::optional<Font> zq_h3r();
  static std::optional<Font> zq_bb();
  static std::optional<Font> zq_b();
  static std::optional<Font> zq_sb();
  static std::optional<Font> zq_a();
  static std::optional<Font> zq_bm();
  static std::optional<Font> zq_m();
  static std::optional<Font> zq_sm();
  static std::optional<Font> zq_am();
  static std::optional<Font> zq_lbl();
  static std::optional<Font> zq_h1w();
  static std::optional<Font> zq_h2w();
  static std::optional<Font> zq_h3w();
  static std::optional<Font> zq_bbw();
  static std::optional<Font> zq_bw();
  static std::optional<Font> zq_sbw();
  static std::optional<Font> zq_mw();
  static std::optional<Font> zq_smw();
};

class ZQSpace {
 public:
  static constexpr double s0() { return 4; }
  static constexpr double s1() { return 8; }
  static constexpr double s2() { return 16; }
  static constexpr double s3() { return 24; }
  static constexpr double s4() { return 32; }
  static constexpr double s5() { return 48; }
};

}  // namespace ritmova
