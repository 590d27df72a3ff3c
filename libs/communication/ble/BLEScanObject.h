// BLEScanObject: one scan request, and (class operations) the registry of every request that
// shares the library's one platform scan. The registry matches each advertisement against every
// request, hands each match to the request's listener with the device session for the peripheral
// (one session object per peripheral, so all matching listeners get the same one), times requests
// out, ends them with a code when they are stopped, and counts advertisements per device for the
// periodic scan report. Listener calls run on the serial queue "ON_SCAN_HANDLER" in the order the
// registry made them, so a listener's end notice comes after all its matches; time-outs fire on
// "SCAN_TIMEOUT_HANDLER". Registry operations take turns under one class lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ble/BLEOnScanListener.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Value.h"

namespace platform {
class DispatchQueue;
class DispatchWorkItem;
}  // namespace platform
namespace platform::bluetooth {
class Peripheral;
}

namespace velmo {

class BLEScanObject : public platform::Object, public std::enable_shared_from_this<BLEScanObject> {
 public:
  using TimeoutCallback = std::function<void(const std::shared_ptr<BLEOnScanListener>& listener,
                                             const std::shared_ptr<BLEScanObject>& request)>;

  // Registry (class operations).

  // Replaces the listener's request (without an end notice for the old one) by a new one, whose
  // time-out (ms; 0 none) calls `timeoutCallback` with the listener and the request.
  static void addBLEScanObject(const std::shared_ptr<BLEOnScanListener>& listener,
                               const std::optional<std::vector<std::string>>& uuids,
                               const std::optional<std::vector<std::string>>& localNames,
                               int64_t timeoutMsec,
                               TimeoutCallback timeoutCallback);
  // Ends the listener's request with the code (the listener gets its end notice even when it had
  // no request); nullptr ends every request.
  static void removeBLEScanObject(const std::shared_ptr<BLEOnScanListener>& listener,
                                  int64_t errorCode);
  // Ends the listener's request only if it is still `target`.
  static void removeBLEScanObject(const std::shared_ptr<BLEOnScanListener>& listener,
                                  const std::shared_ptr<BLEScanObject>& target,
                                  int64_t errorCode);
  static bool hasScanObject();
  // Counts the advertisement and hands it to every request it matches; true when one matched.
  // `scanRecord` is the platform's advertisement data (absent: none was received).
  static bool deviceConfirm(const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
                            int64_t rssi,
                            const platform::Value& scanRecord);
  // Logs "<id>/<count>,..." followed by "<<Adv:<total>/Device:<devices>>>" at info level, clears
  // the counts and returns the text.
  static std::string outputScanReport();

  static std::shared_ptr<platform::DispatchQueue> getTimeoutHandler();
  static std::shared_ptr<platform::DispatchQueue> getOnScanHandler();

  // One request.

  // Local names are compiled as ICU regular expressions; one
  // that does not compile is skipped.
  BLEScanObject(std::shared_ptr<BLEOnScanListener> listener,
                std::optional<std::vector<std::string>> uuids,
                const std::optional<std::vector<std::string>>& localNames);
  ~BLEScanObject() override;

  // Whether the request wants the device (identifier in upper case, local name or "").
  bool deviceConfirm(const std::string& upperUuid, const std::string& localName) const;
  void startTimeout(int64_t timeoutMsec, TimeoutCallback timeoutCallback);
  void stopTimeout();
  const std::shared_ptr<BLEOnScanListener>& getScanListener() const { return mBLEOnScanListener_; }
  const std::optional<std::vector<std::string>>& mUuids() const { return mUuids_; }
  const std::optional<std::vector<platform::Regex>>& mLocalNamePatterns() const {
    return mLocalNamePatterns_;
  }

  std::string description() const override { return "<BLEScanObject>"; }

 private:
  std::shared_ptr<BLEOnScanListener> mBLEOnScanListener_;
  std::optional<std::vector<std::string>> mUuids_;
  std::optional<std::vector<platform::Regex>> mLocalNamePatterns_;
  mutable std::mutex timeoutMutex_;
  std::shared_ptr<platform::DispatchWorkItem> mTimeoutTask_;
};

}  // namespace velmo
