// The read plan of one transfer of stored readings from a proprietary-mode device. A device keeps
// its readings in ring buffers, one per vital-data index; the plan turns the ring's geometry (from
// the memory map), the read-index bytes, the request flags and the user's resume information into
// the list of slots still to read, the record total reported to the application, the next
// sequence number to resume from, and on request the next batch of single-access read commands.
//
// MBRTJlpMapControler holds what one transfer shares; MBRTJlpUserInfo the indexes of one user;
// MBRTJlpVitalDataIndexInfo one index (main or sub) with its slot list and receive buffer.
// Addresses, steps, block and read sizes are counted in device words; commands carry bytes.
//
// Device values are not trusted: a slot list never holds more slots than the ring has, a read
// size below one word or a block geometry that cannot be walked fails the set-up or the batch
// instead of looping, and a batch never builds more commands than the ring can need.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"

namespace velmo {

class MBRTMemoryMapAnalyzer;
class MBRTResume;
class ZKMJLCommand;
class ZKMJlpDevice;
class MBRTJlpUserInfo;

class MBRTJlpMapControler {
 public:
  // nullptr (error "argument is illegal.") when the analyzer, the read-index bytes or the link is
  // missing.
  static std::shared_ptr<MBRTJlpMapControler> initWithMapInfo(
      std::shared_ptr<MBRTMemoryMapAnalyzer> analyzer,
      platform::Dictionary model,
      platform::Dictionary map,
      platform::Dictionary deviceDefinition,
      const std::optional<platform::Data>& readIndexBinary,
      std::shared_ptr<ZKMJlpDevice> zkmDevice);

  std::shared_ptr<MBRTMemoryMapAnalyzer> mMemoryMapAnalyzer;
  platform::Dictionary mModelSection;
  platform::Dictionary mMemoryMapSection;
  platform::Dictionary mDeviceDefinition;
  platform::Data mReadIndexBinary;
  std::shared_ptr<ZKMJlpDevice> mZkmJlpDevice;

  // A memory-map or model entry as a whole number (decimal text or number), or nullopt.
  static std::optional<int64_t> number(const platform::Dictionary& section, std::string_view key);
  std::optional<int64_t> mapNumber(std::string_view keyFormat, int64_t index) const;
  std::optional<int64_t> mapNumber(std::string_view key) const;
  std::optional<std::string> mapText(std::string_view keyFormat, int64_t index) const;

  // The time-out of memory-read commands from the definition's read section: worked out once
  // for the section held in mDeviceDefinition, again when another section is put there.
  double readMemoryTimeout() const;

 private:
  mutable std::mutex readTimeoutLock_;
  mutable platform::Value readTimeoutSection_;
  mutable std::optional<double> readTimeout_;
};

class MBRTJlpVitalDataIndexInfo {
 public:
  // The info set up for index n, or nullptr when the set-up fails. Updates the resume.
  static std::shared_ptr<MBRTJlpVitalDataIndexInfo> initWithUserInfo(
      MBRTJlpUserInfo* userInfo,
      int64_t vitalDataIndex,
      const std::shared_ptr<MBRTResume>& resumeInfo,
      int64_t parameter,
      std::shared_ptr<MBRTJlpMapControler> mapCtrl);

  bool makeInfo(int64_t vitalDataIndex, const std::shared_ptr<MBRTResume>& resumeInfo);
  int64_t updateUnsentNum(const std::shared_ptr<MBRTResume>& resumeInfo, int64_t latestSequenceNo);
  int64_t getUnsendClearValue(int64_t vitalDataIndex) const;
  int64_t getVitalDataReadSize(int64_t vitalDataIndex);
  static int64_t updateTerminationNum(int64_t value, int64_t start, int64_t end);
  void setNextDataStartAddress();
  // The next batch; empty when no slot remains; nullopt on failure.
  std::optional<std::vector<std::shared_ptr<ZKMJLCommand>>> makeMeasurementCommandsForIndex();
  std::shared_ptr<ZKMJLCommand> createSingleAccessReadCommand(int64_t address, int64_t size) const;
  std::shared_ptr<ZKMJLCommand> createSingleAccessExReadCommand(int64_t address,
                                                                int64_t size) const;
  // The read commands' time-out and retry count from the definition, read once for a batch.
  struct ReadCommandSettings {
    double timeout = 0;
    int64_t retry = -1;
  };
  ReadCommandSettings readCommandSettings() const;
  std::shared_ptr<ZKMJLCommand> createSingleAccessReadCommand(
      int64_t address,
      int64_t size,
      const ReadCommandSettings& settings) const;
  std::shared_ptr<ZKMJLCommand> createSingleAccessExReadCommand(
      int64_t address,
      int64_t size,
      const ReadCommandSettings& settings) const;
  double getJlCommandSendTimeout(std::string_view sectionName, double defaultValue) const;
  static bool isDigitString(std::string_view text);
  bool isUpdateUnsentVitalDataNum(const platform::Data& writeIndexBinary) const;

  void setVitalDataBinary(const platform::Data& binary);
  bool isExistOfBlockBinary() const;
  platform::Data getVitalDataBinary();

  bool isSubIndex() const { return mDependntIndexInfo != nullptr; }

  MBRTJlpUserInfo* mUserInfo = nullptr;
  std::shared_ptr<MBRTJlpMapControler> mMapCtrl;
  int64_t mVitalDataIndex = 0;
  MBRTJlpVitalDataIndexInfo* mDependntIndexInfo = nullptr;
  int64_t mRatio = 1;
  std::vector<std::shared_ptr<MBRTJlpVitalDataIndexInfo>> mSubVitalDataIndexes;
  int64_t mLatestPointer = 0;
  int64_t mMaxSequenceNumber = 0;
  int64_t mStartAddress = 0;
  int64_t mEndAddress = 0;
  int64_t mAddressStep = 0;
  int64_t mBlockSize = 0;
  int64_t mDataPointerMax = 0;
  int64_t mDataPointerNum = 0;
  int64_t mMaxReadSize = 0;
  int64_t mNextDataStartAddress = 0;
  std::vector<int64_t> mUnsentPointerList;
  platform::Data mBinary;
  int64_t mOrdinalNo = 0;
  int64_t mTotalNo = 0;
  int64_t mTarget = 0;
  bool mDataFromNew = false;
  bool mPriorityLatest = false;
  int64_t mExtendedCommandSize = -1;
  bool mChangeCommandPerBlock = false;

 private:
  int64_t wordSize() const;
  int64_t mDataPointerMin_ = 0;
};

class MBRTJlpUserInfo {
 public:
  MBRTJlpUserInfo(int64_t userId, std::shared_ptr<MBRTJlpMapControler> mapCtrl);
  static std::shared_ptr<MBRTJlpUserInfo> initWithUserId(
      int64_t userId,
      std::shared_ptr<MBRTJlpMapControler> mapCtrl) {
    return std::make_shared<MBRTJlpUserInfo>(userId, std::move(mapCtrl));
  }

  int64_t getUserId() const { return mUserId; }
  std::shared_ptr<MBRTJlpVitalDataIndexInfo> getVitalDataIndexInfo(int64_t index) const;
  // The main index numbers with records to read, ascending; nullopt when an index fails to set up.
  std::optional<std::vector<int64_t>> makeVitalDataIndexInfo(
      const std::shared_ptr<MBRTResume>& resumeInfo,
      int64_t parameter);

  int64_t mUserId = 0;
  std::vector<std::shared_ptr<MBRTJlpVitalDataIndexInfo>> mVitalDataIndexInfos;
  std::shared_ptr<MBRTJlpMapControler> mMapCtrl;
  int64_t mTotalDataNumOfUser = -1;
  int64_t mTotalDataSizeOfUser = -1;
};

}  // namespace velmo
