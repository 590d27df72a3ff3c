// Json: the bridge between JSON text and Value, lossless for the kinds JSON has.
// Reading keeps what the text says: integers stay integers (signed when they fit 64 bits signed,
// unsigned above that), numbers written with a fraction or exponent stay doubles (1.0 reads as a
// double), true and false stay bools, null becomes the null object and object members keep their
// order. A scalar is accepted at the top level. Writing is the reverse; data, dates, objects,
// absent values and non-finite doubles have no JSON form and are refused with an error in
// NSCocoaErrorDomain, code 3840, never written as something else.
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {

struct JsonWritingOptions {
  // Line breaks and two-space indentation instead of the compact form.
  bool prettyPrinted = false;
  // Object members in byte order of their keys instead of insertion order.
  bool sortedKeys = false;
};

class Json {
 public:
  static constexpr const char* ErrorDomain = "NSCocoaErrorDomain";
  static constexpr int64_t ErrorCode = 3840;
  // The user-info key of a parse error that holds the byte offset where reading stopped.
  static constexpr const char* ErrorIndexKey = "NSJSONSerializationErrorIndex";
  // Nesting deeper than this is refused, so hostile input cannot exhaust the stack.
  static constexpr size_t MaximumDepth = 512;

  static Result<Value> parse(std::string_view text);
  static Result<std::string> serialize(const Value& value, JsonWritingOptions options = {});
};

}  // namespace platform
