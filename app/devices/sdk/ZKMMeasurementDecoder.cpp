/*
 * Decodes a value in one pass with a FieldReader, which holds the position and a failure flag that
 * stays set. Each decoder reads the flags and the mandatory fields, checks ok() before
 * dereferencing them, then reads the optional fields in the order they are packed and stores the
 * converted numbers in the record. That order must be kept, since a field skipped or read out of
 * turn shifts all that follow. A field cut short makes the whole result none, so callers do not
 * get a partial record. Nothing is kept between calls; joining a measurement split over packets is
 * left to the caller.
 */
#include "devices/sdk/ZKMMeasurementDecoder.h"

#include <cmath>
#include <cstdio>

#include "devices/sdk/ZKMTypes.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline::sdk {

namespace zkmdecoder {

namespace Key = ZKMMeasurementRecordKey;

// Reads fields one after another; a read past the end fails and every later read fails too.
class FieldReader {
 public:
  // Keeps a reference to the value, not a copy, so the value must outlive the reader.
  FieldReader(const platform::Data& value, size_t offset) : value_(value), offset_(offset) {}

  std::optional<uint8_t> u8() { return take<uint8_t>(1); }
  std::optional<uint16_t> u16() { return take<uint16_t>(2); }
  std::optional<uint32_t> u24() { return take<uint32_t>(3); }
  std::optional<uint32_t> u32() { return take<uint32_t>(4); }
  // The seven date-time bytes: none when they lie beyond the value (check ok()), or name no date.
  std::optional<platform::Date> dateTime() {
    if (!ok_ || offset_ + 7 > value_.size()) {
      ok_ = false;
      return std::nullopt;
    }
    auto date = ZKMMeasurementDecoder::dateTime(value_, offset_);
    // The position moves on even when the seven bytes name no date. That case leaves ok() true, so
    // the fields after the date are still read from their right places.
    offset_ += 7;
    return date;
  }
  bool ok() const { return ok_; }

 private:
  template <typename T>
  std::optional<T> take(size_t width) {
    if (!ok_)
      return std::nullopt;
    auto read = value_.readUInt(offset_, width, true);
    if (!read) {
      // The failure has to stick: with one byte left, a failed u16() followed by a u8() would
      // otherwise succeed and take half of the missing field as its value.
      ok_ = false;
      return std::nullopt;
    }
    offset_ += width;
    return static_cast<T>(*read);
  }

  const platform::Data& value_;
  size_t offset_;
  bool ok_ = true;
};

// The mass in one raw count, in pounds or kilograms: a raw 14000 is 140 lb or 70 kg.
float massResolution(bool imperial) {
  return imperial ? 0.01f : 0.005f;
}

// Multiplies in double and narrows once at the end, so the record holds a 32-bit float.
platform::Value scaled(uint32_t raw, double factor) {
  return platform::Value(static_cast<float>(raw * factor));
}

// A 0.1 % field as a fraction.
platform::Value fraction(uint16_t raw) {
  // A raw 253 means 25.3 % and is stored as 0.253.
  return platform::Value(static_cast<float>(raw * 0.1 * 0.01));
}

// Without a date the key is left out altogether, so readers of the record must expect it to be
// missing.
void setDate(platform::Dictionary& record, const std::optional<platform::Date>& date) {
  if (date)
    record.set(Key::TimeStamp, platform::Value(*date));
}

}  // namespace zkmdecoder

float ZKMMeasurementDecoder::sfloatValue(uint16_t raw) {
  // Both parts are two's complement, so the upper half of each range is moved below zero. For
  // 0xF16D the exponent is 15 - 16 = -1 and the mantissa 0x16D = 365, which gives 36.5.
  int exponent = (raw >> 12) & 0x0F;
  if (exponent >= 8)
    exponent -= 16;
  int mantissa = raw & 0x0FFF;
  if (mantissa >= 0x0800)
    mantissa -= 0x1000;
  return static_cast<float>(mantissa * std::pow(10.0, exponent));
}

double ZKMMeasurementDecoder::floatValue(uint32_t raw) {
  // The cast to int8_t gives the exponent its sign; the 24-bit mantissa has no matching type and
  // is corrected by hand below. 0xFF00016D gives exponent -1 and mantissa 365, so 36.5.
  int exponent = static_cast<int8_t>(raw >> 24);
  int32_t mantissa = static_cast<int32_t>(raw & 0x00FFFFFF);
  if (mantissa >= 0x00800000)
    mantissa -= 0x01000000;
  return mantissa * std::pow(10.0, exponent);
}

std::optional<platform::Date> ZKMMeasurementDecoder::localDate(int year,
                                                               int month,
                                                               int day,
                                                               int hour,
                                                               int minute,
                                                               int second) {
  // The calendar is built on each call, so a change of the current time zone counts from the next
  // decoded date on.
  platform::Calendar calendar(platform::TimeZone::current(), platform::Locale("en_US_POSIX"));
  platform::DateComponents components;
  components.year = year;
  components.month = month;
  components.day = day;
  components.hour = hour;
  components.minute = minute;
  components.second = second;
  return calendar.date(components);
}

std::optional<platform::Date> ZKMMeasurementDecoder::dateTime(const platform::Data& value,
                                                              size_t offset) {
  auto bytes = value.slice(offset, 7);
  if (!bytes)
    return std::nullopt;
  // Seven zero bytes stand for a time that is not given, so they are caught before the calendar
  // could try to make a date of year 0, month 0.
  bool allZero = true;
  for (uint8_t b : *bytes)
    allZero = allZero && b == 0;
  if (allZero)
    return std::nullopt;
  const auto& b = *bytes;
  // The year comes low byte first: 0xE8 0x07 is 0x07E8 = 2024. The other five parts are one byte
  // each.
  return localDate(b[0] | (b[1] << 8), b[2], b[3], b[4], b[5], b[6]);
}

std::optional<ZKMDecodedMeasurement> ZKMMeasurementDecoder::bloodPressureMeasurement(
    const platform::Data& value) {
  using namespace zkmdecoder;
  FieldReader read(value, 0);
  ZKMDecodedMeasurement out;
  auto& r = out.record;
  auto flags = read.u8();
  auto systolic = read.u16();
  auto diastolic = read.u16();
  auto mean = read.u16();
  // Flags and three pressures take seven bytes; a shorter value ends here, before any of the
  // optionals is dereferenced.
  if (!read.ok())
    return std::nullopt;
  r.set(Key::BloodPressureUnit, platform::Value((*flags & 0x01) ? "kPa" : "mmHg"));
  r.set(Key::Systolic, platform::Value(sfloatValue(*systolic)));
  r.set(Key::Diastolic, platform::Value(sfloatValue(*diastolic)));
  r.set(Key::MeanArterialPressure, platform::Value(sfloatValue(*mean)));
  if (*flags & 0x02)
    setDate(r, read.dateTime());
  if (*flags & 0x04)
    if (auto pulse = read.u16())
      r.set(Key::PulseRate, platform::Value(sfloatValue(*pulse)));
  if (*flags & 0x08)
    if (auto user = read.u8())
      r.set(Key::UserIndex, platform::Value(*user));
  if (*flags & 0x10)
    if (auto status = read.u16())
      r.set(Key::BloodPressureMeasurementStatus, platform::Value(*status));
  // A cut-off optional field above only leaves its key unset; this check is what then rejects the
  // whole record.
  if (!read.ok())
    return std::nullopt;
  return out;
}

std::optional<ZKMDecodedMeasurement> ZKMMeasurementDecoder::weightMeasurement(
    const platform::Data& value) {
  using namespace zkmdecoder;
  FieldReader read(value, 0);
  ZKMDecodedMeasurement out;
  auto& r = out.record;
  auto flags = read.u8();
  auto weight = read.u16();
  if (!read.ok())
    return std::nullopt;
  const bool imperial = *flags & 0x01;
  r.set(Key::WeightUnit, platform::Value(imperial ? "lb" : "kg"));
  r.set(Key::Weight, scaled(*weight, massResolution(imperial)));
  if (*flags & 0x02)
    setDate(r, read.dateTime());
  if (*flags & 0x04)
    if (auto user = read.u8())
      r.set(Key::UserIndex, platform::Value(*user));
  // One flag covers both BMI and height, so both are read before either is stored. They count in
  // tenths: a raw 225 is a BMI of 22.5. The height unit is written only here, because no other
  // field needs it.
  if (*flags & 0x08) {
    auto bmi = read.u16();
    auto height = read.u16();
    if (bmi && height) {
      r.set(Key::BMI, scaled(*bmi, 0.1));
      r.set(Key::HeightUnit, platform::Value(imperial ? "in" : "cm"));
      r.set(Key::Height, scaled(*height, 0.1));
    }
  }
  if (!read.ok())
    return std::nullopt;
  return out;
}

std::optional<ZKMDecodedMeasurement> ZKMMeasurementDecoder::bodyCompositionMeasurement(
    const platform::Data& value) {
  using namespace zkmdecoder;
  FieldReader read(value, 0);
  ZKMDecodedMeasurement out;
  auto& r = out.record;
  auto flags = read.u16();
  auto bodyFat = read.u16();
  if (!read.ok())
    return std::nullopt;
  const uint16_t f = *flags;
  const bool imperial = f & 0x0001;
  const float mass = massResolution(imperial);
  // 0x05E0 joins the bits of the five mass fields in the table below (0x0020, 0x0040, 0x0080,
  // 0x0100 and 0x0400), so a record without a mass carries no weight unit.
  if (f & 0x05E0)
    r.set(Key::WeightUnit, platform::Value(imperial ? "lb" : "kg"));
  if (f & 0x0800)
    r.set(Key::HeightUnit, platform::Value(imperial ? "in" : "cm"));
  r.set(Key::BodyFatPercentage, fraction(*bodyFat));
  if (f & 0x0002)
    setDate(r, read.dateTime());
  if (f & 0x0004)
    if (auto user = read.u8())
      r.set(Key::UserIndex, platform::Value(*user));
  // Each field a raw 16-bit value: basal metabolism as it is, percentages as fractions, masses
  // by the resolution, impedance and height in tenths.
  struct Field {
    uint16_t bit;
    const char* key;
    double factor;  // 0: as it is; -1: a fraction of 0.1 %
  };
  // The rows stand in the order of the fields in the value, and the loop reads them in that order.
  // Moving a row would assign bytes to the wrong key.
  const Field fields[] = {
      {0x0008, Key::BasalMetabolism, 0.0}, {0x0010, Key::MusclePercentage, -1.0},
      {0x0020, Key::MuscleMass, mass},     {0x0040, Key::FatFreeMass, mass},
      {0x0080, Key::SoftLeanMass, mass},   {0x0100, Key::BodyWaterMass, mass},
      {0x0200, Key::Impedance, 0.1},       {0x0400, Key::Weight, mass},
      {0x0800, Key::Height, 0.1},
  };
  for (const auto& field : fields) {
    if (!(f & field.bit))
      continue;
    auto raw = read.u16();
    if (!raw)
      return std::nullopt;
    // 0.0 and -1.0 are markers copied unchanged from the table, so comparing them exactly is
    // reliable. True factors are all above zero.
    if (field.factor == 0.0)
      r.set(field.key, platform::Value(*raw));
    else if (field.factor < 0.0)
      r.set(field.key, fraction(*raw));
    else
      r.set(field.key, scaled(*raw, field.factor));
  }
  if (!read.ok())
    return std::nullopt;
  out.multiplePackets = f & 0x1000;
  return out;
}

std::optional<ZKMDecodedMeasurement> ZKMMeasurementDecoder::extendedBodyCompositionMeasurement(
    const platform::Data& value) {
  using namespace zkmdecoder;
  FieldReader read(value, 0);
  ZKMDecodedMeasurement out;
  auto& r = out.record;
  // The flags take three bytes here, which is why the masks reach past 16 bits and are kept in 32.
  auto flags = read.u24();
  if (!read.ok())
    return std::nullopt;
  const uint32_t f = *flags;
  const bool imperial = f & 0x000001;
  const float mass = massResolution(imperial);
  // 0x1E04 joins the weight bit 0x0004 with the four mass bits 0x0200 to 0x1000. The height unit
  // hangs on 0x0020, the bit that brings BMI and height.
  if (f & 0x1E04)
    r.set(Key::WeightUnit, platform::Value(imperial ? "lb" : "kg"));
  if (f & 0x000020)
    r.set(Key::HeightUnit, platform::Value(imperial ? "in" : "cm"));
  if (f & 0x000002)
    if (auto sequence = read.u16())
      r.set(Key::SequenceNumber, platform::Value(*sequence));
  // The weight comes before the time stamp in this layout, whereas bodyCompositionMeasurement
  // meets it near the end of its table.
  if (f & 0x000004)
    if (auto weight = read.u16())
      r.set(Key::Weight, scaled(*weight, mass));
  if (f & 0x000008)
    setDate(r, read.dateTime());
  if (f & 0x000010)
    if (auto user = read.u8())
      r.set(Key::UserIndex, platform::Value(*user));
  if (f & 0x000020) {
    auto bmi = read.u16();
    auto height = read.u16();
    if (bmi && height) {
      r.set(Key::BMI, scaled(*bmi, 0.1));
      r.set(Key::Height, scaled(*height, 0.1));
    }
  }
  enum class Kind { Raw8, Raw16, Fraction, Mass, Tenth, Half };
  struct Field {
    uint32_t bit;
    const char* key;
    Kind kind;
  };
  // As in bodyCompositionMeasurement, the row order is the order of the fields in the value. Kind
  // also decides the width read: Raw8 and Half take one byte, the others two.
  const Field fields[] = {
      {0x000040, Key::BodyFatPercentage, Kind::Fraction},
      {0x000080, Key::BasalMetabolism, Kind::Raw16},
      {0x000100, Key::MusclePercentage, Kind::Fraction},
      {0x000200, Key::MuscleMass, Kind::Mass},
      {0x000400, Key::FatFreeMass, Kind::Mass},
      {0x000800, Key::SoftLeanMass, Kind::Mass},
      {0x001000, Key::BodyWaterMass, Kind::Mass},
      {0x002000, Key::Impedance, Kind::Tenth},
      {0x004000, Key::SkeletalMusclePercentage, Kind::Fraction},
      {0x008000, Key::VisceralFatLevel, Kind::Half},
      {0x010000, Key::BodyAge, Kind::Raw8},
      {0x020000, Key::BodyFatPercentageStageEvaluation, Kind::Raw8},
      {0x040000, Key::SkeletalMusclePercentageStageEvaluation, Kind::Raw8},
      {0x080000, Key::VisceralFatLevelStageEvaluation, Kind::Raw8},
  };
  for (const auto& field : fields) {
    if (!(f & field.bit))
      continue;
    const bool byte = field.kind == Kind::Raw8 || field.kind == Kind::Half;
    std::optional<uint16_t> raw;
    if (byte) {
      if (auto b = read.u8())
        raw = *b;
    } else {
      raw = read.u16();
    }
    if (!raw)
      return std::nullopt;
    switch (field.kind) {
      case Kind::Raw8:
        // The byte was widened to share one variable with the 16-bit fields; the cast stores it as
        // an 8-bit number again.
        r.set(field.key, platform::Value(static_cast<uint8_t>(*raw)));
        break;
      case Kind::Raw16:
        r.set(field.key, platform::Value(*raw));
        break;
      case Kind::Fraction:
        r.set(field.key, fraction(*raw));
        break;
      case Kind::Mass:
        r.set(field.key, scaled(*raw, mass));
        break;
      case Kind::Tenth:
        r.set(field.key, scaled(*raw, 0.1));
        break;
      case Kind::Half:
        // Half steps in one byte: a raw 21 becomes 10.5.
        r.set(field.key, scaled(*raw, 0.5));
        break;
    }
  }
  if (!read.ok())
    return std::nullopt;
  out.multiplePackets = f & 0x100000;
  return out;
}

std::optional<ZKMDecodedMeasurement> ZKMMeasurementDecoder::pulseOximeterSpotCheckMeasurement(
    const platform::Data& value,
    uint16_t pulseOximeterFeatures) {
  using namespace zkmdecoder;
  FieldReader read(value, 0);
  ZKMDecodedMeasurement out;
  auto& r = out.record;
  auto flags = read.u8();
  auto spo2 = read.u16();
  auto pulse = read.u16();
  if (!read.ok())
    return std::nullopt;
  r.set(Key::PulseOximeterSpo2, platform::Value(sfloatValue(*spo2)));
  r.set(Key::PulseRate, platform::Value(sfloatValue(*pulse)));
  // When a condition fails, the bytes after the pulse rate are left unread and the record simply
  // has no time stamp. No later field depends on the position, so skipping them shifts nothing.
  if ((pulseOximeterFeatures & 0x0008) && (*flags & 0x01) && !(*flags & 0x10)) {
    setDate(r, read.dateTime());
    if (!read.ok())
      return std::nullopt;
  }
  return out;
}

std::optional<ZKMDecodedMeasurement> ZKMMeasurementDecoder::temperatureMeasurement(
    const platform::Data& value) {
  using namespace zkmdecoder;
  FieldReader read(value, 0);
  ZKMDecodedMeasurement out;
  auto& r = out.record;
  auto flags = read.u8();
  auto temperature = read.u32();
  if (!read.ok())
    return std::nullopt;
  r.set(Key::BodyTemperatureUnit, platform::Value((*flags & 0x01) ? "℉" : "℃"));
  // The raw bits must be compared before conversion, because floatValue would turn this pattern
  // into the ordinary number 8388607.
  if (*temperature == 0x007FFFFF) {
    r.set(Key::BodyTemperature, platform::Value("Err"));
  } else {
    const float degrees = static_cast<float>(floatValue(*temperature));
    // Rounds to the nearest tenth before printing, halves away from zero. 0xFE000E4B is 3659 with
    // exponent -2, so 36.59, which becomes 366 / 10 and the text "36.6".
    const float rounded = std::round(degrees * 10.0f) / 10.0f;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(rounded));
    r.set(Key::BodyTemperature, platform::Value(text));
  }
  if (*flags & 0x02)
    setDate(r, read.dateTime());
  if (*flags & 0x04) {
    if (auto type = read.u8()) {
      // Numbers other than 1, 2 and 6 set no type, but their byte is still consumed and the rest
      // of the record stands.
      const char* name = *type == 1   ? "Underarm"
                         : *type == 2 ? "Body (general)"
                         : *type == 6 ? "Oral"
                                      : nullptr;
      if (name)
        r.set(Key::BodyTemperatureType, platform::Value(name));
    }
  }
  if (!read.ok())
    return std::nullopt;
  return out;
}

}  // namespace vantaline::sdk
