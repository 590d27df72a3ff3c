// The service holder and the creation rules of its drivers, over a scripted GATT interface:
// one driver of each kind per holder, subscriptions switched off at creation, the mode kept.
#include "tests/StpDriverTestSupport.h"

namespace velmo::testing::stp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Renders each recorded request as a line such as "notify 2A35 off". The " with callback" ending
// appears when either callback was passed, so an exact match on a line without it also proves that
// none was.
std::vector<std::string> requestLines(const ScriptedGatt& gatt) {
  std::vector<std::string> lines;
  for (const auto& r : gatt.requests)
    lines.push_back(r.kind + " " + r.characteristic + (r.enable ? " on" : " off") +
                    (r.first || r.change ? " with callback" : ""));
  return lines;
}

// Pointer equality shows that a second call returns the same driver. A second holder over the same
// GATT interface makes its own drivers and keeps its own connect mode.
TEST(StpServiceHolderTest, EachDriverIsCreatedOncePerHolder) {
  auto gatt = std::make_shared<ScriptedGatt>();
  ZKMBleStpServiceEx holder(gatt, 1);
  EXPECT_EQ(holder.getDisApi(), holder.getDisApi());
  EXPECT_EQ(holder.getCtsApi(), holder.getCtsApi());
  EXPECT_EQ(holder.getBasApi(), holder.getBasApi());
  EXPECT_EQ(holder.getBlsApi(), holder.getBlsApi());
  EXPECT_EQ(holder.getBlsKApi(), holder.getBlsKApi());
  EXPECT_EQ(holder.getBlsApi()->mZkmBleGatt(), gatt);

  ZKMBleStpServiceEx other(gatt, 0);
  EXPECT_NE(other.getBlsApi(), holder.getBlsApi());
  EXPECT_NE(other.getCtsApi(), holder.getCtsApi());
  EXPECT_EQ(other.mConnectMode(), 0);
  EXPECT_EQ(holder.mConnectMode(), 1);
}

TEST(StpServiceHolderTest, CreationSwitchesOffTheMeasurementSubscriptionsOnly) {
  auto gatt = std::make_shared<ScriptedGatt>();
  ZKMBleStpServiceEx holder(gatt, 1);
  // The device information and battery drivers send nothing when created. The other three each
  // send one switch-off, in the order in which they are first asked for.
  holder.getDisApi();
  holder.getBasApi();
  EXPECT_THAT(requestLines(*gatt), IsEmpty());
  holder.getBlsApi();
  holder.getCtsApi();
  holder.getBlsKApi();
  EXPECT_THAT(requestLines(*gatt),
              ElementsAre("notify 2A35 off", "notify 2A2B off",
                          "notify " +
                              BluetoothUUID::parse(
                                  BLECharacteristicUuids::VELMO_BLOOD_PRESSURE_K_MEASUREMENT())
                                  .UUIDString() +
                              " off"));
}

TEST(StpServiceHolderTest, RefusedFirstRequestLeavesEveryDriverIdle) {
  auto gatt = std::make_shared<ScriptedGatt>();
  ZKMBleStpServiceEx holder(gatt, 1);
  // Refusal starts before any driver exists, so the switch-off sent at creation is refused as
  // well, and the drivers must still be usable afterwards.
  gatt->refuse = true;
  auto recorder = std::make_shared<Recorder>();
  EXPECT_FALSE(holder.getBlsApi()->getMeasurement(recorder));
  EXPECT_FALSE(holder.getBlsKApi()->getMeasurement(recorder));
  EXPECT_FALSE(holder.getCtsApi()->setTime(platform::Date(0.0), recorder));
  EXPECT_FALSE(holder.getCtsApi()->getTime(recorder));
  EXPECT_FALSE(holder.getCtsApi()->notifyTime(recorder));
  EXPECT_FALSE(holder.getDisApi()->getSystemId(recorder));
  EXPECT_EQ(holder.getBlsApi()->mProcessState(), 0u);
  EXPECT_EQ(holder.getBlsKApi()->mProcessState(), 0u);
  EXPECT_EQ(holder.getCtsApi()->mProcessState(), 0u);
  EXPECT_EQ(holder.getDisApi()->mProcessState(), 0u);
  // A refused subscription must not leave its listener stored. The caller learns of the refusal
  // from the false return alone; the recorder stays empty.
  EXPECT_FALSE(holder.getCtsApi()->mNotifyListener());
  EXPECT_THAT(recorder->lines(), IsEmpty());
}

TEST(StpServiceHolderTest, ResultsInTheWrongStateAreDropped) {
  auto gatt = std::make_shared<ScriptedGatt>();
  ZKMBleStpServiceEx holder(gatt, 1);
  auto recorder = std::make_shared<Recorder>();
  auto cts = holder.getCtsApi();
  // Drops the switch-off sent when the driver was created, so that requests[0] below is the read
  // made by getTime.
  gatt->requests.clear();
  ASSERT_TRUE(cts->getTime(recorder));
  cts->callOnSet(true);
  cts->callOnNotify(true);
  EXPECT_THAT(recorder->lines(), IsEmpty());
  EXPECT_EQ(cts->mProcessState(), ZKMSigCts::STATE_GETTING);
  // One byte is too short for a current time. The read itself succeeded, yet the listener is told
  // that there is no time, and the driver becomes idle again.
  gatt->requests[0].first(Data{0x01}, true);
  EXPECT_THAT(recorder->lines(), ElementsAre("time none no"));
  EXPECT_EQ(cts->mProcessState(), ZKMSigCts::STATE_IDLE);
}

}  // namespace
}  // namespace velmo::testing::stp
