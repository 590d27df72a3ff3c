// The readings-list header of the extended blood-pressure history in the launched app: its texts,
// the all-notes switch and reset callbacks, the morning/evening filter through the picker and the
// compressed view model, the custom range line; drawn with the range and AFib rows to a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "screen/BaseViewController.h"
#include "tests/LanguageTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableHeaderView.h"

namespace apptest::historybpreadingsheadertest {
namespace {

using vantaline::HistoryBPExtendedReadingTableHeaderView;
using vantaline::localized;

bool shows(const platform::ui::Button& button, const std::string& image) {
  auto shown = button.imageForState(platform::ui::ControlState::normal);
  auto expected = platform::ui::imageNamed(image);
  return shown && expected && shown->pngData() && expected->pngData() &&
         *shown->pngData() == *expected->pngData();
}

class HistoryBPReadingsHeaderTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    VitalsAppTest::SetUp();
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(1'736'337'600));
  }
  void TearDown() override {
    speakArabic(false);
    platform::ui::MessagePresenter::shared().hideAll();
    VitalsAppTest::TearDown();
    platform::TimeZone::setDefault(std::nullopt);
  }
};

TEST_F(HistoryBPReadingsHeaderTest, TheHeaderReportsChoicesAndFiltersThroughItsViewModel) {
  auto header = HistoryBPExtendedReadingTableHeaderView::create();
  ASSERT_TRUE(header->filterLabel);
  EXPECT_EQ(header->systolicDiastolicBPUnitLabel->text(), localized("def_mm_hg"));
  EXPECT_EQ(header->pulseLabel->text(), localized("def_pulse"));
  EXPECT_EQ(header->pulseLabel->font(), header->systolicDiastolicLabel->font());
  EXPECT_EQ(header->filterLabel->text(), localized("ekg_filter_options_item_0_title"));
  EXPECT_TRUE(header->customDateRangeView->isHidden());
  EXPECT_TRUE(shows(*header->filterDropDownButton, "DownArrow"));

  // The switch and reset go to the owner's callbacks; reset alone does nothing.
  header->resetDateAction();
  std::vector<std::string> calls;
  header->allNotesToggleActionBlock = [&](bool on) { calls.push_back(on ? "on" : "off"); };
  header->resetButtonActionBlock = [&] { calls.push_back("reset"); };
  header->allNotesToggleAction();
  header->allNotesToggleAction();
  header->resetDateAction();
  EXPECT_EQ(calls, (std::vector<std::string>{"on", "off", "reset"}));

  // The picker opens on the model's row with the filter rows; the arrow stays up until a report.
  auto model = vantaline::HistoryBloodPressureCompressedViewModel::create();
  header->viewModel = model;
  model->bpReadingsFilterSelectedIndex = 2;
  auto picker = header->morningEveningDropdownButton();
  EXPECT_TRUE(shows(*header->filterDropDownButton, "UpArrow"));
  EXPECT_EQ(picker->pickerListArray, model->filterOptionsArray);
  EXPECT_EQ(picker->selectedIndex, 2);
  EXPECT_EQ(platform::ui::MessagePresenter::shared().current(), picker);
  platform::ui::MessagePresenter::shared().hideAll();

  struct Case {
    std::string value;
    int index;
    bool morning;
    bool evening;
    std::string label;
  };
  const std::string first = localized("ekg_filter_options_item_0_title");
  for (const Case& c :
       {Case{localized("def_morning"), 1, true, false, localized("def_morning")},
        Case{localized("def_evening"), 2, false, true, localized("def_evening")},
        Case{first, 0, false, false, first}, Case{"Afternoon", 0, false, false, "Afternoon"}}) {
    SCOPED_TRACE(c.value);
    model->bpReadingsFilterSelectedIndex = 2;
    header->morningEveningDropdownButton();
    header->pickerView(*picker, c.value, 0);
    EXPECT_TRUE(shows(*header->filterDropDownButton, "DownArrow"));
    EXPECT_EQ(model->bpReadingsFilterSelectedIndex, c.index);
    EXPECT_EQ(model->showMorningReadingsOnly, c.morning);
    EXPECT_EQ(model->showEveningReadingsOnly, c.evening);
    EXPECT_EQ(header->filterLabel->text(), c.label);
    platform::ui::MessagePresenter::shared().hideAll();
  }
  // An empty report turns the arrow down and changes nothing else.
  header->morningEveningDropdownButton();
  header->pickerView(*picker, "", 0);
  EXPECT_TRUE(shows(*header->filterDropDownButton, "DownArrow"));
  EXPECT_EQ(header->filterLabel->text(), "Afternoon");
  EXPECT_EQ(model->filterSelectionViewHeight, 250);
}

TEST_F(HistoryBPReadingsHeaderTest, TheCustomRangeAndAFibRowsAreDrawn) {
  auto screen = std::make_shared<vantaline::BaseViewController>();
  app().show(screen);
  auto header =
      HistoryBPExtendedReadingTableHeaderView::create(platform::ui::Rect(0, 100, 375, 164));
  screen->view()->addSubview(header);
  header->customDateRangeView->setHidden(false);
  header->afibDetectionViewInListHeight->setConstant(40);
  header->resetHeightconstraint->setConstant(40);
  header->afibDetectionInListLabel->setText("AFib detected in 2 readings");
  header->setCustomDateRange(platform::Date(1'736'121'600), platform::Date(1'736'640'000));
  app().settle();
  EXPECT_EQ(header->customReadingDateRange->text(), "Jan 06 - Jan 12, 2025");
  EXPECT_EQ(header->resetDateButton->titleForState(platform::ui::ControlState::normal),
            localized("def_reset"));
  EXPECT_EQ(header->resetDateButton->titleLabel()->minimumScaleFactor, 0.5);
  // The reset link and the all-notes box end on the header's right margin, one above the other,
  // as the rows' texts start on its left one.
  const auto inHeader = [&](platform::ui::View& part) {
    return part.convertRectTo(part.bounds(), header.get());
  };
  const double margin = inHeader(*header->customReadingDateRange).minX();
  EXPECT_NEAR(inHeader(*header->resetDateButton->titleLabel()).maxX(), 375 - margin, 1);
  EXPECT_NEAR(inHeader(*header->allNotesToggleButton->imageView()).maxX(), 375 - margin, 1);
  // The all-notes switch shares the filter's row; the column titles have their own row, the
  // last one, right above the readings they name.
  const auto sameRow = [](const platform::ui::Rect& a, const platform::ui::Rect& b) {
    return a.minY() < b.maxY() && b.minY() < a.maxY();
  };
  const auto filter = inHeader(*header->filterLabel);
  const auto pulse = inHeader(*header->pulseLabel);
  for (platform::ui::View* part :
       {static_cast<platform::ui::View*>(header->allNotesLabel.get()),
        static_cast<platform::ui::View*>(header->allNotesToggleButton->imageView().get())}) {
    EXPECT_TRUE(sameRow(inHeader(*part), filter)) << "the all-notes switch by the filter";
    EXPECT_FALSE(sameRow(inHeader(*part), pulse)) << "the all-notes switch off the titles' row";
  }
  EXPECT_GE(pulse.minY(), filter.maxY());
  EXPECT_TRUE(sameRow(pulse, inHeader(*header->systolicDiastolicLabel)));
  // The filter is a box: its text and arrow inside one border, and a tap on the text opens it.
  const auto dropDown = inHeader(*header->filterDropDownButton);
  const auto within = [&](const platform::ui::Rect& part) {
    return part.minX() >= dropDown.minX() && part.maxX() <= dropDown.maxX() &&
           part.minY() >= dropDown.minY() && part.maxY() <= dropDown.maxY();
  };
  EXPECT_TRUE(within(filter)) << "the filter's text takes the tap";
  EXPECT_TRUE(within(inHeader(*header->filterDropDownButton->imageView())));
  auto image = platform::ui::snapshotImage();
  ASSERT_TRUE(image);
  const auto border = [&](double x, double y) {
    const double scale = image->scale();
    const auto box = header->convertRectTo(platform::ui::Rect(x, y, 0, 0), nullptr);
    const auto p = image->pixel(int(box.minX() * scale), int(box.minY() * scale));
    const auto edge = platform::graphics::Color::fromHex("#B2BECB");
    return p && edge && std::abs(p->red - edge->red * 255) <= 12 &&
           std::abs(p->green - edge->green * 255) <= 12 &&
           std::abs(p->blue - edge->blue * 255) <= 12;
  };
  bool left = false, below = false;
  for (double x = margin - 2; x < filter.minX() && !left; x += 0.5)
    left = border(x, filter.midY());
  for (double y = filter.maxY(); y < filter.maxY() + 10 && !below; y += 0.5)
    below = border(filter.midX(), y);
  EXPECT_TRUE(left) << "a border left of the filter's text";
  EXPECT_TRUE(below) << "a border under the filter's text";
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "BPReadingsListHeader.png"));
}

// On the phone and the tablet the all-notes box and its label, and the range's reset, stand at
// the list's trailing margin, the filter box and the range's dates at its leading one: the right
// and the left in English, the other way round in Arabic.
TEST_F(HistoryBPReadingsHeaderTest, TheFilterAndRangeRowsKeepToTheListsMarginsInEachLanguage) {
  for (const bool arabic : {false, true})
    for (const double width : {375.0, 768.0}) {
      SCOPED_TRACE(std::string(arabic ? "Arabic" : "English") + " at " + std::to_string(width));
      speakArabic(arabic);
      auto screen = std::make_shared<vantaline::BaseViewController>();
      app().show(screen);
      auto header =
          HistoryBPExtendedReadingTableHeaderView::create(platform::ui::Rect(0, 100, width, 164));
      screen->view()->addSubview(header);
      header->customDateRangeView->setHidden(false);
      header->resetHeightconstraint->setConstant(40);
      header->setCustomDateRange(platform::Date(1'736'121'600), platform::Date(1'736'640'000));
      app().settle();
      const auto inHeader = [&](platform::ui::View& view) {
        return view.convertRectTo(view.bounds(), header.get());
      };
      // Distances from the leading and the trailing edge.
      const auto leading = [&](const platform::ui::Rect& r) {
        return arabic ? width - r.maxX() : r.minX();
      };
      const auto trailing = [&](const platform::ui::Rect& r) {
        return arabic ? r.minX() : width - r.maxX();
      };
      const auto toggle = inHeader(*header->allNotesToggleButton);
      const auto box = inHeader(*header->allNotesToggleButton->imageView());
      const auto notes = inHeader(*header->allNotesLabel);
      EXPECT_NEAR(trailing(box), 16, 0.5) << "the box at the trailing margin";
      EXPECT_NEAR(trailing(notes), trailing(box) + box.width() + 15, 0.5)
          << "its label just before it";
      // The box and the filter each take a fingertip, around what they draw.
      for (const auto& control : {toggle, inHeader(*header->filterDropDownButton)}) {
        EXPECT_GE(control.width(), 44);
        EXPECT_GE(control.height(), 44);
      }
      EXPECT_TRUE(toggle.intersection(box) == box) << "the box inside its button";
      EXPECT_NEAR(trailing(inHeader(*header->resetDateButton)), 16, 0.5);
      EXPECT_NEAR(leading(inHeader(*header->filterDropDownButton)), 16, 0.5);
      EXPECT_NEAR(leading(inHeader(*header->customReadingDateRange)), 16, 0.5);
      // The arrow at the box's trailing end, clear of the filter's text.
      const auto arrow = inHeader(*header->filterDropDownButton->imageView());
      const auto text =
          header->filterLabel->convertRectTo(header->filterLabel->drawnTextRect(), header.get());
      EXPECT_LT(trailing(arrow), trailing(text)) << "the arrow after the text";
      EXPECT_TRUE(arrow.maxX() <= text.minX() || text.maxX() <= arrow.minX())
          << "arrow and text apart";
      if (arabic && width == 375.0) {
        auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::ui::snapshot(folder / "BPReadingsListHeaderRows-ar.png"));
      }
      header->removeFromSuperview();
    }
}

// The column titles are drawn whole at their own size in each language, on the phone and the
// tablet: the values title (long in Arabic) on its own line over the values column, its unit
// under it, the pulse title beside it; none of the three runs into another.
TEST_F(HistoryBPReadingsHeaderTest, TheColumnTitlesStandWholeAtTheirSize) {
  for (const bool arabic : {false, true})
    for (const double width : {375.0, 768.0}) {
      SCOPED_TRACE(std::string(arabic ? "Arabic" : "English") + " at " + std::to_string(width));
      speakArabic(arabic);
      auto screen = std::make_shared<vantaline::BaseViewController>();
      app().show(screen);
      auto header =
          HistoryBPExtendedReadingTableHeaderView::create(platform::ui::Rect(0, 100, width, 164));
      screen->view()->addSubview(header);
      app().settle();
      const auto drawn = [&](platform::ui::Label& label) {
        return label.convertRectTo(label.drawnTextRect(), header.get());
      };
      const auto intersect = [](const platform::ui::Rect& a, const platform::ui::Rect& b) {
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() &&
               b.minY() < a.maxY();
      };
      auto& values = *header->systolicDiastolicLabel;
      auto& unit = *header->systolicDiastolicBPUnitLabel;
      auto& pulse = *header->pulseLabel;
      EXPECT_EQ(values.text(), localized("bp_history_chart_type"));
      for (platform::ui::Label* label : {&values, &unit, &pulse}) {
        SCOPED_TRACE(label->text());
        EXPECT_EQ(label->fontScaleForWidth(label->bounds().width()), 1.0) << "drawn at its size";
        EXPECT_LE(label->intrinsicContentSize().width, label->bounds().width()) << "drawn whole";
        EXPECT_LE(label->intrinsicContentSize().height, label->bounds().height());
      }
      EXPECT_EQ(values.font().pointSize(), 13);
      EXPECT_FALSE(intersect(drawn(values), drawn(unit)));
      EXPECT_FALSE(intersect(drawn(values), drawn(pulse)));
      EXPECT_FALSE(intersect(drawn(unit), drawn(pulse)));
      EXPECT_GE(drawn(unit).minY(), drawn(values).maxY()) << "the unit under its title";
      if (width == 375.0) {
        auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::ui::snapshot(folder / (std::string("BPReadingsListHeaderTitles-") +
                                                     (arabic ? "ar" : "en") + ".png")));
      }
      header->removeFromSuperview();
    }
}

}  // namespace
}  // namespace apptest::historybpreadingsheadertest
