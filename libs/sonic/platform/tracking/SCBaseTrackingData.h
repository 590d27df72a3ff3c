// SCBaseTrackingData: the base of the reception tracking record's classes. Each class lists its
// properties in declaration order with their declared type ("NSString", "NSDate", "NSArray", a
// record class's name, or a number's type letter: "q" signed and "Q" unsigned 64-bit, "d" double,
// "B" boolean) and value; toBQRecord turns them, in that order, into a telemetry record keyed by
// the properties' names:
//   NSArray: nothing when missing or empty; a list of doubles when the first element is a double,
//     a list of texts when it is text; nothing otherwise;
//   B, q and Q, d: the number; NSDecimalNumber: the decimal; NSDate: the time stamp (seconds cut
//   to milliseconds); NSString: whatever the property holds (a text, or the error detail's number
//   or object; the request formatter keeps texts and numbers only);
//   anything else: the nested record's own toBQRecord when the value is a tracking record.
// A value that is missing leaves its key out; numbers are always present.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/tracking/SCBigQueryREST.h"

namespace sonolink {

struct SCTrackingProperty {
  std::string name;
  // The declared type text.
  std::string type;
  platform::Value value;
};

class SCBaseTrackingData : public platform::Object {
 public:
  // The properties of the object's own class, in declaration order.
  virtual std::vector<SCTrackingProperty> properties() const = 0;

  std::shared_ptr<SCBQRecord> toBQRecord() const;
  static const std::string& getPropertyType(const SCTrackingProperty& property) {
    return property.type;
  }
};

}  // namespace sonolink
