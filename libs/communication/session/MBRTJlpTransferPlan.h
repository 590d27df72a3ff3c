// The coordinator of one transfer of stored readings (MBRTJlpMeasurement): it sets up the read
// plan of every requested user, hands out the next batch of read commands of an index (main
// index first, or main and sub indexes by turns with equal transfer opportunity), remembers for
// each command handed out which index it reads, takes each answer into that index's receive
// buffer, and cuts whole records (a main block with its sub blocks) out of the buffers. It also
// rewrites an index's unsent count into the write-index bytes for devices that keep that count
// up to date during the transfer.
//
// Answers are taken strictly in sending order: an answer for any command but the oldest pending
// one is dropped without effect. The pending queue has its own lock, because commands are
// recorded by the read activity while answers are consumed by the response handling.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "api/ErrorInfo.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"
#include "session/MBRTJlpReadPlan.h"

namespace velmo {

class MBRTResume;

// One command handed out and the index whose slots it reads.
struct MBRTJlpMeasurementCommand {
  std::shared_ptr<ZKMJLCommand> mCommand;
  std::shared_ptr<MBRTJlpVitalDataIndexInfo> mVitalDataIndexInfo;
};

// One record block ready for decoding.
struct MBRTJlpBlockData {
  platform::Data binary;
  // 0 for the data of a task-command transfer.
  int64_t vitalDataIndexID = 0;
  int64_t totalNo = 0;
  int64_t ordinalNo = 0;
  std::vector<MBRTJlpBlockData> subBlocks;

  static MBRTJlpBlockData initBlockInfo(const MBRTJlpVitalDataIndexInfo& info,
                                        std::vector<MBRTJlpBlockData> subBlocks,
                                        platform::Data binary);
};

class MBRTJlpMeasurement {
 public:
  // nullptr when the map controller cannot be made. The sections are kept (moved in when handed
  // over).
  static std::shared_ptr<MBRTJlpMeasurement> initWithAnalyzer(
      std::shared_ptr<MBRTMemoryMapAnalyzer> analyzer,
      platform::Dictionary model,
      platform::Dictionary map,
      platform::Dictionary deviceDefinition,
      const std::optional<platform::Data>& readIndexBinary,
      std::shared_ptr<ZKMJlpDevice> zkmDevice);

  // Index numbers to read: users in resume order, each user's main indexes ascending. nullopt
  // when a user's set-up fails.
  std::optional<std::vector<int64_t>> setMeasurementTransferInfo(
      const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
      int64_t parameter);
  std::optional<std::vector<std::shared_ptr<ZKMJLCommand>>> getMeasurementCommands(int64_t index);
  std::optional<std::vector<MBRTJlpBlockData>> getMeasurementBlocks(
      const std::shared_ptr<ZKMJLCommand>& command);
  std::shared_ptr<MBRTJlpVitalDataIndexInfo> setVitalDataBinary(
      const std::shared_ptr<ZKMJLCommand>& command);
  ErrorInfo updateUnsentVitalDataNum(int64_t index, platform::Data& binary);
  std::shared_ptr<MBRTJlpVitalDataIndexInfo> getVitalDataIndexInfo(int64_t index) const;
  std::optional<platform::Data> convertIndexData(std::optional<platform::Data> data) const;
  // Whether a read command's answer carries other than the bytes it asked for (its address and
  // size echoed, the data cut short or overlong). Other commands answer false.
  static bool isReadAnswerOfAnotherSize(const ZKMJLCommand& command);

  bool isTransferOpprtunity() const { return mOpprtunity; }
  int64_t getTotalReadNum() const { return mTotalDataNumOfAllUser; }
  int64_t getTotalReadByteSize() const { return mTotalDataSizeOfAllUser; }
  size_t pendingCommandCount() const;

  std::optional<std::vector<std::shared_ptr<ZKMJLCommand>>> makeMeasurementCommands(
      const std::shared_ptr<MBRTJlpVitalDataIndexInfo>& info);
  std::optional<std::vector<std::shared_ptr<ZKMJLCommand>>> makeSubMeasurementCommands(
      const std::shared_ptr<MBRTJlpVitalDataIndexInfo>& info);
  void setMeasurementCommandList(const std::vector<std::shared_ptr<ZKMJLCommand>>& commands,
                                 const std::shared_ptr<MBRTJlpVitalDataIndexInfo>& info);

  bool mOpprtunity = false;
  std::vector<std::shared_ptr<MBRTJlpUserInfo>> mUserInfos;
  int64_t mTotalDataNumOfAllUser = -1;
  int64_t mTotalDataSizeOfAllUser = -1;
  std::shared_ptr<MBRTJlpMapControler> mMapCtrl;

 private:
  mutable std::mutex commandsLock_;
  std::deque<MBRTJlpMeasurementCommand> mMeasurementCommands;
};

}  // namespace velmo
