// snapshot: draws what is on screen into a PNG: the visible windows from the lowest level up (the
// key window last among equals), each view tree in order, with the graphics layer. Text is drawn
// by the same layout that measured it for the views' intrinsic sizes. Layout runs first.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/foundation/Error.h"
#include "platform/graphics/Image.h"

namespace platform::ui {

class View;
class Window;

// Every visible window, at the main screen's size and scale (or `scale` when given).
Result<graphics::Image> snapshotImage(double scale = 0);
Result<void> snapshot(const std::filesystem::path& path, double scale = 0);
// One window only.
Result<void> snapshot(const Window& window, const std::filesystem::path& path, double scale = 0);
// One view and its subviews, in its own bounds.
Result<graphics::Image> snapshotImage(View& view, double scale = 0);

}  // namespace platform::ui
