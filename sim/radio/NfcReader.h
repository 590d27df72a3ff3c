// NfcReader: a simulated NFC card reader on the simulated radio, reached through its byte pipe
// (a write characteristic for host frames, a read characteristic whose value reports carry the
// reader's frames in pieces of at most 20 bytes, and a notify characteristic). It acknowledges
// every command frame, answers the reader commands the host driver uses, and runs RF exchanges
// against one simulated FeliCa card in its field: polling by system code, read and write without
// encryption of 16-byte blocks by service and block number.
//
// The card can hold a command mailbox: a write to the mailbox service's blocks B0.. hands the
// request to a responder, whose answer appears in blocks B0..BB after a delay (until then the
// blocks read as FF). Fault knobs: a card that leaves the field after some more card commands, and
// a reader that stops answering altogether (it still takes GATT writes, but sends nothing back).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/radio/SimulatedDevice.h"

namespace sim {

struct NfcReaderUuids {
  BluetoothUUID service, read, notify, write;
};

struct FelicaCard {
  Data idm = Data(8, 0);
  Data pmm = Data(8, 0);
  uint16_t systemCode = 0;
  // (service code as written on the card, low byte first) -> block number -> 16 bytes.
  std::map<uint16_t, std::map<uint16_t, Data>> blocks;
};

class NfcReader : public SimulatedDevice {
 public:
  using Responder = std::function<std::optional<Data>(const Data& request)>;

  // Readers share their advertised name; a second one in the same room needs an identifier of
  // its own.
  NfcReader(const std::string& name,
            const NfcReaderUuids& uuids,
            std::optional<platform::UUID> identifier = {});

  void insertCard(FelicaCard card);
  void removeCard();
  bool hasCard() const;
  // The card leaves the field once `commands` more card commands have been answered.
  void removeCardAfter(int commands);
  // The reader stops (or starts again) answering frames.
  void setSilent(bool silent);
  // Mailbox: requests written to `service` blocks B0.. go to the responder; its answer (at most
  // 192 bytes) is readable from blocks B0..BB after `delay`.
  void setMailbox(uint16_t service, Responder responder, platform::Duration delay);
  // Whether the reader offers command type 3 (the host refuses a reader without it).
  void setCommandType3(bool offered);
  // Reader identity used by its register access: property bytes 14-15 and PD-data version.
  void setModel(uint8_t id0, uint8_t id1, uint16_t pdDataVersion);

  // Every command payload received (without framing), oldest first, and every card command.
  std::vector<Data> commands() const;
  std::vector<Data> cardCommands() const;
  int acknowledgementsReceived() const;

 protected:
  GattResponse write(GattCharacteristic& characteristic,
                     const Data& value,
                     platform::bluetooth::WriteType type) override;

 private:
  void process();
  void handle(const Data& payload);
  void reply(const Data& payload, platform::Duration delay);
  Data rfExchange(const Data& data, platform::Duration* delay);
  std::optional<Data> cardCommand(const Data& command);

  NfcReaderUuids uuids_;
  Data rx_;
  bool silent_ = false;
  uint64_t generation_ = 0;
  std::optional<FelicaCard> card_;
  int removeAfter_ = -1;
  uint16_t mailboxService_ = 0;
  Responder responder_;
  platform::Duration mailboxDelay_{};
  bool commandType3_ = true;
  uint8_t model_[2] = {0, 0};
  uint16_t pdDataVersion_ = 0;
  Data rct1_ = Data{0}, rct2_ = Data{0};
  std::vector<Data> commands_, cardCommands_;
  int acks_ = 0;
};

}  // namespace sim
