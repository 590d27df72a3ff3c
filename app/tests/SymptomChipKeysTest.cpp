// A diary chip showing an entry stored with a reading by its key, in the app as `vantaline` starts
// it: typed names cut at their first "_", catalogue entries with their title and picture, and a
// key of no entry leaving a reused chip as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "tests/EcgRecordingTestSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"

namespace apptest::symptomchipkeystest {
namespace {

using vantaline::SymptomCollectionViewCell;

class SymptomChipKeysTest : public EcgRecordingAppTest {
 protected:
  void SetUp() override {
    EcgRecordingAppTest::SetUp();
    startSignedIn(std::nullopt);
  }
  static std::shared_ptr<SymptomCollectionViewCell> chip() {
    return std::dynamic_pointer_cast<SymptomCollectionViewCell>(
        platform::ui::Storyboard::nibNamed(SymptomCollectionViewCell::reuseIdentifier)
            ->instantiateNib(SymptomCollectionViewCell::reuseIdentifier, nullptr));
  }
};

TEST_F(SymptomChipKeysTest, KeysShowTypedNamesCatalogueEntriesOrLeaveTheChip) {
  struct Case {
    const char* key;
    bool isSymptom;
    std::string title;
    bool picture;
  } cases[] = {
      {"Tea_MANUAL_1", false, "Tea", false},
      {"Green_tea_MANUAL_2", false, "Green", false},
      {"headache_MANUAL_3", true, "headache", false},  // typed, although a catalogue id
      {"headache", true, vantaline::localized("symptom_headache"), true},
      {"coffee", false, vantaline::localized("consumed_coffee"), true},
  };
  for (const auto& c : cases) {
    auto cell = chip();
    ASSERT_TRUE(cell);
    cell->configure(std::string("coffee"), false);  // something shown before
    cell->configure(std::string(c.key), c.isSymptom);
    EXPECT_EQ(cell->symptomTitleLabel->text(), c.title) << c.key;
    EXPECT_EQ(cell->symptomImageView->image().has_value(), c.picture) << c.key;
  }
  auto cell = chip();
  cell->configure(std::string("headache"), true);
  cell->configure(std::string("no-such-symptom"), true);
  EXPECT_EQ(cell->symptomTitleLabel->text(), vantaline::localized("symptom_headache"));
  vantaline::SymptomInfo unknown{"x", "Tired", std::string("NoSuchPicture"), false};
  cell->configure(unknown);
  EXPECT_FALSE(cell->symptomImageView->image().has_value());
}

}  // namespace
}  // namespace apptest::symptomchipkeystest
