// The session layer of the HTTP client: parameter encoding, adaptation before each transmission,
// the accepted status range, listing and cancelling requests, the time-out on the virtual clock
// while a peer holds the answer, the extra trusted authorities for TLS, and the reachability and
// settings the tests set.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/net/HttpSession.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/ParameterEncoding.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/http/LoopbackHttpServer.h"
#include "sim/webservice/LoopbackCertificates.h"
#include "sim/webservice/WebServiceStandIn.h"

using platform::Data;
using platform::Dictionary;
using platform::DispatchQueue;
using platform::Result;
using platform::Value;
using namespace platform::net;

namespace {

TEST(NetParameterEncodingTest, FormItemsFollowTheDictionaryWithBracketsAndNumbersForBools) {
  // An array repeats its key with "[]" for each element and a nested dictionary puts its key in
  // the brackets, so k gives k[]=1&k[]=2 before escaping. Brackets, slashes and separators are
  // percent-escaped, a blank becomes %20 and not a plus, and a null keeps its key with nothing
  // after the equals sign.
  Dictionary parameters{{"app", "TDM"},
                        {"k", Value{1, 2}},
                        {"on", true},
                        {"off", false},
                        {"nested", Dictionary{{"a", "b c"}}},
                        {"none", Value::null()},
                        {"slash", "x/y&z=1"},
                        {"ratio", 2.5}};
  EXPECT_EQ(formQuery(parameters),
            "app=TDM&k%5B%5D=1&k%5B%5D=2&on=1&off=0&nested%5Ba%5D=b%20c&none=&slash=x%2Fy%26z%3D1"
            "&ratio=2.5");

  struct Case {
    std::string url;
    std::optional<Dictionary> parameters;
    std::string expected;
  };
  // The query is joined with "?" or, when there is one already, with "&", and it goes in before a
  // fragment: h/p#top becomes h/p?a=1#top. Empty or absent parameters must not leave a bare "?"
  // behind.
  for (const Case& c : std::vector<Case>{
           {"http://h/p", Dictionary{{"a", "1"}}, "http://h/p?a=1"},
           {"http://h/p?x=0", Dictionary{{"a", "1"}}, "http://h/p?x=0&a=1"},
           {"http://h/p#top", Dictionary{{"a", "1"}}, "http://h/p?a=1#top"},
           {"http://h/p", Dictionary{}, "http://h/p"},
           {"http://h/p", std::nullopt, "http://h/p"},
       }) {
    SCOPED_TRACE(c.url);
    HttpRequest request;
    request.url = c.url;
    // Absent parameters are passed as a null pointer and empty ones as a pointer to an empty
    // dictionary; both have to leave the URL as it was.
    ASSERT_TRUE(
        encodeParameters(request, c.parameters ? &*c.parameters : nullptr, ParameterEncoding::url));
    EXPECT_EQ(request.url, c.expected);
    EXPECT_TRUE(request.body.empty());
  }
}

TEST(NetParameterEncodingTest, JsonGoesIntoTheBodyWithItsContentTypeAndRefusesWhatJsonLacks) {
  HttpRequest request;
  request.url = "http://h/p";
  Dictionary parameters{{"b", 1}, {"a", "x/y"}};
  ASSERT_TRUE(encodeParameters(request, &parameters, ParameterEncoding::json));
  // The text is compared exactly: keys keep the order they were given in, b before a, and the
  // slash is not escaped.
  EXPECT_EQ(request.body.toString(), R"({"b":1,"a":"x/y"})");
  EXPECT_EQ(request.value("Content-Type"), "application/json");
  EXPECT_EQ(request.url, "http://h/p");

  // A content type the caller has set wins over the one the encoding would add.
  HttpRequest typed;
  typed.setValue("text/plain", "Content-Type");
  ASSERT_TRUE(encodeParameters(typed, &parameters, ParameterEncoding::json));
  EXPECT_EQ(typed.value("Content-Type"), "text/plain");

  // Raw bytes have no JSON form. A refused encoding must leave the request as it was, with neither
  // a body nor a content type.
  HttpRequest refused;
  Dictionary bytes{{"raw", Data::fromString("x")}};
  EXPECT_FALSE(encodeParameters(refused, &bytes, ParameterEncoding::json));
  EXPECT_TRUE(refused.body.empty());
  EXPECT_FALSE(refused.value("Content-Type"));
}

// Sets a header from a counter on every transmission, and asks for retries when told to.
class CountingInterceptor : public RequestInterceptor {
 public:
  Result<HttpRequest> adapt(HttpRequest request) override {
    // The increment comes first, so the first transmission carries 1 and the header equals the
    // number of transmissions so far.
    request.setValue(std::to_string(++adaptations), "X-Attempt");
    return request;
  }
  // Each question is recorded before the decision is given, so the list shows how often the
  // session asked even when the answer is no.
  RetryDecision retry(const HttpRequest&, const platform::Error& error, int attempts) override {
    retryQuestions.push_back({error.code(), attempts});
    return retryAlways ? RetryDecision::retry : RetryDecision::doNotRetry;
  }
  std::atomic<int> adaptations{0};
  bool retryAlways = false;
  // No lock guards this list, so tests read it only after the request's answer has arrived.
  std::vector<std::pair<int64_t, int>> retryQuestions;
};

class NetHttpSessionTest : public ::testing::Test {
 protected:
  // Overrides such as the web service address are process-wide, so they are cleared on both sides:
  // before, against what an earlier test left, and after, for the next one.
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }

  // Resumes the request and waits (real time) for its one answer; counts the calls of its
  // handler in handlerCalls.
  DataResponse run(const std::shared_ptr<DataRequest>& request) {
    auto promise = std::make_shared<std::promise<DataResponse>>();
    // Each run gets a new counter, and the handler holds its own pointer to it. A late call from
    // an earlier request therefore adds to that request's counter and not to the current one.
    handlerCalls = std::make_shared<std::atomic<int>>(0);
    auto calls = handlerCalls;
    request->response(queue, [promise, calls](const DataResponse& r) {
      if (calls->fetch_add(1) == 0)
        promise->set_value(r);
    });
    // Creating a request does not send it; resume() does. The handler is added first, so it is in
    // place before the answer can come.
    request->resume();
    return promise->get_future().get();
  }

  sim::LoopbackHttpServer server;
  std::shared_ptr<HttpSession> session = HttpSession::create();
  std::shared_ptr<DispatchQueue> queue = DispatchQueue::create("net.session.answers");
  std::shared_ptr<std::atomic<int>> handlerCalls = std::make_shared<std::atomic<int>>(0);
};

TEST_F(NetHttpSessionTest, GetCarriesItsParametersInTheQueryAndTheAdaptedHeaders) {
  auto interceptor = std::make_shared<CountingInterceptor>();
  auto request = session->request(server.baseURL() + "/items", "GET",
                                  Dictionary{{"app", "TDM"}, {"flag", true}},
                                  ParameterEncoding::url, {{"X-Fixed", "1"}}, interceptor);
  DataResponse answer = run(request);
  ASSERT_TRUE(answer.succeeded()) << answer.error->description();
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].query, "app=TDM&flag=1");
  EXPECT_TRUE(seen[0].body.empty());
  EXPECT_EQ(seen[0].header("X-Fixed"), "1");
  EXPECT_EQ(seen[0].header("X-Attempt"), "1");
  // The answer carries the request as adapted and not as it was created, so the interceptor's
  // header shows up here too.
  EXPECT_EQ(answer.request.value("X-Attempt"), "1");
  EXPECT_EQ(handlerCalls->load(), 1);
  // This is read right after the handler has answered, so a finished request must have left the
  // session's list by then.
  EXPECT_TRUE(session->allRequests().empty());
}

TEST_F(NetHttpSessionTest, StatusesOutsideTheAcceptedRangeFailButKeepTheirResponse) {
  struct Case {
    int status;
    bool accepted;
  };
  for (Case c :
       {Case{200, true}, Case{404, true}, Case{499, true}, Case{503, false}, Case{302, true}}) {
    SCOPED_TRACE(c.status);
    server.enqueue(sim::ScriptedResponse::withStatus(c.status, R"({"x":1})"));
    auto request = session->request(server.baseURL() + "/s", "POST");
    // Both ends belong to the range: 499 passes and 503 does not. It replaces the usual idea of
    // success, so 404 and 302 pass as well.
    request->validate(200, 499);
    DataResponse answer = run(request);
    ASSERT_TRUE(answer.response);
    EXPECT_EQ(answer.response->statusCode, c.status);
    EXPECT_EQ(answer.succeeded(), c.accepted);
    // A rejected status sets the error and still leaves the response in place, which is why the
    // response is checked for every case above.
    if (!c.accepted) {
      EXPECT_EQ(answer.error->domain(), HTTPStatusErrorDomain);
      EXPECT_EQ(answer.error->code(), c.status);
    }
  }
}

TEST_F(NetHttpSessionTest, EveryHandlerRunsOnceOnItsQueueAlsoWhenAddedAfterTheEnd) {
  auto other = DispatchQueue::create("net.session.other");
  auto request = session->request(server.baseURL() + "/h", "GET");
  std::promise<std::string> first;
  request->response(other,
                    [&](const DataResponse&) { first.set_value(DispatchQueue::currentLabel()); });
  // run() adds a second handler on another queue and resumes the request, so this one transmission
  // has to serve both handlers.
  run(request);
  EXPECT_EQ(first.get_future().get(), "net.session.other");
  std::promise<bool> late;
  // The request has already ended, so this handler must be given the stored outcome. The count of
  // 1 below shows that adding it did not send the request again.
  request->response(queue, [&](const DataResponse& r) { late.set_value(r.succeeded()); });
  EXPECT_TRUE(late.get_future().get());
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(NetHttpSessionTest, CancellingEveryListedRequestAnswersEachOnceWithCancelled) {
  // As the default, this holds every request, however many arrive, until releaseHeld() is called.
  server.setDefaultResponse(sim::ScriptedResponse::held());
  std::vector<std::future<DataResponse>> answers;
  auto counts = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < 3; ++i) {
    auto promise = std::make_shared<std::promise<DataResponse>>();
    answers.push_back(promise->get_future());
    auto request = session->request(server.baseURL() + "/held/" + std::to_string(i), "GET");
    request->response(queue, [promise, counts](const DataResponse& r) {
      // Counted before the promise is set, because a second set_value would throw; the total of 3
      // is checked once a later request has been answered.
      counts->fetch_add(1);
      promise->set_value(r);
    });
    request->resume();
  }
  // Waits until all three have reached the server, so that the cancel meets requests in flight.
  server.waitForRequests(3);
  EXPECT_EQ(session->allRequests().size(), 3u);
  session->cancelAllRequests();
  for (auto& answer : answers) {
    DataResponse r = answer.get();
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->domain(), URLErrorDomain);
    EXPECT_EQ(r.error->code(), URLError::cancelled);
  }
  // The default has to change before the next request is sent, or "/after" would be held as well
  // and run() would wait forever.
  server.setDefaultResponse(sim::ScriptedResponse::withStatus(200));
  server.releaseHeld();
  EXPECT_TRUE(run(session->request(server.baseURL() + "/after", "GET")).succeeded());
  EXPECT_EQ(counts->load(), 3);
  EXPECT_TRUE(session->allRequests().empty());

  // A request cancelled before it was resumed ends at once, unsent.
  auto unsent = session->request(server.baseURL() + "/never", "GET");
  unsent->cancel();
  // run() adds its handler and resumes a request that is already cancelled; resuming must neither
  // send it nor lose the answer.
  EXPECT_EQ(run(unsent).error->code(), URLError::cancelled);
  // The three held requests and "/after" make 4, so "/never" did not reach the server.
  EXPECT_EQ(server.requestCount(), 4u);
}

TEST_F(NetHttpSessionTest, ARetryDecisionSendsAgainAdaptedAndIsBounded) {
  server.setDefaultResponse(sim::ScriptedResponse::withStatus(503));
  auto interceptor = std::make_shared<CountingInterceptor>();
  // The interceptor never says stop, so the bound has to come from the session itself.
  interceptor->retryAlways = true;
  auto request = session->request(server.baseURL() + "/r", "GET", std::nullopt,
                                  ParameterEncoding::url, {}, interceptor);
  // The range makes 503 a failure, and it is that failure the interceptor is asked about.
  request->validate(200, 499);
  DataResponse answer = run(request);
  EXPECT_EQ(answer.error->code(), 503);
  // One first transmission plus the permitted retries. With a maximum of 2, for example, 3
  // requests are sent, the last carries X-Attempt 3, and the interceptor is asked twice, with
  // attempts 1 and 2. After the last failure it is not asked again.
  size_t sent = 1 + HttpSession::maximumRetries;
  ASSERT_EQ(server.requestCount(), sent);
  EXPECT_EQ(server.requests().back().header("X-Attempt"), std::to_string(sent));
  ASSERT_EQ(interceptor->retryQuestions.size(), sent - 1);
  EXPECT_EQ(interceptor->retryQuestions.back().second, static_cast<int>(sent - 1));
}

TEST_F(NetHttpSessionTest, AnAdaptationErrorEndsTheRequestUnsent) {
  // The override is private to this class, yet the session still reaches it through the virtual
  // call on the base. Its error has to arrive unchanged, with code 7.
  class Refusing : public RequestInterceptor {
    Result<HttpRequest> adapt(HttpRequest) override { return platform::fail("Test", 7, "refused"); }
  };
  auto request = session->request(server.baseURL() + "/x", "POST", Dictionary{{"a", 1}},
                                  ParameterEncoding::json, {}, std::make_shared<Refusing>());
  DataResponse answer = run(request);
  ASSERT_TRUE(answer.error);
  EXPECT_EQ(answer.error->code(), 7);
  EXPECT_EQ(server.requestCount(), 0u);
}

// The stand-in holds answers through the loopback-peer seam, so virtual time can pass.
TEST(NetHttpClientTimeOutTest, AHeldAnswerTimesOutAfterItsVirtualTimeOut) {
  // There is no fixture here, so the test clears the shared state itself before it puts the
  // virtual clock in place.
  platform::testing::resetAll();
  platform::testing::VirtualClockScope clock;
  sim::WebServiceStandIn standIn;
  // The fault covers two requests, one for each of the sends below.
  standIn.addFault("/force-update", sim::WebServiceStandIn::Fault::held().repeating(2));
  auto client = HttpClient::create();
  auto queue = DispatchQueue::create("net.timeout.answers");

  // Returns at once. The completion writes through the references later, so the caller's variables
  // must live until the clock has run it.
  auto send = [&](double timeout, std::optional<Result<HttpResponse>>& out,
                  std::optional<platform::MonotonicTime>& at) {
    HttpRequest request;
    request.url = standIn.baseURL() + "/force-update";
    request.setValue("application/json", "Content-Type");
    request.timeoutInterval = timeout;
    client->send(request, queue, [&](Result<HttpResponse> r) {
      out = std::move(r);
      at = platform::Clock::monotonicNow();
    });
  };

  std::optional<Result<HttpResponse>> timedOut;
  std::optional<platform::MonotonicTime> timedOutAt;
  send(30.0, timedOut, timedOutAt);
  // Time may run only once the peer really holds the answer; before that the request counts as in
  // flight and keeps the virtual clock still.
  standIn.waitForHeld(1);
  // The bound lies well beyond the 30 second time-out, so a time-out that never comes fails the
  // check instead of hanging the test.
  EXPECT_TRUE(clock->runUntil([&] { return timedOut.has_value(); }, 120.0));
  ASSERT_TRUE(timedOut);
  ASSERT_FALSE(*timedOut);
  EXPECT_EQ(timedOut->error().code(), URLError::timedOut);
  // Virtual time makes the comparison exact: the time-out falls at 30 seconds, with no tolerance
  // for slow machines.
  EXPECT_EQ(*timedOutAt,
            std::chrono::duration_cast<platform::MonotonicTime>(std::chrono::seconds(30)));

  // A held answer that is released before the time-out arrives with no virtual time passing.
  std::optional<Result<HttpResponse>> released;
  std::optional<platform::MonotonicTime> releasedAt;
  auto start = platform::Clock::monotonicNow();
  send(30.0, released, releasedAt);
  // The count includes the first request, so 2 means that the second one is now held too.
  standIn.waitForHeld(2);
  standIn.releaseHeld();
  EXPECT_TRUE(clock->runUntil([&] { return released.has_value(); }, 120.0));
  ASSERT_TRUE(released && *released);
  EXPECT_EQ((*released)->statusCode, 200);
  EXPECT_EQ(*releasedAt, start);
}

TEST(NetTlsTest, TheStandInsAuthorityIsTrustedOnlyAsTheExtraFile) {
  platform::testing::resetAll();
  auto certificates = sim::LoopbackCertificates::make();
  sim::WebServiceStandIn standIn(sim::WebServiceStandIn::Options{
      0, sim::WebServiceStandIn::Tls{certificates.serverCertificatePem,
                                     certificates.serverPrivateKeyPem}});
  // rfind with position 0 looks only at the start of the string, so this checks the prefix; the
  // port after it varies.
  ASSERT_EQ(standIn.baseURL().rfind("https://127.0.0.1:", 0), 0u);
  auto folder = platform::files::makeTemporaryDirectory("net-tls");
  auto authorityFile = folder / "authority.pem";
  ASSERT_TRUE(
      platform::files::writeTextAtomically(authorityFile, certificates.authorityCertificatePem));
  // A second make() gives an authority that did not sign the server's certificate. It shows that
  // naming just any file is not enough.
  auto strangerFile = folder / "stranger.pem";
  ASSERT_TRUE(platform::files::writeTextAtomically(
      strangerFile, sim::LoopbackCertificates::make().authorityCertificatePem));

  auto client = HttpClient::create();
  // The promise is a local taken by reference, which works because get() waits for the completion
  // to fulfil it before the lambda returns.
  auto fetch = [&] {
    std::promise<Result<HttpResponse>> promise;
    HttpRequest request;
    request.url = standIn.baseURL() + "/force-update";
    request.setValue("application/json", "Content-Type");
    client->send(request, DispatchQueue::global(),
                 [&](Result<HttpResponse> r) { promise.set_value(std::move(r)); });
    return promise.get_future().get();
  };

  auto refused = fetch();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), URLError::serverCertificateUntrusted);

  // The client is not created anew between the fetches, so a changed setting has to take effect on
  // its next request.
  NetworkSettings::setExtraTrustedCAFile(strangerFile.string());
  auto stranger = fetch();
  ASSERT_FALSE(stranger);
  EXPECT_EQ(stranger.error().code(), URLError::serverCertificateUntrusted);

  NetworkSettings::setExtraTrustedCAFile(authorityFile.string());
  auto accepted = fetch();
  ASSERT_TRUE(accepted) << accepted.error().description();
  EXPECT_EQ(accepted->statusCode, 200);

  // The fetch before this succeeded, so neither an open connection nor authorities loaded earlier
  // may carry this one through. Which error comes is left open.
  NetworkSettings::setExtraTrustedCAFile((folder / "missing.pem").string());
  EXPECT_FALSE(fetch());
  // The setting is dropped before the folder is deleted, so it does not go on naming a file that
  // is gone.
  platform::testing::resetAll();
  std::filesystem::remove_all(folder);
}

TEST(NetReachabilityTest, TestsSetTheAnswerAndTheCreation) {
  platform::testing::resetAll();
  using Status = NetworkReachabilityManager::Status;
  ASSERT_TRUE(NetworkReachabilityManager::create());
  NetworkReachabilityManager::setTestingStatus(Status::notReachable);
  EXPECT_FALSE(NetworkReachabilityManager::create()->isReachable());
  // The cellular status also serves the last check: a machine running the tests is not expected to
  // report it, so seeing it after the reset would mean that the override had survived.
  NetworkReachabilityManager::setTestingStatus(Status::reachableViaCellular);
  EXPECT_TRUE(NetworkReachabilityManager::create()->isReachable());
  NetworkReachabilityManager::setTestingCreationFails(true);
  EXPECT_FALSE(NetworkReachabilityManager::create());
  platform::testing::resetAll();
  ASSERT_TRUE(NetworkReachabilityManager::create());
  Status system = NetworkReachabilityManager::create()->status();
  EXPECT_NE(system, Status::reachableViaCellular);  // the system's answer, whatever it is
}

// A listening monitor hears the status of the moment once, then each change, on its own queue;
// an unchanged answer, a stopped or replaced listener, a destroyed monitor and the next test hear
// nothing, and a report still on its way when listening stops is dropped.
TEST(NetReachabilityTest, AListenerHearsTheStatusOfTheMomentThenEachChange) {
  platform::testing::resetAll();
  using Status = NetworkReachabilityManager::Status;
  auto queue = DispatchQueue::create("reachability-listener");
  std::mutex mutex;
  std::vector<std::pair<char, Status>> heard;
  // The name is copied because the parameter is gone once the outer lambda returns; the mutex and
  // the list are shared by reference and outlive the listeners' reports.
  auto listenerNamed = [&](char name) {
    return [&, name, queue](Status status) {
      EXPECT_TRUE(queue->isCurrent());
      std::lock_guard lock(mutex);
      heard.emplace_back(name, status);
    };
  };
  // The empty block runs after the reports queued before it, so the list is complete when it is
  // read. The lock is taken only afterwards: held during sync, it would block a listener that
  // needs it, and both would wait forever. Emptying the list lets each check see only what is new.
  auto take = [&] {
    queue->sync([] {});
    std::lock_guard lock(mutex);
    return std::exchange(heard, {});
  };
  using Heard = std::vector<std::pair<char, Status>>;

  NetworkReachabilityManager::setTestingStatus(Status::reachableViaEthernetOrWiFi);
  auto monitor = NetworkReachabilityManager::create();
  EXPECT_FALSE(monitor->isListening());
  monitor->startListening(queue, listenerNamed('a'));
  EXPECT_TRUE(monitor->isListening());
  EXPECT_EQ(take(), (Heard{{'a', Status::reachableViaEthernetOrWiFi}}));
  NetworkReachabilityManager::setTestingStatus(Status::reachableViaEthernetOrWiFi);
  EXPECT_EQ(take(), Heard{});
  NetworkReachabilityManager::setTestingStatus(Status::notReachable);
  // Two changes in quick succession must both be reported, in order, and not merged into the
  // latest.
  NetworkReachabilityManager::setTestingStatus(Status::reachableViaCellular);
  EXPECT_EQ(take(), (Heard{{'a', Status::notReachable}, {'a', Status::reachableViaCellular}}));

  // Listening again: only the new listener, which hears the status of the moment.
  monitor->startListening(queue, listenerNamed('b'));
  // Cellular is still the status when 'b' starts, so 'b' hears it first and this change second,
  // while 'a' hears neither.
  NetworkReachabilityManager::setTestingStatus(Status::notReachable);
  EXPECT_EQ(take(), (Heard{{'b', Status::reachableViaCellular}, {'b', Status::notReachable}}));

  monitor->stopListening();
  EXPECT_FALSE(monitor->isListening());
  NetworkReachabilityManager::setTestingStatus(Status::reachableViaCellular);
  EXPECT_EQ(take(), Heard{});

  // A report held up behind other work is dropped once the monitor is gone.
  monitor->startListening(queue, listenerNamed('c'));
  EXPECT_EQ(take(), (Heard{{'c', Status::reachableViaCellular}}));
  std::promise<void> release;
  // Keeps the queue busy so that the next report has to wait behind this block. The future is
  // shared because a plain one can only be moved, and the block may need to be copied.
  queue->async([held = release.get_future().share()] { held.wait(); });
  NetworkReachabilityManager::setTestingStatus(Status::notReachable);
  // The order matters: the report is queued, the monitor goes, and only then is the queue let go.
  // The report therefore finds its monitor gone when its turn comes.
  monitor.reset();
  release.set_value();
  EXPECT_EQ(take(), Heard{});

  // An unknown status is not reported when listening starts; the first known one is.
  NetworkReachabilityManager::setTestingStatus(Status::unknown);
  auto other = NetworkReachabilityManager::create();
  other->startListening(queue, listenerNamed('d'));
  EXPECT_EQ(take(), Heard{});
  NetworkReachabilityManager::setTestingStatus(Status::reachableViaEthernetOrWiFi);
  EXPECT_EQ(take(), (Heard{{'d', Status::reachableViaEthernetOrWiFi}}));

  // The next test's answers reach none of this test's listeners.
  platform::testing::resetAll();
  // The monitor 'other' is still alive and was never stopped, so it is the reset that has to cut
  // its listener off.
  NetworkReachabilityManager::setTestingStatus(Status::notReachable);
  EXPECT_EQ(take(), Heard{});
  platform::testing::resetAll();
}

TEST(NetSettingsTest, TheEnvironmentGivesTheSettingsAndTestsOverrideThem) {
  platform::testing::resetAll();
  ::setenv(NetworkSettings::webServiceURLVariable, "http://127.0.0.1:9", 1);
  ::unsetenv(NetworkSettings::extraCAFileVariable);
  EXPECT_EQ(NetworkSettings::webServiceBaseURL(), "http://127.0.0.1:9");
  EXPECT_FALSE(NetworkSettings::extraTrustedCAFile());
  // A value set by a test goes before the environment, which keeps its own value underneath.
  NetworkSettings::setWebServiceBaseURL("http://127.0.0.1:10");
  EXPECT_EQ(NetworkSettings::webServiceBaseURL(), "http://127.0.0.1:10");
  NetworkSettings::setWebServiceBaseURL("");
  EXPECT_FALSE(NetworkSettings::webServiceBaseURL());
  platform::testing::resetAll();
  // The reset removes only the override, so the environment's address shows again.
  EXPECT_EQ(NetworkSettings::webServiceBaseURL(), "http://127.0.0.1:9");
  ::unsetenv(NetworkSettings::webServiceURLVariable);
  // The variable was removed just above and the change is seen at once, so the environment has to
  // be read on each call and not remembered.
  EXPECT_FALSE(NetworkSettings::webServiceBaseURL());
}

}  // namespace
