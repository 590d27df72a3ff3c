/*
 * Supplies the parts of the comparison that need no template: EqualsProto freezes an expected
 * message as text for a later match, and AddIgnoredFieldsToDifferencer resolves field names for
 * the differencer MatchProto builds.
 */
#include "pulsor-ai/validation/ProtoMatcher.h"

#include <gtest/gtest.h>

#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

void AddIgnoredFieldsToDifferencer(const google::protobuf::Descriptor* descriptor,
                                   const std::vector<std::string>& ignored_fields,
                                   google::protobuf::util::MessageDifferencer* differencer) {
  ZQ_CHECK(descriptor != nullptr);
  ZQ_CHECK(differencer != nullptr);
  // Searching the whole pool lets names refer to fields of nested or imported message types too.
  const google::protobuf::DescriptorPool* pool = descriptor->file()->pool();
  for (const std::string& name : ignored_fields) {
    if (const google::protobuf::FieldDescriptor* field = pool->FindFieldByName(name))
      differencer->IgnoreField(field);
    else
      ADD_FAILURE() << "Field \"" << name << "\" was not found.";
  }
}

::testing::PolymorphicMatcher<EqualsProtoMatcher> EqualsProto(
    const google::protobuf::Message& expected) {
  using google::protobuf::TextFormat;
  const google::protobuf::Message& expected_proto = expected;
  std::string expected_proto_str;
  // The matcher keeps this text, not a reference, so it may outlive expected.
  ZQ_CHECK(TextFormat::PrintToString(expected_proto, &expected_proto_str));
  return ::testing::MakePolymorphicMatcher(EqualsProtoMatcher(
      std::move(expected_proto_str), google::protobuf::util::MessageDifferencer::FULL, {}));
}

}  // namespace ritmova::zq
