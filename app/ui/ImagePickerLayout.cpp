/*
 * Hooks a step into the image pickers' layout that recolours the top navigation item each time it
 * runs.
 */
#include "ui/ImagePickerLayout.h"

#include "platform/ui/ImagePickerController.h"
#include "platform/ui/View.h"

namespace vantaline {

void installImagePickerLayout() {
  platform::ui::ImagePickerController::setWillLayoutSubviewsStep(imagePickerWillLayoutSubviews);
}

void imagePickerWillLayoutSubviews(platform::ui::ImagePickerController& picker) {
  auto& item = picker.topItem();
  // Both the button and the title view may be absent, and each is handled independently.
  if (auto right = item.rightBarButtonItem()) {
    right->tintColor = platform::graphics::Color::black();
    right->isEnabled = true;
  }
  if (item.titleView)
    item.titleView->setTintColor(platform::graphics::Color::black());
}

}  // namespace vantaline
