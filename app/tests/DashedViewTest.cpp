// The dashed decorative view: one horizontal line in "#E5EFF7" across it after each layout and
// theme change, never a second one; its design-time values are kept.
#include <gtest/gtest.h>

#include "platform/foundation/Value.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Layer.h"
#include "ui/DashedView.h"

namespace apptest {
namespace {

TEST(DashedViewTest, DrawsOneHorizontalLineAfterLayoutAndThemeChanges) {
  platform::testing::resetAll();
  vantaline::DashedView view(platform::ui::Rect(0, 0, 200, 1));
  EXPECT_TRUE(view.setInspectableValue("viewBorderWidth", platform::Value(2.0)));
  EXPECT_EQ(view.viewBorderWidth, 2.0);
  for (int round = 0; round < 2; ++round) {
    view.setNeedsLayout();
    view.layoutIfNeeded();
    view.themeChangeAction();
  }
  auto lines = view.layer()->sublayersNamed("DashedTopLine");
  ASSERT_EQ(lines.size(), 1u);
  auto line = std::dynamic_pointer_cast<platform::ui::ShapeLayer>(lines[0]);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->strokeColor, platform::graphics::Color::fromHex("#E5EFF7"));
  EXPECT_EQ(line->lineDashPattern, (std::vector<double>{4, 4}));
  EXPECT_EQ(view.layer()->borderWidth, 0.0) << "the design-time border is not drawn";
}

}  // namespace
}  // namespace apptest
