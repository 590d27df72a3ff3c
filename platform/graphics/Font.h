// Font: a typeface at a size in points, obtained from the FontRegistry. A font is a small value;
// copies share the resolved face. Metrics are those the text layout sets lines by, as a phone's
// label does (the font's horizontal header, its line gap included; one point is one unit), so a
// line measured here is a line drawn at the same height.
#pragma once

#include <memory>
#include <string>

namespace platform::graphics {

struct FontFace;

class Font {
 public:
  // The name the font was asked for ("Lato-Bold", "Arial-BoldMT").
  const std::string& name() const;
  // The PostScript name of the installed face that draws it ("LiberationSans-Bold" for
  // "Arial-BoldMT").
  const std::string& postScriptName() const;
  const std::string& familyName() const;
  double pointSize() const { return size_; }
  Font withSize(double size) const { return Font(face_, size); }

  // Distance from the top of a line to its baseline.
  double ascender() const;
  // Distance from the baseline to the bottom of a line, negative (below the baseline).
  double descender() const;
  // The font's line gap, below the descender.
  double leading() const;
  // Height of one line of text in this font: ascender, descender and leading.
  double lineHeight() const;

  const std::shared_ptr<const FontFace>& face() const { return face_; }

  friend bool operator==(const Font& a, const Font& b) {
    return a.face_.get() == b.face_.get() && a.size_ == b.size_;
  }

 private:
  friend class FontRegistry;
  Font(std::shared_ptr<const FontFace> face, double size) : face_(std::move(face)), size_(size) {}

  std::shared_ptr<const FontFace> face_;
  double size_ = 0;
};

}  // namespace platform::graphics
