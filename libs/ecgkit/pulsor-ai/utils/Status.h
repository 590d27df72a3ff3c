// Status: how every fallible operation of the analysis library reports its outcome: a code and,
// for a failure, a message. The message is always a literal of the code that made the status;
// a status never owns or copies it.
#pragma once

#include <cstdint>

namespace ritmova::zq {

struct Status {
  enum Code : int32_t {
    OK = 0,
    INPUT_ERROR = 1,
    TOO_SHORT = 2,
    TOO_LONG = 3,
    INTERNAL_ERROR = 4,
  };

  Code code = OK;
  const char* message = nullptr;  // null for success
};

// {code, message}, the pointer kept as given.
Status makeStatus(Status::Code code, const char* message);
// {OK, null}.
Status OKStatus();

}  // namespace ritmova::zq
