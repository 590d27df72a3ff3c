// libFuzzer target for the device SDK's measurement decoders and control-point answers: each input
// is handed to the six decoders (the spot-check one with and without the time-stamp feature) and
// to both control-point parsers. Besides the sanitizer's checks, the harness traps when a decoder
// accepts a value shorter than its flags announce or drops a value long enough, when a field it
// reports is missing or present against the flags, and when a parsed answer names a byte other
// than the input's (or 0 beyond it).
#include <cstdint>
#include <cstring>

#include "devices/sdk/ZKMControlPoints.h"
#include "devices/sdk/ZKMMeasurementDecoder.h"
#include "devices/sdk/ZKMTypes.h"

namespace vantaline::sdk::measurementfuzz {

namespace Key = ZKMMeasurementRecordKey;
using platform::Data;
using Decoder = ZKMMeasurementDecoder;

void check(bool condition) {
  if (!condition)
    __builtin_trap();
}

// Reads the flags little-endian: 02 10 gives 0x1002. Absent bytes count as zero, which cannot make
// a short value pass, because the fixed lengths given to checkLength() include the full width of
// the flags.
uint32_t flagsOf(const Data& data, size_t width) {
  uint32_t flags = 0;
  for (size_t i = 0; i < width && i < data.size(); ++i)
    flags |= static_cast<uint32_t>(data[i]) << (8 * i);
  return flags;
}

// Sum of the sizes of the fields whose bit is set.
size_t announced(uint32_t flags, std::initializer_list<std::pair<uint32_t, size_t>> fields) {
  size_t total = 0;
  for (const auto& [bit, size] : fields)
    if (flags & bit)
      total += size;
  return total;
}

// The decoder accepts exactly the values that hold every announced field.
void checkLength(const std::optional<ZKMDecodedMeasurement>& decoded,
                 const Data& data,
                 size_t required) {
  check(decoded.has_value() == (data.size() >= required));
}

void fuzz(const Data& data) {
  {
    const uint32_t f = flagsOf(data, 1);
    auto decoded = Decoder::bloodPressureMeasurement(data);
    // Seven bytes are fixed: the flags and three 2-byte values. Flags 0x06 add 7 for the time
    // stamp and 2 for the pulse rate, so 16 bytes are needed.
    checkLength(decoded, data, 7 + announced(f, {{0x02, 7}, {0x04, 2}, {0x08, 1}, {0x10, 2}}));
    if (decoded) {
      check(decoded->record.contains(Key::PulseRate) == ((f & 0x04) != 0));
      check(decoded->record.contains(Key::UserIndex) == ((f & 0x08) != 0));
      // The user index comes after the optional fields before it. With flags 0x0E it is at 7 + 7 +
      // 2 = 16, which checkLength() has just shown to be inside the value.
      if (f & 0x08)
        check(decoded->record[Key::UserIndex].unsignedIntValue() ==
              data[7 + ((f & 0x02) ? 7 : 0) + ((f & 0x04) ? 2 : 0)]);
    }
  }
  {
    const uint32_t f = flagsOf(data, 1);
    auto decoded = Decoder::weightMeasurement(data);
    // Bit 0x01 is missing from the list because it adds no bytes to the required length.
    checkLength(decoded, data, 3 + announced(f, {{0x02, 7}, {0x04, 1}, {0x08, 4}}));
    if (decoded)
      check(decoded->record.contains(Key::BMI) == ((f & 0x08) != 0));
  }
  {
    const uint32_t f = flagsOf(data, 2);
    auto decoded = Decoder::bodyCompositionMeasurement(data);
    checkLength(decoded, data,
                4 + announced(f, {{0x0002, 7},
                                  {0x0004, 1},
                                  {0x0008, 2},
                                  {0x0010, 2},
                                  {0x0020, 2},
                                  {0x0040, 2},
                                  {0x0080, 2},
                                  {0x0100, 2},
                                  {0x0200, 2},
                                  {0x0400, 2},
                                  {0x0800, 2}}));
    if (decoded) {
      check(decoded->multiplePackets == ((f & 0x1000) != 0));
      // The mask joins 0x0020, 0x0040, 0x0080, 0x0100 and 0x0400: one unit entry stands for all
      // five fields and must be there as soon as one of them is.
      check(decoded->record.contains(Key::WeightUnit) == ((f & 0x05E0) != 0));
      check(decoded->record.contains(Key::HeightUnit) == ((f & 0x0800) != 0));
    }
  }
  {
    const uint32_t f = flagsOf(data, 3);
    auto decoded = Decoder::extendedBodyCompositionMeasurement(data);
    // The fixed part is the three flag bytes alone, so three zero bytes are a complete value. Bits
    // 0x000001 and 0x100000 add no length and are not listed.
    checkLength(decoded, data,
                3 + announced(f, {{0x000002, 2},
                                  {0x000004, 2},
                                  {0x000008, 7},
                                  {0x000010, 1},
                                  {0x000020, 4},
                                  {0x000040, 2},
                                  {0x000080, 2},
                                  {0x000100, 2},
                                  {0x000200, 2},
                                  {0x000400, 2},
                                  {0x000800, 2},
                                  {0x001000, 2},
                                  {0x002000, 2},
                                  {0x004000, 2},
                                  {0x008000, 1},
                                  {0x010000, 1},
                                  {0x020000, 1},
                                  {0x040000, 1},
                                  {0x080000, 1}}));
    if (decoded) {
      check(decoded->multiplePackets == ((f & 0x100000) != 0));
      // The sequence number is the first optional field, so its offset of 3 does not depend on the
      // other flags.
      if (f & 0x000002)
        check(decoded->record[Key::SequenceNumber].unsignedIntValue() ==
              static_cast<uint32_t>(data[3] | (data[4] << 8)));
    }
  }
  for (uint16_t features : {uint16_t{0x0000}, uint16_t{0x0008}}) {
    const uint32_t f = flagsOf(data, 1);
    // A time stamp counts only if the feature bit and flag 0x01 are set and flag 0x10 is clear.
    // Flags 0x11 therefore need just 5 bytes, even with features 0x0008.
    const bool stamped = (features & 0x0008) && (f & 0x01) && !(f & 0x10);
    auto decoded = Decoder::pulseOximeterSpotCheckMeasurement(data, features);
    checkLength(decoded, data, 5 + (stamped ? 7 : 0));
    if (decoded && !stamped)
      check(!decoded->record.contains(Key::TimeStamp));
  }
  {
    const uint32_t f = flagsOf(data, 1);
    auto decoded = Decoder::temperatureMeasurement(data);
    checkLength(decoded, data, 5 + announced(f, {{0x02, 7}, {0x04, 1}}));
    if (decoded) {
      const platform::Value text = decoded->record[Key::BodyTemperature];
      check(text.isString() && !text.stringValue().empty());
      // FF FF 7F 00 is the little-endian FLOAT 0x007FFFFF, which stands for "not a number". "Err"
      // must appear for these four bytes and for no others.
      check((text.stringValue() == "Err") ==
            (data[1] == 0xFF && data[2] == 0xFF && data[3] == 0x7F && data[4] == 0x00));
    }
  }

  // Both parsers return a result for any input, so absent bytes are expected as 0 and an empty
  // value as all zeros.
  auto byteAt = [&data](size_t i) -> uint8_t { return i < data.size() ? data[i] : 0; };
  const auto user = ZKMUserControlPoint::parse(data);
  check(user.opCode == byteAt(0) && user.requestOpCode == byteAt(1) &&
        user.responseValue == byteAt(2) && user.userIndex == byteAt(3));
  const auto access = ZKMRecordAccessControlPoint::parse(data);
  // Bytes 2 and 3 are reported twice, once as a 16-bit number and once as two separate codes: 01
  // 02 must give number 0x0201 as well as request 1 and response 2.
  check(access.opCode == byteAt(0) && access.operator_ == byteAt(1) &&
        access.number == static_cast<uint16_t>(byteAt(2) | (byteAt(3) << 8)) &&
        access.requestOpCode == byteAt(2) && access.responseValue == byteAt(3));
}

}  // namespace vantaline::sdk::measurementfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantaline::sdk::measurementfuzz::fuzz(platform::Data(data, size));
  return 0;
}
