#include "tracking/BQRequestFormatter.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URL.h"
#include "tracking/BQServerInfo.h"
#include "tracking/BQSharedPreferencesInfo.h"
#include "tracking/TelemetrySettings.h"

namespace velmo {

namespace {

platform::Value jsonValue(const platform::Value& value);

platform::Value jsonOfRecord(const BQRecord& record) {
  platform::Dictionary out;
  for (const auto& [key, value] : record.record()) {
    platform::Value converted = jsonValue(value);
    if (!converted.isAbsent())
      out.set(key, std::move(converted));
  }
  return platform::Value(std::move(out));
}

platform::Value jsonValue(const platform::Value& value) {
  if (value.isString() || value.isNumber() || value.isBool())
    return value;
  if (auto record = value.objectAs<BQRecord>())
    return jsonOfRecord(*record);
  if (const platform::Array* array = value.asArray()) {
    if (!array->empty() && array->front().objectAs<BQRecord>()) {
      platform::Array out;
      for (const auto& element : *array) {
        auto nested = element.objectAs<BQRecord>();
        out.push_back(nested ? jsonOfRecord(*nested) : platform::Value::null());
      }
      return platform::Value(std::move(out));
    }
    return value;
  }
  return platform::Value();
}

}  // namespace

std::string BQRequestFormatter::fillTemplate(std::string_view urlTemplate,
                                             const std::string& first,
                                             const std::string& second,
                                             const std::string& third) {
  const std::string* values[] = {&first, &second, &third};
  std::string out;
  size_t used = 0;
  size_t position = 0;
  while (used < 3) {
    size_t mark = urlTemplate.find("%@", position);
    if (mark == std::string_view::npos)
      break;
    out.append(urlTemplate.substr(position, mark - position));
    out.append(*values[used++]);
    position = mark + 2;
  }
  out.append(urlTemplate.substr(position));
  return out;
}

std::optional<std::string> BQRequestFormatter::targetUrlWithProject(const std::string& project,
                                                                    const std::string& dataSet,
                                                                    const std::string& table) {
  std::optional<std::string> urlTemplate;
  if (auto suite = platform::UserDefaults::suite(BQSharedPreferencesInfo::TRACKING_SP_NAME()))
    urlTemplate = suite->stringForKey(BQSharedPreferencesInfo::TRACKING_KEY_URL());
  if (!urlTemplate)
    urlTemplate = BQServerInfo::URL_BIG_QUERY_ROOT();
  if (!urlTemplate)
    return std::nullopt;
  std::string text = fillTemplate(*urlTemplate, project, dataSet, table);
  auto url = platform::net::URL::parse(text);
  bool allowed =
      url && (url->scheme() == "https" || (url->scheme() == "http" && url->isLoopback()));
  if (!allowed) {
    platform::Log::write(platform::LogLevel::Error, "",
                         "[E]targetUrlWithProject#1 invalid URL (https only)");
    return std::nullopt;
  }
  return text;
}

platform::Value BQRequestFormatter::requestJsonWithRecord(const std::shared_ptr<BQRecord>& record) {
  if (!record) {
    platform::Log::write(platform::LogLevel::Error, "",
                         "[E]requestJsonWithRecord#1 invalid parameter : record");
    return platform::Value();
  }
  return jsonOfRecord(*record);
}

std::optional<std::string> BQServerInfo::URL_BIG_QUERY_ROOT() {
  std::string domain = TelemetrySettings::endpointDomain();
  if (domain.empty())
    return std::nullopt;
  return "https://%@." + domain + "/bqInsert/%@/%@";
}

}  // namespace velmo
