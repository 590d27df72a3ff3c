// MemoryImage: the memory of a simulated proprietary-mode device as the library reads it: the
// setting index (pointer area and setting blocks) and the record slots of each vital-data index.
// The builders write the sample models (VBP-200 monitor, VSC-400 scale, VWT-10 watch and its
// watch-type monitor form with a user block) from plain readings with an encoder of their own,
// byte by byte from the layouts of the sample device set; nothing is taken from the library's
// decoder. The text form (one line per area, lower-case hexadecimal) is what the golden files
// hold.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Data.h"

namespace sim {

struct MemoryImage {
  platform::Data settingIndex;
  // Vital-data index number -> its record slots, slot 0 first.
  std::map<int64_t, std::vector<platform::Data>> records;

  // "setting <hex>" then "record <index> <slot> <hex>" for every slot, one per line.
  std::string toText() const;
  static std::optional<MemoryImage> fromText(std::string_view text);
};

struct Clock {
  int year = 2024, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Genuineness byte of a block: NOT(product index bytes 7..10 XOR the block's sum byte).
uint8_t genuinenessByte(const platform::Data& productIndex, uint8_t sumByte);
// CRC-16 with polynomial 0x1021: initial 0xFFFF (the "false" variant) or 0 (the XMODEM variant).
uint16_t crc16(const uint8_t* bytes, size_t length, uint16_t initial);

// ---- VBP-200 blood-pressure monitor: users 1 and 2, 50 slots each; index 3 holds two detail
// records per reading of user 1. The VBP-144 pulse-wave monitor has the same memory and reads one
// more flag, the possible AFib. ----
struct BloodPressureImageReading {
  Clock time;
  int systolic = 120;  // 25..280 mmHg
  int diastolic = 80;
  int pulse = 70;
  bool irregularHeartbeat = false;
  bool bodyMovement = false;
  bool atrialFibrillation = false;  // flags bit 2; only the VBP-144 layout reads it
  int sequence = 0;
  int position = 1;  // 3 reads as 0
  // The two detail records of user 1 (mean arterial pressure, irregular beats, room temperature
  // in degrees, signed).
  int meanArterial[2] = {93, 94};
  int irregularCount[2] = {0, 0};
  int roomTemperature[2] = {21, 21};
};
struct BloodPressureUser {
  int lastSequence = 0;
  int gender = 1;
  int heightTenths = 1700;  // tenths of a centimetre
  Clock dateOfBirth{1980, 6, 15};
  std::vector<BloodPressureImageReading> readings;  // oldest first
  int unsent = 0;

  // A new reading taken now: the next sequence number, not yet sent. The stored reading, for
  // its flags.
  BloodPressureImageReading& measure(Clock time, int systolic, int diastolic, int pulse);
};
struct BloodPressureMonitorImage {
  std::optional<platform::Data> productIndex;  // 11 bytes; genuineness bytes 0 when absent
  Clock clock;
  int timeFormat = 0;
  BloodPressureUser users[2];
};
MemoryImage buildBloodPressureMonitor(const BloodPressureMonitorImage& device);
constexpr int kBloodPressureSlots = 50;

// ---- VSC-400 scale: users 1 to 4, 30 slots each; least significant byte first. ----
struct ScaleReading {
  Clock time;
  int weightSteps = 1400;  // 0.05 kg steps
  int unitCode = 0;        // 0 kg, 1 lb
  int bodyFatTenths = 215;
  int bmiTenths = 224;
  int bodyAge = 35;  // 0 stands for 18
  int impedanceDelta = -12;
  int segments[5] = {20, 21, 22, 23, 24};
};
struct ScaleImageUser {
  int heightTenths = 1700;
  int weightSteps = 1400;
  int gender = 1;
  std::vector<ScaleReading> readings;
  int unsent = 0;
  int sequence = 0;
};
struct Scale {
  std::optional<platform::Data> productIndex;
  Clock clock;
  int weightUnit = 0;
  ScaleImageUser users[4];
};
MemoryImage buildScale(const Scale& device);
constexpr int kScaleSlots = 30;

// ---- VWT-10 watch and the watch-type monitors: activity (index 1) and sleep (index 2) of
// user 1, 7 slots each. ----
struct ActivityDay {
  Clock date;
  int steps[12] = {};  // two-hourly counts
  int calories = 0;
};
struct SleepNight {
  Clock inBed;
  Clock wake;
  bool clockSet = true;  // a record written before the clock was set holds zero dates
  int totalMinutes = 0;
  int efficiency = 0;
  int motionSlot[2] = {0, 0};  // minute of the day
  int motionLevel[2] = {0, 0};
};
// The personal values of user 1 that a watch-type monitor (KV-336, KV-592, KV-80) keeps in a
// second setting block after the watch's own.
struct WatchUser {
  Clock dateOfBirth{1980, 1, 1};
  int gender = 1;
  int heightTenths = 1700;  // tenths of a centimetre
  int weightTenths = 700;   // tenths of a kilogram
  int strideTenths = 770;   // tenths of a centimetre
};
// The watch settings a watch-type monitor keeps in a third setting block (one byte each).
struct WatchUserSettings {
  int dateFormat = 0;    // 1: the day first
  int distanceUnit = 1;  // 1 miles, 0 kilometres
  int notifications = 1;
  int autoSleep = 1;
  int sleepStartHour = 22;
  int sleepStopHour = 7;
};
// One of the five reminder slots a watch-type monitor keeps in a fourth setting block.
struct WatchReminderSlot {
  int hour = 0;
  int minute = 0;
  int days = 0;  // weekday mask
  int kind = 0;
  friend bool operator==(const WatchReminderSlot&, const WatchReminderSlot&) = default;
};
constexpr size_t kWatchReminderSlots = 5;
struct Watch {
  std::optional<platform::Data> productIndex;
  Clock clock;
  int timeFormat = 0;
  // Set for a watch-type monitor: the setting index grows by the user block and, unless reset
  // (a model whose definition has no settings block), the settings block.
  std::optional<WatchUser> user;
  std::optional<WatchUserSettings> settings = WatchUserSettings{};
  // The reminder block after the settings block (kept only with it); reset for a model whose
  // definition has no reminder block.
  std::optional<std::array<WatchReminderSlot, kWatchReminderSlots>> reminderSlots =
      std::array<WatchReminderSlot, kWatchReminderSlots>{};
  std::vector<ActivityDay> activity;
  std::vector<SleepNight> sleep;
  int activityUnsent = 0;
  int sleepUnsent = 0;
};
MemoryImage buildWatch(const Watch& device);
constexpr int kWatchSlots = 7;
// Byte offsets of the user block's values in a watch-type monitor's setting index.
struct WatchUserOffsets {
  static constexpr size_t dateOfBirth = 18, gender = 22, height = 24, weight = 26, stride = 28;
};
// Byte offsets in a watch-type monitor's setting index of the time format and the settings block.
struct WatchSettingsOffsets {
  static constexpr size_t timeFormat = 15, dateFormat = 32, distanceUnit = 33, notifications = 34,
                          autoSleep = 35, sleepStart = 36, sleepStop = 37;
};
// Byte offsets in a watch-type monitor's setting index of reminder slot n (1 to 5): hour, minute,
// weekday mask and kind, four bytes a slot from byte 40.
struct WatchReminderOffsets {
  static constexpr size_t first = 40, perSlot = 4;
  static constexpr size_t hour(size_t n) { return first + perSlot * (n - 1); }
  static constexpr size_t minute(size_t n) { return hour(n) + 1; }
  static constexpr size_t days(size_t n) { return hour(n) + 2; }
  static constexpr size_t kind(size_t n) { return hour(n) + 3; }
};

}  // namespace sim
