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

std::function<void(ImagePickerController&)>& pickerLayoutStep() {
  static auto* step = [] {
    auto* made = new std::function<void(ImagePickerController&)>();
    platform::testing::registerReset("ui.ImagePicker.layoutStep", [made] { *made = nullptr; });
    return made;
  }();
  return *step;
}
}  // namespace

void ImagePickerController::setWillLayoutSubviewsStep(
    std::function<void(ImagePickerController&)> step) {
  pickerLayoutStep() = std::move(step);
}

void ImagePickerController::viewWillLayoutSubviews() {
  ViewController::viewWillLayoutSubviews();
  if (pickerLayoutStep())
    pickerLayoutStep()(*this);
}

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
