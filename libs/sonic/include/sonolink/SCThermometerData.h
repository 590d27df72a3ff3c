// SCThermometerData: one reading the receiver hands to the application: the thermometer's model
// code, the frame's sequence number (0 to 255), when the frame's first bit arrived (whole
// seconds), and four coded values in this order: 0 the unit the thermometer showed (value 0
// Celsius, 1 Fahrenheit), 1 the raw body temperature in thousandths of a degree Celsius whose
// index tells the kind of reading, 2 the displayed temperature in tenths of the shown unit (or
// the low marker 0 or the high marker 65535 with exponent 0), 3 the raw body temperature.
//
// The getters read entries 0 to 2; a record whose list is shorter answers as a fresh record
// would for the missing entries (unit 0, convergence, temperature 0, low).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "sonolink/SCVitalData.h"

namespace platform {
class DecimalNumber;
}

namespace sonolink {

class SCThermometerData {
 public:
  // model 0, sequence 0, dateTime now, four zero values.
  SCThermometerData();

  int64_t model() const;
  void setModel(int64_t model);
  int64_t sequence() const;
  void setSequence(int64_t sequence);
  platform::Date dateTime() const;
  void setDateTime(platform::Date dateTime);
  // The list is copied; its values are shared.
  std::vector<std::shared_ptr<SCVitalData>> bodyTemp() const;
  void setBodyTemp(const std::vector<std::shared_ptr<SCVitalData>>& bodyTemp);

  // BODYTEMP_UNIT_CELSIUS or BODYTEMP_UNIT_FAHRENHEIT: value of entry 0.
  int64_t getTempUnit() const;
  // From the index of entry 1: 0x1305 prediction, 0x1306 actual, anything else convergence.
  int64_t getTempType() const;
  // Entry 2 as a decimal, such as 36.8.
  std::shared_ptr<platform::DecimalNumber> getTemp() const;
  bool isTempLow() const;
  bool isTempHigh() const;
  // "model=0x%x, sequence=%d, dateTime=%@, " then "bodyTemp[%d]=%@ " for each value; the date
  // as "YYYY/MM/dd HH:mm:ss Z" in the current locale and time zone.
  std::string toString() const;

 private:
  std::shared_ptr<SCVitalData> entry(size_t i) const;

  mutable std::mutex mutex_;
  int64_t model_ = 0;
  int64_t sequence_ = 0;
  platform::Date dateTime_;
  std::vector<std::shared_ptr<SCVitalData>> bodyTemp_;
};

}  // namespace sonolink
