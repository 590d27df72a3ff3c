#include "platform/telemetry/TelemetryFormatter.h"

#include "platform/foundation/Log.h"
#include "platform/net/URL.h"

namespace platform::telemetry {

namespace formatting {

platform::Value jsonValue(const platform::Value& value);

platform::Value jsonOfRecord(const TelemetryRecord& record) {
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
  if (auto decimal = value.objectAs<platform::DecimalNumber>())
    return platform::Value(decimal->stringValue());
  if (auto record = value.objectAs<TelemetryRecord>())
    return jsonOfRecord(*record);
  if (const platform::Array* array = value.asArray()) {
    if (!array->empty() && array->front().objectAs<TelemetryRecord>()) {
      platform::Array out;
      for (const auto& element : *array) {
        auto nested = element.objectAs<TelemetryRecord>();
        out.push_back(nested ? jsonOfRecord(*nested) : platform::Value::null());
      }
      return platform::Value(std::move(out));
    }
    if (!array->empty() && array->front().objectAs<platform::DecimalNumber>()) {
      platform::Array out;
      for (const auto& element : *array) {
        auto decimal = element.objectAs<platform::DecimalNumber>();
        out.push_back(decimal ? platform::Value(decimal->stringValue()) : platform::Value::null());
      }
      return platform::Value(std::move(out));
    }
    return value;
  }
  return platform::Value();
}

}  // namespace formatting

std::string TelemetryFormatter::fillTemplate(std::string_view urlTemplate,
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

std::optional<std::string> TelemetryFormatter::checkedUrl(const std::string& text) {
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

platform::Value TelemetryFormatter::requestJsonWithRecord(
    const std::shared_ptr<TelemetryRecord>& record) {
  if (!record) {
    platform::Log::write(platform::LogLevel::Error, "",
                         "[E]requestJsonWithRecord#1 invalid parameter : record");
    return platform::Value();
  }
  return formatting::jsonOfRecord(*record);
}

}  // namespace platform::telemetry
