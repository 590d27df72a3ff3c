// The setting write index, the vital-data indexes with their pointers and counters, and the
// device time update rule.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>

#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "memorymap/MBRTMemoryMapKeys.h"
#include "memorymap/MemoryMapSupport.h"
#include "util/DateExtention.h"
#include "util/QMVDataConvert.h"
#include "util/QMVUnitConvert.h"

namespace velmo {

using platform::Data;
using platform::Dictionary;
using platform::Value;
using namespace memorymap;

namespace {

// The cast to unsigned char matters: tolower and toupper are undefined for negative values, which
// a plain char may hold for non-ASCII bytes.
std::string toLower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
std::string toUpper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// value x 10^exponent, dividing for negative exponents so that 365 x 10^-1 reads 36.5 exactly as
// the decimal text did.
double scaleByPowerOfTen(double value, int64_t exponent) {
  // Doubles end near 10^308, so a power of 400 is already infinite and the cap changes no result.
  // A nonzero value times it becomes infinite, and a finite value divided by it becomes 0.
  if (exponent >= 0)
    return value * std::pow(10.0, static_cast<double>(std::min<int64_t>(exponent, 400)));
  return value / std::pow(10.0, static_cast<double>(std::min<int64_t>(-exponent, 400)));
}

}  // namespace

// ---- setting write index ----

std::optional<ErrorInfo> MBRTMemoryMapAnalyzer::checkWriteImage(const Data* image,
                                                                ImageLayout& layout,
                                                                bool settingsForm) const {
  // Shared gate for the methods that edit a write image. It returns nullopt when the image may be
  // edited and an error otherwise; layout may be left half filled on failure. settingsForm only
  // picks which error codes and texts are reported and whether a null image is reported ahead of a
  // missing memory map.
  Value mm = getMemoryMap();
  if (settingsForm && image == nullptr)
    return makeErrorInfo(RESULT_NO_DATA, "byteData is null.");
  if (!mm)
    return makeErrorInfo(RESULT_NO_MEMORY_MAP, "memorymap error.");
  if (image == nullptr)
    return makeErrorInfo(RESULT_NO_DATA, "byteData is null.");
  auto n = memoryMapNumber(mm, "index_setting_info_num_of_blocks");
  if (!n || *n < 0)
    return makeErrorInfo(RESULT_NO_MEMORY_MAP, settingsForm ? "blockNum error." : "address error.");
  auto p = memoryMapNumber(mm, "index_setting_pointer_unsend_size");
  if (!p || *p < 0)
    return makeErrorInfo(RESULT_NO_MEMORY_MAP,
                         settingsForm ? "indexSize error." : "address error.");
  layout.blockNum = *n;
  layout.pointerSize = *p;
  // A map that gives no word size is taken to use two-byte words.
  layout.wordSize = memoryMapNumber(mm, "word_size_in_bytes").value_or(2);
  // Block offsets count words from the end of the pointer area, so the offset and size of the last
  // block fix the length of the whole image.
  auto size = memoryMapNumber(mm, fillIndex("index_setting_info_block_%ld_size", *n));
  if (!size || *size < 0)
    return settingsForm ? makeErrorInfo(RESULT_NO_MEMORY_MAP, "blockSize error.")
                        : makeErrorInfo(RESULT_DEFINITION, "block size error.");
  auto offset = memoryMapNumber(mm, fillIndex("index_setting_info_block_%ld_address_offset", *n));
  if (!offset || *offset < 0)
    return settingsForm ? makeErrorInfo(RESULT_NO_MEMORY_MAP, "blockAddressOffset error.")
                        : makeErrorInfo(RESULT_DEFINITION, "address offset error.");
  int64_t total = 0;
  // The image must match the derived length exactly, and an overflow is reported like a mismatch.
  // With a last block offset of 16 words, 2-byte words, a block size of 20 and a pointer area of
  // 8, the image must hold 16 * 2 + 20 + 8 = 60 bytes.
  if (__builtin_mul_overflow(*offset, layout.wordSize, &total) ||
      __builtin_add_overflow(total, *size, &total) || __builtin_add_overflow(total, *p, &total) ||
      total != static_cast<int64_t>(image->size()))
    return settingsForm ? makeErrorInfo(RESULT_NO_MEMORY_MAP, "indexSize error.")
                        : makeErrorInfo(RESULT_INDEX_SIZE, "read index size error.");
  return std::nullopt;
}

// Walks equipmentSetting as user key, then setting key, then a dictionary holding data, unit and
// exponent, and writes each value where the convert format places it. All writes go to a copy that
// replaces byteData only at the end, so an error at any setting leaves the caller's bytes as they
// were.
ErrorInfo MBRTMemoryMapAnalyzer::setSettingInfoWriteIndex(Data* byteData,
                                                          const Value& equipmentSetting) const {
  ImageLayout layout;
  if (auto failure = checkWriteImage(byteData, layout, true))
    return *failure;
  const int32_t version = formatVersion();
  Data image = *byteData;
  const Dictionary* users = equipmentSetting.asDictionary();
  if (users == nullptr)
    return makeErrorInfo(RESULT_DEFINITION, "get deviceSetting error: ");
  Value writeDocument = settingWriteIndexConvertFormat();
  for (const auto& [userKey, userSettings] : *users) {
    const Dictionary* settings = userSettings.asDictionary();
    if (settings == nullptr) {
      logError({"get deviceSetting error: ", userKey});
      return ErrorInfo(RESULT_DEFINITION);
    }
    // Users and settings that the format does not know are skipped without an error, whereas a
    // known setting with missing or unreadable content ends the whole call.
    Value userMap = mapAt(writeDocument, "user" + userKey);
    if (!userMap)
      continue;
    for (const auto& [key, setting] : *settings) {
      if (!setting.isDictionary()) {
        logError({"get settingInfo error: ", key});
        return ErrorInfo(RESULT_DEFINITION);
      }
      // The format is tried with the key in all lower case, then in all upper case. An entry
      // stored under a mixed-case key is therefore not found and its setting is skipped.
      Value map = mapAt(userMap, toLower(key));
      if (!map)
        map = mapAt(userMap, toUpper(key));
      if (!map)
        continue;
      Value valueMap = mapAt(map, kDecompositionFormatKeyValue);
      if (!valueMap) {
        logError({"get valueMap error: ", key});
        return ErrorInfo(RESULT_DEFINITION);
      }
      auto dataText = text(setting, "data");
      if (!dataText) {
        logError({"get value error: ", key});
        return ErrorInfo(RESULT_DEFINITION);
      }
      double value = 0;
      int64_t valueExponent = 0;
      // A nonzero type means the text is hexadecimal and has no exponent of its own. Otherwise it
      // is decimal text split into mantissa and exponent, which stay apart until scaling so that
      // 36.5 can travel as 365 and -1.
      if (number(map, kDecompositionFormatKeyType, 0) != 0) {
        auto hex = parseHex(*dataText);
        if (!hex) {
          logError({"convert Hex error."});
          return ErrorInfo(RESULT_DEFINITION);
        }
        value = static_cast<double>(*hex);
      } else {
        try {
          QMVSfloat s = QMVDataConvert::convertStringToSfloat16(*dataText);
          value = static_cast<double>(s.mantissa);
          valueExponent = s.exponent;
        } catch (const platform::Exception& e) {
          logError(Value(e.name()), {e.reason()});
          return ErrorInfo(RESULT_CONVERT);
        }
      }
      // Format version 1 may carry a table that swaps one number for another. The lookup key is
      // the truncated mantissa as text, so 2 looks up "2"; without an entry the value stays as it
      // is. The exponent is not part of the lookup and still applies afterwards.
      if (version == 1) {
        auto whole = truncateToInt64(value);
        auto replacement =
            whole ? text(mapAt(map, kDecompositionFormatKeyConvert), std::to_string(*whole))
                  : std::nullopt;
        if (replacement)
          value = std::strtod(replacement->c_str(), nullptr);
      }
      // The two format versions mark dates under different keys. The defaults 4 and 0 make an
      // entry without the key an ordinary number.
      bool isDate = version == 1 ? number(map, kDecompositionFormatKeyDataType, 4) == 10
                                 : number(map, kDecompositionFormatKeyValueType, 0) == 1;
      ErrorInfo result(RESULT_SUCCESS);
      if (isDate) {
        // Dates travel as one number whose digits are year, month, day, hour, minute and second. A
        // fourteen-digit stamp such as 20240131093000 lies below 2^53, so a double holds it
        // exactly. Exponents and units play no part on this path.
        auto whole = truncateToInt64(value);
        const std::string text = whole ? std::to_string(*whole) : std::string();
        std::optional<platform::Date> date =
            whole ? convertFromNSStringToNSDate(text) : std::nullopt;
        if (!date && isCalendarDateTime(text)) {
          // A day whose midnight the local clocks skipped (a birthday in a zone that moves its
          // clocks at midnight) has no moment to stand for it, but the device keeps fields, not
          // moments: they are written as the text gives them.
          const int64_t fields[6] = {
              leadingInteger(text.substr(0, 4)),  leadingInteger(text.substr(4, 2)),
              leadingInteger(text.substr(6, 2)),  leadingInteger(text.substr(8, 2)),
              leadingInteger(text.substr(10, 2)), leadingInteger(text.substr(12, 2))};
          result = setDateFieldsToByteData(fields, valueMap, &image);
        } else {
          // The optional may still be empty here, when the text is no calendar date either;
          // setDateToByteData then decides the result.
          result = setDateToByteData(date, valueMap, &image);
        }
      } else {
        int64_t fromUnit = number(setting, "unit", 0);
        // The exponent from the text and the one in the setting add up, and the format's target
        // exponent is taken off. For 36.5 read as 365 with exponent -1, a target exponent of -1
        // leaves a difference of 0, so 365 is what goes on to unit conversion.
        int64_t fromExponent = valueExponent + number(setting, "exponent", 0);
        // The target unit is hexadecimal text and counts as 0 when absent. Text that does not
        // parse ends the call with a conversion error instead of falling back to 0.
        auto toUnit = parseHex(text(map, kDecompositionFormatKeyUnit).value_or("0000"));
        int64_t toExponent = number(
            map, version == 1 ? kDecompositionFormatKeyIndex : kDecompositionFormatKeyExponent, 0);
        double scaled = scaleByPowerOfTen(value, fromExponent - toExponent);
        double converted = 0;
        if (!toUnit || !QMVUnitConvert::convertFromUnit(fromUnit, scaled,
                                                        static_cast<int64_t>(*toUnit), converted)) {
          logError({"convert Unit error. deviceSettingKey = ", key});
          return ErrorInfo(RESULT_CONVERT);
        }
        result = setValueToByteData(converted, valueMap, &image);
      }
      if (!result.isSuccess()) {
        logError({"set Value error. deviceSettingKey = ", key});
        return ErrorInfo(RESULT_SET_VALUE);
      }
    }
  }
  *byteData = std::move(image);
  return ErrorInfo(RESULT_SUCCESS);
}

// Puts an 8-bit sum into the second-to-last byte of each block. It has to run after the block
// contents are final, because a later change inside a block would leave its sum stale. Like the
// setter, it edits a copy and hands it over only when all blocks succeed.
ErrorInfo MBRTMemoryMapAnalyzer::setSettingInfoWriteIndexCheckSum(Data* byteData) const {
  ImageLayout layout;
  if (auto failure = checkWriteImage(byteData, layout, false))
    return *failure;
  Value mm = getMemoryMap();
  Data image = *byteData;
  for (int64_t b = 1; b <= layout.blockNum; ++b) {
    auto offset = memoryMapNumber(mm, fillIndex("index_setting_info_block_%ld_address_offset", b));
    if (!offset || *offset < 0)
      return makeErrorInfo(RESULT_DEFINITION, "address offset error.");
    auto size = memoryMapNumber(mm, fillIndex("index_setting_info_block_%ld_size", b));
    // A block needs at least the two closing bytes; a smaller size would put the sum position
    // before the start of the block.
    if (!size || *size < 2)
      return makeErrorInfo(RESULT_DEFINITION, "size error.");
    int64_t start = 0;
    int64_t sumPos = 0;
    // checkWriteImage only looked at the last block, so each block is checked here for overflow
    // and for a sum position inside the image. The summing loop stays below that position and
    // needs no check of its own.
    if (__builtin_mul_overflow(*offset, layout.wordSize, &start) ||
        __builtin_add_overflow(start, layout.pointerSize, &start) ||
        __builtin_add_overflow(start, *size - 2, &sumPos) || start < 0 ||
        sumPos >= static_cast<int64_t>(image.size()))
      return makeErrorInfo(RESULT_DEFINITION, "address offset error.");
    // The sum wraps modulo 256, so 200 + 100 gives 44. For a block of size 20 that starts at byte
    // 40, bytes 40 to 57 are added, the sum goes to byte 58 and byte 59 is left alone.
    uint8_t sum = 0;
    for (int64_t i = start; i < sumPos; ++i)
      sum = static_cast<uint8_t>(sum + image[static_cast<size_t>(i)]);
    image[static_cast<size_t>(sumPos)] = sum;
  }
  *byteData = std::move(image);
  return ErrorInfo(RESULT_SUCCESS);
}

// Writes the unsent counters of a main index and its dependents, dependents first. unSentNum
// counts records of the main index, so a dependent with three records per main record gets 15 for
// a count of 5. Without a count, the clear values from the map are written. A failure can leave
// image partly changed, so callers pass a copy and drop it on error.
ErrorInfo MBRTMemoryMapAnalyzer::writeUnsendForMain(int64_t main,
                                                    Data& image,
                                                    std::optional<uint64_t> unSentNum) const {
  for (int64_t sub : getSubVitalDataIndexIDs(main)) {
    std::optional<uint64_t> count;
    if (unSentNum) {
      int64_t ratio = getRatioOfVitalDataNum(sub);
      uint64_t product = 0;
      // getRatioOfVitalDataNum reports failure as -1. It must be rejected before the cast, which
      // would turn it into a huge unsigned factor.
      if (ratio <= 0 || __builtin_mul_overflow(*unSentNum, static_cast<uint64_t>(ratio), &product))
        return makeErrorInfo(RESULT_DEFINITION, "ratio error.");
      count = product;
    }
    ErrorInfo r = setSettingInfoWriteIndexUnsendWithVitalDataIndexID(
        sub, std::span<uint8_t>(image.mutableBytes(), image.size()), count);
    if (!r.isSuccess())
      return r;
  }
  return setSettingInfoWriteIndexUnsendWithVitalDataIndexID(
      main, std::span<uint8_t>(image.mutableBytes(), image.size()), unSentNum);
}

// Covers the main indexes of all given users, with one copy shared between them: if one index
// fails, no counter reaches byteData. An empty user list, or users without indexes, still
// succeeds.
ErrorInfo MBRTMemoryMapAnalyzer::setSettingInfoWriteIndexUnsend(
    Data* byteData,
    const std::vector<int64_t>& userIds,
    std::optional<uint64_t> unSentNum) const {
  ImageLayout layout;
  if (auto failure = checkWriteImage(byteData, layout, false))
    return *failure;
  Data image = *byteData;
  ErrorInfo result(RESULT_SUCCESS);
  for (int64_t user : userIds) {
    for (int64_t main : getVitalDataIndexIDs(user)) {
      result = writeUnsendForMain(main, image, unSentNum);
      if (!result.isSuccess())
        return result;
    }
  }
  *byteData = std::move(image);
  return result;
}

ErrorInfo MBRTMemoryMapAnalyzer::setSettingInfoWriteIndexUnsendWithMainVitalDataIndex(
    int64_t main,
    Data* byteData,
    std::optional<uint64_t> unSentNum) const {
  // Same copy-then-commit scheme for a single main index. The count is written unscaled for the
  // index passed in, and only its dependents get the ratio applied.
  ImageLayout layout;
  if (auto failure = checkWriteImage(byteData, layout, false))
    return *failure;
  Data image = *byteData;
  ErrorInfo result = writeUnsendForMain(main, image, unSentNum);
  if (result.isSuccess())
    *byteData = std::move(image);
  return result;
}

// Writes one counter directly into the caller's buffer, with no copy of its own, so bytes stored
// before an error stay stored. An index without an offset in the write image has no counter there,
// which counts as success.
ErrorInfo MBRTMemoryMapAnalyzer::setSettingInfoWriteIndexUnsendWithVitalDataIndexID(
    int64_t index,
    std::span<uint8_t> buffer,
    std::optional<uint64_t> unSentNum) const {
  Value mm = getMemoryMap();
  int64_t position =
      memoryMapNumber(mm, fillIndex("index_%ld_num_of_unsend_byte_offset_in_write", index))
          .value_or(-1);
  if (position < 0)
    return ErrorInfo(RESULT_SUCCESS);
  auto layout = text(mm, fillIndex("index_%ld_num_of_unsend_bit_layout", index));
  if (!layout)
    return makeErrorInfo(RESULT_DEFINITION, "bitLayout error.");
  uint64_t value = 0;
  // A given count is turned into field bits by getUnsetCleaerValue; without one, the map supplies
  // the bits as hexadecimal text. A missing clear value only logs a warning and leaves the counter
  // untouched, but an unreadable one is an error.
  if (unSentNum) {
    value = getUnsetCleaerValue(*unSentNum, *layout);
  } else {
    auto clear = text(mm, fillIndex("index_%ld_num_of_unsend_clear_value", index));
    if (!clear) {
      logWarning({"clearValue is null."});
      return ErrorInfo(RESULT_SUCCESS);
    }
    auto hex = parseHex(*clear);
    if (!hex)
      return makeErrorInfo(RESULT_DEFINITION, "convert Hex error.");
    value = *hex;
  }
  // The layout text has one character per bit, so sixteen characters make a two-byte field.
  size_t byteLength = layout->size() / 8;
  bool little = byteLength >= 2 && getByteOrder() == 1;
  for (size_t k = 0; k < byteLength; ++k) {
    // k counts from the least significant byte. Byte order 1 stores it at the lowest address,
    // other orders at the highest: the two-byte value 0x0102 becomes 02 01 or 01 02.
    uint64_t target = static_cast<uint64_t>(position) + (little ? k : byteLength - 1 - k);
    if (target >= buffer.size())
      return makeErrorInfo(RESULT_DEFINITION, "index error.");
    // The value has eight bytes, and shifting it by 64 bits or more would be undefined, so longer
    // fields are filled with zero bytes at their high end.
    buffer[target] = k < 8 ? static_cast<uint8_t>(value >> (8 * k)) : 0;
  }
  return ErrorInfo(RESULT_SUCCESS);
}

// ---- vital-data indexes ----

Value MBRTMemoryMapAnalyzer::vitalDataIndexMap(int64_t index) const {
  return mapAt(vitalDataIndexesConvertFormat(),
               fillIndex(kDecompositionFormatKeyVitalDataIndex, index));
}

// A main index is recognised by carrying a user ID of its own; a dependent index instead names its
// main index.
bool MBRTMemoryMapAnalyzer::isMainVitalDataIndex(int64_t index) const {
  Value map = vitalDataIndexMap(index);
  if (!map)
    return false;
  return number(map, kDecompositionFormatKeyVitalDataUserID, -1) != -1;
}

// Resolves an index to the one that holds its pointer and counter entries. A main index resolves
// to itself, a dependent to the index it names, and -1 means unknown or neither.
int64_t MBRTMemoryMapAnalyzer::getMainVitalDataIndex(int64_t index) const {
  Value map = vitalDataIndexMap(index);
  if (!map)
    return -1;
  if (number(map, kDecompositionFormatKeyVitalDataUserID, -1) != -1)
    return index;
  return number(map, kDecompositionFormatKeyVitalDataDependentID, -1);
}

bool MBRTMemoryMapAnalyzer::isSubVitalIndex(int64_t index) const {
  return number(vitalDataIndexMap(index), kDecompositionFormatKeyVitalDataDependentID, 0) > 0;
}

// The user ID is looked up on the main index, so a dependent index reports the user of the index
// it belongs to.
int64_t MBRTMemoryMapAnalyzer::getUserID(int64_t index) const {
  return number(vitalDataIndexMap(getMainVitalDataIndex(index)),
                kDecompositionFormatKeyVitalDataUserID, -1);
}

// Probes indexes from 1 upward and stops at the first one missing, so the numbering must have no
// gaps: an entry after a gap would not be seen. The result is in ascending order.
std::vector<int64_t> MBRTMemoryMapAnalyzer::getVitalDataIndexIDs(int64_t userId) const {
  std::vector<int64_t> ids;
  for (int64_t n = 1;; ++n) {
    Value map = vitalDataIndexMap(n);
    if (!map)
      break;
    int64_t dependent = number(map, kDecompositionFormatKeyVitalDataDependentID, 0);
    int64_t user = number(map, kDecompositionFormatKeyVitalDataUserID, -1);
    // Only entries that depend on no other index qualify, and because user must be 0 or more, a
    // negative userId matches nothing.
    if (dependent == 0 && user >= 0 && user == userId)
      ids.push_back(n);
  }
  return ids;
}

// Relies on the same gapless numbering as getVitalDataIndexIDs. The result is empty for an index
// that no other depends on.
std::vector<int64_t> MBRTMemoryMapAnalyzer::getSubVitalDataIndexIDs(int64_t mainIndex) const {
  std::vector<int64_t> ids;
  for (int64_t n = 1;; ++n) {
    Value map = vitalDataIndexMap(n);
    if (!map)
      break;
    int64_t dependent = number(map, kDecompositionFormatKeyVitalDataDependentID, 0);
    if (dependent > 0 && dependent == mainIndex)
      ids.push_back(n);
  }
  return ids;
}

int64_t MBRTMemoryMapAnalyzer::getSubBlockNumWithVitalDataIndexID(int64_t index) const {
  return number(vitalDataIndexMap(index), kDecompositionFormatKeySubBlockNum, 1);
}

// Tells how many records of this index belong to one record of its main index, derived from the
// two ring sizes. With a highest pointer of 99 for the main index and 299 for this one, the rings
// have 100 and 300 slots and the ratio is 3. A main index yields 1, and -1 reports sizes that do
// not divide evenly or are missing.
int64_t MBRTMemoryMapAnalyzer::getRatioOfVitalDataNum(int64_t index) const {
  int64_t main = getMainVitalDataIndex(index);
  if (main == index)
    return 1;
  Value mm = getMemoryMap();
  if (!mm) {
    logWarning({"memoryMap is null."});
    return -1;
  }
  auto slots = [&](int64_t i) -> int64_t {
    auto max = memoryMapNumber(mm, fillIndex("index_%ld_data_pointer_max", i));
    // Slots are numbered from 0, so the count is the highest pointer plus one. INT64_MAX is
    // refused because adding one would overflow; the 0 returned then fails the check below.
    if (!max || *max == INT64_MAX)
      return 0;
    return *max + 1;
  };
  int64_t mainSlots = slots(main);
  int64_t ownSlots = slots(index);
  if (mainSlots <= 0 || ownSlots <= 0 || ownSlots % mainSlots != 0) {
    logWarning({"block size is illegsl(", mainSlots, ",", ownSlots, ")"});
    return -1;
  }
  return ownSlots / mainSlots;
}

// The correction is stored for the main index only, so a dependent index gets the value of the
// index it belongs to.
std::optional<int64_t> MBRTMemoryMapAnalyzer::getDataPointerLatestPosCorrection(
    int64_t index) const {
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memorymap error."});
    return std::nullopt;
  }
  return memoryMapNumber(
      mm, fillIndex("index_%ld_data_pointer_latest_pos_correction", getMainVitalDataIndex(index)));
}

// Finds the slot of the latest record: read the raw field of the main index, add the correction,
// wrap into the ring, then scale to the slots of the requested index. With a raw pointer of 0, a
// correction of -1, a full ring of 0 to 99 and a ratio of 3, the position -1 wraps to 99 and the
// result is 3 * 100 - 1 = 299. Failures and a position before the first record both give -1.
int64_t MBRTMemoryMapAnalyzer::getDataPointer(int64_t index, const Data& byteData) const {
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memorymap error."});
    return -1;
  }
  int64_t main = getMainVitalDataIndex(index);
  int64_t ratio = getRatioOfVitalDataNum(index);
  if (ratio <= 0) {
    logError({"getRatioOfVitalDataNum error: ", index});
    return -1;
  }
  std::string layoutKey = fillIndex("index_%ld_data_pointer_bit_layout", main);
  auto layout = text(mm, layoutKey);
  if (!layout) {
    logError({"data pointer bit layout error: ", layoutKey});
    return -1;
  }
  std::string positionKey = fillIndex("index_%ld_data_pointer_byte_offset_in_read", main);
  auto position = memoryMapNumber(mm, positionKey);
  if (!position || *position < 0) {
    logError({"address error: ", positionKey});
    return -1;
  }
  int64_t raw =
      getDataPointerWithByteData(&byteData, static_cast<int64_t>(layout->size() / 8), *position);
  if (raw < 0) {
    logError({"dataPointer error: ", *position});
    return -1;
  }
  auto correction = getDataPointerLatestPosCorrection(main);
  if (!correction) {
    logError({"latestPosCorrection error"});
    return -1;
  }
  int64_t u = 0;
  // Only the bits marked 1 in the layout form the pointer. The same field can also hold the full
  // flag, marked F, which would otherwise distort the number.
  if (__builtin_add_overflow(*correction, raw & createBitMask(*layout, '1'), &u))
    return -1;
  // A negative position points back across the start of the ring, which only makes sense once the
  // ring has been filled. Before that there is no record there.
  if (u < 0 && !getRecordDataFullFlag(main, byteData))
    return -1;
  std::string maxKey = fillIndex("index_%ld_data_pointer_max", main);
  auto max = memoryMapNumber(mm, maxKey);
  if (!max || *max < 0) {
    logError({"data pointer max error: ", maxKey});
    makeErrorInfo(RESULT_DEFINITION, "data pointer max error.");
    return -1;
  }
  std::string minKey = fillIndex("index_%ld_data_pointer_min", main);
  auto min = memoryMapNumber(mm, minKey);
  if (!min || *min < 0) {
    logError({"data pointer min error: ", minKey});
    makeErrorInfo(RESULT_DEFINITION, "data pointer min error.");
    return -1;
  }
  if (*max < *min) {
    // A ring without slots: no position can be found in it.
    logError({"data pointer max below min: ", maxKey});
    makeErrorInfo(RESULT_DEFINITION, "data pointer max error.");
    return -1;
  }
  // The 128-bit type keeps the span and the later product from overflowing, for example when max
  // is INT64_MAX and min is 0.
  __int128 span = static_cast<__int128>(*max) - *min + 1;
  __int128 wrapped = u;
  if (wrapped < *min || wrapped > *max) {
    // The remainder takes the sign of the dividend in C++, so -1 % 100 is -1 and needs the span
    // added to become 99.
    __int128 rem = (wrapped - *min) % span;
    if (rem < 0)
      rem += span;
    wrapped = *min + rem;
  }
  // Each main slot stands for ratio consecutive slots of the requested index, and the last of them
  // is wanted: main slot 4 with a ratio of 3 covers slots 12 to 14 and gives 14.
  __int128 result = static_cast<__int128>(ratio) * (wrapped + 1) - 1;
  if (result > INT64_MAX)
    return -1;
  return static_cast<int64_t>(result);
}

// Reads the F bits of the pointer field. The index is used as given, without resolving it to its
// main index, so getDataPointer passes the main one. Errors come back as false, the same as a ring
// that is not yet full.
bool MBRTMemoryMapAnalyzer::getRecordDataFullFlag(int64_t index, const Data& byteData) const {
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memorymap error."});
    return false;
  }
  auto layout = text(mm, fillIndex("index_%ld_data_pointer_bit_layout", index));
  if (!layout) {
    logError({index, "'s data pointer bit layout error."});
    return false;
  }
  auto position =
      memoryMapNumber(mm, fillIndex("index_%ld_data_pointer_byte_offset_in_read", index));
  if (!position || *position < 0) {
    logError({index, "'s address error."});
    return false;
  }
  int64_t raw =
      getDataPointerWithByteData(&byteData, static_cast<int64_t>(layout->size() / 8), *position);
  if (raw < 0) {
    logError({index, "'s dataPointer error."});
    return false;
  }
  bool flag = (static_cast<uint64_t>(raw) & createBitMask(*layout, 'F')) != 0;
  logDebug({"recordDataFullFlg(", index, ") = ", flag});
  return flag;
}

// The device counts unsent records per main index, so the masked counter is multiplied by the
// ratio: a count of 5 reads as 15 for a dependent index with a ratio of 3. A result of -1 means
// the count could not be determined, while 0 is a valid count.
int64_t MBRTMemoryMapAnalyzer::getUnsendNum(int64_t index, const Data& byteData) const {
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memorymap error."});
    return -1;
  }
  int64_t main = getMainVitalDataIndex(index);
  int64_t ratio = getRatioOfVitalDataNum(index);
  if (ratio <= 0) {
    logError({"ratio error."});
    return -1;
  }
  auto layout = text(mm, fillIndex("index_%ld_num_of_unsend_bit_layout", main));
  if (!layout) {
    logError({"unsend bit layout error."});
    return -1;
  }
  auto position =
      memoryMapNumber(mm, fillIndex("index_%ld_num_of_unsend_byte_offset_in_read", main));
  if (!position || *position < 0) {
    logError({"address error."});
    return -1;
  }
  int64_t raw =
      getDataPointerWithByteData(&byteData, static_cast<int64_t>(layout->size() / 8), *position);
  if (raw < 0) {
    logError({"unsendNum error."});
    return -1;
  }
  int64_t result = 0;
  if (__builtin_mul_overflow(raw & createBitMask(*layout, '1'), ratio, &result))
    return -1;
  logDebug({"unsendNum(", index, ") = ", result});
  return result;
}

int64_t MBRTMemoryMapAnalyzer::getUnsendNum(int64_t index,
                                            const Data& byteData,
                                            bool latestDataFlag) const {
  int64_t n = getUnsendNum(index, byteData);
  // When only the latest record is wanted, a positive count becomes 1; both 0 and the error value
  // -1 pass through unchanged.
  return (latestDataFlag && n > 0) ? 1 : n;
}

// Unlike the pointer and the unsent counter, the sequence number is looked up under the index
// itself. A missing layout is logged at debug level only, since an index may have no sequence
// number; the result is -1 all the same.
int64_t MBRTMemoryMapAnalyzer::getSequenceNumber(int64_t index, const Data& byteData) const {
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memorymap error."});
    return -1;
  }
  auto layout = text(mm, fillIndex("index_%ld_sequence_number_bit_layout", index));
  if (!layout) {
    logDebug({"no sequence number bit layout"});
    return -1;
  }
  auto position =
      memoryMapNumber(mm, fillIndex("index_%ld_sequence_number_byte_offset_in_read", index));
  if (!position || *position < 0) {
    logError({"address error."});
    return -1;
  }
  int64_t raw =
      getDataPointerWithByteData(&byteData, static_cast<int64_t>(layout->size() / 8), *position);
  if (raw < 0) {
    logError({"sequenceNo error."});
    return -1;
  }
  uint32_t mask = createBitMask(*layout, '1');
  if (mask == 0)
    return 0;
  // The shift moves the lowest marked bit down to bit 0. A raw value of 0x1234 with a mask of
  // 0x0FF0 leaves 0x0230, which becomes 0x23, or 35.
  return static_cast<int64_t>((static_cast<uint64_t>(raw) & mask) >> std::countr_zero(mask));
}

// The return type is unsigned, so a missing map or layout is reported as 0 here and not as the -1
// of getSequenceNumber.
uint64_t MBRTMemoryMapAnalyzer::getMaxSequenceNumber(int64_t index) const {
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memorymap error."});
    return 0;
  }
  auto layout = text(mm, fillIndex("index_%ld_sequence_number_bit_layout", index));
  if (!layout) {
    logDebug({"no sequence number bit layout"});
    return 0;
  }
  uint64_t max = createUseBitMask(*layout);
  logDebug({"maxSequenceNumber(", index, ") = ", max});
  return max;
}

// ---- device time update rule ----

int64_t MBRTMemoryMapAnalyzer::canUpdateDateRule(const Value& newSetting,
                                                 const Value& deviceSetting,
                                                 int64_t elapseTime) const {
  // Compares the new time with the time the device should show now and answers 0, 1 or 2. Bad
  // arguments, a rule outside 0 to 4 or an unreadable new date under rules 1 to 4 give 1; 2 needs
  // two readable dates that lie close together.
  if (!newSetting.isDictionary() || elapseTime < 0) {
    logError({"illegal argument"});
    return 1;
  }
  int64_t rule = number(otherInfo(), kOtherInfoKeyTimeUpdateRule, 0);
  if (rule < 0 || rule > 4) {
    logError({"timeUpdateRule error."});
    return 1;
  }
  // Rule 0, which also applies when no rule is configured, answers before any date is read.
  if (rule == 0)
    return 0;
  const double tolerance = rule == 4 ? 30 : rule == 3 ? 60 : 600;
  auto newDate = convertFromNSStringToNSDate(text(newSetting, "data").value_or(""));
  auto deviceDate = convertFromNSStringToNSDate(text(deviceSetting, "data").value_or(""));
  // Without a readable device time there is nothing to compare, and a valid new date is then
  // answered with 0 under rule 1 and with 1 under the other rules.
  if (!deviceDate) {
    if (newDate)
      return rule == 1 ? 0 : 1;
    logError({"fromFormatNewDate is null."});
    return 1;
  }
  if (!newDate) {
    logError({"fromFormatNewDate is null."});
    return 1;
  }
  // The device time was read elapseTime seconds ago, so it is moved forward by that much before
  // the comparison. The difference is absolute: a clock running ahead is treated like one running
  // behind.
  double deviceNow = deviceDate->timeIntervalSince1970 + static_cast<double>(elapseTime);
  double difference = std::fabs(deviceNow - newDate->timeIntervalSince1970);
  // Rule 4 is decided by the difference alone and never reaches the calendar day check below.
  if (rule == 4)
    return difference <= 30 ? 2 : 0;
  if (difference <= tolerance)
    return 2;
  // Beyond the tolerance the calendar day decides. An hour apart on the same day gives 0. Under
  // rule 1, 23:50 against 00:10 is only 1200 seconds but crosses midnight, so it gives 1. A gap of
  // a full day or more gives 0 again.
  DateComponents a = DateExtention::getDataComponents(*newDate);
  DateComponents b = DateExtention::getDataComponents(platform::Date(deviceNow));
  if (a.year == b.year && a.month == b.month && a.day == b.day)
    return 0;
  return difference < 86400 ? 1 : 0;
}

}  // namespace velmo
