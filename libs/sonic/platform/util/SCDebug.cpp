/*
 * Asks the platform's Device for the resident memory; a failed read is logged with its error code
 * as text and becomes a plain 0.
 */
#include "platform/util/SCDebug.h"

#include <cstring>

#include "core/util/log/Log.h"
#include "platform/app/Device.h"
#include "platform/util/log/SCLog.h"

namespace sonolink {

uint64_t SCDebug::getAppMemory() {
  auto bytes = ::platform::Device::residentMemoryBytes();
  if (!bytes) {
    SCLog::log(Log::ERROR, "SCDebug", "%s(): Error in task_info: %s", "getAppMemory",
               std::strerror(static_cast<int>(bytes.error().code())));
    return 0;
  }
  return *bytes;
}

}  // namespace sonolink
