// MBRTVitalDataPlan: the decoding of one vital-data index's records worked out once from its
// conversion format: the user key, the expected record size, the date, sequence and item fields
// with their offsets, bit fields, signedness, byte order, calculation steps, conversion tables,
// exponents and units resolved up front. A record is then decoded by walking the plan, with no
// map lookups or intermediate dictionaries.
//
// The plan gives exactly what the analyzer's general decoding gives. It covers the plain forms
// (format version 1, bit fields with constant calculation steps, no metadata); an index whose
// format uses anything else gets no plan. A record on which a planned step would fail or log
// (a field outside the record, a date that is not a real time, a division by zero) is declined
// before anything was logged, and the general decoding then handles it with its usual logs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"

namespace velmo {

class MBRTMemoryMapAnalyzer;

class MBRTVitalDataPlan {
 public:
  // The plan for index n under the analyzer's current definition; it covers no record when the
  // index's format has a form the plan does not cover (or is incomplete).
  static std::shared_ptr<const MBRTVitalDataPlan> compile(const MBRTMemoryMapAnalyzer& analyzer,
                                                          int64_t n);

  // The record as parseVitalDataWithVitalDataIndexID gives it, or nullopt when the plan declines
  // this record.
  std::optional<platform::Dictionary> decode(const platform::Data& byteData,
                                             const platform::Value& margeData,
                                             int64_t totalNo,
                                             int64_t ordinalNo) const;
  // The same for a merge dictionary handed over: a record merged into it is changed in place
  // (what the dictionary holds is then moved to the result); a declined record leaves it as it
  // came, for the general decoding.
  std::optional<platform::Dictionary> decode(const platform::Data& byteData,
                                             platform::Value&& margeData,
                                             int64_t totalNo,
                                             int64_t ordinalNo) const;

  // The same merged into records in place: true when the plan decoded the record (records then
  // hold what decode gives), false when it declines it (records are left as they came).
  bool decodeInto(const platform::Data& byteData,
                  platform::Dictionary& records,
                  int64_t totalNo,
                  int64_t ordinalNo) const;

  // What reading a new record's block gives before the record is built.
  struct NewRecordFields {
    std::optional<std::string> start, end;
    int64_t sequence = 0;
  };
  // Reads the block of a new record (nothing to merge into): its dates, sequence number and the
  // measurements of its items (one per item, into measurements); false when decode would decline
  // it.
  bool readNewRecord(const platform::Data& byteData,
                     NewRecordFields& fields,
                     int64_t* measurements) const;
  // Reads a block that merges into a record decoded before it, given whether that record holds
  // a start date text; false when the merge would be declined (a block of the wrong size, too).
  bool readMergedBlock(const platform::Data& byteData,
                       bool recordHasStartText,
                       int64_t* measurements) const;
  int64_t itemCount() const { return static_cast<int64_t>(items_.size()); }

  // The keys of a main index's record with the blocks of its dependent indexes merged in, in
  // the order the blocks come (subs: the plan of each such block), worked out once for the
  // plans: the main record's keys with its start date, then every dependent item in the order
  // merging adds it. nullptr when merging could give another form (the main plan is dependent or
  // not covered, a block's plan merges into another user or writes the main counts, or two
  // plans of the blocks share an item code).
  class MergedLayout;
  static std::shared_ptr<const MergedLayout> mergedLayout(
      const std::shared_ptr<const MBRTVitalDataPlan>& main,
      const std::vector<std::shared_ptr<const MBRTVitalDataPlan>>& subs);
  // The record decode and the merges of the sub blocks give, from what was read: the main
  // block's fields (with a start date) and measurements, then each sub block's measurements in
  // layout order (each block's measurements follow the previous one's).
  static platform::Dictionary mergedRecord(const MergedLayout& layout,
                                           NewRecordFields&& fields,
                                           const int64_t* measurements,
                                           int64_t totalNo,
                                           int64_t ordinalNo);

  // Whether the analyzer still holds the definition the plan was compiled from (the plan keeps
  // those maps alive, so a replaced one never shares their address).
  bool isCurrentFor(const MBRTMemoryMapAnalyzer& analyzer) const;
  // When the analyzer's current definition is, part for part, the one this plan was compiled
  // from (the same entries with the same kinds, values and order, as a definition read again
  // from the same files is), the same plan holding the current parts; nullptr otherwise. What it
  // gives is what compile() would give for that definition.
  std::shared_ptr<const MBRTVitalDataPlan> carriedOver(const MBRTMemoryMapAnalyzer& analyzer) const;
  // Whether both plans were compiled from the very same parts (the same maps, not equal copies).
  bool sharesPartsWith(const MBRTVitalDataPlan& other) const;
  // This plan holding the parts of carried, a plan that carriedOver() gave for a plan sharing
  // this one's parts: the comparison made for that one holds for this one too.
  std::shared_ptr<const MBRTVitalDataPlan> carriedOverWith(const MBRTVitalDataPlan& carried) const;

  int64_t index = 0;
  bool covered = false;
  // The index's number of sub-blocks (for the record checks), whether covered or not.
  int64_t subBlockNum = 1;
  platform::Value memoryMap, indexesFormat, otherInfo;
  int32_t formatVersion = 0;

  // One field: a bit field of a few bytes, then constant calculation steps.
  struct Field {
    int64_t offset = 0;
    int64_t size = 1;
    uint64_t startBit = 0;
    uint64_t bitSize = 8;
    bool isSigned = false;
    bool littleEndian = false;
    std::vector<std::pair<int64_t, int64_t>> steps;  // operation, right value
    // The value, or nullopt when the field lies outside the record or a step divides by zero.
    std::optional<int64_t> read(const platform::Data& bytes) const;
    // The value the field's bits give (as read from the record, before the sign and the
    // steps).
    std::optional<int64_t> valueOfBits(uint64_t field) const;
  };
  // A date of year, month and day fields and optional hour, minute and second fields.
  struct DateFields {
    std::optional<Field> parts[6];
    // The text "yyyyMMddHHmmss" into text, or nothing when it names no real local time; false to
    // decline.
    bool read(const platform::Data& bytes, std::optional<std::string>& text) const;
  };
  struct Item {
    std::string key;   // the data type code in lower case
    bool hasValueKey;  // without one the item gets no measurement, exponent or unit
    bool isDate = false;
    std::optional<Field> value;
    std::optional<DateFields> date;
    platform::Value convert;  // the conversion table, or none
    // The table's entries that a measurement can meet (a key that is a number's decimal text,
    // a text value), as numbers: read without writing the measurement's text.
    std::vector<std::pair<int64_t, int64_t>> conversions;
    int64_t exponent = 0;
    int64_t unit = 0;
    // The item dictionaries of a measured bit field of a few bits, made once: one for each
    // measurement its bits can give. Records share them (a value is never changed in place
    // while it is shared).
    std::vector<std::pair<int64_t, platform::Value>> sharedValues;
    // The measurement of a measured item (with a value key and a value or date field), through
    // the conversion table; false to decline the record.
    bool measure(const platform::Data& bytes, int64_t& measurement) const;
    // A value through the conversion table.
    int64_t converted(int64_t measurement) const;
  };

 private:
  // The record of a block: a new one, or a copy of mergedRecord with the block merged in;
  // nullopt to decline.
  std::optional<platform::Dictionary> buildRecord(const platform::Data& byteData,
                                                  const platform::Dictionary* mergedRecord,
                                                  int64_t totalNo,
                                                  int64_t ordinalNo) const;
  // Reads a block that merges into mergedRecord (its items' measurements); false to decline.
  bool readMerge(const platform::Data& byteData,
                 const platform::Dictionary& mergedRecord,
                 int64_t* measurements) const;
  // The measurement of every item (0 for an unmeasured one); false to decline.
  bool measureItems(const platform::Data& byteData, int64_t* measurements) const;
  // Merges a block read with readMerge into record, in place.
  void mergeInto(platform::Dictionary& record,
                 const int64_t* measurements,
                 int64_t totalNo,
                 int64_t ordinalNo) const;

  std::string userKey_;
  bool dependent_ = false;
  bool isMain_ = false;
  std::optional<int64_t> length_;  // the record size every record but index 0's must have
  bool noTime_ = false;
  bool hasStartMap_ = false;
  std::optional<DateFields> start_, end_;
  std::optional<Field> sequence_;
  std::vector<Item> items_;
  size_t recordSize_ = 0;
};

}  // namespace velmo
