// The extended weight history's row: both layouts, the health-app marker, the sync-failed strip,
// the note buttons and the device icon, and the row without a reading.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "tests/ImageTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/LastSyncTimestamp.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/HistoryWeightExtendedTableCell.h"

namespace apptest::historyweightextendedcelltest {
namespace {

using vantaline::HistoryWeightExtendedTableCell;
using vantaline::HistoryWeightExtendedTableCellType;
using vantaline::HistroyWeightCellViewModel;
using vantaline::Weight;

// Fixture for the row tests. reading() builds one weight in memory and row() turns it into a
// configured cell, so a test changes the reading or the layout type first and looks at the views
// afterwards.
class HistoryWeightExtendedTableCellTest : public WeightDashboardAppTest {
 protected:
  // The three arguments are what the tests vary: a BMI of 0 counts as no BMI, the app code decides
  // whether the health-app marker shows, and an empty note counts as no note. Body fat and muscle
  // are fixed, so the muscle-and-fat layout has values to show.
  static Weight reading(double bmi, const std::string& app, const std::string& notes = "") {
    Weight w;
    // kNow and kDay are in seconds while the start date takes milliseconds, hence the factor 1000.
    // The reading is one day old.
    w.setStartDate((kNow - kDay) * 1000);
    w.setTimeZone("0");
    w.updateMeasurementLocalDate();
    w.setMeasurement(72.5);
    w.setBmi(bmi);
    w.setAppData(app);
    w.setNotes(notes);
    w.setBodyFatPercentage(25);
    w.setSkeletalMusclePercentage(35);
    return w;
  }
  // Type, view model and reading are assigned before the two configure calls, because those fill
  // the views from them. Passing nullopt gives the row without a reading. Notes are not opened
  // here; a test that needs them calls configureNotes itself.
  static std::shared_ptr<HistoryWeightExtendedTableCell> row(
      const std::optional<Weight>& weight,
      HistoryWeightExtendedTableCellType type = HistoryWeightExtendedTableCellType::weight) {
    auto cell = std::make_shared<HistoryWeightExtendedTableCell>();
    cell->viewType = type;
    cell->viewModel = HistroyWeightCellViewModel(weight);
    cell->weightReading = weight;
    cell->configureSyncAndNotes();
    cell->configureCell();
    return cell;
  }
};

TEST_F(HistoryWeightExtendedTableCellTest, LayoutsMarkerAndTheEmptyRow) {
  // A reading with a weight but no BMI: the weight is still drawn as 72.5, while the BMI text
  // falls back to "--" and the category disappears.
  auto plain = row(reading(0, "TDM"));
  EXPECT_EQ(plain->bmiLabel->text(), "--");
  EXPECT_TRUE(plain->WeightCategoryLabel->isHidden()) << "no category without a BMI";
  EXPECT_TRUE(plain->appleHealthDataView->isHidden());
  EXPECT_FALSE(plain->bmiView->isHidden());
  EXPECT_TRUE(plain->bodyFatView->isHidden());
  EXPECT_EQ(plain->weightLabel->attributedText().string(), "72.5");

  // The same helper with the other layout: body fat takes the place of the BMI view, although this
  // reading does have a BMI. The stored 25 is shown without decimals as "25%".
  auto health = row(reading(23.4, "AH"), HistoryWeightExtendedTableCellType::muscleAndFat);
  EXPECT_FALSE(health->appleHealthDataView->isHidden());
  EXPECT_TRUE(health->bmiView->isHidden());
  EXPECT_FALSE(health->bodyFatView->isHidden());
  EXPECT_EQ(health->bodyFatLabel->text(), "25%");

  // Without a reading the date label carries the placeholder, so its font size and leading
  // distance are checked along with its text.
  auto empty = row(std::nullopt);
  EXPECT_EQ(empty->dateLabel->text(), "--");
  EXPECT_EQ(empty->dateLabel->font().pointSize(), 28);
  EXPECT_EQ(empty->dateLeadingConstraintForWeight, 26);
  EXPECT_TRUE(empty->appleHealthDataView->isHidden());
}

TEST_F(HistoryWeightExtendedTableCellTest, SyncStripFollowsTheLastWeightSync) {
  auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(feature);
  // Both flags are needed for the user to count as a cloud user. With cloudUserFromProfile off, an
  // edited reading is reported as synced and the strip would stay hidden.
  feature->isRegionCloudCapable = true;
  feature->cloudUserFromProfile = true;
  Weight changed = reading(23, "TDM");
  // The last upload (100) lies far before the last change (kNow in milliseconds), which makes the
  // reading unsynced.
  changed.setSyncTimestamp(100);
  changed.setUpdatedTimestamp(kNow * 1000);
  auto cell = row(changed);
  EXPECT_FALSE(cell->syncView->isHidden());
  EXPECT_EQ(cell->syncViewHeightConstraint, 32);
  EXPECT_EQ(cell->imageViewBottomConstraint, 16);
  int taps = 0;
  // The cell does no upload of its own on a tap; it only has to pass the tap on to the callback,
  // once.
  cell->syncButtonPressed = [&] { ++taps; };
  cell->syncButtonPressedAction();
  EXPECT_EQ(taps, 1);
  // With upload and change at the same moment the reading is no longer newer than its upload, so
  // equal timestamps must hide the strip. A new row is built because the first one was configured
  // with the old timestamps.
  changed.setSyncTimestamp(kNow * 1000);
  EXPECT_TRUE(row(changed)->syncView->isHidden());
}

// Whatever a row shows (a BMI category, the health-app marker, a note open or folded), the row is
// as high as the screen asks for it: the sync-failed strip starts below everything else the row
// shows, and ends inside the row.
TEST_F(HistoryWeightExtendedTableCellTest, TheSyncStripFollowsTheRowsContentInsideItsHeight) {
  auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(feature);
  feature->isRegionCloudCapable = true;
  feature->cloudUserFromProfile = true;
  // One combination of contents; the name goes into the failure trace. The BMI, app code and note
  // feed both the reading and the height calculation, so the two cannot drift apart.
  struct Case {
    const char* name;
    double bmi;
    const char* app;
    const char* notes;
    bool open;
  };
  for (const Case& c :
       {Case{"plain", 0, "TDM", "", false}, Case{"category", 23.4, "TDM", "", false},
        Case{"health marker", 23.4, "AH", "", false},
        Case{"folded note", 0, "TDM", "Before breakfast", false},
        Case{"open note", 23.4, "AH", "Before breakfast", true}}) {
    SCOPED_TRACE(c.name);
    Weight unsynced = reading(c.bmi, c.app, c.notes);
    unsynced.setSyncTimestamp(100);
    unsynced.setUpdatedTimestamp(kNow * 1000);
    auto cell = row(unsynced);
    cell->deviceModelIconView->setHidden(true);  // one device: the screen shows no icon
    // The cell's own path is {0, 0}. Having it in the list of open paths unfolds the note, and an
    // empty list folds it.
    cell->configureNotes({0, 0}, std::nullopt,
                         c.open ? std::vector<platform::ui::IndexPath>{{0, 0}}
                                : std::vector<platform::ui::IndexPath>{});
    // The height is asked for with the same facts the row was built from. "folded note" gives
    // false, false, true, false and "open note" gives true, true, true, true for the first four
    // arguments. The note test looks at the first character, so "" counts as no note.
    const double height = HistoryWeightExtendedTableCell::rowHeight(
        c.bmi > 0, std::string(c.app) == "AH", *c.notes != '\0', c.open, false);
    cell->setFrame(platform::ui::Rect(0, 0, 375, height));
    // No table view sizes the cell here, so the content view gets its frame by hand before layout.
    // The rectangles below mean something only after layoutIfNeeded.
    cell->contentView()->setFrame(cell->bounds());
    cell->layoutIfNeeded();
    ASSERT_FALSE(cell->syncView->isHidden());
    // The views have different parents, so each rectangle is converted to the cell's coordinates
    // before edges are compared.
    const auto strip = cell->syncView->convertRectTo(cell->syncView->bounds(), cell.get());
    EXPECT_LE(strip.maxY(), height);
    double content = 0;
    for (const std::shared_ptr<platform::ui::View>& view :
         std::initializer_list<std::shared_ptr<platform::ui::View>>{
             cell->dateLabel, cell->weightLabel, cell->bmiView, cell->WeightCategoryLabel,
             cell->restingMetabolismView, cell->appleHealthDataView, cell->noteLabel,
             cell->viewNoteButton, cell->editNoteButton}) {
      // A view counts as shown only if it has a height and neither it nor an ancestor is hidden.
      // Without the walk up the superviews, a label inside a hidden container would still push the
      // content's lower edge down.
      bool shown = view->bounds().height() > 0;
      for (auto v = view; shown && v; v = v->superview())
        shown = !v->isHidden();
      if (shown)
        content = std::max(content, view->convertRectTo(view->bounds(), cell.get()).maxY());
    }
    // Touching is allowed: the strip may start exactly where the lowest shown view ends.
    EXPECT_GE(strip.minY(), content);
    // A folded note must leave the label's text empty, even though the reading has a note.
    EXPECT_EQ(!cell->noteLabel->text().empty(), c.open);
  }
}

TEST_F(HistoryWeightExtendedTableCellTest, AnEditAfterTheLastUploadIsUnsyncedOnlyForACloudUser) {
  auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(feature);
  feature->isRegionCloudCapable = true;
  Weight edited = reading(23, "TDM");
  edited.setSyncTimestamp(100);
  edited.setUpdatedTimestamp(kNow * 1000);
  // Only a cloud user who is not fully offline can have an unsynced reading; the same edit counts
  // as synced in the other two cases.
  const struct {
    const char* user;
    bool cloud;
    bool fullOffline;
    bool synced;
  } cases[] = {
      {"cloud", true, false, false},
      {"not in the cloud", false, false, true},
      {"full offline", true, true, true},
  };
  for (const auto& c : cases) {
    // The flag and the stored profile are both set up before the question is asked, since the
    // answer depends on the user as well as on the reading's timestamps.
    feature->cloudUserFromProfile = c.cloud;
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("DE"));
    vantaline::UserProfile profile;
    profile.setCountry("DE");
    profile.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
    profile.setIsFullOffline(c.fullOffline);
    store(profile);
    EXPECT_EQ(vantaline::isWeightReadingSynced(edited), c.synced) << c.user;
  }
  // The weight's last download reaching the edit counts as synced.
  feature->cloudUserFromProfile = true;
  platform::UserDefaults::standard()->setObject(
      platform::Value(kNow * 1000), *vantaline::lastSyncKey(vantaline::VitalDataCategory::weight));
  EXPECT_TRUE(vantaline::isWeightReadingSynced(edited));
}

TEST_F(HistoryWeightExtendedTableCellTest, NoteButtonsAndDeviceIcon) {
  std::vector<std::string> actions;
  // The analytics hook is shared by the whole process, and the replacement captures the local
  // vector by reference. It has to be put back before the test ends, or a later event would write
  // into a dead vector.
  auto saved = vantaline::analyticsEvents().action;
  vantaline::analyticsEvents().action = [&](const std::string& a, const std::string&) {
    actions.push_back(a);
  };
  auto cell = row(reading(23, "TDM"));
  int editors = 0;
  std::vector<int> toggled;
  cell->didPressNotesIcon = [&](const Weight&) { ++editors; };
  cell->collapseNotesClickActionBlock = [&](int r) { toggled.push_back(r); };
  // The row is 4 so that the callback's argument can be told from a default 0.
  cell->configureNotes({0, 4}, std::nullopt, {});
  EXPECT_EQ(*cell->viewNoteButton->titleForState(platform::ui::ControlState::normal),
            vantaline::localized("add_notes_events"));
  cell->viewNoteButtonAction();
  EXPECT_EQ(editors, 1) << "a reading without a note opens the editor";
  EXPECT_EQ(toggled, std::vector<int>{4}) << "and toggles its row";

  auto noted = row(reading(23, "TDM", "after run"));
  // The cell's path is among the open ones, so the note text and its edit button appear. The next
  // call leaves the path out, which must clear the text as well as hide the button.
  noted->configureNotes({0, 1}, std::nullopt, {{0, 1}});
  EXPECT_EQ(noted->noteLabel->text(), "after run");
  EXPECT_FALSE(noted->editNoteButton->isHidden());
  noted->configureNotes({0, 1}, std::nullopt, {});
  EXPECT_EQ(noted->noteLabel->text(), "");
  EXPECT_TRUE(noted->editNoteButton->isHidden());
  // The row keeps the expanded row it was last given, and forgets it again.
  EXPECT_FALSE(noted->viewModel->modelExpandedTag);
  // The expanded path (row 3) differs from the cell's own path (row 1), which shows that the view
  // model keeps the argument and not the cell's position.
  noted->configureNotes({0, 1}, platform::ui::IndexPath{0, 3}, {});
  EXPECT_EQ(noted->viewModel->modelExpandedTag, (platform::ui::IndexPath{0, 3}));
  noted->configureNotes({0, 1}, std::nullopt, {});
  EXPECT_FALSE(noted->viewModel->modelExpandedTag);

  int devices = 0;
  cell->deviceModelPressIcon = [&](const Weight&) { ++devices; };
  // A hidden icon button stops the callback but not the analytics event: the tap is logged while
  // the device count stays 0.
  cell->modelIconButton->setHidden(true);
  cell->didPressDeviceModelIcon();
  EXPECT_EQ(devices, 0);
  EXPECT_EQ(actions.back(), "HISTORY_WEIGHT_DEVICE_ICON_TAP_ACTION");
  cell->modelIconButton->setHidden(false);
  cell->didPressDeviceModelIcon();
  EXPECT_EQ(devices, 1);
  vantaline::analyticsEvents().action = saved;
}

// In Arabic the whole row is the mirror image of the English one: each part stands as far from
// the right edge as it stands from the left in English (the date, the values, the health marker,
// the device icon, the open note with its links, the sync-failed strip with its picture and
// text), on the phone and the tablet; the date's and the strip's texts end where they start in
// English. Drawn to build/app/gallery/WeightHistoryRow-<language>-<width>.png.
TEST_F(HistoryWeightExtendedTableCellTest, InArabicTheWholeRowIsTheMirrorImage) {
  auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(feature);
  feature->isRegionCloudCapable = true;
  feature->cloudUserFromProfile = true;
  // The parts are kept in a fixed order, so the same index means the same view in both languages.
  // date and strip hold the drawn text's rectangle, which can be narrower than the label's frame.
  struct Laid {
    std::vector<platform::ui::Rect> parts;
    platform::ui::Rect date, strip;
  };
  const auto lay = [&](bool arabic, double width) {
    // The language is set before the cell is created, so that the whole row is built and laid out
    // in it.
    speakArabicLaidOut(arabic);
    Weight unsynced = reading(23.4, "AH", "Before breakfast");
    // reading() sets no resting metabolism, and its view is one of the compared parts.
    unsynced.setRestingMetabolism(1580);
    unsynced.setSyncTimestamp(100);
    unsynced.setUpdatedTimestamp(kNow * 1000);
    auto cell = row(unsynced);
    cell->configureNotes({0, 0}, std::nullopt, {{0, 0}});
    const double height = HistoryWeightExtendedTableCell::rowHeight(true, true, true, true, false);
    cell->setFrame(platform::ui::Rect(0, 0, width, height));
    cell->contentView()->setFrame(cell->bounds());
    cell->layoutIfNeeded();
    Laid laid;
    auto& content = *cell->contentView();
    for (const std::shared_ptr<platform::ui::View>& part :
         std::initializer_list<std::shared_ptr<platform::ui::View>>{
             cell->dateLabel, cell->weightLabel, cell->bmiView, cell->restingMetabolismView,
             cell->appleHealthDataView, cell->deviceModelIconView, cell->noteLabel,
             cell->viewNoteButton, cell->editNoteButton, cell->syncErrorImage, cell->syncLabel}) {
      // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions
      // returning void and this lambda returns a Laid.
      EXPECT_FALSE(part->isHidden());
      laid.parts.push_back(part->convertRectTo(part->bounds(), &content));
    }
    laid.date = cell->dateLabel->convertRectTo(cell->dateLabel->drawnTextRect(), &content);
    laid.strip = cell->syncLabel->convertRectTo(cell->syncLabel->drawnTextRect(), &content);
    cell->setBackgroundColor(platform::graphics::Color::whiteColor());
    // The cast to int keeps the file name at "375"; std::to_string of the double would give
    // "375.000000".
    writeGalleryPicture(*cell, std::string("WeightHistoryRow-") + (arabic ? "ar-" : "en-") +
                                   std::to_string(static_cast<int>(width)) + ".png");
    // Back to English before returning, so that neither the next call nor a later test inherits
    // the Arabic layout.
    speakArabicLaidOut(false);
    return laid;
  };
  for (const double width : {375.0, 768.0}) {
    SCOPED_TRACE(width);
    const Laid english = lay(false, width);
    const Laid arabic = lay(true, width);
    // Fatal, because the loop below indexes both lists with one counter.
    ASSERT_EQ(english.parts.size(), arabic.parts.size());
    for (size_t i = 0; i < english.parts.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& left = english.parts[i];
      const auto& right = arabic.parts[i];
      // Mirroring maps x to width - x, so the left edge comes from the English right edge. A part
      // from 20 to 120 in a 375 wide row must start at 255 in Arabic. Half a point is left for
      // rounding.
      EXPECT_NEAR(right.minX(), width - left.maxX(), 0.5);
      EXPECT_NEAR(right.width(), left.width(), 0.5);
      EXPECT_NEAR(right.minY(), left.minY(), 0.5);
    }
    // Only the starting edge of a text is compared, since the words, and so the drawn widths,
    // differ between the languages. A text starting at 20 in English must end at 355 in a 375 wide
    // row.
    EXPECT_NEAR(arabic.date.maxX(), width - english.date.minX(), 0.5) << "the date's leading edge";
    EXPECT_NEAR(arabic.strip.maxX(), width - english.strip.minX(), 0.5)
        << "the strip's text beside its picture";
  }
}

}  // namespace
}  // namespace apptest::historyweightextendedcelltest
