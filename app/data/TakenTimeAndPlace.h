// stampTakenTimeAndPlace: what a reading just received from a device learns from the phone: its
// local date with the offset in force when it was taken (the one of its own moment when daylight
// saving then differed from now) and the user's known location.
#pragma once

#include <string>

#include "base/TimeZoneOffset.h"
#include "base/UserLocation.h"

namespace vantaline {

// The local date alone, for readings that keep no place.
template <class Reading>
void stampTakenTime(Reading& reading) {
  reading.updateMeasurementLocalDate();
  if (auto offset = timeZoneOffset(reading.startDate())) {
    reading.setTimeZone(std::to_string(*offset));
    reading.updateMeasurementLocalDate();
  }
}

template <class Reading>
void stampTakenTimeAndPlace(Reading& reading) {
  stampTakenTime(reading);
  if (auto location = knownUserLocation()) {
    reading.setLatitude(location->latitude);
    reading.setLongitude(location->longitude);
    reading.setZipCode(location->postal);
  }
}

}  // namespace vantaline
