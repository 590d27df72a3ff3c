// BiometricHandler: the fingerprint or face check of the splash screen's unlock, the sign-in
// screen and the account settings. It tells which biometry the phone can use now, runs the
// device-owner check with the caller's reason (no fallback button), and turns a failure into the
// app's localised message. Every check completes exactly once: no message on success, a message
// on every failure (a failed match, the fallback choice and a failure without an error included).
// The completion runs on the authentication framework's queue, not the main queue: callers that
// touch the screen move to the main queue themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vantaline {

class BiometricHandler {
 public:
  static BiometricHandler& shared();

  // 0 none (or not usable now), 1 fingerprint, 2 face.
  int biometryType() const;
  void authenticate(const std::string& reason,
                    std::function<void(const std::optional<std::string>&)> completion) const;
  // The localised message of an authentication error code.
  static std::string errorMessage(int64_t code);
};

}  // namespace vantaline
