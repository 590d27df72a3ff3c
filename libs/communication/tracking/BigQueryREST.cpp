/*
 * Forwards each static call to one process-wide TelemetryClient, which does the buffering,
 * uploading and settings work. The client is built by whichever call comes first, and the calls
 * that follow share its state. What belongs to this library is the configuration in client(): the
 * settings suite, the queue labels and the way the built-in endpoint is found. The forwarders add
 * no checks of their own, so the rules on names and credentials are kept by the client.
 */
#include "tracking/BigQueryREST.h"

#include "platform/telemetry/TelemetryClient.h"
#include "platform/telemetry/TelemetryFormatter.h"
#include "tracking/BQServerInfo.h"
#include "tracking/BQSharedPreferencesInfo.h"

namespace velmo {

platform::telemetry::TelemetryClient& BigQueryREST::client() {
  // The pointer is static and never deleted, so the client is not destroyed at exit and late
  // callers still find it. Initialization of a local static is thread-safe, so two threads making
  // the first call get the same instance. The designated initializers must stay in the order in
  // which the options type declares its fields.
  static auto* instance = new platform::telemetry::TelemetryClient({
      .name = "velmo.BigQueryREST",
      .settingsSuite = BQSharedPreferencesInfo::CONST_SP_NAME(),
      .queueLabelPrefix = "com.velmohealthcare.VelmoCommunicationLib.bigQuery.",
      .builtInUrl = [](const std::string& project, const std::string& dataSet,
                       const std::string& table) -> std::optional<std::string> {
        // The template is looked up on each call of the lambda and not captured when the client is
        // built. An absent template must return here, because the code below dereferences it.
        auto urlTemplate = BQServerInfo::URL_BIG_QUERY_ROOT();
        if (!urlTemplate)
          return std::nullopt;
        return platform::telemetry::TelemetryFormatter::fillTemplate(*urlTemplate, project, dataSet,
                                                                     table);
      },
      .readsStoredUrl = true,
  });
  return *instance;
}

std::string BigQueryREST::uuid() {
  return client().uuid();
}

// The client's result is returned unchanged. An absent userId or password is passed on as absent,
// not turned into an empty text.
bool BigQueryREST::insertRecord(const std::string& project,
                                const std::string& dataSet,
                                const std::string& table,
                                const std::shared_ptr<BQRecord>& record,
                                const std::shared_ptr<BQInsertCallback>& insertCallback,
                                const std::optional<std::string>& userId,
                                const std::optional<std::string>& password) {
  return client().insertRecord(project, dataSet, table, record, insertCallback, userId, password);
}

void BigQueryREST::setTrackingURL(const std::optional<std::string>& url) {
  client().setTrackingURL(url);
}

void BigQueryREST::setTankingMaxSize(int64_t size,
                                     const std::string& project,
                                     const std::string& dataSet,
                                     const std::string& table) {
  client().setTankingMaxSize(size, project, dataSet, table);
}

int64_t BigQueryREST::tankingNum(const std::string& project,
                                 const std::string& dataSet,
                                 const std::string& table) {
  return client().tankingNum(project, dataSet, table);
}

void BigQueryREST::clearTanking(const std::string& project,
                                const std::string& dataSet,
                                const std::string& table) {
  client().clearTanking(project, dataSet, table);
}

void BigQueryREST::waitForWorkers() {
  client().waitForWorkers();
}

}  // namespace velmo
