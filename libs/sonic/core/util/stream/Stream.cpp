/*
 * Logs each stage's destruction with its address and renders thread identifiers through their
 * stream output operator.
 */
#include "core/util/stream/Stream.h"

#include <sstream>

#include "core/util/log/Log.h"

namespace sonolink {

Stream::~Stream() {
  Log::i("Stream", "destructor: %p", static_cast<const void*>(this));
}

std::string Stream::threadText(std::thread::id id) {
  std::ostringstream text;
  text << id;
  return text.str();
}

}  // namespace sonolink
