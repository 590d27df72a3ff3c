// DIParamReader: reads the identity of one of the maker's devices (its proximity UUID, its major
// value and its minor value) over a Bluetooth LE connection the application has already made.
// The caller hands in a connected peripheral and the keys it wants; the reader talks to the
// device for at most the time limit and hands back a dictionary of the values it read.
//
// Promises:
//   - Bad arguments raise platform::Exception("NSInvalidArgumentException", reason); nothing else
//     happens and no completion follows.
//   - Otherwise the completion is called exactly once, always by an asynchronous dispatch to the
//     delivery queue (queue(), or the main queue while it is unset), so never before the read
//     call has returned. It receives the peripheral passed in and either the values (only the
//     keys read successfully) and no error, or no values and an error.
//   - One read per peripheral at a time: a request for a peripheral whose read still runs gets
//     error 2 and leaves the running read alone. The peripheral is free again just before its
//     completion runs, so a completion may start the next read.
//   - Every member may be called from any thread.
//
// Values: "proximityUUID" is a platform::UUIDObject; "major" and "minor" are unsigned 16-bit
// numbers. Errors of the domain "DIError":
//   1  the peripheral lacks the link service or the option service (with a description and a
//      recovery suggestion)
//   2  a read on the same peripheral is still running (with a description and a recovery
//      suggestion)
//   4  the peripheral is not connected when the read starts, or leaves the connected state
//   5  the time limit passed
// Errors of the Bluetooth stack (discovery, notification set-up, value updates, writes) reach the
// completion unchanged.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {
class DispatchQueue;
}
namespace platform::bluetooth {
class Peripheral;
}

namespace identra {

class ParamReaderImpl;

// Request keys and result keys.
inline constexpr char DIParamProximityUUIDKey[] = "proximityUUID";
inline constexpr char DIParamMajorKey[] = "major";
inline constexpr char DIParamMinorKey[] = "minor";
// The domain of the reader's own errors.
inline constexpr char DIErrorDomain[] = "DIError";

class DIParamReader : public std::enable_shared_from_this<DIParamReader> {
 public:
  using Completion =
      std::function<void(const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
                         const std::optional<platform::Dictionary>& values,
                         const std::optional<platform::Error>& error)>;

  // The process-wide reader, made on the first call (safe against concurrent first calls).
  static std::shared_ptr<DIParamReader> sharedParamReader();
  // A reader of its own, with no queue and no running read.
  static std::shared_ptr<DIParamReader> create();
  ~DIParamReader();
  DIParamReader(const DIParamReader&) = delete;
  DIParamReader& operator=(const DIParamReader&) = delete;

  // The delivery queue of completions and the queue the time limits run on; nullptr means the
  // main queue. A read keeps the queue its time limit was scheduled on; completions go to the
  // queue set when they are delivered.
  std::shared_ptr<platform::DispatchQueue> queue() const;
  void setQueue(std::shared_ptr<platform::DispatchQueue> queue);

  // Reads the values of `params` (keys other than the three above are skipped) from a
  // connected peripheral, within 5 seconds.
  void readParams(const std::optional<std::vector<std::string>>& params,
                  const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
                  Completion completion);
  // The same within `timeLimit` seconds, which must be greater than 0.
  void readParams(const std::optional<std::vector<std::string>>& params,
                  const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
                  Completion completion,
                  double timeLimit);

 private:
  struct ImplHash {
    size_t operator()(const std::shared_ptr<ParamReaderImpl>& impl) const;
  };
  struct ImplEqual {
    bool operator()(const std::shared_ptr<ParamReaderImpl>& a,
                    const std::shared_ptr<ParamReaderImpl>& b) const;
  };

  DIParamReader();
  std::shared_ptr<platform::DispatchQueue> deliveryQueue() const;
  // Back to a fresh reader (tests' resetAll).
  void reset();

  mutable std::mutex mutex_;
  std::shared_ptr<platform::DispatchQueue> queue_;
  // The running reads, one per peripheral; the only strong reference to each.
  std::unordered_set<std::shared_ptr<ParamReaderImpl>, ImplHash, ImplEqual> impls_;
};

}  // namespace identra
