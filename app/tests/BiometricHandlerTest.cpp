// The biometric check: the kind of biometry the phone can use now, and the one completion of every
// check with its message (none on success), on the authentication framework's queue.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/localauth/LocalAuthentication.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "ui/BiometricHandler.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::localauth::BiometricDevice;
using platform::localauth::LABiometryType;
using vantaline::BiometricHandler;
using vantaline::localized;
namespace LAError = platform::localauth::LAError;

// Drives the shared BiometricHandler against a scripted BiometricDevice and compares the kind it
// reports and the message it completes with. Both tests run a case table: the device is set up for
// the row, the handler is called, and the result is compared with the row. For authenticate the
// virtual clock has to run until idle before the captured answer is read. Handler and device are
// shared instances, so the fixture resets the platform before and after a test.
class BiometricHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::Bundle::setResourceRoot({});
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    // The clock is created after the reset here and released before the one in TearDown, so
    // neither reset runs while a virtual clock is installed.
    clock_.emplace();
  }
  void TearDown() override {
    clock_.reset();
    platform::testing::resetAll();
  }
  std::optional<platform::testing::VirtualClockScope> clock_;
};

TEST_F(BiometricHandlerTest, TheBiometryKindIsWhatCanBeUsedNow) {
  struct Case {
    const char* name;
    LABiometryType type;
    std::optional<int64_t> unavailable;
    int kind;
  };
  // Has to come before the loop, which leaves a sensor set on the shared device.
  EXPECT_EQ(BiometricHandler::shared().biometryType(), 0) << "no sensor on this machine";
  for (const Case& c :
       {Case{"fingerprint", LABiometryType::touchID, {}, 1},
        Case{"face", LABiometryType::faceID, {}, 2},
        Case{"face not enrolled", LABiometryType::faceID, LAError::biometryNotEnrolled, 0},
        Case{"fingerprint locked out", LABiometryType::touchID, LAError::biometryLockout, 0}}) {
    SCOPED_TRACE(c.name);
    // The sensor type stays set even when the second argument makes it unusable: faceID with
    // biometryNotEnrolled must give 0, not 2.
    BiometricDevice::shared().setBiometry(c.type, c.unavailable);
    EXPECT_EQ(BiometricHandler::shared().biometryType(), c.kind);
  }
}

TEST_F(BiometricHandlerTest, EveryCheckCompletesOnceWithItsMessage) {
  using Outcome = BiometricDevice::Outcome;
  struct Case {
    const char* name;
    bool sensor;
    Outcome outcome;
    std::optional<std::string> messageKey;
  };
  for (const Case& c : {
           Case{"match", true, Outcome::succeeded(), std::nullopt},
           Case{"cancel", true, Outcome::failed(LAError::userCancel),
                "def_biometric_error_message"},
           Case{"no match", true, Outcome::failed(LAError::authenticationFailed),
                "biometric_auth_failed_message"},
           Case{"fallback", true, Outcome::failed(LAError::userFallback),
                "def_biometric_error_message"},
           Case{"failure without an error", true, Outcome::failedWithoutError(),
                "def_biometric_error_message"},
           Case{"locked out", true, Outcome::failed(LAError::biometryLockout),
                "biometric_locked_out_message"},
           Case{"not enrolled", true, Outcome::failed(LAError::biometryNotEnrolled),
                "biometric_auth_no_enrolled_message"},
           Case{"no sensor", false, Outcome::succeeded(),
                "biometric_auth_no_device_support_message"},
       }) {
    SCOPED_TRACE(c.name);
    // Drops the previous row's sensor, script and prompts. The no-sensor row depends on this, and
    // so does the count of one prompt below.
    BiometricDevice::shared().reset();
    if (c.sensor) {
      BiometricDevice::shared().setBiometry(LABiometryType::touchID);
      BiometricDevice::shared().scriptEvaluation(c.outcome);
    }
    // The completion writes to these locals by reference, so it has to finish inside runUntilIdle,
    // before the row's scope ends.
    std::atomic<int> calls{0};
    std::optional<std::string> message;
    bool onReplyQueue = false;
    BiometricHandler::shared().authenticate("Unlock", [&](const std::optional<std::string>& text) {
      message = text;
      onReplyQueue = platform::localauth::LAContext::replyQueue()->isCurrent();
      // Counted last: the atomic increment publishes the two plain variables to the thread that
      // then loads the count.
      ++calls;
    });
    (*clock_)->runUntilIdle();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(onReplyQueue);
    EXPECT_EQ(message, c.messageKey ? std::optional(localized(*c.messageKey)) : std::nullopt);
    if (c.messageKey) {
      // A lookup that gave back the key itself would satisfy the comparison above, because both
      // sides use the same lookup.
      EXPECT_NE(*message, *c.messageKey) << "the text of the key, not the key";
    }
    if (c.sensor) {
      // Fatal on a wrong count, since the next lines index the first prompt.
      ASSERT_EQ(BiometricDevice::shared().prompts().size(), 1u);
      EXPECT_EQ(BiometricDevice::shared().prompts()[0].reason, "Unlock");
      EXPECT_EQ(BiometricDevice::shared().prompts()[0].fallbackTitle, " ")
          << "the fallback button is hidden";
    }
  }
}

}  // namespace
}  // namespace apptest
