// The picture row of the account settings screen: the choice sheet, the camera and photo-library
// pickers, removing the picture and what a save sends for it.
//
// A picked picture shows at once while its file is written on a background queue; the save's
// commit waits for that write. When the write fails, the row goes back to what it showed before
// the pick (picture, removal and Save state), so the screen never shows a picture a save would
// not keep.
#include "account/AccountSettingsViewController.h"
#include "account/AccountSettingsViewModel.h"
#include "analytics/WQAnalytics.h"
#include "network/ProfileRequestType.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace accountsettingspicture {

bool isAcceptedPictureAnswer(const platform::Dictionary& answer) {
  // Only a boolean true counts as accepted; a text such as "true" is taken as a refusal.
  const platform::Value& success = answer["success"];
  return success.isBool() && success.boolValue();
}

}  // namespace accountsettingspicture

void AccountSettingsViewController::changeImageButtonAction(platform::ui::Button& button) {
  using platform::ui::AlertAction;
  using platform::ui::AlertActionStyle;
  auto& analytics = WQAnalytics::shared();
  analytics.trackAction("ACCOUNT_SETTINGS_CHANGE_IMAGE_ACTION", kScreenName, {});
  auto sheet =
      platform::ui::AlertController::create(localized("account_settings_change_image"), "",
                                            platform::ui::AlertControllerStyle::actionSheet);
  auto weak = weakOf(*this);
  // Removal is offered only while the model has a picture address, so it disappears from the sheet
  // after removeProfilePicture has cleared that address.
  if (!viewModel->profilePicUrl.empty()) {
    analytics.trackAction("ACCOUNT_SETTINGS_DELETE_IMAGE_ACTION", kScreenName, {});
    // Every action holds the screen weakly, so the sheet does not keep it alive and a choice made
    // after it has gone does nothing.
    sheet->addAction(AlertAction::create(localized("delete_photo_title"),
                                         AlertActionStyle::destructive, [weak](AlertAction&) {
                                           if (auto self = weak.lock())
                                             self->removeProfilePicture();
                                         }));
  }
  sheet->addAction(AlertAction::create(localized("take_photo_title"), AlertActionStyle::default_,
                                       [weak](AlertAction&) {
                                         if (auto self = weak.lock())
                                           self->openCamera();
                                       }));
  sheet->addAction(AlertAction::create(localized("choose_photo_title"), AlertActionStyle::default_,
                                       [weak](AlertAction&) {
                                         if (auto self = weak.lock())
                                           self->openPhotoLibrary();
                                       }));
  sheet->addAction(AlertAction::create(localized("def_cancel"), AlertActionStyle::cancel));
  // On a pad the sheet appears as a popover, which needs a view and a rectangle to point at; the
  // button that was tapped supplies both.
  if (platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad) {
    sheet->modalPresentationStyle = platform::ui::ModalPresentationStyle::popover;
    platform::ui::AlertController::PopoverAnchor anchor;
    anchor.sourceView = button.shared_from_this();
    anchor.sourceRect = button.bounds();
    anchor.permittedArrowDirections = platform::ui::PopoverArrowDirection::up;
    sheet->popoverAnchor = anchor;
  }
  present(sheet, true);
}

void AccountSettingsViewController::openCamera() {
  using platform::ui::ImagePickerController;
  using platform::ui::ImagePickerSourceType;
  WQAnalytics::shared().trackScreen("PROFILE_ACCOUNT_SETTINGS_CAMERA");
  WQAnalytics::shared().trackAction("ACCOUNT_SETTINGS_TAKE_IMAGE_FROM_CAMERA_ACTION", kScreenName,
                                    {});
  // Tested before any state changes, so on a device without a camera the user sees the message and
  // the form stays as it was.
  if (!ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::camera)) {
    showAlert(localized("no_camera_message"));
    return;
  }
  isDeleted = false;
  // The camera picker is created once and reused, while its settings are applied again before each
  // showing. The photo-library picker, by contrast, is made anew each time.
  if (!imagePicker) {
    imagePicker = std::make_shared<ImagePickerController>();
    imagePicker->setDelegate(
        std::static_pointer_cast<AccountSettingsViewController>(shared_from_this()));
  }
  imagePicker->allowsEditing = true;
  imagePicker->sourceType = ImagePickerSourceType::camera;
  imagePicker->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  present(imagePicker, true);
}

void AccountSettingsViewController::openPhotoLibrary() {
  WQAnalytics::shared().trackScreen("PROFILE_ACCOUNT_SETTINGS_PHOTO_GALLERY");
  WQAnalytics::shared().trackAction("ACCOUNT_SETTINGS_TAKE_IMAGE_FROM_GALLERY_ACTION", kScreenName,
                                    {});
  isDeleted = false;
  auto picker = std::make_shared<platform::ui::PhotoPickerViewController>();
  // One picture at most can come back, which is why the handler looks only at the first.
  picker->selectionLimit = 1;
  picker->imagesOnly = true;
  picker->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  picker->setDelegate(std::static_pointer_cast<AccountSettingsViewController>(shared_from_this()));
  present(picker, true);
}

void AccountSettingsViewController::didFinishPickingImage(
    platform::ui::ImagePickerController& picker,
    const platform::graphics::Image& original,
    const std::optional<platform::graphics::Image>&) {
  // The full picture, not the cropped one of the editing step.
  picker.dismiss(true, [weak = weakOf(*this), original] {
    // Runs once the picker has been dismissed. The picture is captured by value because the
    // reference passed in may no longer be valid by then.
    if (auto self = weak.lock())
      self->usePickedImage(original);
  });
}

void AccountSettingsViewController::didCancel(platform::ui::ImagePickerController& picker) {
  picker.dismiss(true);
}

void AccountSettingsViewController::didFinishPicking(
    platform::ui::PhotoPickerViewController& picker,
    const std::vector<platform::graphics::Image>& images) {
  std::optional<platform::graphics::Image> first;
  // An empty list, as when nothing was chosen, still dismisses the picker but leaves the form
  // untouched.
  if (!images.empty())
    first = images.front();
  picker.dismiss(true, [weak = weakOf(*this), first] {
    if (!first)
      return;
    // The picture reaches the screen through the main queue, as a loaded library item does.
    platform::DispatchQueue::main()->async([weak, image = *first] {
      if (auto self = weak.lock())
        self->usePickedImage(image);
    });
  });
}

// Both pickers end here. The row and the form change at once, and the callback undoes those
// changes if the file could not be written.
void AccountSettingsViewController::usePickedImage(const platform::graphics::Image& image) {
  // This copy must be taken before the lines below overwrite the same fields, or a failed write
  // would restore the new picture. Without a save button, its state is recorded as disabled.
  PictureBeforePick before{profilePicImageView->image(), profilePicImageView->contentMode(),
                           isDeleted, viewModel->profilePicEdited,
                           saveButton() && saveButton()->isEnabled};
  // Numbers the picks so that a late answer can be matched to its own. If a first pick gets 1 and
  // a second gets 2, a failure reported for 1 finds 2 in the counter and is ignored, so it cannot
  // replace the second picture.
  const uint64_t pick = ++pictureWriteGeneration_;
  profilePicImageView->setImage(image);
  profilePicImageView->setContentMode(platform::ui::ContentMode::scaleAspectFill);
  isDeleted = false;
  viewModel->profilePicEdited = true;
  setSaveButtonEnabled(true);
  viewModel->saveTemporaryProfilePictureInBackground(
      image, [weak = weakOf(*this), before = std::move(before), pick](bool written) {
        auto self = weak.lock();
        // Only a failed write of the latest pick goes further; after a successful write the form
        // already shows the right state.
        if (!self || written || pick != self->pictureWriteGeneration_)
          return;
        self->profilePicImageView->setImage(before.image);
        self->profilePicImageView->setContentMode(before.contentMode);
        self->isDeleted = before.isDeleted;
        self->viewModel->profilePicEdited = before.edited;
        // Save stays enabled if it was so before the pick or if the form has other changes, such
        // as a field edited while the file was being written.
        self->setSaveButtonEnabled(before.saveEnabled || self->formHasChanges());
      });
}

// Changes only the form: the model's own image takes the picture's place and the address is
// cleared, but no request is sent from here. The isDeleted flag keeps the removal until the save.
void AccountSettingsViewController::removeProfilePicture() {
  profilePicImageView->setImage(viewModel->profileImage);
  profilePicImageView->setContentMode(platform::ui::ContentMode::center);
  viewModel->profilePicUrl.clear();
  viewModel->profilePicEdited = true;
  refreshSaveButton();
  isDeleted = true;
}

// The caller passes the address held before the removal, because the model's own copy may already
// be empty and this is what a refusal puts back. Acceptance clears the address and stores the
// profile. A refusal restores the old state, except for an account kept on the phone alone.
void AccountSettingsViewController::deleteProfilePictureOnServer(const std::string& storedPicture) {
  // The screen usually leaves at once; it stays alive until the answer is handled.
  auto self = std::static_pointer_cast<AccountSettingsViewController>(shared_from_this());
  CloudDataManager::performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::deleteProfileImage, {}),
      [self, storedPicture](const platform::Dictionary& answer) {
        auto& model = *self->viewModel;
        if (accountsettingspicture::isAcceptedPictureAnswer(answer)) {
          // Cleared here as well, so that the stored profile has no picture address even if the
          // model still had one when the answer came.
          model.profilePicUrl.clear();
          model.saveProfileLocally();
          return;
        }
        // An account kept on the phone alone has no picture at the service: the removal stands.
        if (UserProfileManager::isFullOfflineUser())
          return;
        // The service still holds the picture: so does the phone, and the user is told.
        if (!storedPicture.empty() && model.profilePicUrl.empty()) {
          // Reached only while the model's address is still empty, so one that has been set in the
          // meantime is not replaced by the old one.
          model.profilePicUrl = storedPicture;
          model.saveProfileLocally();
          self->isDeleted = false;
          // If the picture file cannot be loaded, the address is still restored but the row keeps
          // the image it shows.
          if (auto picture = AccountSettingsViewModel::loadStoredProfilePicture()) {
            self->profilePicImageView->setImage(*picture);
            self->profilePicImageView->setContentMode(platform::ui::ContentMode::scaleAspectFill);
          }
        }
        // Shown for each refusal that gets this far, even when there was no address to restore; a
        // general text stands in when the answer has no message of its own.
        self->showAlert(
            localizedErrorMessage(answer).value_or(localized("def_something_went_wrong")));
      },
      WebService::create());
}

// Does nothing unless the model has an address and the stored picture can be loaded, so no upload
// is marked as pending without something to send.
void AccountSettingsViewController::uploadStoredProfilePicture() {
  if (viewModel->profilePicUrl.empty())
    return;
  // The loaded picture serves only as a test here and is not passed on to the upload.
  if (AccountSettingsViewModel::loadStoredProfilePicture()) {
    // Waiting until the service accepts it: a failed upload goes again with the profile.
    UserProfileManager::setProfilePictureUploadPending(true);
    // Started after the mark is set, so an upload that is cut short still leaves the picture
    // marked as pending.
    CloudDataManager::uploadPendingProfilePicture();
  }
}

}  // namespace vantaline
