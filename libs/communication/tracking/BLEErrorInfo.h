// BLEErrorInfo: the Bluetooth core's result object. Besides its code it carries the session's
// tracking record (comTracking), into which each layer puts its part when the session ends, and
// sends that record as telemetry when asked and when tracking is enabled. Made from a platform
// error, its code names the error's source: 0x00000011 in the high half and the platform code in
// the low half for a Bluetooth stack error, 0x00000012 for an attribute-protocol error, and
// 0x00000010FFFFFFFF for any other domain. A platform code whose low half is 0 becomes
// 0xFFFFFFFF there, so that a failure never reads as a success.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "api/ErrorInfo.h"
#include "platform/bluetooth/BluetoothError.h"
#include "tracking/BQRecord.h"
#include "tracking/BigQuerySendResult.h"

namespace velmo {

class BLEErrorInfo : public ErrorInfo {
 public:
  static constexpr const char* BluetoothErrorDomain = platform::bluetooth::BluetoothErrorDomain;
  static constexpr const char* ATTErrorDomain = platform::bluetooth::ATTErrorDomain;

  // The telemetry client's insert operation: project, data set, table, record, callback, user id
  // and password; true when the record was taken.
  using Inserter = std::function<bool(const std::string& project,
                                      const std::string& dataSet,
                                      const std::string& table,
                                      std::shared_ptr<BQRecord> record,
                                      std::shared_ptr<BQInsertCallback> callback,
                                      const std::string& userId,
                                      const std::string& password)>;

  // The given code, no error.
  explicit BLEErrorInfo(int64_t errorCode = 0);
  // The code and error of a platform error.
  explicit BLEErrorInfo(const platform::Error& error);

  // From the result's platform error when it has one, else from its code (0 for no result).
  static std::shared_ptr<BLEErrorInfo> makeErrorInfo(const std::shared_ptr<ErrorInfo>& errorInfo);
  static std::shared_ptr<BLEErrorInfo> makeErrorInfo(int64_t errorCode,
                                                     const std::optional<platform::Error>& error);
  // The code a platform error maps to in the Bluetooth core.
  static int64_t codeOfPlatformError(const platform::Error& error);

  // Class-level settings: the telemetry credentials that replace the ones a session passes (the
  // values are never logged), the upload URL template (handed to the telemetry client; empty
  // brings back the built-in one) and the tracking switch (default on).
  static void setTrackingUserInfo(std::string userId, std::string password);
  static void setTrackingURL(std::string url);
  static std::string trackingURL();
  static void setEnableTracking(bool enable);
  static bool isTrackingEnabled();
  // Where sendBigQuery hands its record in place of the telemetry client (BigQueryREST), when set.
  static void setInserter(Inserter inserter);

  void setComTracking(std::shared_ptr<BQRecord> value, std::string_view key) override;
  // When tracking is enabled, hands the tracking record to the telemetry client, with the stored
  // credentials when both are set and the given ones otherwise; when disabled, sends nothing.
  void sendBigQuery(std::string_view project,
                    std::string_view dataSet,
                    std::string_view table,
                    std::string_view userId,
                    std::string_view password) override;

  const std::shared_ptr<BQRecord>& comTracking() const;
  const std::shared_ptr<BigQuerySendResult>& bigQueryCallback() const;

 private:
  // The tracking record and the send result are made at their first use (most results are never
  // tracked or sent), once, under trackingMutex_; neither changes after that.
  mutable std::mutex trackingMutex_;
  mutable std::shared_ptr<BQRecord> comTracking_;
  mutable std::shared_ptr<BigQuerySendResult> bigQueryCallback_;
};

}  // namespace velmo
