/*
 * Unpacks the 64-bit pulse-wave words into hexadecimal byte texts and reads the device's user
 * number from fixed positions in that list, so deviceUserNumber() depends on the byte order
 * ppwByteStrings() produces.
 */
#include "data/PPWDataModel.h"

namespace vantaline {

namespace {

// A single decimal digit, or nothing.
std::optional<int64_t> decimalDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> ppwByteStrings(
    const std::optional<PPWDataMeasurement>& ppwData) {
  if (!ppwData || !ppwData->measurements) {
    return std::nullopt;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::vector<std::string> out;
  out.reserve(ppwData->measurements->size() * 8);
  for (int64_t word : *ppwData->measurements) {
    // The word 0x0102 gives "02", "01" and then six times "00".
    uint64_t bits = static_cast<uint64_t>(word);
    for (int k = 0; k < 8; ++k) {
      uint8_t byte = static_cast<uint8_t>((bits >> (8 * k)) & 0xFF);
      out.push_back(std::string{kHex[byte >> 4], kHex[byte & 0x0F]});
    }
  }
  return out;
}

int64_t PPWDataModel::deviceUserNumber() const {
  auto bytes = ppwByteStrings(ppwData);
  // Byte 13 lies in the second word and byte 21 in the third, so one word gives 1. A byte 13 of
  // "A3" gives 3.
  if (!bytes || bytes->size() <= 13) {
    return 1;
  }
  const std::string& byte13 = (*bytes)[13];
  if (byte13 != "FF") {
    return decimalDigit(byte13[1]).value_or(1);
  }
  if (bytes->size() <= 21) {
    return 1;
  }
  return decimalDigit((*bytes)[21][0]).value_or(1);
}

}  // namespace vantaline
