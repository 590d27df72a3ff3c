/*
 * Shows the welcome text that fits the user's state and leads on to the sign-in routing, the
 * privacy screen or the partner app's store page. configureContent runs at each appearance and,
 * when a state is set, also starts the warning period and makes the contacts in the text tappable.
 * For one state the partner button first asks for consent: the popup's confirmation starts an
 * upload, and its answer either shows an error or saves the consent, opens the store page and
 * returns to the routing. tdUserType steers nearly all of this, so it must be set before the
 * screen appears.
 */
#include "migration/TDMigratedOnboardingViewController.h"

#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/BuildSettings.h"
#include "base/Milliseconds.h"
#include "data/UserProfile.h"
#include "migration/MigrationServices.h"
#include "migration/TDMigratedPrivacyViewController.h"
#include "network/ErrorCodeTable.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace migratedonboarding {

constexpr const char* kScreen = "TD_MIGRATION_ONBOARDING_SCREEN";
constexpr const char* kPartnerAppAction = "TD_MIGRATION_ONBOARDING_PULSOR_APP_ACTION";
// configureContent writes this key and daysLeftInEcgWarningPeriod reads it; under another name the
// warning period would start again for users already in it.
constexpr const char* kWarningDate = "dateOfShowingDisableEKGWarning";

// The first occurrence of the part in the text, as a range; location textNotFound without one.
platform::ui::TextRange rangeOf(const std::string& text, const std::string& part) {
  // find reports an empty part at position 0, so an empty contact is treated as not found. For the
  // text "Call 555" and the part "555" the result is location 5, length 3.
  const size_t found = part.empty() ? std::string::npos : text.find(part);
  if (found == std::string::npos)
    return {textNotFound, 0};
  return {found, part.size()};
}

}  // namespace migratedonboarding

// --- View model

void TDMigratedOnboardingViewModel::uploadProfile(std::function<void(platform::Dictionary&)> amend,
                                                  migrationupload::Completion completion) const {
  // The consent flag is read at the moment of the call and goes with the upload; a later change to
  // it does not reach a request already sent.
  migrationupload::send(std::move(amend), migrationupload::consentFlag(), std::move(completion));
}

bool TDMigratedOnboardingViewModel::isOffline() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // Failing to create a monitor counts as being offline, so the caller shows the no-connection
  // message instead of attempting an upload.
  return !monitor || !monitor->isReachable();
}

std::string TDMigratedOnboardingViewModel::noConnectionMessage() {
  const auto codes = loadErrorCodeTable();
  // The table maps an error name to a localisation key. If the name is missing, the lookup goes on
  // with an empty key instead of failing.
  auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  return localized(found == codes.end() ? std::string() : found->second);
}

// --- Screen

std::string TDMigratedOnboardingViewController::supportEmailAddress() {
  // makeDescriptionText and tappedOnLabel both take the address from here, so the underlined part
  // and the part that reacts to a tap are the same.
  return BuildSettings::value(BuildSettings::supportEmail);
}

std::string TDMigratedOnboardingViewController::supportPhoneNumber() {
  return BuildSettings::value(BuildSettings::customerPhoneNumber);
}

std::string TDMigratedOnboardingViewController::partnerAppStoreURL() {
  return BuildSettings::value(BuildSettings::partnerEcgAppStoreURL);
}

TDMigratedOnboardingViewController::TDMigratedOnboardingViewController() {
  // A step of the sign-in flow: the whole screen, without the tabs.
  hidesBottomBarWhenPushed = true;
  // These names tie the members to the storyboard scene, so a rename has to be made in both
  // places.
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("userNameLabel", userNameLabel);
  declareOutlet("subTitleLabel", subTitleLabel);
  declareOutlet("descriptionLabel", descriptionLabel);
  declareOutlet("takeMeToPulsorButton", takeMeToPulsorButton);
  declareOutlet("continueOnboardingButton", continueOnboardingButton);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  // The action closures capture this without owning it, so they must not be run once the screen is
  // gone.
  declareAction("continueOnboardingAction:",
                [this](platform::Object*) { continueOnboardingAction(); });
  declareAction("pulsorAppAction:", [this](platform::Object*) { pulsorAppAction(); });
}

void TDMigratedOnboardingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  navigationItem().title = localized("onboarding_welcome_label");
  // Done at each appearance rather than once, so the days left are up to date when the user comes
  // back to the screen.
  configureContent();
}

void TDMigratedOnboardingViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  // Layout can run many times, so a constraint is touched only when its constant differs. The
  // exact comparison works because the constant was assigned from this same calculation.
  const double margin = padHorizontalMargin(0.67, 0);
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
}

void TDMigratedOnboardingViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  stackLabelsFromTop({titleLabel, userNameLabel, subTitleLabel, descriptionLabel}, 8);
}

int TDMigratedOnboardingViewController::daysLeftInEcgWarningPeriod() {
  const platform::Value stored =
      platform::UserDefaults::standard()->objectForKey(migratedonboarding::kWarningDate);
  if (stored.kind() != platform::Value::Kind::Int)
    return warningPeriodDays;
  // Dividing by 1000 and multiplying again drops the milliseconds: 1700000000999 becomes
  // 1700000000000.
  const auto shown = platform::Date::fromMilliseconds(stored.integerValue() / 1000 * 1000);
  const auto days =
      platform::Calendar::current()
          .dateComponents(platform::Calendar::Component::day, shown, platform::Date::now())
          .day;
  // Only completed days count: 3 days and 20 hours after the first showing gives 15 - 3 = 12. The
  // result is not held at zero, so after 16 days it is -1.
  return warningPeriodDays - static_cast<int>(days.value_or(0));
}

std::string TDMigratedOnboardingViewController::descriptionText(TDUserType state) {
  // Stays null until a case sets it. A new state needs its own case, or the null key would reach
  // the localisation below.
  const char* key = nullptr;
  switch (state) {
    case TDUserType::tdUserWithVelmoDuetra:
      key = "onboarding_user_with_velmo_duetra_without_app_version_info_description";
      break;
    case TDUserType::tdUserWithEKGDataWithoutVelmoDuetra:
      key =
          "onboarding_user_with_ekg_data_without_velmo_duetra_without_app_version_info_description";
      break;
    case TDUserType::migratedWithEKGNoDuetra:
      key =
          "onboarding_zq_migrated_user_with_ekg_data_without_velmo_duetra_without_app_version_info_"
          "description";
      break;
    // This state has no text to format, so it returns before the key is used.
    case TDUserType::tdUserWithoutVelmoDuetraWithoutEKGData:
      return "";
  }
  // The localised texts get a single argument, the days left as decimal text.
  return Utilities::formatted(localized(key), {std::to_string(daysLeftInEcgWarningPeriod())});
}

platform::graphics::AttributedString TDMigratedOnboardingViewController::makeDescriptionText(
    const std::string& text) {
  platform::graphics::AttributedString shown(
      text, platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15),
                                               colorFromHexString("#0A1E44", 1)));
  // The address and the number are looked up separately, and one that is empty or absent from this
  // text is skipped.
  for (const std::string& part : {supportEmailAddress(), supportPhoneNumber()}) {
    const auto range = migratedonboarding::rangeOf(text, part);
    if (range.location != textNotFound)
      shown.modifyAttributes(range.location, range.length,
                             [](platform::graphics::TextAttributes& attributes) {
                               // This only changes how the range looks; tappedOnLabel decides what
                               // a tap on it does, by searching for the same strings again.
                               attributes.underline = true;
                               attributes.link = "";
                             });
  }
  // The style is read, changed and set back, so everything but the alignment keeps its value.
  auto style = shown.paragraphStyle();
  style.alignment = platform::graphics::TextAlignment::center;
  shown.setParagraphStyle(style);
  return shown;
}

void TDMigratedOnboardingViewController::configureContent() {
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  navigationItem().hidesBackButton = true;
  titleLabel->setText("");
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  userNameLabel->setText(localized("onboarding_welcome_label") + " " +
                         (profile ? profile->name() : std::string()));
  // Without a state the greeting just set and the storyboard's own texts stay, and no warning date
  // is stored.
  if (!tdUserType)
    return;
  auto defaults = platform::UserDefaults::standard();
  // Written only when nothing is stored, so later showings do not restart the period. A stored
  // value of another type is left in place, and daysLeftInEcgWarningPeriod then answers 15.
  if (defaults->objectForKey(migratedonboarding::kWarningDate).isAbsent())
    defaults->setObject(platform::Value(currentTimeMilliseconds()),
                        migratedonboarding::kWarningDate);
  continueOnboardingButton->setTitle(localized("def_continue"), platform::ui::ControlState::normal);
  // Clears the greeting set above, because a state's description stands without it.
  userNameLabel->setText("");
  subTitleLabel->setText("");
  // Of the states, this one alone gets no partner button.
  takeMeToPulsorButton->setHidden(*tdUserType == TDUserType::tdUserWithVelmoDuetra);
  descriptionLabel->setAttributedText(makeDescriptionText(descriptionText(*tdUserType)));
  descriptionLabel->setUserInteractionEnabled(true);
  // This method runs at each appearance. Without the guard a further recognizer would be added
  // each time, and one tap would call tappedOnLabel repeatedly.
  if (!labelTap_) {
    // The screen owns the label and the recognizer, and the recognizer owns this closure. A strong
    // pointer here would close the circle and keep the screen alive forever.
    std::weak_ptr<TDMigratedOnboardingViewController> weak = weakOf(*this);
    labelTap_ = std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer& recognizer) {
          auto screen = weak.lock();
          auto* tap = dynamic_cast<platform::ui::TapGestureRecognizer*>(&recognizer);
          if (screen && tap)
            screen->tappedOnLabel(*tap);
        });
    labelTap_->numberOfTapsRequired = 1;
    descriptionLabel->addGestureRecognizer(labelTap_);
  }
}

void TDMigratedOnboardingViewController::tappedOnLabel(
    const platform::ui::TapGestureRecognizer& tap) {
  // The ranges are searched in the text now shown, the one the tap position refers to.
  const std::string text = descriptionLabel->attributedText().string();
  if (text.empty())
    return;
  const std::string address = supportEmailAddress();
  if (tapInLabelTextRange(tap, *descriptionLabel, migratedonboarding::rangeOf(text, address))) {
    // The screen passes itself as the mail delegate, so the composer's end is reported to
    // mailComposeControllerDidFinish, which closes it. The return that follows keeps one tap from
    // also starting a call.
    composeEmail(address, replacingAppNamePlaceholder(localized("help_support_email_subject")), "",
                 std::static_pointer_cast<platform::ui::MailComposeDelegate>(sharedOf(*this)),
                 std::nullopt, std::nullopt);
    return;
  }
  const std::string number = supportPhoneNumber();
  if (tapInLabelTextRange(tap, *descriptionLabel, migratedonboarding::rangeOf(text, number)))
    callPhoneNumber(number);
}

void TDMigratedOnboardingViewController::mailComposeControllerDidFinish(
    platform::ui::MailComposeViewController& composer,
    platform::ui::MailComposeResult result,
    const std::optional<platform::Error>& error) {
  // Cancelling, saving and sending close the composer silently; only a failure shows a popup. Its
  // tag is 0, so confirming it triggers nothing further here.
  if (result == platform::ui::MailComposeResult::failed)
    showPopup(error ? error->description() : std::string("nil"), localized("Ok"), "", 0);
  composer.dismiss(true);
}

void TDMigratedOnboardingViewController::continueOnboardingAction() {
  // With a state set, the routing decides what comes next. The tracking event and the privacy
  // screen belong to the case without one.
  if (tdUserType) {
    handleLegacyAppMigrationState(viewModel.userAccount);
    return;
  }
  WQAnalytics::shared().trackAction("TD_MIGRATION_ONBOARDING_CONTINUE_ACTION",
                                    migratedonboarding::kScreen, {});
  auto privacy =
      platform::ui::Storyboard::named("TandryDeviceMigration")
          ->instantiate<TDMigratedPrivacyViewController>("TDMigratedPrivacyViewController");
  // Both the navigation controller and the scene can be missing, in which case the button does
  // nothing more than record the event.
  if (auto* navigation = navigationController(); navigation && privacy)
    navigation->pushViewController(privacy, true);
}

void TDMigratedOnboardingViewController::pulsorAppAction() {
  // An empty tdUserType compares unequal, so without a state the store page opens directly, as it
  // does for the states that need no consent.
  if (tdUserType == TDUserType::migratedWithEKGNoDuetra) {
    showPulsorConsentPopup();
    return;
  }
  openPartnerAppPage();
}

// Shared by the direct path and the consent path, so the event is recorded when the page is about
// to open, not when a consent popup is merely shown.
void TDMigratedOnboardingViewController::openPartnerAppPage() {
  WQAnalytics::shared().trackAction(migratedonboarding::kPartnerAppAction,
                                    migratedonboarding::kScreen, {});
  openExternalURL(partnerAppStoreURL());
}

void TDMigratedOnboardingViewController::showPopup(const std::string& message,
                                                   const std::string& positiveTitle,
                                                   const std::string& negativeTitle,
                                                   int tag) {
  auto alert = CustomAlertView::create();
  // An empty negative title selects the layout with a single button.
  alert->configure(message, positiveTitle, negativeTitle,
                   negativeTitle.empty() ? CustomAlertButtons::positiveOnly
                                         : CustomAlertButtons::positiveAndDestructive);
  alert->delegate = alertDelegateOf(*this);
  // The tag is the only thing positiveButtonActionInView uses to tell the popups apart, so a popup
  // that needs an action on confirmation must have its own.
  alert->setTag(tag);
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void TDMigratedOnboardingViewController::showPulsorConsentPopup() {
  showPopup(localized("onboarding_pulsor_app_user_consent_popup_description"),
            localized("def_confirm"), localized("def_cancel"), consentPopupTag);
}

void TDMigratedOnboardingViewController::positiveButtonActionInView(CustomAlertView& alert) {
  // The error popups carry tag 0 and so fall through without effect.
  if (alert.tag() == consentPopupTag)
    grantEcgDataShareConsent();
}

void TDMigratedOnboardingViewController::grantEcgDataShareConsent() {
  // Checked before the loading indicator starts, so being offline leaves no indicator to take
  // down.
  if (TDMigratedOnboardingViewModel::isOffline()) {
    showAlert(TDMigratedOnboardingViewModel::noConnectionMessage());
    return;
  }
  // This exit must also come before the indicator, because handleConsentResponse is what hides it.
  if (!UserProfile::fetch(UserProfileManager::currentUserEmail()))
    return;
  startLoadingIndicator();
  std::weak_ptr<TDMigratedOnboardingViewController> weak = weakOf(*this);
  // Sets the consent in the uploaded body only; the stored profile stays unchanged until the
  // service confirms. If the screen is gone when the answer arrives, the answer is dropped and
  // nothing is saved here.
  viewModel.uploadProfile([](platform::Dictionary& body) { body.set("zqEkgDataShare", true); },
                          [weak](const platform::Dictionary& response) {
                            if (auto screen = weak.lock())
                              screen->handleConsentResponse(response);
                          });
}

void TDMigratedOnboardingViewController::handleConsentResponse(
    const platform::Dictionary& response) {
  // Hidden before the answer is examined, so both the error path and the success path leave the
  // screen usable.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value success = response.get("success");
  // Only a boolean true counts as success; a missing field or a value of another type is handled
  // as a failure.
  if (!success.isBool() || !success.boolValue()) {
    showPopup(
        localizedServiceErrorMessage(response).value_or(localized("def_something_went_wrong")),
        localized("def_ok"), "", 0);
    return;
  }
  // Fetched again rather than carried over from before the upload, so changes stored in the
  // meantime are not overwritten. If the profile is gone, saving is skipped but the user still
  // moves on.
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail())) {
    // The change is made on a detached copy and takes effect through saveUserProfile.
    UserProfile copy(profile->detachedCopy());
    copy.setZqEKGDataShare(true);
    UserProfileManager::saveUserProfile(copy);
  }
  openPartnerAppPage();
  handleLegacyAppMigrationState(viewModel.userAccount);
  // Comes after the save, so the consent is already stored when the sync starts.
  MigrationServices::shared()->syncProfile();
}

}  // namespace vantaline
