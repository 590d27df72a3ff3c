#include "tracking/MBRTTrackingData.h"

#include "tracking/TrackingParameter.h"

namespace velmo {

void MBRTTrackingData::setParameterDictionary(const platform::Dictionary& parameters) {
  TrackingParameter::appendAll(param, parameters);
}

void MBRTTrackingData::setParameter(const platform::Value& value,
                                    std::optional<std::string_view> key) {
  if (auto record = TrackingParameter::make(value, key))
    param.push_back(std::move(record));
}

}  // namespace velmo
