/*
 * Checks how BluetoothCentralManager decides whether a peripheral is known, using a fake Bluetooth
 * stack in place of the real one. SetUp installs a stack that knows one identifier; the holder's
 * central asks it through knownPeripherals, which adds to a counter owned by the fixture. The
 * tests read that counter as well as the answer, which separates "asked and not found" from "never
 * asked". The stack must be installed before a holder is created, and TearDown resets the platform
 * for the next test.
 */
#include "data/BluetoothCentralManager.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/bluetooth/BluetoothBackend.h"
#include "platform/testing/Reset.h"

namespace vantaline {
namespace {

namespace bt = platform::bluetooth;

// A Bluetooth stack that knows a fixed set of peripherals and counts the lookups.
class KnownPeripheralsCentral : public bt::CentralBackend {
 public:
  // The counter is borrowed, not owned: it has to outlive each central that may still be asked.
  KnownPeripheralsCentral(std::set<platform::UUID> known, int* lookups)
      : known_(std::move(known)), lookups_(lookups) {}
  std::vector<bt::PeripheralInfo> knownPeripherals(
      const std::vector<platform::UUID>& ids) override {
    // Counts calls, not identifiers, so a lookup of several at once adds one, and an empty list
    // would count as well.
    ++*lookups_;
    std::vector<bt::PeripheralInfo> out;
    for (const auto& id : ids) {
      // An unknown identifier is left out of the result, with no placeholder, so the caller sees
      // an empty list when nothing matches.
      if (known_.count(id) != 0) {
        out.push_back(bt::PeripheralInfo{id, "BP-7000"});
      }
    }
    return out;
  }
  // From here on the operations refuse, do nothing or return a constant, so a positive answer in
  // these tests can come from knownPeripherals alone.
  bool scan(std::optional<std::vector<bt::BluetoothUUID>>, bt::ScanOptions) override {
    return false;
  }
  void stopScan() override {}
  bool connect(const platform::UUID&) override { return false; }
  bool cancelConnection(const platform::UUID&) override { return false; }
  void discoverServices(const platform::UUID&,
                        std::optional<std::vector<bt::BluetoothUUID>>) override {}
  void discoverIncludedServices(const platform::UUID&,
                                bt::AttributeHandle,
                                std::optional<std::vector<bt::BluetoothUUID>>) override {}
  void discoverCharacteristics(const platform::UUID&,
                               bt::AttributeHandle,
                               std::optional<std::vector<bt::BluetoothUUID>>) override {}
  void discoverDescriptors(const platform::UUID&, bt::AttributeHandle) override {}
  void readValue(const platform::UUID&, bt::AttributeHandle) override {}
  void writeValue(const platform::UUID&,
                  bt::AttributeHandle,
                  const platform::Data&,
                  bt::WriteType) override {}
  void setNotifyValue(const platform::UUID&, bt::AttributeHandle, bool) override {}
  void readDescriptorValue(const platform::UUID&, bt::AttributeHandle) override {}
  void writeDescriptorValue(const platform::UUID&,
                            bt::AttributeHandle,
                            const platform::Data&) override {}
  void readRSSI(const platform::UUID&) override {}
  size_t maximumWriteValueLength(const platform::UUID&, bt::WriteType) override { return 20; }
  void close() override {}

 private:
  std::set<platform::UUID> known_;
  int* lookups_;
};

class KnownPeripheralsStack : public bt::BluetoothBackend {
 public:
  KnownPeripheralsStack(std::set<platform::UUID> known, int* lookups)
      : known_(std::move(known)), lookups_(lookups) {}
  // The client is dropped, so this stack never reports a state change or any other event back.
  // Each central gets its own copy of the known set, but all share the one counter.
  std::shared_ptr<bt::CentralBackend> makeCentral(std::weak_ptr<bt::CentralBackendClient>,
                                                  const bt::CentralManagerOptions&) override {
    return std::make_shared<KnownPeripheralsCentral>(known_, lookups_);
  }

 private:
  std::set<platform::UUID> known_;
  int* lookups_;
};

const char* kKnown = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";

class BluetoothCentralManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bt::BluetoothBackend::install(std::make_shared<KnownPeripheralsStack>(
        std::set<platform::UUID>{*platform::UUID::fromString(kKnown)}, &lookups));
  }
  void TearDown() override { platform::testing::resetAll(); }
  // The test framework builds a new fixture for each test, so the count starts at 0 every time.
  int lookups = 0;
};

TEST_F(BluetoothCentralManagerTest, KnownAndUnknownPeripherals) {
  BluetoothCentralManager holder;
  ASSERT_NE(holder.centralManager(), nullptr);
  EXPECT_TRUE(holder.isPeripheralKnown(kKnown));
  // Lower-case text names the same peripheral, since the identifiers are compared as parsed values
  // and not as text.
  EXPECT_TRUE(holder.isPeripheralKnown("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
  // Well formed but unknown: two groups of digits have changed places. The count of 3 below shows
  // that this one did reach the stack and was turned down there.
  EXPECT_FALSE(holder.isPeripheralKnown("0C247A3E-C36C-495A-93FC-E621E1F86E5F"));
  EXPECT_EQ(lookups, 3);
}

// The shape of a paired-device record: the holder reads only its identifier text.
struct PairedDevice {
  std::string identifier;
  // Hands over the text unparsed, so an empty or malformed identifier reaches the holder as it is.
  std::string uuid() const { return identifier; }
};

TEST_F(BluetoothCentralManagerTest, PairedDeviceRecordByItsIdentifier) {
  BluetoothCentralManager holder;
  EXPECT_TRUE(holder.isPeripheralKnown(PairedDevice{kKnown}));
  EXPECT_FALSE(holder.isPeripheralKnown(PairedDevice{""}));
  // Two questions but one lookup: the empty identifier is turned down before the stack is asked.
  EXPECT_EQ(lookups, 1);
}

TEST_F(BluetoothCentralManagerTest, TextThatIsNoIdentifierAsksNothing) {
  BluetoothCentralManager holder;
  // The last text has the digits of kKnown without the hyphens, and even that is not accepted as
  // an identifier.
  for (const char* text : {"", "not a uuid", "E621E1F8C36C495A93FC0C247A3E6E5F"}) {
    EXPECT_FALSE(holder.isPeripheralKnown(text)) << text;
  }
  EXPECT_EQ(lookups, 0);
}

TEST_F(BluetoothCentralManagerTest, SharedHolderIsOneObject) {
  // Addresses are compared, so a shared() that built an equal but separate holder on each call
  // would fail.
  EXPECT_EQ(&BluetoothCentralManager::shared(), &BluetoothCentralManager::shared());
  EXPECT_NE(BluetoothCentralManager::shared().centralManager(), nullptr);
}

}  // namespace
}  // namespace vantaline
