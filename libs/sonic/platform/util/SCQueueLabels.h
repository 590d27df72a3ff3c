// The labels of sonolink's dispatch queues: one reverse-domain prefix for all of them.
#pragma once

#include <string>

namespace sonolink {

inline constexpr const char* SC_QUEUE_LABEL_PREFIX = "com.velmohealthcare.sonolink";

// The prefix followed by the suffix (".sclib.AudioQueueThread").
inline std::string scQueueLabel(const std::string& suffix) {
  return SC_QUEUE_LABEL_PREFIX + suffix;
}

}  // namespace sonolink
