/*
 * Works out the clock part of a settings write with static functions that keep no state; results
 * go into the arguments and the return value. updateTimeSetting leads: it builds the time text
 * through one of the two text functions, fetches the device's own time, and lets the analyzer's
 * rule or the device's forced flag decide whether the item is written. requestIBeaconInfo stands
 * apart and answers from its arguments alone.
 */
#include "session/MBRTJlpTimeWriter.h"

#include <cmath>
#include <cstdio>

#include "api/MBRTSettingKeys.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "platform/foundation/Calendar.h"
#include "session/MBRTJlpDefinition.h"
#include "session/MBRTJlpSettingWriter.h"
#include "session/QMVTimeSetting.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Date;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kMBRTJlpTimeWriterTag = "MBRTJlpDevice";
constexpr int64_t kConnectionModeRegistration = 1;

void logErrorMBRTJlpTimeWriter(std::string_view method, LogMessage message) {
  MBRTDebugLog::e(kMBRTJlpTimeWriterTag, method, DebugLog::KIND_MESSAGE, message);
}

// Cuts fractions of a second, so 12:00:02.7 ends in "120002". The buffer has room for six numbers
// of any long value, and a missing part is written as 0.
std::string timeText(Date date) {
  using C = platform::Calendar::Component;
  auto parts = platform::Calendar::current().dateComponents(
      {C::year, C::month, C::day, C::hour, C::minute, C::second}, date);
  char text[160];
  std::snprintf(
      text, sizeof text, "%04ld%02ld%02ld%02ld%02ld%02ld",
      static_cast<long>(parts.year.value_or(0)), static_cast<long>(parts.month.value_or(0)),
      static_cast<long>(parts.day.value_or(0)), static_cast<long>(parts.hour.value_or(0)),
      static_cast<long>(parts.minute.value_or(0)), static_cast<long>(parts.second.value_or(0)));
  return text;
}

}  // namespace

// A date or offset that is not finite is refused before the calendar sees it. The empty text is
// the error sign, logged here.
std::string MBRTJlpTimeWriter::getTimeStringWithDate(std::optional<Date> date, double offsetSec) {
  if (!date || !std::isfinite(date->timeIntervalSince1970) || !std::isfinite(offsetSec)) {
    logErrorMBRTJlpTimeWriter("getTimeStringWithDate", {"data error"});
    return "";
  }
  return timeText(date->addingTimeInterval(offsetSec));
}

std::string MBRTJlpTimeWriter::getTimeStringWithDateOffsetMsec(
    std::optional<Date> date,
    int64_t offsetMsec,
    std::optional<Date>* adjustUpdateTime) {
  if (!date || !std::isfinite(date->timeIntervalSince1970)) {
    logErrorMBRTJlpTimeWriter("getTimeStringWithDateOffsetMsec", {"data error"});
    return "";
  }
  // The fixed second is added to the delay: 12:00:00.2 with 1500 ms gives 12:00:02.7.
  Date target = date->addingTimeInterval(static_cast<double>(offsetMsec) / 1000.0 + 1.0);
  // Rounded down to agree with the text, which drops the fraction: for 12:00:02.7 both name
  // 12:00:02. The caller may pass null when the instant is not needed.
  if (adjustUpdateTime)
    *adjustUpdateTime = Date(std::floor(target.timeIntervalSince1970));
  return timeText(target);
}

// A missing section "0" is logged as an error, while a section without item "1001" quietly gives
// an absent value, which updateTimeSetting hands on to the rule.
Value MBRTJlpTimeWriter::getNowDateFromEquipmentSettingInfo(const Dictionary& readSetting) {
  Value section = readSetting.get("0");
  if (!section.isDictionary()) {
    logErrorMBRTJlpTimeWriter("getNowDateFromEquipmentSettingInfo", {"settingInfo error"});
    return Value();
  }
  Value item = section["1001"];
  return item.isDictionary() ? item : Value();
}

std::optional<Date> MBRTJlpTimeWriter::updateTimeSetting(Dictionary& writeSetting,
                                                         const Dictionary& readSetting,
                                                         QMVTimeSetting& timeSetting,
                                                         const MBRTMemoryMapAnalyzer& analyzer,
                                                         const Clock& clock) {
  std::optional<Date> adjusted;
  // Both ways aim at least one second ahead when the delay is not negative. The adjusted way is
  // the one that fills adjusted, so the return value stays empty for models without that support.
  std::string target = clock.adjusted ? getTimeStringWithDateOffsetMsec(timeSetting.setTime,
                                                                        clock.adjustMsec, &adjusted)
                                      : getTimeStringWithDate(timeSetting.setTime, 1.0);
  Dictionary item{
      {"data", Value(target)}, {"exponent", Value(int64_t{0})}, {"unit", Value(int64_t{0})}};
  Value deviceNow = getNowDateFromEquipmentSettingInfo(readSetting);

  Value forcedData = readSetting.get("0")["f"]["data"];
  // The digit test comes before the number is read, so that other kinds of data do not count as a
  // request. A value of 1 skips the time rule altogether.
  bool forced = MBRTJlpDefinition::isDigitStringCallFromID(forcedData) &&
                MBRTJlpSettingWriter::integerOfData(readSetting.get("0")["f"]) == 1;
  if (!forced) {
    int64_t rule = analyzer.canUpdateDateRule(Value(item), deviceNow, clock.elapsedSec);
    // Rule 1 leaves the clock alone and clears isSetting. Other nonzero results set isSetting but
    // add no item, so isSetting by itself does not tell that "100e" is in writeSetting. Rule 0
    // goes on to the write.
    if (rule == 1) {
      timeSetting.isSetting = false;
      return adjusted;
    }
    if (rule != 0) {
      timeSetting.isSetting = true;
      return adjusted;
    }
  }
  Value section = writeSetting.get("0");
  // Section "0" is copied, extended and put back, which keeps the items other code has already
  // placed in it.
  Dictionary common = section.isDictionary() ? *section.asDictionary() : Dictionary();
  common.set("100e", item);
  writeSetting.set("0", common);
  timeSetting.isSetting = true;
  return adjusted;
}

bool MBRTJlpTimeWriter::requestIBeaconInfo(const Dictionary& modelSection,
                                           const Dictionary& parameter,
                                           bool hasStoredProximityUuid,
                                           int64_t connectMode) {
  // Model support is a gate that the forced parameter cannot open.
  if (!modelSection.get(MBRTSettingKeys::MBRT_I_BEACON).boolValue())
    return false;
  return parameter.get(MBRTSettingKeys::MBRT_FORCED_GET_IBEACON_INFO).boolValue() ||
         !hasStoredProximityUuid || connectMode == kConnectionModeRegistration;
}

}  // namespace velmo
