// HistoricInsightServices: what the historic insights screen asks of the layers above it: the
// historical-insights request, the error table's text of a failed answer, whether the user's
// insights are offered, and whether the side menu was opened over the tab bar's disabled
// position. The composition root installs the app's answers; a holder without them fails
// (MissingServiceError).
#pragma once

#include <optional>
#include <string>

#include "network/ProfileRequestType.h"
#include "network/RequestPerformer.h"
#include "platform/foundation/Value.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

class HistoricInsightServices : public ServiceHolder<HistoricInsightServices> {
 public:
  static constexpr const char* serviceName = "HistoricInsightServices";

  virtual ~HistoricInsightServices() = default;
  // Sends the request on a new web service; the completion gets the answer on the main queue.
  virtual void performProfileRequest(const ProfileRequestType& request,
                                     ResponseCompletion completion) = 0;
  // The user's text of a failed answer's error code; none when the table has none.
  virtual std::optional<std::string> localizedErrorMessage(
      const platform::Dictionary& response) = 0;
  virtual bool isInsightAvailable() = 0;
  // The key window's root is the dashboard tab bar and the menu was opened from its disabled
  // position.
  virtual bool isMenuOpenedFromDisabledTab() = 0;
};

}  // namespace vantaline
