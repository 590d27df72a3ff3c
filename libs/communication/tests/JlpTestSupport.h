// A stand-in for the proprietary-mode session in the tests of its command, settings and log
// units: it holds the session fields those units read and write, records what they send and
// post, and answers sent commands at once from a simulated device's proprietary answers on a
// memory of its own (or leaves them unanswered when no device is set).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MemoryMapTestSupport.h"
#include "memorymap/DeviceDefinitionParser.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "session/MBRTJlpCommandHost.h"
#include "session/MBRTJlpDefinition.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"

namespace velmo::testsupport {

inline std::string sampleFolder(const std::string& category, const std::string& model) {
  return (fixtures() / "DeviceDefinitionFile" / category / model).string();
}

inline sim::MemoryImage goldenImage(const std::string& model) {
  std::ifstream in(fixtures() / "golden" / (model + ".hex"));
  std::stringstream s;
  s << in.rdbuf();
  auto image = sim::MemoryImage::fromText(s.str());
  EXPECT_TRUE(image.has_value()) << model;
  return image ? *image : sim::MemoryImage{};
}

// A settings item as the application gives it: the value text, exponent 0, unit 0.
inline platform::Dictionary settingItem(const std::string& data) {
  return platform::Dictionary{{"data", platform::Value(data)},
                              {"exponent", platform::Value(int64_t{0})},
                              {"unit", platform::Value(int64_t{0})}};
}

// The 11 leading product-index bytes the golden images were closed with.
inline platform::Data goldenProductPrefix() {
  return hex("0102030405060708090a0b");
}

class FakeJlpSession : public MBRTJlpSettingsHost {
 public:
  static constexpr int64_t kSent = 0x0000000100000000;

  // Model and memory-map sections selected from a sample's definition, as the session's
  // set-parameter step does; the analyzer is loaded from the same folder.
  void loadSample(const std::string& category, const std::string& model) {
    std::string folder = sampleFolder(category, model);
    platform::Value definition(DeviceDefinitionParser().getModelDefinitionWithFolderPath(folder));
    auto full = MBRTJlpDefinition::getFullDeviceDefinition(definition);
    ASSERT_TRUE(full.has_value());
    modelSection = MBRTJlpDefinition::selectModelSection(*full).value_or(platform::Dictionary());
    memoryMap = MBRTJlpDefinition::selectMemoryMapSection(*full).value_or(platform::Dictionary());
    parameter.set("mbrtEquipmentDefinitionInfo", *full);
    analyzer = std::make_shared<MBRTMemoryMapAnalyzer>();
    analyzer->setConvertFormatWithFolderPath(folder);
    analyzer->setEquipmentDefinitionInfoWithDictionary(platform::Value(*full));
  }

  // A simulated device with the golden image of the sample in its memory.
  void attachDevice(sim::ProprietaryCommands::Layout layout, const sim::MemoryImage& image) {
    device = std::make_shared<sim::ProprietaryCommands>(std::move(layout));
    memory.assign(0x100000 * 2, 0x00);
    for (auto& [offset, bytes] : device->placements(image.settingIndex, image.records))
      for (size_t i = 0; i < bytes.size(); ++i)
        memory[offset + i] = bytes[i];
  }

  platform::Data deviceBytes(uint32_t offset, size_t length) const {
    return platform::Data(memory.data() + offset, length);
  }

  // Runs the queued handler blocks in order.
  void runHandler() {
    auto blocks = std::move(handlerBlocks);
    handlerBlocks.clear();
    for (auto& b : blocks)
      b();
  }

  // MBRTJlpCommandHost
  platform::Dictionary jlpModelSection() const override { return modelSection; }
  platform::Dictionary jlpMemoryMapSection() const override { return memoryMap; }
  platform::Dictionary jlpParameter() const override { return parameter; }
  platform::Dictionary jlpDeviceSetting() const override { return deviceSetting; }
  platform::Dictionary jlpReadDeviceSetting() const override { return readDeviceSetting; }
  ErrorInfo jlpErrorInfo() const override { return errorInfo; }
  int64_t jlpUserCancelRequest() const override { return userCancelRequest; }
  std::shared_ptr<MBRTMemoryMapAnalyzer> jlpMemoryMapAnalyzer() const override { return analyzer; }
  int64_t jlpMaxCommandSize() const override { return maxCommandSize; }
  ErrorInfo jlpSendJlCommand(const std::shared_ptr<ZKMJLCommand>& command) override {
    if (!command || !command->reqCommandPacketData)
      return ErrorInfo(0x0000000100000008);
    if (failSendsAfter >= 0 && static_cast<int64_t>(sent.size()) >= failSendsAfter)
      return ErrorInfo(0x0000000100000006);
    sent.push_back(command);
    if (device) {
      auto answer = device->answer(*command->reqCommandPacketData, memory);
      if (answer)
        command->setAndCheckResCommandPacketData(answer);
    }
    return ErrorInfo(kSent);
  }
  void jlpPostCommunicateError(const ErrorInfo& error) override { posted.push_back(error); }
  void jlpSetAccessEndCommand(const std::shared_ptr<ZKMJLCommand>& command) override {
    accessEndCommand = command;
  }
  void jlpSaveTimeSettingDiff() override { ++timeSettingDiffSaved; }
  int64_t jlpDelayTimeSendAccessEnd() override { return accessEndDelay; }

  // MBRTJlpSettingsHost
  platform::Data jlpReadIndexBinary() const override { return readIndexBinary; }
  void jlpSetReadIndexBinary(const platform::Data& value) override { readIndexBinary = value; }
  void jlpSetReadDeviceSetting(const platform::Dictionary& value) override {
    readDeviceSetting = value;
  }
  std::optional<std::vector<int64_t>> jlpUserIDs() const override { return userIDs; }
  bool jlpIsEnableCheckSBCC() const override { return enableCheckSBCC; }
  bool jlpIsIllegalEquipment() const override { return illegalEquipment; }
  void jlpSetIllegalEquipment(bool value) override { illegalEquipment = value; }
  platform::Dictionary jlpDeviceDetails() const override { return deviceDetails; }
  bool jlpLatestDataFlag() const override { return latestDataFlag; }
  int64_t jlpLastSequenceNumber(int64_t dataType) const override {
    auto it = lastSequence.find(dataType);
    return it == lastSequence.end() ? 0 : it->second;
  }
  void jlpCheckSumTracking(std::string_view indexString) override {
    checkSumTracking.emplace_back(indexString);
  }
  void jlpPostHandler(std::function<void()> block) override {
    handlerBlocks.push_back(std::move(block));
  }

  // Session fields.
  platform::Dictionary modelSection;
  platform::Dictionary memoryMap;
  platform::Dictionary parameter;
  platform::Dictionary deviceSetting;
  platform::Dictionary readDeviceSetting;
  platform::Data readIndexBinary;
  ErrorInfo errorInfo;
  int64_t userCancelRequest = 0;
  std::shared_ptr<MBRTMemoryMapAnalyzer> analyzer;
  int64_t maxCommandSize = 80;
  std::optional<std::vector<int64_t>> userIDs;
  bool enableCheckSBCC = true;
  bool illegalEquipment = false;
  platform::Dictionary deviceDetails;
  bool latestDataFlag = false;
  std::map<int64_t, int64_t> lastSequence;
  int64_t accessEndDelay = 0;

  // What the units did.
  std::vector<std::shared_ptr<ZKMJLCommand>> sent;
  std::vector<ErrorInfo> posted;
  std::shared_ptr<ZKMJLCommand> accessEndCommand;
  int timeSettingDiffSaved = 0;
  std::vector<std::string> checkSumTracking;
  std::vector<std::function<void()>> handlerBlocks;
  int64_t failSendsAfter = -1;

  // The simulated device.
  std::shared_ptr<sim::ProprietaryCommands> device;
  std::vector<uint8_t> memory;
};

}  // namespace velmo::testsupport
