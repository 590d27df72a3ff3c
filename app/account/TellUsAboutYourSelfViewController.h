// TellUsAboutYourSelfViewController: the three optional questions after sign-up or sign-in: the
// name to be called by, the gender and the age group (storyboard "SetupProfile", identifier = class
// name). Continue saves the answers into the profile (always, uploading it when an answer was given
// or a gender is known); Skip saves nothing. Both go on to the goal set-up, and when that flow ends
// the opener's callBackFromSignInView runs. Loading the screen creates the user's missing default
// records. Its state is TellUsAboutYourSelfViewModel. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserProfile.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CustomRadioButton;
class DayGreenNightBlueButton;
class DefaultLabel;
class DefaultTextField;

class TellUsAboutYourSelfViewModel {
 public:
  std::optional<UserProfile> userProfile;
  bool hasGender = false;
  bool isGenderMale = false;
  // Loaded from the profile; nothing on the screen reads it.
  bool hasWeight = false;
  std::string selectedAgeGroup;
  std::string name;
  // The name the screen opened with: only a name the user changed from it is written, so a name
  // that reached the stored profile meanwhile (a download) is not overwritten by the old one.
  std::string loadedName;
  // Whether the saved profile must be uploaded.
  bool isNeedToUpdateData = false;

  // The signed-in user's stored profile: its name, gender and weight (not its age group).
  void loadProfile();
  // A detached copy of the stored profile (or a new one) with the answers; not stored.
  UserProfile makeProfileToSave();
  // True when the user changed the name and it differs from the profile's, a gender is known (a
  // stored one counts) or an age group was picked.
  bool hasChanges(const UserProfile& profile) const;
};

class TellUsAboutYourSelfViewController : public BaseViewController,
                                          public platform::ui::PickerViewDataSource,
                                          public platform::ui::PickerViewDelegate,
                                          public platform::ui::TextFieldDelegate {
 public:
  TellUsAboutYourSelfViewController();

  std::shared_ptr<platform::ui::Label> tellUsAboutLabel;
  std::shared_ptr<platform::ui::Label> subTitle;
  std::shared_ptr<DefaultLabel> nameLabel;
  std::shared_ptr<DefaultTextField> nameTextField;
  std::shared_ptr<DefaultLabel> genderLabel;
  std::shared_ptr<DefaultLabel> maleLabel;
  std::shared_ptr<DefaultLabel> femaleLabel;
  std::shared_ptr<DefaultLabel> ageGroupLabel;
  std::shared_ptr<platform::ui::Label> agaeGroupValueLabel;
  std::shared_ptr<platform::ui::ImageView> ageGroupArrow;
  std::shared_ptr<DayGreenNightBlueButton> continueBtn;
  std::shared_ptr<platform::ui::Button> skipBtn;
  std::shared_ptr<platform::ui::View> femaleOptionView;
  std::shared_ptr<platform::ui::View> maleOptionView;
  std::vector<std::shared_ptr<CustomRadioButton>> genderButtons;
  std::shared_ptr<platform::ui::View> ageGroupBGView;
  std::shared_ptr<platform::ui::PickerView> ageGroupPickerView;
  // The column's leading and trailing margins: 16 on a phone, a centred column on a tablet.
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::function<void()> callBackFromSignInView;
  TellUsAboutYourSelfViewModel dataModel;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  // --- Actions
  void toggleAgeGroupPicker();
  void selectAgeGroup(int row);
  void selectGender(const std::shared_ptr<platform::ui::View>& option, bool isMale);
  void continueTapped();
  void skipButtonAction();

  // --- Picker and name field
  int numberOfComponents(platform::ui::PickerView&) override { return 1; }
  int numberOfRowsInComponent(platform::ui::PickerView&, int) override;
  std::string titleForRow(platform::ui::PickerView&, int row, int) override;
  void didSelectRow(platform::ui::PickerView&, int row, int) override { selectAgeGroup(row); }
  void textFieldDidEndEditing(platform::ui::TextField& field) override;

 private:
  void setupView();
  void updateGenderButtons(const std::shared_ptr<CustomRadioButton>& selected);
  void openSetupHealthGoal();
};

}  // namespace vantaline
