// MBRTScanFiliterBuilder: makes the filter of a scan from what the caller asked for: a device
// category and model ids (looking for devices to register), or a registered device and the resume
// records of its users (looking for it to transfer readings). build() raises
// "NSInvalidArgumentException" ("unknown scan mode.") for a mode that is not an MBRTScanMode.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

namespace velmo {

class MBRTResume;
class MBRTScanFilter;

class MBRTScanFiliterBuilder : public platform::Object {
 public:
  // No category, no models.
  MBRTScanFiliterBuilder();
  // Devices of the category.
  explicit MBRTScanFiliterBuilder(int64_t categoryID);
  // Devices of the category and models: negative ids are dropped, the others cut to 16 bits.
  MBRTScanFiliterBuilder(int64_t categoryID, const std::vector<int64_t>& modelIDs);
  // initWithDeviceUID(deviceUID, mbrtResumes): the stored address and local name.
  static std::shared_ptr<MBRTScanFiliterBuilder> initWithDeviceUID(
      const std::string& deviceUID,
      std::optional<std::vector<std::shared_ptr<MBRTResume>>> mbrtResumes = std::nullopt);

  std::shared_ptr<MBRTScanFilter> build(int64_t scanMode) const;

  int64_t mCategoryKey() const { return mCategoryKey_; }
  const std::vector<int64_t>& mModelIDs() const { return mModelIDs_; }
  const std::optional<std::string>& mBDAddr() const { return mBDAddr_; }
  const std::optional<std::string>& mLocalName() const { return mLocalName_; }
  const std::optional<std::vector<std::shared_ptr<MBRTResume>>>& mMbrtResumes() const {
    return mMbrtResumes_;
  }

  std::string description() const override { return "<MBRTScanFiliterBuilder>"; }

 private:
  int64_t mCategoryKey_ = -1;
  std::vector<int64_t> mModelIDs_;
  std::optional<std::string> mBDAddr_;
  std::optional<std::string> mLocalName_;
  std::optional<std::vector<std::shared_ptr<MBRTResume>>> mMbrtResumes_;
};

}  // namespace velmo
