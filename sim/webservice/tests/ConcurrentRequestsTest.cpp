// Many clients at once against the stand-ins, each request on its own connection (so on its own
// server thread): every answer is the one its request asked for, and the journal, the record store
// and the counters hold every request once. The sanitizer builds run this to see the state the
// server threads share.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/DispatchGroup.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"
#include "sim/http/LoopbackHttpServer.h"
#include "sim/webservice/WebServiceStandIn.h"

namespace {

using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;

constexpr int kClients = 8;
constexpr int kRequestsPerClient = 12;
constexpr const char* kEmail = "pat.jones@example.org";

// Runs `work(client, index)` for every request of every client, the clients on their own threads.
template <typename Work>
void fromManyClients(Work work) {
  std::vector<std::thread> clients;
  for (int client = 0; client < kClients; ++client)
    clients.emplace_back([&work, client] {
      for (int index = 0; index < kRequestsPerClient; ++index)
        work(client, index);
    });
  for (auto& thread : clients)
    thread.join();
}

std::optional<Dictionary> dictionaryOf(const std::string& text) {
  auto parsed = platform::Json::parse(text);
  if (!parsed || !parsed->isDictionary())
    return std::nullopt;
  return *parsed->asDictionary();
}

TEST(WebServiceStandInConcurrencyTest, RequestsOnManyThreadsEachGetTheirOwnAnswer) {
  WebServiceStandIn standIn;
  standIn.addUser(kEmail, "secret-pass");
  const std::string token = standIn.issueTokens(kEmail).accessToken;
  const std::string host = "127.0.0.1";

  // Each client stores its own readings, sends their files, reads them back and signs in.
  std::atomic<int> failures{0};
  fromManyClients([&](int client, int index) {
    httplib::Client http(host, standIn.port());
    const int64_t date = 1700000000000 + client * 1000000 + index;
    const std::string uuid = "ecg-" + std::to_string(client) + "-" + std::to_string(index);
    auto post = [&](const std::string& path, const Dictionary& body) {
      std::string text = *platform::Json::serialize(Value(body));
      httplib::Headers headers{{"Checksum", WebServiceStandIn::checksumOf(text)},
                               {"Authorization", token}};
      return http.Post(path, headers, text, "application/json");
    };
    auto reading =
        post("/v2/sync/ekg-readings",
             Dictionary{{"measurements", platform::Array{Value(Dictionary{
                                             {"uuid", uuid}, {"measurementDate", date}})}}});
    auto files = post("/ekg-doc", Dictionary{{"measurementDate", date},
                                             {"jkwFile", std::string(512, 'a' + client)},
                                             {"ekgImage", uuid}});
    auto login = post("/login", Dictionary{{"emailAddress", kEmail}, {"password", "secret-pass"}});
    if (!reading || reading->status != 200 || !files || files->status != 200 || !login ||
        login->status != 200) {
      ++failures;
      return;
    }
    // The files answer describes this client's reading, not another's.
    auto answer = dictionaryOf(files->body);
    if (!answer || (*answer)["data"]["uuid"].stringOr("") != uuid ||
        (*answer)["data"]["jkwFile"]["key"].stringOr("") != uuid + "-jkwFile")
      ++failures;
  });
  EXPECT_EQ(failures.load(), 0);

  const size_t total = size_t{kClients} * kRequestsPerClient;
  EXPECT_EQ(standIn.requestCount(), 3 * total);
  EXPECT_EQ(standIn.journal().size(), 3 * total);
  auto stored = standIn.records(kEmail, "/v2/sync/ekg-readings");
  ASSERT_EQ(stored.size(), total);
  std::set<std::string> withFiles;
  for (const auto& record : stored)
    if (record["jkwFile"].isDictionary())
      withFiles.insert(record["uuid"].stringOr(""));
  EXPECT_EQ(withFiles.size(), total);
}

// A phone that restores years of recordings asks for hundreds of files at once, each on a
// connection of its own: every one of them is answered, none refused while the server is busy.
TEST(WebServiceStandInConcurrencyTest, ABurstOfConnectionsIsAnsweredInFull) {
  constexpr int kFiles = 400;
  WebServiceStandIn standIn;
  const std::string content(27000, 'z');
  for (int i = 0; i < kFiles; ++i)
    standIn.setPicture("/files/recording-" + std::to_string(i), content);
  auto client = platform::net::HttpClient::create();
  auto group = std::make_shared<platform::DispatchGroup>();
  std::mutex mutex;
  std::vector<std::string> failures;
  std::atomic<int> answered{0};
  for (int i = 0; i < kFiles; ++i) {
    platform::net::HttpRequest request;
    request.url = standIn.pictureURL("/files/recording-" + std::to_string(i));
    group->enter();
    client->send(
        std::move(request), nullptr,
        [&, group](platform::Result<platform::net::HttpResponse> result) {
          if (result && result->statusCode == 200 && result->body.size() == content.size()) {
            ++answered;
          } else {
            std::lock_guard lock(mutex);
            failures.push_back(result ? std::to_string(result->statusCode)
                                      : result.error().localizedDescription());
          }
          group->leave();
        });
  }
  group->wait();
  EXPECT_EQ(answered.load(), kFiles);
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_EQ(standIn.requestCount(), size_t{kFiles});
}

TEST(LoopbackHttpServerConcurrencyTest, ScriptedAnswersGoOnceEachAcrossThreads) {
  sim::LoopbackHttpServer server;
  const size_t total = size_t{kClients} * kRequestsPerClient;
  for (size_t i = 0; i < total; ++i)
    server.enqueue(sim::ScriptedResponse::withStatus(200, "{\"n\":" + std::to_string(i) + "}"));
  server.setDefaultResponse(sim::ScriptedResponse::withStatus(500));

  std::mutex mutex;
  std::multiset<std::string> bodies;
  std::atomic<int> failures{0};
  fromManyClients([&](int client, int index) {
    httplib::Client http("127.0.0.1", server.port());
    auto result = http.Post("/upload/" + std::to_string(client),
                            std::string(256, static_cast<char>('a' + index)), "text/plain");
    if (!result || result->status != 200) {
      ++failures;
      return;
    }
    std::lock_guard lock(mutex);
    bodies.insert(result->body);
  });
  EXPECT_EQ(failures.load(), 0);
  // Every scripted answer went to exactly one request.
  EXPECT_EQ(bodies.size(), total);
  EXPECT_EQ(std::set<std::string>(bodies.begin(), bodies.end()).size(), total);
  server.waitForRequests(total);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), total);
  for (const auto& request : requests)
    EXPECT_EQ(request.body.size(), 256u);
}

}  // namespace
