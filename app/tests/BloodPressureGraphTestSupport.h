// The launched app with blood-pressure readings in the user's database, for the tests of the
// history graphs: readings stored as a transfer leaves them, the compressed and the standard view
// models loaded from the database on the virtual clock (Wednesday 2025-01-08 12:00 UTC, device
// zone UTC), the user's goals, and the region's history type.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/NotificationExtensions.h"
#include "data/UserGoals.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Snapshot.h"
#include "tests/ImageTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace apptest {

class BloodPressureGraphAppTest : public VitalsAppTest {
 protected:
  static constexpr int64_t kNow = 1'736'337'600;  // Wed 2025-01-08 12:00:00 UTC
  static constexpr int64_t kHour = 3600;
  static constexpr int64_t kDay = 86'400;

  struct Reading {
    int64_t seconds;
    int64_t systolic = 120;
    int64_t diastolic = 80;
    int64_t pulse = 60;
  };

  void SetUp() override {
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    VitalsAppTest::SetUp();
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kNow));
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        vantaline::notificationname::updateHistoryBloodPressureView(),
        [this](const platform::Notification&) { ++posts_; });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(token_);
    VitalsAppTest::TearDown();
    platform::TimeZone::setDefault(std::nullopt);
  }

  void useHistoryType(const std::string& type) {
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "HISTORY_FEATURE",
                 platform::Value(platform::Dictionary{{"BLOODPRESSURE", type}}));
    });
  }
  static void storeReadings(const std::vector<Reading>& list) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& r : list) {
        vantaline::BloodPressure reading;
        reading.setStartDate(r.seconds * 1000);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        reading.setSystolic(r.systolic);
        reading.setDiastolic(r.diastolic);
        reading.setPulse(r.pulse);
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }
  static void storeGoals(int64_t systolic, int64_t diastolic) {
    vantaline::UserGoals goals;
    goals.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
    goals.set(vantaline::UserGoals::kSystolic, platform::Value(systolic));
    goals.set(vantaline::UserGoals::kDiastolic, platform::Value(diastolic));
    store(goals);
  }
  // A compressed view model of the period, loaded from the database.
  std::shared_ptr<vantaline::HistoryBloodPressureCompressedViewModel> loadedCompressed(
      vantaline::ReadingFetchType type) {
    auto model = vantaline::HistoryBloodPressureCompressedViewModel::create();
    const int before = posts_;
    model->fetchType = type;
    model->loadReadings();
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                   std::chrono::seconds(30)));
    return model;
  }
  // `count` readings a day apart at noon, the newest a day before now, values rising with age.
  static std::vector<Reading> daily(int count) {
    std::vector<Reading> list;
    for (int i = 0; i < count; ++i)
      list.push_back({kNow - kDay * (i + 1), 110 + i % 30, 70 + i % 10, 60 + i % 20});
    return list;
  }

  // Draws the view into build/app/gallery/BPGraph-<name>.png for a person to look at.
  static void picture(platform::ui::View& view, const std::string& name) {
    writeGalleryPicture(view, "BPGraph-" + name + ".png");
  }

  int posts_ = 0;
  platform::NotificationCenter::Token token_;
};

}  // namespace apptest
