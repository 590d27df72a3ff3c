/*
 * Walks a view tree and reports segmented-control choices that draw no visible edge. bareSegments
 * hands an empty list to collect, which recurses through visible views; at a segmented control it
 * takes one picture, samples each unselected button near its left and top edges and again further
 * in, and adds a line when either pair looks alike. Samples are blended over white first, so a
 * transparent inside and a white one compare as equal.
 */
#include "tests/SegmentOutlineSupport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/View.h"
#include "ui/CustomSegmentedControl.h"

namespace apptest {

namespace {

using platform::graphics::Pixel;

// The pixel as it shows over a white page.
Pixel overWhite(std::optional<Pixel> pixel) {
  // A missing pixel reads as white, so two missing samples count as no edge.
  if (!pixel)
    return {255, 255, 255, 255};
  auto mix = [&](uint8_t channel) {
    // Integer blend: black at alpha 128 gives 255 * 127 / 255 = 127.
    return static_cast<uint8_t>((channel * pixel->alpha + 255 * (255 - pixel->alpha)) / 255);
  };
  return {mix(pixel->red), mix(pixel->green), mix(pixel->blue), 255};
}

int difference(const Pixel& a, const Pixel& b) {
  return std::max(
      {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

void collect(platform::ui::View& view, std::vector<std::string>& found) {
  if (view.isHidden() || view.alpha() == 0)
    return;
  if (auto* control = dynamic_cast<vantaline::CustomSegmentedControl*>(&view)) {
    const double scale = platform::ui::Screen::main().scale();
    auto picture = platform::ui::snapshotImage(*control, scale);
    if (!picture) {
      found.push_back(control->options() + ": not drawn");
      return;
    }
    for (size_t i = 0; i < control->buttons.size(); ++i) {
      // buttons counts from 0 and selectedSegmentIndex from 1; with 0 selected, no segment is
      // skipped.
      if (int64_t(i) + 1 == control->selectedSegmentIndex)
        continue;
      const auto& button = control->buttons[i];
      const auto frame = button->convertRectTo(button->bounds(), control);
      auto at = [&](double x, double y) {
        return overWhite(picture->pixel(int(x * scale), int(y * scale)));
      };
      // Half a point in from the edge, and four points in, where no title stands.
      const double midY = frame.midY();
      const double midX = frame.midX();
      // Both edges must stand out; a largest channel difference of 8 still counts as the same
      // colour, 9 as an edge.
      const bool leftEdge =
          difference(at(frame.minX() + 0.5, midY), at(frame.minX() + 4, midY)) > 8;
      const bool topEdge = difference(at(midX, frame.minY() + 0.5), at(midX, frame.minY() + 4)) > 8;
      if (!leftEdge || !topEdge)
        found.push_back(control->options() + ": \"" +
                        button->titleForState(platform::ui::ControlState::normal).value_or("") +
                        "\" has no outline");
    }
    return;
  }
  for (const auto& sub : view.subviews())
    collect(*sub, found);
}

}  // namespace

std::vector<std::string> bareSegments(platform::ui::View& root) {
  std::vector<std::string> found;
  collect(root, found);
  return found;
}

}  // namespace apptest
