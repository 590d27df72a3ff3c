// The "Next" chevron of the rows and links that lead on, drawn in English and in Arabic: the AFib
// strip of the blood-pressure tile, the tile's trend link under a hidden AFib result, the watch
// settings row and the product introduction's bottom bar. The chevron stands after the words it
// follows in reading order and its tip points on, away from them: right in English, left in
// Arabic, where the row is laid out right to left. Pictures go to build/app/gallery/NextChevron-*.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/mydevices/WatchSettingsViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "region/YoutubeConfiguration.h"
#include "screen/BaseNavigationController.h"
#include "settings/ProductIntroViewController.h"
#include "settings/YouTubeSettingsManager.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/afib/AfibView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"

namespace apptest::onwardchevron {
namespace {

using platform::ui::Rect;
using platform::ui::View;

// Which way a chevron's ink points, read from the picture inside rect (in the picture's points):
// its tip is the end whose columns of ink span the fewest rows (a ">" meets in one point on the
// right, its two arms stand apart on the left). Ink is the chevron's blue. Nothing without ink.
std::optional<std::string> tipSide(const platform::graphics::Image& picture, const Rect& rect) {
  const double s = picture.scale();
  const int x0 = static_cast<int>(rect.minX() * s), x1 = static_cast<int>(rect.maxX() * s);
  const int y0 = static_cast<int>(rect.minY() * s), y1 = static_cast<int>(rect.maxY() * s);
  const auto ink = [&](int x, int y) {
    const auto p = picture.pixel(x, y);
    return p && p->alpha > 128 && p->blue > p->red + 60;
  };
  int left = x1, right = x0 - 1;
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y)
      if (ink(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  if (right - left < 4)
    return std::nullopt;
  // The rows spanned by the ink of the outer quarter of the columns at one end.
  const auto span = [&](int from, int to) {
    int top = y1, bottom = y0 - 1;
    for (int x = from; x <= to; ++x)
      for (int y = y0; y < y1; ++y)
        if (ink(x, y)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return bottom - top;
  };
  const int quarter = (right - left) / 4;
  const int leftSpan = span(left, left + quarter), rightSpan = span(right - quarter, right);
  if (leftSpan == rightSpan)
    return std::nullopt;
  return leftSpan < rightSpan ? "left" : "right";
}

// How many pixels of the picture inside rect (in the picture's points) are drawn in colour, give
// or take 12 in each channel: only the letters' fully covered pixels, not their soft edges.
int pixelsIn(const platform::graphics::Image& picture, const Rect& rect, uint32_t colour) {
  const double s = picture.scale();
  const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  int count = 0;
  for (int x = static_cast<int>(rect.minX() * s); x < static_cast<int>(rect.maxX() * s); ++x)
    for (int y = static_cast<int>(rect.minY() * s); y < static_cast<int>(rect.maxY() * s); ++y)
      if (const auto p = picture.pixel(x, y); p && std::abs(p->red - r) <= 12 &&
                                              std::abs(p->green - g) <= 12 &&
                                              std::abs(p->blue - b) <= 12)
        ++count;
  return count;
}

// The mean colour of the picture inside rect (in the picture's points); nothing when empty.
std::optional<platform::graphics::Pixel> meanColour(const platform::graphics::Image& picture,
                                                    const Rect& rect) {
  const double s = picture.scale();
  double r = 0, g = 0, b = 0;
  int count = 0;
  for (int x = static_cast<int>(rect.minX() * s); x < static_cast<int>(rect.maxX() * s); ++x)
    for (int y = static_cast<int>(rect.minY() * s); y < static_cast<int>(rect.maxY() * s); ++y)
      if (const auto p = picture.pixel(x, y)) {
        r += p->red;
        g += p->green;
        b += p->blue;
        ++count;
      }
  if (count == 0)
    return std::nullopt;
  auto mean = [count](double sum) { return static_cast<uint8_t>(std::lround(sum / count)); };
  return platform::graphics::Pixel{mean(r), mean(g), mean(b), 255};
}

// The pixel inside rect that scores highest; nothing when empty.
std::optional<platform::graphics::Pixel> mostOf(
    const platform::graphics::Image& picture,
    const Rect& rect,
    const std::function<int(const platform::graphics::Pixel&)>& score) {
  const double s = picture.scale();
  std::optional<platform::graphics::Pixel> best;
  for (int x = static_cast<int>(rect.minX() * s); x < static_cast<int>(rect.maxX() * s); ++x)
    for (int y = static_cast<int>(rect.minY() * s); y < static_cast<int>(rect.maxY() * s); ++y)
      if (const auto p = picture.pixel(x, y); p && (!best || score(*p) > score(*best)))
        best = p;
  return best;
}

// How far apart two colours stand in lightness: the ratio of their relative luminances, each
// plus 0.05 (1 for the same colour, 21 for black and white).
double contrast(const platform::graphics::Pixel& a, const platform::graphics::Pixel& b) {
  auto luminance = [](const platform::graphics::Pixel& p) {
    auto linear = [](uint8_t c) {
      const double v = c / 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p.red) + 0.7152 * linear(p.green) + 0.0722 * linear(p.blue);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a site shows: the view drawn, its chevron and the words (or dots) the chevron follows.
struct Shown {
  std::shared_ptr<View> drawn;
  std::shared_ptr<platform::ui::ImageView> chevron;
  std::function<Rect()> followed;
};

class OnwardChevronTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    speakArabicLaidOut(false);
    windows_.clear();
    BPDashboardAppTest::TearDown();
  }
  // A window of the phone's width over the app's own, white.
  std::shared_ptr<platform::ui::Window> window(double height) {
    auto w = std::make_shared<platform::ui::Window>(Rect{0, 0, 375, height});
    w->setWindowLevel(platform::ui::WindowLevel::alert);
    w->setBackgroundColor(platform::graphics::Color::whiteColor());
    w->makeKeyAndVisible();
    windows_.push_back(w);
    return w;
  }
  static std::function<Rect()> wordsOf(const std::shared_ptr<platform::ui::Label>& label,
                                       const std::shared_ptr<View>& drawn) {
    return [label, drawn] { return label->convertRectTo(label->drawnTextRect(), drawn.get()); };
  }

 public:
  // The sites, each shown as the app shows it in the language spoken.
  Shown afibStrip() {
    auto w = window(120);
    auto strip = vantaline::BPDashboardAfibModeView::create();
    strip->setFrame({16, 38, 343, 44});
    w->addSubview(strip);
    strip->configure(false, false, false);
    app().settle();
    w->layoutIfNeeded();
    return {w, strip->arrowImageView, wordsOf(strip->afibModeButton->titleLabel(), w)};
  }
  Shown trendLink() {
    auto host = std::make_shared<platform::ui::ViewController>();
    delegate_->window()->setRootViewController(host);
    app().settle();
    auto tile = vantaline::BPDashboardLatestReadingView::create(host->view()->bounds());
    host->view()->addSubview(tile);
    tile->reloadView(false);
    tile->layoutIfNeeded();
    app().settle();
    tiles_.push_back(tile);
    const auto drawn = std::static_pointer_cast<View>(delegate_->window());
    EXPECT_FALSE(tile->bpAfibNoReadingView->isHidden()) << "the placeholder with its trend link";
    return {drawn, tile->arrowImageView, wordsOf(tile->seeMyTrendButton->titleLabel(), drawn)};
  }
  Shown watchRow() {
    auto w = window(51);
    auto cell = std::make_shared<vantaline::WatchSettingsTableCell>();
    cell->setFrame({0, 10, 375, 31});
    cell->watchSettingLabel->setText(vantaline::localized("watch_settings_title"));
    w->addSubview(cell);
    app().settle();
    w->layoutIfNeeded();
    auto chevron = std::dynamic_pointer_cast<platform::ui::ImageView>(
        cell->watchSettingLabel->superview()->subviews().back());
    return {w, chevron, wordsOf(cell->watchSettingLabel, w)};
  }
  // The bottom bar: the next chevron at its trailing end, after the page dots.
  Shown introBar() {
    vantaline::YouTubeSettingsManager::shared().setConfiguration(
        std::make_shared<vantaline::YoutubeConfiguration>(platform::Dictionary{
            {"IOS", platform::Value(platform::Dictionary{{"API_KEY", platform::Value("key")}})},
            {"KORVANE_VIDEO_ID",
             platform::Value(platform::Dictionary{{"FALLBACK", platform::Value("intro-9")}})}}));
    auto pager = std::make_shared<vantaline::ProductIntroViewController>();
    delegate_->window()->setRootViewController(vantaline::BaseNavigationController::make(pager));
    app().settle();
    // The bar has no ground of its own: it is drawn over the first page's video, as the user
    // sees it, with the white skip and dots on the video's foot.
    pager->pages().front()->videoPlayer->reportReady();
    app().settle();
    auto bar = pager->view()->viewWithTag(vantaline::ProductIntroViewController::containerTag);
    const std::shared_ptr<View> drawn = pager->view();
    auto chevron = std::dynamic_pointer_cast<platform::ui::ImageView>(
        bar->viewWithTag(vantaline::ProductIntroViewController::nextImageTag));
    auto dots = pager->pageControl;
    return {drawn, chevron,
            [dots, drawn] { return dots->convertRectTo(dots->bounds(), drawn.get()); }};
  }

 protected:
  std::vector<std::shared_ptr<platform::ui::Window>> windows_;
  std::vector<std::shared_ptr<vantaline::BPDashboardLatestReadingView>> tiles_;
};

TEST_F(OnwardChevronTest, TheNextChevronStandsAfterItsWordsAndPointsOnInEitherDirection) {
  launch("US");
  // A region that hides pulse-wave AFib results, and one such result: the tile shows its
  // placeholder with the trend link.
  const auto folder = shippedResourcesWithRegion("onward-chevron", [](platform::Dictionary& c) {
    c.set("IS_PPW_CONSENT_REQUIRED", platform::Value(true));
  });
  platform::Bundle::setResourceRoot(folder);
  vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  vantaline::BloodPressure reading(storeReading(kNow - 600).detachedCopy());
  reading.setDeviceSeries("ppw");
  reading.setAtrialFibrillationDetection(1);
  storeRecord(reading);

  struct Site {
    const char* name;
    Shown (OnwardChevronTest::*show)();
  };
  const Site sites[] = {
      {"AfibStrip", &OnwardChevronTest::afibStrip},
      {"TrendLink", &OnwardChevronTest::trendLink},
      {"WatchRow", &OnwardChevronTest::watchRow},
      {"IntroBar", &OnwardChevronTest::introBar},
  };
  const auto gallery = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(gallery);
  for (bool arabic : {false, true}) {
    speakArabicLaidOut(arabic);
    for (const auto& site : sites) {
      SCOPED_TRACE(std::string(site.name) + (arabic ? " in Arabic" : " in English"));
      const Shown shown = (this->*site.show)();
      ASSERT_TRUE(shown.chevron && shown.chevron->image());
      const auto picture = platform::ui::snapshotImage(*shown.drawn);
      ASSERT_TRUE(picture) << picture.error().description();
      const Rect chevron = shown.chevron->convertRectTo(shown.chevron->bounds(), shown.drawn.get());
      const Rect followed = shown.followed();
      // The picture is the band across the screen that holds the chevron and what it follows,
      // up to 16 points either side and cut on a blank row, so that no sliver of the text around
      // it shows: the screen around it has pictures of its own.
      {
        const double k = picture->scale();
        const int inkTop = static_cast<int>(std::min(chevron.minY(), followed.minY()) * k);
        const int inkBottom = static_cast<int>(std::max(chevron.maxY(), followed.maxY()) * k);
        auto blank = [&](int y) {
          for (int x = 1; x < picture->pixelWidth(); ++x)
            if (picture->premultipliedPixel(x, y) != picture->premultipliedPixel(0, y))
              return false;
          return true;
        };
        int top = std::max(0, inkTop - static_cast<int>(16 * k));
        while (top < inkTop && !blank(top))
          ++top;
        int bottom = std::min(picture->pixelHeight(), inkBottom + static_cast<int>(16 * k));
        while (bottom > inkBottom && !blank(bottom - 1))
          --bottom;
        const auto band = picture->cropped(0, top, picture->pixelWidth(), bottom - top);
        ASSERT_TRUE(band);
        const auto png = band->pngData();
        ASSERT_TRUE(png);
        ASSERT_TRUE(platform::files::writeFileAtomically(
            gallery / ("NextChevron-" + std::string(site.name) + (arabic ? "-ar" : "-en") + ".png"),
            *png));
      }
      if (arabic)
        EXPECT_LE(chevron.maxX(), followed.minX() + 0.5) << "the chevron left of what it follows";
      else
        EXPECT_GE(chevron.minX(), followed.maxX() - 0.5) << "the chevron right of what it follows";
      EXPECT_EQ(tipSide(*picture, chevron), std::optional<std::string>(arabic ? "left" : "right"))
          << "the chevron's tip points away from the words, onward";
      // The trend link's words are the link blue of their chevron, not the system's tint.
      if (std::string(site.name) == "TrendLink") {
        EXPECT_GT(pixelsIn(*picture, followed, 0x0168B5), 20) << "words in the link blue";
        EXPECT_EQ(pixelsIn(*picture, followed, 0x007AFF), 0) << "no words in the system blue";
      }
      // The intro bar has no ground of its own: between its dots and its chevron the page's
      // video shows, so its white skip and dots stand on a picture, never on blank white.
      if (std::string(site.name) == "IntroBar") {
        const Rect between = arabic
                                 ? Rect(chevron.maxX() + 8, chevron.minY(), 24, chevron.height())
                                 : Rect(chevron.minX() - 32, chevron.minY(), 24, chevron.height());
        int blank = 0;
        const double k = picture->scale();
        for (int x = static_cast<int>(between.minX() * k); x < static_cast<int>(between.maxX() * k);
             ++x)
          for (int y = static_cast<int>(between.minY() * k);
               y < static_cast<int>(between.maxY() * k); ++y)
            if (const auto p = picture->pixel(x, y);
                !p || p->alpha < 250 || (p->red > 240 && p->green > 240 && p->blue > 240))
              ++blank;
        EXPECT_EQ(blank, 0) << "the bar over the page's video, not over nothing or white";
        // The page's video keeps its shape in the full-screen player, so the bar stands on the
        // player's black below it: the chevron's and the current dot's blue and the white of the
        // other dots and of the skip words stand out from that ground.
        const auto ground = meanColour(*picture, between);
        const auto blue = mostOf(*picture, chevron, [](const platform::graphics::Pixel& p) {
          return p.alpha > 250 ? p.blue - p.red : -1000;
        });
        const auto white = mostOf(*picture, followed, [](const platform::graphics::Pixel& p) {
          return p.alpha > 250 ? p.red + p.green + p.blue : -1000;
        });
        ASSERT_TRUE(ground && blue && white);
        EXPECT_GE(contrast(*blue, *ground), 3.0) << "the blue chevron on the bar's ground";
        EXPECT_GE(contrast(*white, *ground), 3.0) << "the white dots on the bar's ground";
      }
    }
  }
}

}  // namespace
}  // namespace apptest::onwardchevron
