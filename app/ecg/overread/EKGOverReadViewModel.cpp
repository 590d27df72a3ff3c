/*
 * Turns one over-read into display values: the constructor copies it and runs three loaders, each
 * filling its own public fields and leaving their defaults when its data is missing. Report
 * downloads are shared between view models through one process-wide map keyed by file path.
 * loadReport() adds the entry and starts the fetch, openWhenReady() queues callbacks on it, and
 * the download's completion takes the entry out before running them. The map has no lock, so these
 * steps must stay on one thread.
 */
#include "ecg/overread/EKGOverReadViewModel.h"

#include <map>
#include <memory>

#include "ecg/EKGDataManager.h"
#include "ecg/EKGFileObject.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/ui/PreviewController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace overreadmodel {

using Opener = std::function<void(const std::string&)>;

// Reports being fetched, by file path, with the requests to open them when they arrive.
std::map<std::string, std::vector<Opener>>& fetching() {
  // Allocated once and never deleted, so a completion that arrives late still finds a live map. A
  // reset only empties it; the completion then finds no entry and returns.
  static auto* inFlight = [] {
    auto* made = new std::map<std::string, std::vector<Opener>>();
    platform::testing::registerReset("vantaline.EKGOverReadViewModel", [made] { made->clear(); });
    return made;
  }();
  return *inFlight;
}

const std::string* text(const platform::Dictionary& entry, const char* key) {
  const platform::Value* value = entry.find(key);
  return value ? value->asString() : nullptr;
}

// Cuts each ".pdf" wherever it stands and searches again from the start, so pieces that join up go
// too: "a.p.pdfdf" becomes "a.pdf", then "a". Case matters: "x.PDF" stays whole.
std::string withoutPdf(std::string key) {
  for (size_t at = key.find(".pdf"); at != std::string::npos; at = key.find(".pdf"))
    key.erase(at, 4);
  return key;
}

// The name becomes one path component under the report folder, so anything that could point
// elsewhere is refused. A key of just ".pdf" is empty by now and is refused too.
bool isSingleName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

bool isWebAddress(const std::string& address) {
  return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

}  // namespace overreadmodel

// ekgOverRead must be set before the loaders run, since they dereference the optional without a
// check.
EKGOverReadViewModel::EKGOverReadViewModel(const EKGOverReads& overRead) : ekgOverRead(overRead) {
  reportAnalysisStatus = overRead.reportAnalysis();
  loadRecommendation();
  loadAnalysisDescriptions();
  loadReport();
}

void EKGOverReadViewModel::loadRecommendation() {
  std::string severity = ekgOverRead->diagnosedSeverity();
  for (auto& c : severity)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const platform::Value& value :
       EKGDataManager::shared().analysisReportRecommendationItems()) {
    const platform::Dictionary* entry = value.asDictionary();
    const std::string* level = entry ? overreadmodel::text(*entry, "severityLevel") : nullptr;
    // Only the over-read's severity was upper-cased, so a table level has to be in upper case to
    // match.
    if (!level || *level != severity)
      continue;
    const std::string* description = overreadmodel::text(*entry, "description");
    const std::string* color = overreadmodel::text(*entry, "backgroundColor");
    // Text and colour are set together or not at all.
    if (description && color) {
      recommendationDescription = localized(*description);
      backgroundColor = colorFromHexString(*color, 1);
    }
    // The first entry with this level ends the search, even when it lacks a text or colour.
    return;
  }
}

void EKGOverReadViewModel::loadAnalysisDescriptions() {
  const platform::Array& definitions = EKGDataManager::shared().analysisReportDescriptionItems();
  // Findings drive the outer loop, which gives their order; a finding listed twice shows its
  // definition twice, one without a definition adds nothing.
  for (const auto& finding : ekgOverRead->tokenizedAnalysis())
    for (const platform::Value& value : definitions) {
      const platform::Dictionary* entry = value.asDictionary();
      const std::string* name = entry ? overreadmodel::text(*entry, "name") : nullptr;
      if (name && *name == finding.analysisName()) {
        analysisReportDescriptionItems.push_back(
            AnalysisReportDescriptionModel::fromDictionary(entry));
        break;
      }
    }
}

void EKGOverReadViewModel::loadReport() {
  const auto file = ekgOverRead->pdfFile();
  if (!file)
    return;
  const std::string name = overreadmodel::withoutPdf(file->key());
  const std::string address = file->url();
  if (!overreadmodel::isSingleName(name) || !overreadmodel::isWebAddress(address))
    return;
  const auto path = platform::Sandbox::documents() / reportFolder / (name + ".pdf");
  // Set before the file exists, because openWhenReady() derives its map key from this URL.
  pdfURL = platform::ui::fileURLForPath(path);
  auto& inFlight = overreadmodel::fetching();
  if (platform::files::exists(path) || inFlight.count(path.string()))
    return;
  // Creates the empty entry before the download starts, so even a completion that runs at once
  // finds it.
  inFlight[path.string()];
  Utilities::downloadFile(address, name, "pdf", reportFolder,
                          [key = path.string()](std::optional<std::filesystem::path> written) {
                            auto& waiting = overreadmodel::fetching();
                            auto found = waiting.find(key);
                            if (found == waiting.end())
                              return;
                            // The callbacks are moved out and the entry erased first, so a
                            // callback may call openWhenReady() without changing the list being
                            // walked. Erasing on failure as well lets a later view model fetch
                            // again.
                            std::vector<overreadmodel::Opener> openers = std::move(found->second);
                            waiting.erase(found);
                            if (!written)
                              return;
                            const std::string url = platform::ui::fileURLForPath(*written);
                            for (const auto& open : openers)
                              open(url);
                          });
}

void EKGOverReadViewModel::openWhenReady(std::function<void(const std::string& url)> open) const {
  if (!pdfURL || !open)
    return;
  const auto path = platform::ui::filePathFromURL(*pdfURL);
  if (!path)
    return;
  if (platform::files::exists(*path)) {
    open(*pdfURL);
    return;
  }
  auto& inFlight = overreadmodel::fetching();
  // With the file neither on disk nor being fetched, as after a failed download, the request is
  // dropped.
  if (auto found = inFlight.find(path->string()); found != inFlight.end())
    found->second.push_back(std::move(open));
}

}  // namespace vantaline
