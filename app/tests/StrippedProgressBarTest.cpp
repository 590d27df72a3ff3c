// The green striped bar looks the same whether the nib loader makes it (inside the shipped
// "HorizontalProgressView" nib) or a frame does: the same colours and set-up, the same pixels
// (drawn to build/app/gallery/StrippedProgressBar-60-percent.png).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Snapshot.h"
#include "ui/ColorHelpers.h"
#include "ui/ProgressViews.h"
#include "ui/ViewClasses.h"

namespace apptest {
namespace {

using platform::ui::Rect;
using vantaline::StrippedProgressBar;

// Takes one bar out of the nib and builds the other directly, then runs both through the same
// checks and compares the encoded pictures. A default set in just one of the two construction
// paths shows up here.
TEST(StrippedProgressBarTest, ABarFromTheNibAndOneFromAFrameDrawTheSame) {
  platform::ui::AppHarness harness;
  vantaline::registerViewClasses(platform::ui::ClassRegistry::shared());
  vantaline::HorizontalProgressView holder(Rect(0, 0, 177, 100));
  // This shared pointer keeps the bar alive once it is removed from its holder.
  std::shared_ptr<StrippedProgressBar> fromNib = holder.progressBar;
  ASSERT_TRUE(fromNib);
  fromNib->removeFromSuperview();
  auto fromFrame = std::make_shared<StrippedProgressBar>(Rect(0, 0, 177, 14));
  // The bar from the nib gets the size of the other one; pictures of different sizes could not
  // match.
  fromNib->setFrame(Rect(0, 0, 177, 14));

  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  std::vector<platform::Data> drawn;
  for (const auto& [name, bar] : {std::pair{"Nib", fromNib}, std::pair{"Frame", fromFrame}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(bar->thinLineColor, vantaline::colorFromHexString("#259569", 1));
    EXPECT_EQ(bar->thickLineColor, vantaline::colorFromHexString("#0B6743", 1));
    EXPECT_EQ(bar->barBackgroundColor, vantaline::colorFromHexString("#EFF5FA", 1));
    // The stripe, progress and track colours are checked against the three line and background
    // colours, so the two sets of names must agree.
    EXPECT_EQ(bar->stripeColor, bar->thinLineColor);
    EXPECT_EQ(bar->progressColor, bar->thickLineColor);
    EXPECT_EQ(bar->trackColor, bar->barBackgroundColor);
    EXPECT_EQ(bar->stripeWidth, 15);
    EXPECT_EQ(bar->layer()->cornerRadius, 5);
    EXPECT_EQ(bar->barType, 1);
    EXPECT_EQ(bar->indicatorTextDisplayMode, 0);
    bar->setProgress(0.6);
    auto image = platform::ui::snapshotImage(*bar, 2);
    // A failure here leaves the whole test, so drawn is not read half filled.
    ASSERT_TRUE(image) << image.error().description();
    auto png = image->pngData();
    ASSERT_TRUE(png);
    drawn.push_back(*png);
  }
  ASSERT_EQ(drawn.size(), 2u);
  // Compares the PNG bytes, which is enough because the same encoder handles both pictures.
  EXPECT_EQ(drawn[0], drawn[1]);
  // One picture for both: they draw the same.
  EXPECT_TRUE(platform::files::writeFileAtomically(folder / "StrippedProgressBar-60-percent.png",
                                                   drawn[0]));
}

}  // namespace
}  // namespace apptest
