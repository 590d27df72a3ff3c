// Region monitoring: the manager forwards the service's reports to its delegate on its queue, the
// regions outlive the manager that registered them, and without a service a start is reported as
// a failure. The permission prompt a request puts up waits for the answer the test gives.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/location/LocationBackend.h"
#include "platform/location/LocationManager.h"
#include "platform/location/LocationManagerDelegate.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace platform::location {
namespace {

// A service that keeps regions and lets the test say which are entered.
class FakeService : public LocationBackend {
 public:
  // Clients are held weakly, so the service does not keep a manager alive after the test lets go
  // of it.
  void addClient(std::weak_ptr<LocationBackendClient> c) override { clients.push_back(c); }
  // The region is stored before the clients hear of it, so one that asks for the regions in its
  // callback finds it there. A second region with the same identifier replaces the first.
  void startMonitoring(const BeaconRegion& region) override {
    regions[region.identifier] = region;
    each([&](auto& c) { c.backendDidStartMonitoring(region); });
  }
  void stopMonitoring(const std::string& identifier) override { regions.erase(identifier); }
  std::vector<BeaconRegion> monitoredRegions() const override {
    std::vector<BeaconRegion> out;
    for (const auto& [id, r] : regions)
      out.push_back(r);
    return out;
  }
  // Answers Outside whatever happened before, even straight after an entry. An identifier that is
  // not monitored makes at() throw.
  void requestState(const std::string& identifier) override {
    auto r = regions.at(identifier);
    each([&](auto& c) { c.backendDidDetermineState(RegionState::Outside, r); });
  }
  // One entry makes two reports, the entry itself and then the state Inside, and the tests expect
  // them in that order.
  void enter(const std::string& identifier) {
    auto r = regions.at(identifier);
    each([&](auto& c) {
      c.backendDidEnterRegion(r);
      c.backendDidDetermineState(RegionState::Inside, r);
    });
  }
  // Calls f on each client that still exists; the locked pointer keeps it alive during the call. f
  // must not add a client, as growing the vector would break the loop.
  template <class F>
  void each(F f) {
    for (auto& w : clients)
      if (auto c = w.lock())
        f(*c);
  }
  std::vector<std::weak_ptr<LocationBackendClient>> clients;
  std::map<std::string, BeaconRegion> regions;
};

// Turns each callback into a short string in order of arrival, so a test can compare a whole
// sequence at once and an extra or missing report shows up.
class Recorder : public LocationManagerDelegate {
 public:
  void locationManagerDidChangeAuthorization(const std::shared_ptr<LocationManager>&,
                                             AuthorizationStatus status) override {
    add("auth:" + toString(status));
  }
  void locationManagerDidEnterRegion(const std::shared_ptr<LocationManager>&,
                                     const BeaconRegion& r) override {
    add("enter:" + r.identifier);
  }
  void locationManagerDidDetermineState(const std::shared_ptr<LocationManager>&,
                                        RegionState s,
                                        const BeaconRegion& r) override {
    // The state is written as its number: the expected strings below have 1 for Inside and 2 for
    // Outside.
    add("state" + std::to_string(static_cast<int>(s)) + ":" + r.identifier);
  }
  void locationManagerDidStartMonitoringForRegion(const std::shared_ptr<LocationManager>&,
                                                  const BeaconRegion& r) override {
    add("start:" + r.identifier);
  }
  void locationManagerMonitoringDidFailForRegion(const std::shared_ptr<LocationManager>&,
                                                 const BeaconRegion& r,
                                                 const Error& e) override {
    add("fail:" + r.identifier + ":" + e.domain());
  }
  // Callbacks arrive on the manager's queue while the test may be reading, so both the append and
  // the copy in seen() take the lock.
  void add(std::string s) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(s));
  }
  std::vector<std::string> seen() {
    std::lock_guard lock(mutex);
    return events;
  }
  std::mutex mutex;
  std::vector<std::string> events;
};

class LocationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::resetAll(); }
  // Deliveries still queued are run out first; after the reset they would meet state that has
  // already been cleared.
  void TearDown() override {
    clock->runUntilIdle();
    testing::resetAll();
  }
  // Each region made here has the same UUID and sets neither major nor minor, so the identifier is
  // what tells two of them apart.
  BeaconRegion region(const std::string& id) {
    BeaconRegion r;
    r.proximityUUID = *platform::UUID::fromString("4B6F3C2A-1D0E-4F5A-9B8C-7D6E5F4A3B2C");
    r.identifier = id;
    return r;
  }
  testing::VirtualClockScope clock;
  // Declared after the clock, so the queue is created once the virtual clock is in place and
  // released before it goes.
  std::shared_ptr<DispatchQueue> queue = DispatchQueue::create("location-test");
};

TEST_F(LocationManagerTest, ReportsReachTheDelegateOnItsQueueAndRegionsOutliveTheManager) {
  auto service = std::make_shared<FakeService>();
  LocationBackend::install(service);
  auto delegate = std::make_shared<Recorder>();
  auto manager = LocationManager::create(delegate, queue);
  manager->startMonitoringForRegion(region("dev"));
  service->enter("dev");
  // The fake answers Outside although the region was just entered. That is the state2 which closes
  // the expected list, after state1 from the entry.
  manager->requestStateForRegion(region("dev"));
  // Nothing is compared until the queue has run, because the reports reach the delegate through
  // it.
  clock->runUntilIdle();
  EXPECT_EQ(delegate->seen(),
            (std::vector<std::string>{"start:dev", "enter:dev", "state1:dev", "state2:dev"}));

  // Only the manager goes; the region stays in the service's map, where the next manager finds it.
  manager.reset();  // the application ends; the system keeps the region
  auto later = std::make_shared<Recorder>();
  auto relaunched = LocationManager::create(later, queue);
  ASSERT_EQ(relaunched->monitoredRegions().size(), 1u);
  EXPECT_EQ(relaunched->monitoredRegions()[0].identifier, "dev");
  service->enter("dev");
  clock->runUntilIdle();
  // There is no start event, as this manager registered nothing: it took over the region and hears
  // of the new entry only.
  EXPECT_EQ(later->seen(), (std::vector<std::string>{"enter:dev", "state1:dev"}));

  // A freshly built region is enough to stop monitoring, since the fake removes by identifier.
  relaunched->stopMonitoringForRegion(region("dev"));
  EXPECT_TRUE(relaunched->monitoredRegions().empty());
}

// No service is installed here. The failure takes the same way as other reports, through the
// delegate's queue, and the region is not kept.
TEST_F(LocationManagerTest, WithoutServiceAStartFails) {
  auto delegate = std::make_shared<Recorder>();
  auto manager = LocationManager::create(delegate, queue);
  manager->startMonitoringForRegion(region("dev"));
  clock->runUntilIdle();
  EXPECT_EQ(delegate->seen(), (std::vector<std::string>{"fail:dev:kCLErrorDomain"}));
  EXPECT_TRUE(manager->monitoredRegions().empty());
}

// Which request puts up a prompt from which authorisation, and what answering it reports.
TEST_F(LocationManagerTest, APromptIsShownOnlyWhenTheRequestCanChangeTheAnswer) {
  using S = AuthorizationStatus;
  struct Case {
    const char* name;
    S before;
    bool always;  // the request: always, else when in use
    // The authorisation the prompt asks for; empty when the request must not put one up.
    std::optional<S> prompt;
  };
  const Case cases[] = {
      {"when in use, undecided", S::notDetermined, false, S::authorizedWhenInUse},
      {"always, undecided", S::notDetermined, true, S::authorizedAlways},
      {"always after when in use", S::authorizedWhenInUse, true, S::authorizedAlways},
      {"when in use again", S::authorizedWhenInUse, false, std::nullopt},
      {"when in use, denied", S::denied, false, std::nullopt},
      {"always, denied", S::denied, true, std::nullopt},
      {"always, restricted", S::restricted, true, std::nullopt},
      {"always, already always", S::authorizedAlways, true, std::nullopt},
  };
  // Each row answers with denied. For "always after when in use" the prompt is authorizedAlways,
  // the answer is taken, the status becomes denied and one event follows. For "when in use again"
  // there is no prompt, so the answer is refused, the status stays and nothing is reported.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto delegate = std::make_shared<Recorder>();
    auto manager = LocationManager::create(delegate, queue);
    // A new manager starts out undecided, so that case needs no delivery.
    if (c.before != S::notDetermined)
      manager->deliverAuthorizationStatus(c.before);
    clock->runUntilIdle();
    // Drops the event that setting the starting status caused. The queue has just been drained, so
    // nothing is adding to the list at this moment.
    delegate->events.clear();
    c.always ? manager->requestAlwaysAuthorization() : manager->requestWhenInUseAuthorization();
    EXPECT_EQ(manager->shownPrompt(), c.prompt);
    // The return value says whether there was a prompt to answer.
    EXPECT_EQ(manager->answerPrompt(S::denied), c.prompt.has_value());
    clock->runUntilIdle();
    EXPECT_FALSE(manager->shownPrompt());
    EXPECT_EQ(manager->authorizationStatus(), c.prompt ? S::denied : c.before);
    EXPECT_EQ(delegate->seen(),
              c.prompt ? std::vector<std::string>{"auth:denied"} : std::vector<std::string>{});
  }
}

// A prompt up takes no second request; the answer is what the user chose.
TEST_F(LocationManagerTest, OnePromptAtATimeAndTheAnswerIsTheUsers) {
  auto delegate = std::make_shared<Recorder>();
  auto manager = LocationManager::create(delegate, queue);
  manager->requestWhenInUseAuthorization();
  manager->requestAlwaysAuthorization();
  // The second request does not replace the prompt that is up.
  EXPECT_EQ(manager->shownPrompt(), AuthorizationStatus::authorizedWhenInUse);
  EXPECT_TRUE(manager->answerPrompt(AuthorizationStatus::authorizedWhenInUse));
  // Refused, which also shows that the always request was dropped and not kept waiting behind the
  // first prompt.
  EXPECT_FALSE(manager->answerPrompt(AuthorizationStatus::authorizedAlways));
  // Asked again with when in use granted, the same request now puts up its prompt, as in the table
  // above.
  manager->requestAlwaysAuthorization();
  EXPECT_TRUE(manager->answerPrompt(AuthorizationStatus::authorizedAlways));
  clock->runUntilIdle();
  EXPECT_EQ(manager->authorizationStatus(), AuthorizationStatus::authorizedAlways);
  // Two events for three answers: the refused one reported nothing.
  EXPECT_EQ(delegate->seen(),
            (std::vector<std::string>{"auth:authorizedWhenInUse", "auth:authorizedAlways"}));
}

TEST(BeaconRegion, ContainsChecksOnlyTheValuesItSets) {
  BeaconRegion r;
  r.proximityUUID = *platform::UUID::fromString("4B6F3C2A-1D0E-4F5A-9B8C-7D6E5F4A3B2C");
  // Differs from the region's UUID in the first group only, so a comparison of just the tail would
  // be caught.
  const auto other = *platform::UUID::fromString("00000000-1D0E-4F5A-9B8C-7D6E5F4A3B2C");
  EXPECT_TRUE(r.contains(r.proximityUUID, 1, 2));
  EXPECT_FALSE(r.contains(other, 1, 2));
  // Setting major narrows the match: 1 passes and 2 does not. Minor stays unset, so 9 is accepted
  // just as 2 was.
  r.major = 1;
  EXPECT_TRUE(r.contains(r.proximityUUID, 1, 9));
  EXPECT_FALSE(r.contains(r.proximityUUID, 2, 9));
}

}  // namespace
}  // namespace platform::location
