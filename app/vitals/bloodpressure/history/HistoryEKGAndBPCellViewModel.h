// HistoryEKGAndBPCellViewModel: one row of the combined ECG and blood-pressure history list: an
// ECG recording (with the reading taken together with it, when there is one) or a reading without
// a recording (empty uuid; the list builder sets bpReading and the sort times). make(ekgRecord:)
// reads the recording once and keeps the texts ready: its time at its own offset ("date, time"),
// the analysis result title (capitalised) and colour, the average heart rate as whole beats
// ("---" when the result is too short or unreadable, or the rate is 0 or less), the paired
// reading, and the analysis-report row height (30 with over-reads). A database that cannot be
// opened gives no paired reading and is logged. make(ekgRecords:) builds the rows of a whole list
// the same way, reading what the rows share (the time format, the database handle and every
// paired reading, in one query) once for the list. makeDeferredList() builds a long list's rows
// together from a few stored fields of each recording and reading (RecordingKey, StoredReading):
// the recording, its texts and its paired reading are read when the row is first asked for one of
// them (HistoryEKGRowValue), and give what make(ekgRecords:) would have given then. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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
  HistoryEKGRowSource() = default;
  HistoryEKGRowSource(const HistoryEKGRowSource&) = delete;
  HistoryEKGRowSource& operator=(const HistoryEKGRowSource&) = delete;
  virtual ~HistoryEKGRowSource() = default;
  const HistoryEKGRowDetails& details() const {
    if (!details_)
      details_ = std::make_unique<HistoryEKGRowDetails>(read());
    return *details_;
  }
  // Whether several rows read these details (then none of them changes them in place).
  virtual bool sharedByRows() const { return false; }

 protected:
  // A list keeps its rows' sources together; they move only before a row reads them.
  HistoryEKGRowSource(HistoryEKGRowSource&&) = default;
  // Details known from the start.
  explicit HistoryEKGRowSource(HistoryEKGRowDetails details)
      : details_(std::make_unique<HistoryEKGRowDetails>(std::move(details))) {}

 private:
  virtual HistoryEKGRowDetails read() const { return {}; }
  mutable std::unique_ptr<HistoryEKGRowDetails> details_;
};

namespace historyekgrowvalue {
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace historyekgrowvalue

// A field of a row that is a T: set and read as one (conversion, ==, and for optionals and texts
// their usual members), its value either its own or a member of the row's source's details, which
// the source reads at the field's first read. The source is the row's (it outlives the field); a
// copy of the field is a copy of its value, read first.
template <typename T>
class HistoryEKGRowValue {
  static constexpr bool kOptional = historyekgrowvalue::IsOptional<T>::value;

 public:
  HistoryEKGRowValue() = default;
  HistoryEKGRowValue(T value) : where_(new T(std::move(value))) {}
  // Deferred from the start to `member` of the source's details (as defer() gives it).
  HistoryEKGRowValue(const HistoryEKGRowSource* source, T HistoryEKGRowDetails::*member)
      : where_(source), member_(member) {}
  HistoryEKGRowValue(const HistoryEKGRowValue& other) : where_(new T(other.get())) {}
  HistoryEKGRowValue& operator=(const HistoryEKGRowValue& other) {
    if (this != &other)
      set(T(other.get()));
    return *this;
  }
  HistoryEKGRowValue& operator=(T value) {
    set(std::move(value));
    return *this;
  }
  ~HistoryEKGRowValue() {
    if (!member_)
      delete static_cast<const T*>(where_);
  }
  // The value becomes `member` of the source's details, read when the field is first read.
  void defer(const HistoryEKGRowSource* source, T HistoryEKGRowDetails::*member) {
    release();
    where_ = source;
    member_ = member;
  }

  const T& get() const {
    if (member_)
      return static_cast<const HistoryEKGRowSource*>(where_)->details().*member_;
    if (where_)
      return *static_cast<const T*>(where_);
    static const T kNone{};
    return kNone;
  }
  T& get() {
    if (member_) {
      const auto* source = static_cast<const HistoryEKGRowSource*>(where_);
      // The details of this row alone are its values: changed where they are.
      if (!source->sharedByRows())
        return const_cast<T&>(source->details().*member_);
      set(T(source->details().*member_));
    } else if (!where_) {
      set(T{});
    }
    return *static_cast<T*>(const_cast<void*>(where_));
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
  void release() {
    if (!member_)
      delete static_cast<const T*>(where_);
    where_ = nullptr;
    member_ = nullptr;
  }
  void set(T value) {
    // The value may be read from where the field points now.
    auto* owned = new T(std::move(value));
    release();
    where_ = owned;
  }

  // The field's own value (member_ null), or the source whose details hold it at member_; neither
  // for T's zero.
  const void* where_ = nullptr;
  T HistoryEKGRowDetails::*member_ = nullptr;
};

class HistoryEKGAndBPCellViewModel {
 public:
  HistoryEKGAndBPCellViewModel();
  // With `date` as the date until a recording's time is set.
  explicit HistoryEKGAndBPCellViewModel(platform::Date date);
  // The same, its recording's fields (every detail but bpReading) deferred to `recording` and
  // bpReading to `reading`: sources that outlive the row.
  HistoryEKGAndBPCellViewModel(platform::Date date,
                               const HistoryEKGRowSource* recording,
                               const HistoryEKGRowSource* reading);

  // A text of a list, as its place in the list's one buffer of texts.
  struct TextSpan {
    uint32_t offset = 0;
    uint32_t size = 0;
  };
  // What a list keeps of a recording to build its row: its primary key (in the list's texts), its
  // times and its number of over-reads.
  struct RecordingKey {
    TextSpan uuid;
    int64_t measurementDate = 0;
    int64_t measurementLocalDate = 0;
    size_t overReadCount = 0;
  };
  struct RecordingKeys {
    std::vector<RecordingKey> keys;
    std::string texts;
    RecordingKey& add(std::string_view uuid);
    std::string_view uuid(const RecordingKey& key) const {
      return std::string_view(texts).substr(key.uuid.offset, key.uuid.size);
    }
  };
  // A stored blood-pressure reading as a list reads it: its primary key, local date and ECG link
  // (in the list's texts).
  struct StoredReading {
    int64_t startDate = 0;
    int64_t measurementLocalDate = 0;
    TextSpan ekgIDText;
    bool hasEkgID = false;
  };
  struct StoredReadings {
    std::vector<StoredReading> readings;
    std::string texts;
    void add(int64_t startDate,
             int64_t measurementLocalDate,
             std::optional<std::string_view> ekgID);
    std::optional<std::string_view> ekgID(const StoredReading& reading) const {
      if (!reading.hasEkgID)
        return std::nullopt;
      return std::string_view(texts).substr(reading.ekgIDText.offset, reading.ekgIDText.size);
    }
  };

  // Read in one pass: every valid reading of the combined monitor in stored order (what
  // BloodPressure::fetchDuetraReadings lists), and the links and keys of the valid linked
  // readings that may be of another device (not the combined monitor's, or a device field
  // without value), in stored order.
  struct CombinedReadings {
    StoredReadings readings;
    std::vector<std::pair<std::string, int64_t>> otherLinks;
  };
  static CombinedReadings readCombinedReadings(platform::db::Database& database);

  // The rows of a list of stored readings and recordings, as HistoryEKGViewModel::merge gives
  // them: each recording takes the place of the first reading whose ekgID is its uuid, or is
  // appended; the readings no recording replaced get a row each; then a stable sort by local date,
  // latest first. A row reads its records when it is first asked for one of them, from `database`
  // (or, once that handle is gone, the same configuration opened again): a recording's row as
  // make(ekgRecords:) gives it (asking for no downloads: the list does that), paired by ECG link
  // as make(ekgRecords:) pairs it or, given the combined monitor's readings (`combined`, whose
  // readings are then `readings`), as make(ekgRecords:combinedReadings:) pairs it; a reading's row
  // its bpReading, the stored reading of its startDate.
  static std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> makeDeferredList(
      const StoredReadings& readings,
      const RecordingKeys& recordings,
      const CombinedReadings* combined,
      platform::db::Database& database);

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

 private:
  // Defers the recording's fields (every detail but bpReading), or bpReading alone, to `source`,
  // which outlives the row (the row's own, its list's, or the details of no row).
  void deferRecording(const HistoryEKGRowSource* source);
  void deferReading(const HistoryEKGRowSource* source);

  std::shared_ptr<const HistoryEKGRowSource> source_;
};

// Each word with its first letter upper case and the rest lower case (ASCII letters).
std::string capitalizedWords(const std::string& text);

}  // namespace vantaline
