// requiredOutlet: an interface reference a screen or view cannot work without. A missing one is a
// programming error: an "NSInternalInconsistencyException" naming the owner and the outlet.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Error.h"

namespace vantaline {

template <class T>
T& requiredOutlet(const std::shared_ptr<T>& outlet, const char* owner, const char* name) {
  if (!outlet)
    throw platform::Exception("NSInternalInconsistencyException",
                              std::string(owner) + ": the outlet " + name + " is not connected");
  return *outlet;
}

}  // namespace vantaline
