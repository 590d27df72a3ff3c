/*
 * Both helpers fill the status directly and borrow the message pointer.
 */
#include "pulsor-ai/utils/Status.h"

namespace ritmova::zq {

Status makeStatus(Status::Code code, const char* message) {
  return Status{code, message};
}

Status OKStatus() {
  return Status{Status::OK, nullptr};
}

}  // namespace ritmova::zq
