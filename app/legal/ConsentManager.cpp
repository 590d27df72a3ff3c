/*
 * Runs a consent start as a small state machine and turns its answer into the consents held in
 * memory, a cached copy and feature notifications. initialize gathers the parameters, start hands
 * them to the client, and the answer goes to handleStartResponse. What fails goes through
 * handleStartFailure to retryOrFinish, which may call start again. The parameters move from step
 * to step and carry the attempt's progress in isRetry and loadOffline, while isInitialized makes
 * later starts answer at once. Updates by feature tag need a finished start; reset drops the state
 * and the cache so that a new start begins afresh.
 */
#include "legal/ConsentManager.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "base/CurrentUserEmail.h"
#include "data/CurrentUser.h"
#include "data/UserProfile.h"
#include "logging/LogManager.h"
#include "network/JwtTokenEncoder.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "region/FeatureManager.h"
#include "region/PolicyAccepted.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

namespace {

// Holds the bytes of the last answer that decoded: handleStartResponse writes them, start feeds
// them back to the client as offline data, reset removes them.
constexpr const char* kCacheKey = "onlineConsentCachingKey";
constexpr const char* kOfflinePrefix = "OneTrust_Offline_";
// The verbose level holds only while a start is under way, so that the log has detail for a
// failure report; both outcomes put the quiet level back.
constexpr int kDebugLogLevel = 5;
constexpr int kQuietLogLevel = 1;
constexpr int kSaveInteraction = 15;

// The unsigned char parameter matters: std::toupper is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string upperCased(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

std::string lowerCased(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The report goes to the crash reporter: the identity token, the e-mail address and anything
// shaped like a signed token are replaced first.
std::optional<std::string> redacted(const std::optional<std::string>& text,
                                    const std::vector<std::string>& secrets) {
  if (!text)
    return text;
  std::string out = *text;
  for (const std::string& secret : secrets) {
    // An empty secret, such as a missing e-mail, has to be skipped: find matches an empty string
    // at every position, so the loop would insert the marker without end.
    if (secret.empty())
      continue;
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at))
      out.replace(at, secret.size(), "<redacted>");
  }
  // Three dot-separated runs of at least eight characters each count as a token:
  // "abcdefgh.ijklmnop.qrstuvwx" is replaced, "1.20.300" stays. Other dotted names with parts that
  // long are replaced too.
  static const auto token =
      platform::Regex::create("[A-Za-z0-9_-]{8,}\\.[A-Za-z0-9_-]{8,}\\.[A-Za-z0-9_-]{8,}");
  if (token)
    out = token->replacingMatches(out, "<redacted>");
  return out;
}

}  // namespace

// The instance is created on first use and never deleted, so references to it stay valid until the
// process ends. The reset hook is registered inside the same initialiser and therefore once; it
// rebuilds the object at the same address, which keeps those references usable after a reset.
ConsentManager& ConsentManager::shared() {
  static ConsentManager* instance = [] {
    auto* made = new ConsentManager();
    platform::testing::registerReset("vantaline.ConsentManager", [made] {
      auto analytics = std::move(made->analyticsConsentHandler);
      auto saved = std::move(made->consentsSavedHandler);
      // Made again in place: what the manager holds starts afresh.
      std::destroy_at(made);
      std::construct_at(made);
      // The handlers are wiring of the app, installed once.
      made->analyticsConsentHandler = std::move(analytics);
      made->consentsSavedHandler = std::move(saved);
    });
    return made;
  }();
  return *instance;
}

// A feature that is absent counts as not accepted, just like one that is switched off.
bool ConsentManager::policiesAccepted() {
  auto feature = FeatureManager::shared().feature<PolicyAccepted>();
  return feature && feature->isEnabled();
}

void ConsentManager::initialize(const std::optional<std::string>& state, Completion completion) {
  auto& regions = RegionSettingsManager::shared();
  auto settings = regions.selectedRegionSettings();
  auto country = regions.currentCountryCode();
  if (!settings || !settings->oneTrustCredential || !country) {
    if (completion)
      completion(ConsentErrorCode::unknownError);
    return;
  }
  ConsentStartParameters parameters;
  parameters.identifier = storedUserEmail();
  auto profile = UserProfile::fetch(parameters.identifier);
  parameters.languageCode = profile ? profile->locale() : "en-US";
  parameters.countryCode = *country;
  // An absent state leaves regionCode absent, while "OTHER" sets it to an empty string; the client
  // receives these as two different values.
  if (state)
    parameters.regionCode = *state == "OTHER" ? std::string() : *state;
  parameters.credential = settings->oneTrustCredential;
  // For country "fr" the first file is "OneTrust_Offline_FR" and the fallback
  // "OneTrust_Offline_US".
  parameters.offlineFileName = kOfflinePrefix + upperCased(*country);
  parameters.fallbackOfflineFileName = std::string(kOfflinePrefix) + "US";
  start(std::move(parameters), std::move(completion));
}

void ConsentManager::initialize(const std::optional<std::string>& state,
                                AcceptanceCompletion completion) {
  // Other errors still count as accepted: unknownError arrives as (true, unknownError) and success
  // as (true, no code), so callers who care about failures must look at the code as well.
  initialize(state,
             Completion([completion = std::move(completion)](std::optional<ConsentErrorCode> code) {
               if (completion)
                 completion(code != ConsentErrorCode::policyNotAccepted, code);
             }));
}

void ConsentManager::start(ConsentStartParameters parameters, Completion completion) {
  // A second start does not contact the client again; it reports the current policy state, which
  // may have changed since the first one finished.
  if (isInitialized) {
    if (completion)
      completion(policiesAccepted() ? std::nullopt
                                    : std::optional(ConsentErrorCode::policyNotAccepted));
    return;
  }
  const auto& credential = parameters.credential;
  if (!credential || credential->cdnLocation.empty() || credential->domainIdentifier.empty()) {
    handleStartFailure(std::move(parameters), ConsentErrorCode::requiredParamsMissing,
                       std::move(completion));
    return;
  }
  ConsentSdkParameters sdk;
  sdk.countryCode = parameters.countryCode;
  sdk.regionCode = parameters.regionCode;
  sdk.profileSync.identifier = parameters.identifier;
  auto token = JwtTokenEncoder::makeToken(parameters.identifier);
  // A missing token does not stop the start: the error is logged and the client is started with an
  // empty identifierToken.
  if (token)
    sdk.profileSync.identifierToken = *token;
  else
    LogManager::addError(token.error(), "Consent client: no identity token");

  // The old log goes before file logging is switched on, so a failure report reads entries of this
  // attempt and not of earlier ones.
  deleteConsentLog();
  auto client = ConsentClient::shared();
  client->setLogLevel(kDebugLogLevel);
  client->writeLogToFile(true, true);
  platform::Value cached = platform::UserDefaults::standard()->objectForKey(kCacheKey);
  if (const platform::Data* bytes = cached.asData())
    setOfflineData(*bytes);
  else
    loadOfflineData(parameters.offlineFileName, parameters.fallbackOfflineFileName);

  // These copies must be made before the call below. Its lambda moves parameters away, and
  // credential is a reference into them; the order in which arguments are evaluated is
  // unspecified, so reading them in the call could meet an emptied object.
  const std::string cdn = credential->cdnLocation;
  const std::string domain = credential->domainIdentifier;
  const std::string language = lowerCased(parameters.languageCode);
  const bool offline = parameters.loadOffline;
  client->start(cdn, domain, language, sdk, offline,
                [parameters = std::move(parameters),
                 completion = std::move(completion)](ConsentClientResponse response) mutable {
                  // The answer comes on the client's queue; the state is the main queue's.
                  platform::DispatchQueue::main()->async(
                      [response = std::move(response), parameters = std::move(parameters),
                       completion = std::move(completion)]() mutable {
                        ConsentManager::shared().handleStartResponse(
                            std::move(response), std::move(parameters), std::move(completion));
                      });
                });
}

void ConsentManager::handleStartResponse(ConsentClientResponse response,
                                         ConsentStartParameters parameters,
                                         Completion completion) {
  // No text and undecodable text both end the attempt without an error code, which is what lets
  // retryOrFinish try again.
  if (!response.responseString) {
    handleStartFailure(std::move(parameters), std::nullopt, std::move(completion));
    return;
  }
  auto decoded = OneTrustData::decodeJson(*response.responseString);
  if (!decoded) {
    parameters.lastResponse =
        OneTrustResponse{response.status, response.responseString, response.error, decoded.error()};
    handleStartFailure(std::move(parameters), std::nullopt, std::move(completion));
    return;
  }
  // The order counts from here: loadConsents reads data, and the features hear of the consents
  // before policiesAccepted asks one of them.
  data = std::move(*decoded);
  loadConsents();
  // Only text that decoded gets here, so a broken answer never replaces good offline data. It is
  // stored before the policy check, so a retry for an unaccepted policy already starts with this
  // answer as its offline data.
  platform::UserDefaults::standard()->setObject(
      platform::Value(platform::Data::fromString(*response.responseString)), kCacheKey);
  isInitialized = true;
  ConsentClient::shared()->setLogLevel(kQuietLogLevel);

  std::optional<ConsentErrorCode> result;
  if (!policiesAccepted()) {
    // An unaccepted policy on the first attempt is treated as a failure and earns one more start.
    // On a retry it becomes the final result, and the manager stays initialised with the consents
    // loaded.
    if (!parameters.isRetry) {
      parameters.lastResponse =
          OneTrustResponse{response.status, response.responseString, response.error, {}};
      handleStartFailure(std::move(parameters), std::nullopt, std::move(completion));
      return;
    }
    result = ConsentErrorCode::policyNotAccepted;
  }
  platform::DispatchQueue::main()->async([completion = std::move(completion), result] {
    if (completion)
      completion(result);
  });
}

void ConsentManager::handleStartFailure(ConsentStartParameters parameters,
                                        std::optional<ConsentErrorCode> errorCode,
                                        Completion completion) {
  // handleStartResponse may have set this to true just before an unaccepted policy led here; left
  // true, the retry would return early in start without asking the client.
  isInitialized = false;
  // A first failure without a code is not reported, because a retry follows. The log has to be
  // read here, before the next start deletes it.
  if (errorCode || parameters.isRetry) {
    OneTrustSDKError error;
    std::vector<std::string> secrets{parameters.identifier};
    error.message = redacted(readConsentLog(30), secrets);
    if (parameters.lastResponse)
      error.response = redacted(parameters.lastResponse->responseString, secrets);
    error.country = parameters.countryCode;
    error.state = parameters.regionCode;
    if (parameters.credential) {
      error.cdnLocation = parameters.credential->cdnLocation;
      error.domainIdentifier = parameters.credential->domainIdentifier;
    }
    std::string parsing;
    if (parameters.lastResponse && parameters.lastResponse->parsingError)
      parsing = parameters.lastResponse->parsingError->localizedDescription();
    LogManager::addError(error.error(), parsing + " " + error.description());
  }
  ConsentClient::shared()->setLogLevel(kQuietLogLevel);
  platform::DispatchQueue::main()->async([errorCode, parameters = std::move(parameters),
                                          completion = std::move(completion)]() mutable {
    ConsentManager::shared().retryOrFinish(errorCode, std::move(parameters), std::move(completion));
  });
}

// Without a code the attempts run like this: the first failure sets isRetry and starts again, the
// second sets loadOffline and starts again, and the third ends in unknownError. A code, such as
// requiredParamsMissing, ends the chain at once, since the same parameters would fail again.
void ConsentManager::retryOrFinish(std::optional<ConsentErrorCode> errorCode,
                                   ConsentStartParameters parameters,
                                   Completion completion) {
  if (errorCode) {
    if (completion)
      completion(errorCode);
    return;
  }
  if (!parameters.isRetry) {
    parameters.isRetry = true;
    start(std::move(parameters), std::move(completion));
    return;
  }
  if (!parameters.loadOffline) {
    parameters.loadOffline = true;
    start(std::move(parameters), std::move(completion));
    return;
  }
  if (completion)
    completion(ConsentErrorCode::unknownError);
}

// Rebuilds the list from scratch, so a repeated start leaves no duplicates; without purposes in
// the data it stays empty. Only a client value of exactly 1 counts as given, and any other value
// reads as refused.
void ConsentManager::loadConsents() {
  consents.clear();
  if (!data || !data->culture.MobileData.ucPurposesData.purposes)
    return;
  auto client = ConsentClient::shared();
  for (const OneTrustPurpose& purpose : *data->culture.MobileData.ucPurposesData.purposes) {
    consents.push_back(UserConsent{purpose, client->consentValue(purpose.id) == 1});
    FeatureManager::shared().notifyUserConsentChanged(consents.back());
  }
}

void ConsentManager::updateConsent(const std::string& purposeId, bool consent) {
  ConsentClient::shared()->updatePurposeConsent(purposeId, consent);
  auto found = std::find_if(consents.begin(), consents.end(), [&](const UserConsent& entry) {
    return entry.purpose.id == purposeId;
  });
  // The client has already been told by now, so a purpose missing from the list is still updated
  // there; only the local entry, the analytics handler and the features are left out.
  if (found == consents.end())
    return;
  found->status = consent;
  applyAnalyticsConsent(*found, consent);
  FeatureManager::shared().notifyUserConsentChanged(*found);
}

void ConsentManager::updateConsents(const std::string& featureTag,
                                    bool consent,
                                    bool enabled,
                                    std::function<void()> completion) {
  if (!enabled || !isInitialized)
    return;
  // The ids are copied out first because updateConsent runs handlers and feature code; whatever
  // those do to consents cannot disturb this loop.
  std::vector<std::string> matching;
  for (const UserConsent& entry : consents)
    if (entry.governs(featureTag))
      matching.push_back(entry.purpose.id);
  for (const std::string& id : matching)
    updateConsent(id, consent);
  // The save is requested even when no consent matched the tag. The saved handler runs on the main
  // queue and the completion on the client's queue, so neither may count on the other having run.
  ConsentClient::shared()->saveConsent(kSaveInteraction, [completion = std::move(completion)] {
    platform::DispatchQueue::main()->async([] {
      if (auto& saved = ConsentManager::shared().consentsSavedHandler)
        saved();
    });
    std::cout << "Consent updated successfully!!" << std::endl;
    if (completion)
      completion();
  });
}

void ConsentManager::updateConsentsWithOutcome(const std::string& featureTag,
                                               bool consent,
                                               bool enabled,
                                               std::function<void(bool saved)> completion) {
  if (!completion)
    completion = [](bool) {};
  // Repeats the test in updateConsents, which returns without calling its completion; without this
  // check the caller would get no answer in those cases.
  if (!enabled || !isInitialized) {
    completion(false);
    return;
  }
  updateConsents(featureTag, consent, enabled,
                 [completion = std::move(completion)] { completion(true); });
}

void ConsentManager::applyAnalyticsConsent(const UserConsent& consent, bool value) {
  if (!consent.purpose.isAnalytics())
    return;
  if (analyticsConsentHandler)
    analyticsConsentHandler(value);
}

void ConsentManager::reset(bool reinitialize) {
  // The flag and the cached answer must both be gone before initialize runs below: the flag would
  // make start answer at once, and the cache would hand the previous user's data to the client.
  isInitialized = false;
  consents.clear();
  // What the features learnt of the consents goes with them: the next start is for whoever signs
  // in next, or for another country, whose purposes are others.
  FeatureManager::shared().notifyUserConsentsCleared();
  platform::UserDefaults::standard()->removeObjectForKey(kCacheKey);
  ConsentClient::shared()->clearData();
  if (!reinitialize)
    return;
  std::optional<std::string> state;
  if (auto profile = currentuser::currentUserProfile(); profile && !profile->state().empty())
    state = profile->state();
  initialize(state, Completion());
}

bool ConsentManager::setOfflineData(const platform::Data& bytes) {
  ConsentClient::shared()->setOfflineData(bytes);
  return true;
}

// A missing, unreadable or empty file leads to the fallback. The recursive call passes no further
// fallback, so at most two files are tried, and the error logged names the last one.
bool ConsentManager::loadOfflineData(const std::string& fileName,
                                     const std::optional<std::string>& fallbackFileName) {
  if (auto path = platform::Bundle::main().pathForResource(fileName, "json")) {
    auto bytes = platform::files::readFile(*path);
    if (bytes && bytes->size() > 0)
      return setOfflineData(*bytes);
  }
  if (fallbackFileName)
    return loadOfflineData(*fallbackFileName, std::nullopt);
  OneTrustSDKError error;
  error.message = "Faied to load OneTrust offline data file " + fileName;
  LogManager::addError(error.error(), error.description());
  return false;
}

// A failed removal, for instance when no log exists yet, is only printed; the start goes on.
void ConsentManager::deleteConsentLog() {
  auto path = platform::Sandbox::documents() / ConsentClient::shared()->logFileName();
  auto removed = platform::files::remove(path);
  if (removed)
    std::cout << "File deleted successfully" << std::endl;
  else
    std::cout << "Error deleting file: " << removed.error().description() << std::endl;
}

std::optional<std::string> ConsentManager::readConsentLog(size_t lastEntries) const {
  auto client = ConsentClient::shared();
  auto text = platform::files::readText(platform::Sandbox::documents() / client->logFileName());
  if (!text)
    return std::nullopt;
  // The lookahead stops an entry in front of the next stamp without consuming it, so the next
  // match can begin there. Text before the first stamp is left out.
  const std::string stamp = "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} ";
  const std::string tag = client->logTag() + ":";
  // An entry runs up to the next one or the end of the log, over its own line breaks; the line
  // break that ends it is not part of it.
  auto pattern = platform::Regex::create(stamp + tag + "[\\s\\S]*?(?=" + stamp + tag + "|\\z)");
  if (!pattern)
    return std::nullopt;
  auto matches = pattern->allMatches(*text);
  // The comparison keeps the unsigned subtraction from wrapping: with 40 entries and a limit of 30
  // reading begins at index 10, with 12 entries at 0. A readable log without entries gives an
  // empty string, not an absent one.
  const size_t first = matches.size() > lastEntries ? matches.size() - lastEntries : 0;
  std::string joined;
  for (size_t i = first; i < matches.size(); ++i) {
    if (i > first)
      joined += "\n";
    std::string entry = text->substr(matches[i].range().location, matches[i].range().length);
    // The line feed is dropped before the carriage return, so an entry ending in "\r\n" loses
    // both.
    if (!entry.empty() && entry.back() == '\n')
      entry.pop_back();
    if (!entry.empty() && entry.back() == '\r')
      entry.pop_back();
    joined += entry;
  }
  return joined;
}

}  // namespace vantaline
