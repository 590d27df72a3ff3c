// HalvernEnrollmentViewController: the enrolment screen of the remote patient monitoring
// programme in the sign-in flow. It asks whether a physician enrolled the user; an enrolled user
// types the kit code (only remembered on the phone, never checked) and goes on to the kit's
// devices still to pair; a user who is not enrolled forgets the code, is marked past this step in
// the profile and goes on to the dashboard or to ordinary pairing. Learn more opens the
// programme's information screen (storyboard "Halvern"). Main thread only.
//
// HalvernEnrollmentViewModel: the kit code kept under "halvernKitCode" and the marking of the
// signed-in user's profile as enrolled (hvOnboarding, and rpmUser for a member; never cleared),
// uploaded when saved; whether the sign-in flow asks the signed-in user, the kit's devices that
// wait for pairing, and the programme's points shown by learn more.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class StackView;
}  // namespace platform::ui

namespace vantaline {

class HalvernEnrollmentViewModel {
 public:
  static std::string savedKitCode();
  static void finishEnrollment(bool isRPMUser);

  // The sign-in flow asks the signed-in user once: the region offers telehealth programmes, the
  // catalogues hold devices of the kit, and the stored profile is a member of the programme (as
  // the web service reports it) whose enrolment step is not done.
  static bool isEnrollmentDue();
  // The names of the kit's devices ("RPMDevices") whose models the region's catalogues hold, in
  // the kit's order.
  static std::vector<std::string> kitDeviceNames();
  // The kit's devices become the ones waiting for pairing
  // (ConnectedDeviceManager::rpmKitEligibleDevicesList); none when every one is registered.
  static void loadKitWaitingForPairing();
  // The programme's points for the learn-more screen in the app's language: one message for
  // each of its five icons ("key" 1 to 5, "msg" the sentence).
  static std::vector<platform::Dictionary> programmeMessages();
};

enum class HalvernViewType { initial, menuOption };

class HalvernEnrollmentViewController : public BaseViewController,
                                        public platform::ui::TextFieldDelegate,
                                        public CustomAlertViewActionDelegate {
 public:
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> vitalDefinitionLabel;
  // The kit code entry (also reached as halvernKitCodeTextField).
  std::shared_ptr<platform::ui::TextField> kitCodeTextField;
  std::shared_ptr<platform::ui::View> learnMoreContainerView;
  std::shared_ptr<platform::ui::Button> learnMoreButton;
  std::shared_ptr<platform::ui::ImageView> backgroundImageView;
  std::shared_ptr<platform::ui::View> enrolmentOptionsContainer;
  std::shared_ptr<platform::ui::Button> physicianEnrolledYesButton;
  std::shared_ptr<platform::ui::Button> physicianEnrolledNoButton;
  std::shared_ptr<platform::ui::View> halvernKitCodeContainer;
  std::shared_ptr<platform::ui::TextField> halvernKitCodeTextField;
  std::shared_ptr<platform::ui::Button> kitCodeConfirmButton;
  std::shared_ptr<platform::ui::ScrollView> optionsContainersScrollView;
  std::shared_ptr<platform::ui::Label> kitCodeFieldTitleLabel;
  std::vector<double> spaceConstraints{0, 0};
  HalvernViewType viewType = HalvernViewType::initial;
  // The programme's points that learn more shows; the programme's own texts unless the opener
  // gives others before the screen loads.
  std::vector<platform::Dictionary> halvernData;

  // The sign-in flow's step before its first screen (dashboard, personal details or pairing):
  // when the enrolment is due for the signed-in user, loads the kit's devices waiting for pairing
  // and pushes the enrolment on the screen's navigation: true. Otherwise, or without a navigation
  // to push on, false and nothing changes.
  static bool showIfDue(BaseViewController& from);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override;

  void closeKeyboard();
  void openLearnMore();
  void showKitCodeEntry();
  void continueWithoutProgramme();
  void continueToDevicesList();
  void saveKitCode();

  bool textFieldShouldEndEditing(platform::ui::TextField& field) override;
  // The confirm action of the kit code entry.
  void positiveButtonActionInView(CustomAlertView& view) override;

 private:
  void setUpViews();
};

}  // namespace vantaline
