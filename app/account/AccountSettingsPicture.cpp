// The picture row of the account settings screen: the choice sheet, the camera and photo-library
// pickers, removing the picture and what a save sends for it.
#include "account/AccountSettingsViewController.h"

namespace vantaline {

void AccountSettingsViewController::changeImageButtonAction(platform::ui::Button&) {}
void AccountSettingsViewController::openCamera() {}
void AccountSettingsViewController::openPhotoLibrary() {}
void AccountSettingsViewController::didFinishPickingImage(
    platform::ui::ImagePickerController&,
    const platform::graphics::Image&,
    const std::optional<platform::graphics::Image>&) {}
void AccountSettingsViewController::didCancel(platform::ui::ImagePickerController&) {}
void AccountSettingsViewController::didFinishPicking(
    platform::ui::PhotoPickerViewController&,
    const std::vector<platform::graphics::Image>&) {}
void AccountSettingsViewController::usePickedImage(const platform::graphics::Image&) {}
void AccountSettingsViewController::removeProfilePicture() {}
void AccountSettingsViewController::deleteProfilePictureOnServer() {}
void AccountSettingsViewController::uploadStoredProfilePicture() {}

}  // namespace vantaline
