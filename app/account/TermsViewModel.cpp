/*
 * Builds the sections of options shown on the terms screen, answers whether they are sufficiently
 * ticked, and sends the screen's requests. A load takes its options either from the consent
 * manager, asynchronously, or from a shipped property list, and both sources meet in
 * makeTermsGroups before the delegate is told to refresh. The TermsInfo objects are shared between
 * the sections and whoever ticks them, so the checks read the ticks straight from termsGroups.
 * Consent options carry a purposeId that leads back to the consent they came from. Sign-up answers
 * are left in apiStaus for the completion to read.
 */
#include "account/TermsViewModel.h"

#include <algorithm>

#include "legal/ConsentManager.h"
#include "network/AuthenticationRequestType.h"
#include "network/ProfileRequestType.h"
#include "network/WebService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/UserDefaults.h"
#include "region/CountryConfiguration.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationOperation.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

using Flow = TermsAndConditionScreenFlow;

// Compares byte by byte, so only texts of equal length can match. The casts to unsigned char are
// needed because std::tolower is undefined for negative values other than EOF.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string profileLanguage() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return profile ? profile->locale() : "en-US";
}

// An empty state counts as none, so makeTermsGroups, which tests only for presence, still asks for
// one.
std::optional<std::string> profileState() {
  auto state = UserProfileManager::currentUserState();
  if (state && state->empty())
    return std::nullopt;
  return state;
}

// Left without options, a group serves as a heading or a field of its own, as the two message
// sections and the state field do.
std::shared_ptr<TermsGroup> group(TermsGroup::TermsGroupType type,
                                  std::optional<std::string> title,
                                  std::vector<std::shared_ptr<TermsInfo>> options = {}) {
  auto made = std::make_shared<TermsGroup>();
  made->type = type;
  made->title = std::move(title);
  made->termsInfoList = std::move(options);
  return made;
}

// The text of a list entry's key localised; the empty text's when the key is missing.
std::string localizedEntry(const platform::Dictionary& entry, const char* key) {
  const platform::Value value = entry.get(key);
  return localized(value.isString() ? value.stringValue() : "");
}

}  // namespace

// Starts with a blank account, not an absent one, so the screen can write its choices into it and
// signUp passes its check.
TermsViewModel::TermsViewModel() : userAccount(UserAccount()) {}

// The same test as TermsAndConditionsViewController::isConsentManaged. Keep the two alike: this
// one decides which options are shown and is passed to the profile upload, the other decides which
// entries the screen puts in the body.
bool TermsViewModel::consentPlatformActive() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->oneTrustEnabled &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

void TermsViewModel::notifyDelegate() {
  if (auto target = delegate.lock())
    target->refreshData();
}

void TermsViewModel::loadTerms(const std::optional<std::string>& state,
                               std::optional<Flow> flow,
                               bool isInitialLoad) {
  // The raw flow is compared, before the default is applied. An absent flow therefore does not
  // clear the consents, although it is treated as signIn from the next line on.
  if (!isInitialLoad && flow == Flow::signIn)
    ConsentManager::shared().reset(false);
  const Flow used = flow.value_or(Flow::signIn);
  auto& regions = RegionSettingsManager::shared();
  if (consentPlatformActive()) {
    const std::string language = profileLanguage();
    // Empty, not absent: allMandatoryAccepted returns true for absent groups, so this makes it
    // return false while the platform is being asked.
    termsGroups = std::vector<std::shared_ptr<TermsGroup>>();
    // Works only if the model is owned by a shared_ptr; otherwise the weak pointer is empty and
    // the callbacks do nothing.
    std::weak_ptr<TermsViewModel> weak = weak_from_this();
    ConsentManager::shared().initialize(
        state, ConsentManager::Completion([weak, language, state,
                                           used](std::optional<ConsentErrorCode> code) {
          auto self = weak.lock();
          if (!self)
            return;
          self->makeConsentTermsInfo(
              code, language,
              [weak, state, used](TermsInfoList options, std::optional<ConsentErrorCode>) {
                auto model = weak.lock();
                if (!model)
                  return;
                // The error code is not looked at here. An error yields no options, hence no
                // sections, and the delegate is still told. Country and profile state are read
                // when the answer comes, not when the load began.
                model->termsGroups = model->makeTermsGroups(
                    std::move(options), false, RegionSettingsManager::shared().selectedCountry(),
                    state, used, consentPlatformActive(), profileState());
                model->notifyDelegate();
              });
        }));
    return;
  }
  // Without a selected country, or with one that is not in the list, the load ends here: the old
  // sections stay and the delegate is not told.
  auto selected = regions.selectedCountry();
  if (!selected)
    return;
  auto countries = regions.sortedCountryList();
  auto found = std::find_if(countries->begin(), countries->end(), [&](const Country& country) {
    return country.countryCode == *selected;
  });
  if (found == countries->end())
    return;
  // The shipped list is built with the profile's state; the state argument of loadTerms serves the
  // consent platform's branch only.
  termsGroups = makeOfflineTermsGroups(found->regionCode, selected, profileState(), used);
  notifyDelegate();
}

// Calls the completion before returning, in the same call. ppwConsentText depends on this, as it
// passes a callback holding a reference to its own parameter.
void TermsViewModel::makeConsentTermsInfo(
    std::optional<ConsentErrorCode> status,
    const std::string& language,
    std::function<void(TermsInfoList, std::optional<ConsentErrorCode>)> completion) {
  TermsInfoList options;
  // Terms not yet accepted is the normal case for this screen, so policyNotAccepted lists the
  // consents just as no error does. For other codes the completion gets an empty list.
  if (!status || status == ConsentErrorCode::policyNotAccepted) {
    const auto& consents = ConsentManager::shared().consents;
    for (size_t p = 0; p < consents.size(); ++p) {
      const UserConsent& consent = consents[p];
      auto option = std::make_shared<TermsInfo>();
      option->id = static_cast<int64_t>(p + 1);
      option->title = purposeText(consent.purpose, language, "en-US");
      option->description = option->title;
      // The tick starts at the consent's current status, so hasConsentChanges finds a difference
      // only after the user has changed something.
      option->selected = consent.status;
      option->key = "oneTrust";
      option->purposeId = consent.purpose.id;
      const auto& urlMap = consent.purpose.attributes.urlMap;
      // Only the first entry counts, up to its first comma: "a,b" gives "a". Without a comma, find
      // returns npos and substr keeps the whole entry.
      if (urlMap && !urlMap->empty())
        option->link = urlMap->front().substr(0, urlMap->front().find(','));
      option->isMandatory = consent.governs("general");
      // The first match wins, so a consent governing both cloudOptOut and marketingOptIn becomes a
      // cloud option. The mandatory flag is set independently of the feature.
      if (consent.governs("cloudOptOut"))
        option->feature = {TermsInfo::FeatureType::cloud, true};
      else if (consent.governs("marketingOptIn"))
        option->feature = {TermsInfo::FeatureType::marketing, true};
      else if (consent.governs("ppw"))
        option->feature = {TermsInfo::FeatureType::ppw, true};
      options.push_back(std::move(option));
    }
  }
  completion(std::move(options), status);
}

std::string TermsViewModel::purposeText(const OneTrustPurpose& purpose,
                                        const std::string& language,
                                        const std::string& fallbackLanguage) {
  const std::string base = language.substr(0, language.find('-'));
  const OneTrustPurpose::OneTrustLanguage* found = nullptr;
  // The wanted languages form the outer loop, so a better match beats an earlier entry: for
  // "fr-CA" the search tries "fr-CA", then "fr", then the fallback. A language without a hyphen is
  // its own base.
  for (const std::string& wanted : {language, base, fallbackLanguage}) {
    for (const auto& entry : purpose.languages)
      if (equalIgnoringCase(entry.language, wanted)) {
        found = &entry;
        break;
      }
    if (found)
      break;
  }
  // None of the three languages is present, so the purpose's label stands in for the description.
  if (!found)
    return purpose.label;
  // Compiled once and reused. Only paragraph tags are removed, so "<p>Yes</p>" becomes "Yes" while
  // a bold tag stays. If the pattern could not be created, the description is returned as it is.
  static const auto paragraphs = platform::Regex::create("<p[^>]*>|</p>");
  return paragraphs ? paragraphs->replacingMatches(found->description, "") : found->description;
}

std::vector<std::shared_ptr<TermsGroup>> TermsViewModel::makeOfflineTermsGroups(
    const std::string& regionCode,
    const std::optional<std::string>& countryCode,
    const std::optional<std::string>& state,
    Flow flow) {
  const bool europe = regionCode == "EU" || regionCode == "AF" || regionCode == "ME";
  const std::string file =
      europe ? "TermsAndConditionsEuropeOptions" : "TermsAndConditionsUSOptions";
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  std::optional<RegionAppDisplaySettingsConfiguration> display;
  if (settings && settings->appDisplayConfiguration) {
    display = settings->appDisplayConfiguration;
  } else {
    WebService::forceLogoutIfLoggedIn();
    display = RegionAppDisplaySettingsConfiguration(platform::Dictionary());
  }
  const RegionAppSupportConfiguration support =
      settings && settings->appSupportConfiguration
          ? *settings->appSupportConfiguration
          : RegionAppSupportConfiguration(platform::Dictionary());

  TermsInfoList options;
  const platform::Array* entries = nullptr;
  // entries points into root, so root has to live until the loop is done. If the file is missing
  // or cannot be parsed, entries is null and only the two message sections come out, which
  // allMandatoryAccepted refuses.
  platform::Value root;
  if (auto path = platform::Bundle::main().pathForResource(file, "plist")) {
    if (auto parsed = platform::PropertyList::parseFile(*path))
      root = *parsed;
  }
  entries = root.asArray();
  // One entry that is not a dictionary discards the whole list. The loop relies on this when it
  // dereferences asDictionary without a test.
  if (entries && !std::all_of(entries->begin(), entries->end(),
                              [](const platform::Value& entry) { return entry.isDictionary(); }))
    entries = nullptr;
  for (size_t i = 0; entries && i < entries->size(); ++i) {
    const platform::Dictionary& entry = *(*entries)[i].asDictionary();
    const platform::Value id = entry.get("id");
    // Entries 4 and 5 are left out when the region's display settings have accountOptIn off; an
    // entry without an integer id is kept.
    if (!display->accountOptIn && id.isInteger() &&
        (id.integerValue() == 4 || id.integerValue() == 5))
      continue;
    auto option = std::make_shared<TermsInfo>();
    option->title = localizedEntry(entry, "title");
    option->description = localizedEntry(entry, "description");
    // A missing or non-boolean value reads as false, so options from the shipped list start with a
    // definite tick, never an unset one.
    option->selected = entry.get("selected").isBool() && entry.get("selected").boolValue();
    option->key = entry.get("key").stringOr("");
    option->type = entry.get("type").isInteger() ? entry.get("type").integerValue() : 0;
    option->isMandatory = entry.get("isMandatory").isBool() && entry.get("isMandatory").boolValue();
    if (id.isInteger())
      option->id = id.integerValue();
    const std::string tag = entry.get("tdFeature").stringOr("");
    if (tag == "cloudOptOut")
      option->feature = {TermsInfo::FeatureType::cloud, true};
    else if (tag == "marketingOptIn")
      option->feature = {TermsInfo::FeatureType::marketing, true};
    const std::string& description = *option->description;
    // The link is chosen by comparing localised texts, so an entry gets one only while its
    // description resolves to the same text as one of these keys.
    if (description == localized("terms_condition_ack_description_us") ||
        description == localized("terms_condition_health_data_description"))
      option->link = support.policyPageURL(false);
    else if (description == localized("agree_eula"))
      option->link = support.eulaPageURL(false);
    options.push_back(std::move(option));
  }
  return makeTermsGroups(std::move(options), true, countryCode, state, flow, false, state);
}

std::vector<std::shared_ptr<TermsGroup>> TermsViewModel::makeTermsGroups(
    TermsInfoList options,
    bool groupByMandatory,
    const std::optional<std::string>& countryCode,
    const std::optional<std::string>& state,
    Flow flow,
    bool platformActive,
    const std::optional<std::string>& profileStateValue) {
  using Type = TermsGroup::TermsGroupType;
  // Pulse-wave consents are not shown in the sections. Their text is fetched through
  // ppwConsentText, which works on the unfiltered options.
  std::erase_if(options, [](const std::shared_ptr<TermsInfo>& option) {
    return option->feature.type == TermsInfo::FeatureType::ppw;
  });
  std::vector<std::shared_ptr<TermsGroup>> groups{
      group(Type::termsBoldMessage, localized("terms_and_conditions_privacy_policy_eula_label")),
      group(Type::hintMessageForAllUser, localized("accept_instruction"))};
  // The shipped list's layout: sections without titles, split by the mandatory flag alone, so a
  // cloud option gets no section of its own. It returns before the state check, so no state is
  // asked for here.
  if (groupByMandatory) {
    TermsInfoList mandatory, others;
    for (auto& option : options)
      (option->isMandatory ? mandatory : others).push_back(option);
    if (!mandatory.empty())
      groups.push_back(group(Type::mandatory, std::nullopt, std::move(mandatory)));
    if (!others.empty())
      groups.push_back(group(Type::optional, std::nullopt, std::move(others)));
    return groups;
  }
  // A state is needed only in platform mode when the profile has none, and the country is unknown,
  // not in the configuration or has states. A listed country without states needs none.
  bool stateRequired = false;
  if (platformActive && !profileStateValue) {
    if (!countryCode) {
      stateRequired = true;
    } else {
      const auto& list = CountryConfiguration().countryList;
      auto found = std::find_if(list.begin(), list.end(), [&](const Country& country) {
        return country.countryCode == *countryCode;
      });
      stateRequired = found == list.end() || !found->states.empty();
    }
  }
  // Set even when a state has already been passed in, so the field stays on the screen after the
  // user has picked one.
  if (stateRequired && flow == Flow::signIn)
    stateFieldTermGroup = group(Type::none, std::nullopt);
  // Returns no sections at all, not even the messages. For a country with states and no profile
  // state, the first load gives an empty list plus the state field; a load with the picked state
  // then gives the sections.
  if ((stateRequired && !state) || options.empty())
    return {};
  TermsInfoList cloud, mandatory, others;
  for (auto& option : options) {
    // The cloud test comes first, so a mandatory cloud option lands in the cloud section, where
    // allMandatoryAccepted does not look.
    if (option->feature.type == TermsInfo::FeatureType::cloud)
      cloud.push_back(option);
    else if (option->isMandatory)
      mandatory.push_back(option);
    else
      others.push_back(option);
  }
  if (!mandatory.empty())
    groups.push_back(group(Type::mandatory, localized("mandatory_terms"), std::move(mandatory)));
  if (!others.empty())
    groups.push_back(
        group(Type::nonMandatory, localized("non_mandatory_terms"), std::move(others)));
  if (!cloud.empty())
    groups.push_back(group(Type::cloudOpt, localized("cloud_opt_out_label"), std::move(cloud)));
  return groups;
}

bool TermsViewModel::allMandatoryAccepted() const {
  if (!termsGroups)
    return true;
  if (termsGroups->empty())
    return false;
  auto found = std::find_if(termsGroups->begin(), termsGroups->end(), [](const auto& section) {
    return section->type == TermsGroup::TermsGroupType::mandatory;
  });
  // Sections without a mandatory one do not count as accepted, nor does an option whose tick is
  // unset.
  if (found == termsGroups->end())
    return false;
  return std::all_of((*found)->termsInfoList.begin(), (*found)->termsInfoList.end(),
                     [](const auto& option) { return option->selected.value_or(false); });
}

bool TermsViewModel::hasConsentChanges() const {
  if (!termsGroups)
    return false;
  const auto& consents = ConsentManager::shared().consents;
  for (const auto& section : *termsGroups)
    for (const auto& option : section->termsInfoList) {
      // Options from the shipped list have no purposeId and are passed over, so in that mode the
      // result is false. An option whose consent is no longer held is ignored too.
      if (!option->purposeId)
        continue;
      auto consent = std::find_if(consents.begin(), consents.end(), [&](const UserConsent& entry) {
        return entry.purpose.id == *option->purposeId;
      });
      if (consent != consents.end() && option->selected != consent->status)
        return true;
    }
  return false;
}

void TermsViewModel::signUp(std::function<void()> completion) {
  if (!userAccount)
    return;
  std::weak_ptr<TermsViewModel> weak = weak_from_this();
  CloudDataManager::performAuthenticationRequest(
      AuthenticationRequestType::signup(userAccount->signUpParameters()),
      [weak, completion = std::move(completion)](const platform::Dictionary& answer) {
        // The answer is stored before the completion runs, because the screen reads it from
        // apiStaus. If the model has gone, the completion is still called.
        if (auto self = weak.lock())
          self->apiStaus = answer;
        if (completion)
          completion();
      },
      WebService::create());
}

void TermsViewModel::saveUser(std::function<void(platform::Dictionary&)> amend,
                              std::function<void(const platform::Dictionary&)> completion) {
  // The callback holds only the completion, not the model, so the answer is delivered even if the
  // model has been released meanwhile.
  ProfileOperation::uploadProfile(
      std::move(amend), consentPlatformActive(),
      [completion = std::move(completion)](const platform::Dictionary& answer) {
        if (completion)
          completion(answer);
      });
}

void TermsViewModel::ppwConsentText(std::optional<ConsentErrorCode> status,
                                    const std::string& language,
                                    std::function<void(const std::string&)> completion) {
  makeConsentTermsInfo(status, language,
                       [&completion](TermsInfoList options, std::optional<ConsentErrorCode>) {
                         // completion is captured by reference, which holds only because
                         // makeConsentTermsInfo calls back before it returns. If that ever became
                         // asynchronous, it would have to be captured by value.
                         completion(ppwTitleOrDirections(options));
                       });
}

std::string TermsViewModel::ppwTitleOrDirections(const TermsInfoList& options) {
  auto found = std::find_if(options.begin(), options.end(), [](const auto& option) {
    return option->feature.type == TermsInfo::FeatureType::ppw;
  });
  if (found != options.end() && (*found)->title)
    return *(*found)->title;
  return localized("i_read_the_before_use_directions");
}

// The email is filled in first, so a caller gets a usable form even when no profile is stored.
// When one is found, its own address replaces that email.
UserAccount TermsViewModel::makeUserAccount(bool fromProfile) {
  UserAccount account;
  account.email = UserProfileManager::currentUserEmail();
  if (!fromProfile)
    return account;
  auto profile = UserProfile::fetch(*account.email);
  if (!profile)
    return account;
  account.name = profile->name();
  account.email = profile->emailAddress();
  // The profile keeps no state as empty text; here it becomes absent again, which
  // makeProfileUpdate takes as a sign to remove the state from the request.
  account.selectedState =
      profile->state().empty() ? std::nullopt : std::optional<std::string>(profile->state());
  account.studyPolicy = profile->studyPolicyNames();
  account.optinStatus = profile->optIn();
  account.countries = *RegionSettingsManager::shared().enableCountries();
  account.cloudOpt = profile->cloudOpt() ? 1 : 0;
  return account;
}

}  // namespace vantaline
