// MBRTJlpCommunicationLog: hands the packets of a proprietary-mode session to the application's
// communication-log receiver. Each packet becomes a QMVCommunicationLog (user id 0, the session's
// communication start time, the current time) made when the packet is logged and delivered on the
// session's handler queue, so the receiver sees packets one at a time in the order logged: for one
// answered command the request packet, then the answer packet.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"

namespace velmo {

class MBRTOnGetCommunicateLogCallback;

class MBRTJlpCommunicationLog {
 public:
  // The receiver is taken now (held weakly); post queues a block on the
  // session's handler queue. A receiver that is gone gets nothing.
  static void sendCommunicateLog(const platform::Data& packet,
                                 std::optional<platform::Date> communicationStartTime,
                                 const std::weak_ptr<MBRTOnGetCommunicateLogCallback>& receiver,
                                 const std::function<void(std::function<void()>)>& post);
};

}  // namespace velmo
