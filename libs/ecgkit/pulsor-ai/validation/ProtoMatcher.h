// The validation's message matcher: a computed protobuf message against an expected one held as
// protobuf text, floating-point fields within fraction and margin 1e-6 (NaN never matches NaN),
// every other field exactly, named fields optionally left out; the differences come back as
// text through a googletest match-result listener. Map fields are paired by key.
#pragma once

#include <gmock/gmock.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/field_comparator.h>
#include <google/protobuf/util/message_differencer.h>

#include <ostream>
#include <string>
#include <vector>

namespace ritmova::zq {

// A listener whose explanation goes to the stream handed to it.
class SimpleResultListener : public ::testing::MatchResultListener {
 public:
  explicit SimpleResultListener(std::ostream* stream) : ::testing::MatchResultListener(stream) {}
};

// Makes the differencer ignore the fields of the given full names ("package.Message.field");
// a name the descriptor's pool does not know is a non-fatal googletest failure
// (Field "<name>" was not found.) and the other names still apply.
void AddIgnoredFieldsToDifferencer(const google::protobuf::Descriptor* descriptor,
                                   const std::vector<std::string>& ignored_fields,
                                   google::protobuf::util::MessageDifferencer* differencer);

template <typename MessageType>
bool MatchProto(const MessageType& actual,
                const std::string& expected_text,
                const std::vector<std::string>& ignored_fields,
                google::protobuf::util::MessageDifferencer::Scope scope,
                ::testing::MatchResultListener* listener) {
  MessageType expected;
  if (!google::protobuf::TextFormat::ParseFromString(expected_text, &expected)) {
    *listener << "could not parse proto: <" << expected_text << ">";
    return false;
  }
  google::protobuf::util::DefaultFieldComparator comparator;
  comparator.set_float_comparison(google::protobuf::util::DefaultFieldComparator::APPROXIMATE);
  comparator.SetDefaultFractionAndMargin(1e-6, 1e-6);
  std::string report;
  bool match = false;
  {
    // The report is complete once the differencer (and its reporter) is gone.
    google::protobuf::util::MessageDifferencer differencer;
    differencer.set_field_comparator(&comparator);
    differencer.ReportDifferencesToString(&report);
    differencer.set_scope(scope);
    AddIgnoredFieldsToDifferencer(MessageType::descriptor(), ignored_fields, &differencer);
    match = differencer.Compare(expected, actual);
  }
  if (!match)
    *listener << report;
  return match;
}

class EqualsProtoMatcher {
 public:
  EqualsProtoMatcher(std::string expected_text,
                     google::protobuf::util::MessageDifferencer::Scope scope,
                     std::vector<std::string> ignored_fields)
      : expected_text_(std::move(expected_text)),
        scope_(scope),
        ignored_fields_(std::move(ignored_fields)) {}

  template <typename MessageType>
  bool MatchAndExplain(const MessageType& actual, ::testing::MatchResultListener* listener) const {
    return MatchProto(actual, expected_text_, ignored_fields_, scope_, listener);
  }
  void DescribeTo(std::ostream* os) const { *os << "equals to proto:\n" << expected_text_; }
  void DescribeNegationTo(std::ostream* os) const {
    *os << "is not equal to proto:\n" << expected_text_;
  }

 private:
  std::string expected_text_;
  google::protobuf::util::MessageDifferencer::Scope scope_;
  std::vector<std::string> ignored_fields_;
};

// The expected message as text, scope FULL, no ignored fields.
::testing::PolymorphicMatcher<EqualsProtoMatcher> EqualsProto(
    const google::protobuf::Message& expected);

}  // namespace ritmova::zq
