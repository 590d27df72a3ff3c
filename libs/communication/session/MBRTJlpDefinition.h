// MBRTJlpDefinition: the device-definition conversions of a proprietary-mode session. It fills in
// a definition's defaults, selects and checks its model and memory-map sections, converts the
// device-access parameters, and derives the limits the session works with: the largest data of
// one single access, the wait time of a command, the block lengths of the settings index. It
// also converts index data for the device (byte pairs swapped when the memory map asks for it),
// answers the device's data-transfer mode with the additional-parameter request of the task
// command, and makes the product-index text and the device-access connect mode.
//
// Every operation is a pure function of its arguments; the session (MBRTJlpDevice) passes the
// fields it holds: mParameter, mModelSection, mMemoryMapSection, mReadDeviceSetting, the
// memory-map analyzer's reverse flag and the JL link's largest command size. Nothing here takes a
// lock, raises or keeps state. Failures are logged at error level and answered with nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"

namespace velmo {

class MBRTJlpDefinition {
 public:
  // A definition with its defaults filled in (decimal texts), or nullopt without a "model" or a
  // "memory_map" section.
  static std::optional<platform::Dictionary> getFullDeviceDefinition(
      const platform::Value& definition);
  // The converted model section; nullopt without a definition or when a number does not convert,
  // an empty dictionary without a "model" section.
  static std::optional<platform::Dictionary> selectModelSection(const platform::Value& definition);
  // The checked memory-map section, or nullopt at the first key that fails.
  static std::optional<platform::Dictionary> selectMemoryMapSection(
      const platform::Value& definition);
  // The device-access layer's parameters, or nullopt.
  static std::optional<platform::Dictionary> convertZkmParameterSection(
      const platform::Value& definition);
  // An empty dictionary when the definition has a "ble_parameter" section, else nullopt.
  static std::optional<platform::Dictionary> convertBleParameterSection(
      const platform::Value& definition);
  // "ABC-1234-01" gives "ABC-1234".
  static std::string getDeviceNameWithFilePath(std::string_view path);

  // min(link command size, the model's frame length of the direction) less the memory map's
  // response header and check sizes, computed signed (a negative link size counts as 0). nullopt
  // when it is below 1: no single access of that direction can carry data.
  static std::optional<int64_t> getMaxDataSizeOfSingleAccess(
      bool read,
      const platform::Dictionary& modelSection,
      const platform::Dictionary& memoryMap,
      int64_t maxCommandSize);
  // The wait time of a command section of mParameter["mbrtEquipmentDefinitionInfo"] in seconds,
  // or the default.
  static double getJlCommandSendTimeout(const platform::Dictionary& parameter,
                                        std::string_view sectionName,
                                        double defaultValue);
  // The same, of the equipment definition itself.
  static double getJlCommandSendTimeoutOfDefinition(const platform::Dictionary& definition,
                                                    std::string_view sectionName,
                                                    double defaultValue);
  // "index_setting_info_block_<n>_size" of the memory map; 0 when absent.
  static int64_t getBlockLenOfReadIndex(const platform::Dictionary& memoryMap, int64_t block);
  // The index data (taken over when handed over), each byte pair swapped when reverseInfo is 1;
  // nullopt for missing, empty or odd-length data.
  static std::optional<platform::Data> convertIndexData(std::optional<platform::Data> data,
                                                        int64_t reverseInfo);

  static bool getUIntWithEquipmentDefinitionValue(const platform::Value& value, uint32_t& out);
  static int64_t getParseIntFromDictionary(const platform::Value& dictionary,
                                           std::string_view key,
                                           int64_t defaultValue);
  // The same reading of one entry already found (nullptr when absent).
  static int64_t getParseIntFromValue(const platform::Value* value, int64_t defaultValue);
  static bool isDigitStringCallFromID(const platform::Value& value);
  static bool isDigitString(std::string_view text);

  // 1 when user "0" of the settings read from the device holds data type 0x10001012 with the
  // value 1, else 0.
  static int64_t getDataTransferMode(const platform::Dictionary& readDeviceSetting);
  static bool isTaskCommandDataTransfer(const platform::Dictionary& readDeviceSetting);
  static platform::Dictionary makeTaskCommandAdditonalRequest(
      const platform::Dictionary& readDeviceSetting);

  // The lower-case hexadecimal text of the first 14 bytes of a 16-byte product index; "" for
  // any other length.
  static std::string getProductIndexStringWithData(const std::optional<platform::Data>& data);
  // Registration (1) gives 1, everything else 0.
  static int64_t convertZKMConnectMode(int64_t connectionMode);
};

}  // namespace velmo
