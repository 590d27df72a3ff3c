// Manufacturer-specific data of the maker's devices: filter checks and parsing.
#include <string>

#include "access/ZKMBleManager.h"
#include "access/ZKMMsdFilterKeys.h"
#include "ble/BLEAdvertiseDataKeys.h"
#include "ble/MakerIdentifiers.h"
#include "platform/bluetooth/AdvertisementData.h"
#include "platform/foundation/Data.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {

constexpr const char* kZKMBleManagerMsdTag = "ZKMBleManager";
// Data with this company value fails a non-empty filter, while data of any other foreign company
// passes; checkOne makes that distinction.
constexpr uint16_t APPLE_COMPANY_IDENTIFIER = 0x004C;

// Byte offsets of the manufacturer-specific data.
constexpr size_t COMPANY_END = 2;
constexpr size_t DATA_TYPE_OFFSET = 2;
constexpr size_t FLAGS_OFFSET = 3;
// In data type 3 the same offset starts the four-byte identifier that
// parseManufacturerSpecificData reads, not a user record.
constexpr size_t USER_RECORDS_OFFSET = 4;
// Records of users 1 to 4 start at bytes 4, 7, 10 and 13. Only the first two bytes of each, the
// sequence number, are read here.
constexpr size_t USER_RECORD_SIZE = 3;
// The identifier fills bytes 4 to 7, so the data must hold at least 8 bytes before it can be
// parsed.
constexpr size_t RESULT_IDENTIFIER_END = 8;

// A null result means there is no manufacturer data: checkOne then passes, and the parser returns
// an empty map.
const platform::Data* msdOf(const platform::Value& advertisementData) {
  return advertisementData[BLEAdvertiseDataKeys::ADVERTISE_DATAS()]
                          [platform::bluetooth::AdvertisementData::ManufacturerDataKey]
                              .asData();
}

// Reads the low byte first, so the bytes 4C 00 give 0x004C. The size is not tested here; the
// caller must have made sure of two bytes.
uint16_t companyOf(const platform::Data& msd) {
  return static_cast<uint16_t>(msd[0] | (msd[1] << 8));
}

bool bit(uint8_t flags, int n) {
  return (flags >> n) & 1;
}

// The filter's value under key when it is a number (a Boolean counts), else nothing.
std::optional<platform::Value> condition(const platform::Dictionary& filter,
                                         const std::string& key) {
  const platform::Value* v = filter.find(key);
  // A value of another kind counts as an absent key, so it neither passes nor fails the filter.
  if (v == nullptr || !v->isNumber())
    return std::nullopt;
  return *v;
}

// A missing condition gives false, so it cannot satisfy the alternatives it is joined with. A
// condition of NO does hold when the actual flag is clear.
bool holds(const platform::Dictionary& filter, const std::string& key, bool actual) {
  auto v = condition(filter, key);
  return v && v->boolValue() == actual;
}

// Data types 1, 2 and 6: per-user sequence numbers and the full flag set. Nothing after the flags
// is read unless a sequence-number condition asks for it and the bytes are there.
bool checkUserRecordType(const platform::Dictionary& filter, const platform::Data& msd) {
  const uint8_t flags = msd[FLAGS_OFFSET];
  // The low two bits store the user count less one: flags 0x01 mean two users, and 0x03 means
  // four. A condition for a user beyond that count is never looked at.
  const int userCount = (flags & 0x03) + 1;
  for (int k = 1; k <= userCount; ++k) {
    auto expected = condition(filter, ZKMMsdFilterKeys::notEqualSequenceNo(k));
    if (!expected)
      continue;
    // For user 2 this is 4 + 3 * 1 = 7, so the data needs at least 9 bytes for that sequence
    // number.
    const size_t at = USER_RECORDS_OFFSET + USER_RECORD_SIZE * static_cast<size_t>(k - 1);
    if (msd.size() < at + 2)
      return false;  // the user's record is not in the data
    const uint64_t seq = static_cast<uint64_t>(msd[at] | (msd[at + 1] << 8));
    // With 5 expected, a sequence number of 6 passes the filter at once. A 5 or a 0 does not fail
    // it; the loop goes on to the next user and then to the flag conditions.
    if (seq != 0 && seq != expected->unsignedLongLongValue())
      return true;
  }
  // Reached when no sequence-number condition passed. One matching flag is enough, and a filter
  // with no usable condition ends as false.
  return holds(filter, ZKMMsdFilterKeys::INVALID_TIME(), bit(flags, 2)) ||
         holds(filter, ZKMMsdFilterKeys::PAIRING_MODE(), bit(flags, 3)) ||
         holds(filter, ZKMMsdFilterKeys::STREAMING_MODE(), bit(flags, 4)) ||
         holds(filter, ZKMMsdFilterKeys::SERVICE_UUID_MODE(), bit(flags, 5)) ||
         holds(filter, ZKMMsdFilterKeys::FORCED_TRANSFER(), bit(flags, 6));
}

// Data types 3 and 5: no sequence numbers; any sequence-number key passes. Type 3 reads
// time-not-set from bit 2 and pairing from bit 3; type 5 takes time-not-set as always NO and
// pairing from bit 0.
bool checkSummaryType(const platform::Dictionary& filter, uint8_t dataType, uint8_t flags) {
  for (int k = 1; k <= 4; ++k) {
    // The key's presence alone decides here, whatever its value, unlike the number test in
    // condition().
    if (filter.contains(ZKMMsdFilterKeys::notEqualSequenceNo(k)))
      return true;
  }
  const bool invalidTime = dataType == 3 ? bit(flags, 2) : false;
  // Flags 0x01 mean pairing in type 5 but not in type 3, where 0x08 is needed.
  const bool pairing = dataType == 3 ? bit(flags, 3) : bit(flags, 0);
  // The last three modes count as NO for these types, so a condition of NO on one of them passes
  // and a condition of YES does not.
  return holds(filter, ZKMMsdFilterKeys::INVALID_TIME(), invalidTime) ||
         holds(filter, ZKMMsdFilterKeys::PAIRING_MODE(), pairing) ||
         holds(filter, ZKMMsdFilterKeys::STREAMING_MODE(), false) ||
         holds(filter, ZKMMsdFilterKeys::SERVICE_UUID_MODE(), false) ||
         holds(filter, ZKMMsdFilterKeys::FORCED_TRANSFER(), false);
}

bool checkOne(const platform::Dictionary* filter, const platform::Data* msd) {
  // An advertisement without manufacturer data passes as well, so filters do not drop such
  // devices. A filter that is not a dictionary arrives as null and is treated like an absent one.
  if (filter == nullptr || filter->empty() || msd == nullptr) {
    ZKMDebugLog::v(kZKMBleManagerMsdTag, "checkMSDWithFilter", 3, {"no filter"});
    return true;
  }
  // This must come before companyOf, which indexes the first two bytes unchecked.
  if (msd->size() < COMPANY_END)
    return false;
  const uint16_t company = companyOf(*msd);
  if (company != MakerIdentifiers::COMPANY_IDENTIFIER)
    return company != APPLE_COMPANY_IDENTIFIER;
  if (msd->size() <= DATA_TYPE_OFFSET)
    return false;
  const uint8_t dataType = (*msd)[DATA_TYPE_OFFSET];
  // Types without known conditions pass before the flags byte is required: three bytes of data
  // with type 4 pass, whereas three bytes with type 3 fail just below.
  if (dataType < 1 || dataType > 6 || dataType == 4)
    return true;
  if (msd->size() <= FLAGS_OFFSET)
    return false;
  const uint8_t flags = (*msd)[FLAGS_OFFSET];
  if (dataType == 3 || dataType == 5)
    return checkSummaryType(*filter, dataType, flags);
  return checkUserRecordType(*filter, *msd);
}

}  // namespace

bool ZKMBleManager::checkMSDWithFilters(const std::optional<platform::Array>& filters,
                                        const platform::Value& advertisementData) {
  if (!filters)
    return true;
  for (const auto& filter : *filters) {
    if (!checkMSDWithFilter(filter, advertisementData))
      return false;
  }
  return true;
}

bool ZKMBleManager::checkMSDWithFilter(const platform::Value& filter,
                                       const platform::Value& advertisementData) {
  const bool result = checkOne(filter.asDictionary(), msdOf(advertisementData));
  ZKMDebugLog::v(kZKMBleManagerMsdTag, "checkMSDWithFilter", 3, {"result = ", result});
  return result;
}

platform::Dictionary ZKMBleManager::parseManufacturerSpecificData(
    const platform::Value& advertisementData) {
  platform::Dictionary parsed;
  const platform::Data* msd = msdOf(advertisementData);
  // The size test has to stay first, because the later operands index the data and are skipped
  // when it fails.
  if (msd == nullptr || msd->size() < RESULT_IDENTIFIER_END ||
      companyOf(*msd) != MakerIdentifiers::COMPANY_IDENTIFIER || (*msd)[DATA_TYPE_OFFSET] != 3)
    return parsed;
  const uint8_t flags = (*msd)[FLAGS_OFFSET];
  uint64_t identifier = 0;
  // Low byte first: 01 02 00 00 gives 0x0201, which is 513. Widening before the shift keeps a top
  // byte of 0x80 or more from reaching the sign bit of an int.
  for (size_t i = 0; i < 4; ++i)
    identifier |= static_cast<uint64_t>((*msd)[USER_RECORDS_OFFSET + i]) << (8 * i);
  // Stored as the raw value 0 to 3, without the added one that checkUserRecordType applies to the
  // same bits of its types.
  parsed.set(ZKMMsdFilterKeys::USER_REGISTER_COUNT(), static_cast<int64_t>(flags & 0x03));
  parsed.set(ZKMMsdFilterKeys::INVALID_TIME(), bit(flags, 2));
  parsed.set(ZKMMsdFilterKeys::PAIRING_MODE(), bit(flags, 3));
  // Bits 4 and 5 form one number from 0 to 3, so flags 0x20 give 2. In the user-record types these
  // bits are two separate modes.
  parsed.set(ZKMMsdFilterKeys::GUIDANCE_MODE(), static_cast<int64_t>((flags >> 4) & 0x03));
  parsed.set(ZKMMsdFilterKeys::RESULT_IDENTIFIER_NUM(), identifier);
  return parsed;
}

}  // namespace velmo
