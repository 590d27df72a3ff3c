#include "tracking/ZKMTrackingData.h"

#include "api/MBRTCommunicationLibrary.h"
#include "tracking/TrackingParameter.h"

namespace velmo {

ZKMTrackingData::ZKMTrackingData() : version(MBRTCommunicationLibrary::deviceAccessVersion()) {}

void ZKMTrackingData::setParameterDictionary(const platform::Dictionary& parameters) {
  TrackingParameter::appendAll(param, parameters);
}

void ZKMTrackingData::setParameter(const platform::Value& value,
                                   std::optional<std::string_view> key) {
  if (auto record = TrackingParameter::make(value, key))
    param.push_back(std::move(record));
}

}  // namespace velmo
