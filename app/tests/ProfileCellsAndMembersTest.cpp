// The version cell's text from the information dictionary, the scan model names and the AFib
// calendar day's colouring.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RegionTestSupport.h"
#include "account/VersionCollectionViewCell.h"
#include "devices/connectivity/ScanModelName.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "ui/ColorHelpers.h"
#include "ui/ThemedLabels.h"
#include "vitals/bloodpressure/AfibReportCalendarCell.h"

namespace apptest::profilecellsandmemberstest {
namespace {

using vantaline::colorFromHexString;

// Each case gets its own resource folder on disk, and the bundle is pointed at it before a cell is
// made, so the text the cell shows comes from that case's property list and from no other. The two
// tests below this fixture need no files: one maps model names to enum cases and back, the other
// sets a calendar cell's state and reads its label's colours.
class VersionCellTest : public RegionTest {
 protected:
  // A resource folder of its own (the main bundle reads its information dictionary once).
  void useInfo(const std::string& folder, const std::string& entries) {
    write(folder + "/Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)" + entries +
                                      "</dict></plist>");
    // The word in front of the number comes from this entry, so the expected "Version 3.2.1 (457)"
    // joins a localized text with two dictionary values.
    write(folder + "/en-US.lproj/Localizable.json", R"({"version_label_text": "Version"})");
    // The root is switched after both files are written, so a read through the new root finds
    // them.
    platform::Bundle::setResourceRoot(resources_ / folder);
  }
};

TEST_F(VersionCellTest, TheLabelShowsVersionAndBuildOrNothing) {
  struct VersionCase {
    const char* name;
    std::string entries;
    std::string shown;
  };
  // The label needs both values as strings. With the build missing, or stored as an integer, it
  // shows nothing at all, not the version alone.
  const std::vector<VersionCase> cases{
      {"both",
       "<key>CFBundleShortVersionString</key><string>3.2.1</string>"
       "<key>CFBundleVersion</key><string>457</string>",
       "Version 3.2.1 (457)"},
      {"no-build", "<key>CFBundleShortVersionString</key><string>3.2.1</string>", ""},
      {"number-build",
       "<key>CFBundleShortVersionString</key><string>3.2.1</string>"
       "<key>CFBundleVersion</key><integer>457</integer>",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useInfo(c.name, c.entries);
    vantaline::VersionCollectionViewCell cell;
    cell.versionLabel = std::make_shared<vantaline::DayBlueNightGreyLabel>();
    // Text put in beforehand shows that the cell clears the label: an empty result can't come from
    // a label that was never written.
    cell.versionLabel->setText("stale");
    cell.awakeFromNib();
    EXPECT_EQ(cell.versionLabel->text(), c.shown);
  }
}

TEST(ScanModelNameTest, OnlyTheExactModelNamesGiveACase) {
  using vantaline::ScanModelName;
  // Five names separate their parts with hyphens or have none, while "RQ-3382M_UWF" has an
  // underscore. The spelling matters, since rawValue must give back the very same text.
  const std::vector<std::pair<std::string, ScanModelName>> names{
      {"RQ-3382M-UZN", ScanModelName::rq3382mUzn}, {"RQ-3382M_UWF", ScanModelName::rq3382mUwf},
      {"RQ-3382M-P", ScanModelName::rq3382mP},     {"LV4186", ScanModelName::lv4186},
      {"LV2186", ScanModelName::lv2186},           {"LV4186QTE", ScanModelName::lv4186Qte}};
  for (const auto& [text, kind] : names) {
    EXPECT_EQ(vantaline::scanModelName(text), kind) << text;
    EXPECT_EQ(vantaline::rawValue(kind), text);
  }
  // Near misses: other letter case, a hyphen for the underscore, a name cut short and the empty
  // text. A lookup that ignored case or matched prefixes would fail here.
  for (const char* text : {"rq-3382m-uzn", "RQ-3382M-UWF", "LV4186qte", "", "RQ-3382M"})
    EXPECT_FALSE(vantaline::scanModelName(text)) << text;
}

TEST(AfibReportCalendarCellTest, TheDayIsColouredByItsAfibState) {
  using platform::graphics::Color;
  using vantaline::AfibState;
  // The next three checks read the values of a new cell, before any setter has run.
  vantaline::AfibReportCalendarCell cell(platform::ui::Rect(0, 0, 40, 40));
  EXPECT_EQ(cell.afibState(), AfibState::measurementNotTaken);
  EXPECT_FALSE(cell.isSelectedDate);
  EXPECT_EQ(cell.yPosition, 2);
  struct StateCase {
    AfibState state;
    const char* text;
    std::optional<const char*> background;
    std::optional<const char*> border;
  };
  const std::vector<StateCase> cases{
      {AfibState::detected, "#ffffff", "#BF1919", std::nullopt},
      {AfibState::notDetected, "#ffffff", "#009E6A", std::nullopt},
      {AfibState::measurementNotTaken, "#0A1F44", std::nullopt, "#7A91AA"},
  };
  // One cell goes through all the states, so each state must also undo the last: the green
  // background of notDetected has to be clear again for measurementNotTaken.
  for (const auto& c : cases) {
    cell.setAfibState(c.state);
    EXPECT_EQ(cell.dateLabel->textColor(), colorFromHexString(c.text, 1));
    EXPECT_EQ(cell.dateLabel->backgroundColor(),
              c.background ? colorFromHexString(*c.background, 1) : Color::clear());
    EXPECT_EQ(cell.dateLabel->layer()->borderColor,
              c.border ? colorFromHexString(*c.border, 1) : Color::clear());
  }
}

}  // namespace
}  // namespace apptest::profilecellsandmemberstest
