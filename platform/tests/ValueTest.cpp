#include <gtest/gtest.h>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

using platform::Value;

TEST(Value, KindsAreKept) {
  EXPECT_EQ(Value(1).kind(), Value::Kind::Int);
  EXPECT_EQ(Value(1u).kind(), Value::Kind::UInt);
  EXPECT_EQ(Value(true).kind(), Value::Kind::Bool);
  EXPECT_EQ(Value(1.5).kind(), Value::Kind::Double);
  EXPECT_EQ(Value("x").kind(), Value::Kind::String);
  EXPECT_EQ(Value().kind(), Value::Kind::Absent);
  EXPECT_EQ(Value::null().kind(), Value::Kind::Null);
}
