/*
 * Exercises the array handles and the stages that pass them along. Blocks enter an asynchronous
 * stage through put, are taken up by its worker, and go to the chained stages through putNext,
 * whose codes come back as an array. The test stages Note, Relay and Gate write what they see into
 * a shared Trace, which is compared once clock->runUntilIdle or a shutdown has let the workers
 * finish. Lifetime and shutdown order are read from the log lines in the fixture's sink.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SonicTestSupport.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"
#include "core/util/stream/SyncStream.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"

namespace sonolink {
namespace {

using testing::Collect;

// What the test stages saw, in order, from whichever thread.
class Trace {
 public:
  void add(std::string entry) {
    std::lock_guard guard(mutex_);
    entries_.push_back(std::move(entry));
  }
  // Returns a copy made under the lock, so the caller can compare it without holding off a worker
  // that is still adding.
  std::vector<std::string> entries() const {
    std::lock_guard guard(mutex_);
    return entries_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

// Checks the length first, because indexing an Array that has no element at 0 throws.
std::string firstOf(const Array<int>& block) {
  return block.length > 0 ? std::to_string(block[0]) : "empty";
}

Array<int> blockOf(std::initializer_list<int> values) {
  Array<int> block(static_cast<int>(values.size()));
  int i = 0;
  for (int v : values)
    block[i++] = v;
  return block;
}

// Notes each block it gets and answers a fixed code.
class Note : public SyncStream<Array<int>, Array<int>> {
 public:
  // Keeps a reference to the trace, as Relay and Gate do, so the Trace must outlive the stage. The
  // tests declare it before their stages for that reason: locals are destroyed in reverse order.
  Note(std::string name, Trace& trace, int code)
      : name_(std::move(name)), trace_(trace), code_(code) {}
  int process(Array<int>& in) override {
    trace_.add(name_ + ":" + firstOf(in));
    return code_;
  }
  const char* TAG() const override { return "Note"; }

 private:
  std::string name_;
  Trace& trace_;
  int code_;
};

// An asynchronous stage that notes each block and hands it on.
class Relay : public AsyncStream<Array<int>, Array<int>> {
 public:
  explicit Relay(Trace& trace) : trace_(trace) {}
  // Runs on the worker for blocks that were put, and on the caller's thread when a test calls it
  // directly. firstCode reduces the downstream codes to one; with nothing chained the result is 0.
  int process(Array<int>& in) override {
    trace_.add("relay:" + firstOf(in));
    return firstCode(putNext(in));
  }
  const char* TAG() const override { return "Relay"; }

 private:
  Trace& trace_;
};

// An asynchronous stage whose work on a block waits until the test opens its gate.
class Gate : public AsyncStream<Array<int>, Array<int>> {
 public:
  explicit Gate(Trace& trace) : trace_(trace) {}
  // Announces that the worker has arrived, then waits until open_ is set. The flag stays set, so
  // an open that comes before the block is not lost and later blocks pass straight through. The
  // lock is released before the block goes on, so no downstream work runs while mutex_ is held.
  int process(Array<int>& in) override {
    std::unique_lock guard(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(guard, [this] { return open_; });
    guard.unlock();
    // The entry ends in the virtual time in nanoseconds: @0 means the clock has not moved since
    // the test began.
    trace_.add("gate:" + firstOf(in) + "@" +
               std::to_string(::platform::Clock::monotonicNow().count()));
    return firstCode(putNext(in));
  }
  const char* TAG() const override { return "Gate"; }

  // Returns at once if a block has already been here, since entered_ is never reset.
  void waitUntilEntered() {
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [this] { return entered_; });
  }
  void open() {
    std::lock_guard guard(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  Trace& trace_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool open_ = false;
};

class StreamFrameworkTest : public testing::SonicTest {};

TEST_F(StreamFrameworkTest, ArrayAccessErrorsCarryTheirMessages) {
  Array<int> empty;
  Array<int> three(3);
  struct Case {
    const Array<int>* block;
    int index;
    const char* message;
    bool outOfRange;
  } cases[] = {
      {&empty, 0, "ptr is null", false},
      {&three, -1, "length=3, index=-1", true},
      {&three, 3, "length=3, index=3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A missing buffer and a bad index are told apart by exception type. A length of 3 allows
    // indexes 0 to 2, so 3 is the first one too far. Neither type derives from the other, so the
    // order of the handlers does not matter.
    try {
      (void)(*c.block)[c.index];
      ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
      EXPECT_TRUE(c.outOfRange);
      EXPECT_STREQ(error.what(), c.message);
    } catch (const std::invalid_argument& error) {
      EXPECT_FALSE(c.outOfRange);
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST_F(StreamFrameworkTest, ArrayHandlesShareTheirBufferAndCloneCopiesIt) {
  EXPECT_TRUE(Array<int>(0) == nullptr);
  EXPECT_EQ(Array<int>(0).length, 0);
  EXPECT_TRUE(Array<int>(0).clone() == nullptr);
  // This block has a buffer but its length is set to 0; clone goes by the length and still yields
  // a null handle.
  Array<int> zeroLength = blockOf({1});
  zeroLength.length = 0;
  EXPECT_TRUE(zeroLength.clone() == nullptr);

  Array<int> block = blockOf({1, 2, 3});
  Array<int> handle = block;
  handle[0] = 10;
  EXPECT_EQ(block[0], 10);
  EXPECT_TRUE(handle == block.get());

  // The clone holds 10 2 3 in a buffer of its own, so writing 20 into it leaves the 2 in block
  // alone.
  Array<int> copy = block.clone();
  copy[1] = 20;
  EXPECT_EQ(block[1], 2);
  EXPECT_FALSE(copy == block.get());
  EXPECT_EQ(copy.length, 3);

  // Resizing gives this handle a new buffer with the old elements that fit: 10 2 3 survive growth
  // to 5, and 10 2 survive the cut to 2. Other handles keep the buffer they had.
  block.resize(5);
  EXPECT_EQ(block.length, 5);
  EXPECT_EQ(block[0], 10);
  EXPECT_EQ(block[2], 3);
  block.resize(2);
  EXPECT_EQ(block.length, 2);
  EXPECT_EQ(block[1], 2);
  EXPECT_EQ(handle[2], 3);  // the old buffer lives on in the other handle
  block.resize(0);
  EXPECT_TRUE(block == nullptr);
}

TEST_F(StreamFrameworkTest, AForkHandsEveryBlockToEachStageInChainingOrder) {
  Trace trace;
  auto a = makeStream<Relay>(trace);
  a->chain(makeStream<Note>("b", trace, 1));
  // Chained to a again and not to the stage that the first call returned; this is what makes a
  // fork instead of a line.
  a->chain(makeStream<Note>("c", trace, 2));

  Array<int> block = blockOf({7});
  // putNext skips a's own process, so no relay entry appears, and it returns one code per chained
  // stage in chaining order.
  Array<int> codes = a->putNext(block);
  ASSERT_EQ(codes.length, 2);
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(codes[1], 2);
  EXPECT_EQ(trace.entries(), (std::vector<std::string>{"b:7", "c:7"}));

  // Two puts in quick succession, then the worker: both blocks, in order, each to b before c.
  Array<int> first = blockOf({1});
  Array<int> second = blockOf({2});
  EXPECT_EQ(a->put(first), 0);
  EXPECT_EQ(a->put(second), 0);
  // put only queues, so the trace can be compared only after the worker has emptied the queue.
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.entries(), (std::vector<std::string>{"b:7", "c:7", "relay:1", "b:1", "c:1",
                                                       "relay:2", "b:2", "c:2"}));
  a->shutdown();
}

TEST_F(StreamFrameworkTest, FluentChainingPutsEachStageBehindThePreviousOne) {
  Trace trace;
  auto a = makeStream<Relay>(trace);
  auto end = std::make_shared<Collect<int>>();
  // chain returns the stage it was given, so the second call attaches end to the inner Relay. Both
  // relays then note the same block, which explains the two equal entries.
  auto returned = a->chain(makeStream<Relay>(trace))->chain(end);
  EXPECT_EQ(returned, end);
  Array<int> block = blockOf({4, 5});
  a->put(block);
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.entries(), (std::vector<std::string>{"relay:4", "relay:4"}));
  EXPECT_EQ(end->values, (std::vector<int>{4, 5}));
  EXPECT_EQ(end->buffers, (std::vector<const int*>{block.get()}));  // the same buffer all the way
  a->shutdown();
}

TEST_F(StreamFrameworkTest, WithoutDownstreamStagesThereAreNoCodes) {
  Trace trace;
  auto a = makeStream<Relay>(trace);
  Array<int> block = blockOf({1});
  Array<int> codes = a->putNext(block);
  EXPECT_EQ(codes.length, 0);
  EXPECT_TRUE(codes == nullptr);
  // With no codes to reduce, firstCode answers 0 and does not index the null array.
  EXPECT_EQ(a->process(block), 0);
  a->shutdown();
}

TEST_F(StreamFrameworkTest, ChainingChecksTheTypesAndLetsSignedBytesIntoAnUnsignedStage) {
  struct Bits : SyncStream<Array<int>, Array<int8_t>> {
    int process(Array<int>&) override { return 0; }
  };
  struct Bytes : SyncStream<Array<uint8_t>, Array<int>> {
    int process(Array<uint8_t>& in) override {
      seen = in.get();
      values.assign(in.get(), in.get() + in.length);
      return 5;
    }
    const uint8_t* seen = nullptr;
    std::vector<uint8_t> values;
  };
  struct Doubles : SyncStream<Array<double>, Array<double>> {
    int process(Array<double>&) override { return 0; }
  };

  auto bits = makeStream<Bits>();
  auto bytes = makeStream<Bytes>();
  bits->chain(bytes);
  Array<int8_t> out(3);
  out[0] = 1;
  out[1] = 0;
  out[2] = 1;
  Array<int> codes = bits->putNext(out);
  ASSERT_EQ(codes.length, 1);
  EXPECT_EQ(codes[0], 5);
  // An equal address shows that the signed bytes are viewed as unsigned without a copy. The casts
  // are needed because pointers to the two element types cannot be compared directly.
  EXPECT_EQ(static_cast<const void*>(bytes->seen), static_cast<const void*>(out.get()));
  EXPECT_EQ(bytes->values, (std::vector<uint8_t>{1, 0, 1}));

  Trace trace;
  auto relay = makeStream<Relay>(trace);
  // The mismatch compiles and is found at run time, when chain is called. The relay can still be
  // shut down normally after both refusals.
  EXPECT_THROW(relay->chain(makeStream<Doubles>()), std::invalid_argument);
  EXPECT_THROW(relay->chain(nullptr), std::invalid_argument);
  relay->shutdown();
}

TEST_F(StreamFrameworkTest, TheWorkerStartsOnTheFinishedStageAndEndsBeforeShutdownEnds) {
  Trace trace;
  auto relay = makeStream<Relay>(trace);
  // The line comes from the worker thread, so the test has to wait for it before it can count the
  // start lines.
  sink->waitFor("Thread start");
  auto starts = sink->linesWith("Thread start");
  ASSERT_EQ(starts.size(), 1u);
  // rfind with position 0 can match only at the beginning, so this tests for a prefix. The tag
  // Relay shows that the worker started on the complete stage and not on a base class still under
  // construction.
  EXPECT_EQ(starts[0].rfind("I/Relay: Thread start ", 0), 0u) << starts[0];

  relay->shutdown();  // while idle
  // The sink keeps lines in arrival order, so comparing indexes compares the order in which the
  // steps were logged.
  int notify = sink->indexOf("I/Relay: Notify to ");
  int wait = sink->indexOf("I/Relay: Wait to finish ");
  int end = sink->indexOf("I/Relay: Thread end ");
  int shutdownEnd = sink->indexOf("I/Relay: AsyncStream::shutdown end: ");
  EXPECT_LT(sink->indexOf("I/Relay: AsyncStream::shutdown start: "), notify);
  EXPECT_LT(notify, wait);
  // The woken worker may end before or after the wait line; it has ended before shutdown ends.
  EXPECT_LT(notify, end);
  EXPECT_LT(wait, shutdownEnd);
  EXPECT_LT(end, shutdownEnd);

  // A second shutdown only logs its start and end lines.
  relay->shutdown();
  EXPECT_EQ(sink->linesWith("AsyncStream::shutdown start").size(), 2u);
  EXPECT_EQ(sink->linesWith("Thread end").size(), 1u);
  EXPECT_TRUE(sink->linesWith("Thread can't joinable").empty());
}

TEST_F(StreamFrameworkTest, ShutdownInsideProcessFinishesThatBlockAndDropsTheRest) {
  Trace trace;
  auto gate = makeStream<Gate>(trace);
  auto end = std::make_shared<Collect<int>>();
  gate->chain(end);
  for (int v : {1, 2, 3}) {
    Array<int> block = blockOf({v});
    gate->put(block);
  }
  // Makes sure that block 1 is inside process, with 2 and 3 still queued, before the shutdown
  // begins.
  gate->waitUntilEntered();
  // shutdown waits for the worker and the worker waits for the gate, so calling it on this thread
  // would block for good before open is reached.
  std::thread stopper([&] { gate->shutdown(); });
  // Opening the gate earlier would let the worker finish block 1 and possibly take block 2 before
  // it learned of the stop.
  sink->waitFor("Notify to");  // the worker has been told to stop
  gate->open();
  stopper.join();
  EXPECT_EQ(trace.entries(), (std::vector<std::string>{"gate:1@0"}));
  EXPECT_LT(sink->indexOf("Thread end"), sink->indexOf("AsyncStream::shutdown end"));

  // A block put after shutdown is queued silently and never processed; nothing holds the clock.
  Array<int> late = blockOf({4});
  EXPECT_EQ(gate->put(late), 0);
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.entries().size(), 1u);
  EXPECT_EQ(end->values, (std::vector<int>{1}));
}

TEST_F(StreamFrameworkTest, AStageAtWorkKeepsTheVirtualClockFromMovingOn) {
  Trace trace;
  auto gate = makeStream<Gate>(trace);
  auto queue = ::platform::DispatchQueue::create("sonic.test");
  // Due after one virtual second. If the clock could advance while the gate holds its block, this
  // entry might come first, or the gate might note a later time than 0.
  queue->asyncAfter(1.0, [&] {
    trace.add("timeout@" + std::to_string(::platform::Clock::monotonicNow().count()));
  });
  Array<int> block = blockOf({1});
  gate->put(block);
  // runUntilIdle occupies the test thread until the stage has finished, so the gate has to be
  // opened from another one.
  std::thread opener([&] {
    gate->waitUntilEntered();
    gate->open();
  });
  EXPECT_TRUE(clock->runUntilIdle());
  opener.join();
  EXPECT_EQ(trace.entries(), (std::vector<std::string>{"gate:1@0", "timeout@1000000000"}));
  gate->shutdown();
}

TEST_F(StreamFrameworkTest, AStageReleasedWithoutShutdownShutsItsGraphDownFirst) {
  Trace trace;
  {
    // a is the only outside owner of the graph, and the second relay is held through it, so
    // leaving this scope releases both. The trace lives outside the scope because the workers use
    // it until they end.
    auto a = makeStream<Relay>(trace);
    a->chain(makeStream<Relay>(trace));
    Array<int> block = blockOf({1});
    a->put(block);
    EXPECT_TRUE(clock->runUntilIdle());
  }
  EXPECT_EQ(trace.entries(), (std::vector<std::string>{"relay:1", "relay:1"}));
  EXPECT_EQ(sink->linesWith("I/Relay: Thread end").size(), 2u);
  // The tag Relay shows that shutdown ran while each stage was still complete: inside a base class
  // destructor, a virtual call to TAG no longer reaches Relay. The destructor lines that follow
  // carry the tag Stream instead.
  EXPECT_EQ(sink->linesWith("I/Relay: AsyncStream::shutdown end").size(), 2u);
  EXPECT_EQ(sink->linesWith("I/Stream: destructor: ").size(), 2u);
}

}  // namespace
}  // namespace sonolink
