// PropertyList: XML property lists to and from Value.
// The document is <plist version="1.0"> holding one of dict, array, string, integer, real, true,
// false, date and data, and each kind comes back as it went in: integer stays an integer (signed,
// or unsigned above the signed range, written exactly), real stays a double, true/false stay
// bools, date stays a date and data stays bytes. Dictionary keys keep their order on read and
// write. Dates are written in UTC as "yyyy-MM-ddTHH:mm:ssZ", so fractions of a second are dropped
// (rounded down); data is base64. The null object, absent values and objects have no property-list
// form and are refused. Errors are in NSCocoaErrorDomain: 3840 for a document that cannot be read,
// 3852 for a value that cannot be written; a file that cannot be opened answers the file error.
#pragma once

#include <filesystem>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {

class PropertyList {
 public:
  static constexpr const char* ErrorDomain = "NSCocoaErrorDomain";
  static constexpr int64_t ReadCorruptError = 3840;
  static constexpr int64_t WriteInvalidError = 3852;
  // Nesting deeper than this is refused, so hostile input cannot exhaust the stack.
  static constexpr size_t MaximumDepth = 512;

  static Result<Value> parse(const Data& xml);
  static Result<Value> parseFile(const std::filesystem::path& path);
  static Result<Data> serializeXML(const Value& value);
};

}  // namespace platform
