// ZQAssert: the kit's assertion report. A caller that meets a condition it should never meet
// reports it here with its function, line and message, and goes on along its fallback path: the
// report has no effect and never stops the program.
#pragma once

#include <cstdint>
#include <string_view>

namespace ritmova {

class ZQAssert {
 public:
  // assertForFalseCondition:prettyFunction:line:message:. The message is built by the caller.
  static void assertForFalseCondition(bool condition,
                                      const char* prettyFunction,
                                      int64_t line,
                                      std::string_view message);
};

}  // namespace ritmova
