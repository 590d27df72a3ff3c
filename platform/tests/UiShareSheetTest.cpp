// The share sheet stand-in: it keeps its items, values by key, left-out activities and anchor;
// finish() takes it down and then calls the completion once, however often it is played.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ViewController.h"

using namespace platform::ui;

TEST(UiShareSheetTest, FinishDismissesThenCompletesOnce) {
  AppHarness app;
  auto root = std::make_shared<ViewController>();
  app.show(root);
  auto sheet = std::make_shared<ActivityViewController>(
      std::vector<ActivityItem>{ActivityItem::text(""), ActivityItem::url("file:///r.xls")});
  sheet->setValue("Your report", "Subject");
  sheet->excludedActivityTypes = {ActivityType::addToReadingList};
  EXPECT_EQ(sheet->valueForKey("Subject"), std::optional<std::string>("Your report"));
  EXPECT_FALSE(sheet->valueForKey("Body"));
  std::vector<std::pair<std::optional<std::string>, bool>> calls;
  sheet->completionWithItemsHandler = [&](std::optional<std::string> type, bool completed) {
    EXPECT_FALSE(root->presentedViewController()) << "the sheet went down first";
    calls.emplace_back(std::move(type), completed);
  };
  root->present(sheet, true);
  app.settle();
  EXPECT_EQ(app.presented(), sheet);
  EXPECT_EQ(sheet->activityItems().at(1), ActivityItem::url("file:///r.xls"));
  sheet->finish(std::string(ActivityType::mail), true);
  app.advance(1);
  sheet->finish(std::nullopt, false);
  app.advance(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, std::optional<std::string>(ActivityType::mail));
  EXPECT_TRUE(calls[0].second);
  EXPECT_TRUE(sheet->isFinished());

  // A sheet that was never shown completes at once.
  auto unshown = std::make_shared<ActivityViewController>(std::vector<ActivityItem>{});
  int completed = 0;
  unshown->completionWithItemsHandler = [&](std::optional<std::string>, bool) { ++completed; };
  unshown->finish(std::nullopt, false);
  EXPECT_EQ(completed, 1);
}
