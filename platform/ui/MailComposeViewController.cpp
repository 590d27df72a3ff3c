#include "platform/ui/MailComposeViewController.h"

#include <atomic>

#include "platform/testing/Reset.h"

namespace platform::ui {

namespace {
std::atomic<bool>& canSend() {
  static auto* flag = [] {
    auto* f = new std::atomic<bool>(false);
    platform::testing::registerReset("ui.MailCompose", [f] { *f = false; });
    return f;
  }();
  return *flag;
}
}  // namespace

bool MailComposeViewController::canSendMail() {
  return canSend();
}

void MailComposeViewController::setCanSendMail(bool can) {
  canSend() = can;
}

void MailComposeViewController::finish(MailComposeResult result, std::optional<Error> error) {
  auto keep = shared_from_this();
  if (auto d = delegate_.lock())
    d->mailComposeControllerDidFinish(*this, result, error);
}

}  // namespace platform::ui
