// The state machine's issue results under short names, for the machine tests.
#pragma once

#include <cstdint>

#include "statemachine/StateMachine.h"

namespace velmo::testing {

inline constexpr int64_t kSuccess = StateMachine::ISSUE_RESULT_SUCCESS();
inline constexpr int64_t kIgnore = StateMachine::ISSUE_RESULT_IGNORE();
inline constexpr int64_t kDeadlock = StateMachine::ISSUE_RESULT_DEADLCK_OCCUR();
inline constexpr int64_t kAbnormal = StateMachine::ISSUE_RESULT_ABNORMAL_STATE();

}  // namespace velmo::testing
