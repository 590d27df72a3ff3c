/*
 * Walks an analyzer's four JSON documents and its device definition and gathers one sentence per
 * problem found. Two opposite conventions meet here: in the documents a value under a numeric key
 * must not be text, while the definition's numbers are read from decimal text. The check uses
 * findTextNumbers for the former and decimal for the latter. Problems are collected instead of
 * thrown, so one run can report several. Only an absent memory map ends the run early, because the
 * tests after it all read that map.
 */
#include "memorymap/MemoryMapDefinitionCheck.h"

#include <charconv>
#include <limits>
#include <set>

#include "memorymap/MBRTMemoryMapKeys.h"
#include "memorymap/MemoryMapSupport.h"

namespace velmo {

using platform::Value;

namespace {

// Keys whose values the analyzer reads as JSON numbers.
const std::set<std::string, std::less<>>& numericKeys() {
  // Built on the first call and shared afterwards. The lookup is by bare key name, so a listed key
  // is held to the rule at whatever depth it appears and in whichever document.
  static const std::set<std::string, std::less<>> keys = {
      kDecompositionFormatKeyAddressOffset,   kDecompositionFormatKeyBitSize,
      kDecompositionFormatKeyByteOrder,       kDecompositionFormatKeyDataType,
      kDecompositionFormatKeyDefaultCheck,    kDecompositionFormatKeyDefaultValue,
      kDecompositionFormatKeyExponent,        kDecompositionFormatKeyFormatVersion,
      kDecompositionFormatKeyGetNoTimeData,   kDecompositionFormatKeyIndex,
      kDecompositionFormatKeyLiteral,         kDecompositionFormatKeyMaxValue,
      kDecompositionFormatKeyMinValue,        kDecompositionFormatKeyOperation,
      kDecompositionFormatKeyOutOfRangeAct,   kDecompositionFormatKeyRepeatAddressStep,
      kDecompositionFormatKeyRepeatCount,     kDecompositionFormatKeyResolution,
      kDecompositionFormatKeySigned,          kDecompositionFormatKeySize,
      kDecompositionFormatKeyStartBit,        kDecompositionFormatKeySubBlockNum,
      kDecompositionFormatKeySumFlag,         kDecompositionFormatKeyType,
      kDecompositionFormatKeyValueType,       kDecompositionFormatKeyVitalDataDependentID,
      kDecompositionFormatKeyVitalDataUserID, kDecompositionFormatKeyMeasurements_repeatTimes,
      kOtherInfoKeyReverseSendData,           kOtherInfoKeyTimeUpdateRule};
  return keys;
}

// Recurses through dictionaries and arrays and ends at scalars, which neither branch takes. The
// where argument grows into the path that is reported: a text under "b" in the third element of
// the list "a" is named "a[2]/b". The top call passes an empty where, so the first key gets no
// leading slash.
void findTextNumbers(const Value& v,
                     const std::string& where,
                     const std::string& document,
                     std::vector<std::string>& problems) {
  if (const platform::Dictionary* d = v.asDictionary()) {
    for (const auto& [key, child] : *d) {
      std::string path = where.empty() ? key : where + "/" + key;
      // "value" holds a number only inside a calculation step; elsewhere it is a map.
      if (child.isString() && numericKeys().count(key) != 0)
        problems.push_back("\"" + path + "\" in " + document +
                           " is written as text; it must be a JSON number");
      findTextNumbers(child, path, document, problems);
    }
  } else if (const platform::Array* a = v.asArray()) {
    for (size_t i = 0; i < a->size(); ++i)
      findTextNumbers((*a)[i], where + "[" + std::to_string(i) + "]", document, problems);
  }
}

// Reads a text that is a decimal number from end to end. "12" gives 12 and "-3" gives -3, while
// "12 ", "+5", "0x10", an empty text and a number beyond 64 bits give nullopt, as does a value
// stored as a JSON number.
std::optional<int64_t> decimal(const Value& section, const std::string& key) {
  Value v = section[key];
  if (!v.isString())
    return std::nullopt;
  const std::string& s = *v.asString();
  int64_t out = 0;
  // from_chars reports success once it has read some digits and stops at the first character it
  // cannot use, so the end pointer has to be compared as well as the error code.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || p != s.data() + s.size())
    return std::nullopt;
  return out;
}

bool endsWith(const std::string& s, std::string_view tail) {
  // The length test has to come first: for a shorter s the unsigned subtraction would wrap and
  // compare would throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::vector<std::string> MemoryMapDefinitionCheck::check(const MBRTMemoryMapAnalyzer& analyzer) {
  std::vector<std::string> problems;
  // The order must match kFileTypeName, because k selects both the document and the name it is
  // reported under.
  const Value documents[] = {analyzer.settingReadIndexConvertFormat(),
                             analyzer.settingWriteIndexConvertFormat(),
                             analyzer.vitalDataIndexesConvertFormat(), analyzer.otherInfo()};
  for (size_t k = 0; k < 4; ++k) {
    if (!documents[k].isDictionary())
      problems.push_back(std::string("the memory map \"") + kFileTypeName[k] +
                         "\" is missing or is not a valid JSON object");
    else
      findTextNumbers(documents[k], "", kFileTypeName[k], problems);
  }

  // A version written as text is passed over here, since findTextNumbers has already reported it.
  // 2147483647 is accepted and 2147483648 is reported.
  Value version = analyzer.otherInfo()[kDecompositionFormatKeyFormatVersion];
  if (version.isNumber() && !memorymap::fitsInt32(version))
    problems.push_back("\"" + std::string(kDecompositionFormatKeyFormatVersion) +
                       "\" = " + version.stringValue() + " in OtherInfo does not fit 32 bits");

  platform::Dictionary definition = analyzer.equipmentDefinition();
  if (!definition.get("model").isDictionary())
    problems.push_back("the device definition has no section \"model\"");
  Value mm = analyzer.getMemoryMap();
  if (!mm) {
    problems.push_back("the device definition has no section \"memory_map\"");
    return problems;
  }
  // When this length cannot be read, the size tests in the loop below are skipped, as there is
  // nothing to compare with.
  std::optional<int64_t> frame =
      decimal(definition.get("model"), "single_access_read_frame_length");
  // Counts and sizes the transfers loop over: a word has bytes, a count is not negative, and no
  // more data types are named than the memory has addresses.
  struct Count {
    const char* key;
    int64_t least;
    int64_t most;
    const char* what;
  };
  // These keys are optional: an absent one is accepted, but one that is present has to parse and
  // lie within both bounds, which are inclusive. The upper count is 0xFFFFF + 1 = 1048576, one for
  // each address from 0 to 1048575.
  for (const Count& c : {Count{"word_size_in_bytes", 1, 8, "a word size from 1 to 8 bytes"},
                         Count{"index_setting_info_num_of_blocks", 0, kMaxAddress + 1,
                               "a block count the memory can hold"},
                         Count{"index_num_of_datatypes", 0, kMaxAddress + 1,
                               "a count of data types the memory can hold"}}) {
    Value given = (*mm.asDictionary()).get(c.key);
    if (!given.isPresent())
      continue;
    auto n = decimal(mm, c.key);
    if (!n || *n < c.least || *n > c.most)
      problems.push_back("\"" + std::string(c.key) + "\" = " + given.stringValue() + " is not " +
                         c.what);
  }
  for (const auto& [key, value] : *mm.asDictionary()) {
    // The prefix and the suffix may share their underscore, so "data_address" counts as an address
    // key too.
    bool isAddress = key == "index_setting_read_address" || key == "index_setting_write_address" ||
                     (key.rfind("data_", 0) == 0 && endsWith(key, "_address"));
    if (isAddress) {
      auto a = decimal(mm, key);
      if (!a || *a < 0 || *a > kMaxAddress)
        problems.push_back("\"" + key + "\" = " + value.stringValue() +
                           " is not a memory address from 0 to 0xFFFFF");
    }
    bool isSize = (key.rfind("data_", 0) == 0 && endsWith(key, "_size")) ||
                  (key.rfind("index_setting_info_block_", 0) == 0 && endsWith(key, "_size"));
    if (isSize && frame) {
      // A size equal to the frame passes: with a frame of 50, 50 is accepted and 51 is reported.
      auto n = decimal(mm, key);
      if (n && *n > *frame)
        problems.push_back("\"" + key + "\" = " + value.stringValue() +
                           " is longer than a read frame of " + std::to_string(*frame) + " bytes");
    }
    if (key.rfind("index_", 0) == 0 && endsWith(key, "_data_pointer_max")) {
      // Swaps the last three letters to find the partner key, so "index_3_data_pointer_max" is
      // compared with "index_3_data_pointer_min". The pair is judged only when both parse, and
      // equal bounds are accepted.
      std::string minKey = key.substr(0, key.size() - 3) + "min";
      auto max = decimal(mm, key);
      auto min = decimal(mm, minKey);
      if (max && min && *max < *min)
        problems.push_back("\"" + key + "\" = " + std::to_string(*max) + " is below \"" + minKey +
                           "\" = " + std::to_string(*min));
    }
  }
  return problems;
}

}  // namespace velmo
