// QMVCommunicationLog: one packet of a proprietary-mode communication as the application receives
// it: the packet exactly as sent or received, the user id (0 for packets a session logs), when the
// session's access start was sent and when the packet was logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

namespace velmo {

class QMVCommunicationLog : public platform::Object {
 public:
  // User id -1, nothing else.
  QMVCommunicationLog();
  QMVCommunicationLog(int64_t userId,
                      std::optional<platform::Data> log,
                      std::optional<platform::Date> communicationStartTime,
                      std::optional<platform::Date> logAcquisitionTime);

  std::string description() const override { return "QMVCommunicationLog"; }

  int64_t userId = -1;
  std::optional<platform::Data> log;
  std::optional<platform::Date> communicationStartTime;
  std::optional<platform::Date> logAcquisitionTime;
};

}  // namespace velmo
