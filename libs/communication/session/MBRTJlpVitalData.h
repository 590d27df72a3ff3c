// The decoding side of a transfer of stored readings: it turns record blocks cut by the transfer
// coordinator into the vital-data dictionaries handed to the application, moves each user's
// resume information past the records delivered, and at the end moves every resume to the
// device's latest record.
//
// The vital-data dictionary holds exactly one user key ("%ld" of the user number) with the record
// dictionary (startDate, endDate, sequenceNo, totalNo, ordinalNo and one item dictionary per data
// type code), plus "serialId" and "communicationStartTime". A record that fails its check pattern
// is reported with the two session keys only and code 10; a record that passes its check but
// cannot be decoded is not reported: it is logged and counted as lost, and the resume still moves
// on with the records after it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/ErrorInfo.h"
#include "memorymap/MBRTVitalDataPlan.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "session/MBRTJlpTransferPlan.h"

namespace velmo {

class MBRTMemoryMapAnalyzer;
class MBRTResume;

class MBRTJlpVitalData {
 public:
  // One record for the application: the dictionary, a copy of its user's resume (or nullptr)
  // and the result of its check.
  using Report = std::function<
      void(const platform::Dictionary&, const std::shared_ptr<MBRTResume>&, const ErrorInfo&)>;

  explicit MBRTJlpVitalData(std::shared_ptr<MBRTMemoryMapAnalyzer> analyzer);

  // The last transferred sequence number of index n: the device setting's item "1011" of the
  // index's user when present and not negative, else the highest sequence number + 1.
  int64_t getLastSequenceNumber(int64_t index,
                                const std::optional<platform::Dictionary>& deviceSetting) const;

  std::optional<platform::Dictionary> parseVitalData(const MBRTJlpBlockData* block,
                                                     const platform::Value& margeData,
                                                     bool& checkDataResult);
  // The same with the merge dictionary handed over: a record is merged into it in place.
  std::optional<platform::Dictionary> parseVitalData(const MBRTJlpBlockData* block,
                                                     platform::Value&& margeData,
                                                     bool& checkDataResult);
  std::optional<platform::Dictionary> parseOneBlockVitalData(const MBRTJlpBlockData& block,
                                                             bool& checkDataResult);

  // Decodes the blocks in order and reports each record (see the class comment). Resumes whose
  // user has a record are moved past it.
  void reportBlocks(const std::vector<MBRTJlpBlockData>& blocks,
                    const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
                    const platform::Data& readIndexBinary,
                    int64_t transferParameter,
                    const Report& report);

  // Every resume's indexes move to the record after the device's latest one; sent lists clear.
  void finishResumes(const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
                     const platform::Data& readIndexBinary) const;

  // Session keys of every vital-data dictionary.
  std::optional<std::string> mSerialID;
  std::optional<platform::Date> mCommunicationStartTime;
  // Records whose blocks fail the SBCC check; they are still reported.
  bool mIsIllegalEquipment = false;
  int64_t mLostVitalDataCount = 0;
  // Told the bytes of a block that fails its check pattern.
  std::function<void(const platform::Data&)> checkSumTracking;

 private:
  std::shared_ptr<MBRTMemoryMapAnalyzer> analyzer_;
  // Per index: the plan the check pattern was read under, and the pattern.
  struct IndexChecks {
    // The index's current plan while the analyzer's definition generation is planGeneration.
    std::shared_ptr<const MBRTVitalDataPlan> currentPlan;
    uint64_t planGeneration = 0;
    std::shared_ptr<const MBRTVitalDataPlan> plan;
    int64_t pattern = 0;
    // The layout of a main record with its sub blocks merged in, for the plans in layoutPlans
    // (the main index's, then each sub block's); none when they merge block by block.
    std::vector<std::shared_ptr<const MBRTVitalDataPlan>> layoutPlans;
    std::shared_ptr<const MBRTVitalDataPlan::MergedLayout> layout;
    // The latest sequence number found in a read index under a plan.
    std::shared_ptr<const MBRTVitalDataPlan> sequencePlan;
    platform::Data sequenceIndex;
    int64_t sequence = -1;
  };
  int64_t sequenceNumber(int64_t index, const platform::Data& readIndexBinary);
  // owned: margeData itself, when it was handed over and may be merged into in place.
  std::optional<platform::Dictionary> parseVitalData(const MBRTJlpBlockData* block,
                                                     const platform::Value& margeData,
                                                     platform::Value* owned,
                                                     bool& checkDataResult);
  // How a main block with sub blocks was decoded in one go: built, stopped at a sub block that
  // failed its check (logged), or left to decoding block by block (nothing logged).
  enum class MergedRoad { Built, SubCheckFailed, BlockByBlock };
  // Reads the main block (already checked) and every sub block before the record is built once
  // (see MBRTVitalDataPlan::mergedRecord), when the plans give the same record that way.
  MergedRoad decodeMerged(const MBRTJlpBlockData& block,
                          const MBRTVitalDataPlan& mainPlan,
                          std::optional<platform::Dictionary>& record,
                          bool& checkDataResult);
  // The layout for a main block's plan and its sub blocks' plans (cached per main index).
  const MBRTVitalDataPlan::MergedLayout* layoutFor(const MBRTJlpBlockData& block);
  // The plan of the block's index once the block passed its checks (the failed check logged and
  // tracked), else nullptr.
  const MBRTVitalDataPlan* checkedPlan(const MBRTJlpBlockData& block, bool& checkDataResult);
  // Merges a sub block's record into records in place; false when it fails its check or cannot
  // be decoded (records then hold nothing of use).
  bool mergeVitalData(const MBRTJlpBlockData& block,
                      platform::Dictionary& records,
                      bool& checkDataResult);
  // The analyzer's plan of the index, asked for again only after its definition changed.
  const std::shared_ptr<const MBRTVitalDataPlan>& planFor(IndexChecks& checks, int64_t index);
  std::map<int64_t, IndexChecks> indexChecks_;
  // The keys of a reported record of one user: the user key and the two session keys (none
  // when the user key is a session key).
  const std::shared_ptr<const platform::Dictionary::SharedKeys>* sessionKeysFor(
      std::string_view userKey);
  std::vector<std::pair<std::string, std::shared_ptr<const platform::Dictionary::SharedKeys>>>
      sessionKeys_;
  // Room reused from record to record: the measurements read and the sub blocks' plans.
  std::vector<int64_t> measurements_;
  std::vector<std::shared_ptr<const MBRTVitalDataPlan>> blockPlans_;
};

}  // namespace velmo
