// JorvelLinkDevice: a simulated device of the maker's link family. It offers the link service
// (COM OUT 1-4 written with response, COM IN 1-4 notified and readable, the system, timer and
// streaming characteristics, optionally the high-reliability set) and Device Information, and
// answers as such a device does: the set-up requests on the system characteristic (encryption
// state, pairing that stores the user hash in a slot of the device's choosing, the check of a
// known hash), JL requests gathered from the COM OUT blocks by their length byte and answered
// block by block over COM IN 1..n (extended reads as packets), the use check, and the BLE-value
// system commands with the CRC that closes a series of writes (the identity values proximity UUID,
// major and minor are BLE values 0x41-0x43). It keeps a 1 MiB memory for reads and writes. Fault
// knobs drop, corrupt or delay a response block, spoil a check byte or CRC, keep silent, end the
// link or answer a system command with given bytes; each is used up as it fires.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/radio/SimulatedDevice.h"

namespace sim {

class OneTimeMeasurementTask;
class ProprietaryCommands;

class JorvelLinkDevice : public SimulatedDevice {
 public:
  static constexpr size_t kMemorySize = 0x100000;
  static constexpr size_t kUserSlots = 4;
  static constexpr uint8_t kUseCheckAccepted = 0xE7;

  struct Configuration {
    enum class ServiceForm { Full, Short, Both };
    ServiceForm serviceForm = ServiceForm::Full;
    // COM OUT and COM IN characteristics of the standard set (0 to 4).
    size_t blockChannels = 4;
    // Adds COM OUT 1 HR, COM IN 1 HR and STREAM COM HR; requests and responses then travel in
    // the high-reliability envelope.
    bool highReliability = false;
    bool timerCharacteristic = true;
    // Adds the maker's option service (without characteristics) after the link service.
    bool optionService = false;
    // Bytes per response block and extended-response packet.
    size_t blockLength = 16;
    // The device's time to answer a request.
    platform::Duration answerDelay = std::chrono::milliseconds(20);
  };

  // One knob on one block of the next response that has that block.
  struct BlockFault {
    enum class Kind { Drop, Corrupt, Delay };
    Kind kind = Kind::Drop;
    size_t block = 0;  // 0 for the block on COM IN 1
    platform::Duration delay{};
  };

  static std::shared_ptr<JorvelLinkDevice> create();
  static std::shared_ptr<JorvelLinkDevice> create(Configuration configuration,
                                                  std::string name = "Link Device",
                                                  std::optional<platform::UUID> id = {});
  JorvelLinkDevice(Configuration configuration, std::string name, std::optional<platform::UUID> id);

  const Configuration& configuration() const { return configuration_; }

  // Set-up answers.
  // Encryption states answered to the next confirm requests, in order; then 0x00.
  void setEncryptionAnswers(std::vector<uint8_t> states);
  // Result byte answered to every register or authenticate request instead of the device's own
  // decision (nullopt: decide).
  void setRegisterResult(std::optional<uint8_t> result);
  void setAuthenticateResult(std::optional<uint8_t> result);
  void setUseCheckResult(uint8_t result);
  // Bytes answered to every register or authenticate request in place of a well-formed answer
  // (nullopt: answer as the device does).
  void setSetupAnswerOverride(std::optional<Data> answer);
  std::array<std::optional<Data>, kUserSlots> userSlots() const;
  void storeUserHash(size_t slot, Data hash);

  // Contents.
  void writeMemory(uint32_t address, const Data& bytes);
  Data readMemory(uint32_t address, size_t length) const;
  void setBleValue(uint8_t parameterId, Data value);
  std::optional<Data> bleValue(uint8_t parameterId) const;
  // The notification table a watch keeps in its BLE values: ten entries of an identifier (two
  // 16-byte values), a category and a priority text from value 0x83 + 5 i on, and the entries'
  // switches as the bits of value 0x82. Empty until value 0x82 has been written.
  struct NotificationEntry {
    std::string identifier;
    uint8_t category = 0;
    bool enabled = false;
  };
  std::vector<NotificationEntry> notificationTable() const;
  void setDeviceInformation(const BluetoothUUID& characteristic, Data value);
  // The interval last written to the timer characteristic.
  std::optional<uint16_t> periodicInterval() const;

  // Proprietary-mode answers (product index, word-addressed memory, access end); nullptr: none.
  void setProprietaryCommands(std::shared_ptr<ProprietaryCommands> commands);
  // The answer to the one-time-measurement task of a scale that transfers by task command;
  // nullptr: every task command gets the bare answer.
  void setOneTimeMeasurementTask(std::shared_ptr<OneTimeMeasurementTask> task);

  // Traffic seen (frames as decoded, without envelope).
  std::vector<Data> jlRequests() const;
  std::vector<Data> systemRequests() const;
  int rejectedRequests() const;

  // Notifications the device sends of its own accord.
  bool notifyTimer(Data value = Data{0x01});
  bool stream(Data value);

  // Fault knobs.
  void addBlockFault(BlockFault fault);
  void spoilCheckByte(int times = 1);
  void spoilCrc32(int times = 1);
  void spoilSeriesCrc(int times = 1);
  void spoilExtendedChecksum(int times = 1);
  void silenceJl(int times = 1);
  void silenceSystem(int times = 1);
  // The next system request with this command code is answered with these bytes (a bare status,
  // an over-long frame, anything) in place of the device's own answer; the device still acts on
  // the request. Answers queued for one code are used one per request, in order.
  void queueSystemAnswer(uint8_t command, Data answer);
  // The link ends when the `count`-th JL request from now has arrived, before it is answered.
  void loseLinkAtRequest(int count = 1);

 protected:
  GattResponse write(GattCharacteristic& characteristic,
                     const Data& value,
                     platform::bluetooth::WriteType type) override;
  void didDisconnect() override;

 private:
  // The COM OUT and COM IN characteristics the configuration gives, made once.
  const std::vector<BluetoothUUID>& comOut() const { return comOut_; }
  const std::vector<BluetoothUUID>& comIn() const { return comIn_; }
  std::vector<BluetoothUUID> makeComOut() const;
  std::vector<BluetoothUUID> makeComIn() const;
  void blockWritten(size_t index, const Data& block);
  void handleJl(const Data& frame);
  std::optional<Data> answerJl(const Data& frame);
  void sendResponse(Data frame);
  void sendExtended(Data frame);
  void handleSystem(const Data& request);
  void answerSystem(Data answer);
  Data answerBleValue(const Data& request);

  const Configuration configuration_;
  const std::vector<BluetoothUUID> comOut_;
  const std::vector<BluetoothUUID> comIn_;
  // The handle of each COM IN characteristic, found once the table is built (handles never
  // change and later ones are higher, so the first of a UUID stays the first).
  std::vector<AttributeHandle> comInHandles_;
  std::vector<uint8_t> memory_;
  // The blocks of the request being gathered, by COM OUT index; a slot keeps its bytes' storage
  // from one request to the next.
  struct PendingBlock {
    bool present = false;
    Data bytes;
  };
  std::vector<PendingBlock> pendingBlocks_;
  void clearPendingBlocks();
  std::vector<uint8_t> encryptionAnswers_;
  std::optional<uint8_t> registerResult_;
  std::optional<uint8_t> authenticateResult_;
  uint8_t useCheckResult_ = kUseCheckAccepted;
  std::optional<Data> setupAnswerOverride_;
  std::array<std::optional<Data>, kUserSlots> slots_;
  std::array<uint64_t, kUserSlots> slotAge_{};
  uint64_t registrations_ = 0;
  std::map<uint8_t, Data> bleValues_;
  bool valueAccess_ = false;
  std::vector<std::pair<uint8_t, Data>> valueWrites_;
  std::optional<uint16_t> periodicInterval_;
  std::vector<Data> jlRequests_;
  std::vector<Data> systemRequests_;
  int rejected_ = 0;
  std::vector<BlockFault> blockFaults_;
  int spoilCheckByte_ = 0;
  int spoilCrc32_ = 0;
  int spoilSeriesCrc_ = 0;
  int spoilExtendedChecksum_ = 0;
  int silenceJl_ = 0;
  int silenceSystem_ = 0;
  std::map<uint8_t, std::vector<Data>> queuedSystemAnswers_;
  int loseLinkAt_ = 0;
  std::shared_ptr<ProprietaryCommands> proprietary_;
  std::shared_ptr<OneTimeMeasurementTask> oneTimeMeasurement_;
};

}  // namespace sim
