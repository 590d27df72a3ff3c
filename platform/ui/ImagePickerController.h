// ImagePickerController and PhotoPickerViewController: the camera/library picker and the photo
// picker. They keep how they were set up, and a test plays the person's choice with pick() or
// cancel(), which tell the delegate. The photo picker draws what the phone's does: a bar with
// "Cancel" and the title "Photos" (in the phone's language) over a grid of the library's photos,
// a tap on one picking it.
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

class NavigationBar;
class Button;

class PhotoPickerViewController : public ViewController {
 public:
  PhotoPickerViewController();
  int selectionLimit = 1;
  bool imagesOnly = true;
  void setDelegate(std::weak_ptr<PhotoPickerDelegate> d) { delegate_ = std::move(d); }
  // At most selectionLimit images reach the delegate (0: no limit).
  void pick(std::vector<Image> images);
  void cancel() { pick({}); }

  // What it draws: its bar (its left button cancels) and one button per photo of the library.
  std::shared_ptr<NavigationBar> navigationBar();
  const std::vector<std::shared_ptr<Button>>& photoButtons();
  // The library's photos, drawn landscapes of a few colours (the same on every run).
  static const std::vector<Image>& libraryPhotos();

  void loadView() override;
  void viewWillAppear(bool animated) override;

 private:
  void layoutGrid();
  std::weak_ptr<PhotoPickerDelegate> delegate_;
  std::shared_ptr<NavigationBar> bar_;
  std::vector<std::shared_ptr<Button>> photos_;
};

}  // namespace platform::ui
