// The kit's labels: factories in the kit's type styles (ZQLabel on ZQFont and ZQColor; the older
// ZQLabelFactories on the Helvetica Neue faces), each a plain centred platform label, and the
// label measures the layouts use to keep wrapped labels narrow (ZQLabelMeasure).
#pragma once

#include <memory>

#include "platform/ui/Label.h"

namespace ritmova {

using platform::ui::Label;

class ZQLabel {
 public:
  static std::shared_ptr<Label> labelWithFont(const platform::graphics::Font& font,
                                              const platform::graphics::Color& color);
  static std::shared_ptr<Label> h1Light();
  static std::shared_ptr<Label> h1Dark();
  static std::shared_ptr<Label> h2Light();
  static std::shared_ptr<Label> h2Dark();
  static std::shared_ptr<Label> h3Light();
  static std::shared_ptr<Label> h3Dark();
  static std::shared_ptr<Label> bLight();
  static std::shared_ptr<Label> bDark();
  static std::shared_ptr<Label> mLight();
  static std::shared_ptr<Label> mDark();
  static std::shared_ptr<Label> amLight();
  static std::shared_ptr<Label> amDark();
  static std::shared_ptr<Label> smLight();
  static std::shared_ptr<Label> smDark();
  static std::shared_ptr<Label> lblLight();
  static std::shared_ptr<Label> lblDark();
};

// The older label factories.
class ZQLabelFactories {
 public:
  static std::shared_ptr<Label> labelH1Light();
  static std::shared_ptr<Label> labelH1rLight();
  static std::shared_ptr<Label> labelH2Light();
  static std::shared_ptr<Label> labelH3Light();
  static std::shared_ptr<Label> labelH3rLight();
  static std::shared_ptr<Label> labelALight();
  static std::shared_ptr<Label> labelMLight();
  static std::shared_ptr<Label> labelBLight();
  static std::shared_ptr<Label> labelSBLight();
  static std::shared_ptr<Label> labelSMLight();
  static std::shared_ptr<Label> labelSMBLight();
  static std::shared_ptr<Label> labelBMLight();
  static std::shared_ptr<Label> labelAMLight();
  static std::shared_ptr<Label> labelLBLLight();
  static std::shared_ptr<Label> labelH1Dark();
  static std::shared_ptr<Label> labelH2Dark();
  static std::shared_ptr<Label> labelH3Dark();
  static std::shared_ptr<Label> labelBw();
  static std::shared_ptr<Label> labelMDark();
  static std::shared_ptr<Label> labelBDark();
  static std::shared_ptr<Label> labelBMDark();
  static std::shared_ptr<Label> labelAMDark();
};

class ZQLabelMeasure {
 public:
  // The height the label fits at that width.
  static double heightForWidth(const Label& label, double width);
  // The smallest width, in steps of 5 % of the width (at most nine), that keeps the height the
  // label has at the width.
  static double smallerWidthWithSameHeight(const Label& label, double width);
  // The offered size when the text needs more height; else the narrowest width of the same height
  // and that height.
  static platform::graphics::Size zqSizeThatFits(const Label& label, platform::graphics::Size size);
  // The height of the label's text (or "A") without limits, unrounded.
  static double boundingHeight(const Label& label);
  // 1 when the text limited to n lines is narrower than unlimited, 0 when equal, -1 when wider.
  static long textComparedToNumberOfLines(const Label& label,
                                          unsigned long lines,
                                          platform::graphics::Size size);
  static bool isTextLargerThanNumberOfLines(const Label& label,
                                            unsigned long lines,
                                            platform::graphics::Size size);
  static bool isTextLargerOrEqualToNumberOfLines(const Label& label,
                                                 unsigned long lines,
                                                 platform::graphics::Size size);
  static bool isMultilinedLabel(const Label& label, platform::graphics::Size size);
};

}  // namespace ritmova
