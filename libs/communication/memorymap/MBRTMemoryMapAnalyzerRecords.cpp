// Vital-data records: the record frame, its items, repeated values and metadata with divided data.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "memorymap/MBRTMemoryMapKeys.h"
#include "memorymap/MBRTVitalDataPlan.h"
#include "memorymap/MemoryMapSupport.h"

namespace velmo {

using platform::Array;
using platform::Data;
using platform::Dictionary;
using platform::Value;
using namespace memorymap;

namespace {

// Each char goes through unsigned char because std::tolower is undefined for negative values,
// which a byte above 0x7F would be where plain char is signed. parseIndexesDataWithMap uses the
// lower-cased text both to look up merged items and to store new ones.
std::string lowerText(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Publishes the number of the current repetition under a name for as long as it lives.
struct RepeatWalk {
  // The defaults describe a list that does not repeat: one pass, with no distance between passes.
  int64_t count = 1;
  int64_t step = 0;
  // Stays empty when the map names no count key; collect then leaves the shared dictionary alone.
  std::optional<std::string> key;
  // The bytes of the record the repetitions walk over.
  int64_t recordSize = 0;
  // Reads the three repeat settings once, so the walk needs the map no longer and keeps only the
  // record's size, not its bytes.
  RepeatWalk(const Value& repeatMap, const Data& record)
      : recordSize(static_cast<int64_t>(record.size())) {
    count = number(repeatMap, kDecompositionFormatKeyRepeatCount, 1);
    step = number(repeatMap, kDecompositionFormatKeyRepeatAddressStep, 0);
    key = text(repeatMap, kDecompositionFormatKeyRepeatCountKey);
  }

  // A walk stays inside its record: no more repetitions than the record has bytes (plus one, for
  // a record read in place), and the last one starts inside it. Like repeatTimes, a count beyond
  // that is refused before any work is done, whatever the step (a step of 0 repeats one place).
  bool insideRecord() const {
    // For a record of 20 bytes, 21 repetitions still pass and 22 are refused. This test comes
    // first so that even a step of 0 cannot ask for an endless number of items.
    if (count > recordSize + 1)
      return false;
    int64_t last = 0;
    // The distance to the last repetition is (count - 1) x step. With 20 bytes and a step of 6, a
    // count of 4 ends at 18 and passes, while a count of 5 ends at 24 and is refused. A negative
    // step may go back as far as the record is long. Once this holds, i * step cannot overflow for
    // any repetition, which the parse callbacks rely on when they multiply without a check.
    return count <= 1 || step == 0 ||
           (!__builtin_mul_overflow(count - 1, step, &last) && last >= -recordSize &&
            last <= recordSize);
  }

  // Runs parse(map, repetition) for every map of the list in each repetition, with the
  // repetition's number under key in counts meanwhile; nullopt as soon as one parse fails.
  template <typename Parse>
  std::optional<Array> collect(const Array& list, Dictionary& counts, Parse parse) const {
    // Tested before the first parse, so a refused walk has neither touched counts nor built an
    // item.
    if (!insideRecord()) {
      logError({"repeat count = ", count, ", addressStep = ", step, " beyond the record of ",
                recordSize, " bytes."});
      return std::nullopt;
    }
    // A count of 0 or less passes insideRecord and skips the loop, so the outcome is an empty list
    // and not a failure.
    std::optional<Array> result = Array();
    for (int64_t i = 0; i < count && result; ++i) {
      // Set before the maps of this repetition are parsed, so that whatever they evaluate finds
      // the current number, counted from 0.
      if (key)
        counts.set(*key, i);
      // Repetitions are the outer loop and maps the inner one: maps A and B with a count of 3 give
      // A0, B0, A1, B1, A2, B2.
      for (const Value& map : list) {
        auto item = parse(map, i);
        if (!item) {
          // Emptying the result ends both loops: the break leaves the inner one, and the outer
          // condition tests result before the next repetition. Items gathered so far are dropped.
          result.reset();
          break;
        }
        result->emplace_back(std::move(*item));
      }
    }
    // Reached after a failed parse too, because the loops fall through instead of returning. The
    // dictionary outlives the walk, so an entry left behind would show a stale number to later
    // reads.
    if (key)
      counts.erase(*key);
    return result;
  }
};

}  // namespace

// ---- record dates ----

std::optional<std::string> MBRTMemoryMapAnalyzer::getRecordDateTextFromByteData(
    const Value& dateMap,
    const Data& byteData) const {
  // The fields are turned into text first and judged afterwards. Unlike getDateTextFromByteData,
  // which asks for a real local time, this only asks that the calendar has the date and time.
  auto text = getDateFieldsTextFromByteData(dateMap, byteData);
  // A record keeps the time its device's clock showed, even one the local clocks skipped.
  if (!text || !isCalendarDateTime(*text))
    return std::nullopt;
  return text;
}

// ---- metadata and divided data ----

std::optional<Array> MBRTMemoryMapAnalyzer::parseMetaDataWithMaps(
    const Value& metaDataMaps,
    const Data& byteData,
    std::optional<std::string> startDate,
    const Value& margeData) {
  // All or nothing: one map that is no dictionary or fails to parse discards the entries already
  // built and the merged ones with them.
  const Array* maps = metaDataMaps.asArray();
  if (maps == nullptr) {
    logError({"metaDataMaps is null."});
    return std::nullopt;
  }
  // Entries merged from an earlier record come first and the new ones are appended behind them.
  // Anything but an array, such as a null Value, starts an empty list.
  Array result = margeData.isArray() ? *margeData.asArray() : Array();
  for (const Value& map : *maps) {
    if (!map.isDictionary()) {
      logError({"metaData is not dictionary"});
      return std::nullopt;
    }
    auto meta = parseMetaDataWithMap(map, byteData, startDate);
    if (!meta) {
      logError({"metaData is null."});
      return std::nullopt;
    }
    result.emplace_back(std::move(*meta));
  }
  return result;
}

// Builds one metadata entry: its start date text, the interval between its divided data, and the
// divided data. The caller's startDate is needed only when the map brings no start date of its
// own.
std::optional<Dictionary> MBRTMemoryMapAnalyzer::parseMetaDataWithMap(
    const Value& map,
    const Data& byteData,
    std::optional<std::string> startDate) {
  if (!map.isDictionary()) {
    logError({"metaDataMap is null."});
    return std::nullopt;
  }
  std::string start;
  // The presence of the key decides, not whether its date can be read. A map with its own start
  // date that turns out unreadable fails here and does not fall back to startDate, which would
  // place the data at the wrong time.
  if (map.contains(kDecompositionFormatKeyOffsetStartDate)) {
    Value dateMap = mapAt(map, kDecompositionFormatKeyOffsetStartDate);
    if (!dateMap) {
      logError({"offsetStartDateMap is null."});
      return std::nullopt;
    }
    auto date = getRecordDateTextFromByteData(dateMap, byteData);
    if (!date) {
      logError({"offsetStartDate is null."});
      return std::nullopt;
    }
    start = *date;
    if (start.empty()) {
      logError({"offsetStartDateString is null."});
      return std::nullopt;
    }
  } else {
    if (!startDate) {
      logError({"startDate is null."});
      return std::nullopt;
    }
    start = *startDate;
  }
  // The interval is required, and it is read before the divided data so that a bad definition
  // fails before the longer walk begins.
  Value intervalMap = mapAt(map, kDecompositionFormatKeyDividedInterval);
  if (!intervalMap) {
    logError({"dividedIntervalMap is null."});
    return std::nullopt;
  }
  int64_t interval = 0;
  try {
    interval = getValueFromByteDataDataType(intervalMap, byteData, 4);
  } catch (const platform::Exception& e) {
    logCaught(e);
    return std::nullopt;
  }
  Value dividedMaps = listAt(map, kDecompositionFormatKeyDividedData);
  if (!dividedMaps) {
    logError({"dividedDataMaps is null."});
    return std::nullopt;
  }
  // hour x 60 + minute of the start text "yyyyMMddHHmmss".
  int64_t startMinute = 0;
  // "20240315073000" gives 7 x 60 + 30 = 450. The size test makes sure that both two-digit pieces
  // exist, since substr throws when its start lies past the end. A shorter text leaves 0, which is
  // midnight.
  if (start.size() >= 12)
    startMinute = leadingInteger(start.substr(8, 2)) * 60 + leadingInteger(start.substr(10, 2));
  // startMinute travels down unchanged as timeSlot to parseDividedDetailWithMap, which subtracts
  // it from a detail's slot to get the distance from the start.
  auto divided = parseDividedDataWithMaps(
      dividedMaps, byteData, map[kDecompositionFormatKeyDividedDataRepeat], startMinute);
  if (!divided) {
    logError({"dividedDataArray is null."});
    return std::nullopt;
  }
  Dictionary result;
  result.set(kDecompositionFormatKeyOffsetStartDate, start);
  result.set(kDecompositionFormatKeyDividedInterval, interval);
  result.set(kDecompositionFormatKeyDividedData, std::move(*divided));
  return result;
}

// Outer of two nested walks: each repetition here shifts the address by the step, and
// parseDividedDetailWithMaps adds its own shift to that.
std::optional<Array> MBRTMemoryMapAnalyzer::parseDividedDataWithMaps(const Value& maps,
                                                                     const Data& byteData,
                                                                     const Value& repeatMap,
                                                                     int64_t timeSlot) {
  const Array* list = maps.asArray();
  if (list == nullptr) {
    logError({"dividedDataMaps is null."});
    return std::nullopt;
  }
  RepeatWalk walk(repeatMap, byteData);
  // Held for the whole walk because repeatCountDictionary_ is a member shared by all walks of this
  // analyzer. The callback reaches parseDividedDetailWithMaps, which locks repeatLock_ again on
  // the same thread, so it has to remain a recursive mutex.
  std::lock_guard g(repeatLock_);
  return walk.collect(
      *list, repeatCountDictionary_, [&](const Value& map, int64_t i) -> std::optional<Dictionary> {
        if (!map.isDictionary()) {
          logError({"dividedDataMap is not dictionary"});
          return std::nullopt;
        }
        // This walk starts at offset 0, so the repetition's shift is the whole address offset:
        // with a step of 16 the third repetition passes 32.
        auto divided = parseDividedDataWithMap(map, byteData, i * walk.step, timeSlot);
        if (!divided)
          logError({"dividedData is null."});
        return divided;
      });
}

// Parses the details first, then adds a representative measurement if the map defines one. The
// details have to exist by then because the measurement may be their sum.
std::optional<Dictionary> MBRTMemoryMapAnalyzer::parseDividedDataWithMap(const Value& map,
                                                                         const Data& byteData,
                                                                         int64_t addressOffset,
                                                                         int64_t timeSlot) {
  if (!map.isDictionary()) {
    logError({"dividedDataMap is null."});
    return std::nullopt;
  }
  Value detailMaps = listAt(map, kDecompositionFormatKeyDividedDetails);
  if (!detailMaps) {
    logError({"dividedDetailsMaps is null."});
    return std::nullopt;
  }
  auto details = parseDividedDetailWithMaps(detailMaps, byteData,
                                            map[kDecompositionFormatKeyDividedDetailsRepeat],
                                            addressOffset, timeSlot);
  if (!details) {
    logError({"dividedDetailsArray is null."});
    return std::nullopt;
  }
  Dictionary result;
  // Optional: without this map the result holds only the details, so readers must not expect a
  // representative value in every entry.
  Value represent = mapAt(map, kDecompositionFormatKeyRepresentMeasurement);
  if (represent) {
    int64_t value = 0;
    // A nonzero sum flag takes the total of the details just parsed, so 120, 80 and 100 give 300,
    // and the record is not read for it. Otherwise the value is read from the record, shifted by
    // the same addressOffset as the details.
    if (number(represent, kDecompositionFormatKeySumFlag, 0) != 0) {
      // Added up unsigned, since signed overflow is undefined in C++ while unsigned addition
      // wraps. The cast back gives the same bits as a signed sum.
      uint64_t sum = 0;
      for (const Value& d : *details)
        sum += static_cast<uint64_t>(d[kDecompositionFormatKeyDetailMeasurement].longLongValue());
      value = static_cast<int64_t>(sum);
    } else {
      try {
        value = getValueFromByteDataAddressOffset(represent, byteData, addressOffset);
      } catch (const platform::Exception& e) {
        logCaught(e);
        return std::nullopt;
      }
    }
    // Moved only now: the sum above still reads the details, and they are empty or unspecified
    // after the move.
    result.set(kDecompositionFormatKeyDividedDetails, std::move(*details));
    result.set(kDecompositionFormatKeyRepresentMeasurement, value);
    return result;
  }
  result.set(kDecompositionFormatKeyDividedDetails, std::move(*details));
  return result;
}

// Inner walk: each repetition reads at the outer repetition's offset plus its own shift. With
// addressOffset 32 and a step of 4, the third repetition reads at 32 + 2 x 4 = 40.
std::optional<Array> MBRTMemoryMapAnalyzer::parseDividedDetailWithMaps(const Value& maps,
                                                                       const Data& byteData,
                                                                       const Value& repeatMap,
                                                                       int64_t addressOffset,
                                                                       int64_t timeSlot) {
  const Array* list = maps.asArray();
  if (list == nullptr) {
    logError({"dividedDetailMaps is null."});
    return std::nullopt;
  }
  RepeatWalk walk(repeatMap, byteData);
  // The calling thread already owns this lock when it comes from parseDividedDataWithMaps. Both
  // walks use the same dictionary, so inside this walk the outer count and the inner one are
  // visible together, each under its own key.
  std::lock_guard g(repeatLock_);
  return walk.collect(
      *list, repeatCountDictionary_, [&](const Value& map, int64_t i) -> std::optional<Dictionary> {
        auto detail =
            parseDividedDetailWithMap(map, byteData, addressOffset + i * walk.step, timeSlot);
        if (!detail)
          logError({"dividedDetail is null."});
        return detail;
      });
}

// Yields one detail as time offset, time length and measurement. The time offset comes either
// straight from the record or from a minute-of-day slot measured against timeSlot.
std::optional<Dictionary> MBRTMemoryMapAnalyzer::parseDividedDetailWithMap(const Value& map,
                                                                           const Data& byteData,
                                                                           int64_t addressOffset,
                                                                           int64_t timeSlot) {
  if (!map.isDictionary()) {
    logError({"dividedDetailMap is null."});
    return std::nullopt;
  }
  int64_t offset = 0;
  int64_t length = 0;
  try {
    Value offsetMap = mapAt(map, kDecompositionFormatKeyTimeOffset);
    Value slotMap = mapAt(map, kDecompositionFormatKeyTimeSlot);
    // A time offset map wins over a slot map when both are present; with neither, the detail has
    // no position in time and is refused.
    if (offsetMap) {
      offset = getValueFromByteDataAddressOffset(offsetMap, byteData, addressOffset);
    } else if (slotMap) {
      // The slot counts minutes of the day, as timeSlot does, and adding 1440 carries it over
      // midnight. With a start at 23:30, timeSlot is 1410: slot 1430 gives 20, and slot 30 gives
      // 30 - 1410 + 1440 = 60.
      int64_t slot = getValueFromByteDataAddressOffset(slotMap, byteData, addressOffset);
      // Slots far outside a day cannot overflow: the distance is taken in 128 bits.
      offset = static_cast<int64_t>((static_cast<__int128>(slot) - timeSlot + 1440) % 1440);
    } else {
      logError({"timeOffsetMap/timeSlotMap is null."});
      return std::nullopt;
    }
    length = getValueFromByteDataAddressOffset(map[kDecompositionFormatKeyTimeLength], byteData,
                                               addressOffset);
  } catch (const platform::Exception& e) {
    logCaught(e);
    return std::nullopt;
  }
  // Checks both ways of getting the offset. The remainder keeps the sign of its left side in C++,
  // so a slot more than a day before the start stays negative: slot -1500 with timeSlot 0 gives
  // -60 and is refused here.
  if (offset < 0 || length < 0) {
    logError({"timeOffset = ", offset, ", timeLength = ", length});
    return std::nullopt;
  }
  // The measurement is required, and it is read only after the time fields have passed their
  // check.
  Value measurementMap = mapAt(map, kDecompositionFormatKeyDetailMeasurement);
  if (!measurementMap) {
    logError({"detailMeasurementMap is null."});
    return std::nullopt;
  }
  int64_t measurement = 0;
  try {
    measurement = getValueFromByteDataAddressOffset(measurementMap, byteData, addressOffset);
  } catch (const platform::Exception& e) {
    logCaught(e);
    return std::nullopt;
  }
  Dictionary result;
  result.set(kDecompositionFormatKeyTimeOffset, offset);
  result.set(kDecompositionFormatKeyTimeLength, length);
  result.set(kDecompositionFormatKeyDetailMeasurement, measurement);
  return result;
}

// ---- records ----

std::shared_ptr<const MBRTVitalDataPlan> MBRTMemoryMapAnalyzer::vitalDataPlan(int64_t n) const {
  // Covers the lookup, the comparison and the replacement, so two threads asking for the same
  // index cannot compile or swap plans at once. The returned shared_ptr keeps a plan alive for a
  // decode still running after the cache has moved on.
  std::lock_guard g(planLock_);
  // A reference into the cache: the assignment at the end updates the entry itself. An index asked
  // for the first time gets an empty entry, which the next test treats as out of date.
  auto& plan = plans_[n];
  if (!plan || !plan->isCurrentFor(*this)) {
    // A definition set again with the same content (each connection reads it anew) keeps the
    // plan compiled from it.
    auto carried = plan ? plan->carriedOver(*this) : nullptr;
    // This loop has to run while plan still holds the old plan, because sharesPartsWith compares
    // the other entries with it. It only assigns to existing entries and inserts none.
    if (carried) {
      // The other indexes' plans compiled from the same parts go over with it: the definition
      // is compared once, not once per index.
      for (auto& [other, otherPlan] : plans_)
        if (other != n && otherPlan && otherPlan->sharesPartsWith(*plan))
          otherPlan = otherPlan->carriedOverWith(*carried);
    }
    // Replaces the entry last. The caller dereferences the returned pointer without a test, so
    // compile has to deliver a plan object for whatever index it is given.
    plan = carried ? std::move(carried) : MBRTVitalDataPlan::compile(*this, n);
  }
  return plan;
}

// Entry point for one record. Callers cannot tell which of the two roads produced the dictionary,
// so a change to the result's layout in parseVitalDataWithoutPlan has to be matched in the plan's
// decode.
std::optional<Dictionary> MBRTMemoryMapAnalyzer::parseVitalDataWithVitalDataIndexID(
    int64_t n,
    const Data& byteData,
    const Value& margeData,
    int64_t totalNo,
    int64_t ordinalNo) {
  // The plan decodes the record when it can; anything it declines takes the general road.
  if (auto planned = vitalDataPlan(n)->decode(byteData, margeData, totalNo, ordinalNo))
    return planned;
  return parseVitalDataWithoutPlan(n, byteData, margeData, totalNo, ordinalNo);
}

// Finds the user the record belongs to, checks the record's length, parses it and stores it under
// the user's number in a copy of margeData. An index may depend on another one, in which case its
// values are added to that user's existing record.
std::optional<Dictionary> MBRTMemoryMapAnalyzer::parseVitalDataWithoutPlan(int64_t n,
                                                                           const Data& byteData,
                                                                           const Value& margeData,
                                                                           int64_t totalNo,
                                                                           int64_t ordinalNo) {
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memoryMap is null."});
    return std::nullopt;
  }
  // Works on a copy, so margeData is unchanged when a later step fails, and other users' records
  // are carried into the result.
  Dictionary result = margeData.isDictionary() ? *margeData.asDictionary() : Dictionary();
  Value indexMap = vitalDataIndexMap(n);
  if (!indexMap) {
    logError({"vitalDataIndexConvertFormat is undefiend"});
    return std::nullopt;
  }
  // A missing dependent ID becomes -1, the mark of an index that stands on its own.
  int32_t dependent =
      static_cast<int32_t>(number(indexMap, kDecompositionFormatKeyVitalDataDependentID, -1));
  int64_t user = -1;
  Value mergeRecord;
  if (dependent < 0) {
    user = number(indexMap, kDecompositionFormatKeyVitalDataUserID, -1);
  } else {
    Value mainMap = vitalDataIndexMap(dependent);
    if (!mainMap) {
      logError({"dependentVitalDataIndexConvertFormat is undefiend"});
      return std::nullopt;
    }
    // A dependent index takes the user of the index it depends on, so both records end up under
    // the same key. Only one level is followed: a dependency of mainMap itself is not looked at.
    user = number(mainMap, kDecompositionFormatKeyVitalDataUserID, -1);
  }
  // A missing user ID also arrives as -1, so this catches an absent entry as well as a negative
  // one, whichever map it came from.
  if (user < 0) {
    logError({"userID is undefiend"});
    return std::nullopt;
  }
  // Filled only for a dependent index. If the merge data holds no dictionary for that user,
  // parseVitalDataWithMap builds the record as a new one, which then needs a start date map of its
  // own.
  if (dependent >= 0)
    mergeRecord = result.get(std::to_string(user));
  // fillIndex puts the index into the name, so index 3 looks up data_3_size. A missing entry
  // becomes -1.
  int64_t length = memoryMapNumber(mm, fillIndex("data_%ld_size", n)).value_or(-1);
  if (n >= 1 && length < 0) {
    logError({"blockSize is undefiend"});
    return std::nullopt;
  }
  // Index 0 is exempt and is parsed at whatever length it arrives. For a negative index without a
  // size entry, length is -1, which no byte count equals, so it fails here.
  if (n != 0 && static_cast<int64_t>(byteData.size()) != length) {
    logError({"byteData length error."});
    return std::nullopt;
  }
  auto record = parseVitalDataWithMap(indexMap, byteData, mergeRecord);
  if (!record) {
    logError({"userData is null."});
    return std::nullopt;
  }
  // Set after the parse so that no parsed item can overwrite them. For an index that is not a main
  // one, totalNo and ordinalNo stay whatever the merged record already holds.
  if (isMainVitalDataIndex(n)) {
    record->set("totalNo", totalNo);
    record->set("ordinalNo", ordinalNo);
  }
  // A dependent record started as a copy of the user's entry, so storing it keeps the earlier
  // values. A record that depends on nothing replaces an existing entry of that user outright.
  result.set(std::to_string(user), std::move(*record));
  return result;
}

// Works in two modes. Without merge data it builds a record with dates, sequence number and items;
// with merge data it copies the existing record, keeps those header fields and only adds or
// updates items.
std::optional<Dictionary> MBRTMemoryMapAnalyzer::parseVitalDataWithMap(const Value& indexMap,
                                                                       const Data& byteData,
                                                                       const Value& margeData) {
  // When set, a record whose date cannot be read is still accepted; it then carries no start or
  // end date, and metadata is skipped for want of a start time.
  const bool noTime = number(indexMap, kDecompositionFormatKeyGetNoTimeData, 0) != 0;
  Dictionary record = margeData.isDictionary() ? *margeData.asDictionary() : Dictionary();
  std::optional<std::string> startText;
  if (!margeData.isDictionary()) {
    Value startMap = mapAt(indexMap, kDecompositionFormatKeyStartDate);
    if (!startMap) {
      logError({"startDateMap is null."});
      return std::nullopt;
    }
    auto start = getRecordDateTextFromByteData(startMap, byteData);
    std::optional<std::string> end;
    Value endMap = mapAt(indexMap, kDecompositionFormatKeyEndDate);
    if (endMap)
      end = getRecordDateTextFromByteData(endMap, byteData);
    // Covers both a definition without an end date and an end date that cannot be read: the record
    // then ends when it starts. After this line end is set whenever start is, which the
    // dereference below depends on.
    if (!end)
      end = start;
    // The two dates are stored together or not at all. A readable end date without a start date is
    // dropped.
    if (start) {
      startText = *start;
      record.set(kDecompositionFormatKeyStartDate, *startText);
      record.set(kDecompositionFormatKeyEndDate, *end);
    } else if (!noTime) {
      logError({"get startDate/endDate error."});
      return std::nullopt;
    }
    // Without a sequence number map the record still gets the field, with 0.
    int64_t sequence = 0;
    Value sequenceMap = mapAt(indexMap, kDecompositionFormatKeySequenceNo);
    if (sequenceMap) {
      try {
        sequence = getValueFromByteDataDataType(sequenceMap, byteData, 3);
      } catch (const platform::Exception& e) {
        logCaught(e);
        return std::nullopt;
      }
    }
    record.set(kDecompositionFormatKeySequenceNo, sequence);
  } else {
    // In a merged record this date serves only as the start time for metadata. It is not written
    // to the record, which keeps the start date of the record it is merged into.
    Value startMap = mapAt(indexMap, kDecompositionFormatKeyStartDate);
    if (startMap) {
      auto start = getRecordDateTextFromByteData(startMap, byteData);
      if (start) {
        startText = *start;
      } else if (!noTime) {
        logError({"get startDate error."});
        return std::nullopt;
      }
    } else {
      // Used only when the index defines no start date. A defined but unreadable one leaves
      // startText empty under noTime, without falling back to the merged date.
      auto mergedStart = text(margeData, kDecompositionFormatKeyStartDate);
      if (mergedStart)
        startText = *mergedStart;
    }
    if (!startText && !noTime) {
      logError({"get date error."});
      return std::nullopt;
    }
  }
  Value measurementData = mapAt(indexMap, kDecompositionFormatKeyMeasurementData);
  if (!measurementData) {
    logError({"measurementData is null."});
    return std::nullopt;
  }
  auto items =
      parseIndexesDataWithMap(measurementData, byteData, startText,
                              record.get(kDecompositionFormatKeySequenceNo).longLongValue(),
                              margeData.isDictionary() ? margeData : Value());
  if (!items) {
    logError({"indexesData is null."});
    return std::nullopt;
  }
  // With merge data, items began as a copy of the same merged record, so its header fields are
  // written back with the values they already have; the real change is the parsed items.
  for (const auto& [key, value] : *items)
    record.set(key, value);
  return record;
}

// Parses each item of the measurement data and stores it under its code. The result starts from
// margeData, so items of the earlier record that this definition does not mention survive.
std::optional<Dictionary> MBRTMemoryMapAnalyzer::parseIndexesDataWithMap(
    const Value& indexesMap,
    const Data& byteData,
    std::optional<std::string> startDate,
    int64_t sequenceNo,
    const Value& margeData) {
  const Dictionary* items = indexesMap.asDictionary();
  if (items == nullptr) {
    logError({"indexesMap is null."});
    return std::nullopt;
  }
  Dictionary result = margeData.isDictionary() ? *margeData.asDictionary() : Dictionary();
  for (const auto& [code, entry] : *items) {
    if (!entry.isDictionary()) {
      logError({"indexMap is null."});
      return std::nullopt;
    }
    // The merge lookup and the store must use the same spelling: a code "1A2B" finds the earlier
    // item "1a2b" and replaces it, instead of standing beside it.
    std::string key = lowerText(code);
    Value mergeItem = margeData[key];
    // An item without an earlier version gets an empty dictionary, so parseIndexDataWithMap can
    // treat new and merged items alike.
    auto item = parseIndexDataWithMap(entry, byteData, startDate, sequenceNo,
                                      mergeItem.isDictionary() ? mergeItem : Value(Dictionary()));
    if (!item) {
      logError({"indexData is null."});
      return std::nullopt;
    }
    result.set(key, std::move(*item));
  }
  return result;
}

// Builds one item on top of its earlier version. In format version 1 the entry itself describes
// the value; in other versions single measurement, measurement list, exponent and unit each have
// their own place. The sequence number is accepted but not used.
std::optional<Dictionary> MBRTMemoryMapAnalyzer::parseIndexDataWithMap(
    const Value& indexMap,
    const Data& byteData,
    std::optional<std::string> startDate,
    int64_t,
    const Value& margeData) {
  if (!indexMap.isDictionary()) {
    logError({"indexMap is null."});
    return std::nullopt;
  }
  Dictionary item = margeData.isDictionary() ? *margeData.asDictionary() : Dictionary();
  if (formatVersion() == 1) {
    auto values = parseMeasurementValueWithMap(indexMap, byteData);
    if (!values) {
      logError({"measurementValue is null."});
      return std::nullopt;
    }
    // Newly read values replace merged ones of the same name here, the unit and exponent included.
    for (const auto& [key, value] : *values)
      item.set(key, value);
  } else {
    Value measurementMap = mapAt(indexMap, kDecompositionFormatKeyMeasurement);
    if (measurementMap) {
      auto values = parseMeasurementValueWithMap(measurementMap, byteData);
      // A single measurement that cannot be parsed is left out and does not fail the record,
      // unlike in version 1. If the item was merged, its earlier measurement then remains.
      if (values && values->contains(kDecompositionFormatKeyMeasurement))
        item.set(kDecompositionFormatKeyMeasurement,
                 values->get(kDecompositionFormatKeyMeasurement));
    }
    Value measurementsMap = mapAt(indexMap, kDecompositionFormatKeyMeasurements);
    if (measurementsMap) {
      auto list = parseMeasurementsValueWithMap(measurementsMap, byteData);
      // Treated like the single measurement: a failed or empty list leaves the item as it was.
      if (list && !list->empty())
        item.set(kDecompositionFormatKeyMeasurements, std::move(*list));
    }
    // The first record to supply an exponent decides: a merged item keeps the one it has. The unit
    // below follows the same rule, while measurements are overwritten.
    if (!item.contains(kDecompositionFormatKeyExponent))
      item.set(kDecompositionFormatKeyExponent,
               static_cast<int64_t>(
                   static_cast<int32_t>(number(indexMap, kDecompositionFormatKeyExponent, 0))));
    if (!item.contains(kDecompositionFormatKeyUnit)) {
      // The unit is kept as hexadecimal text until parseHex, whether it is read from the record or
      // written in the definition; "2800" becomes 10240. Without either source, "0000" gives 0.
      std::string unitText = "0000";
      Value unitMap = mapAt(indexMap, kDecompositionFormatKeyUnit);
      if (unitMap) {
        try {
          auto t = getUnitFromByteData(unitMap, byteData);
          unitText = t.value_or("");
        } catch (const platform::Exception& e) {
          logCaught(e);
          return std::nullopt;
        }
      } else {
        unitText = text(indexMap, kDecompositionFormatKeyUnit).value_or("0000");
      }
      auto unit = parseHex(unitText);
      if (!unit) {
        logError({"convert Hex error."});
        return std::nullopt;
      }
      item.set(kDecompositionFormatKeyUnit, static_cast<int64_t>(*unit));
    }
  }
  // Metadata is placed in time relative to the start date, so without one it is skipped even if
  // defined. Once attempted, a failure fails the whole record.
  if (startDate && indexMap.contains(kDecompositionFormatKeyMetaData)) {
    Value maps = listAt(indexMap, kDecompositionFormatKeyMetaData);
    if (!maps) {
      logError({"metaDataMaps is null."});
      return std::nullopt;
    }
    auto meta = parseMetaDataWithMaps(maps, byteData, startDate,
                                      margeData[kDecompositionFormatKeyMetaData]);
    if (!meta) {
      logError({"metaDataArray is null."});
      return std::nullopt;
    }
    // The item already holds the merged list from the copy above. The new list begins with those
    // same entries, so it has to replace the old one; appending would double them.
    item.set(kDecompositionFormatKeyMetaData, std::move(*meta));
  }
  return item;
}

// Serves both formats: version 1 uses the whole result, while for other versions
// parseIndexDataWithMap takes only the measurement from it.
std::optional<Dictionary> MBRTMemoryMapAnalyzer::parseMeasurementValueWithMap(
    const Value& map,
    const Data& byteData) const {
  if (!map.isDictionary()) {
    logError({"measurementValueMap is null."});
    return std::nullopt;
  }
  Dictionary result;
  // A map without a value is no error. The empty result is why callers test for the measurement
  // before they use it.
  if (!map.contains(kDecompositionFormatKeyValue))
    return result;
  const int32_t version = formatVersion();
  bool isDate;
  int64_t dataType = 4;
  // Version 1 marks a date by data type 10, other versions by a nonzero value type. In the latter
  // case numbers are read with data type 4 whatever the map says.
  if (version == 1) {
    dataType = number(map, kDecompositionFormatKeyDataType, 4);
    isDate = dataType == 10;
  } else {
    isDate = number(map, kDecompositionFormatKeyValueType, 0) != 0;
  }
  Value valueMap = mapAt(map, kDecompositionFormatKeyValue);
  if (valueMap) {
    int64_t measurement = 0;
    if (isDate) {
      auto date = getRecordDateTextFromByteData(valueMap, byteData);
      // A date becomes one number made of its digits, such as 20240315073000, which needs more
      // than 32 bits. An unreadable date gives 0 and does not fail the value.
      measurement = date ? leadingInteger(*date) : 0;
    } else {
      try {
        measurement = getValueFromByteDataDataType(valueMap, byteData, dataType);
      } catch (const platform::Exception& e) {
        logCaught(e);
        return std::nullopt;
      }
    }
    if (version == 1) {
      // The convert table is looked up by the value's decimal text, so a raw 5 is searched as "5".
      // A value without an entry stays as it was read.
      auto replacement =
          text(mapAt(map, kDecompositionFormatKeyConvert), std::to_string(measurement));
      if (replacement)
        measurement = leadingInteger(*replacement);
    }
    result.set(kDecompositionFormatKeyMeasurement, measurement);
  }
  result.set(kDecompositionFormatKeyExponent, number(map, kDecompositionFormatKeyIndex, 0));
  auto unit = parseHex(text(map, kDecompositionFormatKeyUnit).value_or("0000"));
  // Runs in every version, so an invalid unit text costs the measurement as well, even where the
  // caller would not have used the unit.
  if (!unit) {
    logError({"convert Hex error."});
    return std::nullopt;
  }
  result.set(kDecompositionFormatKeyUnit, static_cast<int64_t>(*unit));
  return result;
}

// Reads a list of equally spaced values. Step, repeat count and value maps are all required; a
// failure returns no list, and parseIndexDataWithMap then leaves the list out of the item.
std::optional<Array> MBRTMemoryMapAnalyzer::parseMeasurementsValueWithMap(
    const Value& map,
    const Data& byteData) const {
  if (!map.isDictionary()) {
    logError({"parseMap is null."});
    return std::nullopt;
  }
  int64_t step = number(map, kDecompositionFormatKeyMeasurements_addressStep, -1);
  // The fallback -1 lets one test refuse a missing step and a zero or negative one; the repeat
  // count below works the same way.
  if (step <= 0) {
    logError({"can not get addressStep."});
    return std::nullopt;
  }
  int64_t times = number(map, kDecompositionFormatKeyMeasurements_repeatTimes, -1);
  if (times <= 0) {
    logError({"can not get repeatTimes."});
    return std::nullopt;
  }
  const Array* values = map[kDecompositionFormatKeyMeasurements_value].asArray();
  if (values == nullptr || values->empty()) {
    logError({"valueMaps is null."});
    return std::nullopt;
  }
  // Every repetition must lie inside the record; a count that reaches past it is refused
  // before any work is done.
  if (times > static_cast<int64_t>(byteData.size()) + 1 ||
      step > static_cast<int64_t>(byteData.size()) + 1) {
    logError({"repeatTimes/addressStep beyond the record."});
    return std::nullopt;
  }
  Array result;
  try {
    // The values of one repetition stay together: with two value maps, a step of 2 and 3
    // repetitions, the reads are shifted by 0, 0, 2, 2, 4, 4 and give six values in that order.
    for (int64_t i = 0; i < times; ++i) {
      for (const Value& v : *values)
        result.emplace_back(getValueFromByteData(v, byteData, i * step, 0));
    }
  } catch (const platform::Exception& e) {
    // One read that throws gives up the whole list, including the values already gathered, so a
    // partial list is not returned.
    logCaught(e);
    return std::nullopt;
  }
  return result;
}

}  // namespace velmo
