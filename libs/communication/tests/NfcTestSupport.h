// Test support for the NFC reader path: a simulated reader named "PaSoRi" with a FeliCa card in
// its field, dummy identification settings, and a connected session of the reader.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "ble/BLECentral.h"
#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEManager.h"
#include "ble/BLEServiceUuids.h"
#include "platform/dispatch/DispatchQueue.h"
#include "sim/radio/NfcReader.h"
#include "tests/BleTestSupport.h"
#include "tracking/BLEErrorInfo.h"

namespace velmo::testing::nfc {

using platform::Data;
using platform::bluetooth::BluetoothUUID;

// Dummy identification values, never those of a real card.
inline constexpr const char* kTestValidateCode = "a55a";
inline constexpr const char* kTestIdm = "01020304";

inline sim::NfcReaderUuids readerUuids() {
  return {BluetoothUUID::parse(BLEServiceUuids::PASORI()),
          BluetoothUUID::parse(BLECharacteristicUuids::PASORI_READ()),
          BluetoothUUID::parse(BLECharacteristicUuids::PASORI_NOTIFY()),
          BluetoothUUID::parse(BLECharacteristicUuids::PASORI_WRITE())};
}

// A card answering system code 88B4 whose block 82 of service 000B carries `code` at bytes 8-9,
// with a mailbox (service 0009, blocks B0..BB).
inline sim::FelicaCard deviceCard(const Data& code = *Data::fromHex(kTestValidateCode)) {
  sim::FelicaCard card;
  card.idm = *Data::fromHex("0123456789abcdef");
  card.pmm = *Data::fromHex("1122334455667788");
  card.systemCode = 0x88B4;
  Data block(16, 0);
  block[8] = code[0];
  block[9] = code[1];
  card.blocks[0x000B][0x82] = block;
  for (uint16_t b = 0xB0; b <= 0xBB; ++b)
    card.blocks[0x0009][b] = Data(16, 0);
  return card;
}

class NfcFixture : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    setenv("VELMO_NFC_VALIDATE_CODE", kTestValidateCode, 1);
    setenv("VELMO_NFC_IDM", kTestIdm, 1);
    reader = std::make_shared<sim::NfcReader>("PaSoRi", readerUuids());
    reader->insertCard(deviceCard());
    radio->addDevice(reader);
    radio->markKnown(reader->identifier());
    manager = BLEManager::getInstance();
    clock->runUntilIdle();
    auto found = manager->getBleCentral()->getRetrieve({reader->identifier()});
    ASSERT_EQ(found.size(), 1u);
    session = BLEDeviceSession::create(found.front(), std::string("PaSoRi"), -50);
    ASSERT_TRUE(session);
    worker = platform::DispatchQueue::create("NfcTestDriver");
  }
  void TearDown() override {
    session.reset();
    unsetenv("VELMO_NFC_VALIDATE_CODE");
    unsetenv("VELMO_NFC_IDM");
    BleFixture::TearDown();
  }

  int64_t nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::monotonicNow())
        .count();
  }

  // Runs a blocking call on the worker and drives the clock until it returns.
  template <typename F>
  auto onWorker(F f) {
    std::atomic<bool> done{false};
    decltype(f()) out{};
    worker->async([&] {
      out = f();
      done = true;
    });
    EXPECT_TRUE(clock->runUntil([&] { return done.load(); }, std::chrono::seconds(300)));
    return out;
  }

  std::shared_ptr<sim::NfcReader> reader;
  std::shared_ptr<BLEManager> manager;
  std::shared_ptr<BLEDeviceSession> session;
  std::shared_ptr<platform::DispatchQueue> worker;
};

}  // namespace velmo::testing::nfc
