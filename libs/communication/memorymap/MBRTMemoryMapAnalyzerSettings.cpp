// Setting values, block checks, dates and the setting read index.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "api/EquipmentSettingEntry.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "memorymap/MBRTMemoryMapKeys.h"
#include "memorymap/MemoryMapSupport.h"
#include "util/CRC.h"
#include "util/DateExtention.h"
#include "util/QMVDataConvert.h"
#include "util/Utility.h"

namespace velmo {

using platform::Data;
using platform::Dictionary;
using platform::Value;
using namespace memorymap;

namespace {

// Setting codes are stored in lower case so that a lookup does not depend on how the definition
// spells them. The unsigned char step keeps std::tolower defined for bytes above 0x7F.
std::string lowerMBRTMemoryMapAnalyzerSettings(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Decimal, or lower-case hexadecimal of the number's 64 bits (as "%lld" and "%llx" write them).
std::string formatNumber(int64_t n, bool hex) {
  // Large enough for both forms: a 64-bit number takes at most 20 characters in decimal with its
  // sign, and 16 in hexadecimal. The conversion therefore cannot run out of room and its error
  // code needs no test.
  char buf[32];
  const auto written = hex ? std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(n), 16)
                           : std::to_chars(buf, buf + sizeof buf, n);
  // to_chars writes no terminating zero, so the string is built from the range it reports. A
  // negative number in hexadecimal shows its two's complement: -1 gives sixteen "f".
  return std::string(buf, written.ptr);
}

}  // namespace

// ---- setting values ----

std::optional<Dictionary> MBRTMemoryMapAnalyzer::getSettingInfo(const Value& settingMaps,
                                                                const Data* byteData) const {
  // Turns each setting of the definition into an entry of value text, exponent and unit, and adds
  // one summary entry on the default checks. One setting that cannot be read or is badly defined
  // fails the whole call.
  const Dictionary* settings = settingMaps.asDictionary();
  if (settings == nullptr) {
    logError({"decompositionInfo is null."});
    return std::nullopt;
  }
  if (byteData == nullptr) {
    logError({"byteData is null."});
    return std::nullopt;
  }
  const int32_t version = formatVersion();
  Dictionary result;
  // 0 means no setting carried a default check, 1 that all checked values matched, and 2 that at
  // least one did not.
  int64_t summary = 0;
  for (const auto& [key, entry] : *settings) {
    if (!entry.isDictionary()) {
      logError({"get settingInfoMap error."});
      return std::nullopt;
    }
    bool isDate;
    int64_t dataType = 4;
    // Version 1 marks a date by data type 10, the others by a nonzero value type, as in
    // parseMeasurementValueWithMap.
    if (version == 1) {
      dataType = number(entry, kDecompositionFormatKeyDataType, 4);
      isDate = dataType == 10;
    } else {
      isDate = number(entry, kDecompositionFormatKeyValueType, 0) != 0;
    }
    Value valueMap = mapAt(entry, kDecompositionFormatKeyValue);
    if (!valueMap) {
      logError({"get valueMap error."});
      return std::nullopt;
    }
    int64_t n = 0;
    if (isDate) {
      // A setting's date is a day (a birthday, say): its fields are taken as the calendar has
      // them, even where the local clocks skipped that day's midnight.
      auto date = getDateFieldsTextFromByteData(valueMap, *byteData);
      // The digits of the date form one number. A date that cannot be read or does not exist gives
      // 0, and the setting is still reported.
      n = date && isCalendarDateTime(*date) ? leadingInteger(*date) : 0;
    } else {
      try {
        n = getValueFromByteDataDataType(valueMap, *byteData, dataType);
      } catch (const platform::Exception& e) {
        logCaught(e);
        return std::nullopt;
      }
    }
    // Conversion comes before formatting and before the default check, so both see the converted
    // number. In other versions the raw number is used here.
    if (version == 1) {
      auto replacement = text(mapAt(entry, kDecompositionFormatKeyConvert), std::to_string(n));
      if (replacement)
        n = leadingInteger(*replacement);
    }
    // The exponent sits under a different key in version 1; both fall back to 0.
    int64_t exponent = number(
        entry, version == 1 ? kDecompositionFormatKeyIndex : kDecompositionFormatKeyExponent, 0);
    std::string unitText = text(entry, kDecompositionFormatKeyUnit).value_or("0000");
    auto unit = parseHex(unitText);
    if (!unit) {
      logError({"convert Hex error."});
      return std::nullopt;
    }
    // The type chooses only how the number is written: 255 becomes "ff" when it is nonzero and
    // "255" otherwise.
    bool hex = number(entry, kDecompositionFormatKeyType, 0) != 0;
    result.set(lowerMBRTMemoryMapAnalyzerSettings(key),
               equipmentSettingEntry(formatNumber(n, hex), exponent, static_cast<int64_t>(*unit)));
    auto check = number(entry, kDecompositionFormatKeyDefaultCheck);
    // A mismatch sticks: match, mismatch, match moves the summary through 1, 2, 2. Settings
    // without a default check leave it untouched.
    if (check)
      summary = (summary == 2 || n != *check) ? 2 : 1;
  }
  // Written after the loop, so the summary wins should a setting have the same code. The code is
  // spelled in lower case like the other keys.
  result.set("100f", equipmentSettingEntry(std::to_string(summary), 0, 0));
  return result;
}

// Takes a value through calculation, resolution, conversion and range check, in that order, and
// then places it as a bit field in the bytes. The buffer is replaced only at the very end, so a
// failing call leaves it unchanged.
ErrorInfo MBRTMemoryMapAnalyzer::setValueToByteData(double value,
                                                    const Value& map,
                                                    Data* byteData) const {
  if (byteData == nullptr) {
    logError({"byteData is null."});
    return ErrorInfo(RESULT_NO_DATA);
  }
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memoryMap is null."});
    return ErrorInfo(RESULT_NO_MEMORY_MAP);
  }
  const int32_t version = formatVersion();
  int64_t wordSize = memoryMapNumber(mm, "word_size_in_bytes").value_or(2);
  int64_t addressOffset = number(map, kDecompositionFormatKeyAddressOffset, 0);
  int64_t byteOffset = 0;
  // Addresses count words, so offset 5 with a word size of 2 starts at byte 10. A missing, zero or
  // negative offset means the start of the buffer.
  if (addressOffset > 0 && wordSize > 0 &&
      __builtin_mul_overflow(addressOffset, wordSize, &byteOffset)) {
    return makeErrorInfo(RESULT_DEFINITION, "set byteOffset size error.");
  }
  if (byteOffset < 0)
    byteOffset = 0;
  int64_t size = number(map, kDecompositionFormatKeySize, 1);
  int64_t startBit = number(map, kDecompositionFormatKeyStartBit, 0);
  // The field is gathered in a 64-bit integer below, hence at most 8 bytes.
  if (size < 1 || size > 8 || startBit < 0)
    return makeErrorInfo(RESULT_DEFINITION, "field size error.");
  // Without a bit size the field runs from the start bit to the top of its bytes: 2 bytes with
  // start bit 4 leave 12 bits.
  int64_t bitSize = number(map, kDecompositionFormatKeyBitSize, 8 * size - startBit);
  if (bitSize < 0 || bitSize > 64)
    return makeErrorInfo(RESULT_DEFINITION, "set bit error.");
  int64_t byteOrder = number(map, kDecompositionFormatKeyByteOrder).value_or(getByteOrder());

  try {
    // The two formats keep their calculation under different keys. Both work on integers, so the
    // fraction of value is cut off before the calculation, and a value that does not fit 64 bits
    // is refused.
    if (version == 1 && map.contains(kDecompositionFormatKeyFunction)) {
      auto start = truncateToInt64(value);
      if (!start)
        raise("valueRangeException");
      value = static_cast<double>(
          getValueWithFunction(map[kDecompositionFormatKeyFunction], *byteData, *start));
    } else if (version != 1 && map.contains(kDecompositionFormatKeyCaluculate)) {
      auto start = truncateToInt64(value);
      if (!start)
        raise("valueRangeException");
      value = static_cast<double>(
          getValueWithCalculateMaps(map[kDecompositionFormatKeyCaluculate], *byteData, *start, 0));
    }
  } catch (const platform::Exception& e) {
    logCaught(e);
    return ErrorInfo(RESULT_DEFINITION);
  }

  int64_t resolution = number(map, kDecompositionFormatKeyResolution, -1);
  std::optional<int64_t> rounded;
  // The fallback -1 stands for no resolution, which is why an explicit 0 can be told apart and
  // refused.
  if (resolution == 0)
    return makeErrorInfo(RESULT_DEFINITION, "resolution 0 error.");
  // With a resolution the value is rounded to an integer by it; without one the fraction is
  // dropped. Either way a value that cannot be represented comes back empty and ends the call.
  rounded = resolution > 0 ? QMVDataConvert::round(value, resolution) : truncateToInt64(value);
  if (!rounded)
    return makeErrorInfo(RESULT_DEFINITION, "value out of range.");
  int64_t integer = *rounded;

  // Writing converts only in versions other than 1, while getSettingInfo converts on reading only
  // in version 1.
  if (version != 1) {
    auto replacement = text(mapAt(map, kDecompositionFormatKeyConvert), std::to_string(integer));
    if (replacement) {
      // The replacement may be written with decimals: "12.7" becomes 12. One that does not fit an
      // integer is ignored and the unconverted number is kept.
      auto t = truncateToInt64(std::strtod(replacement->c_str(), nullptr));
      if (t)
        integer = *t;
    }
  }

  // The limits apply to the converted integer, which is what gets stored. A missing limit defaults
  // to the end of the 64-bit range and so excludes nothing.
  int64_t minValue = number(map, kDecompositionFormatKeyMinValue, INT64_MIN);
  int64_t maxValue = number(map, kDecompositionFormatKeyMaxValue, INT64_MAX);
  if (integer < minValue || integer > maxValue) {
    int64_t act = number(map, kDecompositionFormatKeyOutOfRangeAct, 0);
    switch (act) {
      case 0:
        // Clamps to the nearer limit: with a range of 0 to 100, 130 is stored as 100 and -5 as 0.
        integer = integer < minValue ? minValue : maxValue;
        break;
      case 1: {
        // An absent default and one that is not a number end with different result codes. A usable
        // default is taken as it stands, without another range check.
        if (!map.contains(kDecompositionFormatKeyDefaultValue)) {
          logError({"defaultValue is illegal"});
          return ErrorInfo(RESULT_NO_MEMORY_MAP);
        }
        auto d = number(map, kDecompositionFormatKeyDefaultValue);
        if (!d) {
          logError({"defaultValue is illegal"});
          return ErrorInfo(RESULT_DEFINITION);
        }
        integer = *d;
        break;
      }
      // Leaves the bytes as they are and reports success, so callers cannot conclude from the
      // result that the value was written. The next case leaves them alone as well but reports an
      // error.
      case 2:
        logDebug({"NoChangeValueOK"});
        return ErrorInfo(RESULT_SUCCESS);
      case 3:
        logError({"NoChangeValueNG"});
        return ErrorInfo(RESULT_SET_VALUE);
      default:
        logError({"outOfRangeAct error."});
        return ErrorInfo(RESULT_DEFINITION);
    }
  }

  // Has to come before the loops that index the buffer. Neither number is negative and size is at
  // most 8, so the unsigned sum cannot wrap.
  if (static_cast<uint64_t>(byteOffset) + static_cast<uint64_t>(size) > byteData->size()) {
    logError({"set byteOffset size error."});
    return ErrorInfo(RESULT_DEFINITION);
  }
  // The bits must fit above the start bit: 2 bytes with start bit 12 and 8 bits give 16 - 8 - 12 =
  // -4 and are refused.
  if (8 * size - bitSize - startBit < 0) {
    logError({"set bit error."});
    return ErrorInfo(RESULT_DEFINITION);
  }
  // Byte order 1 puts the lowest byte first. A single byte has no order to reverse.
  bool little = byteOrder == 1 && size >= 2;
  uint64_t field = 0;
  // Collects the current field with its most significant byte first, so neighbouring bits can be
  // preserved. In little order the bytes 0x34 0x12 are read from the back and give 0x1234.
  for (int64_t k = 0; k < size; ++k) {
    size_t pos = static_cast<size_t>(byteOffset + (little ? size - 1 - k : k));
    field = (field << 8) | (*byteData)[pos];
  }
  // A shift by the full width of 64 is undefined, so a 64-bit field gets its mask directly.
  uint64_t mask = bitSize == 64 ? ~uint64_t{0} : ((uint64_t{1} << bitSize) - 1);
  // Keeps the low bits of the two's complement: -1 in a field of 4 bits is stored as 0xF. Higher
  // bits that do not fit are dropped.
  uint64_t bits = static_cast<uint64_t>(integer) & mask;
  // The guard avoids an undefined shift. After the fit check, a start bit of 64 is possible only
  // with 8 bytes and 0 bits, where there is nothing to store.
  if (startBit < 64) {
    // Clears the target bits, then inserts the new ones. With field 0xABCD, start bit 4, 8 bits
    // and the value 0x12, clearing gives 0xA00D and inserting gives 0xA12D.
    field = (field & ~(mask << startBit)) | (bits << startBit);
  }
  Data updated = *byteData;
  for (int64_t k = 0; k < size; ++k) {
    // Must use the same position formula as the reading loop, otherwise the untouched bits would
    // come back in swapped bytes.
    size_t pos = static_cast<size_t>(byteOffset + (little ? size - 1 - k : k));
    updated[pos] = static_cast<uint8_t>(field >> (8 * (size - 1 - k)));
  }
  *byteData = std::move(updated);
  return ErrorInfo(RESULT_SUCCESS);
}

// ---- block checks ----

bool MBRTMemoryMapAnalyzer::checkSum(const Data* byteData) const {
  // Treats the data as one block with the plain byte sum, which checkData uses for pattern 0.
  return checkData(byteData, 1, 0);
}

// Splits the data into equal sub-blocks, each ending in two check bytes, and compares every block
// with the check that checkPattern selects. The first mismatch ends the test.
bool MBRTMemoryMapAnalyzer::checkData(const Data* byteData,
                                      int32_t subBlockNum,
                                      int64_t checkPattern) const {
  if (byteData == nullptr || subBlockNum <= 0 || byteData->size() % subBlockNum != 0) {
    logError({"data error."});
    return false;
  }
  size_t blockSize = byteData->size() / static_cast<size_t>(subBlockNum);
  // A block needs its two check bytes and at least one byte of content. Empty data also ends up
  // here, as it divides evenly into blocks of size 0.
  if (blockSize <= 2) {
    logError({"subBlockSize error."});
    return false;
  }
  // Pattern 255 compares nothing, but it comes after the shape tests, so data that does not divide
  // into proper blocks still fails.
  if (checkPattern == 255)
    return true;
  for (int32_t i = 0; i < subBlockNum; ++i) {
    const uint8_t* block = byteData->bytes() + static_cast<size_t>(i) * blockSize;
    uint8_t c0 = block[blockSize - 2];
    uint8_t c1 = block[blockSize - 1];
    uint32_t stored = 0;
    uint32_t computed = 0;
    // The odd CRC patterns store the low byte first, the even ones the high byte: 0x34 0x12 means
    // 0x1234 for 1 and 3, and 0x3412 for 2 and 4. Other patterns use only the first of the two
    // bytes; the last one is what checkSBCC tests.
    switch (checkPattern) {
      case 1:
      case 3:
        stored = c0 | (c1 << 8);
        break;
      case 2:
      case 4:
        stored = (c0 << 8) | c1;
        break;
      default:
        stored = c0;
        break;
    }
    // The check sums take the part in place; only the CRCs need it as bytes of its own.
    if (checkPattern == 1 || checkPattern == 2) {
      computed = CRC::calcCRC16_CCITT(Data(block, blockSize - 2));
    } else if (checkPattern == 3 || checkPattern == 4) {
      computed = CRC::calcCRC16_CCITT_Left(Data(block, blockSize - 2));
    } else {
      // Kept in 8 bits to match the single stored byte, so 0xF0 + 0x20 gives 0x10.
      uint8_t sum = 0;
      // Written as k + 2 < blockSize so that both check bytes stay out of the sum.
      for (size_t k = 0; k + 2 < blockSize; ++k)
        sum = static_cast<uint8_t>(sum + block[k]);
      computed = sum;
    }
    if (stored != computed) {
      logError({byteData->hex(), "/", subBlockNum, "/", checkPattern, " : checkData[", i,
                "] = ", stored, " != ", computed});
      return false;
    }
  }
  return true;
}

bool MBRTMemoryMapAnalyzer::checkSBCC(const Data* byteData) const {
  return checkSBCC(byteData, 1);
}

bool MBRTMemoryMapAnalyzer::checkSBCC(const Data* byteData, int32_t subBlockNum) const {
  // Without a product index there is no key to test against, so the check passes whatever the data
  // is, null included.
  if (!productIndex_)
    return true;
  if (byteData == nullptr || subBlockNum < 1 || byteData->size() % subBlockNum != 0) {
    logError({"illegal argument"});
    return false;
  }
  size_t blockSize = byteData->size() / static_cast<size_t>(subBlockNum);
  const Data& product = *productIndex_;
  // The key needs product bytes 7 to 10, hence 11 bytes, and the test reads the last two bytes of
  // a block. Beyond this point both reads stay in range.
  if (product.size() < 11 || blockSize < 2) {
    // Too short to check: the utility logs it and refuses the block.
    Data block(byteData->bytes(), blockSize);
    return Utility::checkSBCC(product, block, static_cast<int64_t>(blockSize));
  }
  // The check byte of each sub-block read in place, as Utility::checkSBCC reads it.
  const uint8_t key = product[7] ^ product[8] ^ product[9] ^ product[10];
  for (int32_t i = 0; i < subBlockNum; ++i) {
    const uint8_t* block = byteData->bytes() + static_cast<size_t>(i) * blockSize;
    // The last byte must be the inverse of the key combined with the byte before it: key 0x5A and
    // 0x3C give 0x66, so 0x99 is expected. The cast is needed because ~ works on int and sets the
    // upper bits, which no byte could equal.
    if (block[blockSize - 1] != static_cast<uint8_t>(~(key ^ block[blockSize - 2]))) {
      logDebug({subBlockNum, " : sbcc[", i, "] is not match"});
      return false;
    }
  }
  return true;
}

// ---- dates ----

std::optional<std::string> MBRTMemoryMapAnalyzer::getDateTextFromByteData(
    const Value& dateMap,
    const Data& byteData) const {
  // Stricter than getRecordDateTextFromByteData: a time that the local clocks skipped is refused
  // here, because the text may be turned into a point in time, as getDateFromByteData does.
  auto text = getDateFieldsTextFromByteData(dateMap, byteData);
  // Only whether the text names a real local time matters here, not the date itself.
  if (!text || !isRealLocalTime(*text))
    return std::nullopt;
  return text;
}

// Reads the date fields and writes them as "yyyyMMddHHmmss" without judging them. Month 13 passes
// through, so each caller applies its own check to the text.
std::optional<std::string> MBRTMemoryMapAnalyzer::getDateFieldsTextFromByteData(
    const Value& dateMap,
    const Data& byteData) const {
  static constexpr const char* kRequired[] = {"year", "month", "day"};
  static constexpr const char* kMissing[] = {"yearMap is null.", "monthMap is null.",
                                             "dayMap is null."};
  // Year, month and day are checked before any byte is read; hour, minute and second may be
  // missing.
  for (int i = 0; i < 3; ++i) {
    if (!mapAt(dateMap, kRequired[i])) {
      logError({kMissing[i]});
      return std::nullopt;
    }
  }
  // Missing time fields stay 0: a map with only 2024, 3 and 5 gives "20240305000000", midnight of
  // that day.
  int64_t parts[6] = {0, 0, 0, 0, 0, 0};
  static constexpr const char* kKeys[] = {"year", "month", "day", "hour", "minute", "second"};
  try {
    for (int i = 0; i < 6; ++i) {
      Value m = mapAt(dateMap, kKeys[i]);
      if (m)
        parts[i] = getValueFromByteDataDataType(m, byteData, 3);
    }
  } catch (const platform::Exception& e) {
    logCaught(e);
    return std::nullopt;
  }
  // The widths in the format are minimums, so an oversized value makes the text longer. Six 64-bit
  // numbers need at most 120 characters, which fits.
  char buf[160];
  std::snprintf(buf, sizeof buf, "%04lld%02lld%02lld%02lld%02lld%02lld",
                static_cast<long long>(parts[0]), static_cast<long long>(parts[1]),
                static_cast<long long>(parts[2]), static_cast<long long>(parts[3]),
                static_cast<long long>(parts[4]), static_cast<long long>(parts[5]));
  return std::string(buf);
}

std::optional<platform::Date> MBRTMemoryMapAnalyzer::getDateFromByteData(
    const Value& dateMap,
    const Data& byteData) const {
  auto text = getDateTextFromByteData(dateMap, byteData);
  return text ? convertFromNSStringToNSDate(*text) : std::nullopt;
}

ErrorInfo MBRTMemoryMapAnalyzer::setDateToByteData(std::optional<platform::Date> date,
                                                   const Value& dateDic,
                                                   Data* byteData) const {
  if (!date) {
    logError({"date is null."});
    return ErrorInfo(RESULT_NO_DATA);
  }
  // Splits the moment into calendar fields; the rest of the work is shared with callers that
  // already have the six fields.
  DateComponents c = DateExtention::getDataComponents(*date);
  const int64_t values[6] = {c.year, c.month, c.day, c.hour, c.minute, c.second};
  return setDateFieldsToByteData(values, dateDic, byteData);
}

// Writes the six fields in the order year, month, day, hour, minute, second; values must follow
// that order, as the keys and error texts are matched by position.
ErrorInfo MBRTMemoryMapAnalyzer::setDateFieldsToByteData(const int64_t (&values)[6],
                                                         const Value& dateDic,
                                                         Data* byteData) const {
  static constexpr const char* kKeys[] = {"year", "month", "day", "hour", "minute", "second"};
  static constexpr const char* kErrors[] = {"get year map error.",   "get month map error.",
                                            "get day map error.",    "get hour map error.",
                                            "get minute map error.", "get second map error."};
  ErrorInfo result(RESULT_SUCCESS);
  for (int i = 0; i < 6; ++i) {
    Value m = mapAt(dateDic, kKeys[i]);
    // A field the definition does not mention is skipped, and with none at all the result is
    // success.
    if (!m)
      continue;
    // Each field is committed to the buffer by itself, so when one fails, those before it have
    // already been written. The next field then works on the updated bytes.
    result = setValueToByteData(static_cast<double>(values[i]), m, byteData);
    if (!result.isSuccess()) {
      logError({kErrors[i]});
      return result;
    }
  }
  return result;
}

// ---- setting read index ----

ErrorInfo MBRTMemoryMapAnalyzer::checkSettingReadIndex(const Data* readIndex) {
  // Checks a setting read index against the memory map: first its total size, then the check bytes
  // of its blocks. The pointer area lies in front, so the blocks' offsets are counted from behind
  // it.
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memoryMap is null."});
    return makeErrorInfo(RESULT_NO_MEMORY_MAP, "memory map error.");
  }
  if (readIndex == nullptr)
    return makeErrorInfo(RESULT_NO_DATA, "byteData is null.");
  const Data bytes = *readIndex;
  auto blockNum = memoryMapNumber(mm, "index_setting_info_num_of_blocks");
  if (!blockNum || *blockNum < 0)
    return makeErrorInfo(RESULT_DEFINITION, "block num error.");
  auto pointerSize = memoryMapNumber(mm, "index_setting_pointer_unsend_size");
  if (!pointerSize || *pointerSize < 0)
    return makeErrorInfo(RESULT_DEFINITION, "pointer unsend size error.");
  int64_t wordSize = memoryMapNumber(mm, "word_size_in_bytes").value_or(2);
  // The last block ends the index, so its offset and size determine how long the whole must be.
  auto lastSize = memoryMapNumber(mm, fillIndex("index_setting_info_block_%ld_size", *blockNum));
  if (!lastSize || *lastSize < 0)
    return makeErrorInfo(RESULT_DEFINITION, "block size error.");
  auto lastOffset =
      memoryMapNumber(mm, fillIndex("index_setting_info_block_%ld_address_offset", *blockNum));
  if (!lastOffset || *lastOffset < 0)
    return makeErrorInfo(RESULT_DEFINITION, "address offset error.");
  int64_t product = 0;
  int64_t indexSize = 0;
  // Offsets count words while sizes count bytes. A last offset of 20 with a word size of 2, a
  // block of 10 bytes and 6 pointer bytes require 40 + 10 + 6 = 56 bytes, no more and no fewer. An
  // overflow counts as a size error.
  if (__builtin_mul_overflow(*lastOffset, wordSize, &product) ||
      __builtin_add_overflow(product, *lastSize, &indexSize) ||
      __builtin_add_overflow(indexSize, *pointerSize, &indexSize) ||
      indexSize != static_cast<int64_t>(bytes.size())) {
    logError({"read index size error: indexSize != ", static_cast<uint64_t>(bytes.size())});
    return makeErrorInfo(RESULT_INDEX_SIZE, "read index size error.");
  }
  Value ignoreList = listAt(otherInfo(), kOtherInfoKeyIgnoreCheckSumBlocks);
  checkParityInReadIndex(bytes);

  bool sbccFailed = false;
  for (int64_t b = 1; b < *blockNum; ++b) {
    auto offset = memoryMapNumber(mm, fillIndex("index_setting_info_block_%ld_address_offset", b));
    if (!offset || *offset < 0)
      return makeErrorInfo(RESULT_DEFINITION, "addressOffset error.");
    auto size = memoryMapNumber(mm, fillIndex("index_setting_info_block_%ld_size", b));
    if (!size || *size < 0)
      return makeErrorInfo(RESULT_DEFINITION, "size error.");
    int64_t start = 0;
    int64_t end = 0;
    // The matching total size says nothing about the blocks before the last, so each range is
    // tested before its bytes are copied.
    if (__builtin_mul_overflow(*offset, wordSize, &start) ||
        __builtin_add_overflow(start, *pointerSize, &start) ||
        __builtin_add_overflow(start, *size, &end) || start < 0 ||
        end > static_cast<int64_t>(bytes.size())) {
      logError({"block ", b, " lies outside the read index."});
      return makeErrorInfo(RESULT_DEFINITION, "size error.");
    }
    Data block(bytes.bytes() + start, static_cast<size_t>(*size));
    bool ignored = false;
    if (const platform::Array* list = ignoreList.asArray()) {
      for (const Value& v : *list)
        ignored = ignored || (v.isNumber() && v.longLongValue() == b);
    }
    // Being on the ignore list is not enough: the block must also begin with 0xFF 0xFF. A listed
    // block with other content is checked like the rest.
    if (ignored && block.size() >= 2 && block[0] == 0xFF && block[1] == 0xFF) {
      logDebug({"ignore skipped blockNo = ", b});
      continue;
    }
    // A wrong sum ends the check at once, whereas an SBCC mismatch is only remembered. A sum error
    // in a later block therefore takes precedence, and RESULT_SBCC means that the sums of the
    // checked blocks were right.
    if (!checkSum(&block)) {
      logError({"check sum error."});
      return ErrorInfo(RESULT_CHECK_SUM);
    }
    if (!checkSBCC(&block))
      sbccFailed = true;
  }
  if (sbccFailed) {
    logWarning({"check sbcc error."});
    return ErrorInfo(RESULT_SBCC);
  }
  return ErrorInfo(RESULT_SUCCESS);
}

// Reads the settings of user0, user1 and so on from the index and returns them under "0", "1" and
// so on. Null or empty data gives an empty dictionary.
Dictionary MBRTMemoryMapAnalyzer::parseSettingInfoIndex(const Data* readIndex) const {
  Dictionary result;
  if (readIndex == nullptr || readIndex->empty()) {
    logError({"byteData is null."});
    return result;
  }
  // The first missing number ends the loop: with user0, user1 and user3 defined, user3 is not
  // reached. The numbering in the definition therefore has to be without gaps.
  for (int64_t u = 0;; ++u) {
    Value userMap = mapAt(settingReadIndexConvertFormat(), "user" + std::to_string(u));
    if (!userMap)
      break;
    auto settings = getSettingInfo(userMap, readIndex);
    // A user whose settings cannot be read is left out, and the loop goes on with the next one.
    if (settings)
      result.set(std::to_string(u), *settings);
  }
  // Logged at the end of every complete run, since a missing user map is how the loop stops.
  logDebug({"userMap is null."});
  return result;
}

}  // namespace velmo
