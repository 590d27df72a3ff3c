#include "session/MBRTJlpDefinition.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <vector>

#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"
#include "util/QMVEquipmentData.h"

namespace velmo {

using platform::Array;
using platform::Data;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kMBRTJlpDefinitionTag = "MBRTJlpDevice";
constexpr uint32_t kMBRTJlpDefinitionAddressLimit = 0x100000;

void logErrorMBRTJlpDefinition(std::string_view method, LogMessage message) {
  MBRTDebugLog::e(kMBRTJlpDefinitionTag, method, DebugLog::KIND_MESSAGE, message);
}

// A key format with "%ld" (or, without one, "%d") filled with n; made in one piece.
std::string key(std::string_view format, int64_t n) {
  size_t at = format.find("%ld");
  size_t length = 3;
  if (at == std::string_view::npos) {
    at = format.find("%d");
    length = 2;
  }
  if (at == std::string_view::npos)
    return std::string(format);
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, n);
  const auto count = static_cast<size_t>(written.ptr - digits);
  std::string out;
  out.reserve(format.size() - length + count);
  out.append(format.substr(0, at));
  out.append(digits, count);
  out.append(format.substr(at + length));
  return out;
}

// The leading decimal number (with its sign) of a digit string; saturates instead of
// overflowing. Anything but a digit string gives defaultValue.
int64_t parseIntValue(const Value* v, int64_t defaultValue) {
  if (v == nullptr || !MBRTJlpDefinition::isDigitStringCallFromID(*v))
    return defaultValue;
  const std::string& s = *v->asString();
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    negative = s[i] == '-';
    ++i;
  }
  int64_t value = 0;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    int digit = s[i] - '0';
    if (value > (kMax - digit) / 10)
      return negative ? std::numeric_limits<int64_t>::min() : kMax;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

int64_t parseInt(const Value& dictionary, std::string_view k, int64_t defaultValue) {
  return MBRTJlpDefinition::getParseIntFromDictionary(dictionary, k, defaultValue);
}

bool isTrueText(const Value& v) {
  const std::string* s = v.asString();
  return s != nullptr && *s == "true";
}

}  // namespace

bool MBRTJlpDefinition::isDigitString(std::string_view text) {
  if (text.empty())
    return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

bool MBRTJlpDefinition::isDigitStringCallFromID(const Value& value) {
  const std::string* s = value.asString();
  return s != nullptr && isDigitString(*s);
}

int64_t MBRTJlpDefinition::getParseIntFromDictionary(const Value& dictionary,
                                                     std::string_view k,
                                                     int64_t defaultValue) {
  // Read in place: no copy of the entry.
  const platform::Dictionary* d = dictionary.asDictionary();
  return parseIntValue(d ? d->find(k) : nullptr, defaultValue);
}

int64_t MBRTJlpDefinition::getParseIntFromValue(const Value* value, int64_t defaultValue) {
  return parseIntValue(value, defaultValue);
}

bool MBRTJlpDefinition::getUIntWithEquipmentDefinitionValue(const Value& value, uint32_t& out) {
  const std::string* s = value.asString();
  if (s == nullptr)
    return false;
  size_t i = 0;
  while (i < s->size() && ((*s)[i] == ' ' || (*s)[i] == '\t' || (*s)[i] == '\n'))
    ++i;
  if (i + 1 < s->size() && (*s)[i] == '0' && ((*s)[i + 1] == 'x' || (*s)[i + 1] == 'X'))
    i += 2;
  uint64_t v = 0;
  bool any = false;
  for (; i < s->size(); ++i) {
    char c = (*s)[i];
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0)
      break;
    any = true;
    v = std::min<uint64_t>(v * 16 + static_cast<uint64_t>(d), 0xFFFFFFFFull);
  }
  if (any)
    out = static_cast<uint32_t>(v);
  return any;
}

std::optional<Dictionary> MBRTJlpDefinition::getFullDeviceDefinition(const Value& definition) {
  if (!definition["model"].isDictionary()) {
    logErrorMBRTJlpDefinition("getFullDeviceDefinition", {"model section is null."});
    return std::nullopt;
  }
  if (!definition["memory_map"].isDictionary()) {
    logErrorMBRTJlpDefinition("getFullDeviceDefinition", {"memoryMap section is null."});
    return std::nullopt;
  }
  Dictionary result = *definition.asDictionary();
  const Value given = definition["memory_map"];
  Dictionary memoryMap = *given.asDictionary();
  Dictionary model = *definition["model"].asDictionary();
  Value parameters = definition["mbrt_parameter"].isDictionary() ? definition["mbrt_parameter"]
                                                                 : Value(Dictionary());
  auto fill = [&](const std::string& k, int64_t v) {
    if (!given.contains(k))
      memoryMap.set(k, std::to_string(v));
  };

  int64_t count = 0;
  while (given.contains(key("data_%ld_address", count + 1)))
    ++count;
  if (count > 0)
    fill("index_num_of_datatypes", count);

  for (int64_t n = 1; given.contains(key("index_%ld_data_num_of_memories", n)); ++n) {
    int64_t k = parseInt(given, key("index_%ld_data_num_of_memories", n), -1);
    fill(key("index_%ld_data_pointer_min", n), 0);
    if (k > 0)
      fill(key("index_%ld_data_pointer_max", n), k - 1);
  }

  for (const char* family :
       {"index_%ld_data_pointer_byte_offset", "index_%ld_num_of_unsend_byte_offset",
        "index_%ld_sequence_number_byte_offset"}) {
    for (int64_t n = 1; given.contains(key(family, n)); ++n) {
      int64_t v = parseInt(given, key(family, n), -1);
      if (v < 0)
        continue;
      fill(key(family, n) + "_in_read", v);
      fill(key(family, n) + "_in_write", v);
    }
  }

  int64_t sum = 0;
  int64_t blocks = 0;
  for (int64_t n = 1; given.contains(key("index_setting_info_block_%ld_size", n)); ++n) {
    int64_t s = parseInt(given, key("index_setting_info_block_%ld_size", n), -1);
    if (s > 0)
      fill(key("index_setting_info_block_%ld_address_offset", n), sum);
    sum += s;
    blocks = n;
  }
  if (blocks > 0)
    fill("index_setting_info_num_of_blocks", blocks);

  fill("data_response_header_size", 6);
  fill("data_response_check_size", 2);
  fill("word_size_in_bytes", 1);

  if (parameters.contains("mbrtConnectionCancelDelayTime") &&
      !model.contains("mbrtConnectionCancelDelayTime")) {
    model.set("mbrtConnectionCancelDelayTime",
              std::to_string(parseInt(parameters, "mbrtConnectionCancelDelayTime", -1)));
  }
  result.set("model", std::move(model));
  result.set("memory_map", std::move(memoryMap));
  return result;
}

std::optional<Dictionary> MBRTJlpDefinition::selectModelSection(const Value& definition) {
  if (!definition.isDictionary()) {
    logErrorMBRTJlpDefinition("selectModelSection", {"deviceDefinition is null."});
    return std::nullopt;
  }
  Value model = definition["model"];
  if (!model.isDictionary()) {
    logErrorMBRTJlpDefinition("selectModelSection", {"model section is null."});
    return Dictionary();
  }
  Dictionary result;
  for (const char* k :
       {"ibeacon_support", "jl_id_support", "firmware_update_support", "split_vital_block_support",
        "keep_connection_support", "adjust_updateTime_support"}) {
    if (model.contains(k))
      result.set(k, isTrueText(model[k]));
  }
  for (const char* k : {"single_access_read_frame_length", "single_access_write_frame_length",
                        "mbrtJlCommandSendRetryCount", "mbrtConnectionCancelDelayTime"}) {
    if (!model.contains(k))
      continue;
    int64_t v = parseInt(model, k, -1);
    if (v < 0) {
      logErrorMBRTJlpDefinition("selectModelSection", {"value convert error."});
      return std::nullopt;
    }
    result.set(k, v);
  }
  if (model.contains("connect_type")) {
    std::string text = model["connect_type"].stringOr("");
    if (text.starts_with("JLD")) {
      result.set("connect_type", int64_t{3});
      result.set("connect_type_zkm_lib_131", text);
    } else {
      result.set("connect_type", int64_t{1});
    }
  }
  return result;
}

std::optional<Dictionary> MBRTJlpDefinition::selectMemoryMapSection(const Value& definition) {
  if (!definition.isDictionary()) {
    logErrorMBRTJlpDefinition("selectMemoryMapSection", {"deviceDefinition is null."});
    return std::nullopt;
  }
  Value map = definition["memory_map"];
  if (!map.isDictionary()) {
    logErrorMBRTJlpDefinition("selectMemoryMapSection", {"memoryMap section is null."});
    return std::nullopt;
  }
  Dictionary result = *map.asDictionary();
  bool failed = false;
  // A required non-negative number; logs and marks the selection failed otherwise.
  auto number = [&](const std::string& k, std::string_view error, int64_t def = -1) -> int64_t {
    if (failed)
      return -1;
    int64_t v = parseInt(map, k, def);
    if (v < 0) {
      logErrorMBRTJlpDefinition("selectMemoryMapSection", {std::string(error)});
      failed = true;
      return -1;
    }
    result.set(k, v);
    return v;
  };
  auto blockError = [](int64_t n, std::string_view what) {
    return "block[" + std::to_string(n) + "] " + std::string(what);
  };

  number("word_size_in_bytes", "wordSizeInBytes error.", 2);
  int64_t dataTypes = number("index_num_of_datatypes", "data type num error.");
  int64_t blocks = number("index_setting_info_num_of_blocks", "block num error.");
  int64_t pointerSize = number("index_setting_pointer_unsend_size", "pointer block size error.");
  if (failed)
    return std::nullopt;
  result.set(key("index_setting_info_block_%ld_size", 0), pointerSize);
  for (int64_t n = 1; n <= blocks; ++n)
    number(key("index_setting_info_block_%ld_size", n), "block size error.");
  for (int64_t n = 1; n <= blocks; ++n)
    number(key("index_setting_info_block_%ld_address_offset", n), "address offset error.");
  number("data_response_header_size", "header size error.");
  number("data_response_check_size", "check size error.");
  if (failed)
    return std::nullopt;

  for (auto [k, error] :
       {std::pair{"index_setting_read_address", "address of readIndex error."},
        std::pair{"index_setting_write_address", "address of writeIndex error."}}) {
    uint32_t address = 0;
    if (!getUIntWithEquipmentDefinitionValue(map[k], address) ||
        address >= kMBRTJlpDefinitionAddressLimit) {
      logErrorMBRTJlpDefinition("selectMemoryMapSection", {error});
      return std::nullopt;
    }
    result.set(k, uint64_t{address});
  }
  for (int64_t n = 1; map.contains(key("data_%ld_address", n)); ++n) {
    uint32_t address = 0;
    if (!getUIntWithEquipmentDefinitionValue(map[key("data_%ld_address", n)], address)) {
      logErrorMBRTJlpDefinition("selectMemoryMapSection",
                                {blockError(n, "address of vitalBlock error.")});
      return std::nullopt;
    }
    result.set(key("data_%ld_address", n), uint64_t{address});
  }
  for (int64_t n = 1; map.contains(key("data_%ld_size", n)); ++n) {
    number(key("data_%ld_size", n), blockError(n, "size of vitalBlock error."));
    if (failed)
      return std::nullopt;
    result.set(key("data_%ld_extended_command_size", n),
               parseInt(map, key("data_%ld_extended_command_size", n), -1));
    result.set(key("data_%d_check_pattern", n),
               std::max<int64_t>(0, parseInt(map, key("data_%d_check_pattern", n), 0)));
  }
  struct Family {
    const char* format;
    const char* error;
  };
  for (Family f : {Family{"data_%ld_address_step", "addressStep of vitalBlock error."},
                   Family{"index_%ld_data_pointer_max", "data pointer max of vitalBlock error."},
                   Family{"index_%ld_data_pointer_min", "data pointer min of vitalBlock error."}}) {
    for (int64_t n = 1; map.contains(key(f.format, n)); ++n) {
      number(key(f.format, n), blockError(n, f.error));
      if (failed)
        return std::nullopt;
    }
  }
  for (int64_t n = 1; n <= dataTypes; ++n) {
    std::string k = key("index_%ld_num_of_unsend_update_each_time", n);
    result.set(k, isTrueText(map[k]));
  }
  return result;
}

std::optional<Dictionary> MBRTJlpDefinition::convertZkmParameterSection(const Value& definition) {
  if (!definition.isDictionary()) {
    logErrorMBRTJlpDefinition("convertZkmParameterSection", {"deviceDefinition is null."});
    return std::nullopt;
  }
  Value section = definition["zkm_parameter"];
  if (!section.isDictionary())
    return std::nullopt;
  Dictionary result;
  int64_t mtu = parseInt(section, "zkmMtuSize", -1);
  if (mtu > 0)
    result.set("zkmMtuSize", mtu);
  for (const char* k : {"zkmStreamingSupport", "zkmUseCheckFlag"}) {
    if (section.contains(k))
      result.set(k, isTrueText(section[k]));
  }
  return result;
}

std::optional<Dictionary> MBRTJlpDefinition::convertBleParameterSection(const Value& definition) {
  if (!definition.isDictionary()) {
    logErrorMBRTJlpDefinition("convertBleParameterSection", {"deviceDefinition is null."});
    return std::nullopt;
  }
  if (!definition["ble_parameter"].isDictionary())
    return std::nullopt;
  return Dictionary();
}

std::string MBRTJlpDefinition::getDeviceNameWithFilePath(std::string_view path) {
  std::string_view last = path;
  if (auto slash = path.rfind('/'); slash != std::string_view::npos)
    last = path.substr(slash + 1);
  auto dash = last.find('-');
  if (dash == std::string_view::npos)
    return std::string(last);
  auto second = last.find('-', dash + 1);
  return std::string(last.substr(0, second));
}

std::optional<int64_t> MBRTJlpDefinition::getMaxDataSizeOfSingleAccess(
    bool read,
    const Dictionary& modelSection,
    const Dictionary& memoryMap,
    int64_t maxCommandSize) {
  Value frame =
      modelSection[read ? "single_access_read_frame_length" : "single_access_write_frame_length"];
  int64_t frameLength = frame.isNumber() ? std::max<int64_t>(frame.longLongValue(), 0) : 0;
  int64_t limit = std::min(std::max<int64_t>(maxCommandSize, 0), frameLength);
  // Header and check sizes are bounded so the subtraction cannot overflow.
  constexpr int64_t kBound = int64_t{1} << 40;
  int64_t header =
      std::clamp<int64_t>(memoryMap["data_response_header_size"].longLongValue(), -kBound, kBound);
  int64_t check =
      std::clamp<int64_t>(memoryMap["data_response_check_size"].longLongValue(), -kBound, kBound);
  // Signed: a frame no larger than header and check leaves no room, never a huge size.
  int64_t result = limit - header - check;
  MBRTDebugLog::d(kMBRTJlpDefinitionTag, "getMaxDataSizeOfSingleAccess", DebugLog::KIND_MESSAGE,
                  {"maxSize:", result, " ,headerSize:", header, " ,checkSize:", check});
  if (result < 1) {
    logErrorMBRTJlpDefinition(
        "getMaxDataSizeOfSingleAccess",
        {"maxSize error. maxSize:", result, " ,headerSize:", header, " ,checkSize:", check});
    return std::nullopt;
  }
  return result;
}

double MBRTJlpDefinition::getJlCommandSendTimeout(const Dictionary& parameter,
                                                  std::string_view sectionName,
                                                  double defaultValue) {
  const Value* definition = parameter.find("mbrtEquipmentDefinitionInfo");
  if (!definition || !definition->isDictionary())
    return defaultValue;
  return getJlCommandSendTimeoutOfDefinition(*definition->asDictionary(), sectionName,
                                             defaultValue);
}

double MBRTJlpDefinition::getJlCommandSendTimeoutOfDefinition(const Dictionary& definition,
                                                              std::string_view sectionName,
                                                              double defaultValue) {
  Value section = definition.get(sectionName);
  if (!section.isDictionary()) {
    MBRTDebugLog::d(kMBRTJlpDefinitionTag, "getJlCommandSendTimeout", DebugLog::KIND_MESSAGE,
                    {"not define wait time."});
    return defaultValue;
  }
  const std::string* attributes = section["attr"].asString();
  if (attributes == nullptr) {
    MBRTDebugLog::d(kMBRTJlpDefinitionTag, "getJlCommandSendTimeout", DebugLog::KIND_MESSAGE,
                    {"not define attribute."});
    return defaultValue;
  }
  std::vector<std::string> elements;
  size_t start = 0;
  while (true) {
    size_t comma = attributes->find(',', start);
    elements.push_back(attributes->substr(start, comma - start));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  static constexpr std::string_view kWait = "wait:";
  for (const std::string& element : elements) {
    // Matches of "wait:[0-9]".
    int64_t matches = 0;
    for (size_t at = element.find(kWait); at != std::string::npos;
         at = element.find(kWait, at + 1)) {
      size_t digit = at + kWait.size();
      if (digit < element.size() && element[digit] >= '0' && element[digit] <= '9')
        ++matches;
    }
    MBRTDebugLog::d(kMBRTJlpDefinitionTag, "getJlCommandSendTimeout", DebugLog::KIND_MESSAGE,
                    {"match num  = ", matches});
    if (matches != 1)
      continue;
    std::string rest;
    for (size_t i = 0; i < element.size();) {
      if (element.compare(i, kWait.size(), kWait) == 0) {
        i += kWait.size();
      } else {
        rest.push_back(element[i]);
        ++i;
      }
    }
    if (!isDigitString(rest))
      return defaultValue;
    Dictionary holder;
    holder.set("v", rest);
    return static_cast<double>(getParseIntFromDictionary(Value(holder), "v", 0)) / 1000.0;
  }
  return defaultValue;
}

int64_t MBRTJlpDefinition::getBlockLenOfReadIndex(const Dictionary& memoryMap, int64_t block) {
  Value v = memoryMap[key("index_setting_info_block_%ld_size", block)];
  return v.isNumber() ? v.longLongValue() : 0;
}

std::optional<Data> MBRTJlpDefinition::convertIndexData(std::optional<Data> data,
                                                        int64_t reverseInfo) {
  if (!data) {
    logErrorMBRTJlpDefinition("convertIndexData", {"data is null."});
    return std::nullopt;
  }
  if (data->empty() || data->size() % 2 != 0) {
    logErrorMBRTJlpDefinition("convertIndexData", {"data length error"});
    return std::nullopt;
  }
  // Taken over, not copied, when handed over.
  Data result = std::move(*data);
  if (reverseInfo == 1) {
    for (size_t i = 0; i + 1 < result.size(); i += 2)
      std::swap(result[i], result[i + 1]);
  }
  // Verbose lines are dropped: the data's hex text is not built for them.
  MBRTDebugLog::v(kMBRTJlpDefinitionTag, "convertIndexData", DebugLog::KIND_MESSAGE);
  return result;
}

int64_t MBRTJlpDefinition::getDataTransferMode(const Dictionary& readDeviceSetting) {
  // Read in place, without copies of the entries or a dictionary around the value.
  static const std::string kTransferModeKey = QMVEquipmentData::keyOfValue(0x10001012);
  const Value* user = readDeviceSetting.find("0");
  const Dictionary* settings = user ? user->asDictionary() : nullptr;
  const Value* item = settings ? settings->find(kTransferModeKey) : nullptr;
  const Dictionary* fields = item ? item->asDictionary() : nullptr;
  int64_t mode = 0;
  if (fields && parseIntValue(fields->find("data"), 0) == 1)
    mode = 1;
  MBRTDebugLog::v(kMBRTJlpDefinitionTag, "getDataTransferMode", DebugLog::KIND_MESSAGE,
                  {"mode:", mode});
  return mode;
}

bool MBRTJlpDefinition::isTaskCommandDataTransfer(const Dictionary& readDeviceSetting) {
  return getDataTransferMode(readDeviceSetting) == 1;
}

Dictionary MBRTJlpDefinition::makeTaskCommandAdditonalRequest(const Dictionary& readDeviceSetting) {
  Dictionary request;
  if (getDataTransferMode(readDeviceSetting) != 1)
    return request;
  auto item = [](uint64_t unit) {
    Dictionary d;
    d.set("data", "");
    d.set("unit", unit);
    d.set("exponent", int64_t{0});
    return Value(d);
  };
  Dictionary user;
  user.set(QMVEquipmentData::keyOfValue(0x1005), item(0));
  user.set(QMVEquipmentData::keyOfValue(0x1006), item(0));
  user.set(QMVEquipmentData::keyOfValue(0x1007), item(0x1002));
  request.set("0", user);
  MBRTDebugLog::v(kMBRTJlpDefinitionTag, "makeTaskCommandAdditonalRequest", DebugLog::KIND_MESSAGE,
                  {Value(request)});
  return request;
}

std::string MBRTJlpDefinition::getProductIndexStringWithData(const std::optional<Data>& data) {
  if (!data || data->size() != 16) {
    logErrorMBRTJlpDefinition("getProductIndexStringWithData", {"data error"});
    return "";
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < 14; ++i) {
    text.push_back(kDigits[(*data)[i] >> 4]);
    text.push_back(kDigits[(*data)[i] & 0x0F]);
  }
  return text;
}

int64_t MBRTJlpDefinition::convertZKMConnectMode(int64_t connectionMode) {
  return connectionMode == 1 ? 1 : 0;
}

}  // namespace velmo
