/*
 * Sends HTTP requests through libcurl, with one worker thread per client that alone drives the
 * transfers. send() puts a Transfer into a pending list under the engine's mutex and wakes the
 * worker, which prepares it, runs it and hands the result to the request's queue. Cancels and
 * time-outs take the same road, as entries in a second list. While a request runs it holds an
 * ExternalWork token; once the connection's local port is known the token moves to a registry,
 * where a simulated peer in this process can drop and renew it.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dispatch/ExternalWork.h"
#include "platform/dispatch/Timer.h"
#include "platform/net/LoopbackPeer.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/URL.h"

namespace platform::net {

namespace {

// Clients may be created on several threads at once; call_once runs the global set-up a single
// time and makes the others wait until it is done.
void initialiseCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Error urlError(int64_t code, std::string description) {
  return Error::withDescription(URLErrorDomain, code, std::move(description));
}

// Maps a failed transfer's result to the URLError codes callers see. A body over the limit does
// not get this far: run() recognises it first, since onBody's refusal arrives as the general
// CURLE_WRITE_ERROR.
int64_t codeOfCurlResult(CURLcode result) {
  switch (result) {
    case CURLE_OPERATION_TIMEDOUT:
      return URLError::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return URLError::cannotFindHost;
    case CURLE_COULDNT_CONNECT:
      return URLError::cannotConnectToHost;
    case CURLE_URL_MALFORMAT:
      return URLError::badURL;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return URLError::unsupportedURL;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return URLError::serverCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
      return URLError::secureConnectionFailed;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return URLError::networkConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_RANGE_ERROR:
      return URLError::badServerResponse;
    case CURLE_FILESIZE_EXCEEDED:
      return URLError::dataLengthExceedsMaximum;
    case CURLE_BAD_CONTENT_ENCODING:
      return URLError::cannotDecodeContentData;
    // libcurl refuses a header line or an answer part it cannot hold with "out of memory".
    case CURLE_OUT_OF_MEMORY:
    case CURLE_READ_ERROR:
    case CURLE_WRITE_ERROR:
      return URLError::cannotParseResponse;
    case CURLE_TOO_MANY_REDIRECTS:
      return URLError::badServerResponse;
    case CURLE_SEND_FAIL_REWIND:
    case CURLE_ABORTED_BY_CALLBACK:
      return URLError::networkConnectionLost;
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return URLError::secureConnectionFailed;
    case CURLE_INTERFACE_FAILED:
    case CURLE_FAILED_INIT:
      return URLError::cannotConnectToHost;
    default:
      return URLError::unknown;
  }
}

// Accepts the characters HTTP allows in methods and field names: "X-Id" passes, "X Id" and the
// empty string do not. The unsigned char parameter matters, as isalnum is undefined for negative
// values.
bool isToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

// A carriage return or line feed would end the line and start another field, and a zero byte would
// cut the string short when it goes to libcurl as a C string. An empty value passes.
bool isFieldValue(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](unsigned char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// The running-work tokens of requests whose connection is known, by the connection's local port,
// so that a simulated peer in this process can say that it holds an answer (loopbackpeer).
// A held request's token is dropped; its release makes a new one.
class PeerHoldRegistry {
 public:
  // Allocated once and never destroyed, so worker threads can still use it while the process
  // exits.
  static PeerHoldRegistry& shared() {
    static auto* registry = new PeerHoldRegistry();
    return *registry;
  }

  // Puts the token under the port, replacing a stale entry. The old token is declared before the
  // lock and so is destroyed after the mutex is released.
  void adopt(int port, std::shared_ptr<ExternalWork> work) {
    std::shared_ptr<ExternalWork> replaced;
    std::lock_guard lock(mutex_);
    replaced = std::exchange(entries_[port], std::move(work));
  }
  // Takes the entry out and returns its token. The result is null both for an unknown port and for
  // a request that is held at the moment.
  std::shared_ptr<ExternalWork> reclaim(int port) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(port);
    if (it == entries_.end())
      return nullptr;
    auto work = std::move(it->second);
    entries_.erase(it);
    return work;
  }
  // Leaves the entry in place with a null token; that null is what marks the request as held, and
  // release() looks for it.
  void hold(int port) {
    std::shared_ptr<ExternalWork> dropped;  // ends outside the lock
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(port); it != entries_.end())
      dropped = std::move(it->second);
  }
  // Begins new work only for a held entry. An unknown port, or a second release, changes nothing,
  // so a finished request cannot get a token that nobody ends.
  void release(int port) {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(port); it != entries_.end() && !it->second)
      it->second = ExternalWork::begin();
  }

 private:
  std::mutex mutex_;
  std::map<int, std::shared_ptr<ExternalWork>> entries_;
};

}  // namespace

namespace loopbackpeer {

void holdAnswer(int clientPort) {
  PeerHoldRegistry::shared().hold(clientPort);
}

void releaseAnswer(int clientPort) {
  PeerHoldRegistry::shared().release(clientPort);
}

}  // namespace loopbackpeer

// One request from send() to its answer. libcurl keeps raw pointers to this object and to its
// request body, header list and error buffer, so it lives on the heap, changes hands only by
// unique_ptr, and must outlast its easy handle.
struct Transfer {
  uint64_t identifier = 0;
  HttpRequest request;
  std::shared_ptr<DispatchQueue> queue;
  HttpClient::Completion completion;
  std::shared_ptr<ExternalWork> work;
  // The time-out on platform::Clock; invalidated when the transfer ends.
  std::shared_ptr<Timer> timer;
  // The local port of the connection, once known (the token then sits in PeerHoldRegistry).
  std::optional<int> localPort;
  std::string extraCAFile;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Set when the body went past request.maximumBodySize.
  bool bodyTooLarge = false;

  // The easy handle goes first because it still refers to the header list.
  ~Transfer() {
    if (easy)
      curl_easy_cleanup(easy);
    if (headerList)
      curl_slist_free_all(headerList);
  }

  // Hands the answer to the queue; the transfer is done afterwards.
  void finish(Result<HttpResponse> result) {
    if (timer)
      timer->invalidate();
    // Once a port is known the token is in the registry. Taking it back also clears the port for
    // the next connection that uses it; a held request yields null, and then there is nothing to
    // end.
    if (localPort)
      work = PeerHoldRegistry::shared().reclaim(*localPort);
    if (completion) {
      // Moving the completion out and clearing it means a second finish() would not call it again.
      auto done = std::move(completion);
      completion = nullptr;
      queue->async([done = std::move(done), result = std::move(result)]() mutable {
        done(std::move(result));
      });
    }
    // The work ends only after the answer is on the queue, so there is no gap in which neither
    // stands for the request.
    if (work)
      work->end();
  }

  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    auto& bytes = self->response.body.vector();
    // Written as a subtraction so that a huge limit cannot overflow. It cannot go below zero, as
    // the body never grows past the limit: with a limit of 10 and 8 bytes held, 2 more are taken
    // and 3 are refused.
    if (size * count > self->request.maximumBodySize - bytes.size()) {
      self->bodyTooLarge = true;
      return CURL_WRITEFUNC_ERROR;
    }
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(data),
                 reinterpret_cast<uint8_t*>(data) + size * count);
    return size * count;
  }

  // libcurl passes one whole line per call. "Content-Type: text/html" is stored as the name
  // "Content-Type" and the value "text/html"; repeated fields are kept as separate entries in
  // order of arrival, and a line without a colon is skipped.
  static size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
      line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      // A new response begins (after an interim one such as 100 Continue).
      self->response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
      self->response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return size * count;
  }

  // Called for each attempt once its connection is made or reused, before the request is sent.
  static int onPrerequest(void* user, char*, char*, int, int localPort) {
    auto* self = static_cast<Transfer*>(user);
    // A retry may use another connection. The token then moves from the old port to the new one,
    // and if it was held there, new work begins. This runs before the request is sent, so the peer
    // finds the entry by the time it has something to hold.
    if (self->localPort != localPort) {
      auto token = self->localPort ? PeerHoldRegistry::shared().reclaim(*self->localPort)
                                   : std::move(self->work);
      self->localPort = localPort;
      PeerHoldRegistry::shared().adopt(localPort, token ? token : ExternalWork::begin());
    }
    return CURL_PREREQFUNC_OK;
  }

  // Adds the extra trusted certificate authorities to those libcurl loaded.
  static CURLcode onSslContext(CURL*, void* context, void* user) {
    auto* self = static_cast<Transfer*>(user);
    // The store already has the authorities libcurl loaded, and the file is added to them. If it
    // cannot be read the connection fails, reported as an untrusted server certificate, instead of
    // going on without it.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(context));
    if (!store || X509_STORE_load_file(store, self->extraCAFile.c_str()) != 1)
      return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
  }

  // Prepares the easy handle; an error when the request cannot be sent at all.
  std::optional<Error> prepare() {
    // All checks come before the easy handle is created, so a bad request fails without any
    // network use. The error still reaches the caller through the completion, because prepare()
    // runs on the worker.
    auto url = URL::parse(request.url);
    if (!url)
      return urlError(URLError::badURL, "The URL is not valid.");
    if (url->scheme() != "http" && url->scheme() != "https")
      return urlError(URLError::unsupportedURL, "Only http and https are supported.");
    if (!isToken(request.method))
      return urlError(URLError::unknown, "The request method is not valid.");
    for (const auto& [name, value] : request.headers)
      if (!isToken(name) || !isFieldValue(value))
        return urlError(URLError::unknown, "A header field of the request is not valid.");

    easy = curl_easy_init();
    if (!easy)
      return urlError(URLError::unknown, "The request could not be created.");
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed; the 3xx answer itself goes to the caller with its headers.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for time-outs, which is needed in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // A body announced longer than allowed is refused before it is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<size_t>(
                         request.maximumBodySize, std::numeric_limits<curl_off_t>::max())));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Transfer::onPrerequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    if (url->scheme() == "https") {
      if (auto extra = NetworkSettings::extraTrustedCAFile()) {
        extraCAFile = *extra;
        // The cached store of the client must not keep the extra authorities for later requests.
        curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Transfer::onSslContext);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
      }
    }

    // The method decides how libcurl frames the request. A GET with a body goes through the last
    // branch: the custom method keeps the word GET while the post fields supply the body.
    const std::string& method = request.method;
    if (method == "HEAD") {
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && request.body.empty()) {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
      if (method == "POST")
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
      else
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
      // POST, PUT and PATCH announce a length of 0 even when empty, while an empty DELETE sends no
      // body at all. libcurl does not copy the bytes, so request.body must stay unchanged until
      // the transfer ends.
      if (!request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.bytes());
      }
    }

    for (const auto& [name, value] : request.headers) {
      // "Name;" sends a field with an empty value; "Name:" would drop it.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      headerList = curl_slist_append(headerList, line.c_str());
    }
    // An empty "Expect:" stops libcurl from asking for 100 Continue and waiting for it before a
    // larger body is sent.
    headerList = curl_slist_append(headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    return std::nullopt;
  }
};

// State shared between the client's callers and its worker. The mutex guards stopping, pending and
// cancels; the two counters are atomic, and the map of active transfers is local to run(), so it
// needs no lock.
struct HttpClient::Engine {
  std::mutex mutex;
  CURLM* multi = nullptr;
  std::thread worker;
  bool stopping = false;
  std::deque<std::unique_ptr<Transfer>> pending;
  // Requests to end early: identifier, the URLError code to end them with, and running work that
  // lasts until the worker has handled it (so a virtual clock waits for the answer it makes).
  struct Cancel {
    uint64_t identifier;
    int64_t code;
    std::shared_ptr<ExternalWork> work;
  };
  std::vector<Cancel> cancels;
  std::atomic<uint64_t> nextIdentifier{1};
  std::atomic<size_t> inFlight{0};

  // curl_multi_wakeup is the one multi function that may be called from another thread while the
  // worker polls.
  void wake() { curl_multi_wakeup(multi); }

  // Each transfer taken from send() ends here exactly once, which keeps inFlight matched with the
  // increment there.
  void complete(std::unique_ptr<Transfer> transfer, Result<HttpResponse> result) {
    transfer->finish(std::move(result));
    inFlight.fetch_sub(1);
  }

  void run() {
    std::map<uint64_t, std::unique_ptr<Transfer>> active;
    for (;;) {
      std::deque<std::unique_ptr<Transfer>> added;
      std::vector<Cancel> cancelled;
      bool stop;
      {
        // Both lists are taken under one lock and worked through outside it, so callers do not
        // wait for libcurl. A cancel made through the task that send() returned therefore never
        // arrives ahead of its request.
        std::lock_guard lock(mutex);
        added.swap(pending);
        cancelled.swap(cancels);
        stop = stopping;
      }
      for (auto& transfer : added) {
        if (auto error = transfer->prepare()) {
          complete(std::move(transfer), fail(*error));
          continue;
        }
        if (curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
          complete(std::move(transfer),
                   fail(urlError(URLError::unknown, "The request could not be started.")));
          continue;
        }
        uint64_t id = transfer->identifier;
        active.emplace(id, std::move(transfer));
      }
      // Newly added requests have joined the active ones by now, so they are answered as cancelled
      // too. Each handle leaves the multi handle before its transfer frees it.
      if (stop) {
        for (auto& [id, transfer] : active) {
          curl_multi_remove_handle(multi, transfer->easy);
          complete(std::move(transfer), fail(urlError(URLError::cancelled, "cancelled")));
        }
        return;
      }
      // Runs after the additions and before curl_multi_perform, so a request added and cancelled
      // in the same pass ends without opening a connection. An identifier that is no longer active
      // has had its answer already and is skipped.
      for (const Cancel& cancel : cancelled) {
        int64_t code = cancel.code;
        auto it = active.find(cancel.identifier);
        if (it == active.end())
          continue;
        curl_multi_remove_handle(multi, it->second->easy);
        complete(std::move(it->second),
                 fail(code == URLError::timedOut ? urlError(code, "The request timed out.")
                                                 : urlError(URLError::cancelled, "cancelled")));
        active.erase(it);
      }

      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
          continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        // The result is copied first, because removing the handle makes the message invalid.
        CURLcode code = message->data.result;
        curl_multi_remove_handle(multi, message->easy_handle);
        if (!raw)
          continue;
        auto it = active.find(raw->identifier);
        if (it == active.end())
          continue;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active.erase(it);
        // The limit shows up in two ways: libcurl refuses a body announced as too long, or onBody
        // stops one that grows too long. Both give the same error.
        if (code == CURLE_FILESIZE_EXCEEDED || (code != CURLE_OK && transfer->bodyTooLarge)) {
          std::string text = "The answer's body is longer than the " +
                             std::to_string(transfer->request.maximumBodySize) + " bytes allowed.";
          complete(std::move(transfer), fail(urlError(URLError::dataLengthExceedsMaximum, text)));
          continue;
        }
        if (code != CURLE_OK) {
          // libcurl does not fill the buffer for each failure; the general text for the code
          // stands in when it is empty.
          std::string text = transfer->errorBuffer[0] ? std::string(transfer->errorBuffer)
                                                      : std::string(curl_easy_strerror(code));
          complete(std::move(transfer), fail(urlError(codeOfCurlResult(code), text)));
          continue;
        }
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        transfer->response.statusCode = status;
        // Any status, 404 or 500 included, counts as success here. The response is moved out in a
        // step of its own because the next call gives the transfer away.
        HttpResponse response = std::move(transfer->response);
        complete(std::move(transfer), std::move(response));
      }
      // Waits for socket activity, libcurl's own timers or a wake-up from send/cancel/stop.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }
};

// The shared client is never destroyed, so its worker is not joined during process exit.
std::shared_ptr<HttpClient> HttpClient::shared() {
  static auto* client = new std::shared_ptr<HttpClient>(create());
  return *client;
}

std::shared_ptr<HttpClient> HttpClient::create() {
  return std::shared_ptr<HttpClient>(new HttpClient());
}

HttpClient::HttpClient() : engine_(std::make_unique<Engine>()) {
  initialiseCurl();
  // The multi handle must exist before the thread starts, since run() uses it at once.
  engine_->multi = curl_multi_init();
  engine_->worker = std::thread([engine = engine_.get()] { engine->run(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(engine_->mutex);
    engine_->stopping = true;
  }
  engine_->wake();
  if (engine_->worker.joinable()) {
    if (engine_->worker.get_id() == std::this_thread::get_id())
      engine_->worker.detach();
    else
      engine_->worker.join();
  }
  // Requests handed in while the worker stopped are still answered.
  for (auto& transfer : engine_->pending)
    engine_->complete(std::move(transfer), fail(urlError(URLError::cancelled, "cancelled")));
  curl_multi_cleanup(engine_->multi);
}

// Returns at once; the completion runs later on the given queue, or on the global one when none is
// given. The client must be owned by a shared_ptr, as create() arranges, for the task and the
// timer to reach it through their weak pointers.
std::shared_ptr<HttpTask> HttpClient::send(HttpRequest request,
                                           std::shared_ptr<DispatchQueue> queue,
                                           Completion completion) {
  uint64_t id = engine_->nextIdentifier.fetch_add(1);
  auto task = std::make_shared<HttpTask>(id, weak_from_this());
  auto transfer = std::make_unique<Transfer>();
  transfer->identifier = id;
  transfer->request = std::move(request);
  transfer->queue = queue ? std::move(queue) : DispatchQueue::global();
  transfer->completion = std::move(completion);
  // Work begins on the caller's thread, so the request counts as running before the worker has
  // seen it.
  transfer->work = ExternalWork::begin();
  // Zero or a negative interval means no time-out. The timer holds the client only weakly, so a
  // waiting time-out does not keep it alive, and it ends the request through cancel() like any
  // other caller.
  if (transfer->request.timeoutInterval > 0) {
    transfer->timer =
        Timer::scheduledTimer(transfer->request.timeoutInterval, false, DispatchQueue::global(),
                              [weak = weak_from_this(), id](Timer&) {
                                if (auto client = weak.lock())
                                  client->cancel(id, URLError::timedOut);
                              });
  }
  // Counted before the worker can see the transfer; otherwise a quick failure could lower the
  // count below zero.
  engine_->inFlight.fetch_add(1);
  {
    std::lock_guard lock(engine_->mutex);
    engine_->pending.push_back(std::move(transfer));
  }
  engine_->wake();
  return task;
}

size_t HttpClient::inFlightCount() const {
  return engine_->inFlight.load();
}

// Only notes the wish, as the transfer belongs to the worker. For a request that is already
// answered the entry has no effect.
void HttpClient::cancel(uint64_t identifier, int64_t code) {
  {
    std::lock_guard lock(engine_->mutex);
    engine_->cancels.push_back(Engine::Cancel{identifier, code, ExternalWork::begin()});
  }
  engine_->wake();
}

void HttpTask::cancel() {
  // The exchange lets only the first call through, even when several threads cancel together.
  if (cancelled_.exchange(true))
    return;
  // With the client gone there is nothing left to cancel, so the call does nothing.
  if (auto client = client_.lock())
    client->cancel(identifier_, URLError::cancelled);
}

}  // namespace platform::net
