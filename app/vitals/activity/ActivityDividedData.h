// ActivityDividedData: the divided data of an activity day.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class ActivityDividedData : public platform::db::Object {
 public:
  enum Field : size_t {
    kMeasurementDetails = 0,
  };

  static platform::db::SchemaPtr schema();
  ActivityDividedData() : Object(schema()) {}
  explicit ActivityDividedData(platform::db::Object object) : Object(std::move(object)) {}

  // The details, one integer list per division.
  std::vector<platform::db::Object> measurementDetails() const {
    return embeddedObjects(kMeasurementDetails);
  }
  void setMeasurementDetails(const std::vector<platform::db::Object>& v) {
    setEmbedded(kMeasurementDetails, v);
  }
};

}  // namespace vantaline
