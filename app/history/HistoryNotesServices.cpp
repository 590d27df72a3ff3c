/*
 * Keeps the one installed implementation in a function-local static, so install() has to run
 * before the first shared(), which fails while the holder is still empty.
 */
#include "history/HistoryNotesServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace historynotes {

std::shared_ptr<HistoryNotesServices>& installed() {
  static std::shared_ptr<HistoryNotesServices> services;
  return services;
}

}  // namespace historynotes

void HistoryNotesServices::install(std::shared_ptr<HistoryNotesServices> services) {
  historynotes::installed() = std::move(services);
}

std::shared_ptr<HistoryNotesServices> HistoryNotesServices::shared() {
  return requireService(historynotes::installed(), "HistoryNotesServices");
}

}  // namespace vantaline
