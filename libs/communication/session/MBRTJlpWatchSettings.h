// The notification table of a watch-type device written as BLE values: per entry i (base
// 0x83 + 5 i, modulo 256) the identifier in two 16-byte values (base + 1, base + 2), the category
// (base + 3) and the priority text (base + 4); then the table information 0x81 (00 00) and the
// enable mask 0x82 (bit i for entry i, little-endian). Ten entries give 42 set commands. Texts
// that are not pure ASCII are written as zeros. The CRC the device must answer at the access end
// is the CRC-16/CCITT of the written data in command order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmo {

class MBRTJlpAccessCommands;
class MBRTNotificationSetting;
class ZKMSysCommand;

class MBRTJlpWatchSettings {
 public:
  using Settings = std::vector<std::shared_ptr<MBRTNotificationSetting>>;
  using Commands = std::vector<std::shared_ptr<ZKMSysCommand>>;
  static constexpr size_t kEntryCount = 10;

  // The list padded with default entries up to ten.
  static Settings padSettings(const Settings& settings);

  // Empty when any command cannot be made.
  static Commands createNotificationSettingCommandList(MBRTJlpAccessCommands& commands,
                                                       const std::optional<Settings>& settings);
  static std::optional<Commands> createSetIdentifierCommand(
      MBRTJlpAccessCommands& commands,
      const std::shared_ptr<MBRTNotificationSetting>& setting,
      uint8_t address);
  static std::shared_ptr<ZKMSysCommand> createSetCategoryCommand(
      MBRTJlpAccessCommands& commands,
      const std::shared_ptr<MBRTNotificationSetting>& setting,
      uint8_t address);
  static std::shared_ptr<ZKMSysCommand> createSetPriorityTextCommand(
      MBRTJlpAccessCommands& commands,
      const std::shared_ptr<MBRTNotificationSetting>& setting,
      uint8_t address);
  static std::shared_ptr<ZKMSysCommand> createSetNotifyTableInfoCommand(
      MBRTJlpAccessCommands& commands,
      uint8_t address);
  static std::shared_ptr<ZKMSysCommand> createSetNotifyEnableCommand(
      MBRTJlpAccessCommands& commands,
      const std::optional<Settings>& settings,
      uint8_t address);

  // CRC-16/CCITT over the data part of every command, in order.
  static uint16_t calcCRC(const Commands& commands);
};

}  // namespace velmo
