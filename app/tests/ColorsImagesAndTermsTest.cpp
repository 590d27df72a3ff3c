/*
 * Calls the colour, label, image and terms helpers directly with small made-up inputs and compares
 * the resulting pixels, addresses and orders. One fixture gives each test a temporary sandbox,
 * reset shared state, a virtual clock and the screen of the "phone" profile. That screen has a
 * scale of 2, so images drawn by the helpers at screen scale have two pixels to a point, and many
 * pixel positions below are doubled. The terms address test also goes through the shared region
 * manager, the user defaults and the default database configuration, which must be set up in that
 * test before an address is built.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/TermsPage.h"
#include "data/UserProfile.h"
#include "legal/TermsGroup.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "platform/ui/Screen.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomLineLabel.h"
#include "ui/ImageHelpers.h"

namespace apptest::colorsimagestermstest {
namespace {

using namespace vantaline;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::graphics::Pixel;
using platform::graphics::Rect;

// The size is in pixels and the colour is written through setPixel(), so it is given without
// premultiplied alpha.
Image filledImage(int width, int height, Pixel pixel) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, pixel);
  return image;
}

class ColorsImagesAndTermsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = platform::files::makeTemporaryDirectory("colors-images-terms");
    // Comes before the root, clock and screen are set, as these are shared state that a later
    // reset could undo.
    platform::testing::resetAll();
    platform::Sandbox::setRoot(root_);
    clock_.emplace();
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
  }
  void TearDown() override {
    // Queued work runs while the virtual clock and the sandbox folder still exist; the folder goes
    // last.
    platform::RunLoop::main().runUntilIdle();
    clock_.reset();
    platform::testing::resetAll();
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
  // Optional so that the clock can start after the reset in SetUp and end at a chosen point in
  // TearDown, not with the fixture's destructor.
  std::optional<platform::testing::VirtualClockScope> clock_;
};

TEST_F(ColorsImagesAndTermsTest, HexTextsBecomeColours) {
  // The digit pairs in decimal: 01 is 1, 68 is 6 * 16 + 8 = 104 and B5 is 11 * 16 + 5 = 181.
  const Color brand = Color(1 / 255.0, 104 / 255.0, 181 / 255.0, 1);
  for (const char* text : {"#0168B5", "#0168b5", "0168B5", "  #0168B5\n", "\t0168b5 "})
    EXPECT_EQ(colorFromHexString(text, 1), brand) << text;
  EXPECT_EQ(colorFromHexString("#0168B5", 0.5), brand.withAlpha(0.5));
  // The fallback for a text of the wrong length. It is opaque whatever alpha was asked for, here
  // 0.3. Three-digit and eight-digit forms are not expanded, and only one leading # is dropped, so
  // "##0168B5" counts as too long.
  const Color grey(0.5, 0.5, 0.5, 1);
  for (const char* text : {"#FFF", "", "#", "#0168B5A", "##0168B5", "#0168B5FF"})
    EXPECT_EQ(colorFromHexString(text, 0.3), grey) << text;
  // Reading stops at the first character that is no hexadecimal digit.
  EXPECT_EQ(colorFromHexString("ZZZZZZ", 0.7), Color(0, 0, 0, 0.7));
  // The digits read form one number, 0x12, which fills the lowest byte. The result is therefore
  // blue 18 / 255 and not red.
  EXPECT_EQ(colorFromHexString("12ZZZZ", 1), Color(0, 0, 0x12 / 255.0, 1));
}

TEST_F(ColorsImagesAndTermsTest, GradientColoursFillFromTopToBottom) {
  const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
  // An area without width has nothing to fill and gives the first colour; with no colours at all
  // the answer is white.
  EXPECT_EQ(gradientColor({red, blue}, Rect(0, 0, 0, 50)), red);
  EXPECT_EQ(gradientColor({}, Rect(0, 0, 10, -1)), Color::whiteColor());
  // The gradient is carried as a pattern inside the colour, so it has to be painted before its
  // pixels can be checked.
  Color gradient = gradientColor({red, blue}, Rect(5, 5, 4, 100));
  ASSERT_TRUE(gradient.pattern.has_value());
  auto context = platform::graphics::BitmapContext::create({4, 100}, 1);
  ASSERT_TRUE(context);
  (*context)->setFillColor(gradient);
  (*context)->fillRect(Rect(0, 0, 4, 100));
  Image drawn = (*context)->image();
  // Rows near the ends are not quite pure: the middle of row 1 is 1.5% of the way down, which
  // leaves red at about 251. Row 50 lies halfway, near 128.
  EXPECT_GT(drawn.pixel(2, 1)->red, 240);
  EXPECT_LT(drawn.pixel(2, 1)->blue, 15);
  EXPECT_GT(drawn.pixel(2, 98)->blue, 240);
  EXPECT_NEAR(drawn.pixel(2, 50)->red, 128, 8);
}

TEST_F(ColorsImagesAndTermsTest, TheLineLabelPaintsItsDayColour) {
  const Color given(0.2, 0.2, 0.2, 1), day(0, 0.5, 1, 1), night(0.1, 0.1, 0.1, 1);
  // A night colour alone changes nothing: the label keeps the background it was given.
  auto onlyNight = std::make_shared<CustomLineLabel>();
  onlyNight->setBackgroundColor(given);
  onlyNight->setNightColor(night);
  onlyNight->awakeFromNib();
  EXPECT_EQ(onlyNight->backgroundColor(), given);

  auto label = std::make_shared<CustomLineLabel>();
  label->observeThemeChange();
  // Registering a second time must leave the label working as after the first.
  label->observeThemeChange();
  label->setDayColor(day);
  EXPECT_EQ(label->backgroundColor(), day);
  // The background is overwritten first, so finding the day colour again shows that the
  // notification repainted it.
  label->setBackgroundColor(given);
  platform::NotificationCenter::defaultCenter().post("themeChange");
  EXPECT_EQ(label->backgroundColor(), day);
  // With no day colour there is nothing to paint, so the given background has to survive.
  label->setDayColor(std::nullopt);
  label->setBackgroundColor(given);
  label->prepareForInterfaceBuilder();
  EXPECT_EQ(label->backgroundColor(), given);
  label.reset();  // leaves the centre: the next post reaches nobody
  platform::NotificationCenter::defaultCenter().post("themeChange");
}

TEST_F(ColorsImagesAndTermsTest, CircularImagesCropTheCentredSquareAndRingIt) {
  const Color ring(0, 0, 1, 1);
  // The ring lies outside the picture on both sides: 7 + 2 * 4 = 15, with the centre at pixel 7.
  // The corner is about 9.9 pixels from the centre, beyond the radius of 7.5.
  auto marker = circularImage(filledImage(7, 7, {255, 255, 255, 255}), ring, 4);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->size().width, 15);
  EXPECT_EQ(marker->size().height, 15);
  EXPECT_EQ(*marker->pixel(7, 7), (Pixel{255, 255, 255, 255}));  // the square
  EXPECT_GT(marker->pixel(7, 1)->blue, 200);                     // the ring
  EXPECT_EQ(marker->pixel(0, 0)->alpha, 0);                      // outside the circle

  // The square takes the shorter side, 60, and starts at column (100 - 60) / 2 = 20. Source column
  // 20 thus becomes column 0, and the green pixel at 19 must not show.
  Image wide(100, 60);
  wide.setPixel(20, 30, {255, 0, 0, 255});  // left edge of the centred square
  wide.setPixel(19, 30, {0, 255, 0, 255});  // just outside it
  auto fromWide = circularImage(wide, ring, 0);
  ASSERT_TRUE(fromWide);
  EXPECT_EQ(fromWide->pixelWidth(), 60);
  EXPECT_EQ(fromWide->pixel(0, 30)->red, 255);
  // The same crop on the other axis: it starts at row 20, which becomes row 0.
  Image tall(60, 100);
  tall.setPixel(30, 20, {255, 0, 0, 255});
  auto fromTall = circularImage(tall, ring, 0);
  ASSERT_TRUE(fromTall);
  EXPECT_EQ(fromTall->pixel(30, 0)->red, 255);
  EXPECT_FALSE(circularImage(Image(), ring, 4));
}

TEST_F(ColorsImagesAndTermsTest, PixelAndDrawingHelpers) {
  Image dark = filledImage(2, 1, {0, 0, 0, 0});
  // Written premultiplied, because setPixel() would scale the tens by the alpha of 10 and leave
  // almost nothing of them.
  dark.setPremultipliedPixel(0, 0, {10, 10, 10, 10});
  dark.setPremultipliedPixel(1, 0, {10, 200, 200, 255});
  auto whitened = replacingDarkPixelsWithWhite(dark);
  ASSERT_TRUE(whitened);
  EXPECT_EQ(*whitened->premultipliedPixel(0, 0), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(*whitened->premultipliedPixel(1, 0), (Pixel{10, 255, 255, 255}));
  Image bright = filledImage(1, 1, {200, 200, 200, 255});
  EXPECT_EQ(*replacingDarkPixelsWithWhite(bright)->pixel(0, 0), (Pixel{200, 200, 200, 255}));
  EXPECT_FALSE(replacingDarkPixelsWithWhite(Image()));

  // The shape keeps its transparency in the colour, at the screen's scale.
  Image shape(6, 6);
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 4; ++x)
      shape.setPixel(x, y, {0, 0, 0, 255});
  Image green = tinted(shape, Color(0, 1, 0, 1));
  // Six points at scale 2 make 12 pixels. The opaque block at 2 to 3 grows to 4 to 7, so pixel 6
  // lies inside it.
  EXPECT_EQ(green.scale(), 2);
  EXPECT_EQ(green.pixelWidth(), 12);
  EXPECT_EQ(*green.pixel(6, 6), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(green.pixel(0, 0)->alpha, 0);

  // Eight points are 16 pixels across, which puts the apex at column 8 and the base in row 15.
  Image up = triangle(Color(1, 1, 1, 1), 8);
  EXPECT_EQ(up.size().width, 8);
  EXPECT_EQ(up.pixel(8, 4)->alpha, 255);   // below the apex, at the top centre
  EXPECT_EQ(up.pixel(0, 1)->alpha, 0);     // beside it
  EXPECT_EQ(up.pixel(1, 15)->alpha, 255);  // the base

  Image background = filledImage(20, 20, {0, 0, 255, 255});
  // Pixel 2 is point 1, still within the margin, while pixel 8 is point 4, beyond it.
  Image over = overlaid(filledImage(2, 2, {255, 0, 0, 255}), background);
  EXPECT_EQ(over.size().width, 20);
  EXPECT_EQ(over.pixel(2, 2)->blue, 255);  // inside the 3-point margin
  EXPECT_EQ(over.pixel(8, 8)->red, 255);

  Image stamped = drawingText(filledImage(40, 20, {0, 0, 255, 255}), "12", {2, 2});
  EXPECT_EQ(stamped.size().width, 40);
  EXPECT_EQ(*stamped.pixel(70, 30), (Pixel{0, 0, 255, 255}));  // away from the text
  bool whiteBackground = false;
  // The text starts at point 2, which is pixel 4. Glyphs may cover part of row 6, so one pure
  // white pixel along it is enough.
  for (int x = 4; x < 20; ++x)
    whiteBackground |= *stamped.pixel(x, 6) == Pixel{255, 255, 255, 255};
  EXPECT_TRUE(whiteBackground);

  EXPECT_TRUE(hasJpegHeader(filledImage(16, 16, {120, 30, 200, 255})));
  EXPECT_FALSE(hasJpegHeader(Image()));
}

TEST_F(ColorsImagesAndTermsTest, TermsPageAddressesFillTheirPlaceholders) {
  // The shipped "US" configuration: the page language is its policy fallback or the phone's.
  platform::db::Configuration configuration;
  // The database lies in the test's temporary folder and disappears with it.
  configuration.fileURL = root_ / "profile.db";
  configuration.schemaVersion = 1;
  configuration.registry = appRecordRegistry();
  platform::db::Configuration::setDefaultConfiguration(configuration);
  auto& manager = RegionSettingsManager::shared();
  manager.setSelectedCountry("US");
  // Read from the manager and not fixed here; the expected addresses are built from it in lower
  // case.
  std::string language = policyPageLanguage(manager);
  ASSERT_FALSE(language.empty());
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value("v7"), "policyVersion");

  // An expected value of nullopt means that no address comes back at all.
  struct Case {
    const char* name;
    std::string address;
    std::optional<std::string> expected;
  };
  // A fixed text can be expected only because the fixture's virtual clock supplies the time.
  const std::string stamp = "timestamp=1700000000";
  // The stamp is added only where the address has a query: straight after a bare "?", otherwise
  // after "&", and before any fragment. Placeholders are replaced as plain text, even inside
  // words, so APPLE becomes TDMLE. APP_LOCALE has to be filled before APP, or it would turn into
  // TDM_LOCALE and never match.
  const Case cases[] = {
      {"no placeholder", "https://legal.example/terms", "https://legal.example/terms"},
      {"query", "https://legal.example/APP/TERMS_VERSION/terms?lang=APP_LOCALE",
       "https://legal.example/TDM/v7/terms?lang=" + platform::lowercased(language) + "&" + stamp},
      {"empty query", "https://legal.example/t?", "https://legal.example/t?" + stamp},
      {"fragment", "https://legal.example/t?a=1#top",
       "https://legal.example/t?a=1&" + stamp + "#top"},
      {"inside words", "https://APPS.example/APPLE/APP_LOCALE",
       "https://TDMS.example/TDMLE/" + platform::lowercased(language)},
      {"no address", "not an address APP", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto url = termsPageURL(c.address, false, manager);
    // Fatal on a mismatch, so the expected text below is dereferenced only when there is one.
    ASSERT_EQ(url.has_value(), c.expected.has_value());
    if (url) {
      EXPECT_EQ(url->absoluteString(), *c.expected);
    }
  }
  // A version that is not a plain word stays one part of the address.
  defaults->setObject(platform::Value("v8/../x?y=1#z"), "policyVersion");
  // Slash, question mark, equals sign and hash are percent-encoded, so the version can neither add
  // path parts nor begin a query or fragment. No stamp follows either, since the address has no
  // real query.
  EXPECT_EQ(termsPageURL("https://l.example/TERMS_VERSION/terms", false, manager)->absoluteString(),
            "https://l.example/v8%2F..%2Fx%3Fy%3D1%23z/terms");
  // The profile's latest version, when asked for.
  EXPECT_EQ(termsPageURL("https://l.example/TERMS_VERSION", true, manager)->absoluteString(),
            "https://l.example/v1");
}

TEST_F(ColorsImagesAndTermsTest, TermsGroupsPutMandatoryFirst) {
  auto info = [](bool mandatory) {
    auto made = std::make_shared<TermsInfo>();
    made->isMandatory = mandatory;
    return made;
  };
  auto a = info(true), b = info(false), c = info(true);
  // Joining keeps the order of the lists and does not move mandatory entries forward; the empty
  // list in the middle adds nothing.
  EXPECT_EQ(joinedTermsInfoLists({{a}, {}, {b, c}}),
            (std::vector<std::shared_ptr<TermsInfo>>{a, b, c}));
  EXPECT_TRUE(joinedTermsInfoLists({}).empty());

  EXPECT_TRUE(termsGroups({}).empty());
  // A lone mandatory group carries neither title nor description.
  auto onlyMandatory = termsGroups({{true, {a, c}}});
  ASSERT_EQ(onlyMandatory.size(), 1u);
  EXPECT_EQ(onlyMandatory[0]->type, TermsGroup::TermsGroupType::mandatory);
  EXPECT_FALSE(onlyMandatory[0]->title);
  EXPECT_FALSE(onlyMandatory[0]->description);
  EXPECT_EQ(onlyMandatory[0]->termsInfoList.size(), 2u);

  auto group = [](TermsGroup::TermsGroupType type, const char* title) {
    auto made = std::make_shared<TermsGroup>();
    made->type = type;
    made->title = title;
    return made;
  };
  using Type = TermsGroup::TermsGroupType;
  std::vector<std::shared_ptr<TermsGroup>> groups{
      group(Type::optional, "A"), group(Type::mandatory, "B"), group(Type::optional, "C"),
      group(Type::mandatory, "D")};
  // The sort has to be stable: B stays before D and A before C. Ordering by type alone would also
  // allow "DBCA".
  sortMandatoryTermsGroupsFirst(groups);
  std::string order;
  for (const auto& g : groups)
    order += *g->title;
  EXPECT_EQ(order, "BDAC");
}

}  // namespace
}  // namespace apptest::colorsimagestermstest
