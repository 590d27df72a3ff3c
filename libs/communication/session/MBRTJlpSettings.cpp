/*
 * Reads a device's setting index in a chain of steps that share state through the host, not
 * through fields here. readReadIndex sends the reads, storeReadIndex joins the answers into one
 * binary, and parseReadIndex converts that binary, checks it and decodes it into the device
 * setting. The steps must run in that order, because the two report methods at the end work from
 * what parseReadIndex has left in the host. Failures while reading and parsing are posted to the
 * host instead of being returned, so a caller sees no result value.
 */
#include "session/MBRTJlpSettings.h"

#include <string>

#include "api/MBRTDevice.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "session/MBRTJlpAccessCommands.h"
#include "session/MBRTJlpDefinition.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Data;
using platform::Dictionary;
using platform::Value;

namespace {

// The tag names the session class, so these lines appear in the log together with those of the
// session that owns this object.
constexpr const char* kMBRTJlpSettingsTag = "MBRTJlpDevice";

void logErrorMBRTJlpSettings(std::string_view method, LogMessage message) {
  MBRTDebugLog::e(kMBRTJlpSettingsTag, method, DebugLog::KIND_MESSAGE, message);
}

// Builds the numbered keys of the memory map: key("index_", 3, "_data_pointer_max") gives
// "index_3_data_pointer_max".
std::string key(std::string_view prefix, int64_t n, std::string_view suffix) {
  return std::string(prefix) + std::to_string(n) + std::string(suffix);
}

// Wraps a text as a setting item. With unit and exponent 0 the text stands for itself, without
// scaling.
Value item(std::string data) {
  Dictionary d;
  d.set("data", std::move(data));
  d.set("unit", int64_t{0});
  d.set("exponent", int64_t{0});
  return Value(d);
}

// Gives a detail as text whether it is held as a string or as a number, so 256 and "256" both give
// "256". Other kinds, and an absent entry, give nullopt, which makes the callers leave out the
// whole group of items.
std::optional<std::string> detailText(const Dictionary& details, std::string_view k) {
  Value v = details[k];
  if (v.isString())
    return *v.asString();
  if (v.isNumber())
    return std::to_string(v.longLongValue());
  return std::nullopt;
}

}  // namespace

// Packs the index into as few reads as fit the limit. With a pointer area of 16 bytes, three
// blocks of 100 and a limit of 240, the first read takes 16 + 100 + 100 = 216 bytes and the second
// the last 100. Sending stops at the first failure, which is posted with its own error.
void MBRTJlpSettings::readReadIndex(Status* status) {
  Dictionary map = host_.jlpMemoryMapSection();
  auto maxSize = MBRTJlpDefinition::getMaxDataSizeOfSingleAccess(true, host_.jlpModelSection(), map,
                                                                 host_.jlpMaxCommandSize());
  int64_t word = map["word_size_in_bytes"].longLongValue();
  int64_t blocks = map["index_setting_info_num_of_blocks"].longLongValue();
  uint32_t start = map["index_setting_read_address"].unsignedIntValue();
  // The first read begins with the pointer area, so size starts at its length and the blocks are
  // added behind it. Later reads start from 0.
  int64_t size = map["index_setting_pointer_unsend_size"].longLongValue();
  MBRTDebugLog::d(kMBRTJlpSettingsTag, "readReadIndex", DebugLog::KIND_MESSAGE,
                  {"readMaxSize:", maxSize.value_or(0), " ,blockNum:", blocks + 1});
  // A stop request or a map without setting blocks ends quietly: nothing is sent and no error is
  // posted. This test stands before the size check, so such a map is not reported as a division
  // error.
  if ((status != nullptr && status->isStop()) || blocks < 1)
    return;
  if (!maxSize) {
    host_.jlpPostCommunicateError(ErrorInfo(RESULT_BLOCK_DIVISION));
    return;
  }
  uint32_t offset = 0;
  int64_t block = 1;
  do {
    // Block numbers start at 1, and block stays at the first one not yet covered, which the next
    // round takes up.
    while (block <= blocks &&
           size + MBRTJlpDefinition::getBlockLenOfReadIndex(map, block) <= *maxSize) {
      size += MBRTJlpDefinition::getBlockLenOfReadIndex(map, block);
      ++block;
    }
    // A block (or the pointer area) larger than one read would never be read: give up instead
    // of sending reads that make no progress.
    if (size <= 0 || size > *maxSize) {
      logErrorMBRTJlpSettings("readReadIndex", {"block does not fit one read. blockNo:", block,
                                                " ,size:", size, " ,readMaxSize:", *maxSize});
      host_.jlpPostCommunicateError(ErrorInfo(RESULT_BLOCK_DIVISION));
      return;
    }
    uint32_t address = start + offset;
    MBRTDebugLog::d(
        kMBRTJlpSettingsTag, "readReadIndex", DebugLog::KIND_MESSAGE,
        {"read to blockNo[", block - 1, "] ,address:", uint64_t{address}, " ,size:", size});
    auto command = commands_.createSingleAccessReadCommand(address, size);
    ErrorInfo sent = command ? host_.jlpSendJlCommand(command) : ErrorInfo(RESULT_BLOCK_DIVISION);
    if (!sent.isSuccess()) {
      logErrorMBRTJlpSettings("readReadIndex", {"fail send command."});
      host_.jlpPostCommunicateError(sent);
      return;
    }
    // The status is looked at again after each send, so a stop asked for during a long index takes
    // effect before the next read.
    if (status != nullptr && status->isStop())
      return;
    // Addresses count words while size counts bytes. With words of 2 bytes, a read of 216 bytes
    // moves the next address on by 108.
    if (word > 0)
      offset += static_cast<uint32_t>(size / word);
    size = 0;
  } while (block <= blocks);
}

// Appends in the order of the calls and does not look at addresses, so answers must be stored in
// the order readReadIndex sent the reads. An answer without data is posted as RESULT_CONVERT and
// leaves the binary as it was.
void MBRTJlpSettings::storeReadIndex(const ZKMJLCommand& command) {
  auto data = command.getDataFromResCommandPacketData();
  if (!data) {
    logErrorMBRTJlpSettings("storeReadIndex", {"fail join command."});
    host_.jlpPostCommunicateError(ErrorInfo(RESULT_CONVERT));
    return;
  }
  Data index = host_.jlpReadIndexBinary();
  index.append(*data);
  host_.jlpSetReadIndexBinary(index);
  MBRTDebugLog::d(kMBRTJlpSettingsTag, "storeReadIndex", DebugLog::KIND_MESSAGE,
                  {"readIndexBinary:", index.hex()});
}

// Replaces the raw binary in the host by its converted form, so it must run once per completed
// read: a second run would convert bytes that are already converted. The converted form is also
// what makeUnsentNumDic reads later.
void MBRTJlpSettings::parseReadIndex() {
  auto analyzer = host_.jlpMemoryMapAnalyzer();
  auto converted = MBRTJlpDefinition::convertIndexData(host_.jlpReadIndexBinary(),
                                                       analyzer ? analyzer->getReverseInfo() : 0);
  if (!converted || !analyzer) {
    logErrorMBRTJlpSettings("parseReadIndex", {"reverse data error."});
    host_.jlpPostCommunicateError(ErrorInfo(RESULT_CONVERT));
    return;
  }
  host_.jlpSetReadIndexBinary(*converted);
  ErrorInfo check = analyzer->checkSettingReadIndex(&*converted);
  // A checksum error is tracked first and then still passes through the tests below, so tracking
  // does not replace the normal error handling.
  if (check.errorCode() == MBRTMemoryMapAnalyzer::RESULT_CHECK_SUM)
    host_.jlpCheckSumTracking("R");
  // An SBCC error does not end the parsing. It is kept as a flag in the host and the index is
  // still decoded. The flag must be set before addDeviceInfoWithDictionary runs, which turns it
  // into item "d".
  if (check.errorCode() == MBRTMemoryMapAnalyzer::RESULT_SBCC) {
    MBRTDebugLog::d(kMBRTJlpSettingsTag, "parseReadIndex", DebugLog::KIND_MESSAGE,
                    {"check SBCC error."});
    host_.jlpSetIllegalEquipment(true);
  } else if (!check.isSuccess()) {
    logErrorMBRTJlpSettings("parseReadIndex", {"check readIndex error."});
    host_.jlpPostCommunicateError(check);
    return;
  }
  Dictionary decoded = analyzer->parseSettingInfoIndex(&*converted);
  host_.jlpSetReadDeviceSetting(addDeviceInfoWithDictionary(decoded).value_or(Dictionary()));
}

// Works on a copy and touches section "0" alone; sections of users pass through unchanged. If
// section "0" is missing or is no dictionary, an empty one is started, so the result has a section
// "0" in either case.
std::optional<Dictionary> MBRTJlpSettings::addDeviceInfoWithDictionary(
    const std::optional<Dictionary>& deviceSetting) const {
  if (!deviceSetting) {
    logErrorMBRTJlpSettings("addDeviceInfoWithDictionary", {"deviceSetting is null."});
    return std::nullopt;
  }
  Value given = (*deviceSetting)["0"];
  Dictionary section = given.isDictionary() ? *given.asDictionary() : Dictionary();
  if (host_.jlpIsEnableCheckSBCC() && host_.jlpIsIllegalEquipment())
    section.set("d", item("0"));
  Dictionary model = host_.jlpModelSection();
  if (model["ibeacon_support"].boolValue()) {
    Dictionary details = host_.jlpDeviceDetails();
    auto uuid = detailText(details, "I_BEACON_PROXIMITY_UUID");
    auto major = detailText(details, "I_BEACON_MAJOR_VALUE");
    auto minor = detailText(details, "I_BEACON_MINOR_VALUE");
    // The three iBeacon items are added together or not at all, so a reader never meets a UUID
    // without its major and minor values.
    if (uuid && major && minor) {
      std::string connectType = model["connect_type_zkm_lib_131"].stringOr("");
      // For these connect types the stored major and minor are replaced by 256, while the UUID is
      // still the stored one. A device with major 5 and type "JLD2.0..." is therefore reported
      // with "256".
      bool fixed = connectType.starts_with("JLD2.0") || connectType.starts_with("JLD3.0");
      section.set("15", item(*uuid));
      section.set("16", item(fixed ? "256" : *major));
      section.set("17", item(fixed ? "256" : *minor));
    }
  }
  if (model["firmware_update_support"].boolValue()) {
    Dictionary details = host_.jlpDeviceDetails();
    auto firmware = detailText(details, "FIRMWARE_REVISION");
    auto software = detailText(details, "SOFTWARE_REVISION");
    // Both revisions must be known; one alone adds neither item.
    if (firmware && software) {
      section.set("1d", item(*firmware));
      section.set("1e", item(*software));
    }
  }
  Dictionary result = *deviceSetting;
  result.set("0", section);
  return result;
}

// With a user list, the listed sections and "0" are kept, and a user without a decoded section is
// left out silently. Without a list, the whole setting is kept. The session's own items are then
// worked out again from the host's current values.
Dictionary MBRTJlpSettings::makeDeviceSetting(const Dictionary& decoded) const {
  Dictionary result;
  if (auto users = host_.jlpUserIDs()) {
    for (int64_t user : *users) {
      MBRTDebugLog::d(kMBRTJlpSettingsTag, "makeDeviceSetting", DebugLog::KIND_MESSAGE,
                      {"userID:", user});
      std::string k = std::to_string(user);
      if (decoded.contains(k))
        result.set(k, decoded[k]);
    }
    if (decoded.contains("0"))
      result.set("0", decoded["0"]);
  } else {
    result = decoded;
  }
  if (auto added = addDeviceInfoWithDictionary(result))
    result.merge(*added);
  return result;
}

// Counts by sequence numbers where the index has them, and otherwise leaves the count to the
// analyzer. Example with slots 0 to 99, all full: sequence 120 after last 100 gives 20. Sequence
// 500 after 100 gives 400, more than the device holds, so the answer is 100.
int64_t MBRTJlpSettings::getUnsentNum(int64_t dataType, const Data& readIndex) const {
  auto analyzer = host_.jlpMemoryMapAnalyzer();
  if (!analyzer)
    return -1;
  int64_t sequence = analyzer->getSequenceNumber(dataType, readIndex);
  // The debug switch is tested first so that a forced -1 does not take the analyzer's path. With a
  // last number of 0 or more the difference is then negative, and the full count is answered.
  if (host_.jlpParameter()["mbrtForcedAllTransferForDebug"].boolValue()) {
    sequence = -1;
  } else if (sequence < 0) {
    return analyzer->getUnsendNum(dataType, readIndex, host_.jlpLatestDataFlag());
  }
  int64_t last = host_.jlpLastSequenceNumber(dataType);
  bool full = analyzer->getRecordDataFullFlag(dataType, readIndex);
  Dictionary map = host_.jlpMemoryMapSection();
  if (map.empty())
    logErrorMBRTJlpSettings("getUnsentNum", {"memory map error."});
  // Gives -1 for a missing or non-numeric entry, which the range test below takes as "not known",
  // because 0 is a valid pointer limit.
  auto number = [&](const std::string& k) {
    Value v = map[k];
    return v.isNumber() ? v.longLongValue() : int64_t{-1};
  };
  int64_t max = number(key("index_", dataType, "_data_pointer_max"));
  int64_t min = number(key("index_", dataType, "_data_pointer_min"));
  int64_t pointer = analyzer->getDataPointer(dataType, readIndex);
  // Once the ring is full, the pointer no longer tells how many records are held, so the whole
  // span is used instead. Without both limits the analyzer's pointer is kept.
  if (full) {
    if (max >= 0 && min >= 0)
      pointer = max - min;
    else
      logErrorMBRTJlpSettings("getUnsentNum", {"data pointer error", " min:", min, " max:", max});
  }
  int64_t difference = sequence - last;
  // A negative difference means the device's numbering has started again or wrapped, and one above
  // pointer means that records were overwritten. In both cases everything still held counts as
  // unsent, which is pointer + 1 because pointer counts from 0.
  int64_t answer = (difference >= 0 && difference <= pointer) ? difference : pointer + 1;
  MBRTDebugLog::d(kMBRTJlpSettingsTag, "getUnsentNum", DebugLog::KIND_MESSAGE,
                  {"sequenceNo:", sequence, ",lastSequenceNo:", last, ",dataMax:", pointer + 1,
                   " unsentNum:", answer});
  return answer;
}

// Data types are numbered from 1, and those without a key name are skipped. One count that cannot
// be told drops the whole result, so a caller never takes a partial dictionary for a complete one.
std::optional<Dictionary> MBRTJlpSettings::makeUnsentNumDic() const {
  Dictionary map = host_.jlpMemoryMapSection();
  int64_t types = map["index_num_of_datatypes"].longLongValue();
  Data readIndex = host_.jlpReadIndexBinary();
  Dictionary result;
  for (int64_t i = 1; i <= types; ++i) {
    Value name = map[key("data_", i, "_num_of_unsend_key")];
    if (!name.isPresent() || name.isNull())
      continue;
    int64_t n = getUnsentNum(i, readIndex);
    if (n < 0) {
      logErrorMBRTJlpSettings("makeUnsentNumDic", {"getUnsendNum error"});
      return std::nullopt;
    }
    result.set(name.isString() ? *name.asString() : name.stringValue(), n);
  }
  return result;
}

// The setting and the error are fixed now, before the handler runs, so later changes in the
// session do not alter this report. The callback is held weakly: if its owner has gone by then,
// the report is dropped with a warning.
void MBRTJlpSettings::onGetDeviceSetting(
    const std::weak_ptr<MBRTOnGetDeviceSettingCallback>& callback) {
  Dictionary setting = makeDeviceSetting(host_.jlpReadDeviceSetting());
  auto error = std::make_shared<ErrorInfo>(host_.jlpErrorInfo());
  host_.jlpPostHandler([callback, setting, error] {
    auto target = callback.lock();
    if (!target) {
      MBRTDebugLog::w(kMBRTJlpSettingsTag, "onGetDeviceSetting", DebugLog::KIND_MESSAGE,
                      {"callback.onGetDeviceSetting", " callback is null."});
      return;
    }
    MBRTDebugLog::i(kMBRTJlpSettingsTag, "onGetDeviceSetting", DebugLog::KIND_MESSAGE,
                    {"callback.onGetDeviceSetting", error->toString()});
    target->onGetDeviceSetting(setting, error);
    MBRTDebugLog::i(kMBRTJlpSettingsTag, "onGetDeviceSetting", DebugLog::KIND_MESSAGE,
                    {"callback.onGetDeviceSetting", error->toString()});
  });
}

void MBRTJlpSettings::onGetUnsentNum(const std::weak_ptr<MBRTOnCheckUnsendDataCallback>& callback) {
  auto made = makeUnsentNumDic();
  Dictionary counts = made.value_or(Dictionary());
  ErrorInfo status = host_.jlpErrorInfo();
  // An error the session already has is kept, as it tells more than the missing counts.
  // RESULT_UNKNOWN_UNSENT is used when the session itself reports success.
  if (!made && status.isSuccess())
    status = ErrorInfo(RESULT_UNKNOWN_UNSENT);
  auto error = std::make_shared<ErrorInfo>(status);
  host_.jlpPostHandler([callback, counts, error] {
    auto target = callback.lock();
    if (!target) {
      MBRTDebugLog::w(kMBRTJlpSettingsTag, "onGetUnsentNum", DebugLog::KIND_MESSAGE,
                      {"callback.onCheckUnsendData", " callback is null."});
      return;
    }
    MBRTDebugLog::i(kMBRTJlpSettingsTag, "onGetUnsentNum", DebugLog::KIND_MESSAGE,
                    {"callback.onCheckUnsendData", error->toString()});
    target->onCheckUnsendData(counts, error);
    MBRTDebugLog::i(kMBRTJlpSettingsTag, "onGetUnsentNum", DebugLog::KIND_MESSAGE,
                    {"callback.onCheckUnsendData", error->toString()});
  });
}

}  // namespace velmo
