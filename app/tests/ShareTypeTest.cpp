// The vital a report screen is opened for: its raw values both ways, exact and case-sensitive,
// and the analytics screen name of each case and of none.
#include <gtest/gtest.h>

#include "screen/RoutedScreens.h"

namespace apptest {
namespace {

using vantaline::ShareType;

TEST(ShareTypeTest, RawValuesAndScreenNames) {
  const struct {
    ShareType type;
    const char* raw;
    const char* screen;
  } cases[] = {
      {ShareType::BP, "BP", "HISTORY_BP_SHARE_REPORT"},
      {ShareType::Activity, "Activity", "HISTORY_ACTIVITY_SHARE_REPORT"},
      {ShareType::Weight, "Weight", "HISTORY_WEIGHT_SHARE_REPORT"},
      {ShareType::Sleep, "Sleep", "HISTORY_SLEEP_SHARE_REPORT"},
      {ShareType::All, "All", "SHARE_REPORT"},
      {ShareType::Temperature, "Temperature", "HISTORY_TEMPERATURE_SHARE_REPORT"},
      {ShareType::Oxygen, "Oxygen", "HISTORY_OXYGEN_SHARE_REPORT"},
  };
  int position = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.type), position++)
        << "an opener's integer view type is its position";
    EXPECT_EQ(vantaline::rawValue(c.type), c.raw);
    EXPECT_EQ(vantaline::shareType(c.raw), c.type);
    EXPECT_EQ(vantaline::screenName(c.type), c.screen);
  }
  EXPECT_EQ(vantaline::screenName(std::nullopt), "SHARE_REPORT");
  for (const char* text : {"bp", "Blood pressure", "", "BP ", "sleep"})
    EXPECT_EQ(vantaline::shareType(text), std::nullopt) << text;
}

}  // namespace
}  // namespace apptest
