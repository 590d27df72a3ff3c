// What every tutorial step must show, whatever its screen: its text inside the window's margins
// and off the control it explains, its arrow on the screen, and the arrow's point at that control
// (under, over or beside it, or off a corner pointing into it; within reach, not touching it),
// not at a neighbour, with the text on the arrow's side.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/RecordingContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TableView.h"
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
  // Where the text's letters are (an empty title line takes room in the block but shows nothing).
  platform::graphics::Rect letters;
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
      if (!ink.isEmpty())
        letters = letters.isEmpty() ? ink : letters.unionWith(ink);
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
  const double clear = TutorialOverlayView::arrowClearance - tolerance;
  EXPECT_FALSE(cut.insetBy(-clear, -clear).contains(tip))
      << "arrow's point " << tip.x << "," << tip.y << " touches the control " << cut.minX() << ","
      << cut.minY() << " " << cut.width() << "x" << cut.height();
  const bool inColumn = tip.x >= cut.minX() && tip.x <= cut.maxX();
  const bool inRow = tip.y >= cut.minY() && tip.y <= cut.maxY();
  // Past a corner only pointing into it (a slanted arrow where texts crowd the control's sides):
  // from the stroke's middle towards the control on both axes.
  const auto stroke = arrow.insetBy(arrow.width() * 0.17, arrow.height() * 0.17);
  const double wayX = tip.x - stroke.midX(), wayY = tip.y - stroke.midY();
  const bool intoCorner =
      (tip.x > cut.maxX() ? wayX < 0 : wayX > 0) && (tip.y > cut.maxY() ? wayY < 0 : wayY > 0);
  EXPECT_TRUE(inColumn || inRow || intoCorner)
      << "arrow's point " << tip.x << "," << tip.y << " past the control's corner";
  // The text stands on the arrow's side of the control, never beyond the control from it.
  ASSERT_FALSE(letters.isEmpty()) << "the step's text shows";
  const bool beyond = (stroke.maxY() <= cut.minY() + tolerance && letters.minY() >= cut.maxY()) ||
                      (stroke.minY() >= cut.maxY() - tolerance && letters.maxY() <= cut.minY()) ||
                      (stroke.maxX() <= cut.minX() + tolerance && letters.minX() >= cut.maxX()) ||
                      (stroke.minX() >= cut.maxX() - tolerance && letters.maxX() <= cut.minX());
  EXPECT_FALSE(beyond) << "the arrow at " << arrow.minX() << "," << arrow.minY()
                       << " and the text at " << letters.minX() << "," << letters.minY()
                       << " on opposite sides of the control " << cut.minX() << "," << cut.minY()
                       << " " << cut.width() << "x" << cut.height();
}

// Where the step's letters stand, in the overlay: the union of its labels' drawn text.
inline platform::graphics::Rect stepLetters(const vantaline::TutorialOverlayView& overlay) {
  platform::graphics::Rect letters;
  for (const auto& part : overlay.messageBlock->subviews())
    if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(part)) {
      const auto ink = label->convertRectTo(label->drawnTextRect(), &overlay);
      if (!ink.isEmpty())
        letters = letters.isEmpty() ? ink : letters.unionWith(ink);
    }
  return letters;
}

// Arrow and text read as one tip: the step's letters stand within reach of the arrow's stroke.
inline void expectTutorialTextByItsArrow(const vantaline::TutorialOverlayView& overlay,
                                         const std::string& step) {
  SCOPED_TRACE(step);
  ASSERT_TRUE(overlay.messageBlock && overlay.arrowView);
  const auto letters = stepLetters(overlay);
  ASSERT_FALSE(letters.isEmpty()) << "the step's text shows";
  const auto arrow = overlay.arrowView->frame();
  const auto stroke = arrow.insetBy(arrow.width() * 0.17, arrow.height() * 0.17);
  const double apartX =
      std::max({0.0, stroke.minX() - letters.maxX(), letters.minX() - stroke.maxX()});
  const double apartY =
      std::max({0.0, stroke.minY() - letters.maxY(), letters.minY() - stroke.maxY()});
  EXPECT_LE(std::max(apartX, apartY), vantaline::TutorialOverlayView::messageReach + 0.5)
      << "the text at " << letters.minX() << "," << letters.minY() << " " << letters.width() << "x"
      << letters.height() << " stands apart from its arrow at " << arrow.minX() << ","
      << arrow.minY();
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

// The texts of the screen under the step, in its window; none when the step is not on a window
// or the screen shows no text (each a failure).
inline std::vector<platform::graphics::Rect> textsBeneathTheStep(
    const vantaline::TutorialOverlayView& overlay) {
  std::vector<platform::graphics::Rect> beneath;
  const auto window = overlay.superview();
  EXPECT_TRUE(window) << "the step is on the window";
  if (window)
    screenTexts(*window, *window, beneath);
  EXPECT_FALSE(beneath.empty()) << "the screen beneath shows its texts";
  return beneath;
}

// The step's letters cross none of the screen's own (dimmed) texts, or stand on the chip that
// hides them (the overlay in its window).
inline void expectTutorialTextReadable(const vantaline::TutorialOverlayView& overlay,
                                       const std::string& step) {
  using vantaline::TutorialOverlayView;
  SCOPED_TRACE(step);
  ASSERT_TRUE(overlay.messageBlock);
  const auto beneath = textsBeneathTheStep(overlay);
  if (beneath.empty())
    return;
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
      // The chip reaches its padding beyond the letters, so that they do not run to its edges.
      const auto padded = ink.insetBy(-TutorialOverlayView::messageChipPaddingX + 0.01,
                                      -TutorialOverlayView::messageChipPaddingY + 0.01);
      EXPECT_TRUE(backing.minX() <= padded.minX() && backing.maxX() >= padded.maxX() &&
                  backing.minY() <= padded.minY() && backing.maxY() >= padded.maxY())
          << "\"" << label->text() << "\" runs to its chip's edge or off it: letters " << ink.minX()
          << "," << ink.minY() << " " << ink.width() << "x" << ink.height() << ", chip "
          << backing.minX() << "," << backing.minY() << " " << backing.width() << "x"
          << backing.height();
    }
  }
  if (backing.isEmpty())
    return;
  // The chip leaves the control the step shows in view.
  const auto shown = overlay.visibleFrame.insetBy(-1, -1);
  const auto onControl = backing.intersection(shown);
  EXPECT_LE(onControl.width() * onControl.height(), 1)
      << "the chip at " << backing.minX() << "," << backing.minY() << " " << backing.width() << "x"
      << backing.height() << " covers the control at " << shown.minX() << "," << shown.minY();
  // The chip keeps the window's margins, as the text does.
  const auto margin = overlay.bounds().insetBy(TutorialOverlayView::screenMargin - 0.5,
                                               TutorialOverlayView::screenMargin - 0.5);
  EXPECT_TRUE(backing.minX() >= margin.minX() && backing.maxX() <= margin.maxX() &&
              backing.maxY() <= margin.maxY())
      << "the chip at " << backing.minX() << "," << backing.minY() << " " << backing.width() << "x"
      << backing.height() << " runs into the window's margin";
  // The letters stand in the chip's middle: as much room above them as below, and on either side,
  // but across a straight arrow's join (the chip takes the arrow's width there).
  const auto letters = stepLetters(overlay);
  const double above = letters.minY() - backing.minY(), below = backing.maxY() - letters.maxY();
  const double before = letters.minX() - backing.minX(), after = backing.maxX() - letters.maxX();
  const auto arrowStroke = overlay.arrowView ? overlay.arrowView->frame().insetBy(
                                                   overlay.arrowView->frame().width() * 0.17,
                                                   overlay.arrowView->frame().height() * 0.17)
                                             : platform::graphics::Rect();
  // (Beside the chip: its stroke reaches well into the chip's rows, not just to its edge.)
  const bool arrowBeside = !arrowStroke.isEmpty() && arrowStroke.minY() < backing.maxY() - 4 &&
                           arrowStroke.maxY() > backing.minY() + 4;
  const bool arrowOverOrUnder = !arrowStroke.isEmpty() && arrowStroke.minX() < backing.maxX() - 4 &&
                                arrowStroke.maxX() > backing.minX() + 4;
  if (!arrowBeside) {
    EXPECT_NEAR(above, below, 1) << "the letters sit off the middle of their chip, top to bottom";
  }
  if (!arrowOverOrUnder) {
    EXPECT_NEAR(before, after, 1) << "the letters sit off the middle of their chip, side to side";
  }
  // A straight arrow standing off a side of the chip (not off a corner) is joined to it: its tail
  // meets that side, within it and clear of its rounded corners. (A slanted one points from the
  // chip's corner.)
  if (!overlay.arrowView)
    return;
  const auto arrow = overlay.arrowView->frame();
  const auto stroke = arrow.insetBy(arrow.width() * 0.17, arrow.height() * 0.17);
  const auto tip = overlay.arrowTip();
  const double wayX = std::abs(tip.x - stroke.midX()), wayY = std::abs(tip.y - stroke.midY());
  if (std::min(wayX, wayY) > 0.25 * std::max(wayX, wayY))
    return;
  const double acrossX =
      std::min(stroke.maxX(), backing.maxX()) - std::max(stroke.minX(), backing.minX());
  const double acrossY =
      std::min(stroke.maxY(), backing.maxY()) - std::max(stroke.minY(), backing.minY());
  const bool aboveOrBelow = acrossX > 0 && acrossY <= 0.5;
  const bool beside = acrossY > 0 && acrossX <= 0.5;
  const double apart = aboveOrBelow ? -acrossY : -acrossX;
  if (!(aboveOrBelow || beside) || apart > TutorialOverlayView::messageReach)
    return;
  // (Unless reaching the arrow would take the chip over the control.)
  const auto reach =
      backing.unionWith(aboveOrBelow ? platform::graphics::Rect(backing.minX(), stroke.minY(),
                                                                backing.width(), stroke.height())
                                     : platform::graphics::Rect(stroke.minX(), backing.minY(),
                                                                stroke.width(), backing.height()));
  const auto overControl = reach.intersection(shown);
  if (!overControl.isEmpty() && overControl.width() * overControl.height() > 1)
    return;
  EXPECT_LE(apart, 0.5) << "the arrow at " << arrow.minX() << "," << arrow.minY()
                        << " floats off its chip at " << backing.minX() << "," << backing.minY()
                        << " " << backing.width() << "x" << backing.height();
  const double corner = overlay.messageBacking->layer()->cornerRadius;
  const double middle = aboveOrBelow ? stroke.midX() : stroke.midY();
  const double from = (aboveOrBelow ? backing.minX() : backing.minY()) + corner;
  const double to = (aboveOrBelow ? backing.maxX() : backing.maxY()) - corner;
  EXPECT_TRUE(middle >= from && middle <= to)
      << "the arrow at " << arrow.minX() << "," << arrow.minY() << " meets its chip at "
      << backing.minX() << "," << backing.minY() << " " << backing.width() << "x"
      << backing.height() << " off its side";
}

// Where the screen under the overlay has its controls (buttons and other controls, list and grid
// cells), in the window, cut to what their clipping ancestors show.
inline void screenControls(const platform::ui::View& view,
                           const platform::ui::View& window,
                           platform::graphics::Rect clip,
                           std::vector<platform::graphics::Rect>& out) {
  if (view.isHidden() || view.alpha() <= 0.01 ||
      dynamic_cast<const vantaline::TutorialOverlayView*>(&view))
    return;
  if (view.clipsToBounds()) {
    clip = clip.intersection(view.convertRectTo(view.bounds(), &window));
    if (clip.isEmpty())
      return;
  }
  if (dynamic_cast<const platform::ui::Control*>(&view) ||
      dynamic_cast<const platform::ui::CollectionViewCell*>(&view) ||
      dynamic_cast<const platform::ui::TableViewCell*>(&view)) {
    const auto shown = view.convertRectTo(view.bounds(), &window).intersection(clip);
    if (!shown.isEmpty())
      out.push_back(shown);
  }
  for (const auto& subview : view.subviews())
    screenControls(*subview, window, clip, out);
}

// Skip's chip holds its title in its middle and reaches within 4 points of neither the cut-out nor
// any control of the screen above or below the line of Skip's title (the bar's items beside the
// title, a back button, it hides on purpose).
inline void expectSkipClearOfTheScreen(const vantaline::TutorialOverlayView& overlay,
                                       const std::string& step) {
  SCOPED_TRACE(step);
  auto skip = std::dynamic_pointer_cast<platform::ui::Button>(overlay.skipButton);
  if (!skip)
    return;
  ASSERT_TRUE(overlay.skipBacking) << "Skip's title stands on its chip";
  const auto shownOn = overlay.superview();
  ASSERT_TRUE(shownOn) << "the step is on the window";
  const platform::ui::View* window = shownOn.get();
  const auto chip = overlay.skipBacking->convertRectTo(overlay.skipBacking->bounds(), window);
  const auto title = skip->titleLabel()->convertRectTo(skip->titleLabel()->bounds(), window);
  EXPECT_GE(chip.height(), skip->titleLabel()->font().lineHeight() - 0.5) << "the chip holds Skip";
  // A chip cut short above or below keeps Skip's title in its middle, not on its edge.
  const auto band = overlay.convertRectTo(overlay.skipTitleBand(), window);
  EXPECT_NEAR(chip.midY(), band.midY(), 0.5) << "Skip's chip " << chip.minY() << "-" << chip.maxY();
  skip->layoutIfNeeded();
  if (const auto letters = skip->titleLabel()->drawnTextRect(); !letters.isEmpty()) {
    const auto drawn = skip->titleLabel()->convertRectTo(letters, window);
    EXPECT_NEAR(drawn.midY(), chip.midY(), 1.0)
        << "Skip's letters " << drawn.minY() << "-" << drawn.maxY() << " on its chip "
        << chip.minY() << "-" << chip.maxY();
  }
  constexpr double tolerance = 0.01;
  auto offTheLine = [&](const platform::graphics::Rect& r) {
    return r.minY() >= title.maxY() || r.maxY() <= title.minY();
  };
  const auto cut = overlay.convertRectTo(overlay.visibleFrame, window);
  if (offTheLine(cut)) {
    EXPECT_TRUE(chip.intersection(cut.insetBy(-4 + tolerance, -4 + tolerance)).isEmpty())
        << "Skip's chip " << chip.minX() << "," << chip.minY() << " " << chip.width() << "x"
        << chip.height() << " within 4 of the cut-out " << cut.minX() << "," << cut.minY();
  }
  std::vector<platform::graphics::Rect> controls;
  screenControls(*window, *window, window->bounds(), controls);
  ASSERT_FALSE(controls.empty()) << "the screen beneath shows its controls";
  for (const auto& control : controls) {
    if (!offTheLine(control))
      continue;
    EXPECT_TRUE(chip.intersection(control.insetBy(-4 + tolerance, -4 + tolerance)).isEmpty())
        << "Skip's chip " << chip.minX() << "," << chip.minY() << " " << chip.width() << "x"
        << chip.height() << " on the control at " << control.minX() << "," << control.minY() << " "
        << control.width() << "x" << control.height();
  }
}

// Where the screen under the overlay draws text, in the window: its labels and the texts that
// views draw themselves (a chart's bar labels and bubbles, its axes).
inline void screenTextsWithDrawn(const platform::ui::View& view,
                                 const platform::ui::View& window,
                                 std::vector<platform::graphics::Rect>& out) {
  if (view.isHidden() || view.alpha() <= 0.01 ||
      dynamic_cast<const vantaline::TutorialOverlayView*>(&view))
    return;
  if (auto label = dynamic_cast<const platform::ui::Label*>(&view)) {
    const auto drawn = label->drawnTextRect();
    if (!drawn.isEmpty())
      out.push_back(label->convertRectTo(drawn, &window));
  } else {
    const auto b = view.bounds();
    platform::graphics::RecordingContext drawing(b.size);
    drawing.translateBy(-b.minX(), -b.minY());
    const_cast<platform::ui::View&>(view).draw(drawing, b);
    for (const auto& op : drawing.operations(platform::graphics::OperationKind::drawText)) {
      const auto r = op.visibleBounds;
      if (op.text.find_first_not_of(" \t\n") == std::string::npos || r.isEmpty())
        continue;
      out.push_back(view.convertRectTo(
          platform::graphics::Rect(r.minX() + b.minX(), r.minY() + b.minY(), r.width(), r.height()),
          &window));
    }
  }
  for (const auto& subview : view.subviews())
    screenTextsWithDrawn(*subview, window, out);
}

// The step's arrow stands on none of the screen's texts, drawn ones included (its stroke, which
// keeps a sixth of the image clear around it).
inline void expectArrowClearOfScreenTexts(const vantaline::TutorialOverlayView& overlay,
                                          const std::string& step) {
  SCOPED_TRACE(step);
  if (!overlay.arrowView)
    return;
  const auto window = overlay.superview();
  ASSERT_TRUE(window) << "the step is on the window";
  std::vector<platform::graphics::Rect> beneath;
  screenTextsWithDrawn(*window, *window, beneath);
  const auto frame = overlay.convertRectTo(overlay.arrowView->frame(), window.get());
  const auto ink = frame.insetBy(frame.width() * 0.17, frame.height() * 0.17);
  for (const auto& text : beneath) {
    const auto crossed = ink.intersection(text);
    EXPECT_LE(crossed.width() * crossed.height(), 0.5)
        << "the arrow at " << frame.minX() << "," << frame.minY() << " covers a text at "
        << text.minX() << "," << text.minY() << " " << text.width() << "x" << text.height();
  }
}

// The step's arrow, as drawn, stands clear of the letters the screen beneath draws in its labels
// (the overlay in its window): no pixel the arrow changes lies within two points of one the
// labels' letters change, so that it is not read as drawn over them.
inline void expectArrowClearOfTheLetters(vantaline::TutorialOverlayView& overlay,
                                         const std::string& step) {
  SCOPED_TRACE(step);
  ASSERT_TRUE(overlay.arrowView);
  auto window = overlay.superview();
  ASSERT_TRUE(window) << "the step is on the window";
  auto picture = [&] {
    auto image = platform::ui::snapshotImage(*window, 2);
    EXPECT_TRUE(image.has_value());
    return image ? *image : platform::graphics::Image();
  };
  const auto withArrow = picture();
  overlay.arrowView->setHidden(true);
  const auto withoutArrow = picture();
  overlay.arrowView->setHidden(false);
  overlay.setHidden(true);
  const auto withLetters = picture();
  std::vector<std::shared_ptr<platform::ui::View>> hidden;
  std::vector<std::shared_ptr<platform::ui::View>> pending{window};
  while (!pending.empty()) {
    auto view = pending.back();
    pending.pop_back();
    if (view->isHidden() || view.get() == &overlay)
      continue;
    if (std::dynamic_pointer_cast<platform::ui::Label>(view)) {
      view->setHidden(true);
      hidden.push_back(view);
    }
    for (const auto& subview : view->subviews())
      pending.push_back(subview);
  }
  ASSERT_FALSE(hidden.empty()) << "the screen beneath shows its labels";
  const auto withoutLetters = picture();
  for (const auto& view : hidden)
    view->setHidden(false);
  overlay.setHidden(false);
  ASSERT_FALSE(withArrow.isEmpty() || withLetters.isEmpty());
  const int w = withArrow.pixelWidth(), h = withArrow.pixelHeight();
  auto differs = [](const platform::graphics::Image& a, const platform::graphics::Image& b, int x,
                    int y) {
    const auto p = a.pixel(x, y), q = b.pixel(x, y);
    return p && q && !(*p == *q);
  };
  auto near = [&](const platform::graphics::Image& a, const platform::graphics::Image& b, int x,
                  int y) {
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        if (differs(a, b, x + dx, y + dy))
          return true;
    return false;
  };
  int painted = 0, over = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (differs(withArrow, withoutArrow, x, y)) {
        ++painted;
        if (near(withLetters, withoutLetters, x, y) && ++over <= 3)
          ADD_FAILURE() << "the arrow stands on a letter at " << x / 2.0 << "," << y / 2.0;
      }
  EXPECT_GT(painted, 0) << "the arrow is drawn";
  EXPECT_EQ(over, 0) << "pixels of the arrow on or by the screen's letters";
}

// The step's lines keep two ems off any text of the screen on the same line, so that neither
// reads as running on into the other (texts of the control pointed at aside).
inline void expectTutorialTextOffTheScreensLines(const vantaline::TutorialOverlayView& overlay,
                                                 const std::string& step) {
  SCOPED_TRACE(step);
  ASSERT_TRUE(overlay.messageBlock);
  const auto beneath = textsBeneathTheStep(overlay);
  if (beneath.empty())
    return;
  const auto window = overlay.superview();
  const auto cut = overlay.convertRectTo(overlay.visibleFrame, window.get());
  for (const auto& part : overlay.messageBlock->subviews()) {
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(part);
    if (!label)
      continue;
    const double gap = 2 * label->font().pointSize();
    for (const auto& line : label->textRangeRects(0, label->text().size())) {
      const auto drawn = label->convertRectTo(line, window.get());
      for (const auto& text : beneath) {
        if (!cut.intersection(text).isEmpty())
          continue;
        const double shared =
            std::min(drawn.maxY(), text.maxY()) - std::max(drawn.minY(), text.minY());
        if (shared <= 0.5)
          continue;
        const double apart = std::max(text.minX() - drawn.maxX(), drawn.minX() - text.maxX());
        EXPECT_GE(apart, gap - 0.5)
            << "a line of the step at " << drawn.minX() << "," << drawn.minY() << " "
            << drawn.width() << "x" << drawn.height() << " runs on with the text at " << text.minX()
            << "," << text.minY() << " " << text.width() << "x" << text.height();
      }
    }
  }
}

}  // namespace apptest
