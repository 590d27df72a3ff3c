/*
 * Plays the part of the biometric sensor from a script and answers contexts out of it. The program
 * sets the biometry and queues outcomes on one process-wide device; canEvaluatePolicy() only reads
 * that state, while evaluatePolicy() takes one outcome and hands it to the reply through a queue.
 * The device's mutex guards the state and is free again before a reply is queued, so a reply may
 * use the device.
 */
#include "platform/localauth/LocalAuthentication.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"

namespace platform::localauth {

BiometricDevice& BiometricDevice::shared() {
  // Allocated once and never deleted, so the pointer the reset handler captures stays valid until
  // the process ends.
  static BiometricDevice* device = [] {
    auto* made = new BiometricDevice();
    platform::testing::registerReset("platform.localauth.BiometricDevice",
                                     [made] { made->reset(); });
    return made;
  }();
  return *device;
}

void BiometricDevice::setBiometry(LABiometryType type, std::optional<int64_t> unavailableCode) {
  std::lock_guard lock(mutex_);
  type_ = type;
  // No biometry and no code gives -6; a code passed in wins even with none. faceID without a code
  // leaves this empty, which means evaluation can run.
  unavailable_ = type == LABiometryType::none && !unavailableCode ? LAError::biometryNotAvailable
                                                                  : unavailableCode;
}

void BiometricDevice::scriptEvaluation(Outcome outcome) {
  std::lock_guard lock(mutex_);
  outcomes_.push_back(outcome);
}

std::vector<BiometricDevice::Prompt> BiometricDevice::prompts() const {
  std::lock_guard lock(mutex_);
  return prompts_;
}

void BiometricDevice::reset() {
  std::lock_guard lock(mutex_);
  type_ = LABiometryType::none;
  unavailable_ = LAError::biometryNotAvailable;
  outcomes_.clear();
  prompts_.clear();
}

std::optional<int64_t> BiometricDevice::unavailableCode() const {
  std::lock_guard lock(mutex_);
  return unavailable_;
}

LABiometryType BiometricDevice::type() const {
  std::lock_guard lock(mutex_);
  return type_;
}

BiometricDevice::Outcome BiometricDevice::takeOutcome(const Prompt& prompt) {
  std::lock_guard lock(mutex_);
  // An unavailable device records no prompt and uses up no outcome: with -8 set and one outcome
  // queued, the check fails with -8 and the outcome waits for the next check that can run.
  if (unavailable_)
    return Outcome::failed(*unavailable_);
  prompts_.push_back(prompt);
  if (outcomes_.empty())
    return Outcome::succeeded();
  Outcome outcome = outcomes_.front();
  outcomes_.pop_front();
  return outcome;
}

bool LAContext::canEvaluatePolicy(LAPolicy, Error* error) {
  auto& device = BiometricDevice::shared();
  const auto unavailable = device.unavailableCode();
  // The biometry is known even when it cannot be used now (not enrolled, locked out).
  biometryType_ = device.type();
  if (!unavailable)
    return true;
  if (error)
    *error = Error(kLAErrorDomain, *unavailable);
  return false;
}

void LAContext::evaluatePolicy(LAPolicy,
                               const std::string& localizedReason,
                               std::function<void(bool, std::optional<Error>)> reply) {
  // Taken on the caller's thread, so prompts are recorded before this returns. The queued block
  // does not capture the context, which may be gone when the reply runs.
  const auto outcome =
      BiometricDevice::shared().takeOutcome({localizedReason, localizedFallbackTitle});
  replyQueue()->async([outcome, reply = std::move(reply)] {
    if (!reply)
      return;
    if (outcome.success)
      reply(true, std::nullopt);
    else if (outcome.code)
      reply(false, Error(kLAErrorDomain, *outcome.code));
    else
      reply(false, std::nullopt);
  });
}

std::shared_ptr<DispatchQueue> LAContext::replyQueue() {
  static auto queue = DispatchQueue::create("LocalAuthentication");
  return queue;
}

}  // namespace platform::localauth
