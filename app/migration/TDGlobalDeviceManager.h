// TDGlobalDeviceManager: receives the older app's list of paired devices during the migration. It
// keeps their device types, adds "MBRT" (the type under which the older app keeps readings entered
// by hand) and tells the migration, through getDeviceCompletionBlock, that the device step is done.
// The migration then asks it for the device types of each kind of vital through its mapper.
// A failed read is reported once, as a failure, and changes nothing.
// The callback runs on the thread the framework delivers it on and calls the completion there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/VitalDataCategory.h"
#include "migration/TDGlobalDeviceMapper.h"
#include "migration/TandryWrapper.h"

namespace vantaline {

class TDGlobalDeviceManager : public MBRTOnGetVitalDataCompletedDelegate {
 public:
  using Completion = std::function<void(const std::optional<platform::Error>&)>;

  TDGlobalDeviceManager() = default;

  const std::vector<std::string>& allDevices() const { return allDevices_; }
  // Set by the migration before each device request; it stays set after it has been called.
  const Completion& getDeviceCompletionBlock() const { return getDeviceCompletionBlock_; }
  void setGetDeviceCompletionBlock(Completion completion) {
    getDeviceCompletionBlock_ = std::move(completion);
  }
  TDGlobalDeviceMapper& deviceMapper() { return deviceMapper_; }
  const TDGlobalDeviceMapper& deviceMapper() const { return deviceMapper_; }

  void onGetDeviceDataCompleted(const platform::Value& deviceList,
                                const std::optional<platform::Error>& error) override;

  // The mapper's blood-pressure, weight, thermometer and pulse-oximeter lists joined in that
  // order, duplicates kept.
  std::vector<std::string> allSupportedDevices() const;
  // The mapper's list for a kind of vital; empty for kinds without one.
  std::vector<std::string> devices(VitalDataCategory category) const;

 private:
  std::vector<std::string> allDevices_;
  Completion getDeviceCompletionBlock_;
  TDGlobalDeviceMapper deviceMapper_;
};

}  // namespace vantaline
