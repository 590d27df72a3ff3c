#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/app/StoreReviewController.h"
#include "platform/testing/Reset.h"

namespace platform {
namespace {

TEST(StoreReviewControllerTest, RequestsFromAnyThreadAreCountedUntilTheReset) {
  testing::resetAll();
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([] {
      for (int j = 0; j < 25; ++j)
        StoreReviewController::requestReview();
    });
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(StoreReviewController::requestCount(), 100);
  testing::resetAll();
  EXPECT_EQ(StoreReviewController::requestCount(), 0);
}

}  // namespace
}  // namespace platform
