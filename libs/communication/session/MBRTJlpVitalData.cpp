/*
 * Turns record blocks into vital-data dictionaries and moves the resumes along with them.
 * reportBlocks drives the work: it checks and decodes each block with its sub blocks, adds the
 * session keys, updates the matching resume and calls the report. Decoding first tries to read all
 * blocks and build the record once, and otherwise merges block by block. The per-index cache and
 * the scratch vectors are shared by these steps without a lock, so calls on one object must not
 * overlap. finishResumes belongs after the last batch, because it moves the resumes to the latest
 * record whatever was reported before.
 */
#include "session/MBRTJlpVitalData.h"

#include "api/MBRTResume.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "memorymap/MBRTVitalDataPlan.h"
#include "platform/dispatch/Clock.h"
#include "session/MBRTJlpDefinition.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Data;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kMBRTJlpVitalDataTag = "MBRTJlpDevice";

void logErrorMBRTJlpVitalData(std::string_view method, LogMessage message) {
  MBRTDebugLog::e(kMBRTJlpVitalDataTag, method, DebugLog::KIND_MESSAGE, message);
}
// Debug lines are never printed: their parts are passed along unbuilt, so that no message is
// made for them.
template <typename... Parts>
void logDebugMBRTJlpVitalData(std::string_view method, const Parts&...) {
  MBRTDebugLog::d(kMBRTJlpVitalDataTag, method, DebugLog::KIND_MESSAGE);
}

}  // namespace

MBRTJlpVitalData::MBRTJlpVitalData(std::shared_ptr<MBRTMemoryMapAnalyzer> analyzer)
    : analyzer_(std::move(analyzer)) {}

// Starts from a default one above the highest number (101 for a highest number of 100) and lets a
// usable device setting replace it.
int64_t MBRTJlpVitalData::getLastSequenceNumber(
    int64_t index,
    const std::optional<Dictionary>& deviceSetting) const {
  // The maximum is unsigned and is clamped before the cast: from INT64_MAX upwards, adding 1 would
  // overflow the signed result.
  uint64_t maxSeq = analyzer_->getMaxSequenceNumber(index);
  int64_t result =
      maxSeq >= static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(maxSeq) + 1;
  int64_t user = analyzer_->getUserID(index);
  if (!deviceSetting || user <= 0)
    return result;
  Value data = Value(*deviceSetting)[std::to_string(user)]["1011"]["data"];
  if (data.isNumber() && data.longLongValue() >= 0)
    return data.longLongValue();
  // The item may also be text. The parse helper takes a dictionary and a key, hence the one-entry
  // dictionary; "42" gives 42, while text that is not all digits keeps the default.
  if (const std::string* text = data.asString()) {
    if (MBRTJlpDefinition::isDigitString(*text)) {
      Dictionary d;
      d.set("v", *text);
      int64_t v = MBRTJlpDefinition::getParseIntFromDictionary(Value(d), "v", -1);
      if (v >= 0)
        return v;
    }
  }
  return result;
}

std::optional<Dictionary> MBRTJlpVitalData::parseVitalData(const MBRTJlpBlockData* block,
                                                           const Value& margeData,
                                                           bool& checkDataResult) {
  return parseVitalData(block, margeData, nullptr, checkDataResult);
}

std::optional<Dictionary> MBRTJlpVitalData::parseVitalData(const MBRTJlpBlockData* block,
                                                           Value&& margeData,
                                                           bool& checkDataResult) {
  // A named rvalue parameter is an lvalue here, so the same object is passed both as the value to
  // read and, by address, as the one that may be moved from.
  return parseVitalData(block, margeData, &margeData, checkDataResult);
}

// On nullptr checkDataResult is false, which is how callers tell a failed check from a failed
// decoding. The raw pointer is owned by the index's cache entry, so it must not be kept beyond the
// handling of the current record.
const MBRTVitalDataPlan* MBRTJlpVitalData::checkedPlan(const MBRTJlpBlockData& block,
                                                       bool& checkDataResult) {
  const int64_t index = block.vitalDataIndexID;
  // The index's plan stands for its definition: the check pattern is read again only when the
  // definition changed.
  IndexChecks& checks = indexChecks_[index];
  const auto& plan = planFor(checks, index);
  // Plans are compared by pointer. The entry's plan is set last, once the pattern that belongs to
  // it has been read.
  if (checks.plan != plan) {
    Value map = analyzer_->getMemoryMap();
    std::string patternKey = "data_" + std::to_string(index) + "_check_pattern";
    // For index 3 the key is data_3_check_pattern. The fallback is 0, and a value stored as an
    // integer is then taken directly.
    checks.pattern = MBRTJlpDefinition::getParseIntFromDictionary(map, patternKey, 0);
    if (map[patternKey].isInteger())
      checks.pattern = map[patternKey].longLongValue();
    checks.plan = plan;
  }
  auto sub = static_cast<int32_t>(plan->subBlockNum);
  const int64_t pattern = checks.pattern;
  checkDataResult = analyzer_->checkData(&block.binary, sub, pattern);
  if (!checkDataResult) {
    // The callback is optional, and calling an empty std::function would throw.
    if (checkSumTracking)
      checkSumTracking(block.binary);
    logErrorMBRTJlpVitalData("parseVitalData", {"checkData error."});
    return nullptr;
  }
  // A mismatch only raises the flag: the block is still decoded, and a later block that passes
  // does not lower it again.
  if (!analyzer_->checkSBCC(&block.binary, sub))
    mIsIllegalEquipment = true;
  return plan.get();
}

// Tries the index's plan first and the analyzer's general decoding second. A null block returns
// nullopt with checkDataResult still true, since no check has failed.
std::optional<Dictionary> MBRTJlpVitalData::parseVitalData(const MBRTJlpBlockData* block,
                                                           const Value& margeData,
                                                           Value* owned,
                                                           bool& checkDataResult) {
  checkDataResult = true;
  if (block == nullptr) {
    logErrorMBRTJlpVitalData("parseVitalData", {"blockData null."});
    return std::nullopt;
  }
  const MBRTVitalDataPlan* plan = checkedPlan(*block, checkDataResult);
  if (!plan)
    return std::nullopt;
  // A merge dictionary handed over is merged into in place; a declined record leaves it as it
  // came, for the general decoding.
  if (auto planned =
          owned ? plan->decode(block->binary, std::move(*owned), block->totalNo, block->ordinalNo)
                : plan->decode(block->binary, margeData, block->totalNo, block->ordinalNo))
    return planned;
  return analyzer_->parseVitalDataWithVitalDataIndexID(block->vitalDataIndexID, block->binary,
                                                       margeData, block->totalNo, block->ordinalNo);
}

// Goes through the same two stages as parseVitalData. A false return has two causes:
// checkDataResult is false after a failed check and true for a block that neither decoding could
// read.
bool MBRTJlpVitalData::mergeVitalData(const MBRTJlpBlockData& block,
                                      Dictionary& records,
                                      bool& checkDataResult) {
  checkDataResult = true;
  const MBRTVitalDataPlan* plan = checkedPlan(block, checkDataResult);
  if (!plan)
    return false;
  // Merged where the records stand; a declined record leaves them as they came, for the general
  // decoding.
  if (plan->decodeInto(block.binary, records, block.totalNo, block.ordinalNo))
    return true;
  // The records are moved out here, so they are lost when this decoding fails;
  // parseOneBlockVitalData then drops the whole record.
  auto general = analyzer_->parseVitalDataWithVitalDataIndexID(block.vitalDataIndexID, block.binary,
                                                               Value(std::move(records)),
                                                               block.totalNo, block.ordinalNo);
  if (!general)
    return false;
  records = std::move(*general);
  return true;
}

// A layout fits only the exact plans in their exact order. Just the latest combination is kept per
// main index, so records that alternate between two sets of sub blocks rebuild it each time.
const MBRTVitalDataPlan::MergedLayout* MBRTJlpVitalData::layoutFor(const MBRTJlpBlockData& block) {
  // The plans are asked for without checking the blocks: the checks come in block order.
  blockPlans_.clear();
  for (const auto& sub : block.subBlocks)
    blockPlans_.push_back(planFor(indexChecks_[sub.vitalDataIndexID], sub.vitalDataIndexID));
  IndexChecks& checks = indexChecks_[block.vitalDataIndexID];
  const auto& mainPlan = planFor(checks, block.vitalDataIndexID);
  const auto& known = checks.layoutPlans;
  // The main plan stands first: a record with two sub blocks needs three remembered plans,
  // compared at positions 0, 1 and 2. An empty list means that nothing has been worked out yet.
  bool same = !known.empty() && known.size() == blockPlans_.size() + 1 && known[0] == mainPlan;
  for (size_t i = 0; same && i < blockPlans_.size(); ++i)
    same = known[i + 1] == blockPlans_[i];
  if (!same) {
    // The plans are remembered even when no layout comes out, so a combination that cannot be
    // merged in one go is not tried again for each record.
    checks.layout = MBRTVitalDataPlan::mergedLayout(mainPlan, blockPlans_);
    checks.layoutPlans.assign(1, mainPlan);
    checks.layoutPlans.insert(checks.layoutPlans.end(), blockPlans_.begin(), blockPlans_.end());
  }
  return checks.layout.get();
}

MBRTJlpVitalData::MergedRoad MBRTJlpVitalData::decodeMerged(const MBRTJlpBlockData& block,
                                                            const MBRTVitalDataPlan& mainPlan,
                                                            std::optional<Dictionary>& record,
                                                            bool& checkDataResult) {
  // Every block is read before anything is built; a block the plans would decline another way
  // sends the whole record the block by block road, which reads (and checks) it again. Reading
  // logs nothing, and a check that passed logs nothing either, so that road logs as it always
  // did.
  MBRTVitalDataPlan::NewRecordFields fields;
  measurements_.resize(static_cast<size_t>(mainPlan.itemCount()));
  if (!mainPlan.readNewRecord(block.binary, fields, measurements_.data()) || !fields.start)
    return MergedRoad::BlockByBlock;
  const MBRTVitalDataPlan::MergedLayout* layout = layoutFor(block);
  if (!layout)
    return MergedRoad::BlockByBlock;
  for (const auto& sub : block.subBlocks) {
    const MBRTVitalDataPlan* plan = checkedPlan(sub, checkDataResult);
    if (!plan)
      return MergedRoad::SubCheckFailed;
    // Each sub block's values follow those before it: after 4 main items, a first sub block with 3
    // items takes places 4 to 6. The place is kept as an offset because resize may move the
    // storage.
    const size_t at = measurements_.size();
    measurements_.resize(at + static_cast<size_t>(plan->itemCount()));
    if (!plan->readMergedBlock(sub.binary, true, measurements_.data() + at))
      return MergedRoad::BlockByBlock;
  }
  // The values lie main block first, then sub blocks in block order, which is the order in which
  // layoutFor lists the plans.
  record = MBRTVitalDataPlan::mergedRecord(*layout, std::move(fields), measurements_.data(),
                                           block.totalNo, block.ordinalNo);
  return MergedRoad::Built;
}

// Returns a record only when the main block and all its sub blocks went in. A nullopt with
// checkDataResult false means a failed check, with true a block that could not be decoded;
// reportBlocks treats the two differently.
std::optional<Dictionary> MBRTJlpVitalData::parseOneBlockVitalData(const MBRTJlpBlockData& block,
                                                                   bool& checkDataResult) {
  checkDataResult = true;
  {
    // A record is built once with every block's items (and its keys shared) where the plans
    // allow it.
    const MBRTVitalDataPlan* mainPlan = checkedPlan(block, checkDataResult);
    if (!mainPlan) {
      logErrorMBRTJlpVitalData("parseOneBlockVitalData", {"mainVitalData checkSumResult error."});
      return std::nullopt;
    }
    std::optional<Dictionary> record;
    switch (decodeMerged(block, *mainPlan, record, checkDataResult)) {
      case MergedRoad::Built:
        return record;
      case MergedRoad::SubCheckFailed:
        logErrorMBRTJlpVitalData("parseOneBlockVitalData", {"subVitalData checkSumResult error."});
        return std::nullopt;
      case MergedRoad::BlockByBlock:
        break;
    }
  }
  auto main = parseVitalData(&block, Value(), checkDataResult);
  if (!checkDataResult) {
    logErrorMBRTJlpVitalData("parseOneBlockVitalData", {"mainVitalData checkSumResult error."});
    return std::nullopt;
  }
  if (!main) {
    logErrorMBRTJlpVitalData("parseOneBlockVitalData", {"mainVitalData parse error."});
    return std::nullopt;
  }
  // Each sub block is merged into the record where it stands.
  for (const auto& subBlock : block.subBlocks) {
    const bool merged = mergeVitalData(subBlock, *main, checkDataResult);
    // The check result is looked at before merged, because a failed check also returns false and
    // would otherwise be logged as a parse error.
    if (!checkDataResult) {
      logErrorMBRTJlpVitalData("parseOneBlockVitalData", {"subVitalData checkSumResult error."});
      return std::nullopt;
    }
    if (!merged) {
      logErrorMBRTJlpVitalData("parseOneBlockVitalData", {"subVitalData parse error."});
      return std::nullopt;
    }
  }
  return main;
}

// The reference leads into the cache entry, which std::map keeps in place when other indexes are
// added. A later call for the same entry may replace the plan behind it.
const std::shared_ptr<const MBRTVitalDataPlan>& MBRTJlpVitalData::planFor(IndexChecks& checks,
                                                                          int64_t index) {
  // The generation is read before the plan: a change after it makes the next call ask again.
  const uint64_t generation = analyzer_->definitionGeneration();
  if (!checks.currentPlan || checks.planGeneration != generation) {
    checks.currentPlan = analyzer_->vitalDataPlan(index);
    checks.planGeneration = generation;
  }
  return checks.currentPlan;
}

int64_t MBRTJlpVitalData::sequenceNumber(int64_t index, const Data& readIndexBinary) {
  // The latest sequence number of an index is read once per read index and definition; only a
  // number that was found is kept (a failed reading logs each time, as before).
  IndexChecks& checks = indexChecks_[index];
  const auto& plan = planFor(checks, index);
  // Both the plan and the read index must match, so a changed definition or a different read index
  // leads to a new reading.
  if (checks.sequencePlan == plan && checks.sequenceIndex == readIndexBinary)
    return checks.sequence;
  const int64_t sequence = analyzer_->getSequenceNumber(index, readIndexBinary);
  if (sequence >= 0) {
    checks.sequencePlan = plan;
    checks.sequenceIndex = readIndexBinary;
    checks.sequence = sequence;
  }
  return sequence;
}

// mSerialID and mCommunicationStartTime are read here and have to be set before the batch; without
// a start time each record gets the current time.
void MBRTJlpVitalData::reportBlocks(const std::vector<MBRTJlpBlockData>& blocks,
                                    const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
                                    const Data& readIndexBinary,
                                    int64_t transferParameter,
                                    const Report& report) {
  ErrorInfo err(0);
  // The session keys' values, made once for all records of the batch.
  const Value serialId(mSerialID.value_or(""));
  // Each resume's user key, made once for the batch.
  std::vector<std::string> userKeys;
  userKeys.reserve(resumeInfos.size());
  // A null resume gets an empty placeholder, so that userKeys[i] keeps belonging to
  // resumeInfos[i].
  for (const auto& r : resumeInfos)
    userKeys.push_back(r ? std::to_string(r->getUserId()) : std::string());
  for (const auto& block : blocks) {
    bool ok = true;
    auto record = parseOneBlockVitalData(block, ok);
    // A failed check still goes on to the report, with an empty dictionary that receives the
    // session keys. An undecodable record ends at the continue below, before any resume is
    // touched.
    if (!ok) {
      logDebugMBRTJlpVitalData("reportBlocks", "ErrorCheckData");
      err = ErrorInfo(10);
    } else if (!record) {
      ++mLostVitalDataCount;
      logErrorMBRTJlpVitalData("reportBlocks",
                               {"vitalData parse error.", " lost:", mLostVitalDataCount});
      continue;
    }
    Dictionary d = ok && record ? std::move(*record) : Dictionary();
    Value startTime(mCommunicationStartTime ? *mCommunicationStartTime : platform::Clock::now());
    // The pointer leads into sessionKeys_, whose storage may move when a new user key is added, so
    // it is used at once and not kept.
    if (const auto* keys = d.size() == 1 ? sessionKeysFor(d.begin()->first) : nullptr) {
      // A record of one user: its key and the two session keys, shared for the user.
      std::vector<Value> values;
      values.reserve(3);
      // The values must stand in the order of the shared keys: user record, serialId,
      // communicationStartTime.
      values.push_back(std::move(*d.findForUpdate(d.begin()->first)));
      values.push_back(serialId);
      values.push_back(std::move(startTime));
      d = Dictionary::withKeys(*keys, std::move(values));
    } else {
      d.reserve(d.size() + 2);
      d.set("serialId", serialId);
      d.set("communicationStartTime", std::move(startTime));
    }

    std::shared_ptr<MBRTResume> copy;
    std::shared_ptr<MBRTResume> resume;
    const Value* userRecord = nullptr;
    // The first resume whose user key is in the dictionary wins. userRecord points into d, so d
    // must not change until the sequence number has been read from it.
    for (size_t i = 0; i < resumeInfos.size(); ++i) {
      if (resumeInfos[i] && (userRecord = d.find(userKeys[i]))) {
        resume = resumeInfos[i];
        break;
      }
    }
    if (resume) {
      int64_t ls = sequenceNumber(block.vitalDataIndexID, readIndexBinary);
      const Dictionary* fields = userRecord->asDictionary();
      const Value* sequenceNo = fields ? fields->find("sequenceNo") : nullptr;
      // Without a positive latest number and a numeric sequenceNo the resume stays where it is,
      // and the record is still reported.
      if (ls > 0 && sequenceNo && sequenceNo->isNumber())
        resume->updateResumeInfo(block.vitalDataIndexID, sequenceNo->unsignedLongLongValue(),
                                 static_cast<uint64_t>(ls), transferParameter);
      // Copied after the update, so the receiver gets a position that already includes this
      // record.
      copy = resume->documentCopy();
    } else if (ok) {
      MBRTDebugLog::w(kMBRTJlpVitalDataTag, "reportBlocks", DebugLog::KIND_MESSAGE,
                      {"resumeInfo is null. ", "resumeInfo:nil", ",userData:", Value(d)});
    }
    report(d, copy, err);
  }
}

// A null key set is stored as well, so a user key that equals a session key is not tried again.
const std::shared_ptr<const Dictionary::SharedKeys>* MBRTJlpVitalData::sessionKeysFor(
    std::string_view userKey) {
  for (const auto& [key, keys] : sessionKeys_)
    if (key == userKey)
      return keys ? &keys : nullptr;
  // None when the key is one of the session keys itself (setting it replaces it).
  sessionKeys_.emplace_back(
      std::string(userKey),
      Dictionary::shareKeys({std::string(userKey), "serialId", "communicationStartTime"}));
  const auto& keys = sessionKeys_.back().second;
  return keys ? &keys : nullptr;
}

// An index whose latest number cannot be read is skipped and keeps its position. Being const, the
// method asks the analyzer directly and leaves the cache of sequenceNumber alone.
void MBRTJlpVitalData::finishResumes(const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
                                     const Data& readIndexBinary) const {
  for (const auto& resume : resumeInfos) {
    if (!resume)
      continue;
    for (int64_t n : analyzer_->getVitalDataIndexIDs(resume->getUserId())) {
      int64_t ls = analyzer_->getSequenceNumber(n, readIndexBinary);
      if (ls < 0)
        continue;
      uint64_t m = analyzer_->getMaxSequenceNumber(n);
      // The number wraps after the highest one: with m = 100, 37 gives 38 and 100 gives 1. A
      // maximum of 0 yields -1, which avoids a division by zero.
      int64_t next = m == 0 ? -1 : static_cast<int64_t>(static_cast<uint64_t>(ls) % m) + 1;
      resume->setResumeInfo(n, kNextSequenceNo, Value(next));
      resume->clearSentSequenceNoList(n);
      logDebugMBRTJlpVitalData("finishResumes",
                               "set completed resumeInfo for userId=", resume->getUserId(),
                               ",nextSn=", next);
    }
  }
}

}  // namespace velmo
