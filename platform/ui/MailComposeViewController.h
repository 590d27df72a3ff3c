// MailComposeViewController: the e-mail composer. Nothing is sent: it keeps the recipients,
// subject, body and attachments it was given, and a test plays the person's choice with
// finish(), which tells the delegate the result.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class MailComposeViewController;

enum class MailComposeResult { cancelled = 0, saved = 1, sent = 2, failed = 3 };

class MailComposeDelegate {
 public:
  virtual ~MailComposeDelegate() = default;
  virtual void mailComposeControllerDidFinish(MailComposeViewController&,
                                              MailComposeResult,
                                              const std::optional<Error>&) {}
};

class MailComposeViewController : public ViewController {
 public:
  struct Attachment {
    Data data;
    std::string mimeType;
    std::string fileName;
  };

  // Whether a mail account is set up (a test setting; false by default).
  static bool canSendMail();
  static void setCanSendMail(bool can);

  void setToRecipients(std::vector<std::string> r) { toRecipients = std::move(r); }
  void setCcRecipients(std::vector<std::string> r) { ccRecipients = std::move(r); }
  void setSubject(std::string s) { subject = std::move(s); }
  void setMessageBody(std::string body, bool html) {
    messageBody = std::move(body);
    isHTML = html;
  }
  void addAttachmentData(Data data, std::string mimeType, std::string fileName) {
    attachments.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
  }
  void setMailComposeDelegate(std::weak_ptr<MailComposeDelegate> d) { delegate_ = std::move(d); }

  std::vector<std::string> toRecipients;
  std::vector<std::string> ccRecipients;
  std::string subject;
  std::string messageBody;
  bool isHTML = false;
  std::vector<Attachment> attachments;

  // The person's choice.
  void finish(MailComposeResult result, std::optional<Error> error = std::nullopt);

 private:
  std::weak_ptr<MailComposeDelegate> delegate_;
};

}  // namespace platform::ui
