/*
 * Lists each tracking class's properties as name, declared type and value for toBQRecord. The
 * names become the keys of the uploaded record, and the type texts must match the branches there.
 * A new field is therefore sent only once it is listed here.
 */
#include "platform/tracking/SCTrackingData.h"

namespace sonolink {

namespace trackingvalues {

// A null pointer becomes an empty value, so its key is left out. The cast to Object is undone in
// toBQRecord, which asks for the tracking class again.
platform::Value nested(const std::shared_ptr<SCBaseTrackingData>& record) {
  return record ? platform::Value(std::static_pointer_cast<platform::Object>(record))
                : platform::Value();
}

}  // namespace trackingvalues

std::vector<SCTrackingProperty> SCDevice::properties() const {
  return {{"model", "q", platform::Value(model)}};
}

std::vector<SCTrackingProperty> SCTime::properties() const {
  return {
      {"timeStamp", "NSDate", timeStamp ? platform::Value(*timeStamp) : platform::Value()},
      {"commMs", "Q", platform::Value(commMs)},
  };
}

std::vector<SCTrackingProperty> SCResult::properties() const {
  return {
      {"status", "NSString", status ? platform::Value(*status) : platform::Value()},
      {"errorCode", "q", platform::Value(errorCode)},
      {"errorDetail", "NSString", errorDetail},
  };
}

std::vector<SCTrackingProperty> SCThermometerSignal::properties() const {
  platform::Value list;
  // The elements are doubles, so toBQRecord takes the list as numbers. An absent signal and an
  // empty one both leave the key out.
  if (signal)
    list = platform::Value(platform::Array(signal->begin(), signal->end()));
  return {
      {"freq", "d", platform::Value(freq)},
      {"level", "d", platform::Value(level)},
      {"signal", "NSArray", list},
  };
}

// The class names given as types match no branch in toBQRecord, which is what leads these values
// to its nested case.
std::vector<SCTrackingProperty> SCSonic::properties() const {
  return {
      {"version", "NSString", platform::Value(version)},
      {"device", "SCDevice", trackingvalues::nested(device)},
      {"time", "SCTime", trackingvalues::nested(time)},
      {"result", "SCResult", trackingvalues::nested(result)},
      {"thermometerSignal", "SCThermometerSignal", trackingvalues::nested(thermometerSignal)},
  };
}

std::vector<SCTrackingProperty> SCTrackingData::properties() const {
  return {{"sonic", "SCSonic", trackingvalues::nested(sonic)}};
}

}  // namespace sonolink
