// Value maps: bit fields, conditions, constants, counters and the two calculation languages.
#include <cstdlib>
#include <string>

#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "memorymap/MBRTMemoryMapKeys.h"
#include "memorymap/MemoryMapSupport.h"

namespace velmo {

using platform::Data;
using platform::Value;
using namespace memorymap;

int64_t MBRTMemoryMapAnalyzer::readCounter(std::string_view name) const {
  std::lock_guard g(repeatLock_);
  Value v = repeatCountDictionary_.get(name);
  return v.isNumber() ? v.longLongValue() : 0;
}

namespace {
// The bit field of n bytes read in place (a field of a record is not copied out first).
int64_t bitField(const uint8_t* bytes,
                 size_t n,
                 uint64_t startBit,
                 uint64_t bitSize,
                 int64_t signedFlag,
                 int64_t byteOrder) {
  if (n == 0) {
    logError({"byteArray is null."});
    raise("getBitDataException");
  }
  if (n > 8) {
    logError({"field longer than 8 bytes: ", static_cast<uint64_t>(n)});
    raise("getBitDataException");
  }
  uint64_t x = 0;
  for (size_t i = 0; i < n; ++i) {
    // Byte order 0: the last byte is the least significant.
    uint8_t b = (byteOrder == 0 && n >= 2) ? bytes[n - 1 - i] : bytes[i];
    x |= uint64_t{b} << (8 * i);
  }
  if (startBit > 8 * n || bitSize > 8 * n - startBit) {
    logError({"bit size error."});
    raise("getBitDataException");
  }
  if (bitSize == 0)
    return 0;
  uint64_t field = x >> startBit;
  if (bitSize < 64)
    field &= (uint64_t{1} << bitSize) - 1;
  if (signedFlag == 1 && bitSize < 64 && ((field >> (bitSize - 1)) & 1))
    field |= ~((uint64_t{1} << bitSize) - 1);
  return static_cast<int64_t>(field);
}

}  // namespace

int64_t MBRTMemoryMapAnalyzer::getBitData(const Data& bytes,
                                          uint64_t startBit,
                                          uint64_t bitSize,
                                          int64_t signedFlag,
                                          int64_t byteOrder) {
  return bitField(bytes.bytes(), bytes.size(), startBit, bitSize, signedFlag, byteOrder);
}

int64_t MBRTMemoryMapAnalyzer::getValueFromByteData(const Value& info,
                                                    const Data& byteData,
                                                    int64_t addressOffset,
                                                    int64_t signedFlag) const {
  if (!info.isDictionary()) {
    logError({"decompositionInfo is null."});
    raise("decompositionInfoException");
  }
  const int32_t version = formatVersion();
  int64_t value = 0;
  if (info.contains(kDecompositionFormatKeyIf)) {
    try {
      Value ifMap = info[kDecompositionFormatKeyIf];
      int64_t left = getValueFromByteData(ifMap[kDecompositionFormatKeyLeftValue], byteData, 0, 0);
      int64_t right =
          getValueFromByteData(ifMap[kDecompositionFormatKeyRightValue], byteData, 0, 0);
      bool holds =
          getRelationalOperation(ifMap[kDecompositionFormatKeyRelationalOperation], left, right);
      value = getValueFromByteData(
          ifMap[holds ? kDecompositionFormatKeyTrue : kDecompositionFormatKeyFalse], byteData, 0,
          0);
    } catch (const platform::Exception& e) {
      logError(Value(e.name()), {e.reason()});
      raise("ifMapException");
    }
  } else if (version != 1 && info.contains(kDecompositionFormatKeyLiteral)) {
    auto literal = number(info, kDecompositionFormatKeyLiteral);
    if (!literal) {
      logError({"literal is not a number."});
      raise("literalException");
    }
    value = *literal;
  } else if (version != 1 && info.contains(kDecompositionFormatKeyVariable)) {
    auto name = text(info, kDecompositionFormatKeyVariable);
    if (!name) {
      logError({"variable is not a text."});
      raise("VariableException");
    }
    value = readCounter(*name);
  } else {
    int64_t offset = 0;
    if (info.contains(kDecompositionFormatKeyAddressOffset)) {
      auto a = number(info, kDecompositionFormatKeyAddressOffset);
      if (!a) {
        logError({"addressOffset is not a number."});
        raise("addressException");
      }
      offset = static_cast<int64_t>(static_cast<int32_t>(*a)) + addressOffset;
    }
    int64_t size = 1;
    if (info.contains(kDecompositionFormatKeySize)) {
      auto s = number(info, kDecompositionFormatKeySize);
      if (!s) {
        logError({"size is not a number."});
        raise("sizeException");
      }
      size = static_cast<int32_t>(*s);
    }
    int64_t end = offset + size;
    if (end < 0 || end > static_cast<int64_t>(byteData.size())) {
      logError({"size exception"});
      raise("sizeException");
    }
    int64_t startBit = 0;
    if (info.contains(kDecompositionFormatKeyStartBit)) {
      auto s = number(info, kDecompositionFormatKeyStartBit);
      if (!s) {
        logError({"startBit is not a number."});
        raise("startBitException");
      }
      startBit = static_cast<int32_t>(*s);
    }
    int64_t bitSize = 8 * size - startBit;
    if (info.contains(kDecompositionFormatKeyBitSize)) {
      auto b = number(info, kDecompositionFormatKeyBitSize);
      if (!b) {
        logError({"bitSize is not a number."});
        raise("bitSizeException");
      }
      bitSize = static_cast<int32_t>(*b);
    }
    if (offset < 0 || size < 0 || startBit < 0 || bitSize < 0) {
      logError({"address:", offset, ",size:", size, ",startBit:", startBit, ",bitSize", bitSize});
      raise("decompositionInfoException");
    }
    int64_t byteOrder = number(info, kDecompositionFormatKeyByteOrder).value_or(getByteOrder());
    int64_t flag = version == 1 ? signedFlag : number(info, kDecompositionFormatKeySigned, 0);
    try {
      value = bitField(byteData.bytes() + offset, static_cast<size_t>(size),
                       static_cast<uint64_t>(startBit), static_cast<uint64_t>(bitSize), flag,
                       byteOrder);
    } catch (const platform::Exception& e) {
      logError(Value(e.name()), {e.reason()});
      raise("getBitDataException");
    }
  }

  if (version == 1) {
    if (info.contains(kDecompositionFormatKeyFunction)) {
      try {
        value = getValueWithFunction(info[kDecompositionFormatKeyFunction], byteData, value);
      } catch (const platform::Exception& e) {
        logError(Value(e.name()), {e.reason()});
        raise("functionException");
      }
    }
  } else {
    if (info.contains(kDecompositionFormatKeyCaluculate)) {
      try {
        value =
            getValueWithCalculateMaps(info[kDecompositionFormatKeyCaluculate], byteData, value, 0);
      } catch (const platform::Exception& e) {
        logError(Value(e.name()), {e.reason()});
        raise("calculateException");
      }
    }
    Value convert = mapAt(info, kDecompositionFormatKeyConvert);
    if (convert) {
      auto replacement = text(convert, std::to_string(value));
      if (replacement) {
        auto t = truncateToInt64(std::strtod(replacement->c_str(), nullptr));
        if (t)
          value = *t;
      }
    }
  }
  return value;
}

int64_t MBRTMemoryMapAnalyzer::getValueFromByteDataAddressOffset(const Value& info,
                                                                 const Data& byteData,
                                                                 int64_t addressOffset) const {
  return getValueFromByteData(info, byteData, addressOffset, 1);
}

int64_t MBRTMemoryMapAnalyzer::getValueFromByteDataDataType(const Value& info,
                                                            const Data& byteData,
                                                            int64_t dataType) const {
  bool isSigned = dataType == 0 || dataType == 2 || dataType == 4 || dataType == 6;
  return getValueFromByteData(info, byteData, 0, isSigned ? 1 : 0);
}

int64_t MBRTMemoryMapAnalyzer::getValueWithFunction(const Value& functionMap,
                                                    const Data& byteData,
                                                    int64_t leftValue) const {
  int64_t value = leftValue;
  for (int n = 0;; ++n) {
    Value step = mapAt(functionMap, "calculate" + std::to_string(n));
    if (!step)
      break;
    int64_t op = 0;
    int64_t right = 0;
    try {
      auto o = number(step, kDecompositionFormatKeyOperation);
      if (!o)
        raise("illegalArgumentException");
      op = *o;
      if (step.contains(kDecompositionFormatKeyRightValue)) {
        Value rv = step[kDecompositionFormatKeyRightValue];
        if (!rv.isDictionary())
          raise("illegalArgumentException");
        right = getValueFromByteDataDataType(rv[kDecompositionFormatKeyValue], byteData,
                                             number(rv, kDecompositionFormatKeyDataType, 4));
      } else {
        auto r = number(step, kDecompositionFormatKeyOperationValue);
        if (!r)
          raise("illegalArgumentException");
        right = *r;
      }
    } catch (const platform::Exception& e) {
      logError(Value(e.name()), {e.reason()});
      raise("getIntegerException");
    }
    if (op < 0 || op > 4) {
      logError({"get rightValue error."});
      raise("getRightValueException");
    }
    if (right == 0 && op == 4)
      continue;  // a remainder by zero keeps the value
    auto result = applyOperation(op, value, right);
    if (!result) {
      logError({"rightValue is illegal"});
      raise("divByZeroException");
    }
    value = *result;
  }
  return value;
}

int64_t MBRTMemoryMapAnalyzer::getValueWithCalculateMaps(const Value& maps,
                                                         const Data& byteData,
                                                         int64_t leftValue,
                                                         int32_t addressOffset) const {
  const platform::Array* list = maps.asArray();
  if (list == nullptr) {
    logError({"calculateMaps is null."});
    raise("illegalArgumentException");
  }
  int64_t value = leftValue;
  for (const Value& step : *list) {
    if (!step.isDictionary()) {
      logError({"calculateMap is null."});
      raise("getValueException");
    }
    value = getValueWithCalculateMap(step, byteData, value, addressOffset);
  }
  return value;
}

int64_t MBRTMemoryMapAnalyzer::getValueWithCalculateMap(const Value& step,
                                                        const Data& byteData,
                                                        int64_t leftValue,
                                                        int32_t addressOffset) const {
  if (!step.isDictionary()) {
    logError({"calculateMap is null."});
    raise("illegalArgumentException");
  }
  auto op = number(step, kDecompositionFormatKeyOperation);
  if (!op) {
    logError({"operation is not a number."});
    raise("getOperationException");
  }
  Value rv = mapAt(step, kDecompositionFormatKeyRightValue);
  if (!rv) {
    logError({"rightValueMap is null."});
    raise("getRightValueException");
  }
  int64_t right = getValueFromByteDataAddressOffset(rv, byteData, addressOffset);
  if (*op < 0 || *op > 4) {
    logError({"get rightValue error."});
    raise("getOperationException");
  }
  auto result = applyOperation(*op, leftValue, right);
  if (!result) {
    logError({"get rightValue is illegal"});
    raise("divByZeroException");
  }
  return *result;
}

bool MBRTMemoryMapAnalyzer::getRelationalOperation(const Value& operation, int64_t l, int64_t r) {
  if (!operation.isString()) {
    logError({"operationStr is null."});
    raise("relationalOperationException");
  }
  const std::string& op = *operation.asString();
  if (op == "==")
    return l == r;
  if (op == "!=")
    return l != r;
  if (op == "<")
    return l < r;
  if (op == "<=")
    return l <= r;
  if (op == ">")
    return l > r;
  if (op == ">=")
    return l >= r;
  logError({"relationalOperation is outside the definition"});
  raise("relationalOperationException");
}

std::optional<std::string> MBRTMemoryMapAnalyzer::getUnitFromByteData(const Value& info,
                                                                      const Data& byteData) const {
  if (!info.isDictionary()) {
    logError({"decompositionInfo is null."});
    raise("decompositionInfoException");
  }
  int64_t offset = 0;
  if (info.contains(kDecompositionFormatKeyAddressOffset)) {
    auto a = number(info, kDecompositionFormatKeyAddressOffset);
    if (!a)
      raise("addressException");
    offset = static_cast<int32_t>(*a);
  }
  int64_t size = 1;
  if (info.contains(kDecompositionFormatKeySize)) {
    auto s = number(info, kDecompositionFormatKeySize);
    if (!s)
      raise("sizeException");
    size = static_cast<int32_t>(*s);
  }
  if (offset + size < 0 || offset + size > static_cast<int64_t>(byteData.size())) {
    logError({"size"});
    raise("sizeException");
  }
  int64_t startBit = 0;
  if (info.contains(kDecompositionFormatKeyStartBit)) {
    auto s = number(info, kDecompositionFormatKeyStartBit);
    if (!s)
      raise("startBitException");
    startBit = static_cast<int32_t>(*s);
  }
  int64_t bitSize = 8 * size - startBit;
  if (info.contains(kDecompositionFormatKeyBitSize)) {
    auto b = number(info, kDecompositionFormatKeyBitSize);
    if (!b)
      raise("bitSizeException");
    bitSize = static_cast<int32_t>(*b);
  }
  if (offset < 0 || size < 0 || startBit < 0 || bitSize < 0) {
    logError({"address:", offset, ",size:", size, ",startBit:", startBit, ",bitSize", bitSize});
    raise("decompositionInfoException");
  }
  int64_t byteOrder = number(info, kDecompositionFormatKeyByteOrder).value_or(getByteOrder());
  Data field(byteData.bytes() + offset, static_cast<size_t>(size));
  int64_t value = 0;
  try {
    value = getBitData(field, static_cast<uint64_t>(startBit), static_cast<uint64_t>(bitSize), 0,
                       byteOrder);
  } catch (const platform::Exception& e) {
    logError(Value(e.name()), {e.reason()});
    raise("getBitDataException");
  }
  Value convert = mapAt(info, kDecompositionFormatKeyConvert);
  if (!convert)
    return std::nullopt;
  return text(convert, std::to_string(value));
}

}  // namespace velmo
