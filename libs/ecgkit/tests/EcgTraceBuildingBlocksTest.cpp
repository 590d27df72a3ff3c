// Small parts of trace drawing: the redisplay source's filter for the recording's mains
// frequency and its sample-rate map, the scroll container at creation, the beat mark (its tick,
// no animation when it moves), the shared grid backgrounds and the electrode annotation parts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "EcgTraceTestSupport.h"
#include "analysis-interface/PAIClassifier.h"
#include "analysis-interface/PAIFilters.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/testing/Reset.h"
#include "screens/ECGAnnotation.h"
#include "screens/ECGBackground.h"
#include "screens/KVQScrollView.h"
#include "screens/ZQEcgRedisplayDataSource.h"
#include "screens/ZQLeadAnnotationComponent.h"
#include "ui/ZQColor.h"
#include "ui/ZQLabel.h"

using namespace ritmova;
using namespace ritmova::testing::traces;
using platform::ui::Rect;
namespace fs = std::filesystem;

namespace {

// The tests check single parts of the trace screens, each on input it builds itself. Where a test
// needs a recording, it writes one into the fixture's temporary directory and then opens it
// through ECGFile or KVQEcgFileView. The filter test computes its expected frames by calling the
// offline filter directly and compares them with what the data source serves. The drawing test
// renders a layer into a bitmap and probes pixels, while the remaining tests compare returned
// values, geometry, object identity and colours. The platform state is reset before and after each
// test, so nothing set in one reaches the next.
class EcgTraceBuildingBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    dir = platform::files::makeTemporaryDirectory("ecg-trace-parts");
  }
  void TearDown() override {
    platform::testing::resetAll();
    std::error_code ec;
    // With the error_code argument a failed removal is reported in ec instead of thrown, so a
    // leftover file does not fail the test.
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

// The size check must come first: std::equal with three iterators reads as many elements from b as
// a has. Frames are compared byte for byte, with no tolerance, so both sides must come from the
// same computation.
bool sameFrames(const std::vector<ECGFrame>& a, const std::vector<ECGFrame>& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const ECGFrame& x, const ECGFrame& y) {
           return std::memcmp(&x, &y, sizeof(ECGFrame)) == 0;
         });
}

TEST_F(EcgTraceBuildingBlocks, FilteredFramesAreTheStandardFilterForTheFilesMains) {
  const std::pair<zq::MainsFrequency, bool> files[] = {{zq::MainsFrequency::Hz60, true},
                                                       {zq::MainsFrequency::Hz50, false}};
  for (auto [mains, sixty] : files) {
    SCOPED_TRACE(sixty ? "60 Hz" : "50 Hz");
    const std::string path = (dir / (sixty ? "sixty.jkw" : "fifty.jkw")).string();
    writeTraceRecording(path, 12, 300, true, mains);
    auto file = std::make_shared<ECGFile>();
    ASSERT_TRUE(file->open(path));
    const QordaFileFormat* format = file->qordaFileFormat();
    ASSERT_TRUE(format);
    EXPECT_EQ((format->flags & 0x02) != 0, sixty);
    // Derived from literal flags rather than from the file's header, so the expectation does not
    // depend on the value under test.
    const uint64_t expectedMains =
        ZQPulsorAIMapper::mainsFrequencyFromQordaFileFormatFlags(sixty ? 0x02 : 0x00);
    EXPECT_EQ(ZQEcgRedisplayDataSource::mainsFrequencyFromEcgFileFormat(format), expectedMains);

    // Filter 2 selects the offline-filtered frames. The last argument, 3, has to match the one
    // given to filterEcgFile below, or the two results are not comparable.
    auto source = ZQEcgRedisplayDataSource::create(file, 2, 3);
    ASSERT_TRUE(source);
    const int64_t total = source->offlineFilteredFrameBufferLength();
    // 12 s at 300 Hz gives 3600 frames.
    ASSERT_EQ(total, 3600);
    std::vector<ECGFrame> served(total);
    EXPECT_EQ(source->readFromPosition(0, total, served.data()), total);

    // filterEcgFile writes through a bare pointer, so both buffers are sized for the whole file
    // beforehand.
    std::vector<ECGFrame> expected(file->totalSamples()), other(file->totalSamples());
    EXPECT_EQ(PAIStandardOfflineFilter(expectedMains).filterEcgFile(*file, 3, expected.data()),
              total);
    EXPECT_TRUE(sameFrames(served, expected));
    // The other mains frequency filters differently: the choice is the file's.
    const uint64_t otherMains =
        ZQPulsorAIMapper::mainsFrequencyFromQordaFileFormatFlags(sixty ? 0x00 : 0x02);
    PAIStandardOfflineFilter(otherMains).filterEcgFile(*file, 3, other.data());
    EXPECT_FALSE(sameFrames(served, other));
  }
}

// Rates map to small codes that do not simply rise with the frequency: 1000 Hz gives 2, the same
// as 300 Hz.
TEST_F(EcgTraceBuildingBlocks, SampleRatesMapToTheKitsRates) {
  const std::pair<uint16_t, uint64_t> rates[] = {{125, 0}, {250, 1}, {300, 2},
                                                 {500, 3}, {600, 4}, {1000, 2}};
  for (auto [hz, rate] : rates) {
    // The braces zero the other fields, so only the sample rate varies between the cases.
    QordaFileFormat format{};
    format.sampleRate = hz;
    EXPECT_EQ(ZQEcgRedisplayDataSource::sampleRateFromEcgFileFormat(&format), rate) << hz;
  }
}

TEST_F(EcgTraceBuildingBlocks, ScrollContainerStartsStillAndAsWideAsTheRecording) {
  const std::string path = (dir / "wide.jkw").string();
  writeTraceRecording(path, 20, 300, false);
  auto fileView = KVQEcgFileView::create();
  fileView->renderEcgAtPath(path, 1, false, 100, 100, false);
  auto scroll = KVQScrollView::create(fileView);
  EXPECT_FALSE(scroll->scrollEnabled());
  EXPECT_TRUE(scroll->scrollView()->clipsToBounds());
  EXPECT_EQ(fileView->superview(), scroll->scrollView());
  EXPECT_EQ(scroll->scrollView()->contentSize().width, double(fileView->pixelLength()));
  scroll->setFrame(Rect(0, 0, 320, 150));
  // The new frame reaches the inner scroll view during layout, so layout is forced before its
  // frame is read.
  scroll->layoutIfNeeded();
  EXPECT_EQ(scroll->scrollView()->frame(), Rect(0, 0, 320, 150));
  // The file view moves with the offset and keeps the window's size, so it stays under the visible
  // part: at offset 250 it covers 250 to 570 of the content.
  scroll->scrollView()->setContentOffset({250, 0});
  EXPECT_EQ(fileView->frame(), Rect(250, 0, 320, 150));
  EXPECT_EQ(fileView->scrollOffset(), 250);
}

TEST_F(EcgTraceBuildingBlocks, BeatMarkIsATickThatNeverAnimates) {
  ECGAnnotation mark;
  // The frame spans x 20 to 36 and y 4 to 20, so the middle is x = 28 and the tick covers columns
  // 27 and 28, rows 15 to 19. The probes below follow from these numbers.
  mark.layer()->frame = Rect(20, 4, 16, 16);
  auto context = platform::graphics::BitmapContext::create({56, 24}, 1, false);
  ASSERT_TRUE(context);
  (*context)->setFillColor(platform::graphics::Color::whiteColor());
  (*context)->fillRect(Rect(0, 0, 56, 24));
  mark.layer()->render(**context);
  const auto image = (*context)->image();
  // Looks at colour only and ignores alpha, so an untouched transparent pixel would count as dark;
  // the white fill above keeps the two negative probes meaningful. A missing pixel is not dark.
  auto dark = [&](int x, int y) {
    auto p = image.pixel(x, y);
    return p && p->red < 64 && p->green < 64 && p->blue < 64;
  };
  // A 2-point line up from the bottom edge at the middle, 5 points high.
  EXPECT_TRUE(dark(28, 18));
  EXPECT_TRUE(dark(27, 16));
  EXPECT_FALSE(dark(28, 12));  // above the tick
  EXPECT_FALSE(dark(24, 18));  // beside it

  mark.layer()->frame = Rect(120, 4, 16, 16);  // the next beat
  mark.layer()->hidden = true;
  EXPECT_TRUE(mark.layer()->animationKeys().empty());
}

TEST_F(EcgTraceBuildingBlocks, GridsAreSharedAndColoursAreNew) {
  auto standard = ECGBackground::ecgBackgroundWithStandardGrid();
  EXPECT_EQ(standard, ECGBackground::ecgBackgroundWithStandardGrid());
  auto light = ECGBackground::ecgBackgroundWithLightGrid();
  EXPECT_EQ(light, ECGBackground::ecgBackgroundWithLightGrid());
  EXPECT_NE(standard, light);
  EXPECT_NE(standard->color(), light->color());
  // The first background is still held when the second is made, so the inequality shows two
  // separate objects even for equal colours.
  auto red = ECGBackground::ecgBackgroundWithColor(platform::graphics::Color::rgba(1, 0, 0));
  EXPECT_NE(red, ECGBackground::ecgBackgroundWithColor(platform::graphics::Color::rgba(1, 0, 0)));
  EXPECT_EQ(red->color(), platform::graphics::Color::rgba(1, 0, 0));
}

TEST_F(EcgTraceBuildingBlocks, LeadAnnotationParts) {
  auto label = ZQLeadAnnotationComponent::textLabelWithTitle("Logo Up");
  EXPECT_EQ(label->text(), "Logo Up");
  EXPECT_EQ(label->font(), ZQLabel::lblDark()->font());
  EXPECT_EQ(label->textColor(), ZQColor::tropicalRainForest());
  EXPECT_EQ(label->backgroundColor(), platform::graphics::Color::clear());
  auto dot = ZQLeadAnnotationComponent::dotView();
  EXPECT_EQ(dot->backgroundColor(), ZQColor::caribbeanGreen());
  EXPECT_TRUE(dot->clipsToBounds());
  EXPECT_EQ(ZQLeadAnnotationComponent::lineView()->backgroundColor(), ZQColor::caribbeanGreen());
  // The checks above compare against the named colour and would still pass if its value changed;
  // this one pins the components.
  EXPECT_EQ(ZQColor::caribbeanGreen(),
            platform::graphics::Color::rgba(0, 181 / 255.0, 145 / 255.0));
}

}  // namespace
