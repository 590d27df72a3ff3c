// DeviceMatrix: which vitals each device family delivers, read once from a JSON file of the app's
// resources (a top-level object whose "DEVICES" object holds one object of flags per family). The
// daily overview asks it which vitals the user's paired device families support.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "vitals/activity/VelmoDevice.h"

namespace vantaline {

// The families of the matrix, each absent unless its member is an object.
struct Devices {
  // From the "DEVICES" object: "KV", "BCM", "DUETRA", "EKG", "BP", "NONE", "THERMOMETER",
  // "OXIMETER", "WEIGHT_SCALE".
  explicit Devices(const platform::Dictionary& dictionary);

  std::optional<VelmoDevice> kv;
  std::optional<VelmoDevice> bcm;
  std::optional<VelmoDevice> duetra;
  std::optional<VelmoDevice> ekg;
  std::optional<VelmoDevice> bp;
  std::optional<VelmoDevice> none;
  std::optional<VelmoDevice> thermometer;
  std::optional<VelmoDevice> oximeter;
  std::optional<VelmoDevice> weightScale;
};

class DeviceMatrix {
 public:
  // The extension the JSON resources of the app are looked up with.
  static constexpr const char* jsonFileExtension = "json";

  explicit DeviceMatrix(std::string deviceMatrixTextFile)
      : deviceMatrixTextFile(std::move(deviceMatrixTextFile)) {}

  // The resource name of the matrix file ("DeviceMatrix" for the app's matrix).
  const std::string deviceMatrixTextFile;

  // The parsed matrix; absent when the file is missing, unreadable, not a JSON object or without
  // a "DEVICES" object. Loaded at the first call only: a failed load is not tried again.
  std::optional<Devices> devices();

 private:
  std::once_flag loaded_;
  std::optional<Devices> devices_;
};

}  // namespace vantaline
