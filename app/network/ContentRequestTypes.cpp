/*
 * Turns each request value of the content families into an HTTP method, a path and an optional
 * dictionary of parameters. A family's dataProvider() makes a provider, whose static route() and
 * parameters() then read the request handed to them; both choose by the same requestCase, so a new
 * case has to be added to the two together. A result of nullopt means that there are no
 * parameters, which is not the same as an empty dictionary. The two reward history factories fill
 * their dictionary when the request is created, while the other additions are made when
 * parameters() runs.
 */
#include "network/ContentRequestTypes.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "network/RequestFamily.h"
#include "platform/foundation/Base64.h"

namespace vantaline {

namespace contentrequests {

using requestparameters::kAppKey;
using requestparameters::kAppMarker;

// The caller's dictionary with "app" and "locale" set.
platform::Dictionary withAppAndLocale(platform::Dictionary details) {
  // The dictionary is taken by value, so these additions do not reach the const request it came
  // from, and parameters() can be called again on that request.
  details.set(kAppKey, kAppMarker);
  // The language is asked for at each call of parameters(), whereas rewardHistory() asks for it
  // once, when the request is created.
  details.set("locale", requestparameters::appLanguage());
  return details;
}

}  // namespace contentrequests

// Passes itself to its base as a template argument, the usual way to let a base call static
// functions of the derived class without virtual dispatch. The names and signatures of route() and
// parameters() are therefore part of the contract with the base, and the other providers below
// repeat them.
class MedicationRequestDataProvider
    : public RequestFamilyDataProvider<MedicationRequestType, MedicationRequestDataProvider> {
 public:
  using Case = MedicationRequestType::Case;
  static RequestRoute route(const MedicationRequestType& request) {
    switch (request.requestCase) {
      case Case::getMedicineFilePath:
        return {HTTPMethod::get, "/download-medicine-list", true};
      case Case::syncUserMedication:
        return {HTTPMethod::post, "/sync/usermedication", true};
      case Case::uploadMedicationImage:
        return {HTTPMethod::post, "/uploadimage", true};
      case Case::getMedicationTrackReadings:
        return {HTTPMethod::get, "/v2/sync/new-medication-track", true};
    }
    // The switch names every case, so only a value outside the enum gets here. Leaving out a
    // default label lets compilers warn when a new case has no route.
    return {};
  }
  static std::optional<platform::Dictionary> parameters(const MedicationRequestType& request) {
    using namespace contentrequests;
    const auto& p = request.payload;
    switch (request.requestCase) {
      case Case::getMedicineFilePath:
        return platform::Dictionary{{"version", p.version}};
      case Case::syncUserMedication: {
        // The app member is there from the start; the two optional members join it only when they
        // hold a value.
        platform::Dictionary members{{kAppKey, kAppMarker}};
        // Tests presence, not value: a lastSyncTime of 0 is still sent, and only an unset one is
        // left out. The same holds for a userMedications array that is present but has no
        // elements.
        if (p.lastSyncTime)
          members.set("lastSyncTime", *p.lastSyncTime);
        if (p.userMedications)
          members.set("medicationDetailsList", *p.userMedications);
        return members;
      }
      case Case::uploadMedicationImage: {
        // Stays empty when there is no picture, when the JPEG conversion gives nothing and when it
        // gives zero bytes. In each of these the request keeps its other members, unlike the
        // profile image upload, which then returns no parameters at all.
        std::string image;
        if (p.image) {
          // The first test guards the dereference in the second, so the order of the two matters.
          if (auto jpeg = p.image->jpegData(0.5); jpeg && !jpeg->empty())
            image = platform::Base64::encode(*jpeg);
        }
        // All five members go every time; a payload whose startDate was not filled in sends its
        // default of 0.
        return platform::Dictionary{{kAppKey, kAppMarker},
                                    {"type", p.type},
                                    {"medicineId", p.medicineId},
                                    {"startDate", p.startDate},
                                    {"image", image}};
      }
      case Case::getMedicationTrackReadings: {
        platform::Dictionary members{{kAppKey, kAppMarker}};
        // With fromDate 1000 and no toDate, neither member is set, so a range open at one end is
        // sent as no range.
        if (p.fromDate && p.toDate) {
          members.set("fromDate", *p.fromDate);
          members.set("toDate", *p.toDate);
        }
        // The member's name has a small "p" after "next", unlike the payload field; syncUserTag in
        // the profile family uses the same spelling.
        if (p.nextPaginationKey)
          members.set("nextpaginationKey", *p.nextPaginationKey);
        // Set without a condition, so "timeZone" is present even when the payload's text is empty.
        members.set("timeZone", p.timezone);
        return members;
      }
    }
    return std::nullopt;
  }
};

// Each call makes a new provider owned by the caller. It is given no reference to this request, so
// the request has to be passed to it again for a route or parameters. The other families'
// dataProvider() functions work the same way.
std::unique_ptr<RequestDataProviderProtocol> MedicationRequestType::dataProvider() const {
  return std::make_unique<MedicationRequestDataProvider>();
}

class ReportRequestDataProvider
    : public RequestFamilyDataProvider<ReportRequestType, ReportRequestDataProvider> {
 public:
  using Case = ReportRequestType::Case;
  static RequestRoute route(const ReportRequestType& request) {
    switch (request.requestCase) {
      case Case::generateReport:
        return {HTTPMethod::post, "/generate-mobile-report", true};
      case Case::getReport:
        return {HTTPMethod::get, "/premium-report", true};
      case Case::shareReport:
        return {HTTPMethod::post, "/premium-report/resend", true};
      case Case::viewReport:
        return {HTTPMethod::post, "/view-report", true};
    }
    return {};
  }
  static std::optional<platform::Dictionary> parameters(const ReportRequestType& request) {
    switch (request.requestCase) {
      // Both cases take the language from the app settings, so a "locale" in the caller's details
      // does not survive.
      case Case::generateReport:
      case Case::shareReport:
        return contentrequests::withAppAndLocale(request.details);
      case Case::getReport: {
        // The request is const, so the extra member goes into a local copy. Setting it last means
        // that a "records" value of the caller's is replaced: {"records": "10"} leaves as
        // {"records": "all"}.
        platform::Dictionary details = request.details;
        details.set("records", "all");
        return details;
      }
      case Case::viewReport:
        return request.details;
    }
    return request.details;
  }
};

std::unique_ptr<RequestDataProviderProtocol> ReportRequestType::dataProvider() const {
  return std::make_unique<ReportRequestDataProvider>();
}

// Keeps the language in its own field and leaves details empty, because parameters() reads only
// locale for this case. The public constructor does not fill locale, so a getMember request should
// come from here.
CareTeamRequestType CareTeamRequestType::getMember(std::string locale) {
  CareTeamRequestType request(Case::getMember, {});
  request.locale = std::move(locale);
  return request;
}

class CareTeamRequestDataProvider
    : public RequestFamilyDataProvider<CareTeamRequestType, CareTeamRequestDataProvider> {
 public:
  using Case = CareTeamRequestType::Case;
  static RequestRoute route(const CareTeamRequestType& request) {
    switch (request.requestCase) {
      case Case::addMember:
        return {HTTPMethod::post, "/add-caregiver", true};
      case Case::getMember:
        return {HTTPMethod::get, "/get-caregiver", true};
      case Case::updateMember:
        return {HTTPMethod::post, "/update-caregiver", true};
      case Case::deleteMember:
        return {HTTPMethod::delete_, "/delete-caregiver", true};
      case Case::sendReport:
        return {HTTPMethod::post, "/send-caregiver-report", true};
    }
    return {};
  }
  static std::optional<platform::Dictionary> parameters(const CareTeamRequestType& request) {
    // The one case that ignores details. The other four send them untouched, deleteMember
    // included, although its method is DELETE.
    if (request.requestCase == Case::getMember)
      return platform::Dictionary{{"locale", request.locale}};
    return request.details;
  }
};

std::unique_ptr<RequestDataProviderProtocol> CareTeamRequestType::dataProvider() const {
  return std::make_unique<CareTeamRequestDataProvider>();
}

class ContentsRequestDataProvider
    : public RequestFamilyDataProvider<ContentsRequestType, ContentsRequestDataProvider> {
 public:
  // The family has a single case, so the request is not looked at and there is no switch to
  // extend; a second case would need one here and in parameters().
  static RequestRoute route(const ContentsRequestType&) {
    return {HTTPMethod::get, "/static-contents", true};
  }
  static std::optional<platform::Dictionary> parameters(const ContentsRequestType& request) {
    return platform::Dictionary{{"type", request.type},
                                {"locale", request.locale},
                                {contentrequests::kAppKey, contentrequests::kAppMarker}};
  }
};

std::unique_ptr<RequestDataProviderProtocol> ContentsRequestType::dataProvider() const {
  return std::make_unique<ContentsRequestDataProvider>();
}

class InAppMessageRequestDataProvider
    : public RequestFamilyDataProvider<InAppMessageRequestType, InAppMessageRequestDataProvider> {
 public:
  static RequestRoute route(const InAppMessageRequestType&) {
    return {HTTPMethod::get, "/get-push-notification", true};
  }
  static std::optional<platform::Dictionary> parameters(const InAppMessageRequestType& request) {
    return request.details;
  }
};

std::unique_ptr<RequestDataProviderProtocol> InAppMessageRequestType::dataProvider() const {
  return std::make_unique<InAppMessageRequestDataProvider>();
}

class ZLTRequestDataProvider
    : public RequestFamilyDataProvider<ZLTRequestType, ZLTRequestDataProvider> {
 public:
  using Case = ZLTRequestType::Case;
  static RequestRoute route(const ZLTRequestType& request) {
    switch (request.requestCase) {
      // Linking and unlinking share one route, so the server can tell them apart only by the
      // details the caller supplies.
      case Case::saveZLTLinked:
      case Case::saveZLTUnlinked:
        return {HTTPMethod::post, "/user", true};
      case Case::linkZLT:
        return {HTTPMethod::post, "/apiAuthorize.action", true};
      case Case::tokenZLT:
        return {HTTPMethod::post, "/apiToken.action", true};
    }
    return {};
  }
  static std::optional<platform::Dictionary> parameters(const ZLTRequestType& request) {
    // These two return nullopt even if the request was built with details; whatever the caller put
    // there is not passed on.
    if (request.requestCase == Case::linkZLT || request.requestCase == Case::tokenZLT)
      return std::nullopt;
    return request.details;
  }
};

std::unique_ptr<RequestDataProviderProtocol> ZLTRequestType::dataProvider() const {
  return std::make_unique<ZLTRequestDataProvider>();
}

class RewardsRequestDataProvider
    : public RequestFamilyDataProvider<RewardsRequestType, RewardsRequestDataProvider> {
 public:
  static RequestRoute route(const RewardsRequestType& request) {
    // Tests for one case and treats the rest as the balance query, so a case added later would
    // become that GET without any compiler warning. parameters() makes the same test and has to
    // change with it.
    if (request.requestCase == RewardsRequestType::Case::redeemRewards)
      return {HTTPMethod::post, "/rewards-gc-generate", true};
    return {HTTPMethod::get, "/rewards-balance", true};
  }
  static std::optional<platform::Dictionary> parameters(const RewardsRequestType& request) {
    // Only a redemption passes its details on; the balance query drops any it was given.
    if (request.requestCase == RewardsRequestType::Case::redeemRewards)
      return request.details;
    return std::nullopt;
  }
};

std::unique_ptr<RequestDataProviderProtocol> RewardsRequestType::dataProvider() const {
  return std::make_unique<RewardsRequestDataProvider>();
}

class RewardsBenefitsIntroductionDataProvider
    : public RequestFamilyDataProvider<RewardsBenefitsIntroductionType,
                                       RewardsBenefitsIntroductionDataProvider> {
 public:
  static RequestRoute route(const RewardsBenefitsIntroductionType&) {
    return {HTTPMethod::get, "/rewards-onboarding", true};
  }
  static std::optional<platform::Dictionary> parameters(const RewardsBenefitsIntroductionType&) {
    // Starting from an empty dictionary gives exactly the two members "app" and "locale".
    return contentrequests::withAppAndLocale({});
  }
};

std::unique_ptr<RequestDataProviderProtocol> RewardsBenefitsIntroductionType::dataProvider() const {
  return std::make_unique<RewardsBenefitsIntroductionDataProvider>();
}

class RewardHistoryRequestDataProvider
    : public RequestFamilyDataProvider<RewardHistoryRequestType, RewardHistoryRequestDataProvider> {
 public:
  static RequestRoute route(const RewardHistoryRequestType& request) {
    // Both cases are GETs and differ only in path; the difference in their members was settled by
    // the factories below, so parameters() just hands the dictionary on.
    if (request.requestCase == RewardHistoryRequestType::Case::getRewardRedemptionHistory)
      return {HTTPMethod::get, "/rewards-redemption-history", true};
    return {HTTPMethod::get, "/rewards-history", true};
  }
  static std::optional<platform::Dictionary> parameters(const RewardHistoryRequestType& request) {
    return request.details;
  }
};

std::unique_ptr<RequestDataProviderProtocol> RewardHistoryRequestType::dataProvider() const {
  return std::make_unique<RewardHistoryRequestDataProvider>();
}

namespace {

// Cuts toward zero, so 1700000000123.9 becomes "1700000000123". The step through int64_t matters,
// as std::to_string on a double would write six decimals. The value must be finite and within the
// range of int64_t, because the conversion is undefined beyond it.
std::string wholeMillisecondsText(double milliseconds) {
  return std::to_string(static_cast<int64_t>(std::trunc(milliseconds)));
}

}  // namespace

RewardHistoryRequestType RewardHistoryRequestType::rewardHistory(bool daily,
                                                                 bool monthly,
                                                                 double dateFrom,
                                                                 double dateTo) {
  // The dates go as text but "daily" and "monthly" as Bools. The time zone offset and the language
  // are fixed here, so a request that is kept and sent later still carries the values from its
  // creation.
  return RewardHistoryRequestType(
      Case::getRewardHistory,
      platform::Dictionary{{"dateFrom", wholeMillisecondsText(dateFrom)},
                           {"dateTo", wholeMillisecondsText(dateTo)},
                           {"daily", daily},
                           {"monthly", monthly},
                           {"timeZone", requestparameters::timeZoneOffsetText()},
                           {requestparameters::kAppKey, requestparameters::kAppMarker},
                           {"locale", requestparameters::appLanguage()}});
}

RewardHistoryRequestType RewardHistoryRequestType::redemptionHistory(double dateFrom,
                                                                     double dateTo) {
  // Carries the two dates and nothing else: no "app", "locale" or "timeZone", and parameters()
  // does not add them later.
  return RewardHistoryRequestType(
      Case::getRewardRedemptionHistory,
      platform::Dictionary{{"dateFrom", wholeMillisecondsText(dateFrom)},
                           {"dateTo", wholeMillisecondsText(dateTo)}});
}

class ShopProductsRequestDataProvider
    : public RequestFamilyDataProvider<ShopProductsRequestType, ShopProductsRequestDataProvider> {
 public:
  static RequestRoute route(const ShopProductsRequestType& request) {
    // The shop list is a GET and the upsell list a POST, so the same details dictionary belongs to
    // a different kind of call depending on this test.
    if (request.requestCase == ShopProductsRequestType::Case::getShopProducts)
      return {HTTPMethod::get, "/shop/products", true};
    return {HTTPMethod::post, "/upsell/products", true};
  }
  static std::optional<platform::Dictionary> parameters(const ShopProductsRequestType& request) {
    return request.details;
  }
};

std::unique_ptr<RequestDataProviderProtocol> ShopProductsRequestType::dataProvider() const {
  return std::make_unique<ShopProductsRequestDataProvider>();
}

}  // namespace vantaline
