/*
 * Decides, as static steps over dictionaries and byte buffers, what a settings write sends and how
 * far a clock write is corrected. updateSettingWithDCI and updatePairingUserId edit the caller's
 * writeSetting in place, one user key at a time; the second can also create an entry for a user
 * who had none. getUpdateBlocks compares two index images through
 * checkByteArrayMatchingWithAddress, whose false answer covers both "different" and "cannot be
 * compared", so a doubtful optional block is written. saveTimeSettingDiff and getAdjustUpdateTime
 * meet only in the user defaults, through five numbered slots and a position key.
 */
#include "session/MBRTJlpSettingWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "session/MBRTJlpDefinition.h"
#include "session/MBRTJlpReadPlan.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Data;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kMBRTJlpSettingWriterTag = "MBRTJlpDevice";

void logInfo(std::string_view method, LogMessage message) {
  MBRTDebugLog::i(kMBRTJlpSettingWriterTag, method, DebugLog::KIND_MESSAGE, message);
}
void logErrorMBRTJlpSettingWriter(std::string_view method, LogMessage message) {
  MBRTDebugLog::e(kMBRTJlpSettingWriterTag, method, DebugLog::KIND_MESSAGE, message);
}

// Whether the two dictionaries agree on every key both hold.
bool agreeOnSharedKeys(const Dictionary& a, const Dictionary& b) {
  // Whole items are compared, so a differing unit or exponent counts as disagreement too.
  // Dictionaries with no key in common agree.
  for (const auto& key : a.keys())
    if (b.contains(key) && !(a[key] == b[key]))
      return false;
  return true;
}

void removeKeysOf(Dictionary& w, const Dictionary& r) {
  for (const auto& key : r.keys())
    w.erase(key);
}

std::string diffKey(int64_t i) {
  return "time_setting_diff_" + std::to_string(i);
}

}  // namespace

// Numbers pass straight through; text is cut at the first character that is not a digit, with a
// sign accepted only in front. "12.5" gives 12 and "-3x" gives -3.
int64_t MBRTJlpSettingWriter::integerOfData(const Value& item) {
  Value data = item["data"];
  if (data.isNumber())
    return data.longLongValue();
  const std::string* text = data.asString();
  if (text == nullptr)
    return 0;
  Dictionary d;
  size_t end = 0;
  while (end < text->size() && (std::isdigit(static_cast<unsigned char>((*text)[end])) ||
                                (end == 0 && ((*text)[0] == '-' || (*text)[0] == '+'))))
    ++end;
  d.set("v", text->substr(0, end));
  return MBRTJlpDefinition::getParseIntFromDictionary(Value(d), "v", 0);
}

void MBRTJlpSettingWriter::updateSettingWithDCI(Dictionary& writeSetting,
                                                const Dictionary& readSetting,
                                                int64_t connectMode,
                                                const StoredDci& storedDci) {
  for (const auto& key : writeSetting.keys()) {
    // Key "0" is left as the caller set it, and so is a user missing from either side, since there
    // is nothing to compare.
    if (key == "0")
      continue;
    const Dictionary* wp = writeSetting[key].asDictionary();
    const Dictionary* rp = readSetting[key].asDictionary();
    if (wp == nullptr || rp == nullptr)
      continue;
    Dictionary w = *wp;
    const Dictionary& r = *rp;
    // Nothing conflicts, so only the items the device did not report stay in the write. The user's
    // entry stays in writeSetting even if this empties it.
    if (agreeOnSharedKeys(w, r)) {
      removeKeysOf(w, r);
      writeSetting.set(key, w);
      continue;
    }
    int64_t appDCI = integerOfData(w["1013"]);
    Value changed = w["1b"]["data"];
    bool appChanged = changed.isPresent() && changed.stringValue() != "0";
    // Without a device count there is nothing to compare or advance, so the entry goes out
    // unchanged, shared items included.
    if (!r.contains("1013")) {
      logInfo("updateSettingWithDCI", {"Win app(lib), because DCI is not supported."});
      continue;
    }
    int64_t deviceDCI = integerOfData(r["1013"]);
    // Counts are compared only in authentication mode; in any other mode the application wins
    // every conflict that gets this far.
    if (connectMode == CONNECTION_MODE_AUTHENTICATION) {
      // Saturating: values come from the device and the store.
      int64_t app =
          appChanged && appDCI < std::numeric_limits<int64_t>::max() ? appDCI + 1 : appDCI;
      // With no callback or no stored value, -1 makes lib 0, which cannot beat a device count of 0
      // or more.
      int64_t stored = storedDci ? storedDci(key).value_or(-1) : -1;
      int64_t lib = stored < std::numeric_limits<int64_t>::max() ? stored + 1 : stored;
      logInfo("updateSettingWithDCI", {"DCI=(app:", app, ", lib:", lib, ", device:", deviceDCI});
      // The device wins ties. With app count 4 marked changed (5) and stored count 5 (lib 6), a
      // device at 6 wins, while a device at 5 loses and the write then carries 6.
      if (deviceDCI >= std::max(app, lib)) {
        logInfo("updateSettingWithDCI", {"Win device."});
        removeKeysOf(w, r);
        writeSetting.set(key, w);
        continue;
      }
    }
    logInfo("updateSettingWithDCI", {"Win app(lib)."});
    // Starting from the device's item keeps its other fields; only "data" is replaced, as text.
    // The new count is one above the device's own, not above the application's or the stored one.
    Dictionary dci = r["1013"].asDictionary() ? *r["1013"].asDictionary() : Dictionary();
    int64_t next = deviceDCI < std::numeric_limits<int64_t>::max() ? deviceDCI + 1 : deviceDCI;
    dci.set("data", std::to_string(next));
    w.set("1013", dci);
    writeSetting.set(key, w);
  }
}

void MBRTJlpSettingWriter::updatePairingUserId(Dictionary& writeSetting,
                                               const std::optional<std::vector<int64_t>>& userIDs,
                                               const MBRTMemoryMapAnalyzer& analyzer) {
  std::vector<int64_t> users;
  if (userIDs) {
    // A list that is present but empty marks nobody; only an absent list starts the search below,
    // which ends at the first user without data indexes.
    users = *userIDs;
  } else {
    logInfo("updatePairingUserId", {"userIDs is nil."});
    // Bounded by the users a memory map can describe.
    for (int64_t u = 1; u < 256 && !analyzer.getVitalDataIndexIDs(u).empty(); ++u)
      users.push_back(u);
  }
  for (int64_t u : users) {
    std::string key = std::to_string(u);
    // Working on a copy of the existing entry keeps the user's other items; only "0024" is
    // replaced.
    Dictionary entry =
        writeSetting[key].asDictionary() ? *writeSetting[key].asDictionary() : Dictionary();
    entry.set("0024", Dictionary{{"data", Value("1")},
                                 {"exponent", Value(int64_t{0})},
                                 {"unit", Value(int64_t{0})}});
    writeSetting.set(key, entry);
  }
}

bool MBRTJlpSettingWriter::checkByteArrayMatchingWithAddress(uint64_t address,
                                                             uint64_t size,
                                                             const std::optional<Data>& origin,
                                                             const std::optional<Data>& target) {
  if (!origin || !target) {
    logErrorMBRTJlpSettingWriter("checkByteArrayMatchingWithAddress", {"data error"});
    return false;
  }
  // Each address is checked before it is subtracted, so the unsigned difference cannot wrap, and
  // address + size is never formed until it is known to fit. A size of 0 within range matches.
  if (address > origin->size() || size > origin->size() - address || address > target->size() ||
      size > target->size() - address) {
    logErrorMBRTJlpSettingWriter("checkByteArrayMatchingWithAddress", {"address and size error"});
    return false;
  }
  return std::equal(origin->begin() + static_cast<long>(address),
                    origin->begin() + static_cast<long>(address + size),
                    target->begin() + static_cast<long>(address));
}

std::vector<int64_t> MBRTJlpSettingWriter::getUpdateBlocks(const MBRTMemoryMapAnalyzer& analyzer,
                                                           const Dictionary& memoryMap,
                                                           const Data& writeIndexBinary,
                                                           const Data& readIndexBinary) {
  std::vector<int64_t> list{0};
  // A value that is not an array yields an empty list, and elements that are not numbers are
  // dropped.
  auto numbers = [](const Value& v) {
    std::vector<int64_t> out;
    if (const platform::Array* a = v.asArray())
      for (const Value& e : *a)
        if (e.isNumber())
          out.push_back(e.longLongValue());
    return out;
  };
  for (int64_t b : numbers(analyzer.getUpdateRequiredBlocks()))
    list.push_back(b);
  std::vector<int64_t> optional = numbers(analyzer.getUpdateOptionalBlocks());
  // A missing entry reads as 0: without a block count no optional block is examined, and a listed
  // block without a size fails the size test below and is written.
  auto num = [&](const std::string& k) {
    return MBRTJlpMapControler::number(memoryMap, k).value_or(0);
  };
  int64_t n = num("index_setting_info_num_of_blocks");
  int64_t word = num("word_size_in_bytes");
  int64_t pointerSize = num("index_setting_pointer_unsend_size");
  // Blocks are numbered from 1, and the fixed limit bounds the loop whatever count the map gives.
  for (int64_t i = 1; i <= n && i < 4096; ++i) {
    if (std::find(optional.begin(), optional.end(), i) == optional.end())
      continue;
    int64_t size = num("index_setting_info_block_" + std::to_string(i) + "_size");
    int64_t offset = num("index_setting_info_block_" + std::to_string(i) + "_address_offset");
    // Offsets count words, while the pointer area and block sizes count bytes. With a pointer area
    // of 16, word size 2 and offset 8, the block starts at byte 32.
    int64_t address = pointerSize + offset * word;
    // The size test comes first because size - 2 would turn into a huge unsigned length for a
    // smaller block.
    bool same = address >= 0 && size >= 2 &&
                checkByteArrayMatchingWithAddress(static_cast<uint64_t>(address),
                                                  static_cast<uint64_t>(size - 2), writeIndexBinary,
                                                  readIndexBinary);
    if (!same)
      list.push_back(i);
  }
  // The first occurrence is kept, so block 0 stays in front, then the required blocks in their
  // given order, then the changed optional ones.
  std::vector<int64_t> unique;
  for (int64_t b : list)
    if (std::find(unique.begin(), unique.end(), b) == unique.end())
      unique.push_back(b);
  return unique;
}

void MBRTJlpSettingWriter::saveTimeSettingDiff(platform::UserDefaults* defaults,
                                               std::optional<platform::Date> setTime,
                                               platform::Date now) {
  if (defaults == nullptr || !setTime)
    return;
  double ms = (now.timeIntervalSince1970 - setTime->timeIntervalSince1970) * 1000.0;
  // NaN would pass through the clamp and has no defined conversion to an integer, so it is dropped
  // here; the clamp then makes the int32_t cast below valid.
  if (!std::isfinite(ms))
    return;
  ms = std::clamp(ms, static_cast<double>(std::numeric_limits<int32_t>::min()),
                  static_cast<double>(std::numeric_limits<int32_t>::max()));
  int64_t i = defaults->integerForKey("time_setting_diff_Index_No");
  // A stored position outside 0 to 4 restarts the ring, so diffKey only ever names one of the five
  // slots that getAdjustUpdateTime reads.
  if (i < 0 || i > 4)
    i = 0;
  defaults->setInteger(static_cast<int32_t>(ms), diffKey(i));
  defaults->setInteger((i + 1) % 5, "time_setting_diff_Index_No");
}

int64_t MBRTJlpSettingWriter::getAdjustUpdateTime(const platform::UserDefaults* defaults) {
  if (defaults == nullptr)
    return 1000;
  int64_t sum = 0;
  int64_t count = 0;
  // Slots are read by number, not by age. Values 1500, 900, -20 stop at the third and give 2400 /
  // 2 = 1200.
  for (int64_t i = 0; i < 5; ++i) {
    int64_t v = defaults->integerForKey(diffKey(i));
    if (v < 0)
      break;
    sum += v;
    ++count;
  }
  // A sum of zero falls back to the default as well, and the test on count keeps the division
  // below from dividing by zero.
  if (count == 0 || sum < 1)
    return 1000;
  return std::min<int64_t>(sum / count, 5000);
}

}  // namespace velmo
