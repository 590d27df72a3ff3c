#include "sim/memoryimage/MemoryImage.h"

#include <bit>
#include <cstdio>
#include <functional>
#include <sstream>

namespace sim {

using platform::Data;

namespace {

void putBE(Data& d, size_t at, uint64_t v, size_t n) {
  for (size_t k = 0; k < n; ++k)
    d[at + k] = static_cast<uint8_t>(v >> (8 * (n - 1 - k)));
}
void putLE(Data& d, size_t at, uint64_t v, size_t n) {
  for (size_t k = 0; k < n; ++k)
    d[at + k] = static_cast<uint8_t>(v >> (8 * k));
}
uint8_t sum8(const Data& d, size_t from, size_t to) {
  uint8_t s = 0;
  for (size_t i = from; i < to; ++i)
    s = static_cast<uint8_t>(s + d[i]);
  return s;
}
// A 16-bit field whose top bit makes the count of 1 bits odd (odd) or even.
uint16_t withParity(uint16_t value, bool odd) {
  uint16_t v = value & 0x7FFF;
  bool countOdd = std::popcount(v) % 2 == 1;
  if (countOdd != odd)
    v |= 0x8000;
  return v;
}
// Closes a setting block [start, start + size): sum byte then genuineness byte.
void closeBlock(Data& d, size_t start, size_t size, const std::optional<Data>& productIndex) {
  uint8_t s = sum8(d, start, start + size - 2);
  d[start + size - 2] = s;
  d[start + size - 1] = productIndex ? genuinenessByte(*productIndex, s) : 0;
}
void putDate(Data& d, size_t at, const Clock& c, bool little, bool withSeconds = true) {
  if (little)
    putLE(d, at, static_cast<uint64_t>(c.year), 2);
  else
    putBE(d, at, static_cast<uint64_t>(c.year), 2);
  d[at + 2] = static_cast<uint8_t>(c.month);
  d[at + 3] = static_cast<uint8_t>(c.day);
  d[at + 4] = static_cast<uint8_t>(c.hour);
  d[at + 5] = static_cast<uint8_t>(c.minute);
  if (withSeconds)
    d[at + 6] = static_cast<uint8_t>(c.second);
}
// Slot of the newest reading and the full flag of a ring holding `count` readings.
template <typename T>
std::vector<Data> ring(const std::vector<T>& readings,
                       int slots,
                       size_t recordSize,
                       const std::function<Data(const T&)>& encode) {
  std::vector<Data> out(static_cast<size_t>(slots), Data(recordSize, 0xFF));
  for (size_t k = 0; k < readings.size(); ++k)
    out[k % static_cast<size_t>(slots)] = encode(readings[k]);
  return out;
}
uint16_t pointerValue(size_t count, int slots) {
  return static_cast<uint16_t>(count % static_cast<size_t>(slots));
}

}  // namespace

uint8_t genuinenessByte(const Data& productIndex, uint8_t sumByte) {
  uint8_t x = sumByte;
  for (size_t i = 7; i <= 10 && i < productIndex.size(); ++i)
    x ^= productIndex[i];
  return static_cast<uint8_t>(~x);
}

uint16_t crc16(const uint8_t* bytes, size_t length, uint16_t initial) {
  uint16_t crc = initial;
  for (size_t i = 0; i < length; ++i) {
    crc ^= static_cast<uint16_t>(bytes[i] << 8);
    for (int b = 0; b < 8; ++b)
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

std::string MemoryImage::toText() const {
  std::ostringstream out;
  out << "setting " << settingIndex.hex() << "\n";
  for (const auto& [index, slots] : records) {
    for (size_t s = 0; s < slots.size(); ++s)
      out << "record " << index << " " << s << " " << slots[s].hex() << "\n";
  }
  return out.str();
}

std::optional<MemoryImage> MemoryImage::fromText(std::string_view text) {
  MemoryImage image;
  std::istringstream in{std::string(text)};
  std::string word;
  while (in >> word) {
    if (word == "setting") {
      std::string h;
      in >> h;
      auto d = Data::fromHex(h);
      if (!d)
        return std::nullopt;
      image.settingIndex = *d;
    } else if (word == "record") {
      int64_t index = 0;
      size_t slot = 0;
      std::string h;
      if (!(in >> index >> slot >> h))
        return std::nullopt;
      auto d = Data::fromHex(h);
      auto& slots = image.records[index];
      if (!d || slot != slots.size())
        return std::nullopt;
      slots.push_back(*d);
    } else {
      return std::nullopt;
    }
  }
  return image;
}

BloodPressureImageReading& BloodPressureUser::measure(Clock time,
                                                      int systolic,
                                                      int diastolic,
                                                      int pulse) {
  BloodPressureImageReading reading;
  reading.time = time;
  reading.systolic = systolic;
  reading.diastolic = diastolic;
  reading.pulse = pulse;
  reading.sequence = ++lastSequence;
  ++unsent;
  return readings.emplace_back(reading);
}

MemoryImage buildBloodPressureMonitor(const BloodPressureMonitorImage& device) {
  MemoryImage image;
  Data& s = image.settingIndex;
  s = Data(42, 0);
  for (int u = 0; u < 2; ++u) {
    const BloodPressureUser& user = device.users[u];
    size_t count = user.readings.size();
    uint16_t pointer = pointerValue(count, kBloodPressureSlots);
    if (count >= static_cast<size_t>(kBloodPressureSlots))
      pointer |= 0x4000;  // full flag
    putBE(s, 4 * u, withParity(pointer, true), 2);
    putBE(s, 4 * u + 2, withParity(static_cast<uint16_t>(user.unsent), true), 2);
    putBE(s, 8 + 2 * u, count ? static_cast<uint64_t>(user.readings.back().sequence) : 0, 2);
  }
  putDate(s, 12, device.clock, false);
  s[19] = static_cast<uint8_t>(device.timeFormat);
  closeBlock(s, 12, 10, device.productIndex);
  for (int u = 0; u < 2; ++u) {
    putBE(s, 22 + 2 * u, static_cast<uint64_t>(device.users[u].lastSequence), 2);
    s[26 + u] = static_cast<uint8_t>(device.users[u].gender);
    const Clock& dob = device.users[u].dateOfBirth;
    putBE(s, 32 + 4 * u, static_cast<uint64_t>(dob.year), 2);
    s[34 + 4 * u] = static_cast<uint8_t>(dob.month);
    s[35 + 4 * u] = static_cast<uint8_t>(dob.day);
  }
  putBE(s, 28, static_cast<uint64_t>(device.users[0].heightTenths), 2);
  closeBlock(s, 22, 10, device.productIndex);
  closeBlock(s, 32, 10, device.productIndex);

  auto encode = [&](const BloodPressureImageReading& r) {
    Data d(16, 0);
    putDate(d, 0, r.time, false);
    d[7] = static_cast<uint8_t>(r.systolic - 25);
    d[8] = static_cast<uint8_t>(r.diastolic);
    d[9] = static_cast<uint8_t>(r.pulse);
    d[10] = static_cast<uint8_t>((r.irregularHeartbeat ? 1 : 0) | (r.bodyMovement ? 2 : 0) |
                                 (r.atrialFibrillation ? 4 : 0));
    putBE(d, 11, static_cast<uint64_t>(r.sequence), 2);
    d[13] = static_cast<uint8_t>(r.position);
    closeBlock(d, 0, 16, device.productIndex);
    return d;
  };
  for (int u = 0; u < 2; ++u) {
    image.records[u + 1] =
        ring<BloodPressureImageReading>(device.users[u].readings, kBloodPressureSlots, 16, encode);
  }
  std::vector<Data> details(2 * kBloodPressureSlots, Data(8, 0xFF));
  const auto& readings = device.users[0].readings;
  for (size_t k = 0; k < readings.size(); ++k) {
    for (size_t j = 0; j < 2; ++j) {
      Data d(8, 0);
      d[0] = static_cast<uint8_t>(readings[k].meanArterial[j]);
      d[1] = static_cast<uint8_t>(readings[k].irregularCount[j]);
      d[2] = static_cast<uint8_t>(static_cast<int8_t>(readings[k].roomTemperature[j]));
      putLE(d, 6, crc16(d.bytes(), 6, 0xFFFF), 2);
      details[2 * (k % kBloodPressureSlots) + j] = d;
    }
  }
  image.records[3] = details;
  return image;
}

MemoryImage buildScale(const Scale& device) {
  MemoryImage image;
  Data& s = image.settingIndex;
  s = Data(56, 0);
  for (int u = 0; u < 4; ++u) {
    const ScaleImageUser& user = device.users[u];
    putLE(s, 4 * u, withParity(pointerValue(user.readings.size(), kScaleSlots), false), 2);
    putLE(s, 4 * u + 2, withParity(static_cast<uint16_t>(user.unsent), false), 2);
    s[16 + u] = static_cast<uint8_t>(user.sequence);
    putLE(s, 36 + 2 * u, static_cast<uint64_t>(user.heightTenths), 2);
    putLE(s, 44 + 2 * u, static_cast<uint64_t>(user.weightSteps), 2);
    s[52] |= static_cast<uint8_t>((user.gender & 1) << u);
  }
  putDate(s, 24, device.clock, true);
  s[31] = static_cast<uint8_t>(device.weightUnit);
  closeBlock(s, 24, 12, device.productIndex);
  closeBlock(s, 36, 20, device.productIndex);

  for (int u = 0; u < 4; ++u) {
    bool bigCrc = u >= 2;
    auto encode = [bigCrc](const ScaleReading& r) {
      Data d(24, 0);
      putDate(d, 0, r.time, true);
      putLE(d, 7, static_cast<uint64_t>(r.weightSteps), 2);
      d[9] = static_cast<uint8_t>(r.unitCode);
      putLE(d, 10, static_cast<uint64_t>(r.bodyFatTenths), 2);
      putLE(d, 12, static_cast<uint64_t>(r.bmiTenths), 2);
      d[14] = static_cast<uint8_t>(r.bodyAge);
      putLE(d, 15, static_cast<uint16_t>(static_cast<int16_t>(r.impedanceDelta)), 2);
      for (int k = 0; k < 5; ++k)
        d[17 + k] = static_cast<uint8_t>(r.segments[k]);
      uint16_t crc = crc16(d.bytes(), 22, 0);
      if (bigCrc)
        putBE(d, 22, crc, 2);
      else
        putLE(d, 22, crc, 2);
      return d;
    };
    image.records[u + 1] = ring<ScaleReading>(device.users[u].readings, kScaleSlots, 24, encode);
  }
  return image;
}

MemoryImage buildWatch(const Watch& device) {
  MemoryImage image;
  Data& s = image.settingIndex;
  const bool settingsBlock = device.user && device.settings;
  const bool reminderBlock = settingsBlock && device.reminderSlots;
  s = Data(device.user ? (settingsBlock ? (reminderBlock ? 62 : 40) : 32) : 18, 0);
  // A ring that went round once holds every slot: its pointer carries the full flag.
  auto watchPointer = [](size_t count) {
    uint16_t pointer = pointerValue(count, kWatchSlots);
    if (count >= static_cast<size_t>(kWatchSlots))
      pointer |= 0x4000;
    return pointer;
  };
  putBE(s, 0, withParity(watchPointer(device.activity.size()), true), 2);
  putBE(s, 2, withParity(static_cast<uint16_t>(device.activityUnsent), true), 2);
  putBE(s, 4, withParity(watchPointer(device.sleep.size()), true), 2);
  putBE(s, 6, withParity(static_cast<uint16_t>(device.sleepUnsent), true), 2);
  putDate(s, 8, device.clock, false);
  s[15] = static_cast<uint8_t>(device.timeFormat);
  closeBlock(s, 8, 10, device.productIndex);
  if (const auto& user = device.user) {
    using at = WatchUserOffsets;
    putBE(s, at::dateOfBirth, static_cast<uint64_t>(user->dateOfBirth.year), 2);
    s[at::dateOfBirth + 2] = static_cast<uint8_t>(user->dateOfBirth.month);
    s[at::dateOfBirth + 3] = static_cast<uint8_t>(user->dateOfBirth.day);
    s[at::gender] = static_cast<uint8_t>(user->gender & 1);
    putBE(s, at::height, static_cast<uint64_t>(user->heightTenths), 2);
    putBE(s, at::weight, static_cast<uint64_t>(user->weightTenths), 2);
    putBE(s, at::stride, static_cast<uint64_t>(user->strideTenths), 2);
    closeBlock(s, 18, 14, device.productIndex);
  }
  if (settingsBlock) {
    using in = WatchSettingsOffsets;
    const WatchUserSettings& settings = *device.settings;
    for (auto [offset, value] : {std::pair{in::dateFormat, settings.dateFormat},
                                 {in::distanceUnit, settings.distanceUnit},
                                 {in::notifications, settings.notifications},
                                 {in::autoSleep, settings.autoSleep},
                                 {in::sleepStart, settings.sleepStartHour},
                                 {in::sleepStop, settings.sleepStopHour}})
      s[offset] = static_cast<uint8_t>(value);
    closeBlock(s, 32, 8, device.productIndex);
  }
  if (reminderBlock) {
    using at = WatchReminderOffsets;
    for (size_t n = 1; n <= kWatchReminderSlots; ++n) {
      const WatchReminderSlot& slot = (*device.reminderSlots)[n - 1];
      s[at::hour(n)] = static_cast<uint8_t>(slot.hour);
      s[at::minute(n)] = static_cast<uint8_t>(slot.minute);
      s[at::days(n)] = static_cast<uint8_t>(slot.days);
      s[at::kind(n)] = static_cast<uint8_t>(slot.kind);
    }
    closeBlock(s, 40, 22, device.productIndex);
  }

  auto encodeActivity = [](const ActivityDay& a) {
    Data d(32, 0);
    putBE(d, 0, static_cast<uint64_t>(a.date.year), 2);
    d[2] = static_cast<uint8_t>(a.date.month);
    d[3] = static_cast<uint8_t>(a.date.day);
    for (int k = 0; k < 12; ++k)
      putBE(d, 4 + 2 * static_cast<size_t>(k), static_cast<uint64_t>(a.steps[k]), 2);
    putBE(d, 28, static_cast<uint64_t>(a.calories), 2);
    putBE(d, 30, crc16(d.bytes(), 30, 0xFFFF), 2);
    return d;
  };
  auto encodeSleep = [](const SleepNight& n) {
    Data d(24, 0);
    if (n.clockSet) {
      putDate(d, 0, n.inBed, false, false);
      putDate(d, 6, n.wake, false, false);
    }
    putBE(d, 12, static_cast<uint64_t>(n.totalMinutes), 2);
    for (size_t k = 0; k < 2; ++k) {
      putBE(d, 14 + 3 * k, static_cast<uint64_t>(n.motionSlot[k]), 2);
      d[16 + 3 * k] = static_cast<uint8_t>(n.motionLevel[k]);
    }
    d[20] = static_cast<uint8_t>(n.efficiency);
    putBE(d, 22, crc16(d.bytes(), 22, 0xFFFF), 2);
    return d;
  };
  image.records[1] = ring<ActivityDay>(device.activity, kWatchSlots, 32, encodeActivity);
  image.records[2] = ring<SleepNight>(device.sleep, kWatchSlots, 24, encodeSleep);
  return image;
}

}  // namespace sim
