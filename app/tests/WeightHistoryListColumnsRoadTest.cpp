// The extended weight history's list as a user meets it in the app as `vantaline` starts it, on
// the phone and the tablet, in English and in Arabic: readings of two scales of one model, each
// value of a row under its own column title, the date under the time's title on the reading's
// leading side, the device button inside its row and under the device column; each list drawn to
// build/app/gallery/WeightHistoryListColumns-<start>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/Weight.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "history/HistoryWeightExtendedTableHeader.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/AppTestSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/ScreenCrawl.h"
#include "ui/ThemedLabels.h"
#include "vitals/weight/HistoryWeightExtendedTableCell.h"
#include "vitals/weight/HistoryWeightExtendedViewController.h"

namespace apptest {
namespace {

using platform::ui::Rect;

// A start and the way from the dashboard to the weight history's list in its language.
struct ListStart {
  // Looks the start up in screencrawl::startNamed and also goes into the trace and the picture's
  // file name.
  std::string name;
  // Decides only which edge and which side the checks expect; it sets no language itself, so it
  // must agree with the start's name and with the words in path.
  bool arabic;
  std::vector<std::string> path;
};

// Builds the steps in the order they are taken. Each carries the text shown on screen, so the
// words must be in the start's language: "History" gives the step tab 3 "History". The skip step
// comes twice, once after the weight item and once after the list button.
std::vector<std::string> pathTo(const std::string& history,
                                const std::string& weight,
                                const std::string& skip,
                                const std::string& list) {
  return {"tab 3 \"" + history + "\"", "item 0.4 \"" + weight + "\" in HistoryViewController",
          "Button \"" + skip + "\" in window",
          "Button \"" + list + "\" in HistoryWeightExtendedViewController",
          "Button \"" + skip + "\" in window"};
}

// Two scales of one model on the phone, the second of them the user's second place on it; a
// reading of each from today with its BMI and resting metabolism.
void twoScalesOfOneModel(platform::db::Database& database) {
  // The cast drops the fraction of a second before the multiplication, so 1700000000.9 becomes
  // 1700000000000 and the start dates fall on whole seconds.
  const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000;
  const int64_t offset = platform::TimeZone::current().secondsFromGMT(platform::Clock::now());
  vantaline::ConnectedDevice second;
  // Must equal the local name of the second entry in the list below, as must user number 2. Only
  // this scale is added here; the reading of scale_00010110_bb names a device that this function
  // does not create.
  second.setDeviceLocalName("scale_00010110_cc");
  second.setUuid("columns-second-scale");
  second.setIsActive(1);
  second.setApp("TDM");
  second.setName("VSC-400");
  second.setModelName("VSC-400");
  second.setDisplayName("Bedroom scale");
  second.setUserNumberInDevice(2);
  // A failed assertion leaves only this function; its caller carries on, and the row counts at the
  // end of the visit then show the lack.
  ASSERT_TRUE(database.write([&] { database.add(second); }));
  struct Taken {
    const char* localName;
    int64_t user;
    int64_t hoursAgo;
  };
  // The hours differ so that the two readings get distinct start dates, 7'200'000 and 3'600'000 ms
  // before now.
  for (const Taken& taken : {Taken{"scale_00010110_bb", 1, 2}, Taken{"scale_00010110_cc", 2, 1}}) {
    vantaline::Weight weight;
    weight.setStartDate(now - taken.hoursAgo * 3'600'000);
    weight.setMeasurement(70.5);
    weight.setBmi(23.4);
    weight.setRestingMetabolism(1580);
    weight.setUserNumberInDevice(taken.user);
    weight.setDeviceLocalName(taken.localName);
    weight.setTimeZone(std::to_string(offset));
    // Comes after the start date and the time zone are set, because the local date depends on
    // both.
    weight.updateMeasurementLocalDate();
    ASSERT_TRUE(database.write([&] { database.add(weight); }));
  }
}

// Where an image view draws its picture, in the window's points.
Rect drawnPicture(const platform::ui::ImageView& view) {
  const Rect box = view.convertRectTo(view.bounds(), nullptr);
  // Without a picture the result is an empty rectangle at the view's centre, which the test's
  // check for a width above 0 then reports.
  if (!view.image() || view.image()->isEmpty())
    return Rect(box.midX(), box.midY(), 0, 0);
  const auto size = view.image()->size();
  double scale = 1;
  switch (view.contentMode()) {
    // The smaller ratio keeps the whole picture inside the box: a 40 x 20 picture in a 30 x 30 box
    // gets min(0.75, 1.5) = 0.75 and is drawn 30 x 15.
    case platform::ui::ContentMode::scaleAspectFit:
      scale = std::min(box.width() / size.width, box.height() / size.height);
      break;
    // The larger ratio covers the box and may reach past it: the same 40 x 20 picture gets 1.5, is
    // drawn 60 x 30 and stands out 15 points on the left and right.
    case platform::ui::ContentMode::scaleAspectFill:
      scale = std::max(box.width() / size.width, box.height() / size.height);
      break;
    // Keeps scale 1, so the picture has its own size, even where that is larger than the box.
    case platform::ui::ContentMode::center:
      break;
    // Modes not listed above are taken to fill the view's bounds exactly.
    default:
      return box;
  }
  return Rect(box.midX() - size.width * scale / 2, box.midY() - size.height * scale / 2,
              size.width * scale, size.height * scale);
}

TEST(WeightHistoryListColumnsRoadTest, EachValueStandsUnderItsColumnTitle) {
  const auto arabic = pathTo("السجل", "الوزن", "تخطي", "قائمة");
  const auto english = pathTo("History", "Weight", "Skip", "List");
  const std::vector<ListStart> starts = {{"cloud-tablet-ar", true, arabic},
                                         {"cloud-phone-ar", true, arabic},
                                         {"cloud-tablet-en", false, english},
                                         {"cloud-phone-en", false, english}};
  for (const auto& listStart : starts) {
    SCOPED_TRACE(listStart.name);
    auto start = screencrawl::startNamed(listStart.name);
    // Fatal for the whole test: the starts after this one are then not looked at.
    ASSERT_TRUE(start);
    start->phone = twoScalesOfOneModel;
    // Becomes true only on the callback's last line. A failed ASSERT inside the callback returns
    // from the callback alone, so this flag also tells whether the checks ran to their end.
    bool looked = false;
    const auto visit =
        screencrawl::visit(*start, listStart.path, [&](platform::ui::AppHarness& app) {
          auto history = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedViewController>(
              innermostAppScreen());
          // The cast gives null when another screen is innermost, so this must stand before
          // history is used.
          ASSERT_TRUE(history);
          app.settle();
          auto& root = *history->view();
          // Written before the checks, so the picture is there to look at even when one of them
          // fails.
          writeGalleryPicture(root, "WeightHistoryListColumns-" + listStart.name + ".png", 1);
          auto& table = *history->tableView;
          auto heading = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableHeader>(
              table.headerViewForSection(0));
          ASSERT_TRUE(heading);
          ASSERT_FALSE(heading->deviceIconView->isHidden()) << "readings of two scales";
          // Where a label's text is drawn and where a view stands, in the window's points.
          const auto text = [](const platform::ui::Label& label) {
            // Measures the drawn text and not the label's bounds, since a wide label can sit
            // correctly while its text is aligned to the wrong side.
            return label.convertRectTo(label.drawnTextRect(), nullptr);
          };
          const auto place = [](const platform::ui::View& view) {
            return view.convertRectTo(view.bounds(), nullptr);
          };
          // The edge a column's texts keep: their start, their end in Arabic.
          const auto edge = [&](const Rect& r) { return listStart.arabic ? r.maxX() : r.minX(); };
          const auto timeTitle = text(*heading->timeLabel);
          // One comparison serves both directions: with the time's centre at 300 and the weight's
          // at 200 it is true, as Arabic needs, and in English it must be false.
          EXPECT_EQ(timeTitle.midX() > text(*heading->weightLabel).midX(), listStart.arabic)
              << "the time's title on the leading side";
          int rows = 0;
          int withDevice = 0;
          // Only cells on screen are measured; rows that need scrolling are not covered.
          for (const auto& cell : table.visibleCells()) {
            auto row = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(cell);
            if (!row || !row->weightReading)
              continue;
            ++rows;
            SCOPED_TRACE(row->dateLabel->text());
            // Brings the row's frames up to date before any of them is read.
            row->layoutIfNeeded();
            const auto date = text(*row->dateLabel);
            EXPECT_NEAR(edge(date), edge(timeTitle), 1) << "the date under the time's title";
            // Holds references only, so row and heading must outlive it; both are held by shared
            // pointers around this loop.
            struct Column {
              const char* name;
              const platform::ui::Label& value;
              const platform::ui::Label& title;
              const platform::ui::View& column;
            };
            for (const Column& c :
                 {Column{"weight", *row->weightLabel, *heading->weightLabel, *heading->weightView},
                  Column{"BMI", *row->bmiLabel, *heading->bmiLabel, *heading->BMIView},
                  Column{"resting metabolism", *row->restingMetabolismLabel,
                         *heading->restingMetabolismLabel, *heading->restingMetabolismView}}) {
              const auto value = text(c.value);
              const auto column = place(c.column);
              // Centres are compared, not edges, because value and title differ in width. With a
              // title centred at 150, a value at 151.5 passes and one at 153 fails.
              EXPECT_NEAR(value.midX(), text(c.title).midX(), 2)
                  << c.name << " \"" << c.value.text() << "\" under its title";
              EXPECT_GE(value.minX(), column.minX() - 0.5) << c.name << " inside its column";
              EXPECT_LE(value.maxX(), column.maxX() + 0.5) << c.name << " inside its column";
              EXPECT_TRUE(value.intersection(date).isEmpty()) << c.name << " clear of the date";
            }
            // A row without a device button still counts in rows, but not in withDevice.
            if (row->modelIconButton->isHidden() || row->deviceModelIconView->isHidden())
              continue;
            ++withDevice;
            // The device's picture inside its row, under the device column, clear of the values.
            const auto picture = drawnPicture(*row->modelIconButton->imageView());
            const auto box = place(*row);
            const auto column = place(*heading->deviceIconView);
            EXPECT_GT(picture.width(), 0);
            EXPECT_GE(picture.minY(), box.minY());
            EXPECT_LE(picture.maxY(), box.maxY()) << "the picture inside its row";
            EXPECT_GE(picture.minX(), column.minX() - 0.5) << "the picture in the device column";
            EXPECT_LE(picture.maxX(), column.maxX() + 0.5) << "the picture in the device column";
            const auto button = place(*row->modelIconButton);
            // The intersection equals the picture only when the picture lies wholly on the button;
            // unlike the column checks, this one has no tolerance.
            EXPECT_EQ(button.intersection(picture), picture) << "the picture on its button";
            for (const auto& value : {row->weightLabel, row->bmiLabel, row->restingMetabolismLabel})
              EXPECT_TRUE(picture.intersection(text(*value)).isEmpty()) << value->text();
          }
          // The two counts keep the test from passing with an empty loop; further rows do no harm.
          EXPECT_GE(rows, 2) << "the two scales' readings are listed";
          EXPECT_GE(withDevice, 2) << "each of them offers its device";
          looked = true;
        });
    std::string missed;
    for (const auto& step : visit.leftOut)
      missed += step + "; ";
    EXPECT_TRUE(looked) << "the list was reached (" << visit.screen << "; left out " << missed
                        << ")";
  }
}

}  // namespace
}  // namespace apptest
