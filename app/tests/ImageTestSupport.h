// Pictures on screen that are drawn larger than their pixels: each image view shown under a view
// whose image, at the screen's scale, has fewer pixels than the space its content mode draws it
// in (by more than a pixel and 3 %).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace platform::ui {
class Button;
class View;
}  // namespace platform::ui

namespace apptest {

// Whether the button shows the catalogue's image of that name, pixel for pixel.
bool showsImageNamed(const platform::ui::Button& button, const char* name);

// One line for each such image view: its accessibility identifier or class, the pixels it has
// and the pixels it is drawn in.
std::vector<std::string> upscaledImages(const platform::ui::View& root);

// The contrast ratio (1 to 21) between the mean colour of the picture's opaque pixels and the
// colour behind it.
double pictureContrast(const platform::graphics::Image& picture,
                       const platform::graphics::Color& behind);

// The pixel rows from the first to the last holding blue ink (opaque, blue above red by 60); 0
// without any.
int blueInkHeight(const platform::graphics::Image& picture);

// The previous and next carets of a history's period row read as buttons: each a blue chevron at
// least 14 points tall, not a "<" in a small text font, spoken "Previous" and "Next".
void expectPeriodCarets(platform::ui::Button& previous, platform::ui::Button& next);

// A compact history's goal link ends over the end of the graph's expand picture under it: the
// right ends of their blue ink, in a picture of the root, stand within 2 points of each other.
void expectGoalLinkEndsOverExpandPicture(platform::ui::View& root,
                                         const platform::ui::View& link,
                                         const platform::ui::View& expand);

// One line for each image view shown under the view that stretches its image out of the image's
// proportions (by more than 2 %).
std::vector<std::string> stretchedImages(const platform::ui::View& root);

// Whether the picture draws a line along the bottom edge of the rect (in the picture's points):
// within a point above to two below the edge, a row of pixels across the rect's width (four points
// in from either end), nine in ten of them set off from what the rect shows four points above its
// edge. An entry with such a line reads as a field; one without reads as plain text.
bool showsLineUnder(const platform::graphics::Image& picture, const platform::graphics::Rect& rect);

// The picture over a white page: a component drawn alone leaves transparent what the page behind
// it fills, where a viewer would show its own backdrop (black, or a chequer).
platform::graphics::Image onWhitePage(const platform::graphics::Image& picture);

// Draws the view in its own bounds at `scale` pixels a point, over a white page, into the test
// gallery (build/app/gallery/<file>) for a person to look at; a failure to draw or write fails the
// test.
void writeGalleryPicture(platform::ui::View& view, const std::string& file, double scale = 2);
// The gallery folder, made when missing.
std::filesystem::path galleryFolder();

}  // namespace apptest
