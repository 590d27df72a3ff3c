/*
 * Carries the answers of one screen from the stored profile and back. Loading copies the signed-in
 * user's profile into the model, and setupView fills the controls from it and connects their taps.
 * Taps, the picker and the name field then write into the model alone; the store is untouched
 * until Continue. Continue has the model merge the answers into a freshly fetched profile, saves
 * it, starts an upload if the model asks for one and opens the goal screen. Closures kept by views
 * hold the screen weakly, so the screen has to be owned by a shared_ptr before its view loads.
 */
#include "account/TellUsAboutYourSelfViewController.h"

#include "account/PersonalDetailsViewModel.h"
#include "account/ProfileSetUp.h"
#include "analytics/WQAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "sync/SynchronizationManager.h"
#include "ui/ColorHelpers.h"
#include "ui/DefaultTextField.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

constexpr const char* kTellUsAboutYourselfScreen = "TELL_US_ABOUT_YOURSELF";

// Only a forced right-to-left setting counts; any other value of the default attribute reads as
// left to right.
bool rightToLeft() {
  return platform::ui::View::defaultSemanticContentAttribute() ==
         platform::ui::SemanticContentAttribute::forceRightToLeft;
}

// The leading integer of a text, 0 when it starts with none.
long leadingInteger(const std::string& text) {
  // std::stol throws both for a text without a leading number and for one too large for a long,
  // and both end as 0. "72.5" gives 72; "", "abc" and "0.5" give 0.
  try {
    return std::stol(text);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// --- View model

void TellUsAboutYourSelfViewModel::loadProfile() {
  auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
  // Without a stored profile the model keeps its defaults and userProfile stays empty, which
  // setupView checks before filling the name field.
  if (!stored)
    return;
  userProfile = UserProfile(stored->detachedCopy());
  // A weight below one whole unit, such as "0.5", counts as no weight because its leading integer
  // is 0.
  hasWeight = !userProfile->weight().empty() && leadingInteger(userProfile->weight()) != 0;
  hasGender = !userProfile->gender().empty();
  isGenderMale = userProfile->gender() == "male";
  name = userProfile->name();
  // The baseline for later comparisons, so it has to be taken before the name field can change
  // name.
  loadedName = name;
}

bool TellUsAboutYourSelfViewModel::hasChanges(const UserProfile& profile) const {
  // With "Ann" loaded, an untouched field is no change even if the stored name has become "Anna"
  // since; typing "Anna" then is no change either, as the profile already holds it.
  return (name != loadedName && name != profile.name()) || hasGender || !selectedAgeGroup.empty();
}

UserProfile TellUsAboutYourSelfViewModel::makeProfileToSave() {
  // Fetched again instead of reusing userProfile, so that values stored since the screen opened
  // survive the save.
  auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
  UserProfile base = stored ? UserProfile(stored->detachedCopy()) : UserProfile();
  // Compared before the answers go into base: once setName has run, the names would be equal and a
  // changed name would no longer ask for an upload.
  isNeedToUpdateData = hasChanges(base);
  if (!selectedAgeGroup.empty())
    base.setAgeGroup(selectedAgeGroup);
  if (hasGender)
    base.setGender(isGenderMale ? "male" : "female");
  // A name the user emptied differs from the loaded one too, so it is written as an empty name.
  if (name != loadedName && name != base.name())
    base.setName(name);
  return base;
}

// --- Screen

TellUsAboutYourSelfViewController::TellUsAboutYourSelfViewController() {
  declareOutlet("tellUsAboutLabel", tellUsAboutLabel);
  declareOutlet("subTitle", subTitle);
  declareOutlet("nameLabel", nameLabel);
  declareOutlet("nameTextField", nameTextField);
  declareOutlet("genderLabel", genderLabel);
  declareOutlet("maleLabel", maleLabel);
  declareOutlet("femaleLabel", femaleLabel);
  declareOutlet("ageGroupLabel", ageGroupLabel);
  declareOutlet("agaeGroupValueLabel", agaeGroupValueLabel);
  declareOutlet("ageGroupArrow", ageGroupArrow);
  declareOutlet("continueBtn", continueBtn);
  declareOutlet("skipBtn", skipBtn);
  declareOutlet("femaleOptionView", femaleOptionView);
  declareOutlet("maleOptionView", maleOptionView);
  declareOutletCollection("genderButtons", genderButtons);
  declareOutlet("ageGroupBGView", ageGroupBGView);
  declareOutlet("ageGroupPickerView", ageGroupPickerView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void TellUsAboutYourSelfViewController::viewDidLoad() {
  // The default records come first so that loadProfile can find them, and the model is loaded
  // before setupView, which reads the name from it.
  UserProfileManager::createDefaultUserRecords();
  dataModel.loadProfile();
  BaseViewController::viewDidLoad();
  setupView();
}

void TellUsAboutYourSelfViewController::viewWillLayoutSubviews() {
  // A tablet shows the questions in a centred column, as the other forms there.
  applyPadHorizontalMargin(spaceConstraints, 0.67, 16);
  BaseViewController::viewWillLayoutSubviews();
}

void TellUsAboutYourSelfViewController::setupView() {
  if (auto navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  // With no back button, the ways on from here are Continue and Skip.
  navigationItem().hidesBackButton = true;

  const auto ink = colorFromHexString("#0A1F44", 1);
  // Each row holds a label, its text key, its font and its size; labels that were not connected
  // are skipped below.
  const std::vector<
      std::tuple<std::shared_ptr<platform::ui::Label>, const char*, const char*, double>>
      texts{{tellUsAboutLabel, "tell_us_about_yourself", "Lato-Bold", 24},
            {subTitle, "you_can_provide_this_information_later_too", "Lato-Regular", 15},
            {nameLabel, "what_should_we_call_you", "Lato-Bold", 20},
            {genderLabel, "def_gender", "Lato-Bold", 18},
            {maleLabel, "def_male", "Lato-Regular", 15},
            {femaleLabel, "def_female", "Lato-Regular", 15},
            {ageGroupLabel, "your_age_group", "Lato-Bold", 20}};
  for (const auto& [label, key, font, size] : texts)
    if (label) {
      label->setText(localized(key));
      label->setFont(fontNamed(font, size));
      label->setTextColor(ink);
    }
  // The cast gives both list elements one type, which the braced list needs: subTitle is a Label
  // pointer and nameLabel a DefaultLabel pointer.
  for (const auto& label : {subTitle, std::shared_ptr<platform::ui::Label>(nameLabel)})
    if (label) {
      // Long translations shrink to at most half size, so the 15-point subtitle goes down to 7.5.
      label->adjustsFontSizeToFitWidth = true;
      label->minimumScaleFactor = 0.5;
    }
  for (const auto& label : {nameLabel, genderLabel, ageGroupLabel})
    if (label)
      setLocalizedTextAlignment(*label, platform::ui::TextAlignment::left);
  // The stored group is not shown: the box prompts for one.
  if (agaeGroupValueLabel)
    showChoiceOrPrompt(*agaeGroupValueLabel, "");

  if (continueBtn) {
    continueBtn->setTitle(localized("def_continue"), platform::ui::ControlState::normal);
    continueBtn->setBackgroundColor(colorFromHexString("009E6A", 1));
  }
  if (skipBtn) {
    skipBtn->setAttributedTitle(
        platform::ui::AttributedString(
            localized("def_skip"),
            platform::graphics::TextAttributes(std::nullopt, colorFromHexString("#0168B5", 1))
                .withUnderline()),
        platform::ui::ControlState::normal);
    skipBtn->titleLabel()->adjustsFontSizeToFitWidth = true;
    skipBtn->titleLabel()->minimumScaleFactor = 0.5;
  }

  // The views own the closures and the screen owns the views, so a strong pointer in a closure
  // would keep the screen alive for good.
  std::weak_ptr<TellUsAboutYourSelfViewController> weak =
      std::static_pointer_cast<TellUsAboutYourSelfViewController>(shared_from_this());
  // This helper captures by reference because it is used only inside setupView; the closure it
  // stores outlives the call and therefore copies weak and action.
  auto onTap = [&](const std::shared_ptr<platform::ui::View>& view,
                   std::function<void(TellUsAboutYourSelfViewController&)> action) {
    if (view)
      view->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
          [weak, action](platform::ui::GestureRecognizer&) {
            if (auto screen = weak.lock())
              action(*screen);
          }));
  };
  // A tap on the background closes the keyboard, which ends editing in the name field as well.
  onTap(view(), [](auto& screen) { screen.view()->endEditing(true); });
  onTap(maleOptionView, [](auto& screen) { screen.selectGender(screen.maleOptionView, true); });
  onTap(femaleOptionView,
        [](auto& screen) { screen.selectGender(screen.femaleOptionView, false); });
  onTap(ageGroupBGView, [](auto& screen) { screen.toggleAgeGroupPicker(); });
  if (continueBtn)
    continueBtn->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](auto&) {
      if (auto screen = weak.lock())
        screen->continueTapped();
    });
  if (skipBtn)
    skipBtn->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](auto&) {
      if (auto screen = weak.lock())
        screen->skipButtonAction();
    });

  if (ageGroupPickerView) {
    auto me = weak.lock();
    ageGroupPickerView->setDataSource(
        std::static_pointer_cast<platform::ui::PickerViewDataSource>(me));
    ageGroupPickerView->setDelegate(std::static_pointer_cast<platform::ui::PickerViewDelegate>(me));
    // The picker starts closed; taps on the age group box open and close it.
    ageGroupPickerView->setHidden(true);
  }
  if (nameTextField) {
    if (dataModel.userProfile)
      nameTextField->setText(dataModel.userProfile->name());
    nameTextField->textAlignment =
        rightToLeft() ? platform::ui::TextAlignment::right : platform::ui::TextAlignment::left;
    nameTextField->setDelegate(
        std::static_pointer_cast<platform::ui::TextFieldDelegate>(weak.lock()));
  }
}

void TellUsAboutYourSelfViewController::toggleAgeGroupPicker() {
  if (ageGroupPickerView)
    ageGroupPickerView->setHidden(!ageGroupPickerView->isHidden());
}

int TellUsAboutYourSelfViewController::numberOfRowsInComponent(platform::ui::PickerView&, int) {
  return static_cast<int>(ageGroupOptions().size());
}

std::string TellUsAboutYourSelfViewController::titleForRow(platform::ui::PickerView&,
                                                           int row,
                                                           int) {
  const auto options = ageGroupOptions();
  // The sign is tested before the cast, since a negative row would turn into a huge index. A row
  // outside the list gives an empty title, which selectAgeGroup takes as no choice.
  return row >= 0 && static_cast<size_t>(row) < options.size() ? options[static_cast<size_t>(row)]
                                                               : "";
}

void TellUsAboutYourSelfViewController::selectAgeGroup(int row) {
  const std::string group = titleForRow(*ageGroupPickerView, row, 0);
  // An empty title leaves the earlier choice and its label as they were.
  if (group.empty())
    return;
  if (agaeGroupValueLabel)
    showChoiceOrPrompt(*agaeGroupValueLabel, group);
  dataModel.selectedAgeGroup = group;
}

void TellUsAboutYourSelfViewController::textFieldDidEndEditing(platform::ui::TextField& field) {
  // The model learns the typed name here, when editing ends, and not with each keystroke.
  dataModel.name = field.text();
}

void TellUsAboutYourSelfViewController::selectGender(
    const std::shared_ptr<platform::ui::View>& option,
    bool isMale) {
  auto radio = selectRadioOption(genderButtons, option);
  // Nothing on this screen sets this back to false, so a gender once chosen can be switched but
  // not withdrawn.
  dataModel.hasGender = true;
  dataModel.isGenderMale = isMale;
  updateGenderButtons(radio);
}

void TellUsAboutYourSelfViewController::updateGenderButtons(
    const std::shared_ptr<CustomRadioButton>& selected) {
  for (const auto& button : genderButtons) {
    if (!button)
      continue;
    // Buttons are compared by identity. A null selection matches none of them, so every button is
    // then switched off.
    const bool on = button == selected;
    button->setSelect(on);
    button->accessibilityLabel = localized(on ? "def_button_selected" : "def_button_deselected");
  }
}

void TellUsAboutYourSelfViewController::continueTapped() {
  WQAnalytics::shared().trackAction("TELL_US_ABOUT_YOURSELF_CONTINUE_ACTION",
                                    kTellUsAboutYourselfScreen, {});
  // Ending the edit first lets textFieldDidEndEditing pass on a name still being typed; otherwise
  // the profile built next would miss it.
  view()->endEditing(true);
  const UserProfile profile = dataModel.makeProfileToSave();
  UserProfileManager::saveUserProfile(profile);
  // The flag is set by makeProfileToSave above, and the upload starts after the save so that the
  // answers are already stored.
  if (dataModel.isNeedToUpdateData)
    SynchronizationManager::shared().syncProfile();
  openSetupHealthGoal();
}

void TellUsAboutYourSelfViewController::skipButtonAction() {
  WQAnalytics::shared().trackAction("TELL_US_ABOUT_YOURSELF_SKIP_ACTION",
                                    kTellUsAboutYourselfScreen, {});
  openSetupHealthGoal();
}

void TellUsAboutYourSelfViewController::openSetupHealthGoal() {
  auto storyboard = platform::ui::Storyboard::named("SetupProfile");
  auto goals =
      storyboard
          ? storyboard->instantiate<SetupHealthGoalViewController>("SetupHealthGoalViewController")
          : nullptr;
  auto navigation = navigationController();
  // Without the goal screen or a navigation controller nothing is pushed and the user stays here;
  // on Continue the answers are saved by then.
  if (!goals || !navigation)
    return;
  std::weak_ptr<TellUsAboutYourSelfViewController> weak =
      std::static_pointer_cast<TellUsAboutYourSelfViewController>(shared_from_this());
  // callBackFromSignInView is looked up when the goal flow ends, not copied now, so the opener may
  // still set it after this push.
  goals->callBackFromTellUsAboutYourSelf = [weak] {
    if (auto screen = weak.lock())
      if (screen->callBackFromSignInView)
        screen->callBackFromSignInView();
  };
  navigation->pushViewController(goals, true);
}

}  // namespace vantaline
