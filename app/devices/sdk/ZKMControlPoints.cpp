/*
 * Encodes requests for two control points and decodes their indications. A builder returns a new
 * buffer with the op code first and any 16-bit operand appended little-endian. Both parsers go
 * through firstBytes, so they can index fixed positions without checking the length, and neither
 * judges the op code it finds. Nothing is kept between calls, so pairing an answer with its
 * request is the caller's job.
 */
#include "devices/sdk/ZKMControlPoints.h"

#include <algorithm>
#include <array>

namespace vantaline::sdk {

namespace zkmcontrolpoints {

// The first N bytes of the value, zero-filled.
template <size_t N>
std::array<uint8_t, N> firstBytes(const platform::Data& value) {
  std::array<uint8_t, N> buffer{};
  // The smaller size bounds both reading and writing: a 2-byte value with N = 4 fills two bytes
  // and leaves two at 0.
  std::copy_n(value.begin(), std::min(N, value.size()), buffer.begin());
  return buffer;
}

}  // namespace zkmcontrolpoints

platform::Data ZKMUserControlPoint::registerNewUser(uint16_t consentCode) {
  platform::Data d{RegisterNewUser};
  // A consentCode of 0x1234 gives the bytes 01 34 12.
  d.appendUInt16LE(consentCode);
  return d;
}

platform::Data ZKMUserControlPoint::registerNewUser(uint8_t userIndex, uint16_t consentCode) {
  platform::Data d{RegisterNewUserWithUserIndex, userIndex};
  d.appendUInt16LE(consentCode);
  return d;
}

platform::Data ZKMUserControlPoint::consent(uint8_t userIndex, uint16_t consentCode) {
  platform::Data d{Consent, userIndex};
  d.appendUInt16LE(consentCode);
  return d;
}

platform::Data ZKMUserControlPoint::deleteUserData() {
  return platform::Data{DeleteUserData};
}

ZKMUserControlPoint::Answer ZKMUserControlPoint::parse(const platform::Data& indication) {
  auto b = zkmcontrolpoints::firstBytes<4>(indication);
  return Answer{b[0], b[1], b[2], b[3]};
}

platform::Data ZKMRecordAccessControlPoint::request(uint8_t opCode,
                                                    std::optional<uint16_t> firstSequenceNumber) {
  // This tests presence, not value, so sequence number 0 still builds the filtered form.
  if (!firstSequenceNumber)
    return platform::Data{opCode, AllRecords};
  platform::Data d{opCode, GreaterThanOrEqualTo, SequenceNumberFilter};
  d.appendUInt16LE(*firstSequenceNumber);
  return d;
}

platform::Data ZKMRecordAccessControlPoint::reportSequenceNumberOfLatestRecord() {
  return platform::Data{ReportSequenceNumberOfLatestRecord, 0x00};
}

ZKMRecordAccessControlPoint::Answer ZKMRecordAccessControlPoint::parse(
    const platform::Data& indication) {
  auto b = zkmcontrolpoints::firstBytes<5>(indication);
  // Bytes 2 and 3 are decoded both ways, and the caller picks by opCode: 06 00 01 01 gives number
  // 257, but also requestOpCode 1 and responseValue 1.
  return Answer{b[0], b[1], static_cast<uint16_t>(b[2] | (b[3] << 8)), b[2], b[3]};
}

}  // namespace vantaline::sdk
