// QMVGCDHelper: makes the library's serial work queues. Every queue is serial and targets the
// global concurrent queue; a queue without a usable label gets a unique one. Calls take turns under
// one lock of the class (makeUniqueString apart, which keeps no state).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class DispatchQueue;
}

namespace velmo {

class QMVGCDHelper {
 public:
  // Global-queue priorities a queue may ask for; any other value falls back to the default.
  static constexpr int64_t kPriorityHigh = 2;
  static constexpr int64_t kPriorityDefault = 0;
  static constexpr int64_t kPriorityLow = -2;
  static constexpr int64_t kPriorityBackground = -32768;

  // A new serial queue with the label. Without a label (or with an empty one) the queue gets a
  // makeUniqueString label and no target, and the priority is not applied.
  static std::shared_ptr<platform::DispatchQueue> serialQueueWithLabel(
      const std::optional<std::string>& label,
      int64_t priority);
  static std::shared_ptr<platform::DispatchQueue> serialQueueWithLabel(
      const std::optional<std::string>& label);
  // The same with a unique label.
  static std::shared_ptr<platform::DispatchQueue> serialQueue();
  static std::shared_ptr<platform::DispatchQueue> serialQueueWithPriority(int64_t priority);

  // The current time in the phone's time zone (platform::TimeZone::current()) as "yyMMddHHmmss",
  // a dot and a random number from 0 to 999.
  static std::string makeUniqueString();

  // Runs the block at once on the main thread, else queues it on the main queue.
  static void mainThreadBlock(std::function<void()> block);
};

}  // namespace velmo
