/*
 * Gives the session states their common services: finding the device behind a state, tracking
 * attributes whose answers are awaited, ending a transfer on an error, passing data to the
 * observer, and handling the Current Time value. Attributes enter the list through
 * requestForAttribute and leave it through removeFromInterest, so an empty list tells a state that
 * nothing is outstanding. writeCurrentTime builds the value once and uses the same bytes for the
 * log, the observer and the write.
 */
#include "devices/sdk/states/ZKMStateSupport.h"

#include <array>
#include <cstdio>

#include "devices/sdk/ZKMMeasurementDecoder.h"
#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline::sdk {

// The cast gives null when there is no state machine or it is not a ZKMDevice, so callers test the
// result first.
std::shared_ptr<ZKMDevice> ZKMDeviceState::device() const {
  return std::dynamic_pointer_cast<ZKMDevice>(stateMachine());
}

// Compares pointers, not UUIDs: only the very object that was requested matches.
bool ZKMDeviceState::isOfInterest(const std::shared_ptr<platform::Object>& attribute) const {
  if (!attribute)
    return false;
  for (const auto& a : attributesOfInterest_)
    if (a == attribute)
      return true;
  return false;
}

bool ZKMDeviceState::removeFromInterest(const std::shared_ptr<platform::Object>& attribute) {
  for (auto it = attributesOfInterest_.begin(); it != attributesOfInterest_.end(); ++it)
    if (*it == attribute) {
      // erase invalidates the iterator, so the loop must end here. An attribute listed twice
      // therefore needs two removals.
      attributesOfInterest_.erase(it);
      return true;
    }
  return false;
}

void ZKMDeviceState::abortWithError(const platform::Error& error, ZKMCompletionReason reason) {
  ZKMLogE("error:%@", std::optional<platform::Error>(error));
  if (auto d = device())
    d->abortTransferWithReason(reason);
}

void ZKMDeviceState::observe(ZKMDataType type, const platform::Value& data) const {
  auto d = device();
  if (d && d->dataObserverBlock())
    d->dataObserverBlock()(type, data);
}

namespace zkmstates {

platform::Data currentTimeValue(platform::Date date, uint8_t adjustReason) {
  using C = platform::Calendar::Component;
  platform::Calendar calendar(platform::TimeZone::current(), platform::Locale("en_US_POSIX"));
  auto parts = calendar.dateComponents(
      {C::year, C::month, C::day, C::hour, C::minute, C::second, C::weekday}, date);
  // The calendar counts Sunday as 1; the characteristic counts Monday as 1 and Sunday as 7.
  const int weekday = parts.weekday.value_or(0);
  // Sunday 1 becomes 7, Monday 2 becomes 1 and Saturday 7 becomes 6.
  const int dayOfWeek = weekday == 1 ? 7 : weekday - 1;
  platform::Data value;
  // Low byte first: 2024 is 0x07E8 and is stored as E8 07.
  value.appendUInt16LE(static_cast<uint16_t>(parts.year.value_or(0)));
  for (int part : {parts.month.value_or(0), parts.day.value_or(0), parts.hour.value_or(0),
                   parts.minute.value_or(0), parts.second.value_or(0), dayOfWeek})
    value.append(static_cast<uint8_t>(part));
  value.append(0);  // fractions of 1/256 s
  value.append(adjustReason);
  return value;
}

std::string currentTimeText(const platform::Data& value) {
  // The zero-filled copy lets the fixed indexes below work for a short value; bytes after the
  // tenth are ignored.
  std::array<uint8_t, 10> b{};
  for (size_t i = 0; i < b.size() && i < value.size(); ++i)
    b[i] = value[i];
  char text[160];
  std::snprintf(text, sizeof text,
                "CurrentTime:%04d-%02d-%02d %02d:%02d:%02d DayOfWeek:%d Fractions256:%d "
                "AdjustReason:0x%02X",
                b[0] | (b[1] << 8), b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9]);
  return text;
}

std::optional<platform::Date> currentTimeDate(const platform::Data& value) {
  if (value.size() < 7)
    return std::nullopt;
  return ZKMMeasurementDecoder::localDate(value[0] | (value[1] << 8), value[2], value[3], value[4],
                                          value[5], value[6]);
}

void writeCurrentTime(ZKMDevice& device, uint8_t adjustReason, bool report) {
  auto characteristic = characteristicOf(device, uuids().currentTimeService, uuids().currentTime);
  if (!characteristic)
    return;
  const platform::Data value = currentTimeValue(platform::Clock::now(), adjustReason);
  ZKMLogI("%@", currentTimeText(value));
  // The time is read back from the encoded bytes, so the observer gets the whole seconds the
  // device is sent.
  if (report && device.dataObserverBlock())
    if (auto written = currentTimeDate(value))
      device.dataObserverBlock()(ZKMDataType::CurrentTime, platform::Value(*written));
  device.writeValue(value, characteristic, platform::bluetooth::WriteType::WithResponse);
}

}  // namespace zkmstates

}  // namespace vantaline::sdk
