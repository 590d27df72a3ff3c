// The weight explanation content in the launched app: the shipped blocks (plain, by age, plain,
// by age, hidden), the measuring tips, a missing file, the calculation and header texts, and band
// titles with a decimal comma.
#include <gtest/gtest.h>

#include "platform/foundation/Locale.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/Localization.h"
#include "vitals/weight/UnderstandWeightReadingsViewModel.h"

namespace apptest {
namespace {

using vantaline::UnderstandWeightReadingsViewModel;

// Googletest builds a new fixture, and with it a new model, for each test. The current locale is
// shared state that outlives the fixture, so it has to be reset by hand.
class UnderstandWeightReadingsViewModelTest : public WeightDashboardAppTest {
 protected:
  void TearDown() override {
    // Drops the de_DE locale set by the band title test, which would otherwise carry over into
    // later tests. TearDown also runs when an ASSERT ends a test early.
    platform::Locale::setCurrent(std::nullopt);
    WeightDashboardAppTest::TearDown();
  }
  UnderstandWeightReadingsViewModel model;
};

TEST_F(UnderstandWeightReadingsViewModelTest, TheShippedFilesHoldFiveBlocksAndFiveMoments) {
  const auto blocks = model.loadReadingEntries();
  // Stops the test on a wrong count, because the checks below index up to blocks[4].
  ASSERT_EQ(blocks.size(), 5u);
  for (size_t i : {0u, 2u}) {
    const auto* rows = blocks[i].find("readings");
    ASSERT_TRUE(rows && rows->asArray());
    EXPECT_TRUE((*rows->asArray())[0].asDictionary()->find("title")) << "plain rows";
  }
  for (size_t i : {1u, 3u}) {
    const auto* rows = blocks[i].find("readings");
    ASSERT_TRUE(rows && rows->asArray());
    EXPECT_TRUE((*rows->asArray())[0].asDictionary()->find("ageTitle")) << "by age";
  }
  EXPECT_FALSE(blocks[4].find("readings")) << "the table of the last block is not shown";
  EXPECT_EQ(UnderstandWeightReadingsViewModel::text(blocks[0], "title"),
            "understand_weight_bmi_title");
  // A key the block does not hold reads as an empty string.
  EXPECT_EQ(UnderstandWeightReadingsViewModel::text(blocks[0], "missing"), "");
  const auto tips = model.loadMeasuringWeightTips();
  for (const char* moment : {"WakeUp", "Breakfast", "Lunch", "Dinner", "BedTime"})
    EXPECT_TRUE(tips.find(moment) && tips.find(moment)->asDictionary()) << moment;
}

TEST_F(UnderstandWeightReadingsViewModelTest, MissingFilesGiveOneEmptyBlockAndNoTips) {
  useRegion([](platform::Dictionary&) {},
            {{"UnderstandWeightMeasurementsReadings.plist", "x"},
             {"UnderstandYourReadingsMeasuringWeightTips.plist", "x"}});
  const auto blocks = model.loadReadingEntries();
  // The two loaders fall back differently: the entries still hold one element, an empty
  // dictionary, while the tips are themselves an empty dictionary.
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_TRUE(blocks[0].empty());
  EXPECT_TRUE(model.loadMeasuringWeightTips().empty());
}

TEST_F(UnderstandWeightReadingsViewModelTest, CalculationAndHeaderTexts) {
  struct Case {
    const char* text;
    const char* bold;
    const char* regular;
  };
  // The text is cut at its colons; the first piece gets its colon back and the last piece follows.
  // "A: middle: end" thus loses " middle", and "plain", being both first and last piece, gives
  // "plain:plain".
  for (const Case& c : {Case{"BMI: weight / height", "BMI:", " weight / height"},
                        Case{"A: middle: end", "A:", " end"}, Case{"plain", "plain:", "plain"}}) {
    const auto text = model.calculationAttributedText(c.text);
    ASSERT_EQ(text.runs().size(), 2u) << c.text;
    EXPECT_EQ(text.string(), std::string(c.bold) + c.regular);
  }
  const auto header = model.headerAttributedText("def_bmi", "def_normal");
  EXPECT_EQ(header.string(),
            vantaline::localized("def_bmi") + "\n" + vantaline::localized("def_normal"));
}

TEST_F(UnderstandWeightReadingsViewModelTest, BandTitlesTakeTheLocalesDecimalComma) {
  EXPECT_EQ(UnderstandWeightReadingsViewModel::bandTitle("18.5 - 24.9"), "18.5 - 24.9");
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  // Both decimal points change, while the spaces and the hyphen between the limits stay as they
  // were.
  EXPECT_EQ(UnderstandWeightReadingsViewModel::bandTitle("18.5 - 24.9"), "18,5 - 24,9");
}

}  // namespace
}  // namespace apptest
