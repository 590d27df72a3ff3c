// Definition selection, command building and the reading of the device settings and unsent
// counts, as the session uses them.
#include "session/MBRTJlpDeviceShim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "api/MBRTSettingKeys.h"
#include "link/ZKMJLCommand.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "session/MBRTJlpDevice.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Value;

namespace jlpshim {

namespace {

// Accepts a number or a text that is a decimal number to its very end: "12" gives 12, while "12ms"
// and an empty text give none. Negative values pass, so callers check the range themselves. A text
// too large for the type is clamped by strtoll to the nearest limit and not rejected.
std::optional<int64_t> parseInt(const Value& v) {
  if (v.isNumber())
    return v.longLongValue();
  const auto* text = v.asString();
  if (!text || text->empty())
    return std::nullopt;
  char* end = nullptr;
  long long n = std::strtoll(text->c_str(), &end, 10);
  if (end == nullptr || *end != '\0')
    return std::nullopt;
  return n;
}

// Only a boolean true or the exact text "true" counts; "TRUE", "1" and the number 1 all give
// false.
bool isTrue(const Value& v) {
  if (v.isBool())
    return v.boolValue();
  const auto* text = v.asString();
  return text && *text == "true";
}

// Looks for "wait:" in the section's attribute text and converts the milliseconds after it to
// seconds: "wait:1500" gives 1.5. A missing text, a missing mark, or a value that is zero,
// negative or unreadable gives the default. It takes the session's mutex itself, and the commands
// in this code are built with no lock held.
double commandTimeout(const MBRTJlpDevice& session, const char* section, double defaultValue) {
  Value attr;
  {
    std::lock_guard lock(session.mutex_);
    attr = session.mParameter.get(
        MBRTSettingKeys::MBRT_EQUIPMENT_DEFINITION_INFO)[section][MBRTSettingKeys::MBRT_ATTR];
  }
  const auto* text = attr.asString();
  if (!text)
    return defaultValue;
  auto at = text->find("wait:");
  if (at == std::string::npos)
    return defaultValue;
  // The 5 skips the length of "wait:". strtoll stops at the first character that is not a digit,
  // so further attributes may follow the number.
  long long ms = std::strtoll(text->c_str() + at + 5, nullptr, 10);
  return ms > 0 ? static_cast<double>(ms) / 1000.0 : defaultValue;
}

// Relies on selectModelSection having turned the text into a number; anything else means no
// retries.
int64_t retryCount(const MBRTJlpDevice& session) {
  Value v = session.modelSectionValue(MBRTSettingKeys::MBRT_KEY_JLCOMMAND_SEND_RETRY);
  return v.isNumber() ? v.longLongValue() : 0;
}

}  // namespace

std::optional<platform::Dictionary> getFullDeviceDefinition(const Value& definition) {
  if (!definition.isDictionary())
    return std::nullopt;
  return *definition.asDictionary();
}

// Has three outcomes. A definition that is no dictionary, or a listed number that is malformed or
// negative, gives none; a missing model section gives an empty dictionary; otherwise the listed
// keys are converted and the rest dropped. Absent keys stay absent, so readers must cope with
// that.
std::optional<platform::Dictionary> selectModelSection(const Value& definition) {
  if (!definition.isDictionary())
    return std::nullopt;
  Value model = definition[MBRTSettingKeys::MBRT_SECTION_MODEL_SECTION];
  platform::Dictionary result;
  if (!model.isDictionary())
    return result;
  for (const char* key :
       {"ibeacon_support", "jl_id_support", "firmware_update_support", "split_vital_block_support",
        "keep_connection_support", "adjust_updateTime_support"}) {
    if (model.contains(key))
      result.set(key, isTrue(model[key]));
  }
  for (const char* key : {"single_access_read_frame_length", "single_access_write_frame_length",
                          "mbrtJlCommandSendRetryCount", "mbrtConnectionCancelDelayTime"}) {
    if (!model.contains(key))
      continue;
    auto n = parseInt(model[key]);
    if (!n || *n < 0)
      return std::nullopt;
    result.set(key, *n);
  }
  if (model.contains("connect_type")) {
    std::string text = model["connect_type"].stringValue();
    // rfind with position 0 is a prefix test. A text starting with "JLD" becomes type 3 and is
    // also kept whole under its own key; any other text becomes type 1.
    if (text.rfind("JLD", 0) == 0) {
      result.set("connect_type", int64_t{3});
      result.set("connect_type_zkm_lib_131", text);
    } else {
      result.set("connect_type", int64_t{1});
    }
  }
  return result;
}

// Copies the section without converting its values, so numbers may still be texts here;
// actReadReadIndex and actOnGetUnsentNum convert them on use.
std::optional<platform::Dictionary> selectMemoryMapSection(const Value& definition) {
  Value section = definition[MBRTSettingKeys::MBRT_SECTION_MEMORY_MAP_SECTION];
  if (!section.isDictionary())
    return std::nullopt;
  return *section.asDictionary();
}

std::optional<platform::Dictionary> convertZkmParameterSection(const Value& definition) {
  Value section = definition[MBRTSettingKeys::MBRT_SECTION_ZKM_PARAMETER_SECTION];
  if (!section.isDictionary())
    return std::nullopt;
  platform::Dictionary result;
  // A malformed or non-positive size is left out and does not fail the whole section, unlike the
  // numbers in selectModelSection.
  if (auto mtu = parseInt(section["zkmMtuSize"]); mtu && *mtu > 0)
    result.set("zkmMtuSize", *mtu);
  for (const char* key : {"zkmStreamingSupport", "zkmUseCheckFlag"}) {
    if (section.contains(key))
      result.set(key, isTrue(section[key]));
  }
  return result;
}

// Cuts at the second dash of the last component. With a single dash the second search returns npos
// and substr keeps the whole component, so "x/ABC-1234" gives "ABC-1234". A path ending in a slash
// gives an empty name.
std::string getDeviceNameWithFilePath(std::string_view folderPath) {
  auto slash = folderPath.rfind('/');
  std::string_view last =
      slash == std::string_view::npos ? folderPath : folderPath.substr(slash + 1);
  auto first = last.find('-');
  if (first == std::string_view::npos)
    return std::string(last);
  auto second = last.find('-', first + 1);
  return std::string(last.substr(0, second));
}

std::shared_ptr<ZKMJLCommand> createAccessStartCommand(const MBRTJlpDevice& session) {
  auto command = std::make_shared<ZKMJLCommand>(
      commandTimeout(session, MBRTSettingKeys::MBRT_SECTION_FUNC_GETPRODUCTINDEX,
                     ZKMJLCommand::ACCESS_START_TIMEOUT_DEFAULT()),
      retryCount(session));
  command->reqCommandPacketData = ZKMJLCommand::createAccessStart(true);
  return command;
}

// The success flag selects the timeout and the packet together, so an error end waits by its own
// definition section and default.
std::shared_ptr<ZKMJLCommand> createAccessEndCommand(const MBRTJlpDevice& session, bool success) {
  auto command = std::make_shared<ZKMJLCommand>(
      success ? commandTimeout(session, MBRTSettingKeys::MBRT_SECTION_FUNC_ENDOK,
                               ZKMJLCommand::ACCESS_END_OK_TIMEOUT_DEFAULT())
              : commandTimeout(session, MBRTSettingKeys::MBRT_SECTION_FUNC_ENDERR,
                               ZKMJLCommand::ACCESS_END_NG_TIMEOUT_DEFAULT()),
      retryCount(session));
  command->reqCommandPacketData =
      success ? ZKMJLCommand::createAccessEnd(true) : ZKMJLCommand::createAccessEndError(true);
  return command;
}

// Returns null when the size or address is out of range or the packet cannot be built, and never a
// command without a packet.
std::shared_ptr<ZKMJLCommand> createSingleAccessReadCommand(const MBRTJlpDevice& session,
                                                            uint32_t address,
                                                            int64_t size) {
  // The size travels in a single byte, hence the limit of 255, and the address must fit in 20
  // bits. Without the test the casts below would silently cut off the upper bits.
  if (size < 0 || size > 255 || address >= 0x100000)
    return nullptr;
  auto command = std::make_shared<ZKMJLCommand>(
      commandTimeout(session, MBRTSettingKeys::MBRT_SECTION_FUNC_READMEMORYAREA,
                     ZKMJLCommand::SINGLE_READ_TIMEOUT_DEFAULT()),
      retryCount(session));
  // The address goes out as three bytes, highest first: 0x012345 becomes 01 23 45.
  platform::Data addr{static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
                      static_cast<uint8_t>(address)};
  command->reqCommandPacketData = ZKMJLCommand::createSingleAccess(
      addr, std::nullopt, platform::Data{static_cast<uint8_t>(size)}, true);
  return command->reqCommandPacketData ? command : nullptr;
}

}  // namespace jlpshim

// ---- device settings and unsent counts ----

void MBRTJlpDevice::actSetArgGetDeviceSetting(const Value& arg) {
  if (!StateMachine::checkEventArgs(
          {ArgType::array(), ArgType::object<MBRTCallbackBox<MBRTOnGetDeviceSettingCallback>>()},
          arg))
    return;
  std::lock_guard lock(mutex_);
  // An unset list makes actOnGetDeviceSetting return all users, whereas an empty list returns at
  // most the "0" entry.
  if (const auto* ids = arg[size_t{0}].asArray())
    mUserIDs = *ids;
  else
    mUserIDs.reset();
  mGetDeviceSettingCallback = unboxCallback<MBRTOnGetDeviceSettingCallback>(arg[size_t{1}]);
}

void MBRTJlpDevice::actSetArgGetUnsentNum(const Value& arg) {
  if (!StateMachine::checkEventArgs(
          {ArgType::object<MBRTCallbackBox<MBRTOnCheckUnsendDataCallback>>()}, arg))
    return;
  std::lock_guard lock(mutex_);
  mGetUnsentNumCallback = unboxCallback<MBRTOnCheckUnsendDataCallback>(arg[size_t{0}]);
}

// Must run before a new read, because actStoreReadIndex appends: old bytes left in place would end
// up in front of the new ones.
void MBRTJlpDevice::actInitReadIndex() {
  std::lock_guard lock(mutex_);
  mReadIndexBinary = platform::Data();
  mReadDeviceSetting = platform::Dictionary();
}

// Reads the index in as few commands as whole blocks allow, starting with the pointer and unsent
// area. With room for 40 bytes, an area of 8 and three blocks of 16, the first command reads 8 +
// 16 + 16 = 40 and the second the last 16. The received bytes are not collected here but in
// actStoreReadIndex.
void MBRTJlpDevice::actReadReadIndex(const std::shared_ptr<Status>& status) {
  platform::Dictionary map;
  {
    std::lock_guard lock(mutex_);
    map = mMemoryMapSection;
  }
  auto num = [&map](const std::string& key) {
    Value v = map.get(key);
    if (v.isNumber())
      return v.longLongValue();
    return static_cast<int64_t>(std::strtoll(v.stringValue().c_str(), nullptr, 10));
  };
  int64_t linkMax = 0;
  if (auto link = getJlpApi())
    linkMax = link->getMaxCommandSize();
  int64_t frame = modelSectionValue(MBRTSettingKeys::MBRT_SINGLE_ACCESS_READ_FL).longLongValue();
  // The smaller of the link's and the model's frame length, less the header and check bytes of the
  // response: min(64, 48) - 6 - 2 leaves 40. Without a link linkMax stays 0, so no room is left
  // and the method returns below without reading.
  int64_t readMax =
      std::min(linkMax, frame) - num("data_response_header_size") - num("data_response_check_size");
  int64_t word = num("word_size_in_bytes");
  int64_t blocks = num("index_setting_info_num_of_blocks");
  int64_t address = num("index_setting_read_address");
  int64_t size = num("index_setting_pointer_unsend_size");
  if (status->isStop() || blocks < 1 || readMax < 1)
    return;
  int64_t offset = 0;
  int64_t block = 1;
  while (block <= blocks) {
    const int64_t first = block;
    while (block <= blocks) {
      // A block is never split over two commands; one that does not fit opens the next command.
      int64_t length = num("index_setting_info_block_" + std::to_string(block) + "_size");
      if (size + length > readMax)
        break;
      size += length;
      ++block;
    }
    // The first test catches a block that does not fit even into an empty read, which would
    // otherwise keep the outer loop running forever; the second catches a leading area that is too
    // large by itself. If only that area fits, it is sent alone and the block is tried again.
    if ((block == first && size == 0) || size > readMax) {
      // A block larger than one read can never be read.
      failActivity(status, ErrorInfo::make(13));
      return;
    }
    auto command = jlpshim::createSingleAccessReadCommand(
        *this, static_cast<uint32_t>(address + offset), size);
    auto result = sendJlCommand(command);
    if (!result->isSuccess()) {
      MBRTDebugLog::e(mTag, "readReadIndex", DebugLog::KIND_MESSAGE, {"fail send command."});
      failActivity(status, result);
      return;
    }
    if (status->isStop())
      return;
    // Sizes are in bytes but addresses count words: after 40 bytes with a word size of 2 the
    // address moves on by 20.
    if (word > 0)
      offset += size / word;
    size = 0;
  }
}

// Appends the payload of one finished read, so the index is correct only if the answers are stored
// in address order. The command is the second element of the event argument.
void MBRTJlpDevice::actStoreReadIndex(const Value& arg) {
  auto command = arg[size_t{1}].objectAs<ZKMJLCommand>();
  auto data = command ? command->getDataFromResCommandPacketData() : std::nullopt;
  if (!data) {
    MBRTDebugLog::e(mTag, "storeReadIndex", DebugLog::KIND_MESSAGE, {"fail join command."});
    raiseCommunicateError(13);
    return;
  }
  std::lock_guard lock(mutex_);
  mReadIndexBinary.append(*data);
}

// Checks and parses a copy of the collected bytes. mReadIndexBinary and mReadDeviceSetting change
// only after the check has let the index through, so a raised error leaves both untouched.
void MBRTJlpDevice::actParseReadIndex() {
  platform::Data binary;
  {
    std::lock_guard lock(mutex_);
    binary = mReadIndexBinary;
  }
  // Swaps the bytes of each pair, 01 02 03 04 becoming 02 01 04 03, which is why the length must
  // be even. It has to come before the check and the parse, as both work on the swapped order. The
  // swapped form is what gets stored, so a second run on the same index would turn it back.
  if (mMemoryMapAnalyzer->getReverseInfo() == 1) {
    if (binary.empty() || binary.size() % 2 != 0) {
      MBRTDebugLog::e(mTag, "parseReadIndex", DebugLog::KIND_MESSAGE, {"reverse data error."});
      raiseCommunicateError(13);
      return;
    }
    for (size_t i = 0; i + 1 < binary.size(); i += 2)
      std::swap(binary[i], binary[i + 1]);
  }
  ErrorInfo check = mMemoryMapAnalyzer->checkSettingReadIndex(&binary);
  // Tracking does not settle the error: code 10 still reaches the branch below and is raised.
  if (check.errorCode() == 10)
    checkSumTracking(binary, "R");
  // Code 17 only marks the equipment and does not stop here; the index is still parsed and stored.
  if (check.errorCode() == 17) {
    std::lock_guard lock(mutex_);
    mIsIllegalEquipment = true;
  } else if (!check.isSuccess()) {
    MBRTDebugLog::e(mTag, "parseReadIndex", DebugLog::KIND_MESSAGE, {"check readIndex error."});
    raiseCommunicateError(check.errorCode());
    return;
  }
  platform::Dictionary parsed = mMemoryMapAnalyzer->parseSettingInfoIndex(&binary);
  std::lock_guard lock(mutex_);
  mReadIndexBinary = binary;
  mReadDeviceSetting = parsed;
  // Keeps the settings from being empty after a completed read, since actUpdateDeviceSetting takes
  // empty settings as a sign that nothing was read.
  if (mReadDeviceSetting.empty())
    mReadDeviceSetting.set("0", platform::Dictionary());
}

// With an id list, only the listed users that were found are returned, plus "0" if present. For
// ids 1 and 2 and a read holding 0, 1 and 3, the result has 1 and 0; the missing user 2 is left
// out without an error.
void MBRTJlpDevice::actOnGetDeviceSetting() {
  platform::Dictionary result;
  std::weak_ptr<MBRTOnGetDeviceSettingCallback> weak;
  std::shared_ptr<ErrorInfo> error;
  {
    std::lock_guard lock(mutex_);
    if (mUserIDs) {
      for (const auto& id : *mUserIDs) {
        std::string key = id.stringValue();
        if (mReadDeviceSetting.contains(key))
          result.set(key, mReadDeviceSetting.get(key));
      }
      if (mReadDeviceSetting.contains("0"))
        result.set("0", mReadDeviceSetting.get("0"));
    } else {
      result = mReadDeviceSetting;
    }
    weak = mGetDeviceSettingCallback;
    error = mErrorInfo;
  }
  std::string tag = mTag;
  // The receiver is locked only when the handler runs, so one released in the meantime is not
  // called.
  postMBRTHandler([weak, result, error, tag] {
    auto cb = weak.lock();
    if (!cb) {
      MBRTDebugLog::w(tag, "callback.onGetDeviceSetting", DebugLog::KIND_MESSAGE,
                      {"callback is null."});
      return;
    }
    cb->onGetDeviceSetting(result, error);
  });
}

// Counts the unsent records per data type from the raw index, not from the parsed settings. The
// memory map gives for each type the key under which its count is reported, and types without such
// a key are skipped.
void MBRTJlpDevice::actOnGetUnsentNum() {
  platform::Dictionary map;
  platform::Data binary;
  bool latest;
  std::weak_ptr<MBRTOnCheckUnsendDataCallback> weak;
  std::shared_ptr<ErrorInfo> error;
  {
    std::lock_guard lock(mutex_);
    map = mMemoryMapSection;
    binary = mReadIndexBinary;
    latest = mLatestDataFlag;
    weak = mGetUnsentNumCallback;
    error = mErrorInfo;
  }
  platform::Dictionary counts;
  int64_t types =
      std::strtoll(map.get("index_num_of_datatypes").stringValue().c_str(), nullptr, 10);
  for (int64_t i = 1; i <= types; ++i) {
    Value key = map.get("data_" + std::to_string(i) + "_num_of_unsend_key");
    if (!key.isPresent())
      continue;
    int64_t n = mMemoryMapAnalyzer->getUnsendNum(i, binary, latest);
    // One failed count discards those already gathered, so the receiver never sees a partial
    // result.
    if (n < 0) {
      MBRTDebugLog::e(mTag, "onGetUnsentNum", DebugLog::KIND_MESSAGE, {"getUnsendNum error"});
      counts = platform::Dictionary();
      break;
    }
    counts.set(key.stringValue(), n);
  }
  std::string tag = mTag;
  postMBRTHandler([weak, counts, error, tag] {
    auto cb = weak.lock();
    if (!cb) {
      MBRTDebugLog::w(tag, "onGetUnsentNum", DebugLog::KIND_MESSAGE, {"callback is null."});
      return;
    }
    cb->onCheckUnsendData(counts, error);
  });
}

void MBRTJlpDevice::sendCommunicateLog(const std::optional<platform::Data>& packet) {
  // The communication log object is made by its own unit; until then packets are not handed on.
  (void)packet;
}

}  // namespace velmo
