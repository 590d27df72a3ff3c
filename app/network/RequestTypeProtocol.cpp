/*
 * Maps HTTP methods and report types to their wire texts, and report texts back to types.
 */
#include "network/RequestTypeProtocol.h"

namespace vantaline {

std::string_view methodName(HTTPMethod method) {
  switch (method) {
    case HTTPMethod::get:
      return "GET";
    case HTTPMethod::post:
      return "POST";
    case HTTPMethod::delete_:
      return "DELETE";
  }
  // Reached only by a value outside the enumeration.
  return "GET";
}

namespace APIParameters {

std::string_view rawValue(ReportType type) {
  return type == ReportType::premium ? "PREMIUM" : "STANDARD";
}

// The match is exact and case-sensitive: "premium" gives none.
std::optional<ReportType> reportType(std::string_view rawValue) {
  if (rawValue == "PREMIUM")
    return ReportType::premium;
  if (rawValue == "STANDARD")
    return ReportType::standard;
  return std::nullopt;
}

}  // namespace APIParameters

}  // namespace vantaline
