// WebServiceStandIn: a stand-in of the maker's web service on 127.0.0.1, over plain HTTP or TLS,
// written from the service's contract: the response envelope ("success", "data", "errorCode",
// "message"), "/login" with a password or a refresh token, "/force-update", the record paths of
// every request family with paging ("lastSyncedTime", "nextpaginationKey"), the user document
// paths, and a maintenance document ({"underMaintenance": Bool}).
//
// Every request is checked in this order, and the first failure answers:
//  - "Content-Type" is exactly "application/json" (400 "INVALID_CONTENT_TYPE");
//  - a POST with a body carries "Checksum", the lower-case hex SHA-256 of the body bytes as
//    they arrived (400 "INVALID_CHECKSUM"), and any body is a JSON object (400 "INVALID_REQUEST");
//  - every path but "/login", "/signup", "/forgot-password", "/resend-verification" and
//    "/force-update" needs "Authorization" to be a live access token, as issued (401
//    "INVALID_TOKEN");
//  - "/login" answers a wrong password or an unknown user with 400 "INVALID_GRANT" and an unknown
//    refresh token with 400 "INVALID_REFRESH_TOKEN"; the right password of an account not yet
//    verified with 400 "INVALID_CREDS_VERIFICATION", of one marked for deletion with 400
//    "ACCOUNT_FOR_DELETION".
// "/user" GET answers the user document ({"emailAddress", "attributes": the profile, and beside
// them the profile's "optIn", "createdDate", "optInDate", "cloudOpt", "optInAnalytics",
// "appOrigin", "app", "appRoot", "isFullOffline", "pushToken", "cmsArticleAvailable"}); a POST
// stores the body's members (the address and user id aside) into the profile and answers the
// document; "/init-user" answers {"user": the document, "deviceList": the "/user-device"
// records, each under "attributes"}. A "/user/profile-image" POST serves the uploaded picture
// under a new address, which the profile's "profilePicture" then names; its DELETE removes that
// member. A "/user-device" POST whose body is one device (it names a
// "deviceLocalName") upserts that device, keyed by its local name without regard to case.
// "/signup" POST with an "emailAddress" and a "password" adds an account not yet verified, its
// profile the body's other members, and answers success; an address already known (without
// regard to case) is refused with 400 "PROCESSING_ERROR", a body without both with 400
// "INVALID_REQUEST".
// The maintenance document's path is answered before any check. Access tokens live
// `tokenLifetime` seconds of platform::Clock; identity tokens are JSON Web Tokens (HS256 under a
// key made at start) whose body carries "username" (the user's id) and "client_id".
//
// Each user has a store in memory: records are kept per path (per "type" for "/settings") and
// upserted by their key ("uuid", else "measurementDate", "measurementDateFrom", "startDate",
// "symptomDate", "tagDate" (a day's tags), "medicineId", "id", else the whole record; medication
// intakes by "readingId", medication schedules by "medicineId" and "startDate"), each stamped with
// the server's change time (ms of platform::Clock, strictly rising), which a record is answered
// with as "modifiedDate" unless it carries one of its own. A GET, or a POST that names
// "lastSyncedTime" or "nextpaginationKey", answers the records changed after "lastSyncedTime"
// (medication intakes with "fromDate" and "toDate": those whose "consumedTime" is in that window),
// `pageSize` at a time: a page with more to come carries "nextpaginationKey" (the next offset) and
// the same "lastSyncedTime"; the last page carries "nextpaginationKey" 0 and the current server
// time.
// "/ekg-doc" with "jkwFile" or "ekgImage" gives the ECG reading stored with the same
// "measurementDate" a description ("key", "url", "expires") of each file sent and answers that
// reading as "data"; an ECG reading uploaded again without those descriptions keeps them.
//
// "/rewards-balance" GET answers the user's rewards account, set by setRewardsAccount():
// {"balance", "rewardsCalculation": {"cashValue", "currency" (left out when the account has
// none), "points"}}; a user without one gets 400 "USER_BALANCE_RECORD_NOT_FOUND".
// "/rewards-gc-generate" POST orders gift cards: "cards" a non-empty list whose every card is one
// milestone ("cash" and "points" the account's whole numbers, "currencyCode" its currency), whole
// numbers "date" and "timeZone", "app" "TDM", and all cards' points within the balance. It lowers
// the balance, keeps the redemption ({"date", "cash" summed, "unit" the currency,
// "totalRewardsRedeemed" the points summed}) and answers {"success": true}; any other order is
// refused with 400 "INVALID_REQUEST" and changes nothing.
// "/rewards-history" GET needs "dateFrom" and "dateTo" (decimal milliseconds), "daily" and
// "monthly" (1 or 0, exactly one 1), "timeZone", "app" "TDM" and "locale", else 400
// "INVALID_REQUEST"; it answers {"rewardsOneTime": [the one-time block] (an empty list without
// one), "rewardsDaily" or "rewardsMonthly": that mode's rows whose "date" lies in the range, by
// date}, from setRewardsEarnings() (no rows without earnings).
// "/rewards-redemption-history" GET ("dateFrom", "dateTo" required, else 400 "INVALID_REQUEST")
// answers {"redemptionList": the user's redemptions whose "date" lies in the range, the orders
// placed included, each with "cashValue"}.
// "/rewards-onboarding" GET needs "app" "TDM" and a "locale": it answers that locale's document
// ("en-US"'s for a locale without one; built in: success with the English (United States) data of
// RewardsContentDocuments.h). "/shop/products" GET needs "country": "us" answers the catalogue
// (built in: five products, two marked "afib"), "filterType" "afib" keeps the products whose "afib"
// is true; another country gets an empty list. "/upsell/products" POST {"country"}: "us" answers
// the products set with setUpsellProducts() (none until then, so that the dashboard of a user with
// a device shows no promotion unless a test offers one; rewardscontent::upsellProducts() are
// three), another country an empty list. "/images/<name>" GET answers a small PNG for the
// catalogue's picture names without any check, 404 for other names. Fault scripts, by path ("*" for
// every path; a served file answers only one set for its own path), are taken before the checks: a
// status with a body, an error code, a held answer (answered when released, or when the stand-in
// stops; the HTTP client of this process is told, see platform/net/LoopbackPeer.h), a body of any
// text, or a dropped connection. The care-team paths keep a team and its features per user
// ("/get-caregiver", "/add-caregiver", "/update-caregiver" by "careGiverId", DELETE
// "/delete-caregiver" with a body, "/send-caregiver-report" recorded). The report history answers
// its pages by key, the re-send and each report's file address (setReportHistory). A journal keeps
// every request (method, path, raw query, decoded query items, headers, body, status); a header
// field sent with an empty value arrives as no field (the server library drops it).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"
#include "sim/webservice/PartnerRecordService.h"

namespace sim {

class WebServiceStandIn {
 public:
  struct Tls {
    std::string certificatePem;
    std::string privateKeyPem;
  };

  struct Options {
    // 0: a free port.
    int port = 0;
    std::optional<Tls> tls;
    size_t pageSize = 100;
    int64_t tokenLifetime = 3600;
    std::string maintenancePath = "/maintenance.json";
  };

  struct Fault {
    enum class Kind { status, errorCode, hold, body, drop };
    Kind kind = Kind::status;
    int status = 200;
    std::string text;
    // How many requests it answers; -1: every one.
    int times = 1;
    // The one method it answers ("POST"); empty: every method.
    std::string method;

    // The status with a body as it stands.
    static Fault withStatus(int status, std::string body = "{}");
    // {"success": false, "errorCode": code, "message": ...} with the status.
    static Fault withErrorCode(std::string code, int status = 400);
    // The request waits, then is handled as if no fault were set.
    static Fault held();
    // Any body text (non-JSON, an array) with the status.
    static Fault withBody(std::string text, int status = 200);
    // The connection closes before the promised body.
    static Fault dropped();
    Fault& repeating(int count) {
      times = count;
      return *this;
    }
    Fault& onlyFor(std::string requestMethod) {
      method = std::move(requestMethod);
      return *this;
    }
  };

  struct JournalEntry {
    std::string method;
    std::string path;
    std::string query;
    platform::Dictionary queryItems;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int status = 0;
    std::optional<std::string> header(std::string_view name) const;
  };

  struct Tokens {
    std::string accessToken;
    std::string refreshToken;
    std::string idToken;
    int64_t expiresIn = 0;
  };

  explicit WebServiceStandIn(Options options);
  WebServiceStandIn();
  ~WebServiceStandIn();
  WebServiceStandIn(const WebServiceStandIn&) = delete;
  WebServiceStandIn& operator=(const WebServiceStandIn&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" or "https://..."
  std::string baseURL() const;
  std::string maintenanceURL() const;

  // Adds a user (the address compares without regard to case); returns the user's id.
  std::string addUser(const std::string& emailAddress, const std::string& password);
  // --- Sign-up accounts
  enum class AccountState { verified, unverified, markedForDeletion };
  // Adds a user in that state; returns the user's id.
  std::string addSignUpAccount(const std::string& emailAddress,
                               const std::string& password,
                               AccountState state = AccountState::unverified);
  // Changes a known user's state (verifying the e-mail address, marking it for deletion).
  void setAccountState(const std::string& emailAddress, AccountState state);
  // Sets members of a known user's profile (what "/user" answers under "attributes").
  void updateProfile(const std::string& emailAddress, const platform::Dictionary& fields);
  // A known user's profile as "/user" answers it under "attributes" (empty for an unknown user).
  platform::Dictionary profile(const std::string& emailAddress) const;
  // A known user's care team as "/get-caregiver" answers it: the member entries ("careGiverEmail",
  // "careGiverId", "name", "status", "frequency", "shareInfo") and the report features offered.
  void setCareTeam(const std::string& emailAddress,
                   platform::Array members,
                   platform::Array supportedFeatures);
  // The member entries as the care-team requests left them; the bodies of the reports sent.
  platform::Array careTeam(const std::string& emailAddress) const;
  // The report history "/premium-report" answers a known user for a kind ("premium",
  // "standard"): the pages in order; "nextpaginationKey" "" asks for the first, "2" the second,
  // and every page but the last carries the next one's key. "/premium-report/resend" answers
  // success; "/view-report" answers the address set here for the "reportId" (400
  // "REPORT_NOT_FOUND" for any other).
  void setReportHistory(const std::string& emailAddress,
                        const std::string& type,
                        std::vector<platform::Array> pages);
  void setReportAddress(const std::string& emailAddress,
                        const std::string& reportId,
                        std::string address);
  platform::Array careTeamReports(const std::string& emailAddress) const;
  // The state of a known user; none for an unknown address.
  std::optional<AccountState> accountState(const std::string& emailAddress) const;
  // --- End of the sign-up accounts

  // Issues tokens as a successful "/login" would.
  Tokens issueTokens(const std::string& emailAddress);
  // The user's id of a live access token.
  std::optional<std::string> userOfAccessToken(const std::string& accessToken) const;

  void addFault(const std::string& path, Fault fault);
  void clearFaults();
  size_t heldCount() const;
  // Blocks (real time) until `count` requests are held at once.
  void waitForHeld(size_t count) const;
  void releaseHeld();

  // The maintenance document's status and body (200 {"underMaintenance": false} unless set).
  void setMaintenanceDocument(int status, std::string body);
  // A picture file served at that path ("/pictures/ada.png") to any request, before every check
  // (a path ending in ".pdf" is served as a PDF document, such as a report file); its address.
  void setPicture(const std::string& path, std::string bytes);
  std::string pictureURL(const std::string& path) const;
  // "/download-medicine-list" with that "version" answers, as "data", the address of a file the
  // stand-in serves with these bytes; other versions get no address.
  void setMedicineList(const std::string& version, std::string bytes);
  // The "data" of "/force-update".
  void setApplicationSettings(platform::Dictionary data);
  // The "sessionToken" that "/new-session/sivaro" answers ("sivaro-session-token" unless set).
  void setSivaroSessionToken(std::string token);

  // The whole answer of "/rewards-onboarding" for a locale; the "data" lists of "/shop/products"
  // (before the filter) and "/upsell/products".
  void setRewardsOnboarding(const std::string& locale, platform::Value answer);
  void setShopProducts(platform::Array products);
  void setUpsellProducts(platform::Array products);
  // The video service's play-list items route ("/youtube/v3/playlistItems", GET, before the
  // maker's checks): the answer set here for the query's "playlistId" when its "key" is the one
  // given (an object such as {"items": [...]}, or {"success": false, "errorCode": ...}); a wrong
  // key gets 403 and an unknown play list 404, both with an "error" object.
  static constexpr const char* playlistItemsPath = "/youtube/v3/playlistItems";
  void setPlaylist(const std::string& key, const std::string& playlistId, platform::Value answer);

  // --- Rewards accounts
  struct RewardsAccount {
    int64_t balance = 0;
    // The points of one milestone and what it is worth.
    int64_t points = 0;
    int64_t cashValue = 0;
    std::optional<std::string> currency;
  };
  // Sets (or, with none, removes) a known user's rewards account.
  void setRewardsAccount(const std::string& emailAddress, std::optional<RewardsAccount> account);
  std::optional<RewardsAccount> rewardsAccount(const std::string& emailAddress) const;
  // The gift-card orders accepted for a user, oldest first.
  std::vector<platform::Dictionary> rewardRedemptions(const std::string& emailAddress) const;
  // The earnings "/rewards-history" answers for a user, each row in the answer's shape: daily
  // and monthly rows (each with its "date" in milliseconds) and the one-time block.
  struct RewardsEarnings {
    std::vector<platform::Dictionary> daily;
    std::vector<platform::Dictionary> monthly;
    std::optional<platform::Dictionary> oneTime;
  };
  // Sets (or, with none, removes) a known user's earnings.
  void setRewardsEarnings(const std::string& emailAddress, std::optional<RewardsEarnings> earnings);
  // Adds a redemption ("date", "cashValue" or "cash", "unit", "totalRewardsRedeemed") to a known
  // user's history, beside the orders placed.
  void addRewardRedemption(const std::string& emailAddress, platform::Dictionary redemption);
  // --- End of the rewards accounts

  // Sets the document a known user's GET of a document path (such as "/insight") answers, as
  // if the service had written it.
  void setUserDocument(const std::string& emailAddress,
                       const std::string& path,
                       platform::Value document);
  // The insights "/historical-insights" answers a known user from (none: the per-user document
  // again): a GET needs "fromDate" and "toDate" (decimal milliseconds) and "frequency", else 400
  // "INVALID_REQUEST", and answers {"data": [{"insights": those of that "frequency" whose
  // "createdDate" lies in the range, in the order set}]} ("data" empty when none matches).
  void setHistoricalInsights(const std::string& emailAddress,
                             std::optional<platform::Array> insights);

  // The records stored for a user under a path ("/settings?type=reminder" for "/settings").
  std::vector<platform::Dictionary> records(const std::string& emailAddress,
                                            const std::string& path) const;
  void storeRecords(const std::string& emailAddress,
                    const std::string& path,
                    const std::vector<platform::Dictionary>& records);

  std::vector<JournalEntry> journal() const;
  size_t requestCount() const;
  // Blocks (real time) until `count` requests have arrived in all.
  void waitForRequests(size_t count) const;
  void clearJournal();

  // Called after each answer with the method, path and status (never headers or bodies).
  using Observer = std::function<void(const std::string&, const std::string&, int)>;
  void setObserver(Observer observer);

  // The partner health-record service's authorisation endpoints, served below baseURL() before
  // the maker's checks: GET "/apiAuthorize.action" and POST "/apiToken.action" (journalled).
  PartnerRecordService& partner();

  // The text a "Checksum" header must carry for these body bytes.
  static std::string checksumOf(std::string_view body);

  struct State;

 private:
  std::unique_ptr<State> state_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace sim
