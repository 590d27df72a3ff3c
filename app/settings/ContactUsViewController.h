// ContactUsViewController: the region's support contacts (storyboard "Help"): the first label
// offers the support phone (a tap dials it) or, in the URL mode the help menu may choose, the
// contact page of the app language (a tap opens it outside the app); the second offers the support
// e-mail (a tap prepares it with the app's log archive); the third, only where the region has one,
// the privacy-request page. The contacts are read once, when the screen is made; the privacy
// label and its link read the selected region each time. Only addresses the system can open
// safely leave the app: a telephone number made of digits and "+" (blanks, hyphens, dots and
// brackets are dropped) and http(s) pages; anything else opens nothing. Main thread only.
//
// The support e-mail is shared with the help menu: sendSupportMail() prepares it from any screen
// and finishSupportMail() handles the composer's result (a failure is told, then it closes).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/MailComposeViewController.h"
#include "region/RegionAppSupportConfiguration.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

enum class PrimaryContactType { PhoneNumber = 0, OpenUrl = 1 };

// The support e-mail to the recipient, from the screen: the subject with the product's name, the
// support facts as the body and the log archive ("<bundle id>_log.zip") when it can be packed.
// Without a mail account the alert "email_capability_message".
void sendSupportMail(BaseViewController& from,
                     const std::string& recipient,
                     std::weak_ptr<platform::ui::MailComposeDelegate> delegate);
// A failed mail is told in an alert; the composer then closes, whatever the result.
void finishSupportMail(platform::ui::MailComposeViewController& composer,
                       platform::ui::MailComposeResult result,
                       const std::optional<platform::Error>& error);
// The number as the phone dials it: digits with an optional leading "+", formatting dropped;
// none when anything else is in it or no digit is.
std::optional<std::string> dialableNumber(const std::string& number);
// An http(s) address with a host; nothing else opens from a region's settings.
bool isWebAddress(const std::string& address);

class ContactUsViewController : public BaseViewController,
                                public platform::ui::MailComposeDelegate {
 public:
  static constexpr const char* screenName = "HELP_CONTACTS_US";
  static constexpr double regularFontSize = 15;
  static constexpr double boldFontSize = 17;

  ContactUsViewController();

  std::shared_ptr<platform::ui::Label> phoneNumberLabel;
  std::shared_ptr<platform::ui::Label> emailLabel;
  std::shared_ptr<platform::ui::Label> ccpaLabel;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  RegionAppSupportConfiguration supportConfig;
  // Set before the view loads.
  PrimaryContactType primaryContactType = PrimaryContactType::PhoneNumber;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override;

  void configureLabels();
  void configurePrivacyRequestLabel();
  // The header line, a line break and the phone number or the contact page.
  platform::graphics::AttributedString phoneLabelText() const;

  void makeCall();
  void sendEmail();
  void openContactUsUrlLink();
  void openCCPAUrlLink();

  void mailComposeControllerDidFinish(platform::ui::MailComposeViewController& composer,
                                      platform::ui::MailComposeResult result,
                                      const std::optional<platform::Error>& error) override;

 private:
  // The configured number, else the build's default support number.
  std::string supportNumber() const;
  // The contact page of the app language, else "FALLBACK", else an empty text.
  std::string contactAddress() const;
  // Opens a web address outside the app when the network is reachable, else the no-connection
  // alert; an address that is not http(s) opens nothing.
  void openWhenReachable(const std::string& address);
};

}  // namespace vantaline
