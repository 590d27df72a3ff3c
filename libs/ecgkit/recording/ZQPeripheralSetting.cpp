/*
 * Turns a mode, or separate channel, rate and filter codes, into numeric values and a setting
 * text. A nonzero mode from 1 to 4 gives a short text such as "M1"; with mode 0 the text is joined
 * from one part per known code. Both ways go through the five-argument constructor, so the fields
 * hold the codes in either case.
 */
#include "recording/ZQPeripheralSetting.h"

#include "recording/ZQLog.h"

namespace ritmova {

ZQPeripheralSetting::ZQPeripheralSetting(int64_t channel_,
                                         int64_t sampleRate_,
                                         int64_t lowPassFilter_,
                                         int64_t highPassFilter_,
                                         int64_t mode)
    : channel(channel_),
      channelValue(channelValueFromChannel(channel_)),
      sampleRate(sampleRate_),
      sampleRateValue(sampleRateValueFromSampleRate(sampleRate_)),
      lowPassFilter(lowPassFilter_),
      highPassFilter(highPassFilter_) {
  // Built after the members are initialised, since the mode 0 branch reads them.
  settingString =
      mode != 0 ? settingStringFromMode(mode)
                : settingStringFromChannel(channel, sampleRate, lowPassFilter, highPassFilter);
}

ZQPeripheralSetting::ZQPeripheralSetting(int64_t channel_,
                                         int64_t sampleRate_,
                                         int64_t lowPassFilter_,
                                         int64_t highPassFilter_)
    : ZQPeripheralSetting(channel_, sampleRate_, lowPassFilter_, highPassFilter_, 0) {}

// Mode 3 gives channel 1, sampleRateValue 600, filter codes 2 and 1, and the text "M3".
ZQPeripheralSetting ZQPeripheralSetting::initWithMode(int64_t mode) {
  switch (mode) {
    case 1:
      return ZQPeripheralSetting(1, 1, 1, 2, mode);
    case 2:
      return ZQPeripheralSetting(2, 1, 1, 2, mode);
    case 3:
      return ZQPeripheralSetting(1, 2, 2, 1, mode);
    case 4:
      return ZQPeripheralSetting(2, 2, 2, 1, mode);
    default:
      zqLog("Unexpected mode.");
      // An unknown mode such as 7 gives zero codes and an empty text, yet channelValue 2 and
      // sampleRateValue 300 from the fallbacks.
      return ZQPeripheralSetting(0, 0, 0, 0, mode);
  }
}

std::string ZQPeripheralSetting::settingStringFromMode(int64_t mode) {
  if (mode >= 1 && mode <= 4)
    return "M" + std::to_string(mode);
  zqLog("Unexpected mode.");
  return "";
}

// Codes other than 1 and 2 leave their part out: 1, 2, 2, 1 gives "C1 S600 L150 H50", and 0, 1, 0,
// 2 gives "S300 H500".
std::string ZQPeripheralSetting::settingStringFromChannel(int64_t channel,
                                                          int64_t sampleRate,
                                                          int64_t lowPassFilter,
                                                          int64_t highPassFilter) {
  std::string text;
  const auto add = [&text](const char* part) {
    // The space goes in front of later parts only, so a missing first part leaves no stray space.
    if (!text.empty())
      text += " ";
    text += part;
  };
  if (channel == 1 || channel == 2)
    add(channel == 1 ? "C1" : "C2");
  if (sampleRate == 1 || sampleRate == 2)
    add(sampleRate == 1 ? "S300" : "S600");
  if (lowPassFilter == 1 || lowPassFilter == 2)
    add(lowPassFilter == 1 ? "L40" : "L150");
  if (highPassFilter == 1 || highPassFilter == 2)
    add(highPassFilter == 1 ? "H50" : "H500");
  return text;
}

std::string ZQPeripheralSetting::defaultSettingString() {
  return "C2 S300";
}

// Codes other than 1 give 2, without a log line.
int64_t ZQPeripheralSetting::channelValueFromChannel(int64_t channel) {
  return channel == 1 ? 1 : 2;
}

int64_t ZQPeripheralSetting::sampleRateValueFromSampleRate(int64_t sampleRate) {
  if (sampleRate == 1)
    return 300;
  if (sampleRate == 2)
    return 600;
  // Code 0 ends here too, so it is logged and then gets the same value as code 1.
  zqLog("sampleRateValueFromSampleRate: Unexpected sample rate");
  return 300;
}

}  // namespace ritmova
