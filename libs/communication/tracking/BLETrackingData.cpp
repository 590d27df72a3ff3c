#include "tracking/BLETrackingData.h"

#include "api/ErrorInfo.h"
#include "api/MBRTCommunicationLibrary.h"
#include "tracking/TrackingParameter.h"

namespace velmo {

BLETrackingData::BLETrackingData() : version(MBRTCommunicationLibrary::bleCoreVersion()) {}

void BLETrackingData::setParameterDictionary(const platform::Dictionary& parameters) {
  TrackingParameter::appendAll(param, parameters);
}

void BLETrackingData::setParameter(const platform::Value& value,
                                   std::optional<std::string_view> key) {
  if (auto record = TrackingParameter::make(value, key))
    param.push_back(std::move(record));
}

}  // namespace velmo
