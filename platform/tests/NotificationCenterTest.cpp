/*
 * Checks how NotificationCenter picks observers for a post and where it runs their blocks. Each
 * test registers blocks on the shared default center, and those blocks write short entries into a
 * Trace that the test then compares. Blocks without a queue run inside post() itself, while blocks
 * with a queue need the virtual clock to be run before their entries appear.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/tests/DispatchTestSupport.h"

using platform::DispatchQueue;
using platform::Notification;
using platform::NotificationCenter;
using platform::Value;

namespace {

using dispatchtest::Trace;

class Device : public platform::Object {};

class NotificationCenterTest : public dispatchtest::VirtualClockTest {
 protected:
  NotificationCenter& center = NotificationCenter::defaultCenter();
  Trace trace;
  // The tag is copied into the block, but the trace is reached through this, so a block must not
  // be called after the fixture is gone.
  NotificationCenter::Block record(std::string tag) {
    return [this, tag](const Notification& n) {
      trace.add(tag + ":" + n.name + (n.userInfo.isPresent() ? "+info" : ""));
    };
  }
};

TEST_F(NotificationCenterTest, SynchronousDeliveryInAddOrderWithNameAndObjectFilters) {
  auto device = std::make_shared<Device>();
  auto otherDevice = std::make_shared<Device>();
  center.addObserver("connected", record("any"));
  center.addObserver("connected", Value(device), nullptr, record("device"));
  center.addObserver("", Value(), nullptr, record("all"));
  center.addObserver("other", record("other"));

  // The posted object is otherDevice, so the observer bound to device is skipped; the one that
  // gave no object still runs. The dictionary is what adds "+info" to the entries.
  center.post("connected", Value(otherDevice), platform::Dictionary{{"k", 1}});
  EXPECT_EQ(trace.str(), "any:connected+info all:connected+info");
  center.post("connected", device);
  EXPECT_EQ(trace.str(),
            "any:connected+info all:connected+info any:connected device:connected all:connected");
}

TEST_F(NotificationCenterTest, DeliveryOnAQueueRunsThere) {
  auto queue = DispatchQueue::create("observer");
  center.addObserver("ping", Value(), queue,
                     [this](const Notification&) { trace.add(DispatchQueue::currentLabel()); });
  center.addObserver("ping", Value(), DispatchQueue::main(),
                     [this](const Notification&) { trace.add(DispatchQueue::currentLabel()); });
  center.post("ping");
  clock->runUntilIdle();
  // Counting labels holds whichever of the two queues ran first.
  EXPECT_EQ(trace.count("observer"), 1u);
  EXPECT_EQ(trace.count("main-thread"), 1u);
}

TEST_F(NotificationCenterTest, RemovedObserversAreNotCalledAfterwards) {
  // Declared before the first block, which captures it by reference, and filled in before the
  // post. The first observer thus removes the second while the same post is being delivered, and
  // the second must not run even then.
  NotificationCenter::Token second;
  center.addObserver("event", [&](const Notification&) {
    trace.add("first");
    center.removeObserver(second);
  });
  second = center.addObserver("event", record("second"));
  // Only the address of owner matters: it is the key under which removeObserver(&owner) later
  // finds the registration.
  int owner = 0;
  center.addObserver(&owner, "event", Value(), nullptr, record("owned"));
  auto queued = center.addObserver("event", Value(), DispatchQueue::main(), record("queued"));

  center.post("event");
  center.removeObserver(queued);  // removed before its queue ran the delivery
  clock->runUntilIdle();
  EXPECT_EQ(trace.str(), "first owned:event");

  center.removeObserver(&owner);
  // The first block runs again and removes a token that is already gone, which must be harmless.
  center.post("event");
  EXPECT_EQ(trace.str(), "first owned:event first");
}

TEST_F(NotificationCenterTest, ResetRemovesEveryObserver) {
  center.addObserver("event", record("x"));
  platform::testing::resetAll();
  center.post("event");
  EXPECT_EQ(trace.str(), "");
}

}  // namespace
