// The parts of the older app's data framework that the migration talks to. The framework itself is
// closed and not part of this system: VitalDataHelper forwards to a backend installed like a
// platform backend (a simulated one in tests); without one every request is refused and the
// migration fails cleanly. Every request answers at once with 0 (accepted, an answer follows on a
// thread of the backend's choosing) or another number (refused, no answer follows).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// One paired device of the older app.
class DeviceData : public platform::Object {
 public:
  explicit DeviceData(std::string deviceType) : deviceType(std::move(deviceType)) {}
  std::string deviceType;
  std::string description() const override { return "<DeviceData " + deviceType + ">"; }
};

// One measured value of the older app (a blood-pressure reading is three: systolic, diastolic,
// pulse). The values of one reading share start time, serial id and sequence number.
struct VitalDataForMigration {
  // Seconds since 1970 as the framework gives them; the migration overwrites it with milliseconds.
  double startDate = 0;
  std::string deviceType;
  std::optional<std::string> serialId;
  int64_t sequenceNo = 0;
  // A time-zone identifier.
  std::string timeZone;
  uint32_t indexId = 0;
  // value = measurement x 10^exponent
  int64_t measurement = 0;
  int32_t exponent = 0;
  // 0x3000: degrees Celsius.
  uint32_t unit = 0;
};

// The selection of a request: index ids (counting only), device types ("MBRT" for entries made by
// hand), values to skip, the page size and the sort order.
class Condition {
 public:
  void setIndexes(std::vector<uint32_t> indexes) { indexes_ = std::move(indexes); }
  void setDeviceTypes(std::vector<std::string> types) { deviceTypes_ = std::move(types); }
  void setOffset(int64_t offset) { offset_ = offset; }
  void setLimit(int64_t limit) { limit_ = limit; }
  void setSortOrder(int64_t order) { sortOrder_ = order; }
  const std::vector<uint32_t>& indexes() const { return indexes_; }
  const std::vector<std::string>& deviceTypes() const { return deviceTypes_; }
  int64_t offset() const { return offset_; }
  int64_t limit() const { return limit_; }
  int64_t sortOrder() const { return sortOrder_; }

 private:
  std::vector<uint32_t> indexes_;
  std::vector<std::string> deviceTypes_;
  int64_t offset_ = 0;
  int64_t limit_ = 0;
  int64_t sortOrder_ = 0;
};

// The framework's completed-callback of its data requests; every answer is optional.
class MBRTOnGetVitalDataCompletedDelegate {
 public:
  virtual ~MBRTOnGetVitalDataCompletedDelegate() = default;
  // The device request's answer: an array of DeviceData objects or nothing, and an error or
  // nothing (an error whose code is 0 counts as none).
  virtual void onGetDeviceDataCompleted(const platform::Value& deviceList,
                                        const std::optional<platform::Error>& error) {
    (void)deviceList;
    (void)error;
  }
  // The count request's answer.
  virtual void onGetVitalDataCountForMigrationCompleted(
      int64_t count,
      const std::optional<platform::Error>& error) {
    (void)count;
    (void)error;
  }
  // The page request's answer: the values, or none (not even an empty list).
  virtual void onGetVitalDataForMigrationCompleted(
      const std::optional<std::vector<VitalDataForMigration>>& values,
      const std::optional<platform::Error>& error) {
    (void)values;
    (void)error;
  }
};

// What answers the framework's requests. The receiver is held weakly: an answer for a receiver
// that is gone is dropped.
class VitalDataBackend {
 public:
  virtual ~VitalDataBackend() = default;
  virtual int getDeviceData(const std::string& applicationId,
                            std::weak_ptr<MBRTOnGetVitalDataCompletedDelegate> receiver) = 0;
  virtual int getVitalDataCount(const std::string& applicationId,
                                const Condition& condition,
                                std::weak_ptr<MBRTOnGetVitalDataCompletedDelegate> receiver) = 0;
  virtual int getVitalData(const std::string& applicationId,
                           const Condition& condition,
                           std::weak_ptr<MBRTOnGetVitalDataCompletedDelegate> receiver) = 0;
};

// The framework's entry points.
class VitalDataHelper {
 public:
  // The result of a request refused because no framework is installed.
  static constexpr int notAvailable = -1;

  static void setBackend(std::shared_ptr<VitalDataBackend> backend) {
    holder() = std::move(backend);
  }
  static std::shared_ptr<VitalDataBackend> backend() { return holder(); }

  static int getDeviceData(const std::string& applicationId,
                           std::weak_ptr<MBRTOnGetVitalDataCompletedDelegate> receiver) {
    auto installed = holder();
    return installed ? installed->getDeviceData(applicationId, std::move(receiver)) : notAvailable;
  }
  static int getVitalDataCountForMigration(
      const std::string& applicationId,
      const Condition& condition,
      std::weak_ptr<MBRTOnGetVitalDataCompletedDelegate> receiver) {
    auto installed = holder();
    return installed ? installed->getVitalDataCount(applicationId, condition, std::move(receiver))
                     : notAvailable;
  }
  static int getVitalDataForMigration(const std::string& applicationId,
                                      const Condition& condition,
                                      std::weak_ptr<MBRTOnGetVitalDataCompletedDelegate> receiver) {
    auto installed = holder();
    return installed ? installed->getVitalData(applicationId, condition, std::move(receiver))
                     : notAvailable;
  }

 private:
  static std::shared_ptr<VitalDataBackend>& holder() {
    static std::shared_ptr<VitalDataBackend> installed;
    return installed;
  }
};

}  // namespace vantaline
