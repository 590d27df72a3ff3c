// The biometric check's stand-in: what a context can evaluate for each scripted device, and how
// evaluations reply (on the framework's queue, once, with the scripted code).
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/localauth/LocalAuthentication.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace {

using platform::localauth::BiometricDevice;
using platform::localauth::LABiometryType;
using platform::localauth::LAContext;
using platform::localauth::LAPolicy;
namespace LAError = platform::localauth::LAError;

// The biometric device is one shared object, so the reset on both sides keeps one test's script
// and prompts away from the next.
class LocalAuthenticationTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }

  // The callback fills this on the reply queue while the test polls it. Only the counter is
  // atomic, so the plain fields may be read only once the counter is seen above zero.
  struct Reply {
    std::atomic<int> calls{0};
    bool success = false;
    std::optional<int64_t> code;
    bool onReplyQueue = false;
  };
  // The reply is captured by reference and must stay alive until the callback has run, which is
  // why this waits before it returns.
  void evaluate(Reply& reply, std::optional<std::string> fallback = std::nullopt) {
    LAContext context;
    context.localizedFallbackTitle = fallback;
    context.evaluatePolicy(LAPolicy::deviceOwnerAuthenticationWithBiometrics, "reason",
                           [&reply](bool success, std::optional<platform::Error> error) {
                             reply.success = success;
                             reply.code = error ? std::optional(error->code()) : std::nullopt;
                             reply.onReplyQueue = LAContext::replyQueue()->isCurrent();
                             // Counted last: the atomic increment publishes the three fields
                             // written before it to whoever sees the new count.
                             ++reply.calls;
                           });
    ASSERT_TRUE(clock_->runUntil([&] { return reply.calls > 0; }, std::chrono::seconds(1)));
  }

  platform::testing::VirtualClockScope clock_;
};

TEST_F(LocalAuthenticationTest, CanEvaluateFollowsTheScriptedDevice) {
  struct Case {
    const char* name;
    bool script;
    LABiometryType type;
    // The error that keeps a present sensor from being used; empty means that it is ready.
    std::optional<int64_t> unavailable;
    bool can;
    std::optional<int64_t> error;
  };
  for (const Case& c : {
           // Error codes are written as numbers here, so the values behind the named constants are
           // checked too: -6 for no biometry, -7 for not enrolled.
           Case{"unscripted Linux machine", false, LABiometryType::none, {}, false, -6},
           Case{"fingerprint", true, LABiometryType::touchID, {}, true, {}},
           Case{"face", true, LABiometryType::faceID, {}, true, {}},
           Case{"face not enrolled", true, LABiometryType::faceID, LAError::biometryNotEnrolled,
                false, -7},
           Case{"none", true, LABiometryType::none, {}, false, -6},
       }) {
    SCOPED_TRACE(c.name);
    // The first row needs a device with no script at all, and the later ones must not see the
    // script of the row before.
    BiometricDevice::shared().reset();
    if (c.script)
      BiometricDevice::shared().setBiometry(c.type, c.unavailable);
    LAContext context;
    platform::Error error;
    EXPECT_EQ(context.canEvaluatePolicy(LAPolicy::deviceOwnerAuthenticationWithBiometrics, &error),
              c.can);
    // When a row expects no error both sides are empty, so whatever the error object holds after a
    // success is not compared.
    EXPECT_EQ(c.error ? std::optional(error.code()) : std::nullopt, c.error);
    if (c.can) {
      EXPECT_EQ(context.biometryType(), c.type);
    }
  }
}

TEST_F(LocalAuthenticationTest, EvaluationsReplyOnTheFrameworkQueueWithTheScriptedOutcome) {
  auto& device = BiometricDevice::shared();
  {
    // With nothing scripted there is no sensor. The evaluation still replies, with an error,
    // instead of staying silent.
    Reply reply;
    evaluate(reply);
    EXPECT_FALSE(reply.success);
    EXPECT_EQ(reply.code, LAError::biometryNotAvailable);
    EXPECT_TRUE(device.prompts().empty()) << "no prompt without a sensor";
  }
  device.setBiometry(LABiometryType::faceID);
  // Outcomes are used up in the order they are scripted, one for each evaluation: first the
  // cancel, -2, then a failure that carries no error.
  device.scriptEvaluation(BiometricDevice::Outcome::failed(LAError::userCancel));
  device.scriptEvaluation(BiometricDevice::Outcome::failedWithoutError());
  for (auto expected : {std::optional<int64_t>(-2), std::optional<int64_t>()}) {
    Reply reply;
    evaluate(reply, " ");
    EXPECT_EQ(reply.calls, 1);
    EXPECT_FALSE(reply.success);
    EXPECT_EQ(reply.code, expected);
    EXPECT_TRUE(reply.onReplyQueue);
  }
  Reply reply;
  evaluate(reply);
  EXPECT_TRUE(reply.success) << "nothing scripted: the owner matches";
  // Four evaluations but three prompts, as the first had no sensor. Entry 0 is therefore the
  // cancelled one, which passed a single space as its fallback title.
  ASSERT_EQ(device.prompts().size(), 3u);
  EXPECT_EQ(device.prompts()[0].reason, "reason");
  EXPECT_EQ(device.prompts()[0].fallbackTitle, " ");
}

}  // namespace
