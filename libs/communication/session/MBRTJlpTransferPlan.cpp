/*
 * Plans the transfer of measurement records and turns the answers into blocks.
 * setMeasurementTransferInfo must come first, since it builds the user infos in which the other
 * methods look up an index. getMeasurementCommands then makes the reads for one index and queues
 * each with the index info it belongs to. Answers are matched against the front of that queue,
 * stored in the info and cut into main blocks with their sub blocks. updateUnsentVitalDataNum
 * finally writes the remaining count into the index binary. The queue is guarded by commandsLock_;
 * the user infos are not.
 */
#include "session/MBRTJlpTransferPlan.h"

#include <algorithm>

#include "api/MBRTGetVitalDataParams.h"
#include "api/MBRTResume.h"
#include "link/ZKMJLCommand.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "session/MBRTJlpDefinition.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Data;
using platform::Dictionary;

namespace {

constexpr const char* kMBRTJlpTransferPlanTag = "MBRTJlpMeasurement";

void logErrorMBRTJlpTransferPlan(std::string_view method, LogMessage message) {
  MBRTDebugLog::e(kMBRTJlpTransferPlanTag, method, DebugLog::KIND_MESSAGE, message);
}
// Debug lines are never printed: their parts are passed along unbuilt, so that no message is
// made for them.
template <typename... Parts>
void logDebugMBRTJlpTransferPlan(std::string_view method, const Parts&...) {
  MBRTDebugLog::d(kMBRTJlpTransferPlanTag, method, DebugLog::KIND_MESSAGE);
}

// The records from the first listed slot up to the latest one, around the ring.
int64_t recordsToLatest(const MBRTJlpVitalDataIndexInfo& info) {
  int64_t n = info.mDataPointerNum;
  if (n <= 0 || info.mUnsentPointerList.empty())
    return 0;
  int64_t d = (info.mLatestPointer - info.mUnsentPointerList.front() + n) % n;
  // The remainder keeps the sign of its left side in C++, so a latest pointer more than one ring
  // behind would otherwise give a negative distance.
  if (d < 0)
    d += n;
  return d + 1;
}

}  // namespace

// The total and ordinal numbers are read from info when this runs. In getMeasurementBlocks that is
// after the bytes of the record have been taken, and that order should be kept.
MBRTJlpBlockData MBRTJlpBlockData::initBlockInfo(const MBRTJlpVitalDataIndexInfo& info,
                                                 std::vector<MBRTJlpBlockData> subBlocks,
                                                 Data binary) {
  MBRTJlpBlockData block;
  block.binary = std::move(binary);
  block.vitalDataIndexID = info.mVitalDataIndex;
  block.totalNo = info.mTotalNo;
  block.ordinalNo = info.mOrdinalNo;
  block.subBlocks = std::move(subBlocks);
  return block;
}

// Gives null when the map controller cannot be made. A measurement from here therefore has a
// controller, which the other methods use without testing it.
std::shared_ptr<MBRTJlpMeasurement> MBRTJlpMeasurement::initWithAnalyzer(
    std::shared_ptr<MBRTMemoryMapAnalyzer> analyzer,
    Dictionary model,
    Dictionary map,
    Dictionary deviceDefinition,
    const std::optional<Data>& readIndexBinary,
    std::shared_ptr<ZKMJlpDevice> zkmDevice) {
  auto ctrl = MBRTJlpMapControler::initWithMapInfo(std::move(analyzer), std::move(model),
                                                   std::move(map), std::move(deviceDefinition),
                                                   readIndexBinary, std::move(zkmDevice));
  if (!ctrl)
    return nullptr;
  auto m = std::make_shared<MBRTJlpMeasurement>();
  m->mMapCtrl = std::move(ctrl);
  return m;
}

// Returns the indexes to transfer, user by user in the order of resumeInfos, skipping null
// entries. If one user's indexes cannot be made, the whole call gives nullopt.
std::optional<std::vector<int64_t>> MBRTJlpMeasurement::setMeasurementTransferInfo(
    const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
    int64_t parameter) {
  // The flag is a masked field of parameter, so it is compared with its value under the mask. It
  // decides later whether main and sub records are read together.
  mOpprtunity = (parameter & MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY_MASK) ==
                MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY;
  // The totals stay at -1 until all users have been added up, so a failed call cannot be taken for
  // a transfer of 0 records.
  mTotalDataNumOfAllUser = -1;
  mTotalDataSizeOfAllUser = -1;
  std::vector<int64_t> result;
  int32_t totalNum = 0;
  int32_t totalSize = 0;
  for (const auto& resume : resumeInfos) {
    if (!resume)
      continue;
    auto user = MBRTJlpUserInfo::initWithUserId(resume->getUserId(), mMapCtrl);
    auto indexes = user->makeVitalDataIndexInfo(resume, parameter);
    if (!indexes)
      return std::nullopt;
    result.insert(result.end(), indexes->begin(), indexes->end());
    mUserInfos.push_back(user);
    // Summed in 32 bits as the progress report counts them; unsigned to wrap, never overflow.
    totalNum = static_cast<int32_t>(static_cast<uint32_t>(totalNum) +
                                    static_cast<uint32_t>(user->mTotalDataNumOfUser));
    totalSize = static_cast<int32_t>(static_cast<uint32_t>(totalSize) +
                                     static_cast<uint32_t>(user->mTotalDataSizeOfUser));
  }
  mTotalDataNumOfAllUser = totalNum;
  mTotalDataSizeOfAllUser = totalSize;
  return result;
}

// Searches the users in the order they were added, and the first one that knows the index wins.
// Null means that no user has it.
std::shared_ptr<MBRTJlpVitalDataIndexInfo> MBRTJlpMeasurement::getVitalDataIndexInfo(
    int64_t index) const {
  for (const auto& user : mUserInfos)
    if (auto info = user->getVitalDataIndexInfo(index))
      return info;
  return nullptr;
}

// Sub records beyond what the main records need are read first and returned alone; the main reads
// follow on a later call, when no such rest is left. nullopt means an unknown index or a failure,
// while an empty list means there is nothing to read.
std::optional<std::vector<std::shared_ptr<ZKMJLCommand>>>
MBRTJlpMeasurement::getMeasurementCommands(int64_t index) {
  auto info = getVitalDataIndexInfo(index);
  if (!info)
    return std::nullopt;
  if (!info->mSubVitalDataIndexes.empty()) {
    auto r = makeSubMeasurementCommands(info);
    if (!r)
      return std::nullopt;
    if (!r->empty()) {
      logDebugMBRTJlpTransferPlan("getMeasurementCommands", "sub rest data. ");
      return r;
    }
  }
  return makeMeasurementCommands(info);
}

// Finds sub data with more unsent slots than the main records can take along. Without the
// equal-opportunity setting the list is empty, and getMeasurementCommands goes straight on to the
// main data.
std::optional<std::vector<std::shared_ptr<ZKMJLCommand>>>
MBRTJlpMeasurement::makeSubMeasurementCommands(
    const std::shared_ptr<MBRTJlpVitalDataIndexInfo>& info) {
  std::vector<std::shared_ptr<ZKMJLCommand>> result;
  if (!mOpprtunity)
    return result;
  const auto mainSlots = static_cast<int64_t>(info->mUnsentPointerList.size());
  for (const auto& sub : info->mSubVitalDataIndexes) {
    const auto subSlots = static_cast<int64_t>(sub->mUnsentPointerList.size());
    // Each main record goes with mRatio sub records. With 3 main slots and ratio 2, up to 6 sub
    // slots belong to main records and are left for later, while 7 give a batch here. With no main
    // slots, one sub slot is enough.
    if (subSlots == 0 || subSlots <= mainSlots * sub->mRatio)
      continue;
    auto batch = sub->makeMeasurementCommandsForIndex();
    if (!batch) {
      logErrorMBRTJlpTransferPlan("makeSubMeasurementCommands",
                                  {"error of makeMeasurementCommandsForIndex(SubVitalDataIndex",
                                   sub->mVitalDataIndex, ")."});
      return std::nullopt;
    }
    setMeasurementCommandList(*batch, sub);
    result.insert(result.end(), batch->begin(), batch->end());
  }
  return result;
}

// Main reads come first. Sub reads are added when there are no main reads, or when equal
// opportunity asks for both in one batch.
std::optional<std::vector<std::shared_ptr<ZKMJLCommand>>>
MBRTJlpMeasurement::makeMeasurementCommands(
    const std::shared_ptr<MBRTJlpVitalDataIndexInfo>& info) {
  auto batch = info->makeMeasurementCommandsForIndex();
  if (!batch) {
    logErrorMBRTJlpTransferPlan(
        "makeMeasurementCommands",
        {"error of makeMeasurementCommandsForIndex(VitalDataIndex", info->mVitalDataIndex, ")."});
    return std::nullopt;
  }
  setMeasurementCommandList(*batch, info);
  std::vector<std::shared_ptr<ZKMJLCommand>> result = *batch;
  if (result.empty() || mOpprtunity) {
    logDebugMBRTJlpTransferPlan("makeMeasurementCommands", "no unsent data in VitalDataIndex",
                                info->mVitalDataIndex);
    for (const auto& sub : info->mSubVitalDataIndexes) {
      auto subBatch = sub->makeMeasurementCommandsForIndex();
      if (!subBatch) {
        logErrorMBRTJlpTransferPlan("makeMeasurementCommands",
                                    {"error of makeMeasurementCommandsForIndex(SubVitalDataIndex",
                                     sub->mVitalDataIndex, ")."});
        return std::nullopt;
      }
      setMeasurementCommandList(*subBatch, sub);
      result.insert(result.end(), subBatch->begin(), subBatch->end());
      // Without equal opportunity this loop is entered with an empty result, so it stops at the
      // first sub index that has something to read. The next one gets its turn on a later call.
      if (!mOpprtunity && !result.empty())
        break;
    }
  }
  return result;
}

// Queues the commands in the same order as the lists handed to the caller. They must be sent in
// that order, because setVitalDataBinary accepts an answer for the front entry alone.
void MBRTJlpMeasurement::setMeasurementCommandList(
    const std::vector<std::shared_ptr<ZKMJLCommand>>& commands,
    const std::shared_ptr<MBRTJlpVitalDataIndexInfo>& info) {
  std::lock_guard lock(commandsLock_);
  for (const auto& command : commands)
    mMeasurementCommands.push_back(MBRTJlpMeasurementCommand{command, info});
}

// The count is right at the moment of the call; another thread may change the queue as soon as the
// lock is released.
size_t MBRTJlpMeasurement::pendingCommandCount() const {
  std::lock_guard lock(commandsLock_);
  return mMeasurementCommands.size();
}

std::optional<Data> MBRTJlpMeasurement::convertIndexData(std::optional<Data> data) const {
  if (!data) {
    logErrorMBRTJlpTransferPlan("convertIndexData", {"data is null."});
    return std::nullopt;
  }
  // Empty data and an odd number of bytes are refused here, before the conversion, which is given
  // whole pairs of bytes.
  if (data->empty() || data->size() % 2 != 0) {
    logErrorMBRTJlpTransferPlan("convertIndexData", {"data length error"});
    return std::nullopt;
  }
  return MBRTJlpDefinition::convertIndexData(std::move(data),
                                             mMapCtrl->mMemoryMapAnalyzer->getReverseInfo());
}

// Compares the length asked for in the request with the length answered. Requests that are not
// single-access reads, or are too short to hold a length, give false because there is nothing to
// compare. A read answered without data counts as a mismatch.
bool MBRTJlpMeasurement::isReadAnswerOfAnotherSize(const ZKMJLCommand& command) {
  auto request = command.getReqCommandPacketData();
  if (!request || request->size() < 2)
    return false;
  std::optional<uint64_t> asked;
  // The short form holds its length in the single byte 5, so it can ask for at most 255 bytes: a
  // 240 there with 238 bytes answered gives true. The extended form has a 32-bit big-endian length
  // in bytes 6 to 9, which is why at least 10 bytes are needed.
  if ((*request)[1] == kSingleAccessCommandCode && (*request)[0] == 8 && request->size() >= 6)
    asked = (*request)[5];
  else if ((*request)[1] == kSingleAccessExCommandCode && request->size() >= 10)
    asked = request->readUInt32BE(6);
  if (!asked)
    return false;
  auto data = command.getDataFromResCommandPacketData();
  if (!data) {
    logErrorMBRTJlpTransferPlan("isReadAnswerOfAnotherSize", {"no data in the answer."});
    return true;
  }
  if (data->size() == *asked)
    return false;
  logErrorMBRTJlpTransferPlan("isReadAnswerOfAnotherSize",
                              {"read size error. asked:", *asked, " ,answered:", data->size()});
  return true;
}

// Returns the index info that received the data, or null when nothing was stored. The entry leaves
// the queue after its data has been stored; on a failed conversion it stays at the front.
std::shared_ptr<MBRTJlpVitalDataIndexInfo> MBRTJlpMeasurement::setVitalDataBinary(
    const std::shared_ptr<ZKMJLCommand>& command) {
  if (!command)
    return nullptr;
  auto converted = convertIndexData(command->getDataFromResCommandPacketData());
  if (!converted) {
    logErrorMBRTJlpTransferPlan("setVitalDataBinary", {"fail revert measurement binary."});
    return nullptr;
  }
  std::lock_guard lock(commandsLock_);
  // Commands are compared by identity, not by content. An answer that is not for the front entry
  // is turned away and the queue stays as it is, so bytes cannot be stored out of order or under
  // another index.
  if (mMeasurementCommands.empty() || mMeasurementCommands.front().mCommand != command)
    return nullptr;
  auto info = mMeasurementCommands.front().mVitalDataIndexInfo;
  info->setVitalDataBinary(*converted);
  mMeasurementCommands.pop_front();
  logDebugMBRTJlpTransferPlan("setVitalDataBinary", "mMeasurementCommands delete(", command, "):");
  return info;
}

std::optional<std::vector<MBRTJlpBlockData>> MBRTJlpMeasurement::getMeasurementBlocks(
    const std::shared_ptr<ZKMJLCommand>& command) {
  auto info = setVitalDataBinary(command);
  if (!info) {
    logErrorMBRTJlpTransferPlan("getMeasurementBlocks", {"vitalDataIndexInfo is null."});
    return std::nullopt;
  }
  // The answer may belong to a sub index. Blocks are built from the main index, so a sub index
  // leads back to the one it depends on.
  MBRTJlpVitalDataIndexInfo* main =
      info->mDependntIndexInfo ? info->mDependntIndexInfo : info.get();
  std::vector<MBRTJlpBlockData> result;
  // The sub blocks of a record, counted once: each record's list is made with its room.
  size_t subBlockCount = 0;
  for (const auto& sub : main->mSubVitalDataIndexes)
    subBlockCount += static_cast<size_t>(std::max<int64_t>(sub->mRatio, 0));
  // The loop ends when the main index has no complete block left, so it relies on
  // getVitalDataBinary using up what it returns. An empty result is normal when the bytes stored
  // so far do not make a block.
  while (main->isExistOfBlockBinary()) {
    Data mainBytes = main->getVitalDataBinary();
    std::vector<MBRTJlpBlockData> subBlocks;
    subBlocks.reserve(subBlockCount);
    for (const auto& sub : main->mSubVitalDataIndexes) {
      // Takes mRatio records of each sub index for one main record. With two sub indexes of ratio
      // 2 and 1, a main block gets three sub blocks: two of the first, then one of the second.
      for (int64_t i = 0; i < sub->mRatio; ++i)
        subBlocks.push_back(MBRTJlpBlockData::initBlockInfo(*sub, {}, sub->getVitalDataBinary()));
    }
    result.push_back(
        MBRTJlpBlockData::initBlockInfo(*main, std::move(subBlocks), std::move(mainBytes)));
  }
  logDebugMBRTJlpTransferPlan("getMeasurementBlocks", "end of making blocks.");
  return result;
}

// Changes binary in place: first the unsent count of the index, then the checksum. The count
// covers the main records and the main records needed to bring along the remaining sub records,
// whichever is larger.
ErrorInfo MBRTJlpMeasurement::updateUnsentVitalDataNum(int64_t index, Data& binary) {
  auto info = getVitalDataIndexInfo(index);
  if (!info) {
    logErrorMBRTJlpTransferPlan("updateUnsentVitalDataNum", {"fail get VitalDataIndexInfo."});
    return ErrorInfo(1);
  }
  if (!info->isUpdateUnsentVitalDataNum(binary))
    return ErrorInfo(16);
  int64_t e = recordsToLatest(*info);
  int64_t g = e;
  for (const auto& sub : info->mSubVitalDataIndexes) {
    if (sub->mUnsentPointerList.empty())
      continue;
    int64_t u = recordsToLatest(*sub);
    int64_t r = sub->mRatio > 0 ? sub->mRatio : 1;
    // Rounds up to whole main records. For 7 sub records at ratio 2, 7 + 2 = 9 and 9 / 2 = 4,
    // while 6 records give exactly 3. A ratio of 0 or less was replaced by 1 above, so the
    // division cannot fail.
    if (u % r != 0)
      u += r;
    g = std::max(g, u / r);
  }
  int64_t c = std::max(e, g);
  logDebugMBRTJlpTransferPlan("updateUnsentVitalDataNum", "vitalDataIndex:", index,
                              ", unSentNum:", c, ", main:", e, ", sub:", g);
  logDebugMBRTJlpTransferPlan("updateUnsentVitalDataNum", "update unSentNum:", c);
  std::optional<uint64_t> number;
  // A count of 0 is passed as "no number" instead of as the value 0.
  if (c != 0)
    number = static_cast<uint64_t>(c);
  ErrorInfo r = mMapCtrl->mMemoryMapAnalyzer->setSettingInfoWriteIndexUnsendWithMainVitalDataIndex(
      index, &binary, number);
  if (!r.isSuccess()) {
    logErrorMBRTJlpTransferPlan("updateUnsentVitalDataNum", {"fail update unsentNum."});
    return r;
  }
  // The checksum has to follow the new count; set earlier, it would belong to the old bytes. Its
  // result is the result of the whole method.
  ErrorInfo sum = mMapCtrl->mMemoryMapAnalyzer->setSettingInfoWriteIndexCheckSum(&binary);
  if (!sum.isSuccess())
    logErrorMBRTJlpTransferPlan("updateUnsentVitalDataNum",
                                {"fail set checkSum.", " errorCode:", sum.toString()});
  return sum;
}

}  // namespace velmo
