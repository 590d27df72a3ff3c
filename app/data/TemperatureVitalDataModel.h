// TemperatureVitalDataModel: one reading of the thermometer that sends its result by sound, as the
// sonic thermometer receiver delivers it: the shown temperature in its unit, whether it lay out of
// the measurable range, the raw body temperature in degrees Celsius, the sequence number and time
// of the reading. The thermometer has one user, so `userId` is always 1.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "data/VitalSelectedUserId.h"
#include "platform/foundation/Date.h"

namespace vantaline {

struct TemperatureVitalDataModel {
  // The receiver's unit value of a Celsius reading.
  static constexpr int64_t BODYTEMP_UNIT_CELSIUS = 0;

  std::optional<int64_t> deviceModel;
  std::optional<double> temperature;           // as shown, in the unit of temperatureUnit
  std::optional<int64_t> temperatureUnit;      // 0 Celsius, 1 Fahrenheit
  std::optional<int64_t> temperatureLevel;     // 1 above the range, 0 below, absent within
  std::optional<double> temperatureInCelsius;  // raw body temperature, single precision
  std::optional<int64_t> sequence;
  std::optional<int64_t> startDate;  // whole seconds since 1970
  std::optional<int64_t> userId;

  // The model of one thermometer reading. The reading offers model(), getTemp() (the shown
  // temperature, a number or an optional one), getTempUnit(), isTempHigh(), isTempLow(),
  // bodyTemp() (the coded values, each with value() and exponent(), held directly or by pointer),
  // sequence() and dateTime() (a Date, or an optional one). A reading with fewer than two coded
  // values or without a time gives no model.
  template <typename ThermometerData>
  static std::optional<TemperatureVitalDataModel> create(const ThermometerData& thermometerData);

  friend bool operator==(const TemperatureVitalDataModel&,
                         const TemperatureVitalDataModel&) = default;

  // value x 10^exponent in double precision, rounded to single precision and widened again.
  static double singlePrecisionValue(int64_t value, int64_t exponent) {
    return static_cast<double>(static_cast<float>(std::pow(10.0, static_cast<double>(exponent)) *
                                                  static_cast<double>(value)));
  }
};

static_assert(VitalSelectedUserId<TemperatureVitalDataModel>);

namespace detail {
template <typename T>
const auto& dereferenced(const T& item) {
  if constexpr (std::is_pointer_v<T> || requires { item.get(); }) {
    return *item;
  } else {
    return item;
  }
}
template <typename T>
bool hasItem(const T& item) {
  if constexpr (std::is_pointer_v<T> || requires { item.get(); }) {
    return item != nullptr;
  } else {
    return true;
  }
}
template <typename T>
std::optional<double> optionalNumber(const T& number) {
  if constexpr (requires { number.has_value(); }) {
    return number ? std::optional<double>(static_cast<double>(*number)) : std::nullopt;
  } else {
    return static_cast<double>(number);
  }
}
template <typename T>
std::optional<platform::Date> optionalDate(const T& date) {
  if constexpr (requires { date.has_value(); }) {
    return date ? std::optional<platform::Date>(*date) : std::nullopt;
  } else {
    return platform::Date(date);
  }
}
}  // namespace detail

template <typename ThermometerData>
std::optional<TemperatureVitalDataModel> TemperatureVitalDataModel::create(
    const ThermometerData& thermometerData) {
  const auto& values = thermometerData.bodyTemp();
  std::optional<platform::Date> dateTime = detail::optionalDate(thermometerData.dateTime());
  if (values.size() < 2 || !detail::hasItem(values[1]) || !dateTime ||
      !std::isfinite(dateTime->timeIntervalSince1970) ||
      std::fabs(dateTime->timeIntervalSince1970) >= 9.2e18) {
    return std::nullopt;
  }
  TemperatureVitalDataModel model;
  model.deviceModel = static_cast<int64_t>(thermometerData.model());
  model.temperature = detail::optionalNumber(thermometerData.getTemp());
  model.temperatureUnit =
      static_cast<int64_t>(thermometerData.getTempUnit()) == BODYTEMP_UNIT_CELSIUS ? 0 : 1;
  if (thermometerData.isTempHigh()) {
    model.temperatureLevel = 1;
  } else if (thermometerData.isTempLow()) {
    model.temperatureLevel = 0;
  }
  const auto& raw = detail::dereferenced(values[1]);
  model.temperatureInCelsius =
      singlePrecisionValue(static_cast<int64_t>(raw.value()), static_cast<int64_t>(raw.exponent()));
  model.sequence = static_cast<int64_t>(thermometerData.sequence());
  model.startDate = static_cast<int64_t>(std::trunc(dateTime->timeIntervalSince1970));
  model.userId = 1;
  return model;
}

}  // namespace vantaline
