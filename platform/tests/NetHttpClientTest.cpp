/*
 * Runs HttpClient against a loopback server and checks both what the server received and what the
 * completion was given. The fixture's send() makes the asynchronous call blocking through a
 * promise, so most tests script the server, send, and then read the answer or the recorded
 * requests. Tests that must act while a request is in flight call client->send themselves, wait
 * until the server has seen the request, and only then cancel it or drop the client. The URL
 * parser is tested at the end without a server.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <string>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URL.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/http/LoopbackHttpServer.h"

using platform::Data;
using platform::DispatchQueue;
using platform::Result;
using namespace platform::net;

namespace {

// The label is taken inside the completion, so it names the queue the completion ran on and not
// the thread that waits for it.
struct Answer {
  Result<HttpResponse> result;
  std::string queueLabel;
};

class NetHttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }

  // Sends the request and waits for its answer; counts the completion's calls.
  Answer send(HttpRequest request, std::shared_ptr<HttpTask>* taskOut = nullptr) {
    // A std::promise can only be moved, so a shared pointer lets the callback be copied. It also
    // keeps the promise alive for a second call that comes after send() has returned.
    auto promise = std::make_shared<std::promise<Answer>>();
    auto future = promise->get_future();
    auto task = client->send(std::move(request), queue, [promise, this](Result<HttpResponse> r) {
      // fetch_add returns the old value, so only the first call sees 0 and fulfils the promise; a
      // second set_value would throw. The counter is not reset here: a test that calls send()
      // again must first set calls to 0, or the promise stays unset and future.get() waits
      // forever.
      if (calls.fetch_add(1) == 0)
        promise->set_value(Answer{std::move(r), DispatchQueue::currentLabel()});
    });
    if (taskOut)
      *taskOut = task;
    return future.get();
  }

  HttpRequest request(std::string path, std::string method = "GET") {
    HttpRequest r;
    r.method = std::move(method);
    r.url = server.baseURL() + path;
    return r;
  }

  // Members are destroyed in reverse order, so the queue and the client go before the server they
  // talk to.
  sim::LoopbackHttpServer server;
  std::shared_ptr<HttpClient> client = HttpClient::create();
  std::shared_ptr<DispatchQueue> queue = DispatchQueue::create("net.test.answers");
  std::atomic<int> calls{0};
};

TEST_F(NetHttpClientTest, PostCarriesMethodHeadersAndBodyAndAnswersOnTheGivenQueue) {
  server.enqueue({201, R"({"ok":true})", "application/json", {{"X-Reply", "yes"}}});
  HttpRequest r = request("/items/7?x=1", "POST");
  r.setValue("application/json; charset=utf-8", "Content-Type");
  r.setValue("first", "X-Token");
  r.setValue("second", "x-token");  // replaces, whatever the case
  r.body = Data::fromString(R"({"a":1})");

  Answer answer = send(r);

  ASSERT_TRUE(answer.result) << answer.result.error().description();
  EXPECT_EQ(answer.queueLabel, "net.test.answers");
  EXPECT_EQ(answer.result->statusCode, 201);
  EXPECT_EQ(answer.result->bodyText(), R"({"ok":true})");
  EXPECT_EQ(answer.result->value("x-reply"), "yes");
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/items/7");
  EXPECT_EQ(seen[0].query, "x=1");
  EXPECT_EQ(seen[0].header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(seen[0].header("X-Token"), "second");
  // With "Expect: 100-continue" a client may hold its body back until an interim answer comes, so
  // the header must not be added.
  EXPECT_FALSE(seen[0].header("Expect"));
  EXPECT_EQ(seen[0].body, R"({"a":1})");
}

TEST_F(NetHttpClientTest, EveryStatusIsAResponseAndValidationTurnsUnwantedOnesIntoErrors) {
  struct Case {
    int status;
    bool valid;
  };
  for (Case c :
       {Case{200, true}, Case{204, true}, Case{301, false}, Case{404, false}, Case{500, false}}) {
    SCOPED_TRACE(c.status);
    server.enqueue(sim::ScriptedResponse::withStatus(c.status, c.status == 204 ? "" : "body"));
    // send() fulfils its promise only when the counter starts at 0, so each round has to clear it.
    calls = 0;
    Answer answer = send(request("/status", "PUT"));
    ASSERT_TRUE(answer.result);
    EXPECT_EQ(answer.result->statusCode, c.status);
    // The same answer is a success for send() and may still be an error here: a 404 arrives as a
    // response, and validation turns it into an error whose code is 404. A 301 also arrives as it
    // is and counts as unwanted.
    auto validated = HttpResponse::validateStatus(answer.result);
    EXPECT_EQ(validated.has_value(), c.valid);
    if (!c.valid) {
      EXPECT_EQ(validated.error().domain(), HTTPStatusErrorDomain);
      EXPECT_EQ(validated.error().code(), c.status);
    }
  }
  EXPECT_EQ(server.requests().back().method, "PUT");
}

TEST_F(NetHttpClientTest, TransportFailuresAreURLErrors) {
  int closedPort;
  {
    // The inner server is destroyed at the closing brace, so closedPort names a port whose
    // listener is gone.
    sim::LoopbackHttpServer gone;
    closedPort = gone.port();
  }
  // One scripted answer is enough because only the first case reaches this server; that case must
  // stay first.
  server.enqueue(sim::ScriptedResponse::dropped());
  struct Case {
    std::string name;
    std::string url;
    int64_t code;
  };
  // The ftp URL has a host and fails for its scheme, while the file URL, whose host part is empty,
  // is expected to count as malformed.
  std::vector<Case> cases = {
      {"dropped connection", server.baseURL() + "/drop", URLError::networkConnectionLost},
      {"nobody listening", "http://127.0.0.1:" + std::to_string(closedPort) + "/",
       URLError::cannotConnectToHost},
      {"not a URL", "not a url", URLError::badURL},
      {"blank inside", "http://127.0.0.1/a b", URLError::badURL},
      {"other scheme", "ftp://127.0.0.1/file", URLError::unsupportedURL},
      {"file scheme", "file:///etc/passwd", URLError::badURL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest r;
    r.url = c.url;
    calls = 0;
    Answer answer = send(r);
    ASSERT_FALSE(answer.result);
    EXPECT_EQ(answer.result.error().domain(), URLErrorDomain);
    EXPECT_EQ(answer.result.error().code(), c.code);
    EXPECT_EQ(answer.queueLabel, "net.test.answers");
  }
}

// An answer is held only up to the request's limit, whatever its status: a longer body ends the
// request with a clear error, and a header line too long to hold is no "unknown" failure.
TEST_F(NetHttpClientTest, AnswersBeyondWhatIsHeldAreClearErrors) {
  struct Case {
    const char* name;
    size_t limit;
    sim::ScriptedResponse answer;
    int64_t code;  // 0: answered
  };
  const size_t defaultLimit = HttpRequest::kDefaultMaximumBodySize;
  // The limit is inclusive: with 4096, a body of 4096 bytes is delivered whole and one of 4097
  // fails. In the first case the size error takes the place of the 500 status.
  const Case cases[] = {
      {"default limit, error status", defaultLimit,
       sim::ScriptedResponse::withStatus(500, std::string(defaultLimit + 1, 'x')),
       URLError::dataLengthExceedsMaximum},
      {"at the limit", 4096, sim::ScriptedResponse::withStatus(200, std::string(4096, 'x')), 0},
      {"a byte over a raised limit", 4096,
       sim::ScriptedResponse::withStatus(200, std::string(4097, 'x')),
       URLError::dataLengthExceedsMaximum},
      {"header line of 200 KB", defaultLimit,
       sim::ScriptedResponse{200, "{}", "application/json", {{"X-Big", std::string(200000, 'h')}}},
       URLError::cannotParseResponse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue(c.answer);
    HttpRequest r = request("/big");
    r.maximumBodySize = c.limit;
    calls = 0;
    Answer answer = send(r);
    if (c.code == 0) {
      ASSERT_TRUE(answer.result) << answer.result.error().description();
      EXPECT_EQ(answer.result->body.size(), c.limit);
      continue;
    }
    ASSERT_FALSE(answer.result);
    EXPECT_EQ(answer.result.error().domain(), URLErrorDomain);
    EXPECT_EQ(answer.result.error().code(), c.code) << answer.result.error().description();
  }
}

TEST_F(NetHttpClientTest, HeaderFieldsThatWouldSplitTheRequestAreRefusedUnsent) {
  HttpRequest r = request("/h");
  // Written out as it stands, the CR LF would end the X-Value line and make X-Injected a header of
  // its own. The refusal comes through the completion, and the server's count of 0 shows that
  // nothing was sent.
  r.setValue("a\r\nX-Injected: 1", "X-Value");
  Answer answer = send(r);
  ASSERT_FALSE(answer.result);
  EXPECT_EQ(answer.result.error().domain(), URLErrorDomain);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(NetHttpClientTest, CancelEndsAHeldRequestOnceWithCancelled) {
  server.enqueue(sim::ScriptedResponse::held());
  // The test keeps its own promise and counter because it has to cancel between sending and
  // waiting. The fixture's counter stays at 0, which the later send() relies on.
  auto promise = std::make_shared<std::promise<Result<HttpResponse>>>();
  auto cancelledCalls = std::make_shared<std::atomic<int>>(0);
  auto task =
      client->send(request("/slow"), queue, [promise, cancelledCalls](Result<HttpResponse> r) {
        if (cancelledCalls->fetch_add(1) == 0)
          promise->set_value(std::move(r));
      });
  // Without this wait the cancel could come before the request has reached the server, and the
  // test would not cover one in flight.
  server.waitForRequests(1);
  task->cancel();
  task->cancel();
  auto result = promise->get_future().get();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code(), URLError::cancelled);
  EXPECT_TRUE(task->isCancelled());
  // The held answer is let go only after the cancel, so it gets a chance to reach a request that
  // has already ended.
  server.releaseHeld();
  // A later request still goes through, and the cancelled one never answered twice.
  Answer answer = send(request("/after"));
  ASSERT_TRUE(answer.result);
  EXPECT_EQ(cancelledCalls->load(), 1);
}

TEST_F(NetHttpClientTest, ARequestThatOutlastsItsTimeOutFailsWithTimedOut) {
  server.enqueue(sim::ScriptedResponse::held());
  HttpRequest r = request("/never");
  r.timeoutInterval = 0.05;
  Answer answer = send(r);
  // Done before the assertions, because a failing ASSERT returns from the test at once and would
  // leave the answer held.
  server.releaseHeld();
  ASSERT_FALSE(answer.result);
  EXPECT_EQ(answer.result.error().code(), URLError::timedOut);
}

TEST_F(NetHttpClientTest, AClientThatGoesAwayAnswersWhatIsInFlight) {
  server.enqueue(sim::ScriptedResponse::held());
  auto promise = std::make_shared<std::promise<Result<HttpResponse>>>();
  client->send(request("/held"), queue,
               [promise](Result<HttpResponse> r) { promise->set_value(std::move(r)); });
  server.waitForRequests(1);
  // The server still holds its answer here, so the completion has to be called because the client
  // goes away.
  client.reset();
  auto result = promise->get_future().get();
  server.releaseHeld();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code(), URLError::cancelled);
}

TEST_F(NetHttpClientTest, VirtualTimeStandsStillWhileARequestIsInFlight) {
  platform::testing::VirtualClockScope clock;
  std::atomic<bool> timerFired{false};
  std::optional<platform::MonotonicTime> answeredAt;
  // This timer would pull virtual time to 5 seconds if the clock ignored the open request. The
  // answer must instead be stamped 0, and the timer fires afterwards in the same runUntilIdle.
  queue->asyncAfter(5.0, [&] { timerFired = true; });
  client->send(request("/ping"), queue, [&](Result<HttpResponse> r) {
    EXPECT_TRUE(r);
    answeredAt = platform::Clock::monotonicNow();
  });
  clock->runUntilIdle();
  ASSERT_TRUE(answeredAt);
  EXPECT_EQ(*answeredAt, platform::MonotonicTime(0));
  EXPECT_TRUE(timerFired);
}

TEST(NetURLTest, PartsAndLoopback) {
  // Scheme and host come back in lower case.
  auto url = URL::parse("HTTPS://Example.ORG:8443/a/b?q=1");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme(), "https");
  EXPECT_EQ(url->host(), "example.org");
  EXPECT_EQ(url->port(), 8443);
  EXPECT_EQ(url->path(), "/a/b");
  EXPECT_FALSE(url->isLoopback());
  for (const char* loop : {"http://127.0.0.1:80/x", "http://localhost/", "http://[::1]:9/"}) {
    SCOPED_TRACE(loop);
    auto parsed = URL::parse(loop);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->isLoopback());
  }
  for (const char* bad : {"", "nohost", "http://", "https://exa mple.org/", "http://x/\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(URL::parse(bad));
  }
  // The host only begins like a loopback address; comparing prefixes would wrongly accept it.
  auto tricky = URL::parse("http://127.0.0.1.evil.example/");
  ASSERT_TRUE(tricky);
  EXPECT_FALSE(tricky->isLoopback());
}

}  // namespace
