// LocalAuthentication: the device-owner check by fingerprint or face. A context answers whether
// the biometric policy can be evaluated now (and which biometry the device has), and evaluates it
// with a reason text, replying on the framework's own serial queue ("LocalAuthentication"), never
// on the caller's. Failures carry an error of kLAErrorDomain with one of the LAError codes.
//
// What the device has and how each check ends is scripted through BiometricDevice (tests, the
// headless run). A device nobody scripted has no biometry: every context answers "not available"
// (-6), as a Linux machine has no such sensor.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform {
class DispatchQueue;
}

namespace platform::localauth {

inline constexpr const char* kLAErrorDomain = "LAErrorDomain";

enum class LAPolicy { deviceOwnerAuthenticationWithBiometrics = 1 };

enum class LABiometryType { none = 0, touchID = 1, faceID = 2 };

// The codes of kLAErrorDomain the checks report.
namespace LAError {
inline constexpr int64_t authenticationFailed = -1;
inline constexpr int64_t userCancel = -2;
inline constexpr int64_t userFallback = -3;
inline constexpr int64_t biometryNotAvailable = -6;
inline constexpr int64_t biometryNotEnrolled = -7;
inline constexpr int64_t biometryLockout = -8;
}  // namespace LAError

// The device's sensor, as scripted. Thread-safe.
class BiometricDevice {
 public:
  // How one evaluation ends: success, a failure with a code, or a failure without an error.
  struct Outcome {
    bool success = false;
    std::optional<int64_t> code;
    static Outcome succeeded() { return {true, std::nullopt}; }
    static Outcome failed(int64_t code) { return {false, code}; }
    static Outcome failedWithoutError() { return {false, std::nullopt}; }
  };
  // One prompt the device showed.
  struct Prompt {
    std::string reason;
    std::optional<std::string> fallbackTitle;
  };

  static BiometricDevice& shared();

  // The biometry the device has; with `unavailableCode` the policy cannot be evaluated now for
  // that reason (-6 none, -7 not enrolled, -8 locked out).
  void setBiometry(LABiometryType type, std::optional<int64_t> unavailableCode = std::nullopt);
  // Queues how the next evaluation ends. Without a queued outcome an evaluation the device can
  // run succeeds.
  void scriptEvaluation(Outcome outcome);
  std::vector<Prompt> prompts() const;

  // Back to a device without biometry.
  void reset();

 private:
  friend class LAContext;
  BiometricDevice() = default;
  // The reason evaluation cannot run now (none when it can), and the device's biometry.
  std::optional<int64_t> unavailableCode() const;
  LABiometryType type() const;
  Outcome takeOutcome(const Prompt& prompt);

  mutable std::mutex mutex_;
  LABiometryType type_ = LABiometryType::none;
  std::optional<int64_t> unavailable_ = LAError::biometryNotAvailable;
  std::deque<Outcome> outcomes_;
  std::vector<Prompt> prompts_;
};

class LAContext {
 public:
  LAContext() = default;

  // The title of the prompt's fallback button; a single space hides it.
  std::optional<std::string> localizedFallbackTitle;

  // Whether the policy can be evaluated now; on false, `error` (when given) receives why.
  // Afterwards biometryType() tells the device's biometry (none when it cannot).
  bool canEvaluatePolicy(LAPolicy policy, Error* error = nullptr);
  LABiometryType biometryType() const { return biometryType_; }

  // Shows the prompt with the reason; the reply runs once on the framework's queue with success,
  // or false and the error (none for a failure the framework does not explain).
  void evaluatePolicy(LAPolicy policy,
                      const std::string& localizedReason,
                      std::function<void(bool, std::optional<Error>)> reply);

  // The framework's reply queue.
  static std::shared_ptr<DispatchQueue> replyQueue();

 private:
  LABiometryType biometryType_ = LABiometryType::none;
};

}  // namespace platform::localauth
