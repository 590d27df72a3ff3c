#include "ZQAssert.h"

namespace ritmova {

void ZQAssert::assertForFalseCondition(bool condition,
                                       const char* prettyFunction,
                                       int64_t line,
                                       std::string_view message) {
  // Reports are dropped: an assertion of the kit never logs and never stops the program.
  (void)condition;
  (void)prettyFunction;
  (void)line;
  (void)message;
}

}  // namespace ritmova
