#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "ImageCatalogue.h"
#include "ImageReferences.h"
#include "ImageRenderer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Fixtures.h"
#include "platform/testing/Reset.h"
#include "platform/ui/ImageAsset.h"

using namespace vantaline::images;
namespace fs = std::filesystem;

namespace {

// The fixtures folder of this program is the source tree.
fs::path sourceRoot() {
  return platform::testing::fixturesFolder();
}

ImageCatalogue shippedCatalogue() {
  auto catalogue = ImageCatalogue::load(sourceRoot() / "resources/ImageCatalogue.json");
  EXPECT_TRUE(catalogue) << catalogue.error().localizedDescription();
  return catalogue ? *catalogue : ImageCatalogue();
}

std::map<std::string, char32_t> iconFontGlyphs() {
  auto glyphs = loadGlyphCodePoints(VANTALINE_ICON_CODEPOINTS);
  EXPECT_TRUE(glyphs);
  return glyphs ? *glyphs : std::map<std::string, char32_t>();
}

// The renderer the build draws the shipped pictures with (without the slides' words).
ImageRenderer shippedRenderer(const ImageCatalogue& catalogue) {
  return ImageRenderer(catalogue,
                       RendererSources{sourceRoot() / "tools/image-catalogue/drawings",
                                       sourceRoot() / "resources/Images", iconFontGlyphs()});
}

// An entry's picture at twice its size in points, as the PNG's bytes.
std::string drawnPng(const ImageRenderer& renderer, const ImageEntry& entry) {
  auto png = renderer.render(entry, 2);
  EXPECT_TRUE(png) << entry.name;
  return png ? png->toString() : std::string();
}

// Pictures told apart by their bytes: each claim names the picture's owner, and a picture claimed
// before fails the check, naming its first owner.
class PictureOwners {
 public:
  PictureOwners(std::initializer_list<std::pair<const std::string, std::string>> known = {})
      : owners_(known) {}
  void claim(const std::string& png, const std::string& owner) {
    const auto [at, own] = owners_.emplace(png, owner);
    EXPECT_TRUE(own) << owner << " shows the picture of " << at->second;
  }

 private:
  std::map<std::string, std::string> owners_;
};

platform::Value json(const std::string& text) {
  auto value = platform::Json::parse(text);
  EXPECT_TRUE(value) << text;
  return value ? *value : platform::Value();
}

// The names found, sorted (patterns marked).
std::vector<std::string> names(const std::vector<ImageReference>& references) {
  std::vector<std::string> out;
  for (const auto& reference : references)
    out.push_back(reference.pattern ? "pattern:" + reference.name : reference.name);
  std::sort(out.begin(), out.end());
  return out;
}

// What a reference must find: a plain name in the catalogue; a name with a folder or an
// extension as a file of the source resources, at one of the scales imageNamed tries.
bool isSatisfied(const ImageReference& reference, const ImageCatalogue& catalogue) {
  if (reference.pattern) {
    auto known = kImagePatterns.find(reference.name);
    if (known == kImagePatterns.end())
      return false;
    for (const auto& name : known->second)
      if (!isSatisfied(ImageReference{name, reference.where, false}, catalogue))
        return false;
    return true;
  }
  const std::string& name = reference.name;
  if (name.find('/') == std::string::npos && name.find('.') == std::string::npos)
    return catalogue.contains(name);
  fs::path base = sourceRoot() / "resources" / name;
  if (name.find('/') == std::string::npos)
    base = sourceRoot() / "resources/Images" / name;
  if (fs::path(name).has_extension())
    return fs::is_regular_file(base);
  for (const char* suffix : {"@2x.png", "@3x.png", ".png"})
    if (fs::is_regular_file(base.string() + suffix))
      return true;
  return false;
}

}  // namespace

TEST(ImageCatalogueCheck, EveryReferencedImageIsInTheCatalogue) {
  ImageCatalogue catalogue = shippedCatalogue();
  auto references = collectImageReferences(sourceRoot());
  // The collector sees the code and the resources that name pictures today.
  std::set<std::string> seenIn;
  for (const auto& reference : references)
    seenIn.insert(reference.where);
  for (const char* file : {"resources/DashboardTabBarItems.plist", "resources/DeviceModels.plist",
                           "resources/ProfileOptions.plist", "app/ui/SmallControls.cpp"})
    EXPECT_TRUE(seenIn.count(file)) << file;
  std::ostringstream missing;
  for (const auto& reference : references)
    if (!isSatisfied(reference, catalogue))
      missing << "\n  " << (reference.pattern ? "name built from " : "") << reference.name << " ("
              << reference.where << ")";
  EXPECT_TRUE(missing.str().empty()) << "images the catalogue lacks:" << missing.str();
}

// Every shipped device model names the pictures its screens show, and each is in the catalogue:
// the catalogue and its states, the pairing screen's device with the button to press (the clock
// picture for a clock button, and the Bluetooth button's picture for a Bluetooth button), the clock
// picture of a legacy model (its screens show the clock button whatever its pairing button), and
// the user-number picture of a model with more than one user.
TEST(ImageCatalogueCheck, EveryDeviceModelNamesThePicturesOfItsScreens) {
  ImageCatalogue catalogue = shippedCatalogue();
  auto models = platform::PropertyList::parseFile(sourceRoot() / "resources/DeviceModels.plist");
  ASSERT_TRUE(models && models->asArray()) << "resources/DeviceModels.plist";
  ASSERT_FALSE(models->asArray()->empty());
  for (const platform::Value& model : *models->asArray()) {
    ASSERT_TRUE(model.asDictionary());
    const platform::Dictionary& entry = *model.asDictionary();
    const std::string identifier = entry["identifier"].stringOr("");
    SCOPED_TRACE(identifier);
    const std::string button = entry["dataTransferButton"].stringOr("transfer");
    std::vector<std::string> keys = {"image", "introductionImage", "pairingImage", "successImage",
                                     "errorImage"};
    keys.push_back(button == "clock" ? "deviceHighlightClockImage" : "deviceHighlightPairingImage");
    if (entry["isLegacy"].boolValue() && button != "clock")
      keys.push_back("deviceHighlightClockImage");
    if (button == "bluetooth")
      keys.push_back("bluetoothButtonImage");
    if (entry["noOfUsers"].isInteger() && entry["noOfUsers"].longLongValue() > 1)
      keys.push_back("userSelectionImage");
    for (const std::string& key : keys) {
      const std::string name = entry[key].stringOr("");
      EXPECT_FALSE(name.empty()) << key;
      EXPECT_TRUE(name.empty() || catalogue.contains(name)) << key << " " << name;
    }
  }
}

// A telehealth model's preparation steps each show a picture of their own: taking the batteries
// out and putting them back in are not the device's plain picture of the last step, nor each
// other's.
TEST(ImageCatalogueCheck, EachTelehealthPreparationStepShowsAPictureOfItsOwn) {
  ImageCatalogue catalogue = shippedCatalogue();
  ImageRenderer renderer = shippedRenderer(catalogue);
  auto models =
      platform::PropertyList::parseFile(sourceRoot() / "resources/TeleHealthDeviceModels.plist");
  ASSERT_TRUE(models && models->asArray()) << "resources/TeleHealthDeviceModels.plist";
  ASSERT_FALSE(models->asArray()->empty());
  for (const platform::Value& model : *models->asArray()) {
    ASSERT_TRUE(model.asDictionary());
    const platform::Dictionary& entry = *model.asDictionary();
    SCOPED_TRACE(entry["identifier"].stringOr(""));
    PictureOwners steps;
    for (const char* key :
         {"instructionForStep1Image", "instructionForStep2Image", "instructionForStep3Image"}) {
      const std::string name = entry[key].stringOr("");
      ASSERT_TRUE(catalogue.contains(name)) << key << " " << name;
      steps.claim(drawnPng(renderer, catalogue.entries().at(name)), key);
    }
  }
}

TEST(ImageCatalogueCheck, TheCatalogueCanBeDrawnAndTheBuildDrewIt) {
  ImageCatalogue catalogue = shippedCatalogue();
  auto strings = loadStringTables(sourceRoot() / "resources");
  ASSERT_TRUE(strings);
  ImageRenderer renderer(
      catalogue, RendererSources{sourceRoot() / "tools/image-catalogue/drawings",
                                 sourceRoot() / "resources/Images", iconFontGlyphs(), *strings});
  for (const auto& problem : renderer.problems())
    ADD_FAILURE() << problem;
  // The build's bundle (found above this program) holds every picture at its size in points, and
  // each slide once more in every localisation's folder.
  platform::testing::resetAll();
  platform::Bundle::setResourceRoot({});
  for (const auto& [name, entry] : catalogue.entries()) {
    auto image = platform::ui::imageNamed(name);
    ASSERT_TRUE(image) << name;
    if (entry.source != ImageSource::file) {
      EXPECT_EQ(image->size().width, entry.size.width) << name;
      EXPECT_EQ(image->size().height, entry.size.height) << name;
    }
    if (entry.title.empty())
      continue;
    for (const auto& [localization, table] : *strings) {
      const fs::path file = platform::Bundle::main().resourcePath() / (localization + ".lproj") /
                            "Images" / (name + "@2x.png");
      auto bytes = platform::files::readFile(file);
      ASSERT_TRUE(bytes) << file;
      auto slide = platform::graphics::Image::decode(*bytes, 2);
      ASSERT_TRUE(slide) << file;
      EXPECT_EQ(slide->size().width, entry.size.width) << file;
      EXPECT_FALSE(platform::files::readFile(platform::Bundle::main().resourcePath() / "Images" /
                                             (name + "@2x.png")) == bytes)
          << file << " carries the words of its language";
    }
  }
}

// Every tutorial slide in every localisation, as the pager shows it on its dark background: the
// title in white at the top, in the reading direction of its language, the drawing and the steps
// under it; no ink near the slide's edges or where the pager's dots and buttons sit, and the
// languages' slides differ by their words.
TEST(ImageCatalogueCheck, TheTutorialSlidesCarryTheirWordsInEveryLanguage) {
  ImageCatalogue catalogue = shippedCatalogue();
  auto strings = loadStringTables(sourceRoot() / "resources");
  ASSERT_TRUE(strings);
  for (const char* language : {"en-US", "ar", "de", "ja"})
    EXPECT_TRUE(strings->count(language)) << language;
  ImageRenderer renderer(
      catalogue, RendererSources{sourceRoot() / "tools/image-catalogue/drawings",
                                 sourceRoot() / "resources/Images", iconFontGlyphs(), *strings});
  int slides = 0;
  for (const auto& [name, entry] : catalogue.entries()) {
    if (entry.title.empty())
      continue;
    ++slides;
    std::set<std::string> pictures;
    for (const auto& [localization, table] : *strings) {
      SCOPED_TRACE(name + " in " + localization);
      const auto layout = renderer.slideLayout(entry, localization);
      ASSERT_EQ(layout.texts.size(), entry.steps.size() + 1);
      EXPECT_EQ(layout.texts.front().text, table.at(entry.title));
      EXPECT_TRUE(layout.texts.front().heading);
      const double side = std::min(entry.size.width, entry.size.height);
      EXPECT_GE(layout.drawing.size.width, side * 0.4) << "the drawing keeps its room";
      auto png = renderer.renderSlide(entry, 1, localization);
      ASSERT_TRUE(png);
      EXPECT_TRUE(pictures.insert(png->toString()).second || localization == "de-DE");
      auto picture = platform::graphics::Image::decode(*png, 1);
      ASSERT_TRUE(picture);
      const int width = picture->pixelWidth(), height = picture->pixelHeight();
      // Ink anywhere; the title's white ink, by its extent.
      const double edge = 12, controls = 72;
      int inkNearEdges = 0;
      int titleLeft = width, titleRight = -1, titleBottom = -1;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          auto pixel = *picture->pixel(x, y);
          if (pixel.alpha == 0)
            continue;
          inkNearEdges += x < edge || x >= width - edge || y < edge || y >= height - controls;
          const bool white =
              pixel.alpha > 200 && pixel.red > 240 && pixel.green > 240 && pixel.blue > 240;
          if (white && y < layout.drawing.minY()) {
            titleLeft = std::min(titleLeft, x);
            titleRight = std::max(titleRight, x);
            titleBottom = std::max(titleBottom, y);
          }
        }
      EXPECT_EQ(inkNearEdges, 0) << "nothing is cut at the edges or hidden by the controls";
      ASSERT_GE(titleRight, titleLeft) << "a white title above the drawing";
      EXPECT_LT(titleBottom, height / 3) << "the title stands at the top";
      if (localization == "ar")
        EXPECT_LT(width - titleRight, titleLeft) << "Arabic starts at the right";
      else
        EXPECT_LT(titleLeft, width - titleRight) << "starts at the left";
      // The steps, pale, under the drawing.
      for (size_t i = 1; i < layout.texts.size(); ++i)
        EXPECT_GE(layout.texts[i].box.minY(), layout.drawing.maxY()) << layout.texts[i].text;
    }
  }
  EXPECT_EQ(slides, 8) << "four tutorials, each upright and across";
}

// The six standard symptoms' chips each show a picture of their own, and the dry cough's is not
// the sticking plaster it used to borrow. A chosen chip tints its picture white, so a picture's
// details must be cut out of it: none is painted in white, which the tint would blot out.
TEST(ImageCatalogueCheck, EachSymptomShowsAPictureOfItsOwn) {
  ImageCatalogue catalogue = shippedCatalogue();
  ImageRenderer renderer = shippedRenderer(catalogue);
  auto drawn = [&](const ImageEntry& entry) { return drawnPng(renderer, entry); };
  ImageEntry plaster = catalogue.entries().at("SymptomDryCough");
  plaster.source = ImageSource::glyph;
  plaster.glyph = "healing";
  plaster.drawing.clear();
  PictureOwners symptoms{{drawn(plaster), "a sticking plaster"}};
  for (const char* name : {"SymptomDryCough", "SymptomHeadache", "SymptomDizziness",
                           "SymptomPalpitation", "SymptomHotFlash", "SymptomSwollenness"}) {
    ASSERT_TRUE(catalogue.contains(name)) << name;
    const std::string png = drawn(catalogue.entries().at(name));
    symptoms.claim(png, name);
    auto picture = platform::graphics::Image::decode(platform::Data::fromString(png), 2);
    ASSERT_TRUE(picture) << name;
    int white = 0;
    for (int y = 0; y < picture->pixelHeight(); ++y)
      for (int x = 0; x < picture->pixelWidth(); ++x) {
        auto pixel = picture->pixel(x, y);
        white += pixel->alpha > 128 && pixel->red > 0x80 && pixel->green > 0x80;
      }
    EXPECT_EQ(white, 0) << name << " is painted partly in white";
  }
}

// A routine row's picture, by day and by night, is its own: not another routine's, and not
// the icon of a measurement drawn at the same size and colour beside it in the app.
TEST(ImageCatalogueCheck, EachRoutineShowsAPictureOfItsOwn) {
  ImageCatalogue catalogue = shippedCatalogue();
  ImageRenderer renderer = shippedRenderer(catalogue);
  PictureOwners owners;
  auto claim = [&](const std::string& name) {
    ASSERT_TRUE(catalogue.contains(name)) << name;
    auto png = renderer.render(catalogue.entries().at(name), 2);
    ASSERT_TRUE(png) << name;
    owners.claim(png->toString(), name);
  };
  for (const char* measurement :
       {"OxygenSelected", "OxygenDeselected", "PulseSelected", "WeightOverView"})
    claim(measurement);
  for (const char* routine :
       {"RoutineSmoke", "RoutineAlcohol", "RoutineExercise", "RoutineShiftWork"}) {
    claim(routine);
    claim(std::string(routine) + "Night");
  }
}

// The History tiles of the heart's records show what they hold: the ECG and blood-pressure tiles
// the pictures their dashboard tabs show, at the tile's size, and the cardiogram tile a picture of
// its own, not a chart's line or a shield's; no two tiles share a picture.
TEST(ImageCatalogueCheck, TheHistoryTilesOfTheHeartsRecordsShowWhatTheyHold) {
  ImageCatalogue catalogue = shippedCatalogue();
  ImageRenderer renderer = shippedRenderer(catalogue);
  auto drawn = [&](const ImageEntry& entry) { return drawnPng(renderer, entry); };
  auto tile = [&](const std::string& name) {
    EXPECT_TRUE(catalogue.contains(name)) << name;
    return catalogue.contains(name) ? catalogue.entries().at(name) : ImageEntry();
  };
  // Another entry's picture drawn as a tile picture: the tile's size and colour.
  auto asTile = [&](ImageEntry entry) {
    const ImageEntry shape = tile("HistoryEKG");
    entry.size = shape.size;
    entry.color = shape.color;
    return drawn(entry);
  };
  auto glyphTile = [&](const char* glyph) {
    ImageEntry entry = tile("HistoryEKG");
    entry.source = ImageSource::glyph;
    entry.glyph = glyph;
    entry.drawing.clear();
    return drawn(entry);
  };
  EXPECT_EQ(drawn(tile("HistoryEKG")), asTile(tile("EKGDeselected")))
      << "the ECG tile does not show the ECG tab's trace";
  // Blood pressure, alone and with an ECG, is named by the pictures of its dashboard tabs, and the
  // two tabs' pictures are not one.
  EXPECT_TRUE(drawn(tile("HistoryBloodPressure")) == asTile(tile("BPDeselected")))
      << "the blood-pressure tile does not show the blood-pressure tab's picture";
  EXPECT_TRUE(drawn(tile("HistoryBPAndEKG")) == asTile(tile("BPEKGDeselected")))
      << "the blood pressure and ECG tile does not show its tab's picture";
  EXPECT_TRUE(asTile(tile("BPEKGDeselected")) != asTile(tile("BPDeselected")))
      << "blood pressure with an ECG shows the picture of blood pressure alone";
  // The rewards introduction names the ECG with the same trace, at its own size and colour.
  ImageEntry rewardsTrace = tile("EKGDeselected");
  rewardsTrace.size = tile("RewardsIntroEKG").size;
  rewardsTrace.color = tile("RewardsIntroEKG").color;
  EXPECT_EQ(drawn(tile("RewardsIntroEKG")), drawn(rewardsTrace))
      << "the rewards introduction's ECG does not show the ECG tab's trace";
  PictureOwners owners{{glyphTile("show_chart"), "a chart's line"},
                       {glyphTile("health_and_safety"), "a shield"}};
  for (const char* name : {"HistoryBloodPressure", "HistoryBPAndEKG", "HistoryEKG",
                           "HistoryCardiogram", "HistoryActivity", "HistorySleep", "HistoryWeight",
                           "HistoryTemperature", "HistoryOxygen"}) {
    owners.claim(drawn(tile(name)), name);
  }
}

// The tutorials grid names each tutorial by its tile's picture: the reading-history tile and its
// slides bear the clock the History tab shows, not the empty history's chart (whose corner mark
// reads as "remove"), and no two tiles share a picture.
TEST(ImageCatalogueCheck, TheTutorialTilesShowWhatTheirTutorialsAreAbout) {
  ImageCatalogue catalogue = shippedCatalogue();
  ImageRenderer renderer = shippedRenderer(catalogue);
  auto options =
      platform::PropertyList::parseFile(sourceRoot() / "resources/TutorialOptions.plist");
  ASSERT_TRUE(options && options->asArray()) << "resources/TutorialOptions.plist";
  std::map<std::string, std::string> thumbnailOf;
  std::vector<std::string> historyPictures;
  for (const platform::Value& option : *options->asArray()) {
    ASSERT_TRUE(option.asDictionary());
    const platform::Dictionary& entry = *option.asDictionary();
    thumbnailOf[entry["name"].stringOr("")] = entry["thumbnail"].stringOr("");
    if (entry["name"].stringOr("") == "tutorial_reading_history")
      for (const char* key : {"thumbnail", "image", "imageLandscape"})
        historyPictures.push_back(entry[key].stringOr(""));
  }
  // The tile and both slides of the reading-history tutorial.
  ASSERT_EQ(historyPictures.size(), 3u) << "the reading-history tutorial";
  const std::string clock = catalogue.entries().at("HistoryDeselected").glyph;
  for (const std::string& historyName : historyPictures) {
    ASSERT_TRUE(catalogue.contains(historyName)) << historyName;
    const ImageEntry& history = catalogue.entries().at(historyName);
    EXPECT_TRUE(history.glyph == clock || history.badge == clock)
        << historyName << " does not show the History tab's \"" << clock << "\"";
    EXPECT_NE(history.drawing, catalogue.entries().at("HistoryNoReadings").drawing)
        << historyName << " shows the picture of a history without readings";
  }
  PictureOwners owners;
  for (const auto& [tutorial, thumbnail] : thumbnailOf) {
    ASSERT_TRUE(catalogue.contains(thumbnail)) << tutorial << ": " << thumbnail;
    owners.claim(drawnPng(renderer, catalogue.entries().at(thumbnail)), tutorial);
  }
}

// The hearts a blood-pressure reading shows in its top row (irregular beat, heart zone, AFib)
// stand side by side: their red is one red, the palette's, whether the picture is a glyph or a
// kept PNG.
TEST(ImageCatalogueCheck, TheReadingsIndicatorHeartsShareOneRed) {
  ImageCatalogue catalogue = shippedCatalogue();
  ImageRenderer renderer = shippedRenderer(catalogue);
  auto text = platform::files::readText(sourceRoot() / "resources/ImageCatalogue.json");
  ASSERT_TRUE(text);
  auto palette = platform::Json::parse(*text);
  ASSERT_TRUE(palette);
  const platform::Value red = (*palette)["palette"]["red"];
  ASSERT_TRUE(red.asString());
  const auto wanted = platform::graphics::Color::fromHex(*red.asString());
  ASSERT_TRUE(wanted);
  const auto byte = [](double component) { return int(std::lround(component * 255)); };
  for (const char* name : {"HeartBeat", "HeartZoneErrorLarge", "AfibDetection"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(catalogue.contains(name));
    const ImageEntry& entry = catalogue.entries().at(name);
    platform::Result<platform::Data> bytes =
        entry.source == ImageSource::file
            ? platform::files::readFile(sourceRoot() / "resources/Images" / entry.file)
            : renderer.render(entry, 2);
    ASSERT_TRUE(bytes);
    auto picture = platform::graphics::Image::decode(*bytes, 2);
    ASSERT_TRUE(picture);
    // The picture's ink: its most frequent opaque colour other than white.
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = 0; y < picture->pixelHeight(); ++y)
      for (int x = 0; x < picture->pixelWidth(); ++x) {
        const auto p = picture->pixel(x, y);
        if (p && p->alpha == 255 && !(p->red == 255 && p->green == 255 && p->blue == 255))
          ++counts[{p->red, p->green, p->blue}];
      }
    ASSERT_FALSE(counts.empty());
    const auto ink = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                       return a.second < b.second;
                     })->first;
    EXPECT_EQ(ink, std::make_tuple(byte(wanted->red), byte(wanted->green), byte(wanted->blue)));
  }
}

// The health store's mark beside a reading stands on white cards and rows: it reads as an app's
// icon, its tile's face showing round the heart, not as a lone red heart on the card.
TEST(ImageCatalogueCheck, TheHealthStoreMarkShowsItsTileOnAWhiteCard) {
  ImageCatalogue catalogue = shippedCatalogue();
  ImageRenderer renderer = shippedRenderer(catalogue);
  ASSERT_TRUE(catalogue.contains("AppleHealthIcon"));
  auto bytes = renderer.render(catalogue.entries().at("AppleHealthIcon"), 2);
  ASSERT_TRUE(bytes);
  auto picture = platform::graphics::Image::decode(*bytes, 2);
  ASSERT_TRUE(picture);
  // Opaque pixels that a white card would not show apart from itself, and those it would.
  int face = 0, lost = 0;
  for (int y = 0; y < picture->pixelHeight(); ++y)
    for (int x = 0; x < picture->pixelWidth(); ++x) {
      const auto p = picture->pixel(x, y);
      if (!p || p->alpha < 250)
        continue;
      const bool white = p->red > 250 && p->green > 250 && p->blue > 250;
      const bool heart = p->red > p->blue + 60;
      (white ? lost : face) += !heart;
    }
  EXPECT_EQ(lost, 0) << "white face pixels vanish on a white card";
  EXPECT_GT(face, picture->pixelWidth() * picture->pixelHeight() / 3) << "the tile's face";
}

TEST(ImageReferencesTest, CodeNamesPicturesInLookupsAndNameVariables) {
  const std::string code = R"(
    void f(bool on) {
      a->setImage(platform::ui::imageNamed("Plain"));
      b->setImage(platform::ui::imageNamed(on ? "OnPicture" : "OffPicture"));
      c = themedviews::regionOrAppImage("Regional", RegionImageFolder::dashboardSleep);
      d = AppIconsManager::shared().localizedImage("Logo", RegionImageFolder::splash);
      e = AppIconsManager::shared().image("Avatar", RegionImageFolder::profile);
      f = imageAttributedString(text, {"PLACEHOLDER_SYNC_ICON"}, {"Inline"}, true);
      bubbleImageName = newRule ? "BubbleSmall" : "Bubble";
      static constexpr const char* selectedImageName = "Ticked";
      g = platform::ui::imageNamed(localized("not_a_picture") + "x");
      h = platform::ui::imageNamed(model + "Device");
      // imageNamed("InAComment")
      /* imageNamed("InABlock") */
      i = platform::ui::imageNamed(name);
      j = imageNamed("Kit.bundle/battery");
      if (imageName == "Compared") {}
    })";
  EXPECT_EQ(names(imageReferencesInCode(code, "f.cpp")),
            (std::vector<std::string>{
                "Avatar", "Bubble", "BubbleSmall", "Inline", "Kit.bundle/battery", "Logo",
                "OffPicture", "OnPicture", "Plain", "Regional", "Ticked",
                "pattern:localized(\"not_a_picture\")+\"x\"", "pattern:model+\"Device\""}));
}

TEST(ImageReferencesTest, ResourcesNamePicturesUnderPictureKeys) {
  auto storyboard = json(R"({"scenes": {"S": {"view": {"subviews": [
      {"id": "image", "class": "ImageView", "image": "StoryPicture"},
      {"id": "b", "class": "Button", "dayImage": "Day", "nightImageSelected": "Night",
       "imageUrl": "https://example.invalid/a.png", "title": "image"}],
      "outlets": {"menuImage": "image"}}}}})");
  EXPECT_EQ(names(imageReferencesInResource(storyboard, "S.storyboard")),
            (std::vector<std::string>{"Day", "Night", "StoryPicture"}));
  auto plist = json(R"([{"menuImage": "MenuPicture", "helpIcon": "HelpPicture",
                         "imageName": "", "name": "NotAPicture"}])");
  EXPECT_EQ(names(imageReferencesInResource(plist, "T.plist")),
            (std::vector<std::string>{"HelpPicture", "MenuPicture"}));
}

TEST(ImageReferencesTest, AStoryboardNamingAPictureTheCatalogueLacksFailsTheCheck) {
  fs::path root = platform::files::makeTemporaryDirectory();
  fs::create_directories(root / "resources");
  fs::create_directories(root / "app/tests");
  ASSERT_TRUE(platform::files::writeTextAtomically(
      root / "resources/Screens.storyboard",
      R"({"scenes": {"S": {"view": {"subviews": [{"class": "ImageView", "image": "Known"},
          {"class": "ImageView", "image": "NoSuchPicture"}]}}}})"));
  // Tests may name pictures that do not exist.
  ASSERT_TRUE(
      platform::files::writeTextAtomically(root / "app/tests/T.cpp", R"(imageNamed("Missing");)"));
  auto catalogue = ImageCatalogue::parse(json(R"({"palette": {"ink": "#0A1F44", "blue":
      "#0168B5"}, "images": {"Known": {"glyph": "home", "size": 24}}})"));
  ASSERT_TRUE(catalogue);
  std::vector<std::string> lacking;
  for (const auto& reference : collectImageReferences(root))
    if (!catalogue->contains(reference.name))
      lacking.push_back(reference.name + " in " + reference.where);
  EXPECT_EQ(lacking, (std::vector<std::string>{"NoSuchPicture in resources/Screens.storyboard"}));
  fs::remove_all(root);
}

TEST(ImageCatalogueTest, EntriesAreCheckedAsTheyAreRead) {
  const std::string palette = R"("palette": {"ink": "#0A1F44", "blue": "#0168B5"})";
  struct Case {
    std::string images;
    std::string error;  // empty: reads
  };
  const Case cases[] = {
      {R"({"A": {"glyph": "home", "size": 24}})", ""},
      {R"({"A": {"drawing": "scale", "size": [240, 180], "badge": "check", "rotate": 90}})", ""},
      {R"({"A": {"file": "A@2x.png"}})", ""},
      {R"({"A": {"glyph": "home", "size": 24, "colour": "blue"}})", "A: unknown key \"colour\""},
      {R"({"A": {"glyph": "home", "drawing": "scale", "size": 24}})", "A: exactly one of"},
      {R"({"A": {"glyph": "home"}})", "A: a size is"},
      {R"({"A": {"glyph": "home", "size": 24, "color": "mauve"}})", "A: unknown colour \"mauve\""},
      {R"({"A": {"glyph": "home", "size": 24, "shape": "circle"}})", "A: a shape needs"},
      {R"({"A": {"glyph": "home", "size": 24, "rotate": 45}})", "A: \"rotate\""},
      {R"({"A": {"file": "A@2x.png", "size": 24}})", "A: a PNG is kept"},
      {R"({"../A": {"glyph": "home", "size": 24}})", "\"../A\" is not a plain picture name"},
      {R"({"A": {"drawing": "phone", "size": 24, "title": "t", "steps": ["a", ["b", "c"]]}})", ""},
      {R"({"A": {"glyph": "home", "size": 24, "title": "t"}})", "A: a slide is a drawing"},
      {R"({"A": {"drawing": "phone", "size": 24, "steps": ["a"]}})", "A: a slide is a drawing"},
      {R"({"A": {"drawing": "phone", "size": 24, "title": "t", "steps": [["a", 1]]}})",
       "A: \"steps\" is a list"},
      {R"({"A": {"drawing": "phone", "size": 24, "title": "t", "steps": "a"}})",
       "A: \"steps\" is a list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.images);
    auto catalogue =
        ImageCatalogue::parse(json("{" + palette + R"(, "images": )" + c.images + "}"));
    if (c.error.empty()) {
      ASSERT_TRUE(catalogue) << catalogue.error().localizedDescription();
      EXPECT_TRUE(catalogue->contains("A"));
    } else {
      ASSERT_FALSE(catalogue);
      EXPECT_EQ(catalogue.error().localizedDescription().rfind(c.error, 0), 0u)
          << catalogue.error().localizedDescription();
    }
  }
  auto glyph = ImageCatalogue::parse(json("{" + palette + R"(, "images": {"A": {"glyph": "home",
      "size": 24}, "B": {"glyph": "home", "size": 24, "background": "blue"}}})"));
  ASSERT_TRUE(glyph);
  EXPECT_TRUE(glyph->entries().at("A").templateImage);
  EXPECT_FALSE(glyph->entries().at("B").templateImage);
  EXPECT_EQ(glyph->entries().at("B").shape, "circle");
  auto slide = ImageCatalogue::parse(json("{" + palette + R"(, "images": {"A": {"drawing":
      "phone", "size": 24, "title": "t", "steps": ["a", ["b", "c"]]}}})"));
  ASSERT_TRUE(slide);
  EXPECT_EQ(slide->entries().at("A").title, "t");
  EXPECT_EQ(slide->entries().at("A").steps,
            (std::vector<std::vector<std::string>>{{"a"}, {"b", "c"}}));
}

TEST(ImageRendererTest, GlyphsAndDrawingsAreDrawnInTheirColoursAtEachScale) {
  fs::path drawings = platform::files::makeTemporaryDirectory();
  ASSERT_TRUE(platform::files::writeTextAtomically(
      drawings / "block.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 96 96">)"
      R"(<rect x="0" y="0" width="96" height="48" fill="{{accent}}"/>)"
      R"(<rect x="0" y="48" width="96" height="48" fill="{{ink}}"/></svg>)"));
  auto catalogue = ImageCatalogue::parse(json(R"({"palette": {"ink": "#0A1F44", "blue":
      "#0168B5", "red": "#BF1919"}, "images": {
      "Glyph": {"glyph": "stop", "size": 24, "color": "red"},
      "Block": {"drawing": "block", "size": [40, 20]},
      "Missing": {"drawing": "nothing", "size": 24, "badge": "no_such_glyph"}}})"));
  ASSERT_TRUE(catalogue);
  ImageRenderer renderer(*catalogue, RendererSources{drawings, drawings, iconFontGlyphs()});
  EXPECT_EQ(renderer.problems(),
            (std::vector<std::string>{"Missing: the icon font has no glyph \"no_such_glyph\"",
                                      "Missing: no drawing \"nothing\""}));
  for (int scale : {2, 3}) {
    auto glyph = platform::graphics::Image::decode(
        *renderer.render(catalogue->entries().at("Glyph"), scale), scale);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->pixelWidth(), 24 * scale);
    auto centre = glyph->pixel(12 * scale, 12 * scale);
    EXPECT_EQ(*centre, (platform::graphics::Pixel{0xBF, 0x19, 0x19, 255}));
    EXPECT_EQ(glyph->pixel(0, 0)->alpha, 0);
    auto block = platform::graphics::Image::decode(
        *renderer.render(catalogue->entries().at("Block"), scale), scale);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->pixelWidth(), 40 * scale);
    EXPECT_EQ(block->pixelHeight(), 20 * scale);
    // The square drawing is fitted into the middle of the wider picture.
    EXPECT_EQ(*block->pixel(20 * scale, 4 * scale),
              (platform::graphics::Pixel{0x01, 0x68, 0xB5, 255}));
    EXPECT_EQ(*block->pixel(20 * scale, 16 * scale),
              (platform::graphics::Pixel{0x0A, 0x1F, 0x44, 255}));
    EXPECT_EQ(block->pixel(2, 4 * scale)->alpha, 0);
  }
  fs::remove_all(drawings);
}
