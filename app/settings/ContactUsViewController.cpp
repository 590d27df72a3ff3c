/*
 * Fills the labels of a support screen from the selected region's configuration and turns taps on
 * them into a phone call, a mail draft or a page opened outside the app. viewDidLoad does the
 * set-up through configureLabels, which picks both the text and the tap action of the first label
 * from primaryContactType. Numbers and addresses come from settings as free text, so they pass
 * dialableNumber or isWebAddress before they are used. Those checks and the two mail functions
 * keep no state, which lets other screens call them.
 */
#include "settings/ContactUsViewController.h"

#include <cctype>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "base/BuildSettings.h"
#include "logging/LogManager.h"
#include "network/ErrorCodeTable.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TabBarController.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace contactus {

// With no selected region, or a region without support settings, the result is built from an empty
// dictionary, so callers need no separate case for a missing configuration.
RegionAppSupportConfiguration selectedSupportConfiguration() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appSupportConfiguration)
    return *settings->appSupportConfiguration;
  return RegionAppSupportConfiguration(platform::Dictionary());
}

void track(const char* action) {
  WQAnalytics::shared().trackAction(action, ContactUsViewController::screenName, {});
}

// The header line in Lato-Regular 15, a line break and the value in Lato-Bold 17.
platform::graphics::AttributedString headedText(const std::string& header,
                                                const std::string& value) {
  using platform::graphics::TextAttributes;
  const auto white = platform::graphics::Color::whiteColor();
  platform::graphics::AttributedString text(
      header,
      TextAttributes(fontNamed("Lato-Regular", ContactUsViewController::regularFontSize), white));
  text.append("\n" + value,
              TextAttributes(fontNamed("Lato-Bold", ContactUsViewController::boldFontSize), white));
  return text;
}

// The handler holds the screen weakly: the screen owns the label and the label's recognizer owns
// the handler, so a strong pointer would close a cycle and keep the screen alive. A tap that
// arrives after the screen has gone does nothing, and an unconnected label is skipped.
void onTap(const std::shared_ptr<platform::ui::Label>& label,
           std::weak_ptr<ContactUsViewController> weak,
           void (ContactUsViewController::*action)()) {
  if (!label)
    return;
  label->setUserInteractionEnabled(true);
  label->addGestureRecognizer(
      std::make_shared<platform::ui::TapGestureRecognizer>([weak, action](auto&) {
        if (auto self = weak.lock())
          ((*self).*action)();
      }));
}

// Asks afresh on each call, so the answer holds for that moment only; if no monitor can be made,
// the network counts as unreachable.
bool isNetworkReachable() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  return monitor && monitor->isReachable();
}

}  // namespace contactus

// --- Support e-mail

void sendSupportMail(BaseViewController& from,
                     const std::string& recipient,
                     std::weak_ptr<platform::ui::MailComposeDelegate> delegate) {
  const std::string subject = replacingAppNamePlaceholder(localized("help_support_email_subject"));
  std::optional<platform::Data> archive;
  std::optional<std::string> archiveName;
  // The log is packed only if a mail can be sent. The name is set only together with an archive,
  // so composeEmail gets both or neither.
  if (platform::ui::MailComposeViewController::canSendMail()) {
    archive = LogManager::makeLogArchive();
    if (archive)
      archiveName = platform::Bundle::main().bundleIdentifier() + "_log.zip";
  }
  from.composeEmail(recipient, subject, Utilities::supportMailBody(), std::move(delegate), archive,
                    archiveName);
}

void finishSupportMail(platform::ui::MailComposeViewController& composer,
                       platform::ui::MailComposeResult result,
                       const std::optional<platform::Error>& error) {
  // Only a failure raises an alert, with a general text when no error comes with it; other results
  // just close the composer.
  if (result == platform::ui::MailComposeResult::failed) {
    auto alert = CustomAlertView::create();
    alert->configure(error ? error->localizedDescription() : localized("def_something_went_wrong"),
                     localized("def_ok"), "", CustomAlertButtons::positiveOnly);
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
  }
  composer.dismiss(true);
}

// Keeps digits as they come and a "+" only while nothing has been kept yet: "+1 (555) 010-2030"
// becomes "+15550102030", while "555+1" and "555 ext 2" give none.
std::optional<std::string> dialableNumber(const std::string& number) {
  std::string digits;
  for (char c : number) {
    // std::isdigit is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes; hence the cast.
    const auto u = static_cast<unsigned char>(c);
    if (std::isdigit(u))
      digits += c;
    else if (c == '+' && digits.empty())
      digits += c;
    else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')')
      return std::nullopt;
  }
  // A lone "+" or an empty text gets through the loop, so at least one digit is required here.
  if (digits.find_first_of("0123456789") == std::string::npos)
    return std::nullopt;
  return digits;
}

bool isWebAddress(const std::string& address) {
  std::string lower;
  for (char c : address)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* scheme : {"https://", "http://"}) {
    const std::string prefix = scheme;
    if (lower.rfind(prefix, 0) == 0 && lower.size() > prefix.size() &&
        lower.find_first_of(" \t\r\n") == std::string::npos)
      return lower[prefix.size()] != '/';
  }
  return false;
}

// --- Screen

ContactUsViewController::ContactUsViewController()
    : supportConfig(contactus::selectedSupportConfiguration()) {
  declareOutlet("phoneNumberLabel", phoneNumberLabel);
  declareOutlet("emailLabel", emailLabel);
  declareOutlet("ccpaLabel", ccpaLabel);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void ContactUsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("sign_in_contact_us"));
  setBackButton(platform::graphics::Color::whiteColor());
  configureLabels();
}

void ContactUsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setNavigationBarColored(true);
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = true;
}

void ContactUsViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  // A further layout pass is forced only when the margin helper returns true, not on each layout
  // callback.
  if (applyPadHorizontalMargin(spaceConstraints, 0.67, 28))
    view()->layoutIfNeeded();
}

platform::ui::StatusBarStyle ContactUsViewController::preferredStatusBarStyle() {
  return platform::ui::StatusBarStyle::lightContent;
}

// The build's default replaces an absent number only; one that is present but empty is kept, and
// dialableNumber then turns it down.
std::string ContactUsViewController::supportNumber() const {
  return supportConfig.phoneNumberToContact.value_or(
      BuildSettings::value(BuildSettings::customerPhoneNumber));
}

// An entry that is missing or not text is passed over, so a language without a usable page falls
// through to "FALLBACK". The final empty text fails isWebAddress, so a tap then opens nothing.
std::string ContactUsViewController::contactAddress() const {
  for (const std::string& key : {appLocalizedLanguage(), std::string("FALLBACK")})
    if (const platform::Value* entry = supportConfig.contactUsConfig.find(key))
      if (const std::string* text = entry->asString())
        return *text;
  return "";
}

platform::graphics::AttributedString ContactUsViewController::phoneLabelText() const {
  // "Call us" heads a phone number only; a web address is headed as one.
  if (primaryContactType == PrimaryContactType::OpenUrl)
    return contactus::headedText(localized("visit_website_label"), contactAddress());
  // The label shows the number as configured, formatting included; makeCall strips that only for
  // dialling.
  return contactus::headedText(localized("help_contact_us"), supportNumber());
}

// Call this once per screen, since each run adds another recognizer to the labels and a single tap
// would then act twice. shared_from_this() needs the screen to be owned by a shared_ptr already,
// so the constructor cannot call it.
void ContactUsViewController::configureLabels() {
  auto self = std::static_pointer_cast<ContactUsViewController>(shared_from_this());
  if (phoneNumberLabel) {
    phoneNumberLabel->setAttributedText(phoneLabelText());
    contactus::onTap(phoneNumberLabel, self,
                     primaryContactType == PrimaryContactType::OpenUrl
                         ? &ContactUsViewController::openContactUsUrlLink
                         : &ContactUsViewController::makeCall);
  }
  if (emailLabel) {
    emailLabel->setAttributedText(
        contactus::headedText(localized("help_contact_us_email_us"), supportConfig.emailToContact));
    contactus::onTap(emailLabel, self, &ContactUsViewController::sendEmail);
  }
  configurePrivacyRequestLabel();
  // The tap is attached even when the label has just been hidden; openCCPAUrlLink looks up the
  // address itself and returns if there is none.
  contactus::onTap(ccpaLabel, self, &ContactUsViewController::openCCPAUrlLink);
}

void ContactUsViewController::configurePrivacyRequestLabel() {
  if (!ccpaLabel)
    return;
  const auto address = contactus::selectedSupportConfiguration().ccpaRequestURL;
  // An absent address and an empty one both hide the label, and its text is set only when it is
  // shown.
  const bool shown = address && !address->empty();
  ccpaLabel->setHidden(!shown);
  if (shown)
    ccpaLabel->setAttributedText(
        contactus::headedText(localized("help_ccpa_information"), *address));
}

// Needs both a device that can call and a number that can be dialled. If either is lacking, the
// same event is tracked and the same alert shown, so the event alone does not tell which it was.
void ContactUsViewController::makeCall() {
  const auto number = dialableNumber(supportNumber());
  if (Utilities::canMakePhoneCalls() && number) {
    contactus::track("CONTACT_US_NUMBER_ACTION");
    callPhoneNumber(*number);
    return;
  }
  contactus::track("CONTACT_US_SIM_CARD_ERROR_ACTION");
  auto alert = CustomAlertView::create();
  alert->configure(localized("no_phone_call_capability_message"), localized("def_ok"), "",
                   CustomAlertButtons::positiveOnly);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void ContactUsViewController::sendEmail() {
  // Tracked before the mail is prepared, so the event records whether mail was available at the
  // tap, not whether anything was sent.
  contactus::track(platform::ui::MailComposeViewController::canSendMail()
                       ? "MAIL_COMPOSER_CONTACT_US_ACTION"
                       : "MAIL_COMPOSER_CONTACT_US_ERROR_ACTION");
  sendSupportMail(*this, supportConfig.emailToContact,
                  std::static_pointer_cast<ContactUsViewController>(shared_from_this()));
}

// Reachability is tested first: offline, even an unusable address brings up the no-connection
// alert, while online it is dropped silently.
void ContactUsViewController::openWhenReachable(const std::string& address) {
  if (!contactus::isNetworkReachable()) {
    showAlert(localizedNoConnectionText());
    return;
  }
  if (isWebAddress(address))
    openExternalURL(address);
}

void ContactUsViewController::openContactUsUrlLink() {
  openWhenReachable(contactAddress());
}

void ContactUsViewController::openCCPAUrlLink() {
  const auto address = contactus::selectedSupportConfiguration().ccpaRequestURL;
  if (!address || address->empty())
    return;
  // Comes after the address check but before the network check, so a tap made offline is counted
  // as well.
  contactus::track("CCPA_NOTICE_ACTION");
  openWhenReachable(*address);
}

void ContactUsViewController::mailComposeControllerDidFinish(
    platform::ui::MailComposeViewController& composer,
    platform::ui::MailComposeResult result,
    const std::optional<platform::Error>& error) {
  finishSupportMail(composer, result, error);
}

}  // namespace vantaline
