// Pulse-wave series in the whole app as `vantaline` starts it, signed in at the web-service
// stand-in on loopback: a transfer from a "ppw" monitor stores its series, the upload that follows
// the transfer sends every series once, in batches of ten, and the phone keeps none of the series
// the cloud has accepted; a later synchronisation has nothing left to send. A refused upload keeps
// the series for the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/PPWData.h"
#include "data/PPWDataModel.h"
#include "data/TransferredModels.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "shell/CompositionRoot.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalDataTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;

constexpr const char* kPulseWaveEmail = "pulse.wave@example.org";
constexpr const char* kPulseWavePath = "/data-share-services";

class PulseWaveUploadRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }

  void launchSignedIn() {
    signInAtStandIn(*standIn_, kPulseWaveEmail, "Pulse#Wave-124");
    markUserSignedIn(kPulseWaveEmail);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kPulseWaveEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(*harness_);
  }

  // A transfer of `count` series (at most 60) from a "ppw" monitor, one a minute from 07:00 of
  // 2023-11-14 on the monitor's clock, stored through the app's save of transfers.
  void transferSeries(int count) {
    std::vector<vantaline::PPWDataModel> models;
    for (int i = 0; i < count; ++i) {
      vantaline::PPWDataModel model;
      const std::string minute = (i < 10 ? "0" : "") + std::to_string(i);
      model.startDate = "2023111407" + minute + "00";
      model.ppwData = vantaline::PPWDataMeasurement{
          int64_t{1}, std::vector<int64_t>{int64_t{258} + i, int64_t{1} << 40}, {}, {}};
      models.push_back(model);
    }
    Dictionary data;
    data.set(vantaline::VELMOVitalDataPPWKey, vantaline::transferredList(models));
    const Dictionary deviceInfo{
        {"VELMODeviceInformationLocalNameKey", Value("BLEsmart_00000144ABCD")},
        {"VELMODeviceSeries", Value("ppw")}};
    bool answered = false;
    vantaline::VitalDataManager::shared().saveTransferredData(data, deviceInfo, false,
                                                              [&](platform::Result<bool> saved) {
                                                                EXPECT_TRUE(saved && *saved);
                                                                answered = true;
                                                              });
    ASSERT_TRUE(
        platform::RunLoop::main().runUntil([&] { return answered; }, std::chrono::seconds(60)));
    harness_->settle();
  }

  // Runs the app until its uploads have ended. An upload that keeps sending (more than twenty
  // pulse-wave requests) is refused from then on by the stand-in, so that the test ends.
  void settleUploads() {
    auto posts = std::make_shared<std::atomic<int>>(0);
    sim::WebServiceStandIn* standIn = standIn_.get();
    standIn_->setObserver([posts, standIn](const std::string& method, const std::string& path,
                                           int) {
      if (method == "POST" && path == kPulseWavePath && ++*posts == 20)
        standIn->addFault(kPulseWavePath,
                          sim::WebServiceStandIn::Fault::withErrorCode("STOPPED").repeating(-1));
    });
    settleRunLoop(*harness_, 60);
    standIn_->setObserver(nullptr);
    standIn_->clearFaults();
    EXPECT_LT(posts->load(), 20) << "the pulse-wave upload did not end";
  }

  // The start times of the series the phone keeps.
  static std::set<int64_t> keptSeries() {
    std::set<int64_t> dates;
    auto database = refreshedDatabase();
    if (!database)
      return dates;
    for (const auto& series : database->objects<vantaline::PPWData>())
      dates.insert(vantaline::PPWData(series).date());
    return dates;
  }

  // The series of every pulse-wave upload the stand-in received, by request: their
  // "measurementDate" values, with the samples of each checked against the series' own.
  std::vector<std::vector<int64_t>> sentBatches() const {
    std::vector<std::vector<int64_t>> batches;
    for (const auto& sent : standIn_->journal()) {
      if (sent.path != kPulseWavePath || sent.method != "POST")
        continue;
      auto body = platform::Json::parse(sent.body);
      EXPECT_TRUE(body) << sent.body;
      if (!body)
        continue;
      EXPECT_EQ((*body)["type"], Value("ppw")) << sent.body;
      std::vector<int64_t> dates;
      if (const auto* series = (*body)["data"].asArray())
        for (const auto& one : *series) {
          dates.push_back(one["measurementDate"].longLongValue());
          EXPECT_EQ(one["ppwData"].count(), 16u) << sent.body;
          EXPECT_EQ(one["userNumber"], Value("1")) << sent.body;
        }
      batches.push_back(dates);
    }
    return batches;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

std::vector<size_t> sizesOf(const std::vector<std::vector<int64_t>>& batches) {
  std::vector<size_t> sizes;
  for (const auto& batch : batches)
    sizes.push_back(batch.size());
  return sizes;
}

// Twelve series (a full batch and two more), two (fewer than a batch) and exactly ten: each is
// sent once, and the phone keeps none of them after the upload; the next synchronisation of the
// app sends nothing.
TEST_F(PulseWaveUploadRoadTest, EverySeriesGoesUpOnceAndLeavesThePhone) {
  launchSignedIn();
  struct Case {
    int series;
    std::vector<size_t> batches;
  };
  for (const Case& c : {Case{12, {10, 2}}, Case{2, {2}}, Case{10, {10}}}) {
    SCOPED_TRACE(c.series);
    standIn_->clearJournal();
    transferSeries(c.series);
    const std::set<int64_t> transferred = keptSeries();
    ASSERT_EQ(transferred.size(), static_cast<size_t>(c.series));

    // What follows a "ppw" monitor's transfer.
    vantaline::SynchronizationManager::shared().uploadPulseWaveData();
    settleUploads();

    const auto batches = sentBatches();
    EXPECT_EQ(sizesOf(batches), c.batches);
    std::multiset<int64_t> sent;
    for (const auto& batch : batches)
      sent.insert(batch.begin(), batch.end());
    EXPECT_EQ(std::set<int64_t>(sent.begin(), sent.end()), transferred);
    EXPECT_EQ(sent.size(), transferred.size()) << "each series is sent once";
    EXPECT_TRUE(keptSeries().empty()) << "accepted series leave the phone";
    std::set<int64_t> atTheCloud;
    for (const auto& record : standIn_->records(kPulseWaveEmail, kPulseWavePath))
      atTheCloud.insert(record.get("measurementDate").longLongValue());
    EXPECT_TRUE(std::includes(atTheCloud.begin(), atTheCloud.end(), transferred.begin(),
                              transferred.end()));

    // Nothing is left for the app's next synchronisation.
    standIn_->clearJournal();
    vantaline::VitalDataManager::shared().syncPendingData();
    settleUploads();
    EXPECT_TRUE(sentBatches().empty());
  }
}

// A refused upload keeps every series; the next upload sends them and they leave the phone.
TEST_F(PulseWaveUploadRoadTest, ARefusedUploadKeepsTheSeriesForTheNextOne) {
  launchSignedIn();
  transferSeries(3);
  const std::set<int64_t> transferred = keptSeries();
  ASSERT_EQ(transferred.size(), 3u);

  setOnline(false);
  vantaline::SynchronizationManager::shared().uploadPulseWaveData();
  settleRunLoop(*harness_, 60);
  EXPECT_EQ(keptSeries(), transferred);

  setOnline(true);
  standIn_->clearJournal();
  vantaline::VitalDataManager::shared().syncPendingData();
  settleUploads();
  const auto batches = sentBatches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(std::set<int64_t>(batches[0].begin(), batches[0].end()), transferred);
  EXPECT_TRUE(keptSeries().empty());
}

// A full batch whose series cannot be removed from the phone (the disk is full when the cloud's
// answer comes) ends the upload after that batch; once the disk has room, the next upload sends
// the series and they leave the phone.
TEST_F(PulseWaveUploadRoadTest, SeriesThatCannotBeRemovedEndTheUpload) {
  launchSignedIn();
  transferSeries(10);
  const std::set<int64_t> transferred = keptSeries();
  ASSERT_EQ(transferred.size(), 10u);

  {
    FullDisk full;
    vantaline::SynchronizationManager::shared().uploadPulseWaveData();
    settleUploads();
  }
  EXPECT_EQ(sizesOf(sentBatches()), std::vector<size_t>{10});
  EXPECT_EQ(keptSeries(), transferred);

  standIn_->clearJournal();
  vantaline::VitalDataManager::shared().syncPendingData();
  settleUploads();
  EXPECT_EQ(sizesOf(sentBatches()), std::vector<size_t>{10});
  EXPECT_TRUE(keptSeries().empty());
}

}  // namespace
}  // namespace apptest
