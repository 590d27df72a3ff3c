/*
 * Turns a category with models, or a registered device with its users' resume records, into the
 * name patterns, address and manufacturer-data filters of an MBRTScanFilter. The constructors and
 * initWithDeviceUID only collect the inputs, and build() does the translation for one scan mode.
 * Since build() leaves the builder unchanged, one builder can serve several modes.
 */
#include "manager/MBRTScanFiliterBuilder.h"

#include <cstdio>
#include <string_view>

#include "access/MsdOrFilterBuilder.h"
#include "api/MBRTRegisteredDeviceManager.h"
#include "api/MBRTResume.h"
#include "api/MBRTScanMode.h"
#include "manager/MBRTScanFilter.h"
#include "platform/foundation/Error.h"

namespace velmo {

namespace {
// The maker's prefix word as devices advertise it: the fourth letter in either case.
constexpr const char* kNamePrefixPattern = "Nod[aA]rvix_";

// The stored name as a pattern that matches exactly its characters: a name may hold characters
// that a regular expression reads as operators.
std::string literalPattern(const std::string& text) {
  std::string out;
  // Puts a backslash before each operator character: "A.B(1)" becomes "A\.B\(1\)".
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
      out += '\\';
    out += c;
  }
  return out;
}

// Formats the low 16 bits as four uppercase hex digits: 26 gives "001A" and 0x12345 gives "2345".
// The mask keeps the text within the buffer, even for negative input.
std::string hex4(int64_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04llX", static_cast<unsigned long long>(value & 0xFFFF));
  return text;
}
}  // namespace

MBRTScanFiliterBuilder::MBRTScanFiliterBuilder() = default;

MBRTScanFiliterBuilder::MBRTScanFiliterBuilder(int64_t categoryID) : mCategoryKey_(categoryID) {}

MBRTScanFiliterBuilder::MBRTScanFiliterBuilder(int64_t categoryID,
                                               const std::vector<int64_t>& modelIDs)
    : mCategoryKey_(categoryID) {
  for (int64_t id : modelIDs) {
    // If every id is negative the list ends up empty, and build() then makes a pattern for the
    // whole category. For example, {-1, 0x10002} keeps only 2.
    if (id >= 0)
      mModelIDs_.push_back(id & 0xFFFF);
  }
}

std::shared_ptr<MBRTScanFiliterBuilder> MBRTScanFiliterBuilder::initWithDeviceUID(
    const std::string& deviceUID,
    std::optional<std::vector<std::shared_ptr<MBRTResume>>> mbrtResumes) {
  auto builder = std::make_shared<MBRTScanFiliterBuilder>();
  std::string address = MBRTRegisteredDeviceManager::getString(
      deviceUID, MBRTRegisteredDeviceManager::KEY_BDADDRESS, "");
  std::string name = MBRTRegisteredDeviceManager::getString(
      deviceUID, MBRTRegisteredDeviceManager::KEY_LOCALNAME, "");
  // An address or name that is not stored stays unset instead of becoming an empty condition.
  if (!address.empty())
    builder->mBDAddr_ = address;
  // The "(?i)" prefix makes the name match in either letter case. It is added after escaping,
  // since literalPattern would turn it into plain text.
  if (!name.empty())
    builder->mLocalName_ = "(?i)" + literalPattern(name);
  builder->mMbrtResumes_ = std::move(mbrtResumes);
  return builder;
}

std::shared_ptr<MBRTScanFilter> MBRTScanFiliterBuilder::build(int64_t scanMode) const {
  std::vector<std::string> patterns;
  if (mLocalName_)
    patterns.push_back(*mLocalName_);
  // -1 stands for no category and has to be caught here, because hex4 would turn it into "FFFF".
  if (mCategoryKey_ != -1) {
    if (mModelIDs_.empty()) {
      patterns.push_back(kNamePrefixPattern + hex4(mCategoryKey_));
    } else {
      // Makes one pattern per model: category 1 with models 2 and 3 gives the prefix followed by
      // "00010002" and by "00010003".
      for (int64_t model : mModelIDs_)
        patterns.push_back(kNamePrefixPattern + hex4(mCategoryKey_) + hex4(model));
    }
  }

  std::shared_ptr<MsdOrFilterBuilder> sequenceFilter;
  if (mMbrtResumes_) {
    for (const auto& resume : *mMbrtResumes_) {
      if (!resume)
        continue;
      const int64_t user = resume->getUserId();
      const int64_t next = resume->getResumeInfo(user, kNextSequenceNo).longLongValue();
      // No reading read yet (absent, 0 or a value that is no sequence number): no condition.
      if (next <= 0)
        continue;
      // The counter runs from 1 to 65535 and wraps, so the one before 1 is 65535.
      const int64_t last = next == 1 ? 65535 : next - 1;
      // Created at the first usable resume record and shared by all users after that. It stays
      // null when no record has a next number, and the cases below then add no sequence filter.
      if (!sequenceFilter)
        sequenceFilter = MsdOrFilterBuilder::create();
      // The condition is on the number before the next expected one: a next number of 8 gives a
      // not-equal condition on 7.
      sequenceFilter->notEqualSequenceNoFilter(user, last);
    }
  }

  platform::Array filters;
  switch (scanMode) {
    case MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION:
      if (sequenceFilter)
        filters.push_back(platform::Value(sequenceFilter->build()));
      filters.push_back(platform::Value(MsdOrFilterBuilder::create()->pairingMode(true)->build()));
      break;
    case MBRTScanMode::SCAN_MODE_DATA_TRANSFER:
      if (sequenceFilter) {
        // These conditions go into the same builder as the sequence numbers, so they must be set
        // before its build(). Without a sequence filter a transfer scan gets none of them.
        sequenceFilter->invalidTime(true)->forcedTransfer(true);
        filters.push_back(platform::Value(sequenceFilter->build()));
      }
      break;
    case MBRTScanMode::SCAN_MODE_STREAMING:
      if (sequenceFilter)
        filters.push_back(platform::Value(sequenceFilter->build()));
      break;
    default:
      throw platform::Exception("NSInvalidArgumentException", "unknown scan mode.");
  }
  // Added in every accepted mode, so the filter list is never empty: it asks for streaming mode on
  // in a streaming scan and off in the others.
  filters.push_back(
      platform::Value(MsdOrFilterBuilder::create()
                          ->streamingMode(scanMode == MBRTScanMode::SCAN_MODE_STREAMING)
                          ->build()));
  return std::make_shared<MBRTScanFilter>(patterns, mBDAddr_, std::move(filters), scanMode);
}

}  // namespace velmo
