// A one-line label that shrinks its text to fit its width draws the whole text: at the scale it
// chooses, the text is laid out without an ellipsis for every width the shrinking can reach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/graphics/CairoBridge.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"

namespace {

using platform::graphics::AttributedString;
using platform::graphics::FontRegistry;
using platform::graphics::LineBreakMode;
using platform::graphics::ParagraphStyle;
using platform::ui::Label;
using platform::ui::Rect;

TEST(UiLabelShrinkTest, AShrunkTextIsDrawnWholeAtEveryWidthItCanReach) {
  const auto font = FontRegistry::shared().systemFont(15);
  for (const std::string text : {"Add a reminder time 1", "Reminder 12", "Moving your readings"}) {
    Label label(Rect(0, 0, 400, 24));
    label.setFont(font);
    label.setText(text);
    label.adjustsFontSizeToFitWidth = true;
    label.minimumScaleFactor = 0.5;
    AttributedString natural(text, {font, std::nullopt});
    const double full = natural.size().width;
    // Widths from a little under the natural width down to where half the size still fits.
    for (double width = full - 0.25; width > full * 0.55; width -= 0.75) {
      const double scale = label.fontScaleForWidth(width);
      ParagraphStyle style;
      style.lineBreakMode = LineBreakMode::byTruncatingTail;
      AttributedString drawn(text, {font.withSize(font.pointSize() * scale), std::nullopt});
      drawn.setParagraphStyle(style);
      auto laid = platform::graphics::bridge::layoutText(drawn, width, std::nullopt);
      EXPECT_FALSE(pango_layout_is_ellipsized(laid.layout))
          << text << " at " << width << " pt (scale " << scale << ")";
    }
  }
}

// A line a fraction of a point wider than its label counts as fitting and is drawn whole, as in a
// wider label, not cut short with an ellipsis.
TEST(UiLabelShrinkTest, ALineASliverWiderThanItsLabelIsDrawnWhole) {
  const auto font = FontRegistry::shared().systemFont(15);
  const std::string text = "Temperature (\u00B0F):";
  const double full = AttributedString(text, {font, std::nullopt}).size().width;
  auto drawnAt = [&](double width) {
    Label label(Rect(0, 0, width, 24));
    label.setFont(font);
    label.setText(text);
    label.setBackgroundColor(platform::graphics::Color::whiteColor());
    EXPECT_FALSE(label.textIsCut()) << width;
    return platform::ui::snapshotImage(label, 2);
  };
  const auto tight = drawnAt(full - 0.3);
  const auto roomy = drawnAt(std::ceil(full) + 4);
  ASSERT_TRUE(tight && roomy);
  // The last column is the label's own fractional edge.
  for (int y = 0; y < tight->pixelHeight(); ++y)
    for (int x = 0; x + 1 < tight->pixelWidth(); ++x)
      ASSERT_EQ(tight->pixel(x, y), roomy->pixel(x, y)) << "at " << x << "," << y;
}

}  // namespace
