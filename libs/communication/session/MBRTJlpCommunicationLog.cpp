#include "session/MBRTJlpCommunicationLog.h"

#include "api/MBRTDevice.h"
#include "platform/dispatch/Clock.h"
#include "session/QMVCommunicationLog.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

void MBRTJlpCommunicationLog::sendCommunicateLog(
    const platform::Data& packet,
    std::optional<platform::Date> communicationStartTime,
    const std::weak_ptr<MBRTOnGetCommunicateLogCallback>& receiver,
    const std::function<void(std::function<void()>)>& post) {
  // A receiver that is gone (or was never set) stays gone: nothing is made or queued for it.
  if (receiver.expired())
    return;
  auto entry = std::make_shared<QMVCommunicationLog>(0, packet, communicationStartTime,
                                                     platform::Clock::now());
  if (!post)
    return;
  post([entry, receiver] {
    auto target = receiver.lock();
    if (!target) {
      MBRTDebugLog::v("MBRTJlpDevice", "sendCommunicateLog", DebugLog::KIND_MESSAGE,
                      {"callback is null."});
      return;
    }
    target->onGetCommunicateLog(entry);
  });
}

}  // namespace velmo
