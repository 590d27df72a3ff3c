#include "session/MBRTJlpAccessCommands.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/TimeZone.h"
#include "session/MBRTJlpDefinition.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/DictionaryExtention.h"
#include "util/MBRTDebugLog.h"
#include "util/QMVDataConvert.h"
#include "util/QMVEquipmentData.h"
#include "util/QMVUnitConvert.h"

namespace velmo {

using platform::Data;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kMBRTJlpAccessCommandsTag = "MBRTJlpDevice";
constexpr uint32_t kMBRTJlpAccessCommandsAddressLimit = 0x100000;
constexpr uint8_t kCrcRequest = 0x80;
constexpr uint8_t kCrcEndId = 0x82;
constexpr uint8_t kSettingReflectionResult = 0xE8;

void logErrorMBRTJlpAccessCommands(std::string_view method, LogMessage message) {
  MBRTDebugLog::e(kMBRTJlpAccessCommandsTag, method, DebugLog::KIND_MESSAGE, message);
}

Value dataOrNil(const std::optional<Data>& d) {
  return d ? Value(d->hex()) : Value("nil");
}

// Three address bytes, most significant first.
Data addressBytes(uint32_t address) {
  return Data{static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
              static_cast<uint8_t>(address)};
}

// The integer value of a text as the platform's string reads it: its leading decimal number,
// 0 when there is none.
int64_t leadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    negative = text[i++] == '-';
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v > 1'000'000'000'000LL)
      break;
    v = v * 10 + (text[i] - '0');
  }
  return negative ? -v : v;
}

// Year, month and day of a date of birth given as "yyyyMMddHHmmss". The text is read in the
// phone's time zone; a text whose wall time that zone skipped (a midnight on the day its clocks
// went forward) still names its calendar day, which is read where no time is skipped.
std::optional<platform::DateComponents> birthDayFields(const std::string& text) {
  using C = platform::Calendar::Component;
  if (auto local = QMVDataConvert::convertStringToDate(text))
    return platform::Calendar::current().dateComponents({C::year, C::month, C::day}, *local);
  platform::DateFormatter gmt;
  gmt.setLocale(platform::Locale("en_US_POSIX"));
  gmt.setTimeZone(platform::TimeZone::gmt());
  gmt.setDateFormat("yyyyMMddHHmmss");
  auto day = gmt.date(text);
  if (!day)
    return std::nullopt;
  return platform::Calendar(platform::TimeZone::gmt(), platform::Locale("en_US_POSIX"))
      .dateComponents({C::year, C::month, C::day}, *day);
}

}  // namespace

double MBRTJlpAccessCommands::timeout(std::string_view section, double defaultValue) const {
  return MBRTJlpDefinition::getJlCommandSendTimeout(host_.jlpParameter(), section, defaultValue);
}

int64_t MBRTJlpAccessCommands::retryCount() const {
  Value v = host_.jlpModelSection()["mbrtJlCommandSendRetryCount"];
  return v.isNumber() ? v.longLongValue() : 0;
}

std::shared_ptr<ZKMJLCommand> MBRTJlpAccessCommands::newJlCommand(std::string_view section,
                                                                  double defaultValue) const {
  return std::make_shared<ZKMJLCommand>(timeout(section, defaultValue), retryCount());
}

std::shared_ptr<ZKMSysCommand> MBRTJlpAccessCommands::newSysCommand(std::string_view section,
                                                                    double defaultValue) const {
  return std::make_shared<ZKMSysCommand>(timeout(section, defaultValue), retryCount());
}

std::shared_ptr<ZKMJLCommand> MBRTJlpAccessCommands::createAccessStartCommand() {
  auto command = newJlCommand("func_GETPRODUCTINDEX_command",
                              static_cast<double>(ZKMJLCommand::ACCESS_START_TIMEOUT_DEFAULT()));
  command->reqCommandPacketData = ZKMJLCommand::createAccessStart(true);
  return command;
}

std::shared_ptr<ZKMJLCommand> MBRTJlpAccessCommands::createSingleAccessReadCommand(uint32_t address,
                                                                                   int64_t size) {
  // A size must fit its one byte: negative sizes are refused like sizes above 255.
  if (size > 255 || size < 0 || address >= kMBRTJlpAccessCommandsAddressLimit) {
    logErrorMBRTJlpAccessCommands(
        "createSingleAccessReadCommand",
        {"illegal argument.", " address:", uint64_t{address}, " ,size:", size});
    return nullptr;
  }
  MBRTDebugLog::d(kMBRTJlpAccessCommandsTag, "createSingleAccessReadCommand",
                  DebugLog::KIND_MESSAGE, {"address:", uint64_t{address}, " ,size:", size});
  auto command = newJlCommand("func_READMEMORYAREA_command",
                              static_cast<double>(ZKMJLCommand::SINGLE_READ_TIMEOUT_DEFAULT()));
  auto frame = ZKMJLCommand::createSingleAccess(addressBytes(address), std::nullopt,
                                                Data{static_cast<uint8_t>(size)}, true);
  if (!frame)
    return nullptr;
  command->reqCommandPacketData = frame;
  return command;
}

std::shared_ptr<ZKMJLCommand> MBRTJlpAccessCommands::createSingleAccessWriteCommand(
    uint32_t address,
    int64_t size,
    const std::optional<Data>& writeData) {
  if (size > 255 || size < 0 || address >= kMBRTJlpAccessCommandsAddressLimit || !writeData) {
    logErrorMBRTJlpAccessCommands("createSingleAccessWriteCommand",
                                  {"illegal argument.", " address:", uint64_t{address},
                                   " ,size:", size, "writeData:", dataOrNil(writeData)});
    return nullptr;
  }
  MBRTDebugLog::d(kMBRTJlpAccessCommandsTag, "createSingleAccessWriteCommand",
                  DebugLog::KIND_MESSAGE, {"address:", uint64_t{address}, " ,size:", size});
  auto command = newJlCommand("func_WRITEMEMORYAREA_command",
                              static_cast<double>(ZKMJLCommand::SINGLE_WRITE_TIMEOUT_DEFAULT()));
  auto frame = ZKMJLCommand::createSingleAccess(addressBytes(address), writeData,
                                                Data{static_cast<uint8_t>(size)}, false);
  if (!frame)
    return nullptr;
  command->reqCommandPacketData = frame;
  return command;
}

std::shared_ptr<ZKMJLCommand> MBRTJlpAccessCommands::createAccessEndCommand(bool success,
                                                                            bool enableBuzzer) {
  if (success) {
    auto command = newJlCommand("func_ENDOK_command",
                                static_cast<double>(ZKMJLCommand::ACCESS_END_OK_TIMEOUT_DEFAULT()));
    command->reqCommandPacketData = ZKMJLCommand::createAccessEnd(enableBuzzer);
    return command;
  }
  auto command = newJlCommand("func_ENDERR_command",
                              static_cast<double>(ZKMJLCommand::ACCESS_END_NG_TIMEOUT_DEFAULT()));
  command->reqCommandPacketData = ZKMJLCommand::createAccessEndError(enableBuzzer);
  return command;
}

std::shared_ptr<ZKMJLCommand> MBRTJlpAccessCommands::createTaskCommand(
    const std::optional<Data>& task) {
  if (!task || task->empty()) {
    logErrorMBRTJlpAccessCommands("createTaskCommand", {"taskCommand binary is null."});
    return nullptr;
  }
  auto command = newJlCommand("func_SINGLE_TASK_command",
                              static_cast<double>(ZKMJLCommand::TASK_COMMAND_TIMEOUT_DEFAULT()));
  command->reqCommandPacketData = task;
  return command;
}

std::shared_ptr<ZKMJLCommand> MBRTJlpAccessCommands::createTaskCommandForReadMeasurement() {
  auto command = newJlCommand("func_SINGLE_TASK_command",
                              static_cast<double>(ZKMJLCommand::TASK_COMMAND_TIMEOUT_DEFAULT()));
  if (MBRTJlpDefinition::getDataTransferMode(host_.jlpReadDeviceSetting()) != 1)
    return nullptr;
  ErrorInfo result = setBodyCompositionCalculate(*command);
  if (!result.isSuccess()) {
    if (result.errorCode() != RESULT_NO_VALUE)
      host_.jlpPostCommunicateError(result);
    return nullptr;
  }
  return command;
}

std::shared_ptr<ZKMSysCommand> MBRTJlpAccessCommands::createAccessStartBleValueCommand() {
  auto command =
      newSysCommand("func_ACCESS_START_BLE_VALUE_command",
                    static_cast<double>(ZKMSysCommand::ACCESS_START_BLE_VALUE_TIMEOUT_DEFAULT()));
  command->reqSysCommandPacketData = ZKMSysCommand::createAccessStartBleValue();
  return command;
}

std::shared_ptr<ZKMSysCommand> MBRTJlpAccessCommands::createGetBleValueCommand(int64_t valueId) {
  if (valueId > 255 || valueId < 0) {
    logErrorMBRTJlpAccessCommands("createGetBleValueCommand",
                                  {"illegal argument.", " address:", valueId});
    return nullptr;
  }
  auto command = newSysCommand("func_GET_BLE_VALUE_command",
                               static_cast<double>(ZKMSysCommand::GET_BLE_VALUE_TIMEOUT_DEFAULT()));
  command->reqSysCommandPacketData =
      ZKMSysCommand::createGetBleValue(static_cast<uint8_t>(valueId));
  return command;
}

std::shared_ptr<ZKMSysCommand> MBRTJlpAccessCommands::createSetBleValueCommand(
    int64_t valueId,
    const std::optional<Data>& writeData) {
  if (valueId > 255 || valueId < 0 || !writeData) {
    logErrorMBRTJlpAccessCommands(
        "createSetBleValueCommand",
        {"illegal argument.", " address:", valueId, " writeData:", dataOrNil(writeData)});
    return nullptr;
  }
  auto frame = ZKMSysCommand::createSetBleValue(static_cast<uint8_t>(valueId), writeData);
  if (!frame) {
    logErrorMBRTJlpAccessCommands("createSetBleValueCommand", {"fail create setBleValue command."});
    return nullptr;
  }
  auto command = newSysCommand("func_SET_BLE_VALUE_command",
                               static_cast<double>(ZKMSysCommand::SET_BLE_VALUE_TIMEOUT_DEFAULT()));
  command->reqSysCommandPacketData = frame;
  return command;
}

std::shared_ptr<ZKMSysCommand> MBRTJlpAccessCommands::createAccessEndBleValueCommand(
    bool withCrcRequest) {
  auto command =
      newSysCommand("func_ACCESS_END_BLE_VALUE_command",
                    static_cast<double>(ZKMSysCommand::ACCESS_END_BLE_VALUE_TIMEOUT_DEFAULT()));
  command->reqSysCommandPacketData =
      withCrcRequest ? ZKMSysCommand::createAccessEndBleValue(kCrcRequest, kCrcEndId)
                     : ZKMSysCommand::createAccessEndBleValue();
  return command;
}

bool MBRTJlpAccessCommands::isResultSuccess(const std::optional<Data>& resultCode) {
  if (!resultCode) {
    logErrorMBRTJlpAccessCommands("isResultSuccess", {"resultCode is null."});
    return false;
  }
  if (resultCode->size() != 1) {
    logErrorMBRTJlpAccessCommands("isResultSuccess", {"resultCode is too long."});
    return false;
  }
  return (*resultCode)[0] == 0x00;
}

ErrorInfo MBRTJlpAccessCommands::checkResultCode(const ZKMJLCommand& command) {
  Data r = command.getResultCodeFromResCommandPacketData();
  if (isResultSuccess(r))
    return ErrorInfo(RESULT_SUCCESS);
  logErrorMBRTJlpAccessCommands("checkResultCode", {"resultCode:", r.hex()});
  if (r.size() == 1 && r[0] == kSettingReflectionResult)
    return ErrorInfo(decisionErrorCodeWithResCommand(command));
  uint8_t code = r.empty() ? 0xFF : r[0];
  return ErrorInfo(RESULT_RESPONSE_LAYER + code);
}

int64_t MBRTJlpAccessCommands::decisionErrorCodeWithResCommand(const ZKMJLCommand& command) {
  if (command.getAccessEndDataFormatType() != 1)
    return 26;
  Data reflect = command.getSettingReflectResult();
  uint8_t blocks = reflect.size() > 0 ? reflect[0] : 0xFF;
  uint8_t flags = reflect.size() > 1 ? reflect[1] : 0xFF;
  MBRTDebugLog::d(kMBRTJlpAccessCommandsTag, "decisionErrorCodeWithResCommand",
                  DebugLog::KIND_MESSAGE,
                  {"SettingReflectedBlock:", " Block0:", blocks & 0x01, ",Block1:", blocks & 0x02,
                   ",Block2:", blocks & 0x04, ",Block3:", blocks & 0x08});
  for (int bit = 0; bit <= 4; ++bit) {
    if (flags & (1 << bit))
      return 21 + bit;
  }
  return 26;
}

ErrorInfo MBRTJlpAccessCommands::writeWriteIndexBinary(const std::optional<Data>& writeIndex,
                                                       const std::vector<int64_t>& updateBlocks) {
  ErrorInfo result(RESULT_SUCCESS);
  if (!writeIndex || writeIndex->empty()) {
    logErrorMBRTJlpAccessCommands("writeWriteIndexBinary", {"writeIndexBinary is null."});
    ErrorInfo error(RESULT_NO_WRITE_INDEX);
    host_.jlpPostCommunicateError(error);
    return error;
  }
  auto analyzer = host_.jlpMemoryMapAnalyzer();
  auto data =
      MBRTJlpDefinition::convertIndexData(writeIndex, analyzer ? analyzer->getReverseInfo() : 0);
  if (!data) {
    logErrorMBRTJlpAccessCommands("writeWriteIndexBinary", {"reverse data error."});
    ErrorInfo error(RESULT_NO_WRITE_INDEX);
    host_.jlpPostCommunicateError(error);
    return error;
  }
  Dictionary map = host_.jlpMemoryMapSection();
  auto max = MBRTJlpDefinition::getMaxDataSizeOfSingleAccess(false, host_.jlpModelSection(), map,
                                                             host_.jlpMaxCommandSize());
  int64_t blocks = map["index_setting_info_num_of_blocks"].longLongValue();
  int64_t word = map["word_size_in_bytes"].longLongValue();
  uint64_t base = map["index_setting_write_address"].unsignedLongLongValue();
  int64_t size = map["index_setting_pointer_unsend_size"].longLongValue();
  std::set<int64_t> update(updateBlocks.begin(), updateBlocks.end());
  MBRTDebugLog::d(kMBRTJlpAccessCommandsTag, "writeWriteIndexBinary", DebugLog::KIND_MESSAGE,
                  {"writeMaxSize:", max.value_or(0), ", blockNum:", blocks + 1});
  if (!max) {
    host_.jlpPostCommunicateError(ErrorInfo(RESULT_BLOCK_DIVISION));
    return result;
  }
  auto length = [&](int64_t block) {
    return MBRTJlpDefinition::getBlockLenOfReadIndex(map, block);
  };
  // Positions in the image count bytes; addresses on the device count words.
  int64_t dataOffset = 0;
  int64_t addressOffset = 0;
  auto words = [&](int64_t bytes) { return word > 0 ? bytes / word : int64_t{0}; };
  int64_t i = 1;
  // Block 0 goes out with the first command even when the index has no setting blocks after it.
  do {
    while (i <= blocks && update.count(i) != 0 && size + length(i) <= *max) {
      size += length(i);
      ++i;
    }
    // A run that is empty or larger than one command cannot be written.
    if (size <= 0 || size > *max) {
      logErrorMBRTJlpAccessCommands(
          "writeWriteIndexBinary",
          {"block does not fit one command. blockNo:", i, " ,size:", size, " ,max:", *max});
      host_.jlpPostCommunicateError(ErrorInfo(RESULT_BLOCK_DIVISION));
      return result;
    }
    auto chunk = data->slice(static_cast<size_t>(dataOffset), static_cast<size_t>(size));
    if (!chunk || dataOffset < 0 || static_cast<size_t>(dataOffset + size) > data->size()) {
      logErrorMBRTJlpAccessCommands("writeWriteIndexBinary",
                                    {"writeIndexBinary is too short. offset:", dataOffset,
                                     " ,size:", size, " ,length:", uint64_t{data->size()}});
      host_.jlpPostCommunicateError(ErrorInfo(RESULT_BLOCK_DIVISION));
      return result;
    }
    uint64_t address = base + static_cast<uint64_t>(addressOffset);
    MBRTDebugLog::d(kMBRTJlpAccessCommandsTag, "writeWriteIndexBinary", DebugLog::KIND_MESSAGE,
                    {"write to blockNo[", i - 1, "], address:", address, " ,size:", size,
                     " ,data:", chunk->hex()});
    auto command = createSingleAccessWriteCommand(
        static_cast<uint32_t>(std::min<uint64_t>(address, 0xFFFFFFFFull)), size, chunk);
    ErrorInfo sent = command ? host_.jlpSendJlCommand(command) : ErrorInfo(RESULT_BLOCK_DIVISION);
    if (!sent.isSuccess()) {
      logErrorMBRTJlpAccessCommands("writeWriteIndexBinary", {"fail send command."});
      host_.jlpPostCommunicateError(sent);
      return result;
    }
    dataOffset += size;
    addressOffset += words(size);
    while (i <= blocks && update.count(i) == 0) {
      dataOffset += length(i);
      addressOffset += words(length(i));
      ++i;
    }
    size = 0;
  } while (i <= blocks);
  MBRTDebugLog::v(kMBRTJlpAccessCommandsTag, "writeWriteIndexBinary", DebugLog::KIND_MESSAGE,
                  {result.toString()});
  return result;
}

ErrorInfo MBRTJlpAccessCommands::sendAccessStartCommand() {
  ErrorInfo sent = host_.jlpSendJlCommand(createAccessStartCommand());
  if (!sent.isSuccess()) {
    logErrorMBRTJlpAccessCommands("sendAccessStartCommand", {"fail send command."});
    host_.jlpPostCommunicateError(sent);
  }
  MBRTDebugLog::v(kMBRTJlpAccessCommandsTag, "sendAccessStartCommand", DebugLog::KIND_MESSAGE,
                  {sent.toString()});
  return sent;
}

ErrorInfo MBRTJlpAccessCommands::sendAccessEndCommand(Status* status) {
  if (host_.jlpModelSection()["adjust_updateTime_support"].boolValue()) {
    host_.jlpSaveTimeSettingDiff();
    int64_t delay = host_.jlpDelayTimeSendAccessEnd();
    if (delay > 0 && status != nullptr) {
      status->waitStop(delay);
      if (status->isStop())
        return ErrorInfo(RESULT_SUCCESS);
    }
  }
  bool success = host_.jlpErrorInfo().isSuccess() && host_.jlpUserCancelRequest() != 2;
  auto command = createAccessEndCommand(success, true);
  ErrorInfo sent = host_.jlpSendJlCommand(command);
  if (sent.isSuccess()) {
    host_.jlpSetAccessEndCommand(command);
  } else {
    logErrorMBRTJlpAccessCommands("sendAccessEndCommand", {"fail send command."});
    host_.jlpPostCommunicateError(sent);
  }
  return sent;
}

ErrorInfo MBRTJlpAccessCommands::setBodyCompositionCalculate(ZKMJLCommand& command) {
  Dictionary settings = host_.jlpDeviceSetting();
  Value user = settings["0"];
  if (!user.isDictionary()) {
    logErrorMBRTJlpAccessCommands("setBodyCompositionCalculate",
                                  {"user0 is null. ", Value(settings)});
    return ErrorInfo(RESULT_NO_VALUE);
  }
  Value birth = user[QMVEquipmentData::keyOfValue(0x1005)];
  Value gender = user[QMVEquipmentData::keyOfValue(0x1006)];
  Value height = user[QMVEquipmentData::keyOfValue(0x1007)];

  auto birthText = DictionaryExtention::exGetString(birth, "data");
  if (!birthText) {
    logErrorMBRTJlpAccessCommands("setBodyCompositionCalculate",
                                  {"dateOfBirth(", 4101, ") is null."});
    return ErrorInfo(RESULT_NO_VALUE);
  }
  auto birthDay = birthDayFields(*birthText);
  if (!birthDay) {
    logErrorMBRTJlpAccessCommands("setBodyCompositionCalculate",
                                  {"dateOfBirth(", 4101, ") is null."});
    return ErrorInfo(RESULT_ILLEGAL_VALUE);
  }
  const platform::DateComponents& parts = *birthDay;
  uint8_t y = static_cast<uint8_t>((parts.year.value_or(1900) - 1900) & 0xFF);
  uint8_t m = static_cast<uint8_t>(parts.month.value_or(1));
  uint8_t d = static_cast<uint8_t>(parts.day.value_or(1));

  auto genderText = DictionaryExtention::exGetString(gender, "data");
  if (!genderText) {
    logErrorMBRTJlpAccessCommands("setBodyCompositionCalculate", {"gender(", 4102, ") is null."});
    return ErrorInfo(RESULT_NO_VALUE);
  }
  int64_t g = leadingInteger(*genderText);
  if (g != 0 && g != 1) {
    logErrorMBRTJlpAccessCommands("setBodyCompositionCalculate",
                                  {"gender(", 4102, ") is out of range"});
    return ErrorInfo(RESULT_ILLEGAL_VALUE);
  }

  auto heightText = DictionaryExtention::exGetString(height, "data");
  if (!heightText) {
    logErrorMBRTJlpAccessCommands("setBodyCompositionCalculate", {"height(", 4103, ") is null."});
    return ErrorInfo(RESULT_NO_VALUE);
  }
  int64_t unit = DictionaryExtention::exGetInteger(height, "unit", 0);
  int64_t exponent = DictionaryExtention::exGetInteger(height, "exponent", 0);
  QMVSfloat sfloat;
  try {
    sfloat = QMVDataConvert::convertStringToSfloat16(*heightText);
  } catch (const platform::Exception&) {
    logErrorMBRTJlpAccessCommands("setBodyCompositionCalculate", {"height(", 4103, ") is illegal"});
    return ErrorInfo(RESULT_ILLEGAL_VALUE);
  }
  double v = 0;
  if (!QMVUnitConvert::convertFromUnit(unit, static_cast<double>(sfloat.mantissa),
                                       QMVUnitConvert::UNIT_CM, v)) {
    logErrorMBRTJlpAccessCommands("setBodyCompositionCalculate",
                                  {"height(", 4103, ")'s nuint is illegal"});
    return ErrorInfo(RESULT_ILLEGAL_VALUE);
  }
  int64_t p = exponent + sfloat.exponent;
  if (p != -1)
    v *= std::pow(10.0, static_cast<double>(p + 1));
  if (!std::isfinite(v))
    v = v > 0 ? 1995.0 : 1000.0;
  v = std::clamp(v, 1000.0, 1995.0);
  int64_t h = QMVDataConvert::round(v, 5).value_or(1995);
  Data data{y,
            m,
            d,
            static_cast<uint8_t>(g),
            static_cast<uint8_t>((h >> 8) & 0xFF),
            static_cast<uint8_t>(h & 0xFF)};
  auto frame = ZKMJLCommand::createTaskWithCommandCode(
      ZKMJLCommand::COMMAND_CODE_OF_TASK_COMMAND(),
      ZKMJLCommand::TASK_CODE_OF_ONE_TIME_MEASUREMENT(), data);
  if (!frame)
    return ErrorInfo(RESULT_ILLEGAL_VALUE);
  command.reqCommandPacketData = frame;
  return ErrorInfo(RESULT_SUCCESS);
}

}  // namespace velmo
