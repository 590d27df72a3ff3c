// HistoryEKGAndBPCellViewModel: one row of the combined ECG and blood-pressure history list: an
// ECG recording (with the reading taken together with it, when there is one) or a reading without
// a recording (empty uuid; the list builder sets bpReading and the sort times). make(ekgRecord:)
// reads the recording once and keeps the texts ready: its time at its own offset ("date, time"),
// the analysis result title (capitalised) and colour, the average heart rate as whole beats
// ("---" when the result is too short or unreadable, or the rate is 0 or less), the paired
// reading, and the analysis-report row height (30 with over-reads). A database that cannot be
// opened gives no paired reading and is logged. make(ekgRecords:) builds the rows of a whole list
// the same way, reading what the rows share (the time format, the database handle and every
// paired reading, in one query) once for the list. makeDeferred() builds a long list's rows from a
// few stored fields of each recording (RecordingKey): the recording, its texts and its paired
// reading are read when the row is first asked for one of them (HistoryEKGRowValue), and give
// what make(ekgRecords:) would have given then. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/EKGRecord.h"
#include "platform/db/Object.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/Color.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace platform::db {
class Database;
}

namespace vantaline {

// What a row reads from its recording, its analysis and its paired reading (or, for a reading
// without recording, the reading itself).
struct HistoryEKGRowDetails {
  std::string notes;
  std::string bpNotes;
  std::string ekgType;
  std::string dateText;
  std::string pulseRate;
  std::string voiceNotes;
  std::string audioFileURL;
  std::optional<EKGRecord> ekgRecord;
  std::optional<BloodPressure> associatedBPValue;
  std::optional<platform::db::Object> associatedCategoryType;
  platform::graphics::Color ekgTypeLabelColor = platform::graphics::Color::black();
  std::optional<BloodPressure> bpReading;
};

// Where a deferred row's details come from: read at the first call of details(), then kept.
class HistoryEKGRowSource {
 public:
  virtual ~HistoryEKGRowSource() = default;
  const HistoryEKGRowDetails& details() const {
    if (!details_)
      details_ = read();
    return *details_;
  }

 private:
  virtual HistoryEKGRowDetails read() const = 0;
  mutable std::optional<HistoryEKGRowDetails> details_;
};

namespace historyekgrowvalue {
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace historyekgrowvalue

// A field of a row that is a T: set and read as one (conversion, ==, and for optionals and texts
// their usual members), its value either given or deferred to the row's source, which is asked
// at the field's first read. The source is the row's (it outlives the field); a copy of the field
// is a copy of its value, read first.
template <typename T>
class HistoryEKGRowValue {
  static constexpr bool kOptional = historyekgrowvalue::IsOptional<T>::value;

 public:
  HistoryEKGRowValue() = default;
  HistoryEKGRowValue(T value) : value_(std::move(value)) {}
  HistoryEKGRowValue(const HistoryEKGRowValue& other) : value_(other.get()) {}
  HistoryEKGRowValue& operator=(const HistoryEKGRowValue& other) {
    if (this != &other) {
      value_ = other.get();
      source_ = nullptr;
    }
    return *this;
  }
  HistoryEKGRowValue& operator=(T value) {
    value_ = std::move(value);
    source_ = nullptr;
    return *this;
  }
  // The value becomes `member` of the source's details, read when the field is first read.
  void defer(const HistoryEKGRowSource* source, T HistoryEKGRowDetails::*member) {
    source_ = source;
    member_ = member;
  }

  const T& get() const {
    if (source_) {
      value_ = source_->details().*member_;
      source_ = nullptr;
    }
    return value_;
  }
  T& get() {
    std::as_const(*this).get();
    return value_;
  }
  operator const T&() const { return get(); }

  // As the optional's.
  explicit operator bool() const requires kOptional { return get().has_value(); }
  bool has_value() const requires kOptional { return get().has_value(); }
  auto operator->() const requires kOptional { return get().operator->(); }
  auto operator->() requires kOptional { return get().operator->(); }
  const auto& operator*() const requires kOptional { return *get(); }
  auto& operator*() requires kOptional { return *get(); }
  // As the text's.
  bool empty() const requires std::is_same_v<T, std::string> { return get().empty(); }
  size_t size() const requires std::is_same_v<T, std::string> { return get().size(); }
  const char* c_str() const requires std::is_same_v<T, std::string> { return get().c_str(); }

  friend bool operator==(const HistoryEKGRowValue& a, const HistoryEKGRowValue& b) {
    return a.get() == b.get();
  }
  friend bool operator==(const HistoryEKGRowValue& a, const T& b) { return a.get() == b; }
  template <typename Stream>
  friend Stream& operator<<(Stream& out, const HistoryEKGRowValue& value) requires
      requires(Stream& s, const T& v) {
    s << v;
  }
  { return out << value.get(); }

 private:
  mutable T value_{};
  mutable const HistoryEKGRowSource* source_ = nullptr;
  T HistoryEKGRowDetails::*member_ = nullptr;
};

class HistoryEKGAndBPCellViewModel {
 public:
  HistoryEKGAndBPCellViewModel();
  // With `date` as the date until a recording's time is set.
  explicit HistoryEKGAndBPCellViewModel(platform::Date date);

  // What a list keeps of a recording to build its row: its primary key and times, its number of
  // over-reads and the primary key (startDate) of its paired reading, if it has one.
  struct RecordingKey {
    std::string uuid;
    int64_t measurementDate = 0;
    int64_t measurementLocalDate = 0;
    size_t overReadCount = 0;
    std::optional<int64_t> pairedStartDate;
  };
  // One row per key, in the same order, each reading as make(ekgRecords:) gives it (asking for
  // no downloads: the list does that); the recording, its texts and its paired reading are read
  // from `database` (or, once that handle is gone, the same configuration opened again) at the
  // row's first read of one of them.
  static std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> makeDeferred(
      const std::vector<RecordingKey>& keys,
      platform::db::Database& database);
  // A stored blood-pressure reading as a list reads it: its primary key, local date and ECG link.
  struct StoredReading {
    int64_t startDate = 0;
    int64_t measurementLocalDate = 0;
    std::optional<std::string> ekgID;
  };
  // The rows of readings without recording, in the same order: each one's bpReading is the
  // stored reading of its startDate, read at its first read; the sort times are set.
  static std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> makeDeferredReadings(
      const std::vector<StoredReading>& readings,
      platform::db::Database& database);

  // Read in one pass: every valid reading of the combined monitor in stored order (what
  // BloodPressure::fetchDuetraReadings lists), and the links and keys of the valid linked
  // readings that may be of another device (not the combined monitor's, or a device field
  // without value), in stored order.
  struct CombinedReadings {
    std::vector<StoredReading> readings;
    std::vector<std::pair<std::string, int64_t>> otherLinks;
  };
  static CombinedReadings readCombinedReadings(platform::db::Database& database);
  // The primary keys (startDate) of the readings the recordings named by `uuids` pair with (what
  // make(ekgRecords:) pairs each with), by ECG link; given the combined monitor's readings, as
  // make(ekgRecords:combinedReadings:) pairs them.
  static std::unordered_map<std::string, int64_t> pairedStartDates(
      platform::db::Database& database,
      const std::vector<std::string_view>& uuids,
      const CombinedReadings* combined);

  static std::shared_ptr<HistoryEKGAndBPCellViewModel> make(const EKGRecord& ekgRecord);
  // One row per recording, in the same order; each row as make(ekgRecord:) gives it.
  static std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> make(
      const std::vector<EKGRecord>& ekgRecords);
  // The same rows, given every valid reading of the combined monitor in stored order (what
  // BloodPressure::fetchDuetraReadings lists): their ECG links are taken from there rather than
  // read again.
  static std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> make(
      const std::vector<EKGRecord>& ekgRecords,
      const std::vector<BloodPressure>& combinedReadings);

  std::string uuid;
  HistoryEKGRowValue<std::string> notes;
  HistoryEKGRowValue<std::string> bpNotes;
  HistoryEKGRowValue<std::string> ekgType;
  platform::Date date;
  HistoryEKGRowValue<std::string> dateText;
  HistoryEKGRowValue<std::string> pulseRate;
  HistoryEKGRowValue<std::string> voiceNotes;
  HistoryEKGRowValue<std::string> audioFileURL;
  HistoryEKGRowValue<std::optional<EKGRecord>> ekgRecord;
  HistoryEKGRowValue<std::optional<BloodPressure>> associatedBPValue;
  // The recording's tags (an EKGCategories record).
  HistoryEKGRowValue<std::optional<platform::db::Object>> associatedCategoryType;
  HistoryEKGRowValue<platform::graphics::Color> ekgTypeLabelColor;
  HistoryEKGRowValue<std::optional<BloodPressure>> bpReading;
  std::optional<int64_t> measurementDate;
  double analysisReportsViewHeight = 0;
  std::optional<int64_t> measurementLocalDate;

  // Gives the fields of the details the values of `details`.
  void assign(HistoryEKGRowDetails details);
  // Defers the recording's fields (every detail but bpReading), or bpReading alone, to `source`,
  // which the row keeps.
  void deferRecording(std::shared_ptr<const HistoryEKGRowSource> source);
  void deferReading(std::shared_ptr<const HistoryEKGRowSource> source);

 private:
  std::shared_ptr<const HistoryEKGRowSource> source_;
};

// Each word with its first letter upper case and the rest lower case (ASCII letters).
std::string capitalizedWords(const std::string& text);

}  // namespace vantaline
