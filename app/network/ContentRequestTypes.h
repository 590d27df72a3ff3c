// The families of the medication features, the server-built reports and the care team, static
// texts and in-app messages, the partner health-record link, the rewards programme and the shop.
// Every case sends the access token. Cases that pass the caller's dictionary send it as it is,
// or with the members their table adds (replacing the caller's of the same name); cases without
// parameters send no query and no body.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "network/RequestTypeProtocol.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

namespace vantaline {

class MedicationRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "MedicationRequestType";
  enum class Case {
    getMedicineFilePath,
    syncUserMedication,
    uploadMedicationImage,
    getMedicationTrackReadings
  };

  struct Payload {
    // getMedicineFilePath.
    std::string version;
    // syncUserMedication.
    std::optional<double> lastSyncTime;
    std::optional<platform::Array> userMedications;
    // uploadMedicationImage: the picture (none: "image" is the empty text).
    std::shared_ptr<const platform::graphics::Image> image;
    std::string type;
    std::string medicineId;
    int64_t startDate = 0;
    // getMedicationTrackReadings (milliseconds; the dates go only as a pair).
    std::optional<int64_t> fromDate;
    std::optional<int64_t> toDate;
    std::optional<std::string> nextPaginationKey;
    std::string timezone;
  };

  MedicationRequestType(Case requestCase, Payload payload)
      : requestCase(requestCase), payload(std::move(payload)) {}
  explicit MedicationRequestType(Case requestCase) : requestCase(requestCase) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  Payload payload;
};

// Families whose every case carries one dictionary of the caller's.
class ReportRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "ReportRequestType";
  enum class Case { generateReport, getReport, shareReport, viewReport };

  ReportRequestType(Case requestCase, platform::Dictionary details)
      : requestCase(requestCase), details(std::move(details)) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  platform::Dictionary details;
};

class CareTeamRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "CareTeamRequestType";
  enum class Case { addMember, getMember, updateMember, deleteMember, sendReport };

  CareTeamRequestType(Case requestCase, platform::Dictionary details)
      : requestCase(requestCase), details(std::move(details)) {}
  // getMember with its language code.
  static CareTeamRequestType getMember(std::string locale);
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  platform::Dictionary details;
  std::string locale;
};

class ContentsRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "ContentsRequestType";
  enum class Case { staticContents };

  ContentsRequestType(std::string type, std::string locale)
      : requestCase(Case::staticContents), type(std::move(type)), locale(std::move(locale)) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  std::string type;
  std::string locale;
};

class InAppMessageRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "InAppMessageRequestType";
  enum class Case { getInAppMessage };

  explicit InAppMessageRequestType(platform::Dictionary details)
      : requestCase(Case::getInAppMessage), details(std::move(details)) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  platform::Dictionary details;
};

class ZLTRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "ZLTRequestType";
  enum class Case { saveZLTLinked, saveZLTUnlinked, linkZLT, tokenZLT };

  explicit ZLTRequestType(Case requestCase, platform::Dictionary details = {})
      : requestCase(requestCase), details(std::move(details)) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  platform::Dictionary details;
};

class RewardsRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "RewardsRequestType";
  enum class Case { redeemRewards, getRewardsDetails };

  explicit RewardsRequestType(Case requestCase, platform::Dictionary details = {})
      : requestCase(requestCase), details(std::move(details)) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  platform::Dictionary details;
};

class RewardsBenefitsIntroductionType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "RewardsBenefitsIntroductionType";
  enum class Case { rewardsBenefitIntroduction };

  RewardsBenefitsIntroductionType() = default;
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase = Case::rewardsBenefitIntroduction;
};

class RewardHistoryRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "RewardHistoryRequestType";
  enum class Case { getRewardRedemptionHistory, getRewardHistory };

  RewardHistoryRequestType(Case requestCase, platform::Dictionary details)
      : requestCase(requestCase), details(std::move(details)) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  // The earnings of a range, in this order: "dateFrom", "dateTo" (milliseconds since 1970, cut to
  // whole ones), "daily", "monthly", "timeZone" (the phone's offset now), "app", "locale".
  static RewardHistoryRequestType rewardHistory(bool daily,
                                                bool monthly,
                                                double dateFrom,
                                                double dateTo);
  // The redemptions of a range: "dateFrom", "dateTo" as above.
  static RewardHistoryRequestType redemptionHistory(double dateFrom, double dateTo);

  Case requestCase;
  platform::Dictionary details;
};

class ShopProductsRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "ShopProductsRequestType";
  enum class Case { getShopProducts, getRecommendedUpsellProducts };

  ShopProductsRequestType(Case requestCase, platform::Dictionary details)
      : requestCase(requestCase), details(std::move(details)) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  platform::Dictionary details;
};

}  // namespace vantaline
