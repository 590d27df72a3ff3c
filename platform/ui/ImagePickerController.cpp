#include "platform/ui/ImagePickerController.h"

#include <atomic>

#include "platform/testing/Reset.h"

namespace platform::ui {

namespace {
std::atomic<bool>& camera() {
  static auto* flag = [] {
    auto* f = new std::atomic<bool>(false);
    platform::testing::registerReset("ui.ImagePicker", [f] { *f = false; });
    return f;
  }();
  return *flag;
}
}  // namespace

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  return type != ImagePickerSourceType::camera || camera();
}

void ImagePickerController::setCameraAvailable(bool available) {
  camera() = available;
}

void ImagePickerController::pick(const Image& image) {
  auto keep = shared_from_this();
  if (auto d = delegate_.lock())
    d->didFinishPickingImage(*this, image,
                             allowsEditing ? std::optional<Image>(image) : std::nullopt);
}

void ImagePickerController::cancel() {
  auto keep = shared_from_this();
  if (auto d = delegate_.lock())
    d->didCancel(*this);
}

void PhotoPickerViewController::pick(std::vector<Image> images) {
  if (selectionLimit > 0 && images.size() > static_cast<size_t>(selectionLimit))
    images.resize(static_cast<size_t>(selectionLimit));
  auto keep = shared_from_this();
  if (auto d = delegate_.lock())
    d->didFinishPicking(*this, images);
}

}  // namespace platform::ui
