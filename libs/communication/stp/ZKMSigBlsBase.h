// ZKMSigBlsBase: what the two blood-pressure drivers share (ZKMSigBls for the standard service,
// ZKMSigBlsK for the maker's). A read fetches the feature value, then subscribes to the
// measurement characteristic and hands each value to the driver, which turns it into readings for
// its listener. A driver never ends a read with success itself: readings keep coming while the
// link lasts. Any failure ends the read with onFinish(false).
//
// Driver (the class derived from this one) gives its log tag (also its description) and its
// service and characteristic UUIDs to the constructor, and takes each measurement value in
// onMeasurementValue.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/foundation/Data.h"
#include "stp/ZKMSigBase.h"

namespace velmo {

// The listener of a blood-pressure read: each reading, as the parsed parts Parts, in onGet; the end
// of the read in onFinish.
template <typename... Parts>
class ZKMBlsListener {
 public:
  virtual ~ZKMBlsListener() = default;
  virtual void onGet(const std::shared_ptr<Parts>&... parts) = 0;
  virtual void onFinish(bool result) = 0;
};

template <typename Driver, typename FeatureAnalyzer, typename Listener>
class ZKMSigBlsBase : public ZKMSigBase {
 public:
  static constexpr uint64_t STATE_IDLE = 0;
  static constexpr uint64_t STATE_READING_FEATURE = 1;
  // The state a read enters once the feature is in.
  static constexpr uint64_t STATE_AFTER_FEATURE = 2;

  // create() also switches the measurement subscription off.
  static std::shared_ptr<Driver> create(std::shared_ptr<ZKMBleGattInterface> gattInterface);

  // False when busy or when the feature read could not be sent.
  bool getMeasurement(std::shared_ptr<Listener> listener);
  bool requestFeature();
  bool enableMeasurement(bool enable);

  void onFeature(const std::shared_ptr<FeatureAnalyzer>& feature, bool isSuccess);
  void callOnFinish(bool result);

  uint64_t mProcessState();
  std::shared_ptr<FeatureAnalyzer> mFeature();
  std::shared_ptr<Listener> mMeasurementListener();

  std::string description() const override { return mTag_; }

 protected:
  ZKMSigBlsBase(std::shared_ptr<ZKMBleGattInterface> gattInterface,
                const char* tag,
                const std::string& serviceUuid,
                const std::string& featureUuid,
                const std::string& measurementUuid);

  const char* const mTag_;
  const platform::bluetooth::BluetoothUUID mServiceUuid_;
  const platform::bluetooth::BluetoothUUID mFeatureUuid_;
  const platform::bluetooth::BluetoothUUID mMeasurementUuid_;
  std::shared_ptr<Listener> mMeasurementListener_;
  std::shared_ptr<FeatureAnalyzer> mFeature_;
  uint64_t mProcessState_ = STATE_IDLE;
};

}  // namespace velmo
