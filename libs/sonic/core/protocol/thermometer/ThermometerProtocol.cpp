/*
 * Collects a frame bit by bit and turns it into a reading once its checksum agrees. Each new bit
 * is appended and the checks then run again from the first field, stopping with 0 at a field that
 * is still incomplete. A rejection, an abort and a delivery all end in clear(), so the bits and
 * the start time are emptied together. The reading is built from that same state, which is why it
 * has to be made before the reset.
 */
#include "core/protocol/thermometer/ThermometerProtocol.h"

#include <cmath>

#include "core/util/log/Log.h"
#include "platform/dispatch/Clock.h"

namespace sonolink {

// Each field starts where the one named in its braces ends, giving starts 0, 3, 5, 15, 23, 24 and
// 40. A changed width moves every later field, and the definitions must stay in this order because
// each is built from the one above.
const BitField ThermometerProtocol::PROTOCOL_VERSION{3};
const BitField ThermometerProtocol::V0_COMMAND{PROTOCOL_VERSION, 2};
const BitField ThermometerProtocol::MODEL{V0_COMMAND, 10};
const BitField ThermometerProtocol::SEQUENCE{MODEL, 8};
const BitField ThermometerProtocol::TEMP_UNIT{SEQUENCE, 1};
const BitField ThermometerProtocol::BODY_TEMP{TEMP_UNIT, 16};
const BitField ThermometerProtocol::CRC{BODY_TEMP, 16};

namespace thermometerframe {

constexpr int32_t MODEL_TQ_415D_K = 1;
constexpr int32_t MODEL_TQ_7300D_P = 2;
constexpr int32_t MODEL_341 = 341;
constexpr int32_t BODY_TEMP_LOW = 0;
constexpr int32_t BODY_TEMP_HIGH = 65535;

constexpr int32_t INDEX_UNIT = 0x1303;
constexpr int32_t INDEX_CONVERGENCE = 0x1304;
constexpr int32_t INDEX_PREDICTION = 0x1305;
constexpr int32_t INDEX_ACTUAL = 0x1306;
constexpr int32_t INDEX_DISPLAYED = 0x1301;
constexpr int32_t INDEX_BODY = 0x1302;
constexpr int32_t UNIT_CELSIUS = 0x3000;
constexpr int32_t UNIT_FAHRENHEIT = 0x3010;

// The two markers pass before the limits are looked at. The limits are the values whose rounded
// display is 32.0 to 42.0 Celsius or 89.6 to 107.6 Fahrenheit: 31973 x 9 / 5 + 32050 = 89601 gives
// 896 tenths, while 31972 gives 89599 and so 895.
bool inRange(int32_t bodyTemp, uint8_t unit) {
  if (bodyTemp == BODY_TEMP_LOW || bodyTemp == BODY_TEMP_HIGH)
    return true;
  if (unit == 0)
    return bodyTemp >= 31950 && bodyTemp <= 42049;
  return bodyTemp >= 31973 && bodyTemp <= 42027;
}

}  // namespace thermometerframe

ThermometerProtocol::ThermometerProtocol() {
  // Set once for the decoder's life: clear() does not set it again, so the mask has to outlast
  // bits.clear().
  bits.setMask(WHITENING_PATTERN, 0, 8);
}

int ThermometerProtocol::clear(int code) {
  bits.clear();
  frameStartTime = -1;
  return code;
}

int ThermometerProtocol::process(uint8_t& bit) {
  // Tested before the bit is added, so the abort value never enters the frame.
  if (bit == 2) {
    Log::d(TAG(), "Input aborted.");
    return clear(-1);
  }
  bits.add(bit);
  // Only the first bit of a frame finds -1 here. If clear() did not restore it, the next frame
  // would carry the old time.
  if (frameStartTime == -1)
    frameStartTime =
        static_cast<int64_t>(std::floor(::platform::Clock::now().timeIntervalSince1970));
  return check();
}

// Bad fields end a frame early: a wrong version at bit 3, a wrong command at bit 5, an unknown
// model at bit 15. Only bit 56 gets as far as the checksum.
int ThermometerProtocol::check() {
  using namespace thermometerframe;
  if (!PROTOCOL_VERSION.exists(bits))
    return 0;
  const auto version = PROTOCOL_VERSION.getValue<uint8_t>(bits);
  if (version != 0) {
    Log::w(TAG(), "Invalid PROTOCOL_VERSION=%u", unsigned{version});
    return clear(-1);
  }

  if (!V0_COMMAND.exists(bits))
    return 0;
  const auto command = V0_COMMAND.getValue<uint8_t>(bits);
  if (command > 1) {
    Log::w(TAG(), "Invalid V0_COMMAND=%u", unsigned{command});
    return clear(-1);
  }

  if (!MODEL.exists(bits))
    return 0;
  const auto model = MODEL.getValue<int32_t>(bits);
  if (model == MODEL_TQ_415D_K && command != 1) {
    Log::w(TAG(), "TQ-415D-K: Invalid V0_COMMAND=%u", unsigned{command});
    return clear(-1);
  }
  if (model != MODEL_TQ_415D_K && model != MODEL_TQ_7300D_P && model != MODEL_341) {
    Log::w(TAG(), "Invalid MODEL=%u", static_cast<unsigned>(model));
    return clear(-1);
  }

  // Any sequence number is acceptable, so it has no check of its own and is waited for together
  // with the unit.
  if (!SEQUENCE.exists(bits) || !TEMP_UNIT.exists(bits))
    return 0;
  const auto unit = TEMP_UNIT.getValue<uint8_t>(bits);
  if (model == MODEL_TQ_7300D_P && unit != 0) {
    Log::w(TAG(), "TQ-7300D-P: Invalid TEMP_UNIT=%u", unsigned{unit});
    return clear(-1);
  }

  if (!BODY_TEMP.exists(bits))
    return 0;
  const auto bodyTemp = BODY_TEMP.getValue<int32_t>(bits);
  if (!inRange(bodyTemp, unit)) {
    Log::w(TAG(), "Invalid BODY_TEMP=%d (TEMP_UNIT=%u)", bodyTemp, unsigned{unit});
    return clear(-1);
  }

  if (!CRC.exists(bits))
    return 0;
  // Read raw because the checksum arrives unwhitened; taking the mask off it would spoil good
  // frames.
  const unsigned long long transported = CRC.getRawValue(bits);
  const unsigned long long calculated = bits.crc16(0, CRC.start(bits));
  Log::i(TAG(), "CRC: transported=%llu calculated=%llu", transported, calculated);
  if (transported != calculated) {
    Log::w(TAG(), "CRC is invalid.");
    return clear(-1);
  }
  Log::i(TAG(), "CRC is valid.");

  // Must come before clear(), which wipes the sequence bits and the start time used here. The
  // answer is 1 whatever the later stages return.
  auto data = reading(model, command, unit, bodyTemp);
  putNext(data);
  return clear(1);
}

std::shared_ptr<ThermometerData> ThermometerProtocol::reading(int32_t model,
                                                              uint8_t command,
                                                              uint8_t unit,
                                                              int32_t bodyTemp) const {
  using namespace thermometerframe;
  // For 36650 the value to show is (36650 + 50) / 100 = 367 tenths in Celsius, or (65970 + 32050)
  // / 100 = 980 tenths in Fahrenheit, where 32050 is the offset of 32 degrees plus the rounding
  // half.
  auto data = std::make_shared<ThermometerData>();
  data->model = model;
  data->sequence = SEQUENCE.getValue<int32_t>(bits);
  data->dateTime = frameStartTime;

  // 0 and 65535 are not temperatures, so they are passed on unconverted with exponent 0, and a
  // receiver can still recognise them.
  const bool marker = bodyTemp == BODY_TEMP_LOW || bodyTemp == BODY_TEMP_HIGH;
  // Tenths of a degree in the unit the thermometer shows, rounded; integer divisions throughout.
  const int32_t displayed = unit == 0 ? (bodyTemp + 50) / 100 : (bodyTemp * 9 / 5 + 32050) / 100;
  const int32_t exact = marker ? 0 : -3;
  int32_t kind = INDEX_CONVERGENCE;
  if (model != MODEL_TQ_415D_K)
    kind = command == 0 ? INDEX_PREDICTION : INDEX_ACTUAL;

  data->bodyTemp[0] = {INDEX_UNIT, unit, 0, 0};
  data->bodyTemp[1] = {kind, bodyTemp, exact, UNIT_CELSIUS};
  data->bodyTemp[2] = {INDEX_DISPLAYED, marker ? bodyTemp : displayed, marker ? 0 : -1,
                       unit == 0 ? UNIT_CELSIUS : UNIT_FAHRENHEIT};
  data->bodyTemp[3] = {INDEX_BODY, bodyTemp, exact, UNIT_CELSIUS};
  return data;
}

}  // namespace sonolink
