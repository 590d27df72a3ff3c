// The launched app with weight readings in the signed-in user's database, for the tests of the
// dashboard's weight cards and graph: readings a day apart ending a day before the virtual now,
// the user's unit and goal, and the region's dashboard weight type.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "tests/DatabaseTestSupport.h"
#include "tests/ImageTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest {

inline std::filesystem::path weightGallery(const std::string& name) {
  return galleryFolder() / ("WeightDashboard-" + name + ".png");
}

// The view alone, drawn into `file`, whole: a card whose scrolling content runs past its
// frame on the dashboard is drawn as tall as that content, as a taller screen shows it, and gets
// its frame back afterwards.
inline bool drawWholeTo(platform::ui::View& view, const std::filesystem::path& file) {
  view.layoutIfNeeded();
  const auto frame = view.frame();
  double overflow = 0;
  view.collect([&](const std::shared_ptr<platform::ui::View>& v) {
    if (auto scroll = std::dynamic_pointer_cast<platform::ui::ScrollView>(v);
        scroll && !scroll->isHidden())
      overflow = std::max(overflow, scroll->contentSize().height - scroll->bounds().height());
  });
  if (overflow > 0.5) {
    view.setFrame(platform::ui::Rect(frame.minX(), frame.minY(), frame.width(),
                                     frame.height() + std::ceil(overflow)));
    view.layoutIfNeeded();
    // Then as tall as what it shows, with the card's 16-point margin under its last item.
    double bottom = 0;
    view.collect([&](const std::shared_ptr<platform::ui::View>& v) {
      bool shown = v->subviews().empty() && v->bounds().height() > 0;
      for (auto up = v; shown && up && up.get() != &view; up = up->superview())
        shown = !up->isHidden() && up->alpha() > 0;
      if (shown)
        bottom = std::max(bottom, v->convertRectTo(v->bounds(), &view).maxY());
    });
    // Never shorter than its own frame: a card scrolled to its end shows nothing more below its
    // last item when drawn taller.
    if (bottom + 16 < view.frame().height()) {
      view.setFrame(platform::ui::Rect(frame.minX(), frame.minY(), frame.width(),
                                       std::max(frame.height(), std::ceil(bottom + 16))));
      view.layoutIfNeeded();
    }
  }
  auto image = platform::ui::snapshotImage(view);
  if (overflow > 0.5) {
    view.setFrame(frame);
    view.layoutIfNeeded();
  }
  if (!image)
    return false;
  auto png = onWhitePage(*image).pngData();
  if (!png)
    return false;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png->bytes()), static_cast<std::streamsize>(png->size()));
  return static_cast<bool>(out);
}

inline bool drawToGallery(platform::ui::View& view, const std::string& name) {
  return drawWholeTo(view, weightGallery(name));
}

class WeightDashboardAppTest : public BloodPressureGraphAppTest {
 protected:
  struct Entry {
    double kg;
    double bodyFat = 0;
    double skeletalMuscle = 0;
    bool manual = false;
    bool discarded = false;
  };

  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    useUnit("kg");
  }
  static void useUnit(const std::string& unit) {
    vantaline::UserProfile profile;
    profile.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
    profile.setWeightUnit(unit);
    store(profile);
  }
  static void storeGoal(double kg) {
    vantaline::UserGoals goals;
    goals.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
    goals.setWeight(kg);
    store(goals);
  }
  // Oldest first, one a day; the last a day before now.
  static void storeWeights(const std::vector<Entry>& list) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      const auto count = static_cast<int64_t>(list.size());
      for (int64_t i = 0; i < count; ++i) {
        const Entry& e = list[static_cast<size_t>(i)];
        vantaline::Weight w;
        w.setStartDate((kNow - kDay * (count - i)) * 1000);
        w.setTimeZone("0");
        w.updateMeasurementLocalDate();
        w.setMeasurement(e.kg);
        w.setBodyFatPercentage(e.bodyFat);
        w.setSkeletalMusclePercentage(e.skeletalMuscle);
        w.setIsManual(e.manual);
        w.setIsDiscarded(e.discarded);
        (*database)->add(w, platform::db::UpdatePolicy::all);
      }
    }));
  }
  // Runs `body` while the default database cannot be opened (another key than its file's).
  void withUnopenableDatabase(const std::function<void()>& body) {
    apptest::withUnopenableDatabase(app().sandbox(), body);
  }
  // The region's dashboard weight type (the weight card's layout) and, when given, its weight
  // history type, which gives the weight graphs their look.
  void useDashboardWeightType(const std::string& type,
                              std::optional<vantaline::FeatureType> history = std::nullopt) {
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "DASHBOARD_FEATURE",
                 platform::Value(platform::Dictionary{{"WEIGHT", platform::Value(type)}}));
      if (history)
        setWeightHistoryType(c, *history);
    });
  }
  void useWeightHistoryType(vantaline::FeatureType type) {
    useRegion([&](platform::Dictionary& c) { setWeightHistoryType(c, type); });
  }
  static void setWeightHistoryType(platform::Dictionary& configuration,
                                   vantaline::FeatureType type) {
    const auto* display = configuration.get("DISPLAY_CONFIGURATION").asDictionary();
    const auto* shipped = display ? display->get("HISTORY_FEATURE").asDictionary() : nullptr;
    platform::Dictionary history = shipped ? *shipped : platform::Dictionary();
    history.set("WEIGHT", platform::Value(std::string(vantaline::rawValue(type))));
    setDisplay(configuration, "HISTORY_FEATURE", platform::Value(history));
  }
};

}  // namespace apptest
