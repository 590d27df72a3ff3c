#include "session/QMVCommunicationLog.h"

#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

QMVCommunicationLog::QMVCommunicationLog()
    : QMVCommunicationLog(-1, std::nullopt, std::nullopt, std::nullopt) {}

QMVCommunicationLog::QMVCommunicationLog(int64_t userId_,
                                         std::optional<platform::Data> log_,
                                         std::optional<platform::Date> communicationStartTime_,
                                         std::optional<platform::Date> logAcquisitionTime_)
    : userId(userId_),
      log(std::move(log_)),
      communicationStartTime(communicationStartTime_),
      logAcquisitionTime(logAcquisitionTime_) {
  MBRTDebugLog::d("MBRTCommunicationLibrary", "QMVCommunicationLog", DebugLog::KIND_START_END);
}

}  // namespace velmo
