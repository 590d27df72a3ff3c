// ErrorInfo: the library's result object. A signed 64-bit code whose high 32 bits name the layer
// that produced it and whose low 32 bits are the code within that layer; a low half of 0 is a
// success in every layer, so 0, 0x0000000100000000 and 0x0000000200000000 are all successes.
// It may carry the platform error the code came from. A failure that comes from a platform error
// never reads as a success: an error whose code has a zero low half is given the code of a
// platform error (0x00000010FFFFFFFF). The text form is "0x%016llX", which the application
// compares. Results are plain values: made by one thread, handed on, not changed afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"

namespace platform::telemetry {
class TelemetryRecord;
}

namespace velmo {

// A telemetry record (tracking/BQRecord.h inside the library).
using BQRecord = platform::telemetry::TelemetryRecord;

class ErrorInfo : public platform::Object {
 public:
  // Layers (the high half of a code).
  static constexpr int64_t LAYER_INTERFACE = 0x0000000000000000;
  static constexpr int64_t LAYER_DEVICE_ACCESS = 0x0000000100000000;
  static constexpr int64_t LAYER_BLE_CORE = 0x0000000200000000;
  static constexpr int64_t LAYER_LINK_RESPONSE = 0x0000000300000000;
  static constexpr int64_t LAYER_PLATFORM_ERROR = 0x0000001000000000;
  static constexpr int64_t LAYER_CB_ERROR = 0x0000001100000000;
  static constexpr int64_t LAYER_ATT_ERROR = 0x0000001200000000;
  // A platform error of a domain the library does not know, or one whose code reads as success.
  static constexpr int64_t PLATFORM_ERROR_CODE = 0x00000010FFFFFFFF;

  // The given code, no error.
  explicit ErrorInfo(int64_t errorCode = 0);
  // With an error, the code comes from the error and the error is kept; without one, the given
  // code.
  ErrorInfo(int64_t errorCode, std::optional<platform::Error> error);
  // The code comes from the error (0 when there is none) and the error is kept.
  explicit ErrorInfo(std::optional<platform::Error> error);
  ~ErrorInfo() override = default;

  static std::shared_ptr<ErrorInfo> make(int64_t errorCode) {
    return std::make_shared<ErrorInfo>(errorCode);
  }

  const std::string& TAG() const { return tag_; }
  int64_t errorCode() const { return errorCode_; }
  void setErrorCode(int64_t errorCode) { errorCode_ = errorCode; }
  const std::optional<platform::Error>& error() const { return error_; }
  void setError(std::optional<platform::Error> error) { error_ = std::move(error); }

  // YES when the low 32 bits of the code are 0, whatever the high half holds.
  bool isSuccess() const;
  // The code as "0x%016llX", for example "0x0000000200000016".
  std::string toString() const;
  static std::string toString(int64_t errorCode);

  // A plain result ignores tracking records; the Bluetooth core's result keeps and sends them.
  virtual void setComTracking(std::shared_ptr<BQRecord> value, std::string_view key);
  virtual void sendBigQuery(std::string_view project,
                            std::string_view dataSet,
                            std::string_view table,
                            std::string_view userId,
                            std::string_view password);

  std::string description() const override { return toString(); }

  // The code a platform error maps to: its own code, or PLATFORM_ERROR_CODE when that has a zero
  // low half and so would read as a success.
  static int64_t codeOfError(const platform::Error& error);

 protected:
  std::string tag_ = "[ErrorInfo]";
  int64_t errorCode_ = 0;
  std::optional<platform::Error> error_;
};

}  // namespace velmo
