// ImagePickerController and PhotoPickerViewController: the camera/library picker and the photo
// picker. Nothing is shown: they keep how they were set up, and a test plays the person's choice
// with pick() or cancel(), which tell the delegate.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class ImagePickerController;
class PhotoPickerViewController;

enum class ImagePickerSourceType { photoLibrary = 0, camera = 1, savedPhotosAlbum = 2 };

class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  // `edited` when the picker allows editing.
  virtual void didFinishPickingImage(ImagePickerController&,
                                     const Image& /*original*/,
                                     const std::optional<Image>& /*edited*/) {}
  virtual void didCancel(ImagePickerController&) {}
};

class ImagePickerController : public ViewController {
 public:
  ImagePickerSourceType sourceType = ImagePickerSourceType::photoLibrary;
  bool allowsEditing = false;
  // The picker shows its own navigation bar unless this is set.
  bool isNavigationBarHidden = false;
  // Which sources this device has (a test setting; the library always).
  static bool isSourceTypeAvailable(ImagePickerSourceType type);
  static void setCameraAvailable(bool available);

  void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> d) { delegate_ = std::move(d); }
  void pick(const Image& image);
  void cancel();

  // The picker's navigation bar shows this item (its title view and bar buttons).
  NavigationItem& topItem() { return navigationItem(); }
  // The app's own step for every picker's layout, set once at start; it runs after the picker's
  // own viewWillLayoutSubviews.
  static void setWillLayoutSubviewsStep(std::function<void(ImagePickerController&)> step);
  void viewWillLayoutSubviews() override;

 private:
  std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

class PhotoPickerDelegate {
 public:
  virtual ~PhotoPickerDelegate() = default;
  // Empty when the person cancelled.
  virtual void didFinishPicking(PhotoPickerViewController&, const std::vector<Image>&) {}
};

class PhotoPickerViewController : public ViewController {
 public:
  int selectionLimit = 1;
  bool imagesOnly = true;
  void setDelegate(std::weak_ptr<PhotoPickerDelegate> d) { delegate_ = std::move(d); }
  // At most selectionLimit images reach the delegate (0: no limit).
  void pick(std::vector<Image> images);
  void cancel() { pick({}); }

 private:
  std::weak_ptr<PhotoPickerDelegate> delegate_;
};

}  // namespace platform::ui
