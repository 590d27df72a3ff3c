/*
 * Builds the commands that write notification settings to the device, one BLE value per command,
 * and computes a CRC over the payloads of such commands. createNotificationSettingCommandList
 * places the entries at fixed address steps, takes their commands from the single-value builders
 * and ends with the two values that cover the whole table. When one builder fails the whole list
 * comes back empty, so a caller does not get a partial set.
 */
#include "session/MBRTJlpWatchSettings.h"

#include <algorithm>

#include "api/MBRTNotificationSetting.h"
#include "link/ZKMSysCommand.h"
#include "platform/foundation/Data.h"
#include "session/MBRTJlpAccessCommands.h"
#include "util/CRC.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Data;

namespace {

constexpr const char* kMBRTJlpWatchSettingsTag = "MBRTJlpDevice";

void logErrorMBRTJlpWatchSettings(std::string_view method, std::string_view message) {
  MBRTDebugLog::e(kMBRTJlpWatchSettingsTag, method, DebugLog::KIND_MESSAGE, {std::string(message)});
}

// `length` bytes of a text's ASCII form from byte `from`, zero-padded; all zero when the text is
// not pure ASCII.
Data asciiField(const std::string& text, size_t from, size_t length) {
  Data out(length, 0);
  // The cast matters where char is signed: a byte such as 0xE3 would be negative and pass for
  // ASCII. The whole text is tested, not just the requested part, so both halves of an identifier
  // are zeroed together.
  bool ascii = std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii)
    return out;
  // For "abc", from 0 gives the three letters and then zeros, while from 16 gives zeros only, as
  // the position lies past the end.
  for (size_t i = 0; i < length && from + i < text.size(); ++i)
    out[i] = static_cast<uint8_t>(text[from + i]);
  return out;
}

}  // namespace

// The copy shares its entries with the input. A longer list is not cut, and a null entry stays
// null, which later makes the command list fail.
MBRTJlpWatchSettings::Settings MBRTJlpWatchSettings::padSettings(const Settings& settings) {
  Settings out = settings;
  while (out.size() < kEntryCount)
    out.push_back(std::make_shared<MBRTNotificationSetting>());
  return out;
}

// Spreads the identifier over two 16-byte values: of 20 characters, 16 go to address + 1 and 4,
// followed by 12 zeros, to address + 2. Characters past the 32nd are cut off.
std::optional<MBRTJlpWatchSettings::Commands> MBRTJlpWatchSettings::createSetIdentifierCommand(
    MBRTJlpAccessCommands& commands,
    const std::shared_ptr<MBRTNotificationSetting>& setting,
    uint8_t address) {
  if (!setting) {
    logErrorMBRTJlpWatchSettings("createSetIdentifierCommand", "argument is illegal");
    return std::nullopt;
  }
  std::string identifier = setting->getIdentifier();
  auto a = commands.createSetBleValueCommand(static_cast<uint8_t>(address + 1),
                                             asciiField(identifier, 0, 16));
  auto b = commands.createSetBleValueCommand(static_cast<uint8_t>(address + 2),
                                             asciiField(identifier, 16, 16));
  if (!a || !b) {
    logErrorMBRTJlpWatchSettings("createSetIdentifierCommand", "createSetBleValue error");
    return std::nullopt;
  }
  return Commands{a, b};
}

std::shared_ptr<ZKMSysCommand> MBRTJlpWatchSettings::createSetCategoryCommand(
    MBRTJlpAccessCommands& commands,
    const std::shared_ptr<MBRTNotificationSetting>& setting,
    uint8_t address) {
  if (!setting) {
    logErrorMBRTJlpWatchSettings("createSetCategoryCommand", "argument is illegal");
    return nullptr;
  }
  return commands.createSetBleValueCommand(address, Data{setting->getCategory()});
}

std::shared_ptr<ZKMSysCommand> MBRTJlpWatchSettings::createSetPriorityTextCommand(
    MBRTJlpAccessCommands& commands,
    const std::shared_ptr<MBRTNotificationSetting>& setting,
    uint8_t address) {
  if (!setting) {
    logErrorMBRTJlpWatchSettings("createSetPriorityTextCommand", "argument is illegal");
    return nullptr;
  }
  return commands.createSetBleValueCommand(address, asciiField(setting->getPriorityText(), 0, 16));
}

std::shared_ptr<ZKMSysCommand> MBRTJlpWatchSettings::createSetNotifyTableInfoCommand(
    MBRTJlpAccessCommands& commands,
    uint8_t address) {
  return commands.createSetBleValueCommand(address, Data{0x00, 0x00});
}

std::shared_ptr<ZKMSysCommand> MBRTJlpWatchSettings::createSetNotifyEnableCommand(
    MBRTJlpAccessCommands& commands,
    const std::optional<Settings>& settings,
    uint8_t address) {
  if (!settings) {
    logErrorMBRTJlpWatchSettings("createSetNotifyEnableCommand", "no notificationSettings");
    return nullptr;
  }
  uint32_t mask = 0;
  // The bound of 32 keeps the shift defined for a 32-bit value. A null entry counts as disabled.
  for (size_t i = 0; i < settings->size() && i < 32; ++i)
    if ((*settings)[i] && (*settings)[i]->getNotifyEnable())
      mask += 1u << i;
  // Entries 0 to 15 are kept and sent low byte first: with entries 0, 2 and 9 enabled the mask is
  // 0x0205, sent as 05 02.
  mask &= 0xFFFF;
  return commands.createSetBleValueCommand(
      address, Data{static_cast<uint8_t>(mask & 0xFF), static_cast<uint8_t>(mask >> 8)});
}

// Without settings the enable builder refuses and the result is empty; an empty settings list
// still gives the table info and enable commands. Two entries give 2 * 4 + 2 = 10 commands.
MBRTJlpWatchSettings::Commands MBRTJlpWatchSettings::createNotificationSettingCommandList(
    MBRTJlpAccessCommands& commands,
    const std::optional<Settings>& settings) {
  Commands list;
  if (settings) {
    for (size_t i = 0; i < settings->size(); ++i) {
      // Entry 0 has base 0x83 and fills 0x84 to 0x87, and entry 1 has base 0x88; the base address
      // itself gets no command. Addresses stay distinct up to entry 24, which ends at 0xFF.
      auto base = static_cast<uint8_t>((0x83 + 5 * i) & 0xFF);
      auto identifier = createSetIdentifierCommand(commands, (*settings)[i], base);
      if (!identifier) {
        logErrorMBRTJlpWatchSettings("createNotificationSettingCommandList",
                                     "fail create command of identifier.");
        return {};
      }
      auto category =
          createSetCategoryCommand(commands, (*settings)[i], static_cast<uint8_t>(base + 3));
      if (!category) {
        logErrorMBRTJlpWatchSettings("createNotificationSettingCommandList",
                                     "fail create command of category.");
        return {};
      }
      auto priority =
          createSetPriorityTextCommand(commands, (*settings)[i], static_cast<uint8_t>(base + 4));
      if (!priority) {
        logErrorMBRTJlpWatchSettings("createNotificationSettingCommandList",
                                     "fail create command of priorityText.");
        return {};
      }
      list.insert(list.end(), identifier->begin(), identifier->end());
      list.push_back(category);
      list.push_back(priority);
    }
  }
  auto tableInfo = createSetNotifyTableInfoCommand(commands, 0x81);
  if (!tableInfo) {
    logErrorMBRTJlpWatchSettings("createNotificationSettingCommandList",
                                 "fail create command of tableInfo.");
    return {};
  }
  list.push_back(tableInfo);
  auto enable = createSetNotifyEnableCommand(commands, settings, 0x82);
  if (!enable) {
    logErrorMBRTJlpWatchSettings("createNotificationSettingCommandList",
                                 "fail create command of notifyEnable.");
    return {};
  }
  list.push_back(enable);
  return list;
}

// The payloads are joined before the CRC is taken, so the result depends on the order of the
// commands.
uint16_t MBRTJlpWatchSettings::calcCRC(const Commands& commands) {
  Data all;
  for (const auto& command : commands) {
    if (!command)
      continue;
    auto frame = command->getReqCommandPacketData();
    // Checked first because size() - 3 is unsigned and would wrap around for a shorter frame.
    if (!frame || frame->size() < 3)
      continue;
    // Byte 2 is used as the payload length, capped by what follows the first three bytes: in a
    // frame of 8 bytes, a length of 4 takes bytes 3 to 6, and a length of 9 takes the 5 bytes
    // present.
    size_t length = std::min<size_t>((*frame)[2], frame->size() - 3);
    all.append(frame->bytes() + 3, length);
  }
  return CRC::calcCRC16_CCITT(all);
}

}  // namespace velmo
