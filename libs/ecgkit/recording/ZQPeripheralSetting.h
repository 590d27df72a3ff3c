// ZQPeripheralSetting: one stream-mode command of the six-lead recorder: a mode ("M1" to "M4":
// single or six leads, 300 or 600 Hz) or the explicit form "C<channel> S<rate> L<low-pass>
// H<high-pass>" of the setting codes 1 and 2, with the values the codes stand for.
#pragma once

#include <cstdint>
#include <string>

namespace ritmova {

class ZQPeripheralSetting {
 public:
  ZQPeripheralSetting(int64_t channel,
                      int64_t sampleRate,
                      int64_t lowPassFilter,
                      int64_t highPassFilter,
                      int64_t mode);
  ZQPeripheralSetting(int64_t channel,
                      int64_t sampleRate,
                      int64_t lowPassFilter,
                      int64_t highPassFilter);
  // Modes 1 to 4 with their settings; any other is logged and gives settings 0.
  static ZQPeripheralSetting initWithMode(int64_t mode);

  static std::string settingStringFromMode(int64_t mode);
  static std::string settingStringFromChannel(int64_t channel,
                                              int64_t sampleRate,
                                              int64_t lowPassFilter,
                                              int64_t highPassFilter);
  // "C2 S300".
  static std::string defaultSettingString();
  static int64_t channelValueFromChannel(int64_t channel);
  static int64_t sampleRateValueFromSampleRate(int64_t sampleRate);

  std::string settingString;
  int64_t channel = 0;
  int64_t channelValue = 0;
  int64_t sampleRate = 0;
  int64_t sampleRateValue = 0;
  int64_t lowPassFilter = 0;
  int64_t highPassFilter = 0;
};

}  // namespace ritmova
