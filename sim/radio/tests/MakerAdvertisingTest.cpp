// The maker's advertising on the simulated radio: the user record's bytes, the scale that
// advertises the Weight Scale service with it, and the application's Bluetooth authorization.
#include <gtest/gtest.h>

#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/WeightScale.h"
#include "sim/testsupport/RadioTestSupport.h"

namespace sim::testing {
namespace {

constexpr uint16_t kCompany = 0xFFFF;

TEST(MakerAdvertiser, UserRecordCarriesEachUsersSequenceNumberAndRecordCount) {
  MakerAdvertiser adv(0x0002, 0x0400, kCompany);
  EXPECT_EQ(adv.manufacturerData(), (Data{0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00}));
  adv.setLatestSequenceNumber(1, 0x0102);
  adv.setNumberOfRecords(1, 5);
  adv.setNumberOfRecords(2, 7);
  adv.setNumberOfRecords(5, 9);  // no user 5: ignored
  adv.setFlags({.invalidTime = true, .pairing = true, .standardMode = true});
  EXPECT_EQ(adv.manufacturerData(),
            (Data{0xFF, 0xFF, 0x01, 0x2D, 0x02, 0x01, 0x05, 0x00, 0x00, 0x07}));
}

TEST_F(RadioTest, ScaleAdvertisesTheWeightScaleServiceWithTheMakersData) {
  auto scale = WeightScale::create(kCompany);
  scale->advertiser().setNumberOfRecords(1, 3);
  scale->updateAdvertising();
  radio->addDevice(scale);
  addMonitor();
  auto r = makeCentral();
  r->central->scanForPeripheralsWithServices(std::vector{WeightScale::WeightScaleService});
  clock->runFor(std::chrono::seconds(1));
  ASSERT_EQ(r->discovered.size(), 1u);
  EXPECT_EQ(r->discovered[0]->identifier(), scale->identifier());
  auto a = scale->advertising();
  EXPECT_EQ(a.localName, "Nodarvix_00020400");
  EXPECT_EQ(a.manufacturerData, (Data{0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x03}));
}

TEST_F(RadioTest, AuthorizationIsSetOnTheRadio) {
  EXPECT_EQ(CentralManager::authorization(), ManagerAuthorization::AllowedAlways);
  radio->setAuthorization(ManagerAuthorization::Denied);
  EXPECT_EQ(CentralManager::authorization(), ManagerAuthorization::Denied);
  EXPECT_EQ(radio->state(), ManagerState::PoweredOn);  // the power state is set apart
}

}  // namespace
}  // namespace sim::testing
