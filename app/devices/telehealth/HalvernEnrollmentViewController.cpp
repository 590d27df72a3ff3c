/*
 * Asks whether the user was enrolled in the care programme and records the answer in the profile.
 * showIfDue decides whether to ask and fills the registry's shared rpmKitEligibleDevicesList
 * before the push, since continueToDevicesList reads it to choose between the device list and the
 * dashboard. A yes reveals the kit code entry, while a no discards the code and the list. Both
 * answers reach finishEnrollment, which sets the flag that isEnrollmentDue tests. The code goes to
 * user defaults when its field ends editing, so both exits end editing first.
 */
#include "devices/telehealth/HalvernEnrollmentViewController.h"

#include "data/UserProfile.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/HalvernDevicesListViewController.h"
#include "devices/telehealth/LearnMoreViewController.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/UnderlinedTitle.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace halvernenrollment {

// Reading, saving and removing the code share this key; renaming it would orphan codes already
// stored on a device.
constexpr const char* kKitCodeKey = "halvernKitCode";

// Strips blanks at both ends and keeps inner ones. For "  AB 12 " the first non-blank is at 2 and
// the last at 6, so 5 characters remain: "AB 12". Text of blanks alone gives an empty string,
// which also keeps npos out of the arithmetic.
std::string trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The themed button is the default kind; the two answers ask for the plain one, because showAnswer
// manages their fill itself.
template <class Kind = DayGreenNightBlueButton>
std::shared_ptr<platform::ui::Button> optionButton(const std::string& key) {
  auto button = std::make_shared<Kind>();
  button->setTitle(localized(key));
  button->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  button->layer()->cornerRadius = 4;
  return button;
}

// The learn-more sentences, in the order of the screen's icons (physician, kit, care team link,
// Bluetooth, measurements).
constexpr const char* kProgrammePointKeys[] = {
    "halvern_learn_more_physician", "halvern_learn_more_kit", "halvern_learn_more_care_team",
    "halvern_learn_more_bluetooth", "halvern_learn_more_measurements"};

// An answer to the question: open or taken, filled green; the answer not taken once the other
// is, an outline on the dark page.
void showAnswer(platform::ui::Button& button, bool filled) {
  // No colour at all, rather than a dark one, lets the page show through the outlined answer.
  button.setBackgroundColor(filled ? std::optional(colorFromHexString("#009E6A", 1))
                                   : std::nullopt);
  button.layer()->borderWidth = filled ? 0 : 1;
  button.layer()->borderColor = platform::graphics::Color::whiteColor();
}

// Searches the same two catalogues that the device list uses to choose a pairing screen, so a kit
// device found in neither would have no screen to open.
bool kitModelInCatalogue(const std::string& identifier) {
  auto& registry = ConnectedDeviceManager::shared();
  for (const auto& model : registry.teleHealthDeviceConfigList())
    if (model && model->identifier == identifier)
      return true;
  for (const auto& model : registry.deviceConfigList())
    if (model && model->identifier == identifier)
      return true;
  return false;
}

}  // namespace halvernenrollment

namespace he = halvernenrollment;

// --- View model ---

std::string HalvernEnrollmentViewModel::savedKitCode() {
  // A missing value or one that is not a string reads as an empty code.
  const platform::Value code = platform::UserDefaults::standard()->objectForKey(he::kKitCodeKey);
  return code.isString() ? *code.asString() : std::string();
}

// Records that the question was answered. The programme flag is set on a yes but not cleared on a
// no, so a no leaves rpmUser as it was; hvOnboarding is set either way. Without a stored profile
// nothing is recorded.
void HalvernEnrollmentViewModel::finishEnrollment(bool isRPMUser) {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile)
    return;
  // Changes go to a detached copy, so the fetched profile stays untouched if saving fails.
  UserProfile copy(profile->detachedCopy());
  if (isRPMUser)
    copy.setRpmUser(true);
  copy.setHvOnboarding(true);
  // Synchronisation waits for a successful save, so a failed one does not start it.
  if (UserProfileManager::saveUserProfile(copy))
    SynchronizationManager::shared().syncProfile();
}

// Due for a profile marked as a programme user whose onboarding flag is still unset, and then only
// if the region offers telehealth and the kit holds a known device.
bool HalvernEnrollmentViewModel::isEnrollmentDue() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile || !profile->rpmUser() || profile->hvOnboarding())
    return false;
  // Without region settings, or without their devices configuration, the defaults that the
  // configuration type takes from an empty dictionary decide.
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const bool offered =
      settings && settings->devicesConfiguration
          ? settings->devicesConfiguration->isTelehealthAvailable
          : RegionDevicesConfiguration(platform::Dictionary()).isTelehealthAvailable;
  return offered && !kitDeviceNames().empty();
}

// The identifier is what gets checked against the catalogues, but the name is what gets returned.
// An entry lacking either key is skipped, and so is one whose model is unknown.
std::vector<std::string> HalvernEnrollmentViewModel::kitDeviceNames() {
  std::vector<std::string> names;
  for (const auto& device : ConnectedDeviceManager::rpmKitDevices()) {
    const auto name = device.find("name");
    const auto identifier = device.find("identifier");
    if (name != device.end() && identifier != device.end() &&
        he::kitModelInCatalogue(identifier->second))
      names.push_back(name->second);
  }
  return names;
}

void HalvernEnrollmentViewModel::loadKitWaitingForPairing() {
  auto& registry = ConnectedDeviceManager::shared();
  // Set before the unpaired query, then taken back if nothing is left to pair. Reset means no
  // value rather than an empty list; continueToDevicesList treats both as nothing to pair.
  registry.rpmKitEligibleDevicesList = kitDeviceNames();
  if (registry.unpairedRPMDeviceIdentifiers().empty())
    registry.rpmKitEligibleDevicesList.reset();
}

std::vector<platform::Dictionary> HalvernEnrollmentViewModel::programmeMessages() {
  std::vector<platform::Dictionary> messages;
  // Keys count from 1 in sentence order: the physician sentence gets 1 and the measurements
  // sentence 5. Reordering the array therefore renumbers the messages.
  int64_t key = 1;
  for (const char* text : he::kProgrammePointKeys)
    messages.push_back(platform::Dictionary{{"key", platform::Value(key++)},
                                            {"msg", platform::Value(localized(text))}});
  return messages;
}

// --- Screen ---

bool HalvernEnrollmentViewController::showIfDue(BaseViewController& from) {
  // A false result means nothing was pushed, so the caller goes on with its own flow. The
  // navigation controller is tested first, which skips the profile and catalogue lookups when
  // there is nowhere to push.
  auto* navigation = from.navigationController();
  if (!navigation || !HalvernEnrollmentViewModel::isEnrollmentDue())
    return false;
  auto screen =
      pairingScreen<HalvernEnrollmentViewController>("Halvern", "HalvernEnrollmentViewController");
  if (!screen)
    return false;
  // Done once the screen exists, so a failed creation leaves the registry's list alone, and before
  // the push, so the list is ready when the user answers.
  HalvernEnrollmentViewModel::loadKitWaitingForPairing();
  LogManager::addLog("", "Care programme enrolment from Sign In");
  navigation->pushViewController(screen, true);
  return true;
}

void HalvernEnrollmentViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpViews();
  // Messages set by an opener are kept; the built-in sentences fill in when there are none.
  if (halvernData.empty())
    halvernData = HalvernEnrollmentViewModel::programmeMessages();
  // A saved code counts as a yes given earlier, so the screen opens at the code entry with the
  // field filled in. A code of blanks counts as none. setUpViews has to run first, because
  // showKitCodeEntry works on the views it creates.
  const std::string code = he::trimmed(HalvernEnrollmentViewModel::savedKitCode());
  if (!code.empty()) {
    showKitCodeEntry();
    kitCodeTextField->setText(code);
  }
}

void HalvernEnrollmentViewController::setUpViews() {
  auto me = std::static_pointer_cast<HalvernEnrollmentViewController>(shared_from_this());
  // Closures kept by this screen's own views capture it weakly; a strong pointer would form a
  // cycle and keep the screen from being released.
  std::weak_ptr<HalvernEnrollmentViewController> weak = me;
  view()->setBackgroundColor(colorFromHexString("#0A1F44", 1));
  backgroundImageView = std::make_shared<platform::ui::ImageView>();
  backgroundImageView->setContentMode(platform::ui::ContentMode::scaleAspectFill);
  // The catalogue has no background picture for the programme: the screen's colour shows.
  backgroundImageView->setHidden(!backgroundImageView->image());
  optionsContainersScrollView = std::make_shared<platform::ui::ScrollView>();
  titleLabel = centredPairingLabel(FontStyle::bold, 22);
  titleLabel->setText(localized("halvern_enrollment_title"));
  vitalDefinitionLabel = centredPairingLabel(FontStyle::regular, 15);
  vitalDefinitionLabel->setText(localized("halvern_enrollment_question"));
  for (const auto& label : {titleLabel, vitalDefinitionLabel})
    label->setTextColor(platform::graphics::Color::whiteColor());

  enrolmentOptionsContainer = std::make_shared<platform::ui::View>();
  // Once answered, "yes" stays disabled beside the kit code entry and keeps its fill, so it shows
  // as the answer taken; "no" turns to an outline.
  physicianEnrolledYesButton = he::optionButton<platform::ui::Button>("def_yes");
  physicianEnrolledNoButton = he::optionButton<platform::ui::Button>("def_no");
  // Both start filled, which stands for a question not yet answered.
  for (const auto& answer : {physicianEnrolledYesButton, physicianEnrolledNoButton}) {
    answer->setTitleColor(platform::graphics::Color::whiteColor());
    he::showAnswer(*answer, true);
  }
  connectPairingAction(*physicianEnrolledYesButton, me,
                       &HalvernEnrollmentViewController::showKitCodeEntry, "enrolledHalvernTap:");
  connectPairingAction(*physicianEnrolledNoButton, me,
                       &HalvernEnrollmentViewController::continueWithoutProgramme,
                       "notEnrolledHalvernTap:");
  enrolmentOptionsContainer->addSubview(physicianEnrolledYesButton);
  enrolmentOptionsContainer->addSubview(physicianEnrolledNoButton);

  learnMoreContainerView = std::make_shared<platform::ui::View>();
  learnMoreButton = std::make_shared<platform::ui::Button>();
  learnMoreButton->setTitleColor(platform::graphics::Color::whiteColor());
  learnMoreButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  // A link: its white words are underlined, as the app's other links are.
  setUnderlinedTitle(*learnMoreButton, localized("halvern_learn_more"));
  connectPairingAction(*learnMoreButton, me, &HalvernEnrollmentViewController::openLearnMore,
                       "learnMoreTap:");
  learnMoreContainerView->addSubview(learnMoreButton);

  // The entry starts both transparent and hidden, so showKitCodeEntry has to undo both.
  halvernKitCodeContainer = std::make_shared<platform::ui::View>();
  halvernKitCodeContainer->setAlpha(0);
  halvernKitCodeContainer->setHidden(true);
  enrolmentOptionsContainer->setHidden(false);
  kitCodeFieldTitleLabel = centredPairingLabel(FontStyle::regular, 15);
  kitCodeFieldTitleLabel->setTextColor(platform::graphics::Color::whiteColor());
  kitCodeFieldTitleLabel->setText(localized("halvern_enter_code_title"));
  halvernKitCodeTextField = std::make_shared<platform::ui::TextField>();
  // A second pointer to the same field: saving and prefilling go through kitCodeTextField, while
  // styling and layout use the other name.
  kitCodeTextField = halvernKitCodeTextField;
  halvernKitCodeTextField->setFont(fontNamed("Lato-Regular", 14));
  halvernKitCodeTextField->textColor = platform::graphics::Color::whiteColor();
  halvernKitCodeTextField->setTintColor(platform::graphics::Color::whiteColor());
  halvernKitCodeTextField->layer()->borderWidth = 1;
  halvernKitCodeTextField->layer()->borderColor = platform::graphics::Color::whiteColor();
  halvernKitCodeTextField->layer()->cornerRadius = 4;
  halvernKitCodeTextField->attributedPlaceholder = platform::graphics::AttributedString(
      localized("device_enter_code"),
      platform::graphics::TextAttributes(fontNamed("Lato-Light", 14),
                                         platform::graphics::Color::whiteColor()));
  // The delegate link is what makes ending the edit save the code, through
  // textFieldShouldEndEditing.
  halvernKitCodeTextField->setDelegate(
      std::static_pointer_cast<platform::ui::TextFieldDelegate>(me));
  kitCodeConfirmButton = he::optionButton("def_continue");
  kitCodeConfirmButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->continueToDevicesList();
      },
      "positiveButtonActionInView:");
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           kitCodeFieldTitleLabel, halvernKitCodeTextField, kitCodeConfirmButton})
    halvernKitCodeContainer->addSubview(child);

  // Added first so that it lies behind the scroll view and its contents.
  view()->addSubview(backgroundImageView);
  view()->addSubview(optionsContainersScrollView);
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           titleLabel, vitalDefinitionLabel, enrolmentOptionsContainer, halvernKitCodeContainer,
           learnMoreContainerView})
    optionsContainersScrollView->addSubview(child);

  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto self = weak.lock())
          self->closeKeyboard();
      });
  // The recogniser covers the whole page; without this it could take touches away from the buttons
  // and the text field.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
}

// Runs on each appearance, so the bar is hidden again after a return from the learn-more screen,
// which openLearnMore opens with the bar shown.
void HalvernEnrollmentViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(true, false);
}

platform::ui::StatusBarStyle HalvernEnrollmentViewController::preferredStatusBarStyle() {
  return platform::ui::StatusBarStyle::lightContent;
}

// Stacks the title, question and answers from the top, using measured text heights, and ends by
// setting the scrollable height.
void HalvernEnrollmentViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  for (double& constant : spaceConstraints)
    constant = padHorizontalMargin(0.67, 0);
  const auto size = view()->bounds().size;
  backgroundImageView->setFrame({0, 0, size.width, size.height});
  optionsContainersScrollView->setFrame({0, 0, size.width, size.height});
  const double side = 24 + spaceConstraints.front();
  const double width = size.width - 2 * side;
  double y = view()->safeAreaInsets().top + 48;
  const double title = titleLabel->sizeThatFits({width, 10000}).height;
  titleLabel->setFrame({side, y, width, title});
  y += title + 16;
  const double question = vitalDefinitionLabel->sizeThatFits({width, 10000}).height;
  vitalDefinitionLabel->setFrame({side, y, width, question});
  y += question + 32;
  enrolmentOptionsContainer->setFrame({side, y, width, 48});
  // The two answers share the row with a gap of 16. For a width of 342 each gets 163, and No
  // starts at 179 and ends at 342.
  const double half = (width - 16) / 2;
  // Yes on the leading side, No on the trailing one.
  physicianEnrolledYesButton->setFrame(mirroredForLayoutDirection({0, 0, half, 48}, width));
  physicianEnrolledNoButton->setFrame(mirroredForLayoutDirection({half + 16, 0, half, 48}, width));
  y += 48 + 24;
  // The code entry and the learn-more link start at the same y, because one replaces the other.
  halvernKitCodeContainer->setFrame({side, y, width, 160});
  kitCodeFieldTitleLabel->setFrame({0, 0, width, 22});
  halvernKitCodeTextField->setFrame({0, 32, width, 44});
  kitCodeConfirmButton->setFrame({0, 96, width, 48});
  learnMoreContainerView->setFrame({side, y, width, 44});
  learnMoreButton->setFrame({0, 0, width, 44});
  // 184 is the entry's height of 160 plus 24 below it. It is reserved even while the entry is
  // hidden, so revealing it needs no new content size.
  optionsContainersScrollView->setContentSize({size.width, y + 184});
}

void HalvernEnrollmentViewController::closeKeyboard() {
  view()->endEditing(true);
}

// Reached by tapping yes and, with a saved code, from viewDidLoad. Yes is disabled against a
// second tap, while No stays enabled so the user can still change the answer.
void HalvernEnrollmentViewController::showKitCodeEntry() {
  optionsContainersScrollView->setContentOffset({0, 0}, false);
  physicianEnrolledYesButton->setEnabled(false);
  he::showAnswer(*physicianEnrolledYesButton, true);
  he::showAnswer(*physicianEnrolledNoButton, false);
  halvernKitCodeContainer->setAlpha(1);
  // The closures get their own shared pointers to the two views, which keeps those views alive for
  // the animation without capturing the screen.
  auto learnMore = learnMoreContainerView;
  auto entry = halvernKitCodeContainer;
  platform::ui::View::animate(0.3, [learnMore] { learnMore->setAlpha(0); });
  platform::ui::View::animate(0.5, [learnMore, entry] {
    // The link has to go when the entry shows, since both occupy the same place.
    learnMore->setHidden(true);
    entry->setHidden(false);
  });
}

void HalvernEnrollmentViewController::openLearnMore() {
  optionsContainersScrollView->setContentOffset({0, 0}, false);
  auto screen = pairingScreen<LearnMoreViewController>("Halvern", "LearnMoreViewController");
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  // Handed over before the push, so the learn-more screen shows the same messages this screen
  // holds.
  screen->viewModel.learnMoreOnboardingMessages = halvernData;
  navigation->setNavigationBarHidden(false, false);
  navigation->pushViewController(screen, true);
}

// Stores the text as typed, blanks included; trimming happens when viewDidLoad reads it back.
void HalvernEnrollmentViewController::saveKitCode() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(kitCodeTextField->text()), he::kKitCodeKey);
  defaults->synchronize();
}

// Asked when the field is about to lose focus, which view()->endEditing also brings about.
// Returning true lets the editing end whatever the text is.
bool HalvernEnrollmentViewController::textFieldShouldEndEditing(platform::ui::TextField&) {
  saveKitCode();
  return true;
}

// Ending the edit comes first because it can save the typed code; removing the key before that
// would let the code come back.
void HalvernEnrollmentViewController::continueWithoutProgramme() {
  view()->endEditing(true);
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey(he::kKitCodeKey);
  defaults->synchronize();
  // Passing false still marks the question as answered but does not set the programme flag.
  HalvernEnrollmentViewModel::finishEnrollment(false);
  // Not in the programme: no kit waits for pairing.
  ConnectedDeviceManager::shared().rpmKitEligibleDevicesList.reset();
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  // A missing result is treated like an empty one: the user has no devices yet and is led to add
  // one. With at least one listed device there is nothing to add, so the dashboard follows.
  auto devices = UserProfileManager::fetchListedDevices(-1);
  if (devices && !devices->empty()) {
    goToDashboard(false);
    return;
  }
  LogManager::addLog("", "Add Device from Sign In");
  // With a single model in the catalogue there is nothing to select, so the selection screen is
  // passed over.
  if (ConnectedDeviceManager::shared().deviceConfigList().size() == 1)
    showPersonalDetails();
  else
    showPairingDeviceSelection();
}

// The alert's positive button takes the same route as the confirm button on the page.
void HalvernEnrollmentViewController::positiveButtonActionInView(CustomAlertView&) {
  continueToDevicesList();
}

void HalvernEnrollmentViewController::continueToDevicesList() {
  // Makes a field still being edited save its code before the screen is left.
  view()->endEditing(true);
  // The enrolment step is done: the sign-in flow does not ask again.
  HalvernEnrollmentViewModel::finishEnrollment(true);
  // A reference to the registry's shared list, not a copy. No value, an empty list or no
  // navigation controller all lead to the dashboard, with the enrolment already recorded.
  const auto& eligible = ConnectedDeviceManager::shared().rpmKitEligibleDevicesList;
  auto* navigation = navigationController();
  if (!eligible || eligible->empty() || !navigation) {
    goToDashboard(false);
    return;
  }
  auto list = pairingScreen<HalvernDevicesListViewController>("Pairing",
                                                              "HalvernDevicesListViewController");
  if (!list)
    return;
  // Together these give the list its Skip button and make it leave for the dashboard rather than
  // dismiss. The start position keeps its default of 0, so the list offers all unpaired devices.
  list->viewType = PairingFromView::SignIn;
  list->pairingType = PairingViewType::halvernAdd;
  navigation->setNavigationBarHidden(false, false);
  navigation->pushViewController(list, true);
}

}  // namespace vantaline
