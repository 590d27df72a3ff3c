// PPWData: one pulse-wave series a monitor of the "ppw" series sent with its readings, keyed by
// its start (date): the samples as byte texts, the user slot they belong to and the monitor's
// error information. A series stays on the phone until its upload succeeded; then it is deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/PPWDataModel.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class PPWData : public platform::db::Object {
 public:
  enum Field : size_t {
    kDate = 0,
    kTimeZone = 1,
    kLocalTime = 2,
    kUserNo = 3,
    kPpw = 4,
    kMeasurementInternalError = 5,
    kDeviceInternalError = 6,
    kNumberOfMeasurements = 7,
    kDisplayErrorNumber = 8,
  };

  static platform::db::SchemaPtr schema();
  // A new series dated now.
  PPWData();
  explicit PPWData(platform::db::Object object) : Object(std::move(object)) {}
  // The series of a transferred model (not stored): date = its start in whole seconds (0 when it
  // does not read), the samples' byte texts with the user slot they carry, the four error items.
  explicit PPWData(const PPWDataModel& model);

  // The upload form: {"data": [series]} with "measurementDate", "userNumber" and "ppwData" when
  // there are samples, and the measurement and device error logs when their codes are not 0.
  platform::Dictionary toDictionary() const;

  // Stores a copy of the series (replacing the stored one of its date) in one silent write on the
  // background queue; the completion gets, on the main queue, whether the write committed.
  void save(std::function<void(bool)> completion) const;
  // Deletes the stored series of that series' date, if any, in one silent write; a failure is
  // logged.
  static void deleteSynced(const PPWData& record);

  // Start of the series, milliseconds since 1970; the primary key.
  int64_t date() const { return integer(kDate); }
  void setDate(int64_t v) { set(kDate, platform::Value(v)); }
  // Offset in seconds used for localTime.
  int64_t timeZone() const { return integer(kTimeZone); }
  void setTimeZone(int64_t v) { set(kTimeZone, platform::Value(v)); }
  // date + timeZone x 1000.
  int64_t localTime() const { return integer(kLocalTime); }
  void setLocalTime(int64_t v) { set(kLocalTime, platform::Value(v)); }
  // The monitor's user slot of the series.
  int64_t userNo() const { return integer(kUserNo); }
  void setUserNo(int64_t v) { set(kUserNo, platform::Value(v)); }
  // The samples: two upper-case hexadecimal digits a byte, eight a sample, least significant byte
  // first.
  std::vector<std::string> ppw() const;
  void setPpw(const std::vector<std::string>& v);
  // The monitor's internal measurement error code; 0 for none.
  int64_t measurementInternalError() const { return integer(kMeasurementInternalError); }
  void setMeasurementInternalError(int64_t v) {
    set(kMeasurementInternalError, platform::Value(v));
  }
  // The monitor's internal device error code; 0 for none.
  int64_t deviceInternalError() const { return integer(kDeviceInternalError); }
  void setDeviceInternalError(int64_t v) { set(kDeviceInternalError, platform::Value(v)); }
  // Number of measurements in the series.
  int64_t numberOfMeasurements() const { return integer(kNumberOfMeasurements); }
  void setNumberOfMeasurements(int64_t v) { set(kNumberOfMeasurements, platform::Value(v)); }
  // The error number the monitor displayed.
  int64_t displayErrorNumber() const { return integer(kDisplayErrorNumber); }
  void setDisplayErrorNumber(int64_t v) { set(kDisplayErrorNumber, platform::Value(v)); }
};

}  // namespace vantaline
