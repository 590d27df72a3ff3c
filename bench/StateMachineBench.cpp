// Events dispatched per second by one state machine: issueEvent directly on the calling thread
// (the dispatch alone), issueEventSync from another thread, and issueEventAsync in batches.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/dispatch/DispatchSemaphore.h"
#include "statemachine/StateMachine.h"

namespace state_machine_bench {

namespace {

using platform::Value;
using velmo::makeAction;
using velmo::State;
using velmo::StateMachine;

// Two states: "TICK" is an internal transition of A, "FLIP" moves between A and B (exit, action,
// entry), as the sessions' commands do.
std::shared_ptr<StateMachine> makeMachine() {
  auto m = StateMachine::create("bench");
  // Shared ownership keeps the counter alive in the actions after this function returns.
  auto counter = std::make_shared<int64_t>(0);
  // The action is a bare increment, so the time measured is nearly all the machine's own dispatch.
  auto count = makeAction([counter](const Value&, const Value&) { ++*counter; });
  auto a = State::create(m, count, nullptr, count, "A");
  auto b = State::create(m, count, nullptr, count, "B");
  // No target state is given, so A is neither left nor entered and one TICK runs the counter once.
  // One FLIP runs it three times: exit, action and entry.
  a->setTransaction("TICK", nullptr, nullptr, count, "tick");
  a->setTransaction("FLIP", nullptr, b, count, "flip");
  // With FLIP defined on both states, any number of them can be issued in a row. TICK is defined
  // on A alone.
  b->setTransaction("FLIP", nullptr, a, count, "flop");
  m->active();
  return m;
}

void BM_IssueEventDirect(benchmark::State& state, const char* event) {
  auto m = makeMachine();
  // Built once outside the loop, so making the event value is not timed.
  const Value ev(event);
  for (auto _ : state)
    benchmark::DoNotOptimize(m->issueEvent(ev));
  state.SetItemsProcessed(state.iterations());
}

void BM_IssueEventSync(benchmark::State& state, const char* event) {
  auto m = makeMachine();
  const Value ev(event);
  for (auto _ : state)
    benchmark::DoNotOptimize(m->issueEventSync(ev));
  state.SetItemsProcessed(state.iterations());
}

void BM_IssueEventAsync(benchmark::State& state, const char* event) {
  auto m = makeMachine();
  const Value ev(event);
  const int64_t batch = state.range(0);
  platform::DispatchSemaphore done(0);
  for (auto _ : state) {
    // Starts at 1 because the batch's last event is issued separately with the callback: for 1000,
    // 999 here and one below.
    for (int64_t i = 1; i < batch; ++i)
      m->issueEventAsync(ev, nullptr);
    m->issueEventAsync(ev, [&done](const Value&, int64_t) { done.signal(); });
    // Holds the iteration until the last event's callback has signalled, which also keeps the
    // callback from outliving the semaphore it refers to.
    done.wait();
  }
  // An iteration counts as a whole batch, so three iterations of 1000 report 3000 events.
  state.SetItemsProcessed(state.iterations() * batch);
}

BENCHMARK_CAPTURE(BM_IssueEventDirect, internal, "TICK")
    ->Name("StateMachineBench/BM_IssueEventDirect/internal");
BENCHMARK_CAPTURE(BM_IssueEventDirect, exitAndEntry, "FLIP")
    ->Name("StateMachineBench/BM_IssueEventDirect/exitAndEntry");
// Wall-clock time is used because the calling thread's CPU time would leave out work done while it
// waits.
BENCHMARK_CAPTURE(BM_IssueEventSync, internal, "TICK")
    ->Name("StateMachineBench/BM_IssueEventSync/internal")
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_IssueEventSync, exitAndEntry, "FLIP")
    ->Name("StateMachineBench/BM_IssueEventSync/exitAndEntry")
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_IssueEventAsync, internal, "TICK")
    ->Name("StateMachineBench/BM_IssueEventAsync/internal")
    ->Arg(1000)
    ->UseRealTime();
// A batch of 1000 flips is even, so each iteration ends in the state it began in.
BENCHMARK_CAPTURE(BM_IssueEventAsync, exitAndEntry, "FLIP")
    ->Name("StateMachineBench/BM_IssueEventAsync/exitAndEntry")
    ->Arg(1000)
    ->UseRealTime();

}  // namespace

}  // namespace state_machine_bench
