// What every tutorial step must show, whatever its screen: its text inside the window's margins
// and off the control it explains, its arrow on the screen, and the arrow's point at that control
// (under, over or beside it, within reach), not at a neighbour.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "settings/TutorialOverlayView.h"

namespace apptest {

inline void expectTutorialStepFits(const vantaline::TutorialOverlayView& overlay,
                                   const std::string& step) {
  using vantaline::TutorialOverlayView;
  SCOPED_TRACE(step);
  const auto window = overlay.bounds();
  const auto cut = overlay.visibleFrame;
  constexpr double tolerance = 0.5;
  ASSERT_TRUE(overlay.messageBlock) << "a step shows its text";
  const auto text = overlay.messageBlock->frame();
  const auto margin = window.insetBy(TutorialOverlayView::screenMargin - tolerance,
                                     TutorialOverlayView::screenMargin - tolerance);
  EXPECT_GE(text.minX(), margin.minX()) << "text at x " << text.minX();
  EXPECT_LE(text.maxX(), margin.maxX()) << "text to x " << text.maxX();
  EXPECT_GE(text.minY(), margin.minY()) << "text at y " << text.minY();
  EXPECT_LE(text.maxY(), margin.maxY()) << "text to y " << text.maxY();
  for (const auto& part : overlay.messageBlock->subviews())
    if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(part)) {
      const auto ink = label->convertRectTo(label->drawnTextRect(), &overlay);
      EXPECT_TRUE(ink.intersection(cut).isEmpty())
          << "text over the control: " << ink.minX() << "," << ink.minY();
    }
  if (!overlay.arrowView)
    return;
  const auto arrow = overlay.arrowView->frame();
  EXPECT_GE(arrow.minX(), -tolerance) << "arrow at x " << arrow.minX();
  EXPECT_LE(arrow.maxX(), window.width() + tolerance) << "arrow to x " << arrow.maxX();
  EXPECT_GE(arrow.minY(), -tolerance) << "arrow at y " << arrow.minY();
  EXPECT_LE(arrow.maxY(), window.height() + tolerance) << "arrow to y " << arrow.maxY();
  const auto tip = overlay.arrowTip();
  const double grow = TutorialOverlayView::arrowReach + tolerance;
  const auto reach = cut.insetBy(-grow, -grow);
  EXPECT_TRUE(reach.contains(tip))
      << "arrow's point " << tip.x << "," << tip.y << " away from the control " << cut.minX() << ","
      << cut.minY() << " " << cut.width() << "x" << cut.height();
  const bool inColumn = tip.x >= cut.minX() && tip.x <= cut.maxX();
  const bool inRow = tip.y >= cut.minY() && tip.y <= cut.maxY();
  EXPECT_TRUE(inColumn || inRow) << "arrow's point " << tip.x << "," << tip.y
                                 << " past the control's corner";
}

// Where the screen under the overlay draws text, in the window: visible labels only.
inline void screenTexts(const platform::ui::View& view,
                        const platform::ui::View& window,
                        std::vector<platform::graphics::Rect>& out) {
  if (view.isHidden() || view.alpha() <= 0.01 ||
      dynamic_cast<const vantaline::TutorialOverlayView*>(&view))
    return;
  if (auto label = dynamic_cast<const platform::ui::Label*>(&view)) {
    const auto drawn = label->drawnTextRect();
    if (!drawn.isEmpty())
      out.push_back(label->convertRectTo(drawn, &window));
  }
  for (const auto& subview : view.subviews())
    screenTexts(*subview, window, out);
}

// The step's letters cross none of the screen's own (dimmed) texts, or stand on the chip that
// hides them (the overlay in its window).
inline void expectTutorialTextReadable(const vantaline::TutorialOverlayView& overlay,
                                       const std::string& step) {
  SCOPED_TRACE(step);
  ASSERT_TRUE(overlay.messageBlock);
  const auto window = overlay.superview();
  ASSERT_TRUE(window) << "the step is on the window";
  std::vector<platform::graphics::Rect> beneath;
  screenTexts(*window, *window, beneath);
  ASSERT_FALSE(beneath.empty()) << "the screen beneath shows its texts";
  const auto backing =
      overlay.messageBacking ? overlay.messageBacking->frame() : platform::graphics::Rect();
  for (const auto& part : overlay.messageBlock->subviews()) {
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(part);
    if (!label)
      continue;
    const auto ink = label->convertRectTo(label->drawnTextRect(), &overlay);
    for (const auto& text : beneath) {
      const auto crossed = ink.intersection(text);
      if (crossed.isEmpty())
        continue;
      EXPECT_FALSE(backing.isEmpty())
          << "\"" << label->text() << "\" crosses a text at " << text.minX() << "," << text.minY();
      EXPECT_EQ(backing.unionWith(ink), backing) << "\"" << label->text() << "\" off its chip";
    }
  }
}

}  // namespace apptest
