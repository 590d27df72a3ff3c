// Events per second through the device SDK's state machine engine: a three-level machine (root,
// middle, leaf; the leaf current) on its own serial queue, fed with updateWithEvent in batches
// from the benchmark's thread. The event is handled by the leaf (one offer) or by the root (three
// offers, innermost first); the batch ends when the handler has seen its last event.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "devices/sdk/ZKMStateMachine.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/foundation/Log.h"

namespace zkm_state_machine_bench {

namespace {

using vantaline::sdk::ZKMState;
using vantaline::sdk::ZKMStateMachine;

constexpr uint64_t kLeafEvent = 1;
constexpr uint64_t kRootEvent = 2;

// Counts the events it handles and signals when the count reaches the target.
class CountingState : public ZKMState {
 public:
  uint64_t handles = 0;
  std::atomic<int64_t> seen{0};
  int64_t target = 0;
  platform::DispatchSemaphore* done = nullptr;

  bool shouldHandleEvent(uint64_t event, const platform::Value&) override {
    if (event != handles)
      return false;
    if (++seen == target)
      done->signal();
    return true;
  }
};

class Root : public CountingState {};
class Middle : public CountingState {};
class Leaf : public CountingState {};

void BM_UpdateWithEvent(benchmark::State& state, uint64_t event) {
  // The engine logs entries and exits only; keep the console quiet for the start.
  platform::Log::setMinimumLevel(platform::LogLevel::Warning);
  auto machine = ZKMStateMachine::create(platform::DispatchQueue::create("bench.sdk.machine"));
  auto root = ZKMState::state<Root>();
  auto middle = ZKMState::state<Middle>();
  auto leaf = ZKMState::state<Leaf>();
  root->handles = kRootEvent;
  leaf->handles = kLeafEvent;
  machine->addState(root);
  machine->addState(middle, root);
  machine->addState(leaf, middle);
  platform::DispatchSemaphore done(0);
  CountingState& handler = event == kLeafEvent ? static_cast<CountingState&>(*leaf) : *root;
  handler.done = &done;
  machine->startWithInitialState(leaf);

  const int64_t batch = state.range(0);
  for (auto _ : state) {
    handler.seen = 0;
    handler.target = batch;
    for (int64_t i = 0; i < batch; ++i)
      machine->updateWithEvent(event, platform::Value());
    done.wait();
  }
  state.SetItemsProcessed(state.iterations() * batch);
  machine->stop();
}

BENCHMARK_CAPTURE(BM_UpdateWithEvent, HandledByLeaf, kLeafEvent)
    ->Name("ZKMStateMachineBench/BM_UpdateWithEvent/HandledByLeaf")
    ->Arg(1)
    ->Arg(64)
    ->Arg(1024)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_UpdateWithEvent, HandledByRoot, kRootEvent)
    ->Name("ZKMStateMachineBench/BM_UpdateWithEvent/HandledByRoot")
    ->Arg(1)
    ->Arg(64)
    ->Arg(1024)
    ->UseRealTime();

}  // namespace

}  // namespace zkm_state_machine_bench
