// The picture and biometric rows of the account settings screen on the screen harness against the
// web-service stand-in: the choice sheet (and where it points on a pad), the camera and library
// pickers, a pick saved at once, a pick whose file cannot be written, removing the picture; and
// turning biometric sign-in on and off with the scripted sensor.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AccountSettingsViewController.h"
#include "account/AccountSettingsViewModel.h"
#include "analytics/PushAndInAppManager.h"
#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "network/ProfileRequestType.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Image.h"
#include "platform/localauth/LocalAuthentication.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/AppClasses.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "sync/CloudDataManager.h"
#include "tests/WebServiceTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::localauth::BiometricDevice;
using platform::localauth::LABiometryType;
using vantaline::AccountSettingsViewController;
using vantaline::AccountSettingsViewModel;
using vantaline::localized;

constexpr const char* kPictureRowEmail = "grace.picture@example.org";
constexpr const char* kPictureRowPassword = "Birch#Lane-42";

class AccountSettingsPictureBiometricTest : public ::testing::Test {
 protected:
  void TearDown() override { stop(); }

  // A signed-in user of "DE" with a stored state (saves stay local unless more changes), with or
  // without a stored picture, on the device profile given.
  void start(bool withPicture, const std::string& device = "phone", bool fullOffline = false) {
    harness_.emplace(device);
    standIn_ = startStandIn();
    vantaline::registerAppClasses();
    auto& regions = vantaline::RegionSettingsManager::shared();
    regions.saveCountrySelection(std::string("DE"));
    regions.setSelectedCountry(std::string("DE"));
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());

    signInAtStandIn(*standIn_, kPictureRowEmail, kPictureRowPassword);
    markUserSignedIn(kPictureRowEmail);
    vantaline::UserProfile profile;
    profile.setEmailAddress(kPictureRowEmail);
    profile.setName("Grace");
    profile.setCountry(std::string("DE"));
    profile.setLocale("en-US");
    profile.setState("BY");
    // Phone-only storage: no synchronisation runs beside the screen.
    profile.setCloudOpt(false);
    profile.setOptInAnalytics(true);
    profile.setIsSynced(true);
    profile.setIsFullOffline(fullOffline);
    if (withPicture) {
      // A photo of a person's colours rather than a blank square.
      auto painter = platform::graphics::BitmapContext::create({12, 12}, 1);
      ASSERT_TRUE(painter);
      (*painter)->setFillColor(platform::graphics::Color::rgba(0.85, 0.62, 0.48, 1));
      (*painter)->fillRect({0, 0, 12, 12});
      (*painter)->setFillColor(platform::graphics::Color::rgba(0.23, 0.35, 0.55, 1));
      (*painter)->fillRect({0, 8, 12, 4});
      const platform::graphics::Image stored = (*painter)->image();
      auto bytes = stored.jpegData(1.0);
      ASSERT_TRUE(bytes);
      ASSERT_TRUE(platform::files::writeFileAtomically(storedPicturePath(), *bytes));
      profile.setProfilePicture(AccountSettingsViewModel::kProfilePicFileName);
    }
    storeRecord(profile);
    vantaline::FeatureManager::shared().notifyRegionSettingsChanged(
        regions.selectedRegionSettings());
    vantaline::FeatureManager::shared().notifyUserProfileChanged(profile);
    // The user allows analytics, so the screen's records reach the client.
    auto tracking = std::dynamic_pointer_cast<vantaline::OptInTracking>(
        vantaline::FeatureManager::shared().feature<vantaline::OptInTracking>());
    ASSERT_TRUE(tracking);
    tracking->isUserLogin = true;
    tracking->optInAnalyticsFromFromProfile = true;
    vantaline::WQAnalytics::configure();
    vantaline::WQAnalytics::applyOptInState();
    // Made before the screen, as the app's start makes it: its first use inside Save would wait
    // for the database while the main queue runs the picture deletion's answer.
    vantaline::PushAndInAppManager::shared();

    auto root = std::make_shared<vantaline::BaseViewController>();
    app().show(vantaline::BaseNavigationController::make(root));
    screen_ =
        platform::ui::Storyboard::named("Profile")->instantiate<AccountSettingsViewController>(
            "AccountSettingsViewController");
    ASSERT_TRUE(screen_);
    app().topNavigationController()->pushViewController(screen_, false);
    settle();
    standIn_->clearJournal();
  }
  void stop() {
    if (!harness_)
      return;
    settle();
    screen_.reset();
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  AccountSettingsViewController& screen() { return *screen_; }
  void settle() { settleRunLoop(app()); }
  static std::filesystem::path storedPicturePath() {
    return platform::Sandbox::documents() / AccountSettingsViewModel::kProfilePicFileName;
  }
  static std::optional<vantaline::UserProfile> storedProfile() {
    return vantaline::UserProfile::fetch(kPictureRowEmail);
  }
  std::vector<std::string> requestsTo(const std::string& path) const {
    std::vector<std::string> found;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        found.push_back(entry.method + " " + entry.body);
    return found;
  }
  static bool wasTracked(const std::string& name) {
    const auto events = vantaline::WQAnalytics::shared().trackedEvents();
    return std::any_of(events.begin(), events.end(),
                       [&](const auto& event) { return event.name == name; });
  }

  // Opens the choice sheet with the change button.
  std::shared_ptr<platform::ui::AlertController> openSheet() {
    auto tapped = app().tap(screen().changeImageButton);
    EXPECT_TRUE(tapped) << tapped.error().description();
    return app().presentedAlert();
  }
  std::vector<std::string> sheetTitles() {
    std::vector<std::string> titles;
    if (auto sheet = app().presentedAlert())
      for (const auto& action : sheet->actions())
        titles.push_back(action->title());
    return titles;
  }
  bool tapSave() {
    auto tapped = app().tapBarButton(localized("def_save"));
    EXPECT_TRUE(tapped) << tapped.error().description();
    settle();
    return static_cast<bool>(tapped);
  }
  // Picks the image in the photo library, from the sheet.
  void pickFromLibrary(const platform::graphics::Image& image) {
    openSheet();
    ASSERT_TRUE(app().tapAlertButton(localized("choose_photo_title")));
    auto picker =
        std::dynamic_pointer_cast<platform::ui::PhotoPickerViewController>(app().presented());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selectionLimit, 1);
    picker->pick({image});
    app().settle();
  }

  std::shared_ptr<AccountSettingsViewController> screen_;

  std::unique_ptr<sim::WebServiceStandIn> standIn_;

 private:
  std::optional<platform::ui::AppHarness> harness_;
};

TEST_F(AccountSettingsPictureBiometricTest, TheSheetOffersDeletionOnlyForAStoredPicture) {
  for (bool withPicture : {false, true}) {
    SCOPED_TRACE(withPicture ? "with a picture" : "without a picture");
    start(withPicture);
    auto sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), localized("account_settings_change_image"));
    std::vector<std::string> expected{localized("take_photo_title"),
                                      localized("choose_photo_title"), localized("def_cancel")};
    if (withPicture)
      expected.insert(expected.begin(), localized("delete_photo_title"));
    EXPECT_EQ(sheetTitles(), expected);
    EXPECT_TRUE(wasTracked("ACCOUNT_SETTINGS_CHANGE_IMAGE_ACTION"));
    // Recorded as the sheet offers the choice, before anything is chosen.
    EXPECT_EQ(wasTracked("ACCOUNT_SETTINGS_DELETE_IMAGE_ACTION"), withPicture);
    ASSERT_TRUE(app().tapAlertButton(localized("def_cancel")));
    stop();
  }
}

TEST_F(AccountSettingsPictureBiometricTest, APickSavedAtOnceIsKeptAndPostedAsAJfifJpeg) {
  start(false);
  const platform::graphics::Image picked(40, 30);
  pickFromLibrary(picked);
  ASSERT_TRUE(screen().saveButton()->isEnabled);
  // Save before the background write had a chance to report back.
  ASSERT_TRUE(tapSave());

  ASSERT_TRUE(platform::files::exists(storedPicturePath()));
  auto stored = storedProfile();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->profilePicture(), AccountSettingsViewModel::kProfilePicFileName);
  const auto uploads = requestsTo("/user/profile-image");
  ASSERT_EQ(uploads.size(), 1u);
  auto body = platform::Json::parse(uploads.front().substr(std::string("POST ").size()));
  ASSERT_TRUE(body && body->isDictionary());
  const std::string image = (*body)["profileImage"].stringValue();
  const std::string prefix = "data:image/raw;base64,";
  ASSERT_EQ(image.rfind(prefix, 0), 0u) << image.substr(0, 40);
  auto jpeg = platform::Base64::decode(image.substr(prefix.size()));
  ASSERT_TRUE(jpeg && jpeg->size() > 6);
  const std::vector<uint8_t> jfif{0xFF, 0xD8, 0xFF, 0xE0};
  EXPECT_TRUE(std::equal(jfif.begin(), jfif.end(), jpeg->vector().begin()));
}

TEST_F(AccountSettingsPictureBiometricTest, APickThatCannotBeWrittenKeepsTheOldPictureShown) {
  start(true);
  const auto shownBefore = screen().profilePicImageView->image();
  ASSERT_TRUE(shownBefore);
  // A folder in the way of the temporary file: its write fails.
  const auto blocked =
      platform::Sandbox::documents() / AccountSettingsViewModel::kProfilePicTempFileName;
  std::filesystem::create_directories(blocked / "occupied");

  pickFromLibrary(platform::graphics::Image(40, 30));
  settle();
  auto shown = screen().profilePicImageView->image();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->pixelWidth(), shownBefore->pixelWidth());
  EXPECT_FALSE(screen().saveButton()->isEnabled);
  EXPECT_FALSE(screen().viewModel->profilePicEdited);
  EXPECT_EQ(storedProfile()->profilePicture(), AccountSettingsViewModel::kProfilePicFileName);
}

TEST_F(AccountSettingsPictureBiometricTest, TheCameraUsesTheFullPictureOrSaysThereIsNone) {
  start(false);
  platform::ui::ImagePickerController::setCameraAvailable(false);
  openSheet();
  ASSERT_TRUE(app().tapAlertButton(localized("take_photo_title")));
  settle();
  auto noCamera = shownAlert();
  ASSERT_TRUE(noCamera);
  EXPECT_EQ(noCamera->messageLabel->text(), localized("no_camera_message"));
  EXPECT_TRUE(wasTracked("ACCOUNT_SETTINGS_TAKE_IMAGE_FROM_CAMERA_ACTION"));
  platform::ui::MessagePresenter::shared().hideAll();
  settle();

  platform::ui::ImagePickerController::setCameraAvailable(true);
  openSheet();
  ASSERT_TRUE(app().tapAlertButton(localized("take_photo_title")));
  auto camera = std::dynamic_pointer_cast<platform::ui::ImagePickerController>(app().presented());
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->sourceType, platform::ui::ImagePickerSourceType::camera);
  EXPECT_TRUE(camera->allowsEditing);
  // The edited picture is a crop; the row takes the whole photo.
  camera->pick(platform::graphics::Image(48, 36));
  settle();
  auto shown = screen().profilePicImageView->image();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->pixelWidth(), 48);
  EXPECT_TRUE(screen().saveButton()->isEnabled);
}

TEST_F(AccountSettingsPictureBiometricTest, RemovingThePictureDeletesItAtTheServiceOnSave) {
  start(true);
  openSheet();
  ASSERT_TRUE(app().tapAlertButton(localized("delete_photo_title")));
  EXPECT_TRUE(screen().isDeleted);
  ASSERT_TRUE(screen().saveButton()->isEnabled);
  // The answer comes once the save's own steps are done.
  standIn_->addFault("/user/profile-image", sim::WebServiceStandIn::Fault::held());
  auto tapped = app().tapBarButton(localized("def_save"));
  ASSERT_TRUE(tapped) << tapped.error().description();
  standIn_->waitForHeld(1);
  standIn_->releaseHeld();
  settle();
  const auto requests = requestsTo("/user/profile-image");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().rfind("DELETE", 0), 0u);
  EXPECT_EQ(storedProfile()->profilePicture(), "");
}

// The service refuses to delete the picture (or cannot be reached): the user is told, and the
// picture it still holds stays the phone's picture, not removed here only to come back with the
// next download of the profile.
TEST_F(AccountSettingsPictureBiometricTest, ARefusedPictureDeletionIsToldAndKeepsThePicture) {
  start(true);
  openSheet();
  // The service holds the picture the phone shows, and names it in the profile it answers.
  auto bytes = platform::files::readFile(storedPicturePath());
  ASSERT_TRUE(bytes);
  standIn_->setPicture("/pictures/grace.jpg", std::string(bytes->begin(), bytes->end()));
  standIn_->updateProfile(
      kPictureRowEmail,
      platform::Dictionary{{"profilePicture", Value(standIn_->pictureURL("/pictures/grace.jpg"))}});
  ASSERT_TRUE(app().tapAlertButton(localized("delete_photo_title")));
  standIn_->addFault("/user/profile-image",
                     sim::WebServiceStandIn::Fault::withErrorCode("INTERNAL_SERVER_ERROR", 500));
  ASSERT_TRUE(tapSave());
  ASSERT_EQ(requestsTo("/user/profile-image").size(), 1u);
  auto told = shownAlert();
  ASSERT_TRUE(told);
  EXPECT_FALSE(told->messageLabel->text().empty());
  // The save's own upload may still be taking the cloud's copy of the profile, which names the
  // picture by its address until the picture has come down again.
  for (int wait = 0; wait < 20 && storedProfile()->profilePicture() !=
                                      AccountSettingsViewModel::kProfilePicFileName;
       ++wait)
    settleRunLoop(app(), 0.5);
  EXPECT_EQ(storedProfile()->profilePicture(), AccountSettingsViewModel::kProfilePicFileName);
  EXPECT_TRUE(platform::files::exists(storedPicturePath()));
  platform::ui::MessagePresenter::shared().hideAll();
  stop();

  // An account kept on the phone alone has no picture at the service: its removal is the phone's.
  start(true, "phone", true);
  ASSERT_TRUE(vantaline::UserProfileManager::isFullOfflineUser());
  openSheet();
  ASSERT_TRUE(app().tapAlertButton(localized("delete_photo_title")));
  standIn_->addFault("/user/profile-image",
                     sim::WebServiceStandIn::Fault::withErrorCode("INTERNAL_SERVER_ERROR", 500));
  ASSERT_TRUE(tapSave());
  platform::ui::MessagePresenter::shared().hideAll();
  settle();
  EXPECT_EQ(storedProfile()->profilePicture(), "");
}

// The photo library covers the form; when it closes the form appears again. What the user chose
// before stays shown and is what Save keeps.
TEST_F(AccountSettingsPictureBiometricTest, AfterThePhotoLibraryTheFormStillHoldsTheUsersChoices) {
  {
    SCOPED_TRACE("a language picked, then the library cancelled");
    start(true);
    const std::string german = *AccountSettingsViewModel::displayName("de-DE");
    ASSERT_TRUE(app().tap(screen().languageChangeButton));
    settle();
    auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 2));
    platform::ui::MessagePresenter::shared().hideAll();
    settle();
    ASSERT_EQ(screen().viewModel->languageCode, "de-DE");
    ASSERT_EQ(screen().languageTextFiled->text(), german);

    openSheet();
    ASSERT_TRUE(app().tapAlertButton(localized("choose_photo_title")));
    auto library =
        std::dynamic_pointer_cast<platform::ui::PhotoPickerViewController>(app().presented());
    ASSERT_TRUE(library);
    library->cancel();
    settle();
    EXPECT_EQ(screen().languageTextFiled->text(), german);
    EXPECT_EQ(screen().countryIndex, 2);
    EXPECT_TRUE(screen().saveButton()->isEnabled);
    ASSERT_TRUE(tapSave());
    EXPECT_EQ(vantaline::appLocalizedLanguage(), "de-DE");
    stop();
  }
  {
    SCOPED_TRACE("a new picture picked, then the opt-in ticked and unticked");
    start(true);
    pickFromLibrary(platform::graphics::Image(40, 30));
    settle();
    ASSERT_TRUE(screen().saveButton()->isEnabled);
    for (int tap = 0; tap < 2; ++tap) {
      ASSERT_TRUE(app().tap(screen().optInBtn));
      settle();
    }
    EXPECT_FALSE(screen().optInCheckBox->checked());
    // The new picture is still to be saved.
    EXPECT_TRUE(screen().saveButton()->isEnabled);
    ASSERT_TRUE(tapSave());
    auto stored = AccountSettingsViewModel::loadStoredProfilePicture();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pixelWidth(), 40);
    EXPECT_EQ(requestsTo("/user/profile-image").size(), 1u);
  }
}

TEST_F(AccountSettingsPictureBiometricTest, OnAPadTheSheetPointsUpAtTheButton) {
  start(true, "tablet");
  auto sheet = openSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->modalPresentationStyle, platform::ui::ModalPresentationStyle::popover);
  ASSERT_TRUE(sheet->popoverAnchor);
  EXPECT_EQ(sheet->popoverAnchor->permittedArrowDirections,
            platform::ui::PopoverArrowDirection::up);
  EXPECT_EQ(sheet->popoverAnchor->sourceView.lock(), screen().changeImageButton);
  // The sheet's buttons lie below the change button.
  const auto& button = screen().changeImageButton;
  const auto buttonFrame = button->convertRectTo(button->bounds(), nullptr);
  auto first = sheet->buttonForAction(sheet->actions().front().get());
  const auto firstFrame = first->convertRectTo(first->bounds(), nullptr);
  EXPECT_GT(firstFrame.origin.y, buttonFrame.origin.y + buttonFrame.size.height);
  // The form spans the middle two-thirds of the pad's width, not a phone's column.
  const auto& row = screen().deleteAccountView;
  const auto rowFrame = row->convertRectTo(row->bounds(), nullptr);
  const double width = app().window()->bounds().width();
  EXPECT_NEAR(rowFrame.width(), width * 0.67, 1);
  EXPECT_NEAR(rowFrame.midX(), width / 2, 1);
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "AccountSettings-PictureSheetPad.png");
  EXPECT_TRUE(written) << written.error().description();
}

TEST_F(AccountSettingsPictureBiometricTest, BiometricSignInTurnsOnAfterAGoodCheckAndOffAtOnce) {
  // No biometry: no button.
  start(false);
  EXPECT_TRUE(screen().touchIdView->isHidden());
  EXPECT_TRUE(screen().faceIdView->isHidden());
  stop();

  struct BiometryCase {
    const char* name;
    LABiometryType type;
    int kind;
    const char* reason;
    const char* setUpAction;
    const char* offAction;
  };
  for (const auto& c :
       {BiometryCase{
            "fingerprint", LABiometryType::touchID, 1, "finger_print_auth_sensor_scan_message",
            "ACCOUNT_SETTINGS_SETUP_TOUCHID_ACTION", "ACCOUNT_SETTINGS_DELETE_TOUCHID_ACTION"},
        BiometryCase{"face", LABiometryType::faceID, 2, "account_setting_face_id_reason",
                     "ACCOUNT_SETTINGS_DELETE_FACEID_ACTION",
                     "ACCOUNT_SETTINGS_DELETE_FACEID_ACTION"}}) {
    SCOPED_TRACE(c.name);
    start(false);
    BiometricDevice::shared().setBiometry(c.type);
    screen().viewWillAppear(false);
    const bool touch = c.kind == 1;
    auto view = touch ? screen().touchIdView : screen().faceIdView;
    auto button = touch ? screen().touchIdButton : screen().faceIdButton;
    const std::string title = touch ? "touch_id" : "face_id";
    ASSERT_FALSE(view->isHidden());
    screen().scrollView->scrollRectToVisible(
        view->convertRectTo(view->bounds(), screen().scrollView.get()), false);
    app().settle();
    EXPECT_EQ((touch ? screen().faceIdView : screen().touchIdView)->isHidden(), true);
    EXPECT_EQ(button->currentTitle(), localized(title + "_set_up_button_title"));

    // A cancelled check: nothing shown, still off.
    BiometricDevice::shared().scriptEvaluation(
        BiometricDevice::Outcome::failed(platform::localauth::LAError::userCancel));
    ASSERT_TRUE(app().tap(button));
    settle();
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
    EXPECT_TRUE(platform::UserDefaults::standard()->objectForKey("enabledBiometric").isAbsent());
    EXPECT_EQ(button->currentTitle(), localized(title + "_set_up_button_title"));

    // A good check: the message names the biometry and the setting is on.
    ASSERT_TRUE(app().tap(button));
    settle();
    const auto prompts = BiometricDevice::shared().prompts();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.back().reason, localized(c.reason));
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel->text(),
              vantaline::Utilities::formatted(localized("biometric_success_message"),
                                              {localized(title + "_title")}));
    platform::ui::MessagePresenter::shared().hideAll();
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("enabledBiometric"));
    EXPECT_EQ(button->currentTitle(), localized(title + "_disable_button_title"));
    EXPECT_TRUE(wasTracked(c.setUpAction));

    // Off at one tap: the key is gone, not false.
    const size_t promptsBefore = BiometricDevice::shared().prompts().size();
    ASSERT_TRUE(app().tap(button));
    settle();
    EXPECT_EQ(BiometricDevice::shared().prompts().size(), promptsBefore);
    EXPECT_TRUE(platform::UserDefaults::standard()->objectForKey("enabledBiometric").isAbsent());
    EXPECT_EQ(button->currentTitle(), localized(title + "_set_up_button_title"));
    EXPECT_TRUE(wasTracked(c.offAction));
    stop();
  }
}

}  // namespace
}  // namespace apptest
