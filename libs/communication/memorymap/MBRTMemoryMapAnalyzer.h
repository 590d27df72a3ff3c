// MBRTMemoryMapAnalyzer: the interpreter of a device's memory for the proprietary-mode session. It
// holds the device's equipment definition (its "memory_map" section) and the four memory-map
// documents, and answers with checks, counters, settings, record dictionaries and byte images to
// write back. It never talks to the device itself.
//
// Device data is never trusted: every read of index, block or record bytes is bounds-checked, and
// a definition that cannot be honoured (fields over 8 bytes, bit sizes over 64, a resolution of 0,
// blocks outside the index, a ring whose maximum is below its minimum) is refused with the
// operation's error instead of being used.
//
// Value reading raises named errors (platform::Exception whose name and reason are the error's
// name, such as "sizeException"); the record, date and setting operations catch them, log them and
// fail softly. Documents are read under a recursive lock; the parity state and the repeat counters
// are changed only from the session's serial queue.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/ErrorInfo.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace velmo {

class MBRTVitalDataPlan;

class MBRTMemoryMapAnalyzer {
 public:
  // Result codes of the analyzer.
  static constexpr int64_t RESULT_SUCCESS = 0;
  static constexpr int64_t RESULT_NO_DATA = 2;
  static constexpr int64_t RESULT_INDEX_SIZE = 9;
  static constexpr int64_t RESULT_CHECK_SUM = 10;
  static constexpr int64_t RESULT_SET_VALUE = 11;
  static constexpr int64_t RESULT_DEFINITION = 12;
  static constexpr int64_t RESULT_CONVERT = 13;
  static constexpr int64_t RESULT_NO_MEMORY_MAP = 15;
  static constexpr int64_t RESULT_SBCC = 17;

  MBRTMemoryMapAnalyzer();

  // ---- fields ----
  std::optional<platform::Data> productIndex() const { return productIndex_; }
  void setProductIndex(std::optional<platform::Data> v) { productIndex_ = std::move(v); }
  platform::Dictionary equipmentDefinition() const;
  platform::Value settingReadIndexConvertFormat() const;
  platform::Value settingWriteIndexConvertFormat() const;
  platform::Value vitalDataIndexesConvertFormat() const;
  platform::Value otherInfo() const;
  int32_t formatVersion() const;
  void setFormatVersion(int32_t v);
  int64_t parityError() const { return parityError_; }
  void setParityError(int64_t v) { parityError_ = v; }
  const std::string& parityErrorBinary() const { return parityErrorBinary_; }
  void setParityErrorBinary(std::string v) { parityErrorBinary_ = std::move(v); }
  // The repeat counters published while records are decoded.
  platform::Dictionary repeatCountDictionary() const;

  // ---- loading ----
  void setConvertFormatWithEquipmentName(std::string_view equipmentName);
  void setConvertFormatWithFolderPath(std::string_view folderPath);
  bool setEquipmentDefinitionInfoWithDictionary(const platform::Value& dictionary);
  bool setSettingReadIndexConvertFormatInfoWithDictionary(const platform::Value& dictionary);
  bool setSettingWriteIndexConvertFormatInfoWithDictionary(const platform::Value& dictionary);
  bool setVitalDataIndexesConvertFormatInfoWithDictionary(const platform::Value& dictionary);
  bool setOtherInfoWithDictionary(const platform::Value& dictionary);
  bool isReady() const;

  // ---- queries of the loaded definitions ----
  // The "memory_map" section, or absent.
  platform::Value getMemoryMap() const;
  int64_t getByteOrder() const;
  int64_t getReverseInfo() const;
  platform::Value getUpdateRequiredBlocks() const;
  platform::Value getUpdateOptionalBlocks() const;

  // ---- helpers ----
  static bool isDigitString(std::string_view text);
  static bool isDigitStringCallFromID(const platform::Value& object);
  static ErrorInfo makeErrorInfo(int64_t code, std::optional<std::string_view> debugLogMessage);
  static std::optional<platform::Date> convertFromNSStringToNSDate(std::string_view text);
  // Whether convertFromNSStringToNSDate gives a date for text ("yyyyMMddHHmmss" naming a real
  // local time), answered without the calendar where the zone's offset settles it.
  static bool isRealLocalTime(std::string_view text);
  // Whether text ("yyyyMMddHHmmss") names a day the calendar has and a time of day within it,
  // whether or not the local clocks showed that time (a day is still a day where they went
  // forward at midnight).
  static bool isCalendarDateTime(std::string_view text);
  static std::string convertFromNSDateToNSString(platform::Date date);
  static std::optional<std::string> binaryToHex(std::string_view binary);
  static std::optional<std::string> hexToBinary(std::string_view hex);

  // ---- bit layouts, pointer fields and parity ----
  static uint32_t createBitMask(std::string_view bitLayout, char bitType);
  static uint32_t createUseBitMask(std::string_view bitLayout);
  // -1 for missing data, a size outside 1..8 or a field beyond the data.
  int64_t getDataPointerWithByteData(const platform::Data* byteData,
                                     int64_t pointerByteSize,
                                     int64_t address) const;
  static int64_t getParityRule(std::string_view bitLayout);
  void checkParity(std::string_view bitLayout, int64_t address, const platform::Data& binary);
  int64_t getNumOfSetting(std::string_view keyPattern) const;
  void checkParityInReadIndexDataPointer(const platform::Data& readIndex);
  void checkParityInReadIndexUnsendPointer(const platform::Data& readIndex);
  void checkParityInReadIndex(const platform::Data& readIndex);
  uint64_t getUnsetCleaerValue(uint64_t value, std::string_view bitLayout) const;
  int64_t getParityError() const { return parityError_; }
  void clearParityError() { parityError_ = 0; }
  const std::string& getParityErrorBinary() const { return parityErrorBinary_; }
  void clearParityErrorBinary() { parityErrorBinary_.clear(); }

  // ---- value maps (raise named errors) ----
  int64_t getValueFromByteData(const platform::Value& decompositionInfo,
                               const platform::Data& byteData,
                               int64_t addressOffset,
                               int64_t signedFlag) const;
  // Read with signed flag 1.
  int64_t getValueFromByteDataAddressOffset(const platform::Value& decompositionInfo,
                                            const platform::Data& byteData,
                                            int64_t addressOffset) const;
  // Read at offset 0 with the signedness of the data type (0, 2, 4, 6 signed).
  int64_t getValueFromByteDataDataType(const platform::Value& decompositionInfo,
                                       const platform::Data& byteData,
                                       int64_t dataType) const;
  static int64_t getBitData(const platform::Data& bytes,
                            uint64_t startBit,
                            uint64_t bitSize,
                            int64_t signedFlag,
                            int64_t byteOrder);
  int64_t getValueWithFunction(const platform::Value& functionMap,
                               const platform::Data& byteData,
                               int64_t leftValue) const;
  int64_t getValueWithCalculateMaps(const platform::Value& calculateMaps,
                                    const platform::Data& byteData,
                                    int64_t leftValue,
                                    int32_t addressOffset) const;
  int64_t getValueWithCalculateMap(const platform::Value& calculateMap,
                                   const platform::Data& byteData,
                                   int64_t leftValue,
                                   int32_t addressOffset) const;
  static bool getRelationalOperation(const platform::Value& operation,
                                     int64_t leftValue,
                                     int64_t rightValue);
  std::optional<std::string> getUnitFromByteData(const platform::Value& decompositionInfo,
                                                 const platform::Data& byteData) const;

  // ---- setting values ----
  std::optional<platform::Dictionary> getSettingInfo(const platform::Value& settingMaps,
                                                     const platform::Data* byteData) const;
  ErrorInfo setValueToByteData(double value,
                               const platform::Value& map,
                               platform::Data* byteData) const;

  // ---- block checks and dates ----
  bool checkSum(const platform::Data* byteData) const;
  bool checkData(const platform::Data* byteData, int32_t subBlockNum, int64_t checkPattern) const;
  bool checkSBCC(const platform::Data* byteData) const;
  bool checkSBCC(const platform::Data* byteData, int32_t subBlockNum) const;
  std::optional<platform::Date> getDateFromByteData(const platform::Value& dateMap,
                                                    const platform::Data& byteData) const;
  ErrorInfo setDateToByteData(std::optional<platform::Date> date,
                              const platform::Value& dateDic,
                              platform::Data* byteData) const;

  // ---- setting read index ----
  ErrorInfo checkSettingReadIndex(const platform::Data* readIndex);
  platform::Dictionary parseSettingInfoIndex(const platform::Data* readIndex) const;

  // ---- setting write index ----
  ErrorInfo setSettingInfoWriteIndex(platform::Data* byteData,
                                     const platform::Value& equipmentSetting) const;
  ErrorInfo setSettingInfoWriteIndexCheckSum(platform::Data* byteData) const;
  ErrorInfo setSettingInfoWriteIndexUnsend(platform::Data* byteData,
                                           const std::vector<int64_t>& userIds,
                                           std::optional<uint64_t> unSentNum) const;
  ErrorInfo setSettingInfoWriteIndexUnsendWithMainVitalDataIndex(
      int64_t mainVitalDataIndex,
      platform::Data* byteData,
      std::optional<uint64_t> unSentNum) const;
  ErrorInfo setSettingInfoWriteIndexUnsendWithVitalDataIndexID(
      int64_t vitalDataIndexID,
      std::span<uint8_t> byteData,
      std::optional<uint64_t> unSnetNum) const;

  // ---- vital-data indexes, pointers and counters ----
  bool isMainVitalDataIndex(int64_t index) const;
  int64_t getMainVitalDataIndex(int64_t index) const;
  bool isSubVitalIndex(int64_t index) const;
  int64_t getUserID(int64_t index) const;
  std::vector<int64_t> getVitalDataIndexIDs(int64_t userId) const;
  std::vector<int64_t> getSubVitalDataIndexIDs(int64_t mainIndex) const;
  int64_t getSubBlockNumWithVitalDataIndexID(int64_t index) const;
  int64_t getRatioOfVitalDataNum(int64_t index) const;
  std::optional<int64_t> getDataPointerLatestPosCorrection(int64_t index) const;
  int64_t getDataPointer(int64_t index, const platform::Data& byteData) const;
  bool getRecordDataFullFlag(int64_t index, const platform::Data& byteData) const;
  int64_t getUnsendNum(int64_t index, const platform::Data& byteData) const;
  int64_t getUnsendNum(int64_t index, const platform::Data& byteData, bool latestDataFlag) const;
  int64_t getSequenceNumber(int64_t index, const platform::Data& byteData) const;
  uint64_t getMaxSequenceNumber(int64_t index) const;

  // ---- device time update rule: 0 set, 1 do not set, 2 within tolerance ----
  int64_t canUpdateDateRule(const platform::Value& newSetting,
                            const platform::Value& deviceSetting,
                            int64_t elapseTime) const;

  // ---- record metadata and divided data ----
  std::optional<platform::Array> parseMetaDataWithMaps(const platform::Value& metaDataMaps,
                                                       const platform::Data& byteData,
                                                       std::optional<std::string> startDate,
                                                       const platform::Value& margeData);
  std::optional<platform::Dictionary> parseMetaDataWithMap(const platform::Value& metaDataMap,
                                                           const platform::Data& byteData,
                                                           std::optional<std::string> startDate);
  std::optional<platform::Array> parseDividedDataWithMaps(const platform::Value& dividedDataMaps,
                                                          const platform::Data& byteData,
                                                          const platform::Value& repeatMap,
                                                          int64_t timeSlot);
  std::optional<platform::Dictionary> parseDividedDataWithMap(const platform::Value& dividedDataMap,
                                                              const platform::Data& byteData,
                                                              int64_t addressOffset,
                                                              int64_t timeSlot);
  std::optional<platform::Array> parseDividedDetailWithMaps(const platform::Value& detailMaps,
                                                            const platform::Data& byteData,
                                                            const platform::Value& repeatMap,
                                                            int64_t addressOffset,
                                                            int64_t timeSlot);
  std::optional<platform::Dictionary> parseDividedDetailWithMap(const platform::Value& detailMap,
                                                                const platform::Data& byteData,
                                                                int64_t addressOffset,
                                                                int64_t timeSlot);

  // ---- vital-data records ----
  // The decoding plan of index n for the current definition, compiled on first use and again
  // after the definition changed.
  std::shared_ptr<const MBRTVitalDataPlan> vitalDataPlan(int64_t n) const;
  // A number that changes whenever something a plan is compiled from may have changed (the
  // format version, the vital-data format, the other information, the equipment definition).
  // A plan fetched after reading a number stays the current one while the number is the same.
  uint64_t definitionGeneration() const {
    return definitionGeneration_.load(std::memory_order_acquire);
  }
  std::optional<platform::Dictionary> parseVitalDataWithVitalDataIndexID(
      int64_t vitalDataIndexID,
      const platform::Data& byteData,
      const platform::Value& margeData,
      int64_t totalNo,
      int64_t ordinalNo);
  // A record's date map read as "yyyyMMddHHmmss"; nothing when a required field is missing or
  // cannot be read, or the fields name no day and time of day (isCalendarDateTime: a record keeps
  // the time its device's clock showed, even one the local clocks skipped that night).
  std::optional<std::string> getRecordDateTextFromByteData(const platform::Value& dateMap,
                                                           const platform::Data& byteData) const;
  // The same without the index's plan: every map read where it is used.
  std::optional<platform::Dictionary> parseVitalDataWithoutPlan(int64_t vitalDataIndexID,
                                                                const platform::Data& byteData,
                                                                const platform::Value& margeData,
                                                                int64_t totalNo,
                                                                int64_t ordinalNo);
  std::optional<platform::Dictionary> parseVitalDataWithMap(const platform::Value& indexMap,
                                                            const platform::Data& byteData,
                                                            const platform::Value& margeData);
  std::optional<platform::Dictionary> parseIndexesDataWithMap(const platform::Value& indexesMap,
                                                              const platform::Data& byteData,
                                                              std::optional<std::string> startDate,
                                                              int64_t sequenceNo,
                                                              const platform::Value& margeData);
  std::optional<platform::Dictionary> parseIndexDataWithMap(const platform::Value& indexMap,
                                                            const platform::Data& byteData,
                                                            std::optional<std::string> startDate,
                                                            int64_t sequenceNo,
                                                            const platform::Value& margeData);
  std::optional<platform::Dictionary> parseMeasurementValueWithMap(
      const platform::Value& measurementMap,
      const platform::Data& byteData) const;
  std::optional<platform::Array> parseMeasurementsValueWithMap(
      const platform::Value& parseMap,
      const platform::Data& byteData) const;

 private:
  friend class MBRTVitalDataPlan;
  // A "memory_map" entry as a number: present, a digit string and within 64 bits.
  std::optional<int64_t> memoryMapNumber(const platform::Value& memoryMap,
                                         std::string_view key) const;
  static std::string fillIndex(std::string_view pattern, int64_t n);
  platform::Value vitalDataIndexMap(int64_t index) const;
  // Common check of a write image; on failure the result carries the code.
  struct ImageLayout {
    int64_t blockNum = 0;
    int64_t pointerSize = 0;
    int64_t wordSize = 2;
  };
  ErrorInfo writeUnsendForMain(int64_t main,
                               platform::Data& image,
                               std::optional<uint64_t> unSentNum) const;
  std::optional<ErrorInfo> checkWriteImage(const platform::Data* image,
                                           ImageLayout& layout,
                                           bool settingsForm) const;
  int64_t readCounter(std::string_view name) const;
  // The date of a date map as its text "yyyyMMddHHmmss", when the fields name a real local time:
  // the same text that formatting the date would give, without formatting it again.
  std::optional<std::string> getDateTextFromByteData(const platform::Value& dateMap,
                                                     const platform::Data& byteData) const;
  // The fields of a date map as the text "yyyyMMddHHmmss", unchecked; nothing when a required
  // field is missing or cannot be read.
  std::optional<std::string> getDateFieldsTextFromByteData(const platform::Value& dateMap,
                                                           const platform::Data& byteData) const;
  // Writes year, month, day, hour, minute and second into the fields of a date map.
  ErrorInfo setDateFieldsToByteData(const int64_t (&fields)[6],
                                    const platform::Value& dateDic,
                                    platform::Data* byteData) const;

  // Called after every change of what definitionGeneration covers.
  void definitionChanged() { definitionGeneration_.fetch_add(1, std::memory_order_acq_rel); }

  std::optional<platform::Data> productIndex_;
  std::atomic<uint64_t> definitionGeneration_{0};
  mutable std::recursive_mutex lock_;
  mutable std::recursive_mutex equipmentLock_;
  mutable std::recursive_mutex repeatLock_;
  mutable std::mutex planLock_;
  mutable std::map<int64_t, std::shared_ptr<const MBRTVitalDataPlan>> plans_;
  platform::Dictionary equipmentDefinition_;
  platform::Value settingReadIndexConvertFormat_;
  platform::Value settingWriteIndexConvertFormat_;
  platform::Value vitalDataIndexesConvertFormat_;
  platform::Value otherInfo_;
  int32_t formatVersion_ = 1;
  platform::Dictionary repeatCountDictionary_;
  int64_t parityError_ = 0;
  std::string parityErrorBinary_;
};

}  // namespace velmo
