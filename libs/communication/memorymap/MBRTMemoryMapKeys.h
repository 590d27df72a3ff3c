// MBRTMemoryMapKeys: the key texts of the four memory-map documents and of the file kinds, so that
// every part of the system names memory-map keys through one set of constants. Keys holding "%d",
// "%ld" or "%@" are patterns that take a number or a user key.
#pragma once

#include <array>

namespace velmo {

// File kinds of the memory-map documents, by file type 0 to 3.
inline constexpr std::array<const char*, 4> kFileTypeName = {
    "SettingReadIndex", "SettingWriteIndex", "VitalDataIndexes", "OtherInfo"};

inline constexpr const char* kDecompositionFormatKeyAddressOffset = "addressOffset";
inline constexpr const char* kDecompositionFormatKeyBitSize = "bitSize";
inline constexpr const char* kDecompositionFormatKeyByteOrder = "byteOrder";
inline constexpr const char* kDecompositionFormatKeyCaluculate = "calculate";
inline constexpr const char* kDecompositionFormatKeyCaluculateNum = "calculate%d";
inline constexpr const char* kDecompositionFormatKeyConvert = "convert";
inline constexpr const char* kDecompositionFormatKeyDataType = "dataType";
inline constexpr const char* kDecompositionFormatKeyDay = "day";
inline constexpr const char* kDecompositionFormatKeyDefaultCheck = "defaultCheck";
inline constexpr const char* kDecompositionFormatKeyDefaultValue = "defaultValue";
inline constexpr const char* kDecompositionFormatKeyDetailMeasurement = "detailMeasurement";
inline constexpr const char* kDecompositionFormatKeyDividedData = "dividedData";
inline constexpr const char* kDecompositionFormatKeyDividedDataRepeat = "dividedDataRepeat";
inline constexpr const char* kDecompositionFormatKeyDividedDetails = "dividedDetails";
inline constexpr const char* kDecompositionFormatKeyDividedDetailsRepeat = "dividedDetailsRepeat";
inline constexpr const char* kDecompositionFormatKeyDividedInterval = "dividedInterval";
inline constexpr const char* kDecompositionFormatKeyEndDate = "endDate";
inline constexpr const char* kDecompositionFormatKeyExponent = "exponent";
inline constexpr const char* kDecompositionFormatKeyFalse = "false";
inline constexpr const char* kDecompositionFormatKeyFormatVersion = "formatVersion";
inline constexpr const char* kDecompositionFormatKeyFunction = "function";
inline constexpr const char* kDecompositionFormatKeyGetNoTimeData = "getNoTimeData";
inline constexpr const char* kDecompositionFormatKeyHour = "hour";
inline constexpr const char* kDecompositionFormatKeyIf = "if";
inline constexpr const char* kDecompositionFormatKeyIndex = "index";
inline constexpr const char* kDecompositionFormatKeyLeftValue = "leftValue";
inline constexpr const char* kDecompositionFormatKeyLiteral = "literal";
inline constexpr const char* kDecompositionFormatKeyMaxValue = "maxValue";
inline constexpr const char* kDecompositionFormatKeyMeasurement = "measurement";
inline constexpr const char* kDecompositionFormatKeyMeasurementData = "measurementData";
inline constexpr const char* kDecompositionFormatKeyMeasurements = "measurements";
inline constexpr const char* kDecompositionFormatKeyMeasurements_addressStep = "addressStep";
inline constexpr const char* kDecompositionFormatKeyMeasurements_repeatTimes = "repeatTimes";
inline constexpr const char* kDecompositionFormatKeyMeasurements_value = "value";
inline constexpr const char* kDecompositionFormatKeyMetaData = "metaData";
inline constexpr const char* kDecompositionFormatKeyMinValue = "minValue";
inline constexpr const char* kDecompositionFormatKeyMinute = "minute";
inline constexpr const char* kDecompositionFormatKeyMonth = "month";
inline constexpr const char* kDecompositionFormatKeyOffsetStartDate = "offsetStartDate";
inline constexpr const char* kDecompositionFormatKeyOperation = "operation";
inline constexpr const char* kDecompositionFormatKeyOperationValue = "value";
inline constexpr const char* kDecompositionFormatKeyOutOfRangeAct = "outOfRangeAct";
inline constexpr const char* kDecompositionFormatKeyRelationalOperation = "relationalOperation";
inline constexpr const char* kDecompositionFormatKeyRepeatAddressStep = "addressStep";
inline constexpr const char* kDecompositionFormatKeyRepeatCount = "count";
inline constexpr const char* kDecompositionFormatKeyRepeatCountKey = "countKey";
inline constexpr const char* kDecompositionFormatKeyRepresentMeasurement = "representMeasurement";
inline constexpr const char* kDecompositionFormatKeyResolution = "resolution";
inline constexpr const char* kDecompositionFormatKeyRightValue = "rightValue";
inline constexpr const char* kDecompositionFormatKeySecond = "second";
inline constexpr const char* kDecompositionFormatKeySequenceNo = "sequenceNo";
inline constexpr const char* kDecompositionFormatKeySigned = "signed";
inline constexpr const char* kDecompositionFormatKeySize = "size";
inline constexpr const char* kDecompositionFormatKeyStartBit = "startBit";
inline constexpr const char* kDecompositionFormatKeyStartDate = "startDate";
inline constexpr const char* kDecompositionFormatKeySubBlockNum = "subBlockNum";
inline constexpr const char* kDecompositionFormatKeySumFlag = "sumFlag";
inline constexpr const char* kDecompositionFormatKeyTimeLength = "timeLength";
inline constexpr const char* kDecompositionFormatKeyTimeOffset = "timeOffset";
inline constexpr const char* kDecompositionFormatKeyTimeSlot = "timeSlot";
inline constexpr const char* kDecompositionFormatKeyTrue = "true";
inline constexpr const char* kDecompositionFormatKeyType = "type";
inline constexpr const char* kDecompositionFormatKeyUnit = "unit";
inline constexpr const char* kDecompositionFormatKeyUpdateOptionalBlocks = "updateOptionalBlocks";
inline constexpr const char* kDecompositionFormatKeyUpdateRequiredBlocks = "updateRequiredBlocks";
inline constexpr const char* kDecompositionFormatKeyUserID = "user%@";
inline constexpr const char* kDecompositionFormatKeyValue = "value";
inline constexpr const char* kDecompositionFormatKeyValueType = "valueType";
inline constexpr const char* kDecompositionFormatKeyVariable = "variable";
inline constexpr const char* kDecompositionFormatKeyVitalDataDependentID = "dependentID";
inline constexpr const char* kDecompositionFormatKeyVitalDataIndex = "vitalDataIndex%ld";
inline constexpr const char* kDecompositionFormatKeyVitalDataUserID = "userID";
inline constexpr const char* kDecompositionFormatKeyYear = "year";
inline constexpr const char* kOtherInfoKeyByteOrder = "byteOrder";
inline constexpr const char* kOtherInfoKeyIgnoreCheckSumBlocks = "ignoreCheckSumBlocks";
inline constexpr const char* kOtherInfoKeyReverseSendData = "reverseSendData";
inline constexpr const char* kOtherInfoKeyTimeUpdateRule = "timeUpdateRule";

}  // namespace velmo
