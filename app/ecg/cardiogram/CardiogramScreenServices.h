// CardiogramScreenServices: what the partner cardiogram screen asks of the cloud side, which sits
// above the ECG screens: the partner session request, the error-code table and its messages, the
// push token and the tabs after a cloud opt-in. The composition root installs the app's answers;
// a holder without them fails (MissingServiceError).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

class CardiogramScreenServices : public ServiceHolder<CardiogramScreenServices> {
 public:
  static constexpr const char* serviceName = "CardiogramScreenServices";

  using ResponseCompletion = std::function<void(const platform::Dictionary&)>;
  virtual ~CardiogramScreenServices() = default;

  // "/new-session/sivaro"; the completion gets the web service's answer on the main queue.
  virtual void requestSessionToken(ResponseCompletion completion) = 0;
  // The server error code to message key table.
  virtual std::map<std::string, std::string> errorCodes() = 0;
  // The localised message of a failed answer; none for a successful one.
  virtual std::optional<std::string> errorMessage(const platform::Dictionary& response) = 0;
  // After a cloud opt-in: the push token, the available tabs (with the ECG download restarted)
  // and the tab bar's items.
  virtual void cloudOptInCompleted() = 0;
};

}  // namespace vantaline
