// A diary chip showing an entry stored with a reading by its key, in the app as `vantaline` starts
// it: typed names cut at their first "_", catalogue entries with their title and picture, and a
// key of no entry leaving a reused chip as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ecg/symptoms/EKGSymptomsAndOtherOptionInfo.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "tests/EcgRecordingTestSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"

namespace apptest::symptomchipkeystest {
namespace {

using vantaline::SymptomCollectionViewCell;

// Prepares resources in which one catalogue picture is overridden by the region, then starts the
// app on them. The chips are made from their nib and configured directly, without a diary screen
// around them.
class SymptomChipKeysTest : public EcgRecordingAppTest {
 protected:
  void SetUp() override {
    EcgRecordingAppTest::SetUp();
    // The region ships its own headache picture.
    resources = shippedResourcesWithRegion("chip-keys", [](platform::Dictionary& configuration) {
      platform::Dictionary display;
      // The shipped display settings are copied first and one entry is changed, so the rest of
      // that dictionary survives. If it is absent or no dictionary, the bundle name stands alone.
      if (const auto* shipped = configuration.find("DISPLAY_CONFIGURATION"))
        if (const auto* dictionary = shipped->asDictionary())
          display = *dictionary;
      display.set("ASSETS_BUNDLE", platform::Value(std::string("RegionA")));
      configuration.set("DISPLAY_CONFIGURATION", platform::Value(display));
    });
    // Two by two pixels in one plain red: the size and the red value of 200 identify this picture
    // later.
    platform::graphics::Image picture(2, 2);
    for (int x = 0; x < 2; ++x)
      for (int y = 0; y < 2; ++y)
        picture.setPixel(x, y, {200, 10, 10, 255});
    // The path inside the bundle has to follow the catalogue's folders and image name, or the
    // lookup would pass it by.
    const auto file = resources / "RegionA.bundle/Dashboard/Symptoms/SymptomHeadache.imageset" /
                      "SymptomHeadache.png";
    ASSERT_TRUE(platform::files::createDirectories(file.parent_path()));
    ASSERT_TRUE(platform::files::writeFileAtomically(file, *picture.pngData()));
    // Comes last, so the app starts with the configuration and the picture already in place.
    startSignedIn(std::nullopt);
  }
  // Gives null if the nib holds another class, so callers that check the pointer fail cleanly.
  static std::shared_ptr<SymptomCollectionViewCell> chip() {
    return std::dynamic_pointer_cast<SymptomCollectionViewCell>(
        platform::ui::Storyboard::nibNamed(SymptomCollectionViewCell::reuseIdentifier)
            ->instantiateNib(SymptomCollectionViewCell::reuseIdentifier, nullptr));
  }
};

TEST_F(SymptomChipKeysTest, KeysShowTypedNamesCatalogueEntriesOrLeaveTheChip) {
  // The title and the presence of a picture are what a chip should show after its second configure
  // call.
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
    // Coffee has both a title and a picture, so anything the next call fails to replace or clear
    // stays visible. For "Tea_MANUAL_1" the coffee picture must be gone, not just the title
    // changed.
    cell->configure(std::string("coffee"), false);  // something shown before
    cell->configure(std::string(c.key), c.isSymptom);
    EXPECT_EQ(cell->symptomLabel->text(), c.title) << c.key;
    EXPECT_EQ(cell->symptomImageView->image().has_value(), c.picture) << c.key;
    // The title sits below a picture, centred without one.
    EXPECT_EQ(cell->symptomLabelYconstraint->constant(), c.picture ? 20 : 0) << c.key;
  }
  // The region's picture before the catalogue's.
  auto regional = chip();
  regional->configure(std::string("headache"), true);
  ASSERT_TRUE(regional->symptomImageView->image());
  // Matches the 2 by 2 red picture written in SetUp, so the image came from the region's bundle.
  EXPECT_EQ(regional->symptomImageView->image()->pixelWidth(), 2);
  EXPECT_EQ(regional->symptomImageView->image()->pixel(0, 0)->red, 200);
  // Configuring by key also fills the chip's list, with the one entry that was found.
  ASSERT_EQ(regional->symptoms.size(), 1u);
  EXPECT_EQ(regional->symptoms.front().id, "headache");
  auto cell = chip();
  cell->configure(std::string("headache"), true);
  cell->configure(std::string("no-such-symptom"), true);
  // The second key matches nothing, so the headache title from the first call is still there.
  EXPECT_EQ(cell->symptomLabel->text(), vantaline::localized("symptom_headache"));
  // The fields are id, title, image and selected. The image name is set but leads to no picture,
  // and the chip must then lay itself out as if no name had been given.
  vantaline::SymptomInfo unknown{"x", "Tired", std::string("NoSuchPicture"), false};
  cell->configure(unknown);
  EXPECT_FALSE(cell->symptomImageView->image().has_value());
  EXPECT_EQ(cell->symptomLabelYconstraint->constant(), 0);
}

// Values are taken by their exact type and not converted; a missing or mistyped one gives an empty
// text, no image or false.
TEST_F(SymptomChipKeysTest, ItemsFromDictionariesTakeDefaultsForMissingOrOddValues) {
  using platform::Value;
  const auto symptom = vantaline::SymptomInfo::fromDictionary(
      platform::Dictionary{{"id", Value(std::string("headache"))},
                           {"title", Value(std::string("symptom_headache"))},
                           {"image", Value(std::string("SymptomHeadache"))},
                           {"selected", Value(true)}});
  EXPECT_EQ(symptom.id, "headache");
  // The dictionary carries a localization key, and the item holds the translated text.
  EXPECT_EQ(symptom.title, vantaline::localized("symptom_headache"));
  EXPECT_EQ(symptom.image, "SymptomHeadache");
  EXPECT_TRUE(symptom.selected);
  const auto odd = vantaline::SymptomInfo::fromDictionary(platform::Dictionary{
      {"id", Value(int64_t{4})}, {"image", Value(int64_t{1})}, {"selected", Value(int64_t{1})}});
  // The number 4 does not become the text "4", and the integer 1 further down does not count as
  // true.
  EXPECT_EQ(odd.id, "");
  EXPECT_EQ(odd.title, "");
  EXPECT_FALSE(odd.image);
  EXPECT_FALSE(odd.selected);
  // An option: a title key without an entry shows as itself.
  const vantaline::EKGSymptomsAndOtherOptionInfo option(
      platform::Dictionary{{"type", Value(std::string("Diet"))},
                           {"title", Value(std::string("Oat milk"))},
                           {"selected", Value(std::string("yes"))}});
  EXPECT_EQ(option.type, "Diet");
  EXPECT_EQ(option.id, "");
  EXPECT_EQ(option.title, "Oat milk");
  // The text "yes" is no boolean, so the option stays unselected.
  EXPECT_FALSE(option.selected);
}

}  // namespace
}  // namespace apptest::symptomchipkeystest
