// MBRTJlpTimeWriter: the clock and device-detail decisions of a device-settings write in
// proprietary mode, apart from the session that sends it: the time text written to the device
// ("yyyyMMddHHmmss" in the phone's time zone), whether the device clock is set at all (the
// memory map's time rule, or a forced update asked by the device), and whether the iBeacon values
// are to be read after the write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace velmo {

class MBRTMemoryMapAnalyzer;
class QMVTimeSetting;

class MBRTJlpTimeWriter {
 public:
  // The Gregorian date and time of date + offsetSec in the current time zone as 14 digits; the
  // empty text without a date.
  static std::string getTimeStringWithDate(std::optional<platform::Date> date, double offsetSec);
  // The same for date + offsetMsec / 1000 + 1 s. adjustUpdateTime gets the instant the text names
  // (the whole second); it is left alone without a date.
  static std::string getTimeStringWithDateOffsetMsec(
      std::optional<platform::Date> date,
      int64_t offsetMsec,
      std::optional<platform::Date>* adjustUpdateTime);

  // The device's date-and-time item ("1001" of section "0") of the settings read, or absent.
  static platform::Value getNowDateFromEquipmentSettingInfo(
      const platform::Dictionary& readSetting);

  struct Clock {
    // The model's "adjust_updateTime_support": the text is shifted by the learnt delay.
    bool adjusted = false;
    // The learnt delay in milliseconds (getAdjustUpdateTime).
    int64_t adjustMsec = 1000;
    // Whole seconds since the access start.
    int64_t elapsedSec = 0;
  };
  // Decides the clock write: item "100e" of section "0" of writeSetting when the clock is to be
  // set, and timeSetting.isSetting. Answers the adjusted instant when the adjusted text was built.
  static std::optional<platform::Date> updateTimeSetting(platform::Dictionary& writeSetting,
                                                         const platform::Dictionary& readSetting,
                                                         QMVTimeSetting& timeSetting,
                                                         const MBRTMemoryMapAnalyzer& analyzer,
                                                         const Clock& clock);

  // Whether the iBeacon values are read after a write: the model supports them and they are
  // forced, not yet stored for the device, or the device is being registered.
  static bool requestIBeaconInfo(const platform::Dictionary& modelSection,
                                 const platform::Dictionary& parameter,
                                 bool hasStoredProximityUuid,
                                 int64_t connectMode);
};

}  // namespace velmo
