// Opening addresses with the system: the schemes a test registers can be opened, every request is
// recorded, and a registered scheme can be made to fail its opening.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"

using platform::ui::Application;

namespace {

// Checks what the shared Application answers for addresses of registered, failing and unknown
// schemes. That object outlives a test, so TearDown empties both scheme lists, while the record of
// requests is left to grow and is compared from where it stood at the start.
class UiOpenURLTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Application::shared().setOpenableSchemes({});
    Application::shared().setFailingOpenSchemes({});
  }
  // The answer is read as soon as openURL returns. A callback that had not run by then would leave
  // the optional empty, which equals neither true nor false, so each comparison also checks that
  // an answer came.
  static std::optional<bool> open(const std::string& url) {
    std::optional<bool> answer;
    Application::shared().openURL(url, {}, [&](bool opened) { answer = opened; });
    return answer;
  }
};

TEST_F(UiOpenURLTest, RegisteredSchemesOpenFailingOnesAnswerFalseAndEveryRequestIsRecorded) {
  auto& application = Application::shared();
  application.setOpenableSchemes({"https", "partner"});
  application.setFailingOpenSchemes({"partner"});
  const size_t before = application.openedURLs().size();

  EXPECT_TRUE(application.canOpenURL("https://example.org/a"));
  EXPECT_EQ(open("https://example.org/a"), true);
  EXPECT_TRUE(application.canOpenURL("partner://open")) << "can be opened, then fails";
  EXPECT_EQ(open("partner://open"), false);
  EXPECT_FALSE(application.canOpenURL("other://x"));
  EXPECT_EQ(open("other://x"), false);
  EXPECT_FALSE(application.canOpenURL("no scheme"));

  const std::vector<std::string> requested(
      application.openedURLs().begin() + static_cast<std::ptrdiff_t>(before),
      application.openedURLs().end());
  // Asking canOpenURL adds no entry, and a refused request is recorded like an opened one.
  EXPECT_EQ(requested,
            (std::vector<std::string>{"https://example.org/a", "partner://open", "other://x"}));

  application.setFailingOpenSchemes({});
  EXPECT_EQ(open("partner://open"), true);
}

}  // namespace
