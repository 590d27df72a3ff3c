#include "platform/ui/Snapshot.h"

#include <algorithm>

#include "platform/foundation/Files.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

std::vector<std::shared_ptr<Window>> windowsBottomFirst() {
  auto windows = Application::shared().windows();
  auto key = Application::shared().keyWindow();
  windows.erase(
      std::remove_if(windows.begin(), windows.end(), [](auto& w) { return w->isHidden(); }),
      windows.end());
  std::stable_sort(windows.begin(), windows.end(), [&](auto& a, auto& b) {
    if (a->windowLevel() != b->windowLevel())
      return a->windowLevel() < b->windowLevel();
    return a != key && b == key;
  });
  return windows;
}

Result<graphics::Image> render(const std::vector<Window*>& windows, double scale) {
  if (scale <= 0)
    scale = Screen::main().scale();
  auto ctx = graphics::BitmapContext::create(Screen::main().bounds().size, scale, true);
  if (!ctx)
    return fail(ctx.error());
  for (auto* w : windows) {
    w->layoutIfNeeded();
    w->drawHierarchy(**ctx);
  }
  return (*ctx)->image();
}

}  // namespace

Result<graphics::Image> snapshotImage(double scale) {
  std::vector<Window*> list;
  auto windows = windowsBottomFirst();
  for (auto& w : windows)
    list.push_back(w.get());
  return render(list, scale);
}

Result<void> snapshot(const std::filesystem::path& path, double scale) {
  auto image = snapshotImage(scale);
  if (!image)
    return fail(image.error());
  auto png = image->pngData();
  if (!png)
    return fail(png.error());
  return files::writeFileAtomically(path, *png);
}

Result<void> snapshot(const Window& window, const std::filesystem::path& path, double scale) {
  auto image = render({const_cast<Window*>(&window)}, scale);
  if (!image)
    return fail(image.error());
  auto png = image->pngData();
  if (!png)
    return fail(png.error());
  return files::writeFileAtomically(path, *png);
}

Result<graphics::Image> snapshotImage(View& view, double scale) {
  if (scale <= 0)
    scale = Screen::main().scale();
  view.layoutIfNeeded();
  auto ctx = graphics::BitmapContext::create(view.bounds().size, scale, false);
  if (!ctx)
    return fail(ctx.error());
  Rect f = view.frame();
  (*ctx)->translateBy(-f.origin.x, -f.origin.y);
  view.drawHierarchy(**ctx);
  return (*ctx)->image();
}

}  // namespace platform::ui
