// MBRTResume: the resume information of a transfer of stored readings for one device user: which
// records of each of the device's data indexes were already read. The application keeps its text
// (toString) with the paired device and hands it back for the next transfer; the library moves
// the read positions forward while reading and hands the object back with each batch.
//
// The text is a JSON object {"version": 1, "userId": u, "info": {"vitalDataIndex<N>":
// {"nextSequenceNo": n, "sentSequenceNo": [...]}}}. A text that is not JSON, or not a valid
// resume document, is refused with an error (domain "NSInvalidArgumentException", the reason as
// description); it never stops the caller.
//
// Sequence numbers of a data index run from 1 to its highest number M and wrap to 1. The highest
// numbers and record totals of a transfer are kept beside the document and never written to the
// text. One object is used from one queue at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace velmo {

// Keys of the resume document.
inline constexpr const char* kVersion = "version";
inline constexpr const char* kUserId = "userId";
inline constexpr const char* kInfo = "info";
inline constexpr const char* kVitalDataIndex = "vitalDataIndex%ld";
inline constexpr const char* kNextSequenceNo = "nextSequenceNo";
inline constexpr const char* kSentSequenceNo = "sentSequenceNo";

class MBRTResume : public platform::Object {
 public:
  static constexpr const char* ErrorDomain = "NSInvalidArgumentException";
  static constexpr int64_t ErrorCode = 2;

  // A document with an empty "info". A user number below 0: "argument is illegal.".
  static platform::Result<std::shared_ptr<MBRTResume>> initWithUserId(int64_t userId);
  // The document read from its text: "resumeInfo is nothing." when the text is not JSON,
  // "resumeInfo is illegal." when it is not a valid resume document.
  static platform::Result<std::shared_ptr<MBRTResume>> initWithInfo(std::string_view text);
  // For user u, with "nextSequenceNo" of data index u set from the user's last transferred
  // sequence number (item "1011" of section "<u>") when the settings hold one.
  static platform::Result<std::shared_ptr<MBRTResume>> initWithDeviceSetting(
      const platform::Value& deviceSetting,
      int64_t userId);

  int64_t getUserId() const { return mUserId_; }
  // A new object holding this document alone (the highest numbers and totals stay behind), as
  // initWithInfo(toString()) would read it back; none when the document is not valid.
  std::shared_ptr<MBRTResume> documentCopy() const;
  // The resume text, or "" when it cannot be written.
  std::string toString() const;
  std::string description() const override { return toString(); }

  void setResumeInfo(int64_t index, std::string_view key, const platform::Value& value);
  // The entry's value, or absent.
  platform::Value getResumeInfo(int64_t index, std::string_view key) const;
  void setMaxSequenceNo(int64_t index, uint64_t maxSequenceNo);
  void setUnsentDataCount(int64_t index, uint64_t unSentDataCount);

  // Records that sequenceNo was delivered: moves the next sequence number past every record
  // already delivered and keeps the sent list to the records still ahead.
  void updateResumeInfo(int64_t index,
                        uint64_t sequenceNo,
                        uint64_t latestSequenceNo,
                        int64_t parameter);
  void updateSentSequenceNoList(int64_t index, uint64_t nextSequenceNo, uint64_t latestSequenceNo);
  void clearSentSequenceNoList(int64_t index);

  // The sequence number after current in the read order that parameter asks for, given the
  // newest stored record (latest), the highest sequence number (max) and the record total.
  static uint64_t getNextSequenceNo(uint64_t current,
                                    uint64_t latestSequenceNo,
                                    uint64_t maxSequenceNo,
                                    uint64_t totalNo,
                                    int64_t parameter);
  // Whether the value is a valid resume document.
  static bool checkResumeInfo(const platform::Value& resumeInfo);
  // Whether two elements have the same user number.
  static bool checkDupricateResumeInfosUser(
      const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos);

  // The data index key of N ("vitalDataIndex<N>").
  static std::string indexKey(int64_t index);

  int64_t mUserId() const { return mUserId_; }
  void setMUserId(int64_t userId) { mUserId_ = userId; }
  const platform::Dictionary& mResumeInfo() const { return mResumeInfo_; }
  void setMResumeInfo(platform::Dictionary info) {
    mResumeInfo_ = std::move(info);
    mKnownValid_ = false;
  }
  const platform::Dictionary& mMaxSequenceNumbers() const { return mMaxSequenceNumbers_; }
  void setMMaxSequenceNumbers(platform::Dictionary d) { mMaxSequenceNumbers_ = std::move(d); }
  const platform::Dictionary& mUnsentDataCount() const { return mUnsentDataCount_; }
  void setMUnsentDataCount(platform::Dictionary d) { mUnsentDataCount_ = std::move(d); }

 private:
  static platform::Error argumentError(const char* reason);
  explicit MBRTResume(int64_t userId);
  // A resume holding a copy of another's information, without building a default one first.
  MBRTResume(platform::Dictionary info, int64_t userId)
      : mUserId_(userId), mResumeInfo_(std::move(info)) {}
  // Sets key of the data index entry entryKey (see setResumeInfo).
  void setEntryValue(const std::string& entryKey, std::string_view key, platform::Value value);
  // The same, giving the entry (for further values set with setValueKeepingValidity).
  platform::Dictionary* entryForUpdate(const std::string& entryKey,
                                       std::string_view key,
                                       platform::Value value);
  // Sets key of an entry of this document, keeping track of whether the document stays valid.
  void setValueKeepingValidity(platform::Dictionary& entry,
                               std::string_view key,
                               platform::Value value);
  // The data index entry, or nullptr (logged as getResumeInfo logs it).
  const platform::Dictionary* entry(const std::string& entryKey) const;

  int64_t mUserId_ = 0;
  platform::Dictionary mResumeInfo_;
  // The document passed the whole check and every change since kept it valid.
  mutable bool mKnownValid_ = false;
  platform::Dictionary mMaxSequenceNumbers_;
  platform::Dictionary mUnsentDataCount_;
};

}  // namespace velmo
