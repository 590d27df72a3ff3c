// The reception tracking record: one SCTrackingData per reception, a complete tree when made.
//   sonic: version (text, "" when made), device (model), time (timeStamp: when the reception
//   started; commMs: how long it lasted), result (status "success", "error" or "cancel"; errorCode
//   the folded receiver code; errorDetail the error's detail), thermometerSignal (freq Hz, level
//   dB, signal: the latest tone measurements, three numbers each).
// The receiver creates it at start, the delivery of readings and errors fills it, the stop
// converts it (toBQRecord) and sends it. Whoever changes or converts a record holds its lock().
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "platform/tracking/SCBaseTrackingData.h"

namespace sonolink {

class SCDevice : public SCBaseTrackingData {
 public:
  int64_t model = 0;
  std::vector<SCTrackingProperty> properties() const override;
};

class SCTime : public SCBaseTrackingData {
 public:
  std::optional<platform::Date> timeStamp;
  uint64_t commMs = 0;
  std::vector<SCTrackingProperty> properties() const override;
};

class SCResult : public SCBaseTrackingData {
 public:
  std::optional<std::string> status;
  int64_t errorCode = 0;
  // Declared as text; holds the detail as the error delivery gives it (absent when none).
  platform::Value errorDetail;
  std::vector<SCTrackingProperty> properties() const override;
};

class SCThermometerSignal : public SCBaseTrackingData {
 public:
  double freq = 0;
  double level = 0;
  std::optional<std::vector<double>> signal;
  std::vector<SCTrackingProperty> properties() const override;
};

class SCSonic : public SCBaseTrackingData {
 public:
  std::string version;
  std::shared_ptr<SCDevice> device = std::make_shared<SCDevice>();
  std::shared_ptr<SCTime> time = std::make_shared<SCTime>();
  std::shared_ptr<SCResult> result = std::make_shared<SCResult>();
  std::shared_ptr<SCThermometerSignal> thermometerSignal = std::make_shared<SCThermometerSignal>();
  std::vector<SCTrackingProperty> properties() const override;
};

class SCTrackingData : public SCBaseTrackingData {
 public:
  std::shared_ptr<SCSonic> sonic = std::make_shared<SCSonic>();
  std::vector<SCTrackingProperty> properties() const override;

  // The record's lock token.
  std::recursive_mutex& lock() const { return lock_; }

 private:
  mutable std::recursive_mutex lock_;
};

}  // namespace sonolink
