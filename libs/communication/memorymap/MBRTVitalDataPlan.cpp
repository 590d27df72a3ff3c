#include "memorymap/MBRTVitalDataPlan.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>

#include "api/MBRTSettingKeys.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "memorymap/MBRTMemoryMapKeys.h"
#include "memorymap/MemoryMapSupport.h"

namespace velmo {

using platform::Data;
using platform::Dictionary;
using platform::Value;
using namespace memorymap;

namespace {

// A number entry that must be a number when present; nullopt when it is present and is not.
bool optionalNumber(const Value& map, std::string_view key, int64_t& out) {
  if (!map.contains(key))
    return true;
  auto v = number(map, key);
  if (!v)
    return false;
  out = *v;
  return true;
}

// Measured bit fields of up to this many bits share their item dictionaries.
constexpr uint64_t kSharedValueBits = 4;

bool isSignedDataType(int64_t dataType) {
  return dataType == 0 || dataType == 2 || dataType == 4 || dataType == 6;
}

// The plain bit field of a value map (format version 1, no condition), with its constant
// calculation steps; nullopt for any other form or one the general reading would refuse.
std::optional<MBRTVitalDataPlan::Field> compileField(const Value& info,
                                                     bool isSigned,
                                                     int64_t defaultByteOrder) {
  if (!info.isDictionary() || info.contains(kDecompositionFormatKeyIf))
    return std::nullopt;
  MBRTVitalDataPlan::Field f;
  int64_t raw = 0;
  if (!optionalNumber(info, kDecompositionFormatKeyAddressOffset, raw))
    return std::nullopt;
  f.offset = static_cast<int32_t>(raw);
  raw = 1;
  if (!optionalNumber(info, kDecompositionFormatKeySize, raw))
    return std::nullopt;
  const int64_t size = static_cast<int32_t>(raw);
  raw = 0;
  if (!optionalNumber(info, kDecompositionFormatKeyStartBit, raw))
    return std::nullopt;
  const int64_t startBit = static_cast<int32_t>(raw);
  raw = 8 * size - startBit;
  if (info.contains(kDecompositionFormatKeyBitSize)) {
    if (!optionalNumber(info, kDecompositionFormatKeyBitSize, raw))
      return std::nullopt;
    raw = static_cast<int32_t>(raw);
  }
  const int64_t bitSize = raw;
  if (f.offset < 0 || size <= 0 || size > 8 || startBit < 0 || bitSize < 0 || startBit > 8 * size ||
      bitSize > 8 * size - startBit)
    return std::nullopt;
  f.size = size;
  f.startBit = static_cast<uint64_t>(startBit);
  f.bitSize = static_cast<uint64_t>(bitSize);
  f.isSigned = isSigned;
  const int64_t byteOrder =
      number(info, kDecompositionFormatKeyByteOrder).value_or(defaultByteOrder);
  f.littleEndian = !(byteOrder == 0 && size >= 2);
  if (info.contains(kDecompositionFormatKeyFunction)) {
    const Value function = info[kDecompositionFormatKeyFunction];
    for (int n = 0;; ++n) {
      Value step = mapAt(function, "calculate" + std::to_string(n));
      if (!step)
        break;
      auto op = number(step, kDecompositionFormatKeyOperation);
      if (!op || step.contains(kDecompositionFormatKeyRightValue))
        return std::nullopt;
      auto right = number(step, kDecompositionFormatKeyOperationValue);
      if (!right || *op < 0 || *op > 4)
        return std::nullopt;
      f.steps.emplace_back(*op, *right);
    }
  }
  return f;
}

std::optional<MBRTVitalDataPlan::DateFields> compileDate(const Value& dateMap,
                                                         int64_t defaultByteOrder) {
  static constexpr const char* kKeys[] = {"year", "month", "day", "hour", "minute", "second"};
  MBRTVitalDataPlan::DateFields date;
  for (int i = 0; i < 6; ++i) {
    Value m = mapAt(dateMap, kKeys[i]);
    if (!m) {
      if (i < 3)
        return std::nullopt;
      continue;
    }
    date.parts[i] = compileField(m, false, defaultByteOrder);
    if (!date.parts[i])
      return std::nullopt;
  }
  return date;
}

// The keys of a measured item's dictionary and of an item with a value key but no field, in the
// order the items are built in; shared by every item dictionary a plan makes.
const std::shared_ptr<const Dictionary::SharedKeys>& measuredItemKeys() {
  static const auto keys =
      Dictionary::shareKeys({kDecompositionFormatKeyMeasurement, kDecompositionFormatKeyExponent,
                             kDecompositionFormatKeyUnit});
  return keys;
}
const std::shared_ptr<const Dictionary::SharedKeys>& unmeasuredItemKeys() {
  static const auto keys =
      Dictionary::shareKeys({kDecompositionFormatKeyExponent, kDecompositionFormatKeyUnit});
  return keys;
}

// A new item's dictionary: measurement (when measured), exponent and unit.
Dictionary newItemValues(bool measured, int64_t measurement, int64_t exponent, int64_t unit) {
  std::vector<Value> values;
  values.reserve(3);
  if (measured)
    values.emplace_back(measurement);
  values.emplace_back(exponent);
  values.emplace_back(unit);
  return Dictionary::withKeys(measured ? measuredItemKeys() : unmeasuredItemKeys(),
                              std::move(values));
}

// The measurements of a block's items, read before anything is built: on the stack for the usual
// few items.
class ItemMeasurementsMBRTVitalDataPlan {
 public:
  explicit ItemMeasurementsMBRTVitalDataPlan(size_t n) {
    if (n > std::size(local_)) {
      heap_.resize(n);
      data_ = heap_.data();
    }
  }
  int64_t* data() { return data_; }

 private:
  int64_t local_[16];
  std::vector<int64_t> heap_;
  int64_t* data_ = local_;
};

// A new item's value: its measurement (when measured), exponent and unit, or an empty
// dictionary for an item without a value key.
Value itemValueMBRTVitalDataPlan(const MBRTVitalDataPlan::Item& item, int64_t measurement) {
  if (!item.hasValueKey)
    return Value(Dictionary());
  for (const auto& [shared, value] : item.sharedValues)
    if (shared == measurement)
      return value;
  return Value(newItemValues(item.value || item.date, measurement, item.exponent, item.unit));
}

// The number of items the indexes that depend on index n merge into n's records.
size_t dependentItemCount(const Value& indexesFormat, int64_t n) {
  size_t count = 0;
  if (const Dictionary* indexes = indexesFormat.asDictionary())
    for (const auto& [key, indexMap] : *indexes)
      if (auto dependent = number(indexMap, kDecompositionFormatKeyVitalDataDependentID);
          dependent && *dependent == n)
        if (const Dictionary* items =
                mapAt(indexMap, kDecompositionFormatKeyMeasurementData).asDictionary())
          count += items->size();
  return count;
}

bool identicalValuesMBRTVitalDataPlan(const Value& a, const Value& b);

bool identicalDictionariesMBRTVitalDataPlan(const Dictionary& a, const Dictionary& b) {
  if (&a == &b)
    return true;
  if (a.size() != b.size())
    return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    const auto& [keyA, valueA] = *i;
    const auto& [keyB, valueB] = *j;
    if (keyA != keyB || !identicalValuesMBRTVitalDataPlan(valueA, valueB))
      return false;
  }
  return true;
}

// Whether two values are the same in every respect a plan is compiled from: kind, value and,
// for dictionaries, the order of the keys (stricter than ==, which compares numbers across kinds
// and dictionaries without their order).
bool identicalValuesMBRTVitalDataPlan(const Value& a, const Value& b) {
  using Kind = Value::Kind;
  if (a.kind() != b.kind())
    return false;
  switch (a.kind()) {
    case Kind::Absent:
    case Kind::Null:
      return true;
    case Kind::Bool:
      return a.boolValue() == b.boolValue();
    case Kind::Int:
      return a.longLongValue() == b.longLongValue();
    case Kind::UInt:
      return a.unsignedLongLongValue() == b.unsignedLongLongValue();
    case Kind::Double:
      return std::bit_cast<uint64_t>(a.doubleValue()) == std::bit_cast<uint64_t>(b.doubleValue());
    case Kind::String:
      return *a.asString() == *b.asString();
    case Kind::Data:
      return *a.asData() == *b.asData();
    case Kind::Date:
    case Kind::Object:
      return a == b;
    case Kind::Array: {
      const platform::Array& x = *a.asArray();
      const platform::Array& y = *b.asArray();
      if (&x == &y)
        return true;
      if (x.size() != y.size())
        return false;
      for (size_t i = 0; i < x.size(); ++i)
        if (!identicalValuesMBRTVitalDataPlan(x[i], y[i]))
          return false;
      return true;
    }
    case Kind::Dictionary:
      return identicalDictionariesMBRTVitalDataPlan(*a.asDictionary(), *b.asDictionary());
  }
  return false;
}

std::string planKeyText(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

bool MBRTVitalDataPlan::isCurrentFor(const MBRTMemoryMapAnalyzer& analyzer) const {
  // Compared where they are held, without copying them out.
  {
    std::lock_guard g(analyzer.lock_);
    if (analyzer.formatVersion_ != formatVersion ||
        analyzer.vitalDataIndexesConvertFormat_.asDictionary() != indexesFormat.asDictionary() ||
        analyzer.otherInfo_.asDictionary() != otherInfo.asDictionary())
      return false;
  }
  std::lock_guard g(analyzer.equipmentLock_);
  const Value* section =
      analyzer.equipmentDefinition_.find(MBRTSettingKeys::MBRT_SECTION_MEMORY_MAP_SECTION);
  return (section ? section->asDictionary() : nullptr) == memoryMap.asDictionary();
}

std::shared_ptr<const MBRTVitalDataPlan> MBRTVitalDataPlan::carriedOver(
    const MBRTMemoryMapAnalyzer& analyzer) const {
  // The parts are read as compile() reads them.
  Value map = analyzer.getMemoryMap();
  Value indexes = analyzer.vitalDataIndexesConvertFormat();
  Value other = analyzer.otherInfo();
  if (analyzer.formatVersion() != formatVersion ||
      !identicalValuesMBRTVitalDataPlan(map, memoryMap) ||
      !identicalValuesMBRTVitalDataPlan(indexes, indexesFormat) ||
      !identicalValuesMBRTVitalDataPlan(other, otherInfo))
    return nullptr;
  auto plan = std::make_shared<MBRTVitalDataPlan>(*this);
  plan->memoryMap = std::move(map);
  plan->indexesFormat = std::move(indexes);
  plan->otherInfo = std::move(other);
  return plan;
}

bool MBRTVitalDataPlan::sharesPartsWith(const MBRTVitalDataPlan& other) const {
  const Dictionary* map = memoryMap.asDictionary();
  const Dictionary* indexes = indexesFormat.asDictionary();
  const Dictionary* other_ = otherInfo.asDictionary();
  return map != nullptr && indexes != nullptr && other_ != nullptr &&
         formatVersion == other.formatVersion && map == other.memoryMap.asDictionary() &&
         indexes == other.indexesFormat.asDictionary() && other_ == other.otherInfo.asDictionary();
}

std::shared_ptr<const MBRTVitalDataPlan> MBRTVitalDataPlan::carriedOverWith(
    const MBRTVitalDataPlan& carried) const {
  auto plan = std::make_shared<MBRTVitalDataPlan>(*this);
  plan->memoryMap = carried.memoryMap;
  plan->indexesFormat = carried.indexesFormat;
  plan->otherInfo = carried.otherInfo;
  return plan;
}

std::optional<int64_t> MBRTVitalDataPlan::Field::valueOfBits(uint64_t field) const {
  int64_t value = 0;
  if (bitSize != 0) {
    if (isSigned && bitSize < 64 && ((field >> (bitSize - 1)) & 1))
      field |= ~((uint64_t{1} << bitSize) - 1);
    value = static_cast<int64_t>(field);
  }
  for (const auto& [op, right] : steps) {
    if (right == 0 && op == 4)
      continue;  // a remainder by zero keeps the value
    auto next = applyOperation(op, value, right);
    if (!next)
      return std::nullopt;
    value = *next;
  }
  return value;
}

std::optional<int64_t> MBRTVitalDataPlan::Field::read(const Data& bytes) const {
  if (offset + size > static_cast<int64_t>(bytes.size()))
    return std::nullopt;
  uint64_t field = 0;
  if (bitSize != 0) {
    const uint8_t* p = bytes.bytes() + offset;
    const size_t n = static_cast<size_t>(size);
    uint64_t x = 0;
    for (size_t i = 0; i < n; ++i)
      x |= uint64_t{littleEndian ? p[i] : p[n - 1 - i]} << (8 * i);
    field = x >> startBit;
    if (bitSize < 64)
      field &= (uint64_t{1} << bitSize) - 1;
  }
  return valueOfBits(field);
}

bool MBRTVitalDataPlan::DateFields::read(const Data& bytes,
                                         std::optional<std::string>& text) const {
  int64_t values[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    if (!parts[i])
      continue;
    auto v = parts[i]->read(bytes);
    if (!v)
      return false;
    values[i] = *v;
  }
  char buf[160];
  bool plain = values[0] >= 0 && values[0] <= 9999;
  for (int i = 1; i < 6; ++i)
    plain = plain && values[i] >= 0 && values[i] <= 99;
  if (plain) {
    // The digits as the format below writes them, without formatting.
    char* p = buf;
    for (int64_t div = 1000; div > 0; div /= 10)
      *p++ = static_cast<char>('0' + values[0] / div % 10);
    for (int i = 1; i < 6; ++i) {
      *p++ = static_cast<char>('0' + values[i] / 10);
      *p++ = static_cast<char>('0' + values[i] % 10);
    }
    *p = 0;
  } else {
    std::snprintf(buf, sizeof buf, "%04lld%02lld%02lld%02lld%02lld%02lld",
                  static_cast<long long>(values[0]), static_cast<long long>(values[1]),
                  static_cast<long long>(values[2]), static_cast<long long>(values[3]),
                  static_cast<long long>(values[4]), static_cast<long long>(values[5]));
  }
  if (MBRTMemoryMapAnalyzer::isCalendarDateTime(buf))
    text = std::string(buf);
  else
    text.reset();
  return true;
}

std::shared_ptr<const MBRTVitalDataPlan> MBRTVitalDataPlan::compile(
    const MBRTMemoryMapAnalyzer& analyzer,
    int64_t n) {
  auto plan = std::make_shared<MBRTVitalDataPlan>();
  plan->index = n;
  plan->memoryMap = analyzer.getMemoryMap();
  plan->indexesFormat = analyzer.vitalDataIndexesConvertFormat();
  plan->otherInfo = analyzer.otherInfo();
  plan->formatVersion = analyzer.formatVersion();
  const Value indexMap = analyzer.vitalDataIndexMap(n);
  plan->subBlockNum = number(indexMap, kDecompositionFormatKeySubBlockNum, 1);
  if (plan->formatVersion != 1 || !plan->memoryMap || !indexMap)
    return plan;
  const int64_t byteOrder = analyzer.getByteOrder();

  const auto dependent =
      static_cast<int32_t>(number(indexMap, kDecompositionFormatKeyVitalDataDependentID, -1));
  int64_t user = -1;
  if (dependent < 0) {
    user = number(indexMap, kDecompositionFormatKeyVitalDataUserID, -1);
  } else {
    Value mainMap = analyzer.vitalDataIndexMap(dependent);
    if (!mainMap)
      return plan;
    user = number(mainMap, kDecompositionFormatKeyVitalDataUserID, -1);
  }
  if (user < 0)
    return plan;
  plan->dependent_ = dependent >= 0;
  plan->userKey_ = std::to_string(user);
  const int64_t length =
      analyzer
          .memoryMapNumber(plan->memoryMap, MBRTMemoryMapAnalyzer::fillIndex("data_%ld_size", n))
          .value_or(-1);
  if (n >= 1 && length < 0)
    return plan;
  if (n != 0)
    plan->length_ = length;
  plan->isMain_ = analyzer.isMainVitalDataIndex(n);

  plan->noTime_ = number(indexMap, kDecompositionFormatKeyGetNoTimeData, 0) != 0;
  Value startMap = mapAt(indexMap, kDecompositionFormatKeyStartDate);
  plan->hasStartMap_ = static_cast<bool>(startMap);
  if (startMap && !(plan->start_ = compileDate(startMap, byteOrder)))
    return plan;
  if (Value endMap = mapAt(indexMap, kDecompositionFormatKeyEndDate);
      endMap && !(plan->end_ = compileDate(endMap, byteOrder)))
    return plan;
  if (Value sequenceMap = mapAt(indexMap, kDecompositionFormatKeySequenceNo);
      sequenceMap && !(plan->sequence_ = compileField(sequenceMap, false, byteOrder)))
    return plan;

  const Dictionary* items = mapAt(indexMap, kDecompositionFormatKeyMeasurementData).asDictionary();
  if (items == nullptr)
    return plan;
  for (const auto& [code, entry] : *items) {
    if (!entry.isDictionary() || entry.contains(kDecompositionFormatKeyMetaData))
      return plan;
    Item item;
    item.key = planKeyText(code);
    item.hasValueKey = entry.contains(kDecompositionFormatKeyValue);
    if (item.hasValueKey) {
      const int64_t dataType = number(entry, kDecompositionFormatKeyDataType, 4);
      item.isDate = dataType == 10;
      if (Value valueMap = mapAt(entry, kDecompositionFormatKeyValue)) {
        if (item.isDate
                ? !(item.date = compileDate(valueMap, byteOrder))
                : !(item.value = compileField(valueMap, isSignedDataType(dataType), byteOrder)))
          return plan;
      }
      item.convert = mapAt(entry, kDecompositionFormatKeyConvert);
      // Only a key that is the text std::to_string writes for a measurement is ever looked up.
      if (const Dictionary* table = item.convert.asDictionary())
        for (const auto& [key, to] : *table) {
          int64_t from = 0;
          const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), from);
          if (error == std::errc() && end == key.data() + key.size() &&
              std::to_string(from) == key && to.isString())
            item.conversions.emplace_back(from, leadingInteger(*to.asString()));
        }
      item.exponent = number(entry, kDecompositionFormatKeyIndex, 0);
      auto unit = parseHex(text(entry, kDecompositionFormatKeyUnit).value_or("0000"));
      if (!unit)
        return plan;
      item.unit = static_cast<int64_t>(*unit);
      // A field of a few bits (a flag, a small code) gives few measurements: their dictionaries
      // are made here, once.
      if (item.value && item.value->bitSize >= 1 && item.value->bitSize <= kSharedValueBits) {
        for (uint64_t bits = 0; bits < (uint64_t{1} << item.value->bitSize); ++bits) {
          auto v = item.value->valueOfBits(bits);
          if (!v)
            continue;  // a record with these bits is declined
          const int64_t measurement = item.converted(*v);
          if (std::none_of(item.sharedValues.begin(), item.sharedValues.end(),
                           [&](const auto& shared) { return shared.first == measurement; }))
            item.sharedValues.emplace_back(
                measurement, Value(newItemValues(true, measurement, item.exponent, item.unit)));
        }
      }
    }
    // Two codes that differ in case only would share one key.
    for (const Item& other : plan->items_)
      if (other.key == item.key)
        return plan;
    plan->items_.push_back(std::move(item));
  }
  // A new record's keys: start and end date, sequence number, the items and the main counts.
  // Room, too, for what the blocks of dependent indexes merge into the record.
  plan->recordSize_ = 3 + plan->items_.size() + (plan->isMain_ ? 2 : 0) +
                      (plan->dependent_ ? 0 : dependentItemCount(plan->indexesFormat, n));
  plan->covered = true;
  return plan;
}

bool MBRTVitalDataPlan::Item::measure(const Data& bytes, int64_t& measurement) const {
  if (date) {
    std::optional<std::string> text;
    if (!date->read(bytes, text))
      return false;
    measurement = text ? leadingInteger(*text) : 0;
  } else {
    auto v = value->read(bytes);
    if (!v)
      return false;
    measurement = *v;
  }
  measurement = converted(measurement);
  return true;
}

int64_t MBRTVitalDataPlan::Item::converted(int64_t measurement) const {
  for (const auto& [from, to] : conversions)
    if (from == measurement)
      return to;
  return measurement;
}

std::optional<Dictionary> MBRTVitalDataPlan::decode(const Data& byteData,
                                                    Value&& margeData,
                                                    int64_t totalNo,
                                                    int64_t ordinalNo) const {
  const Value& given = margeData;
  const Dictionary* margeRecords = given.asDictionary();
  const Value* merged =
      covered && dependent_ && margeRecords ? margeRecords->find(userKey_) : nullptr;
  const Dictionary* mergedRecord = merged ? merged->asDictionary() : nullptr;
  if (!mergedRecord)
    return decode(byteData, given, totalNo, ordinalNo);
  // A record to merge into: every field is read first, as the copying decoding reads them, so
  // that a declined record leaves the dictionary as it came; then the record is changed where
  // it stands (a part still shared with another value is copied first).
  if (length_ && static_cast<int64_t>(byteData.size()) != *length_)
    return std::nullopt;
  ItemMeasurementsMBRTVitalDataPlan measurements(items_.size());
  if (!readMerge(byteData, *mergedRecord, measurements.data()))
    return std::nullopt;
  Dictionary* result = margeData.dictionaryForUpdate();
  mergeInto(*result->findForUpdate(userKey_)->dictionaryForUpdate(), measurements.data(), totalNo,
            ordinalNo);
  return std::move(*result);
}

bool MBRTVitalDataPlan::decodeInto(const Data& byteData,
                                   Dictionary& records,
                                   int64_t totalNo,
                                   int64_t ordinalNo) const {
  // Both roads below decline an uncovered plan and a block of the wrong length themselves.
  const Value* merged = dependent_ ? records.find(userKey_) : nullptr;
  if (const Dictionary* mergedRecord = merged ? merged->asDictionary() : nullptr) {
    ItemMeasurementsMBRTVitalDataPlan measurements(items_.size());
    if (!readMerge(byteData, *mergedRecord, measurements.data()))
      return false;
    mergeInto(*records.findForUpdate(userKey_)->dictionaryForUpdate(), measurements.data(), totalNo,
              ordinalNo);
    return true;
  }
  auto record = buildRecord(byteData, nullptr, totalNo, ordinalNo);
  if (!record)
    return false;
  records.set(userKey_, std::move(*record));
  return true;
}

bool MBRTVitalDataPlan::readMerge(const Data& byteData,
                                  const Dictionary& mergedRecord,
                                  int64_t* measurements) const {
  const Value* s = hasStartMap_ ? nullptr : mergedRecord.find(kDecompositionFormatKeyStartDate);
  return readMergedBlock(byteData, s && s->isString(), measurements);
}

bool MBRTVitalDataPlan::readMergedBlock(const Data& byteData,
                                        bool recordHasStartText,
                                        int64_t* measurements) const {
  if (!covered || (length_ && static_cast<int64_t>(byteData.size()) != *length_))
    return false;
  std::optional<std::string> startText;
  if (hasStartMap_) {
    if (!start_->read(byteData, startText))
      return false;
  } else if (recordHasStartText) {
    startText.emplace();
  }
  if (!startText && !noTime_)
    return false;
  return measureItems(byteData, measurements);
}

bool MBRTVitalDataPlan::measureItems(const Data& byteData, int64_t* measurements) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    measurements[i] = 0;
    if (item.hasValueKey && (item.value || item.date) && !item.measure(byteData, measurements[i]))
      return false;
  }
  return true;
}

bool MBRTVitalDataPlan::readNewRecord(const Data& byteData,
                                      NewRecordFields& fields,
                                      int64_t* measurements) const {
  if (!covered || !start_)
    return false;
  if (length_ && static_cast<int64_t>(byteData.size()) != *length_)
    return false;
  if (!start_->read(byteData, fields.start) || (end_ && !end_->read(byteData, fields.end)))
    return false;
  if (!fields.start && !noTime_)
    return false;
  fields.sequence = 0;
  if (sequence_) {
    auto v = sequence_->read(byteData);
    if (!v)
      return false;
    fields.sequence = *v;
  }
  return measureItems(byteData, measurements);
}

void MBRTVitalDataPlan::mergeInto(Dictionary& record,
                                  const int64_t* measurements,
                                  int64_t totalNo,
                                  int64_t ordinalNo) const {
  // No room is reserved here: the main record was made with room for its dependents' items, and
  // a later block of the same index only replaces them (reserving for them again would index a
  // record that never grows).
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    const bool measured = item.hasValueKey && (item.value || item.date);
    Value* mergeItem = record.findForUpdate(item.key);
    if (Dictionary* values = mergeItem ? mergeItem->dictionaryForUpdate() : nullptr) {
      if (item.hasValueKey) {
        if (measured)
          values->set(kDecompositionFormatKeyMeasurement, measurements[i]);
        values->set(kDecompositionFormatKeyExponent, item.exponent);
        values->set(kDecompositionFormatKeyUnit, item.unit);
      }
      continue;
    }
    Value fresh = itemValueMBRTVitalDataPlan(item, measurements[i]);
    // A value of another kind is replaced where it stands; a new item goes to the end, without
    // looking for it a second time.
    if (mergeItem)
      *mergeItem = std::move(fresh);
    else
      record.add(item.key, std::move(fresh));
  }
  if (isMain_) {
    record.set("totalNo", totalNo);
    record.set("ordinalNo", ordinalNo);
  }
}

std::optional<Dictionary> MBRTVitalDataPlan::decode(const Data& byteData,
                                                    const Value& margeData,
                                                    int64_t totalNo,
                                                    int64_t ordinalNo) const {
  if (!covered)
    return std::nullopt;
  if (length_ && static_cast<int64_t>(byteData.size()) != *length_)
    return std::nullopt;
  const Dictionary* margeRecords = margeData.asDictionary();
  const Value* merged = dependent_ && margeRecords ? margeRecords->find(userKey_) : nullptr;
  auto record =
      buildRecord(byteData, merged ? merged->asDictionary() : nullptr, totalNo, ordinalNo);
  if (!record)
    return std::nullopt;
  if (!margeRecords) {
    // Room, too, for the two session keys ("serialId", "communicationStartTime") a reported
    // record gets.
    Dictionary result;
    result.reserve(3);
    result.add(userKey_, std::move(*record));
    return result;
  }
  Dictionary result = *margeRecords;
  result.set(userKey_, std::move(*record));
  return result;
}

std::optional<Dictionary> MBRTVitalDataPlan::buildRecord(const Data& byteData,
                                                         const Dictionary* mergedRecord,
                                                         int64_t totalNo,
                                                         int64_t ordinalNo) const {
  // Every field is read before the record is built: a declined record builds nothing. A new
  // record is built in its final key order (start and end date when there is a start, sequence
  // number, items, then the main record's counts), without copies of a template.
  Dictionary record;
  if (!mergedRecord) {
    NewRecordFields fields;
    ItemMeasurementsMBRTVitalDataPlan measurements(items_.size());
    if (!readNewRecord(byteData, fields, measurements.data()))
      return std::nullopt;
    auto& start = fields.start;
    auto& end = fields.end;
    const int64_t sequence = fields.sequence;
    record.reserve(recordSize_);
    if (start) {
      // One string value serves both dates when they are the same.
      Value startValue(std::move(*start));
      Value endValue = end && *end != *startValue.asString() ? Value(std::move(*end)) : startValue;
      record.add(kDecompositionFormatKeyStartDate, std::move(startValue));
      record.add(kDecompositionFormatKeyEndDate, std::move(endValue));
    }
    record.add(kDecompositionFormatKeySequenceNo, sequence);
    // A new record holds none of the items' keys yet: the codes differ from each other (see
    // compile) and, in lower case, from every fixed key, each of which has a capital letter.
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item& item = items_[i];
      record.add(item.key, itemValueMBRTVitalDataPlan(item, measurements.data()[i]));
    }
    if (isMain_) {
      record.add("totalNo", totalNo);
      record.add("ordinalNo", ordinalNo);
    }
    return record;
  }

  std::optional<std::string> startText;
  if (hasStartMap_) {
    if (!start_->read(byteData, startText))
      return std::nullopt;
  } else if (const Value* s = mergedRecord->find(kDecompositionFormatKeyStartDate);
             s && s->isString()) {
    startText.emplace();
  }
  if (!startText && !noTime_)
    return std::nullopt;
  // Room for this block's items first: the copy then takes them without growing.
  record.reserve(mergedRecord->size() + items_.size());
  record = *mergedRecord;
  for (const Item& item : items_) {
    int64_t measurement = 0;
    const bool measured = item.hasValueKey && (item.value || item.date);
    if (measured && !item.measure(byteData, measurement))
      return std::nullopt;
    const Value* mergeItem = mergedRecord->find(item.key);
    Dictionary values;
    if (mergeItem && mergeItem->isDictionary()) {
      values = *mergeItem->asDictionary();
      if (item.hasValueKey) {
        if (measured)
          values.set(kDecompositionFormatKeyMeasurement, measurement);
        values.set(kDecompositionFormatKeyExponent, item.exponent);
        values.set(kDecompositionFormatKeyUnit, item.unit);
      }
    } else if (item.hasValueKey) {
      values = newItemValues(measured, measurement, item.exponent, item.unit);
    }
    record.set(item.key, std::move(values));
  }
  if (isMain_) {
    record.set("totalNo", totalNo);
    record.set("ordinalNo", ordinalNo);
  }
  return record;
}

class MBRTVitalDataPlan::MergedLayout {
 public:
  std::shared_ptr<const MBRTVitalDataPlan> main;
  std::vector<std::shared_ptr<const MBRTVitalDataPlan>> subs;
  std::shared_ptr<const Dictionary::SharedKeys> keys;
  size_t size = 0;
  // Where each sub block's items go among the keys (the blocks' items one after another).
  std::vector<size_t> positions;
};

std::shared_ptr<const MBRTVitalDataPlan::MergedLayout> MBRTVitalDataPlan::mergedLayout(
    const std::shared_ptr<const MBRTVitalDataPlan>& main,
    const std::vector<std::shared_ptr<const MBRTVitalDataPlan>>& subs) {
  if (!main || !main->covered || main->dependent_ || !main->start_)
    return nullptr;
  std::vector<std::string> keys = {kDecompositionFormatKeyStartDate, kDecompositionFormatKeyEndDate,
                                   kDecompositionFormatKeySequenceNo};
  for (const Item& item : main->items_)
    keys.push_back(item.key);
  if (main->isMain_) {
    keys.emplace_back("totalNo");
    keys.emplace_back("ordinalNo");
  }
  auto layout = std::make_shared<MergedLayout>();
  layout->main = main;
  layout->subs = subs;
  // The plan whose blocks add each key (none for the main record's keys).
  std::vector<const MBRTVitalDataPlan*> writer(keys.size(), nullptr);
  for (const auto& sub : subs) {
    if (!sub || !sub->covered || !sub->dependent_ || sub->isMain_ ||
        sub->userKey_ != main->userKey_)
      return nullptr;
    for (const Item& item : sub->items_) {
      const auto position =
          static_cast<size_t>(std::find(keys.begin(), keys.end(), item.key) - keys.begin());
      if (position == keys.size()) {
        keys.push_back(item.key);
        writer.push_back(sub.get());
      } else if (writer[position] != sub.get()) {
        // Merged into an item of the main record or of another index: set value by value.
        return nullptr;
      }
      layout->positions.push_back(position);
    }
  }
  layout->size = keys.size();
  layout->keys = Dictionary::shareKeys(std::move(keys));
  if (!layout->keys)
    return nullptr;
  return layout;
}

Dictionary MBRTVitalDataPlan::mergedRecord(const MergedLayout& layout,
                                           NewRecordFields&& fields,
                                           const int64_t* measurements,
                                           int64_t totalNo,
                                           int64_t ordinalNo) {
  const MBRTVitalDataPlan& main = *layout.main;
  std::vector<Value> values(layout.size);
  // One string value serves both dates when they are the same.
  values[0] = Value(std::move(*fields.start));
  values[1] = fields.end && *fields.end != *values[0].asString() ? Value(std::move(*fields.end))
                                                                 : values[0];
  values[2] = Value(fields.sequence);
  size_t at = 3;
  for (size_t i = 0; i < main.items_.size(); ++i)
    values[at++] = itemValueMBRTVitalDataPlan(main.items_[i], measurements[i]);
  if (main.isMain_) {
    values[at++] = Value(totalNo);
    values[at++] = Value(ordinalNo);
  }
  // A later block of an index replaces what an earlier one merged: each item is made once, from
  // the last block that has it.
  const int64_t* blockMeasurements = measurements + main.items_.size();
  std::vector<const int64_t*> starts(layout.subs.size());
  for (size_t j = 0; j < layout.subs.size(); ++j) {
    starts[j] = blockMeasurements;
    blockMeasurements += layout.subs[j]->items_.size();
  }
  size_t position = layout.positions.size();
  for (size_t j = layout.subs.size(); j-- > 0;) {
    const auto& items = layout.subs[j]->items_;
    position -= items.size();
    for (size_t i = 0; i < items.size(); ++i) {
      Value& value = values[layout.positions[position + i]];
      if (value.isAbsent())
        value = itemValueMBRTVitalDataPlan(items[i], starts[j][i]);
    }
  }
  Dictionary record = Dictionary::withKeys(layout.keys, std::move(values));
  // Room, too, for the two session keys a reported record gets.
  Dictionary result;
  result.reserve(3);
  result.add(main.userKey_, Value(std::move(record)));
  return result;
}

}  // namespace velmo
