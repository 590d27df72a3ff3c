// AccountSettingsViewController: the account settings screen (storyboard "Profile"), opened from
// the profile tab. It shows the signed-in user's picture, name, e-mail address, country, state,
// app language, marketing opt-in, cloud choice, analytics opt-out with its legal links, biometric
// sign-in and account deletion; the user edits some of them and stores them with the Save button
// of the navigation bar. Which rows show follows the region, consent-platform mode and a
// full-offline account. Leaving the cloud runs its pop-up chain at once; every other edit waits
// for Save. Pop-ups are routed by their tag (kCloudOptOutTag ... kProfileUpdatedTag).
//
// The screen is built in code: a scroll view holding one view per row, stacked from the top; each
// row's top gap and height are constraints that collapse a hidden row. Main thread only.
//
// Source files: AccountSettingsViewController.cpp (layout, loading, editing, pickers, pop-up
// routing), AccountSettingsSave.cpp (Save), AccountSettingsCloudChoice.cpp (cloud opt-in and
// opt-out), AccountSettingsPicture.cpp, AccountSettingsDeletion.cpp, AccountSettingsAnalytics.cpp,
// AccountSettingsBiometric.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/CustomPickerView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class ScrollView;
class TapGestureRecognizer;
}  // namespace platform::ui

namespace vantaline {

class AccountSettingsViewModel;
class CustomCheckBox;
class CustomSegmentedControl;
class DashboardUnderlinedButton;

class AccountSettingsViewController : public BaseViewController,
                                      public platform::ui::TextFieldDelegate,
                                      public platform::ui::ImagePickerControllerDelegate,
                                      public platform::ui::PhotoPickerDelegate,
                                      public CustomDropDownPickerViewDelegate,
                                      public CustomPickerViewDelegate,
                                      public CustomAlertViewActionDelegate {
 public:
  // Pop-up tags.
  static constexpr int kAsianDeletionTag = 101;
  static constexpr int kCloudOptOutTag = 102;
  static constexpr int kDeleteReadingsTag = 103;
  static constexpr int kDeleteAccountTag = 105;
  static constexpr int kProfileUpdatedTag = 1003;
  // The state picker's tag.
  static constexpr int kStatePickerTag = 1001;
  // The delay of a step that follows a closing pop-up.
  static constexpr double kPopUpFollowUpDelay = 0.2;
  // Screen name of the analytics records.
  static constexpr const char* kScreenName = "PROFILE_ACCOUNT_SETTINGS";

  AccountSettingsViewController();
  ~AccountSettingsViewController() override;

  // --- Rows (outlets) ---
  // Picture.
  std::shared_ptr<platform::ui::View> profilePictureView;
  std::shared_ptr<platform::ui::ImageView> profilePicImageView;
  std::shared_ptr<platform::ui::Button> changeImageButton;
  std::shared_ptr<platform::ui::LayoutConstraint> profilePicWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> profilePicHeightConstraint;
  // Name.
  std::shared_ptr<platform::ui::TextField> nameTextField;
  // E-mail address.
  std::shared_ptr<platform::ui::View> emailAddressView;
  std::shared_ptr<platform::ui::TextField> emailTextField;
  std::shared_ptr<platform::ui::LayoutConstraint> emailTopConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> emailAddressViewHeightConstraints;
  // Country.
  std::shared_ptr<platform::ui::TextField> countryTextField;
  // State or province.
  std::shared_ptr<platform::ui::View> stateView;
  std::shared_ptr<platform::ui::Label> stateLabel;
  std::shared_ptr<platform::ui::TextField> stateTextField;
  std::shared_ptr<platform::ui::LayoutConstraint> stateHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> stateTopConstraint;
  // Language.
  std::shared_ptr<platform::ui::View> languageView;
  std::shared_ptr<platform::ui::Label> languageTitleLabel;
  std::shared_ptr<platform::ui::TextField> languageTextFiled;
  // The arrows at the trailing ends of the language and state fields: both open a list.
  std::shared_ptr<platform::ui::ImageView> languageArrow;
  std::shared_ptr<platform::ui::ImageView> stateArrow;
  std::shared_ptr<platform::ui::Button> languageChangeButton;
  std::shared_ptr<platform::ui::Label> languageBorderLineLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> languageViewHeightConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> languageViewTopConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> languageTitleLabelHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> languageTextFieldHeightConstraint;
  // Marketing opt-in.
  std::shared_ptr<platform::ui::View> promotionView;
  std::shared_ptr<platform::ui::Label> promotionLabel;
  std::shared_ptr<CustomCheckBox> optInCheckBox;
  std::shared_ptr<platform::ui::Button> optInBtn;
  std::shared_ptr<platform::ui::LayoutConstraint> promotionViewHeightConstraints;
  // Cloud choice.
  std::shared_ptr<platform::ui::View> cloudOptInContainerView;
  std::shared_ptr<platform::ui::Label> cloudOptInOptionTitleLabel;
  std::shared_ptr<platform::ui::Button> cloudOptInHelpButton;
  std::shared_ptr<CustomSegmentedControl> cloudOptInSegmentedControl;
  std::shared_ptr<platform::ui::LayoutConstraint> cloudOptInViewHeightConstraints;
  // Analytics opt-out.
  std::shared_ptr<platform::ui::View> analyticsOptOutContainerView;
  std::shared_ptr<platform::ui::Label> analyticsOptOutTitleLabel;
  std::shared_ptr<CustomSegmentedControl> analyticsOptOutSegmentControl;
  std::shared_ptr<platform::ui::Label> analyticsOptOutLearnMoreLabel;
  std::shared_ptr<platform::ui::View> sensitiveInfoView;
  std::shared_ptr<DashboardUnderlinedButton> sensitiveInfoButton;
  std::shared_ptr<platform::ui::LayoutConstraint> analyticsOptOutContainterViewHeightConst;
  // Biometric sign-in.
  std::shared_ptr<platform::ui::View> biometricView;
  std::shared_ptr<platform::ui::View> touchIdView;
  std::shared_ptr<platform::ui::Button> touchIdButton;
  std::shared_ptr<platform::ui::View> faceIdView;
  std::shared_ptr<platform::ui::Button> faceIdButton;
  std::shared_ptr<platform::ui::LayoutConstraint> biometricViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> biometricOptionTopConstraint;
  // Account deletion.
  std::shared_ptr<platform::ui::View> deleteAccountView;
  std::shared_ptr<platform::ui::Button> deleteAccountButton;
  // Programme unenrolment (never shown).
  std::shared_ptr<platform::ui::View> unenrollFromHalvernView;
  std::shared_ptr<platform::ui::Button> unenrollFromHalvernButton;
  // Whole screen.
  std::shared_ptr<platform::ui::ScrollView> scrollView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;

  // --- Other fields ---
  // Made in viewDidLoad.
  std::shared_ptr<AccountSettingsViewModel> viewModel;
  // Row of the app's current language in the language picker.
  std::optional<int> countryIndex;
  std::weak_ptr<platform::ui::TextField> activeField;
  // The user removed the picture in this visit.
  bool isDeleted = false;
  // Row of the chosen entry in the state list.
  int stateIndex = 0;
  // The camera picker, made on first use.
  std::shared_ptr<platform::ui::ImagePickerController> imagePicker;

  // --- Life cycle ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // --- Layout and editing (AccountSettingsViewController.cpp) ---
  void tappedOnView();
  void textFieldDidChangeWithTextField(platform::ui::TextField& textField);
  bool textFieldShouldReturn(platform::ui::TextField& textField) override;
  void textFieldDidBeginEditing(platform::ui::TextField& textField) override;
  void textFieldDidEndEditing(platform::ui::TextField& textField) override;
  void optInCheckBoxSelected();
  void optInButtonClicked();
  void showStatePicker();
  void customPickerView(CustomPickerView& view, int didSelectRow, int inComponent) override;
  void tappedOnLanguageButton();
  void tappedOnLanguageView();
  void changedPickerValueWithValue(const std::string& value) override;
  void changedPickerCodeValueWithCode(const std::string& code) override;
  void changedPickerIndexWithIndex(int index) override;
  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
  // Connected by nothing; does nothing.
  void changePasswordButtonAction() {}
  // Records "ACCOUNT_SETTINGS_CHECK_BOX_ACTION", then enables Save exactly when the form has
  // changes.
  void refreshSaveButton();
  // The view model's changes, or a picked picture not yet saved (its file becomes the stored
  // picture only when Save commits it, so the view model cannot see it).
  bool formHasChanges();
  // Segment 1 (Yes) for a cloud user, else 2 (No).
  void showCloudChoice();
  void applyNorthAmericaLayout();
  // The label of the user's stored state in the selected country's list (sets stateIndex).
  std::string stateDisplayText();
  // The navigation item's Save button; nullptr when it has none.
  std::shared_ptr<platform::ui::BarButtonItem> saveButton() const;
  void setSaveButtonEnabled(bool enabled);

  // --- Save (AccountSettingsSave.cpp) ---
  void saveButtonAction();
  void submitAccountSettings();
  void handleSettingsSaveAnswer(const platform::Dictionary& answer,
                                const std::string& previousLanguage);
  void showProfileUpdatedMessage();
  void finishAfterProfileUpdate();

  // --- Cloud choice (AccountSettingsCloudChoice.cpp) ---
  void cloudOptInHelpButtonClicked();
  void cloudOptInSegmentedControlValueChanged(CustomSegmentedControl& control);
  void showCloudOptOutConfirmation();
  void deleteReadingsPopUpShow();
  void deleteCloudUserData();
  void cloudToNonCloudUserAPICall();
  void handleCloudDataDeletionAnswer(const platform::Dictionary& answer);
  void handleNonCloudSwitchAnswer(const platform::Dictionary& answer);

  // --- Picture (AccountSettingsPicture.cpp) ---
  void changeImageButtonAction(platform::ui::Button& button);
  void openCamera();
  void openPhotoLibrary();
  void didFinishPickingImage(platform::ui::ImagePickerController& picker,
                             const platform::graphics::Image& original,
                             const std::optional<platform::graphics::Image>& edited) override;
  void didCancel(platform::ui::ImagePickerController& picker) override;
  void didFinishPicking(platform::ui::PhotoPickerViewController& picker,
                        const std::vector<platform::graphics::Image>& images) override;
  void usePickedImage(const platform::graphics::Image& image);
  void removeProfilePicture();
  // Sends the removal of the picture. A removal the service does not accept is told, and the
  // picture it still holds (`storedPicture`, the reference the profile had before the save) stays
  // the phone's picture.
  void deleteProfilePictureOnServer(const std::string& storedPicture = "");
  void uploadStoredProfilePicture();

  // --- Account deletion (AccountSettingsDeletion.cpp) ---
  void deleteAccountButtonAction();
  void reConfirmAccountDeletion();
  void deleteAccount();
  void handleAccountDeletionAnswer(const platform::Dictionary& answer);
  void showAccountDeletedScreen();

  // --- Analytics opt-out and legal links (AccountSettingsAnalytics.cpp) ---
  void applyAnalyticsSection(int mode);
  void analyticsOptOutSegmentControlAction(CustomSegmentedControl& control);
  void analyticsOptOutLearnMoreTapLabelWithGesture(platform::ui::TapGestureRecognizer& gesture);
  void openPrivacyPolicyLinkWithGesture(platform::ui::TapGestureRecognizer& gesture);
  void sensitiveInfoButtonAction();
  void openCookiePolicy();

  // --- Biometric sign-in (AccountSettingsBiometric.cpp) ---
  void showBiometricOptions(bool enabled);
  void touchIdButtonAction();
  void faceIdButtonAction();
  void confirmBiometricSetup(const std::optional<std::string>& message);

 protected:
  // A CustomAlertView with the screen as delegate and its autorotation answer, shown through the
  // pop-up presenter.
  std::shared_ptr<CustomAlertView> makeAlert(int tag);
  void presentAlert(const std::shared_ptr<CustomAlertView>& alert);
  // Runs the member on the main queue after kPopUpFollowUpDelay while the screen lives.
  void performAfterPopUp(void (AccountSettingsViewController::*step)());

 private:
  void buildViews();
  void wireActions();
  void applyRowsForRegionAndMode();
  void applyTextsAndRows();
  void saveLocallyAndResetConsent();
  // One gesture set per screen.
  bool gesturesAdded_ = false;

  // --- Picture state (AccountSettingsPicture.cpp) ---
  // What the picture row showed before a pick; put back when the pick's file cannot be written.
  struct PictureBeforePick {
    std::optional<platform::graphics::Image> image;
    platform::ui::ContentMode contentMode = platform::ui::ContentMode::center;
    bool isDeleted = false;
    bool edited = false;
    bool saveEnabled = false;
  };
  // Counts picks; only the latest pick's failed write restores the row.
  uint64_t pictureWriteGeneration_ = 0;
  // --- End of the picture state ---
};

}  // namespace vantaline
