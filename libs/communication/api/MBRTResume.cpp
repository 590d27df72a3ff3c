/*
 * Keeps one user's resume document: per data index, the next sequence number to read and the
 * numbers already delivered out of order, so an interrupted read can go on. Sequence numbers run
 * from 1 to a maximum, then start again at 1. setMaxSequenceNo and setUnsentDataCount must be
 * called for an index before updateResumeInfo; their values stay outside the document, so toString
 * does not carry them. After a record, updateResumeInfo steps past the delivered numbers with
 * getNextSequenceNo and stores the new state. mKnownValid_ spares documentCopy a repeated check.
 */
#include "api/MBRTResume.h"

#include <algorithm>
#include <optional>

#include "platform/foundation/Json.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {

constexpr const char* kMBRTResumeTag = "[MBRTResume]";

// x mod m, and x itself when m is 0.
uint64_t ringMod(uint64_t x, uint64_t m) {
  // Callers add 1 to the result to step round the ring: with m 100, 99 leads to 100 and 100 leads
  // to 1.
  return m == 0 ? x : x % m;
}

// A number's value as an unsigned 32-bit number, or nullopt when the entry is missing.
std::optional<uint64_t> unsigned32(const platform::Dictionary& d, const std::string& key) {
  const platform::Value* v = d.find(key);
  if (!v || !v->isNumber())
    return std::nullopt;
  return static_cast<uint64_t>(v->unsignedIntValue());
}

// A list of sequence numbers: the few of the usual sent list in place, more on the heap.
class SequenceNumbersMBRTResume {
 public:
  // While heap_ is empty the numbers are in local_. The ninth push copies the first eight to
  // heap_, which holds them all from then on; size_ counts in both states. A push can make earlier
  // begin() and end() pointers invalid.
  void push_back(uint64_t v) {
    if (heap_.empty() && size_ < std::size(local_)) {
      local_[size_++] = v;
      return;
    }
    if (heap_.empty())
      heap_.assign(local_, local_ + size_);
    heap_.push_back(v);
    ++size_;
  }
  const uint64_t* begin() const { return heap_.empty() ? local_ : heap_.data(); }
  const uint64_t* end() const { return begin() + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  uint64_t local_[8] = {};
  std::vector<uint64_t> heap_;
  size_t size_ = 0;
};

// The numbers of a list, as unsigned values; other elements are dropped.
template <typename Numbers = std::vector<uint64_t>>
Numbers numbers(const platform::Value& list) {
  Numbers out;
  if (const platform::Array* a = list.asArray())
    for (const auto& v : *a)
      if (v.isNumber())
        out.push_back(v.unsignedLongLongValue());
  return out;
}

template <typename Numbers>
platform::Value numberList(const Numbers& values) {
  // An empty list (the usual one after a record in read order) is one shared value.
  static const platform::Value kEmptyMBRTResume = platform::Value(platform::Array());
  if (values.empty())
    return kEmptyMBRTResume;
  platform::Array out;
  out.reserve(values.size());
  for (uint64_t v : values)
    out.emplace_back(static_cast<int64_t>(v));
  return platform::Value(std::move(out));
}

template <typename Numbers>
bool contains(const Numbers& values, uint64_t v) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

bool isPositiveNumber(const platform::Value& v) {
  return v.isNumber() && v.integerValue() > 0;
}

// "vitalDataIndex" followed by a decimal number.
bool isIndexKey(std::string_view key) {
  constexpr std::string_view prefix = "vitalDataIndex";
  if (key.substr(0, prefix.size()) != prefix)
    return false;
  // A minus sign is let through because indexKey writes one for a negative index, as in
  // "vitalDataIndex-1".
  std::string_view digits = key.substr(prefix.size());
  if (!digits.empty() && digits.front() == '-')
    digits.remove_prefix(1);
  return !digits.empty() &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a value written under key of a data index entry keeps a valid document valid.
bool keepsDocumentValid(std::string_view key, const platform::Value& value) {
  // These rules must match those of checkResumeInfo for the same two keys. If they were looser,
  // documentCopy would skip the check on a document that fails it.
  if (key == kNextSequenceNo)
    return isPositiveNumber(value);
  if (key == kSentSequenceNo) {
    const platform::Array* list = value.asArray();
    return list && std::all_of(list->begin(), list->end(), isPositiveNumber);
  }
  return true;
}

// Returns false so that a failed check can log and leave in one statement.
bool warn(const char* message) {
  MBRTDebugLog::w(kMBRTResumeTag, "checkResumeInfo", DebugLog::KIND_MESSAGE, {message});
  return false;
}

}  // namespace

platform::Error MBRTResume::argumentError(const char* reason) {
  return platform::Error::withDescription(ErrorDomain, ErrorCode, reason);
}

MBRTResume::MBRTResume(int64_t userId)
    : mUserId_(userId),
      mResumeInfo_{{kVersion, 1}, {kUserId, userId}, {kInfo, platform::Dictionary()}} {}

std::string MBRTResume::indexKey(int64_t index) {
  return "vitalDataIndex" + std::to_string(index);
}

platform::Result<std::shared_ptr<MBRTResume>> MBRTResume::initWithUserId(int64_t userId) {
  if (userId < 0) {
    MBRTDebugLog::e(kMBRTResumeTag, "initWithUserId", DebugLog::KIND_MESSAGE,
                    {"argument is illegal."});
    return platform::fail(argumentError("argument is illegal."));
  }
  return std::shared_ptr<MBRTResume>(new MBRTResume(userId));
}

platform::Result<std::shared_ptr<MBRTResume>> MBRTResume::initWithInfo(std::string_view text) {
  auto parsed = platform::Json::parse(text);
  if (!parsed) {
    MBRTDebugLog::w(kMBRTResumeTag, "initWithInfo", DebugLog::KIND_MESSAGE, {"resumeInfo is nil."});
    return platform::fail(argumentError("resumeInfo is nothing."));
  }
  if (!checkResumeInfo(*parsed))
    return platform::fail(argumentError("resumeInfo is illegal."));
  // The 0 is overwritten below: the user ID comes from the checked document, so the member and the
  // document agree.
  auto resume = std::shared_ptr<MBRTResume>(new MBRTResume(0));
  resume->mResumeInfo_ = *parsed->asDictionary();
  resume->mUserId_ = resume->mResumeInfo_.get(kUserId).integerValue();
  return resume;
}

std::shared_ptr<MBRTResume> MBRTResume::documentCopy() const {
  // A document found valid stays known as valid while every change to it keeps it so; only then
  // is the whole check left out.
  if (!mKnownValid_) {
    if (!checkResumeInfo(platform::Value(mResumeInfo_))) {
      MBRTDebugLog::w(kMBRTResumeTag, "documentCopy", DebugLog::KIND_MESSAGE,
                      {"resumeInfo is illegal."});
      return nullptr;
    }
    mKnownValid_ = true;
  }
  // The copy shares the nested dictionaries until either side changes them.
  const platform::Value* userId = mResumeInfo_.find(kUserId);
  // Only the document and the user ID are passed on, not the maximum sequence numbers or the
  // unsent counts.
  auto copy = std::shared_ptr<MBRTResume>(
      new MBRTResume(mResumeInfo_, userId ? userId->integerValue() : 0));
  copy->mKnownValid_ = true;
  return copy;
}

// Starts a document from a device's settings: the text under the user's "1011" entry is taken as
// the last number read, so "41" stores 42 as the next one, under the index equal to userId.
// Missing or unusable text is no failure; the document then has no entry.
platform::Result<std::shared_ptr<MBRTResume>> MBRTResume::initWithDeviceSetting(
    const platform::Value& deviceSetting,
    int64_t userId) {
  if (userId < 0) {
    MBRTDebugLog::e(kMBRTResumeTag, "initWithDeviceSetting", DebugLog::KIND_MESSAGE,
                    {"argument is illegal."});
    return platform::fail(argumentError("argument is illegal."));
  }
  auto resume = std::shared_ptr<MBRTResume>(new MBRTResume(userId));
  platform::Value data = deviceSetting[std::to_string(userId)]["1011"]["data"];
  if (const std::string* text = data.asString()) {
    int64_t v = data.longLongValue();
    // A value of 0 counts only when the text is exactly "0", which tells a real zero from text
    // that does not read as a number. The upper bound keeps v + 1 from overflowing.
    if (v >= 0 && v < INT64_MAX && (*text == "0" || v != 0))
      resume->setResumeInfo(userId, kNextSequenceNo, platform::Value(v + 1));
  }
  return resume;
}

std::string MBRTResume::toString() const {
  auto text = platform::Json::serialize(platform::Value(mResumeInfo_));
  if (!text) {
    MBRTDebugLog::e(kMBRTResumeTag, "toString", DebugLog::KIND_MESSAGE,
                    {"making json data is faile. (", text.error().description(), ")"});
    return "";
  }
  return *text;
}

void MBRTResume::setResumeInfo(int64_t index, std::string_view key, const platform::Value& value) {
  if (value.isAbsent()) {
    MBRTDebugLog::e(kMBRTResumeTag, "setResumeInfo", DebugLog::KIND_MESSAGE, {"argument is null."});
    return;
  }
  setEntryValue(indexKey(index), key, platform::Value(value));
}

// The entry's dictionary is changed where it stands: "info" and the entry are copied only when
// another value (a document copy handed out) still shares them. What is missing or of another
// kind is replaced by an empty dictionary, where it stood.
void MBRTResume::setEntryValue(const std::string& entryKey,
                               std::string_view key,
                               platform::Value value) {
  entryForUpdate(entryKey, key, std::move(value));
}

// Can only withdraw mKnownValid_, never grant it: a later good value does not prove the rest of
// the document valid, so documentCopy has to check it again.
void MBRTResume::setValueKeepingValidity(platform::Dictionary& entry,
                                         std::string_view key,
                                         platform::Value value) {
  if (mKnownValid_ && !keepsDocumentValid(key, value))
    mKnownValid_ = false;
  entry.set(key, std::move(value));
}

// Returns the entry so that a caller can set a second value without another search. The pointer
// leads into mResumeInfo_ and must not be kept across other changes to the document.
platform::Dictionary* MBRTResume::entryForUpdate(const std::string& entryKey,
                                                 std::string_view key,
                                                 platform::Value value) {
  platform::Dictionary* info = nullptr;
  if (platform::Value* current = mResumeInfo_.findForUpdate(kInfo))
    info = current->dictionaryForUpdate();
  if (!info) {
    mResumeInfo_.set(kInfo, platform::Value(platform::Dictionary()));
    info = mResumeInfo_.findForUpdate(kInfo)->dictionaryForUpdate();
  }
  platform::Dictionary* entry = nullptr;
  if (platform::Value* current = info->findForUpdate(entryKey))
    entry = current->dictionaryForUpdate();
  if (!entry) {
    info->set(entryKey, platform::Value(platform::Dictionary()));
    entry = info->findForUpdate(entryKey)->dictionaryForUpdate();
  }
  setValueKeepingValidity(*entry, key, std::move(value));
  return entry;
}

const platform::Dictionary* MBRTResume::entry(const std::string& entryKey) const {
  const platform::Dictionary* entry = nullptr;
  if (const platform::Value* info = mResumeInfo_.find(kInfo))
    if (const platform::Dictionary* entries = info->asDictionary())
      if (const platform::Value* found = entries->find(entryKey))
        entry = found->asDictionary();
  if (!entry)
    MBRTDebugLog::i(kMBRTResumeTag, "getResumeInfo", DebugLog::KIND_MESSAGE,
                    {"resumeInfo is null."});
  return entry;
}

platform::Value MBRTResume::getResumeInfo(int64_t index, std::string_view key) const {
  const platform::Dictionary* found = entry(indexKey(index));
  return found ? found->get(key) : platform::Value();
}

void MBRTResume::setMaxSequenceNo(int64_t index, uint64_t maxSequenceNo) {
  mMaxSequenceNumbers_.set(indexKey(index), platform::Value(maxSequenceNo));
}

void MBRTResume::setUnsentDataCount(int64_t index, uint64_t unSentDataCount) {
  mUnsentDataCount_.set(indexKey(index), platform::Value(unSentDataCount));
}

// Gives the number to read after current; one past latest means nothing is left. Bit 0 of
// parameter reads downwards from the newest and wins over bit 4, which reads the latest first and
// then upwards from the oldest. With max 100, latest 10 and total 3 the oldest is 8: bit 0 gives
// 10, 9, 8, 11; bit 4 gives 10, 8, 9, 11; neither gives 8, 9, 10, 11.
uint64_t MBRTResume::getNextSequenceNo(uint64_t current,
                                       uint64_t latest,
                                       uint64_t max,
                                       uint64_t total,
                                       int64_t parameter) {
  // Adding max first keeps the unsigned sum from going below zero when the records wrap: latest 5,
  // total 10 and max 100 give 96, for records 96 to 100 and 1 to 5.
  uint64_t oldest = ringMod(latest + max - total + 1, max);
  // Numbers start at 1, so a remainder of 0 means max: latest 4 and total 5 with max 100 give 100.
  if (oldest == 0)
    oldest = max;
  bool latestPriority = (parameter & 16) == 16;
  if ((parameter & 1) == 1) {
    if (current == oldest)
      return ringMod(latest, max) + 1;
    return current == 1 ? max : current - 1;
  }
  uint64_t next = (current == latest && latestPriority) ? oldest : ringMod(current, max) + 1;
  // The latest was read first, so meeting it again on the way up ends the round.
  if (latestPriority && next == latest)
    return ringMod(latest, max) + 1;
  return next;
}

// Records that sequenceNo was delivered. It adds the number to the delivered list, steps to the
// first number not in that list, drops the numbers no longer needed and stores the result. The
// early returns come before any write, so the entry then stays as it was.
void MBRTResume::updateResumeInfo(int64_t index,
                                  uint64_t sequenceNo,
                                  uint64_t latest,
                                  int64_t parameter) {
  const std::string key = indexKey(index);
  // The lists are short: they stay on the stack.
  SequenceNumbersMBRTResume sent;
  if (const platform::Dictionary* current = entry(key))
    if (const platform::Value* list = current->find(kSentSequenceNo))
      sent = numbers<SequenceNumbersMBRTResume>(*list);
  if (!contains(sent, sequenceNo))
    sent.push_back(sequenceNo);

  auto max = unsigned32(mMaxSequenceNumbers_, key);
  auto total = unsigned32(mUnsentDataCount_, key);
  if (!max || !total) {
    MBRTDebugLog::e(kMBRTResumeTag, "updateResumeInfo", DebugLog::KIND_MESSAGE,
                    {"maxSezuenceNo is null."});
    return;
  }
  uint64_t m = *max, t = *total;

  // Every step lands on a record already delivered or leaves the loop; more steps than there are
  // delivered records means the steps go round in a circle, which a corrupt sent list can cause.
  uint64_t next = sequenceNo;
  size_t steps = 0;
  do {
    next = getNextSequenceNo(next, latest, m, t, parameter);
    if (++steps > sent.size() + 1) {
      MBRTDebugLog::e(kMBRTResumeTag, "updateResumeInfo", DebugLog::KIND_MESSAGE,
                      {"no sequence number is left to read."});
      return;
    }
  } while (contains(sent, next));

  bool newestFirst = (parameter & 1) == 1;
  SequenceNumbersMBRTResume kept;
  // With fewer than two records waiting, or with next one past the latest, there is no delivered
  // number left to skip, and the stored list becomes empty.
  if (t >= 2 && next != ringMod(latest, m) + 1) {
    // The number just before the oldest waiting record. When it is not below latest, the waiting
    // records wrap past the maximum: m 100, latest 5 and t 10 give 95.
    auto w = static_cast<int64_t>(ringMod(m + latest - t, m));
    auto l = static_cast<int64_t>(latest);
    auto x = static_cast<int64_t>(next);
    for (uint64_t value : sent) {
      auto n = static_cast<int64_t>(value);
      bool keep;
      // Newest first keeps all delivered numbers among the waiting records. Rising order keeps
      // only those after next, since the ones before it will not be met again. In the example
      // above, next 97 keeps 98 to 100 and 1 to 5, and next 2 keeps 3 to 5.
      if (newestFirst)
        keep = w >= l ? (n <= l || n > w) : (w < n && n <= l);
      else if (w < l || x < l)
        keep = x < n && n <= l;
      else
        keep = w < x && (n <= l || n > x);
      if (keep)
        kept.push_back(value);
    }
  }
  // Both values go into the entry found once.
  platform::Dictionary* entry = entryForUpdate(key, kSentSequenceNo, numberList(kept));
  // Newest first leaves the stored next number alone until the round is complete; until then the
  // delivered list shows the progress. With m 100, latest 10 and t 3, records 10 and 9 only extend
  // the list, and record 8 empties it and stores 11.
  if (!newestFirst || kept.empty())
    setValueKeepingValidity(*entry, kNextSequenceNo, platform::Value(static_cast<int64_t>(next)));
}

// Keeps the delivered numbers from after next up to latest, going round the ring if next is above
// latest: with maximum 100, latest 5 and next 98 these are 99, 100 and 1 to 5. If next is latest +
// 1 or no maximum was set, the list is emptied. The stored next number is not touched.
void MBRTResume::updateSentSequenceNoList(int64_t index, uint64_t next, uint64_t latest) {
  std::vector<uint64_t> kept;
  auto max = unsigned32(mMaxSequenceNumbers_, indexKey(index));
  platform::Value list = getResumeInfo(index, kSentSequenceNo);
  if (max && list.isArray() && next != latest + 1) {
    for (uint64_t n : numbers(list)) {
      bool keep = next > latest ? ((1 <= n && n <= latest) || (next < n && n <= *max))
                                : (next < n && n <= latest);
      if (keep)
        kept.push_back(n);
    }
  }
  setResumeInfo(index, kSentSequenceNo, numberList(kept));
}

void MBRTResume::clearSentSequenceNoList(int64_t index) {
  setResumeInfo(index, kSentSequenceNo, platform::Value(platform::Array()));
}

// Checks the document from the outside in and stops at the first fault. The user ID may be 0, but
// the version and sequence numbers must be above 0. A null entry is skipped before its key is
// looked at, and both sequence fields may be missing.
bool MBRTResume::checkResumeInfo(const platform::Value& resumeInfo) {
  if (!isPositiveNumber(resumeInfo[kVersion]))
    return warn("version is illegal.");
  platform::Value userId = resumeInfo[kUserId];
  if (!userId.isNumber() || userId.integerValue() < 0)
    return warn("userId is illegal.");
  const platform::Dictionary* info = resumeInfo[kInfo].asDictionary();
  if (!info)
    return warn("info is nil.");
  for (const auto& [key, entry] : *info) {
    if (entry.isNull())
      continue;
    const platform::Dictionary* fields = entry.asDictionary();
    if (!fields || !isIndexKey(key))
      return warn("info entry is illegal.");
    if (const platform::Value* next = fields->find(kNextSequenceNo);
        next && !isPositiveNumber(*next))
      return warn("nextSn is illegal.");
    if (const platform::Value* sent = fields->find(kSentSequenceNo)) {
      const platform::Array* list = sent->asArray();
      if (!list)
        return warn("sentSn type is illegal.");
      if (!std::all_of(list->begin(), list->end(), isPositiveNumber))
        return warn("sentSn is illegal.");
    }
  }
  return true;
}

// Compares each pair once. Null elements match nothing, and a list of fewer than two has no
// duplicates.
bool MBRTResume::checkDupricateResumeInfosUser(
    const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos) {
  for (size_t i = 0; i < resumeInfos.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (resumeInfos[i] && resumeInfos[j] &&
          resumeInfos[i]->getUserId() == resumeInfos[j]->getUserId())
        return true;
    }
  }
  return false;
}

}  // namespace velmo
