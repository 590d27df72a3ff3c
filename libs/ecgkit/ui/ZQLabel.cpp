/*
 * Creates centred labels in the kit's styles and measures how label text fits. The newer factories
 * go through labelWithFont() with a font that is always there; the older ones go through older(),
 * which copes with a missing face. The measures build on one another: zqSizeThatFits() checks the
 * height and then narrows the width through smallerWidthWithSameHeight(), and the line tests read
 * the sign given by textComparedToNumberOfLines(). Nothing is kept between calls, so each measure
 * lays the text out again.
 */
#include "ui/ZQLabel.h"

#include <cmath>

#include "ui/PRJLinearLayout.h"
#include "ui/ZQColor.h"
#include "ui/ZQFont.h"

namespace ritmova {

using platform::graphics::Color;
using platform::graphics::Font;
using platform::graphics::Size;

std::shared_ptr<Label> ZQLabel::labelWithFont(const Font& font, const Color& color) {
  auto label = std::make_shared<Label>();
  label->setTextAlignment(platform::graphics::TextAlignment::center);
  label->setFont(font);
  label->setTextColor(color);
  return label;
}

std::shared_ptr<Label> ZQLabel::h1Light() {
  return labelWithFont(ZQFont::h1(), Color::whiteColor());
}
std::shared_ptr<Label> ZQLabel::h1Dark() {
  return labelWithFont(ZQFont::h1(), ZQColor::navy());
}
std::shared_ptr<Label> ZQLabel::h2Light() {
  return labelWithFont(ZQFont::h2(), Color::whiteColor());
}
std::shared_ptr<Label> ZQLabel::h2Dark() {
  return labelWithFont(ZQFont::h2(), ZQColor::navy());
}
// The palette hands out its colour by value, so the translucent variant made here leaves the
// cached opaque grey as it is.
std::shared_ptr<Label> ZQLabel::h3Light() {
  return labelWithFont(ZQFont::h3(), ZQColor::greyOne().withAlpha(0.9));
}
std::shared_ptr<Label> ZQLabel::h3Dark() {
  return labelWithFont(ZQFont::h3(), ZQColor::navy());
}
std::shared_ptr<Label> ZQLabel::bLight() {
  return labelWithFont(ZQFont::b(), Color::whiteColor());
}
std::shared_ptr<Label> ZQLabel::bDark() {
  return labelWithFont(ZQFont::b(), ZQColor::navy());
}
std::shared_ptr<Label> ZQLabel::mLight() {
  return labelWithFont(ZQFont::m(), ZQColor::greyOne().withAlpha(0.9));
}
std::shared_ptr<Label> ZQLabel::mDark() {
  return labelWithFont(ZQFont::m(), ZQColor::navy().withAlpha(0.8));
}
std::shared_ptr<Label> ZQLabel::amLight() {
  return labelWithFont(ZQFont::am(), ZQColor::lightTeal());
}
std::shared_ptr<Label> ZQLabel::amDark() {
  return labelWithFont(ZQFont::am(), ZQColor::teal());
}
std::shared_ptr<Label> ZQLabel::smLight() {
  return labelWithFont(ZQFont::sm(), ZQColor::greyOne().withAlpha(0.8));
}
std::shared_ptr<Label> ZQLabel::smDark() {
  return labelWithFont(ZQFont::sm(), ZQColor::greyThree());
}
std::shared_ptr<Label> ZQLabel::lblLight() {
  return labelWithFont(ZQFont::lbl(), ZQColor::greyOne().withAlpha(0.8));
}
std::shared_ptr<Label> ZQLabel::lblDark() {
  return labelWithFont(ZQFont::lbl(), ZQColor::greyThree());
}

namespace {
std::shared_ptr<Label> older(const std::optional<Font>& font, const Color& color) {
  auto label = std::make_shared<Label>();
  // A face the system lacks leaves the label with its default font, so the label is still created
  // with its colour and alignment.
  if (font)
    label->setFont(*font);
  label->setTextColor(color);
  label->setTextAlignment(platform::graphics::TextAlignment::center);
  return label;
}
// Goes through the older reader, whose cache answers with the alpha a string was first asked with;
// the 1 given here takes effect only if this is the first request for those digits.
Color hex(const char* digits) {
  return UIColorHex::colorWithHex(digits, 1);
}
}  // namespace

std::shared_ptr<Label> ZQLabelFactories::labelH1Light() {
  return older(ZQFonts::zq_h1(), hex("242828"));
}
std::shared_ptr<Label> ZQLabelFactories::labelH1rLight() {
  return older(ZQFonts::zq_h1r(), hex("242828"));
}
std::shared_ptr<Label> ZQLabelFactories::labelH2Light() {
  return older(ZQFonts::zq_h2(), hex("242828"));
}
std::shared_ptr<Label> ZQLabelFactories::labelH3Light() {
  return older(ZQFonts::zq_h3(), hex("6B6A6A"));
}
std::shared_ptr<Label> ZQLabelFactories::labelH3rLight() {
  return older(ZQFonts::zq_h3r(), hex("6B6A6A"));
}
std::shared_ptr<Label> ZQLabelFactories::labelALight() {
  return older(ZQFonts::zq_a(), hex("00ABE8"));
}
std::shared_ptr<Label> ZQLabelFactories::labelMLight() {
  return older(ZQFonts::zq_m(), hex("242828"));
}
std::shared_ptr<Label> ZQLabelFactories::labelBLight() {
  return older(ZQFonts::zq_b(), hex("242828"));
}
std::shared_ptr<Label> ZQLabelFactories::labelSBLight() {
  return older(ZQFonts::zq_sb(), hex("6B6A6A"));
}
std::shared_ptr<Label> ZQLabelFactories::labelSMLight() {
  return older(ZQFonts::zq_sm(), hex("6B6A6A"));
}
// Shares its font with labelAMLight() and differs from it by colour only, so a change to zq_am()
// reaches both, as well as labelAMDark().
std::shared_ptr<Label> ZQLabelFactories::labelSMBLight() {
  return older(ZQFonts::zq_am(), hex("6B6A6A"));
}
std::shared_ptr<Label> ZQLabelFactories::labelBMLight() {
  return older(ZQFonts::zq_bm(), hex("242828"));
}
std::shared_ptr<Label> ZQLabelFactories::labelAMLight() {
  return older(ZQFonts::zq_am(), hex("00ABE8"));
}
// The same grey as "6B6A6A" in the labels above, but built directly by the palette and not through
// the cache.
std::shared_ptr<Label> ZQLabelFactories::labelLBLLight() {
  return older(ZQFonts::zq_lbl(), ZQColors::greyDarker());
}
std::shared_ptr<Label> ZQLabelFactories::labelH1Dark() {
  return older(ZQFonts::zq_h1w(), Color::whiteColor());
}
std::shared_ptr<Label> ZQLabelFactories::labelH2Dark() {
  return older(ZQFonts::zq_h2w(), Color::whiteColor());
}
std::shared_ptr<Label> ZQLabelFactories::labelH3Dark() {
  return older(ZQFonts::zq_h3w(), Color(0.6, 0.6, 0.6, 1));
}
std::shared_ptr<Label> ZQLabelFactories::labelBw() {
  return older(ZQFonts::zq_bw(), Color::whiteColor());
}
std::shared_ptr<Label> ZQLabelFactories::labelMDark() {
  return older(ZQFonts::zq_mw(), Color::whiteColor());
}
std::shared_ptr<Label> ZQLabelFactories::labelBDark() {
  return older(ZQFonts::zq_b(), Color::whiteColor());
}
std::shared_ptr<Label> ZQLabelFactories::labelBMDark() {
  return older(ZQFonts::zq_bm(), Color::whiteColor());
}
std::shared_ptr<Label> ZQLabelFactories::labelAMDark() {
  return older(ZQFonts::zq_am(), Color::whiteColor());
}

double ZQLabelMeasure::heightForWidth(const Label& label, double width) {
  return label.sizeThatFits({width, 0}).height;
}

// Tries ever narrower widths and stops at the first one whose height differs. For a width of 200
// the step is 10: if 190, 180 and 170 keep the height and 160 does not, the result is 170. When no
// step changes the height, nine steps end at 110, which is 55 % of the width.
double ZQLabelMeasure::smallerWidthWithSameHeight(const Label& label, double width) {
  double h0 = heightForWidth(label, width);
  // The step is taken from the original width once, so the steps stay equal and do not shrink
  // along with the candidate.
  double step = width * 0.05;
  double best = width;
  for (int i = 0; i < 9; ++i) {
    double candidate = best - step;
    if (heightForWidth(label, candidate) != h0)
      break;
    best = candidate;
  }
  return best;
}

// A text exactly as high as the offered size still counts as fitting and gets narrowed. One call
// can measure the label up to eleven times: once here, once for the reference height and once for
// each of nine steps, which matters in layouts that call it often.
Size ZQLabelMeasure::zqSizeThatFits(const Label& label, Size size) {
  double h = heightForWidth(label, size.width);
  if (h > size.height)
    return size;
  return {smallerWidthWithSameHeight(label, size.width), h};
}

double ZQLabelMeasure::boundingHeight(const Label& label) {
  return PRJGridLayout::boundingHeightForLabel(label);
}

// Measures the text twice with the label's font, first under the line limit and with the label's
// line break mode, then in the full size without a paragraph style, and compares the two widths.
long ZQLabelMeasure::textComparedToNumberOfLines(const Label& label,
                                                 unsigned long lines,
                                                 Size size) {
  platform::graphics::AttributedString text(label.text(),
                                            platform::graphics::TextAttributes(label.font()));
  text.setParagraphStyle({platform::graphics::TextAlignment::natural, label.lineBreakMode()});
  Size limited = size;
  // The limit can only lower the offered height: with a line height of 20 and two lines, a height
  // of 100 becomes 40 while a height of 30 stays 30. Zero lines means no limit beyond the size
  // itself.
  if (lines > 0)
    limited.height = std::min(size.height, label.font().lineHeight() * double(lines));
  // Both widths are rounded up before they are compared, so a difference within the same whole
  // point counts as equal: 100.2 and 100.7 both become 101 and give 0.
  double a = std::ceil(text.boundingSize(limited).width);
  platform::graphics::AttributedString wrapped(label.text(),
                                               platform::graphics::TextAttributes(label.font()));
  double b = std::ceil(wrapped.boundingSize(size).width);
  if (a < b)
    return 1;
  return a == b ? 0 : -1;
}

bool ZQLabelMeasure::isTextLargerThanNumberOfLines(const Label& label,
                                                   unsigned long lines,
                                                   Size size) {
  return textComparedToNumberOfLines(label, lines, size) == -1;
}

// Unlike the strict test above, this one also holds when the two rounded widths are equal.
bool ZQLabelMeasure::isTextLargerOrEqualToNumberOfLines(const Label& label,
                                                        unsigned long lines,
                                                        Size size) {
  return textComparedToNumberOfLines(label, lines, size) != 1;
}

bool ZQLabelMeasure::isMultilinedLabel(const Label& label, Size size) {
  return isTextLargerThanNumberOfLines(label, 2, size);
}

}  // namespace ritmova
