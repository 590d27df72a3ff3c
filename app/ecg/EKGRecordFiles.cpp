// The embedded records of an EKGRecord, its dictionary forms, and the trace image as Base64 text.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "base/Milliseconds.h"
#include "base/UserLocation.h"
#include "data/CurrentAppVersion.h"
#include "data/EKGRecord.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGFileObject.h"
#include "ecg/EKGRecordParts.h"
#include "platform/app/Device.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace ekgrecordforms {

// The whole-number value of an offset text; 0 when it is not a number or out of range.
int64_t offsetSeconds(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtoll sets errno on failure but never clears it, so an old ERANGE would otherwise make a
  // good offset count as 0.
  errno = 0;
  const long long value = std::strtoll(begin, &end, 10);
  // `end` still at `begin` means that no digits were found, as in "UTC". On overflow strtoll
  // returns the nearest limit, which must not pass for an offset. Text after the digits is
  // ignored: "3600 s" gives 3600.
  if (end == begin || errno == ERANGE)
    return 0;
  return value;
}

// measurementDate + offset x 1000; an offset whose milliseconds leave the 64-bit range counts 0.
int64_t localDate(int64_t measurementDate, const std::string& timeZone) {
  int64_t milliseconds = 0;
  int64_t local = 0;
  // Both steps are checked, since plain signed overflow is undefined. An offset of "3600" adds
  // 3,600,000 ms; one of 1e16 fits 64 bits but its product 1e19 does not, so the date comes back
  // unchanged.
  if (__builtin_mul_overflow(offsetSeconds(timeZone), int64_t{1000}, &milliseconds) ||
      __builtin_add_overflow(measurementDate, milliseconds, &local))
    return measurementDate;
  return local;
}

// Returns nothing for a missing or non-text value, so a caller can tell that apart from an empty
// text. fromDictionary uses it for "app", which syncDictionary writes only when it is set.
std::optional<std::string> optionalString(const platform::Dictionary& d, const char* key) {
  const std::string* s = d[key].asString();
  return s ? std::optional<std::string>(*s) : std::nullopt;
}

// A key for which intValue gives no number counts as false; any number other than 0 is true.
bool flag(const platform::Dictionary& d, const char* key) {
  auto v = intValue(key, platform::Value(d));
  return v && *v != 0;
}

// Reads the embedded parts that both dictionary readers share. The setters of the device and the
// evaluation also fill the query columns, so these need no step of their own. Categories are left
// to the callers.
void readLinks(EKGRecord& record, const platform::Dictionary& d) {
  record.setConfig(EKGRecordingConfig::fromDictionary(d["config"]));
  record.setDevice(EKGDevice::fromDictionary(d["device"]));
  record.setEvaluationResult(EKGEvaluation::fromDictionary(d["evaluationResult"]));
  record.setOriginalFile(EKGFileObject::fromDictionary(d["jkwFile"]));
  record.setEnhancedFile(EKGFileObject::fromDictionary(d["enhancedJkwFile"]));
  record.setAudioFile(EKGFileObject::fromDictionary(d["audioFile"]));
  record.setEkgImage(EKGFileObject::fromDictionary(d["ekgImage"]));
  if (auto elements = ekgparts::dictionaries(d["overReads"])) {
    std::vector<EKGOverReads> overReads;
    for (const auto& element : *elements)
      overReads.push_back(*EKGOverReads::fromDictionary(platform::Value(element)));
    record.setOverReads(overReads);
  }
}

// Has to run before localDate, which both readers call with the measurementDate set here.
void readCommon(EKGRecord& record, const platform::Dictionary& d) {
  record.setUuid(ekgparts::text(d, "uuid"));
  record.setOriginalPath(ekgparts::text(d, "originalPath"));
  record.setEnhancedPath(ekgparts::text(d, "enhancedPath"));
  record.setMeasurementDate(ekgparts::integer(d, "measurementDate"));
}

// Flags go out as the integers 1 and 0 rather than as booleans; `flag` reads them back.
platform::Value integerFlag(bool v) {
  return platform::Value(int64_t{v ? 1 : 0});
}

}  // namespace ekgrecordforms

// --- Embedded records ---

std::optional<EKGDevice> EKGRecord::device() const {
  return ekgparts::embeddedAs<EKGDevice>(*this, kDevice);
}
// Keeps the deviceType column in step with the embedded device: it is a copy outside the embedded
// record, written in the same call and cleared when there is no device. Code that changes the
// embedded device another way must call refreshQueryColumns.
void EKGRecord::setDevice(const std::optional<EKGDevice>& v) {
  setEmbedded(kDevice, ekgparts::untypedOptional(v));
  setOptionalText(kDeviceType, v ? std::optional<std::string>(v->deviceType()) : std::nullopt);
}
std::optional<EKGFileObject> EKGRecord::originalFile() const {
  return ekgparts::embeddedAs<EKGFileObject>(*this, kOriginalFile);
}
void EKGRecord::setOriginalFile(const std::optional<EKGFileObject>& v) {
  setEmbedded(kOriginalFile, ekgparts::untypedOptional(v));
}
std::optional<EKGFileObject> EKGRecord::enhancedFile() const {
  return ekgparts::embeddedAs<EKGFileObject>(*this, kEnhancedFile);
}
void EKGRecord::setEnhancedFile(const std::optional<EKGFileObject>& v) {
  setEmbedded(kEnhancedFile, ekgparts::untypedOptional(v));
}
std::optional<EKGFileObject> EKGRecord::audioFile() const {
  return ekgparts::embeddedAs<EKGFileObject>(*this, kAudioFile);
}
void EKGRecord::setAudioFile(const std::optional<EKGFileObject>& v) {
  setEmbedded(kAudioFile, ekgparts::untypedOptional(v));
}
std::optional<EKGFileObject> EKGRecord::ekgImage() const {
  return ekgparts::embeddedAs<EKGFileObject>(*this, kEkgImage);
}
void EKGRecord::setEkgImage(const std::optional<EKGFileObject>& v) {
  setEmbedded(kEkgImage, ekgparts::untypedOptional(v));
}
std::optional<EKGRecordingConfig> EKGRecord::config() const {
  return ekgparts::embeddedAs<EKGRecordingConfig>(*this, kConfig);
}
void EKGRecord::setConfig(const std::optional<EKGRecordingConfig>& v) {
  setEmbedded(kConfig, ekgparts::untypedOptional(v));
}
std::optional<EKGEvaluation> EKGRecord::evaluationResult() const {
  return ekgparts::embeddedAs<EKGEvaluation>(*this, kEvaluationResult);
}
// The determination column holds the result text in lower case, so queries on it have to compare
// with lower-case text. It is cleared together with the evaluation.
void EKGRecord::setEvaluationResult(const std::optional<EKGEvaluation>& v) {
  setEmbedded(kEvaluationResult, ekgparts::untypedOptional(v));
  setOptionalText(
      kDetermination,
      v ? std::optional<std::string>(ekgparts::asciiLowered(v->paiResult())) : std::nullopt);
}
std::optional<EKGCategories> EKGRecord::categories() const {
  return ekgparts::embeddedAs<EKGCategories>(*this, kCategories);
}
void EKGRecord::setCategories(const std::optional<EKGCategories>& v) {
  setEmbedded(kCategories, ekgparts::untypedOptional(v));
}
std::vector<EKGOverReads> EKGRecord::overReads() const {
  return ekgparts::embeddedListAs<EKGOverReads>(*this, kOverReads);
}
// The range constructor copies each element down to its db::Object base, the type setEmbedded
// stores; overReads() restores the typed form.
void EKGRecord::setOverReads(const std::vector<EKGOverReads>& v) {
  setEmbedded(kOverReads, std::vector<platform::db::Object>(v.begin(), v.end()));
}

// Recomputes the two columns from the embedded records by the same rules as setDevice and
// setEvaluationResult. A change to either rule must be made in both places, or this method would
// overwrite what the setter stored.
void EKGRecord::refreshQueryColumns() {
  const auto stored = device();
  const auto evaluation = evaluationResult();
  const auto type = stored ? std::optional<std::string>(stored->deviceType()) : std::nullopt;
  const auto result =
      evaluation ? std::optional<std::string>(ekgparts::asciiLowered(evaluation->paiResult()))
                 : std::nullopt;
  // Only what differs is written (a managed record writes each field through).
  if (deviceType() != type)
    setOptionalText(kDeviceType, type);
  if (determination() != result)
    setOptionalText(kDetermination, result);
}

// --- From dictionaries ---

EKGRecord EKGRecord::fromCloudDictionary(const platform::Dictionary& d) {
  EKGRecord record;
  ekgrecordforms::readCommon(record, d);
  if (const std::string* offset = d["timeZoneOffset"].asString())
    record.setTimeZoneOffset(ekgrecordforms::offsetSeconds(*offset));
  record.setFilesDirectory(ekgparts::text(d, "filesDirectory"));
  record.setDuration(ekgparts::integer(d, "duration"));
  record.setTransferDate(ekgparts::integer(d, "transferDate"));
  record.setLatitude(ekgparts::text(d, "latitude"));
  record.setLongitude(ekgparts::text(d, "longitude"));
  record.setZipCode(ekgparts::text(d, "zipCode"));
  record.setApp(ekgparts::text(d, "app"));
  record.setStarredByUser(ekgrecordforms::flag(d, "starredByUser"));
  record.setNotes(ekgparts::text(d, "notes"));
  record.setTimeZone(ekgparts::text(d, "timeZone"));
  record.setIsGuestUser(ekgrecordforms::flag(d, "isGuestUser"));
  record.setIsDeleted(ekgrecordforms::flag(d, "deleteFlag"));
  // One clock reading serves both stamps, so they are equal and the fetched record does not appear
  // changed after its last synchronisation.
  const int64_t now = currentTimeMilliseconds();
  record.setUpdatedTimestamp(now);
  record.setSyncTimestamp(now);
  ekgrecordforms::readLinks(record, d);
  record.setCategories(EKGCategories::fromDictionary(d["categories"]));
  record.setCreatedDate(ekgparts::integer(d, "createdDate"));
  record.setMeasurementLocalDate(
      ekgrecordforms::localDate(record.measurementDate(), record.timeZone()));
  return record;
}

// `isNewRecording` decides where place, app and transfer date come from: for a new recording from
// the known location, a constant and the clock, otherwise from the dictionary. Unlike
// fromCloudDictionary, this sets neither updatedTimestamp nor syncTimestamp.
EKGRecord EKGRecord::fromDictionary(const platform::Dictionary& d, bool isNewRecording) {
  EKGRecord record;
  ekgrecordforms::readCommon(record, d);
  record.setFilesDirectory(ekgparts::text(d, "filesDirectory"));
  record.setDuration(ekgparts::integer(d, "duration"));
  record.setNotes(ekgparts::text(d, "notes"));
  if (const std::string* zone = d["timeZone"].asString())
    record.setTimeZone(*zone);
  // Accepts both the text form that syncDictionary writes and a plain number. Anything else leaves
  // the default.
  const platform::Value offset = d["timeZoneOffset"];
  if (const std::string* text = offset.asString())
    record.setTimeZoneOffset(ekgrecordforms::offsetSeconds(*text));
  else if (offset.isNumber())
    record.setTimeZoneOffset(offset.longLongValue());
  ekgrecordforms::readLinks(record, d);
  if (isNewRecording) {
    // Without a known location the three fields stay unset, and values for them in the dictionary
    // are not used.
    if (auto place = knownUserLocation()) {
      record.setLatitude(place->latitude);
      record.setLongitude(place->longitude);
      record.setZipCode(place->postal);
    }
    record.setApp(std::string("TDM"));
    record.setTransferDate(currentTimeMilliseconds());
  } else {
    record.setLatitude(ekgparts::text(d, "latitude"));
    record.setLongitude(ekgparts::text(d, "longitude"));
    record.setZipCode(ekgparts::text(d, "zipCode"));
    record.setApp(ekgrecordforms::optionalString(d, "app"));
    record.setTransferDate(ekgparts::integer(d, "transferDate"));
  }
  record.setCategories(EKGCategories::fromDictionary(d["categories"]));
  record.setStarredByUser(ekgrecordforms::flag(d, "starredByUser"));
  record.setIsGuestUser(ekgrecordforms::flag(d, "isGuestUser"));
  record.setIsDeleted(ekgrecordforms::flag(d, "deleteFlag"));
  record.setIsHealthAppSynced(ekgrecordforms::flag(d, "isHealthAppSynced"));
  record.setCreatedDate(currentTimeMilliseconds());
  record.setMeasurementLocalDate(
      ekgrecordforms::localDate(record.measurementDate(), record.timeZone()));
  return record;
}

// --- To dictionaries ---

platform::Dictionary EKGRecord::syncDictionary() const {
  // Values that may be unset are added only when present, so a missing key means there is none.
  // The other fields are always written, with their defaults if never set.
  platform::Dictionary out;
  out.set("uuid", platform::Value(uuid()));
  out.set("measurementDate", platform::Value(measurementDate()));
  // Has to be a text, because fromCloudDictionary takes the offset only from a text: -18000 goes
  // out as "-18000" and offsetSeconds turns it back into the number.
  out.set("timeZoneOffset", platform::Value(std::to_string(timeZoneOffset())));
  out.set("duration", platform::Value(duration()));
  if (auto d = device())
    out.set("device", platform::Value(d->toDictionary()));
  if (auto c = config())
    out.set("config", platform::Value(c->toDictionary()));
  if (auto e = evaluationResult())
    out.set("evaluationResult", platform::Value(e->toDictionary()));
  out.set("transferDate", platform::Value(transferDate()));
  if (auto v = latitude())
    out.set("latitude", platform::Value(*v));
  if (auto v = longitude())
    out.set("longitude", platform::Value(*v));
  if (auto v = zipCode())
    out.set("zipCode", platform::Value(*v));
  out.set("timeZone", platform::Value(timeZone()));
  out.set("notes", platform::Value(notes()));
  out.set("deleteFlag", ekgrecordforms::integerFlag(isDeleted()));
  out.set("starredByUser", ekgrecordforms::integerFlag(starredByUser()));
  if (auto v = app())
    out.set("app", platform::Value(*v));
  if (auto c = categories())
    out.set("categories", platform::Value(c->toDictionary()));
  out.set("isGuestUser", ekgrecordforms::integerFlag(isGuestUser()));
  // Names the phone's system. The recorder's own type travels inside the "device" dictionary, so
  // the record's deviceType column is not used here.
  out.set("deviceType", platform::Value("ios"));
  out.set("platform", platform::Value("ios"));
  out.set("createdDate", platform::Value(createdDate()));
  if (auto version = currentAppVersion())
    out.set("appVersion", platform::Value(*version));
  if (auto phone = platform::Device::identifierForVendor()) {
    // Hyphens are dropped and letters lowered: "AB12-CD34" becomes "ab12cd34". The cast to
    // unsigned char is needed because tolower is undefined for most negative values.
    std::string id;
    for (char c : *phone)
      if (c != '-')
        id.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    out.set("phoneIdentifier", platform::Value(id));
  }
  return out;
}

platform::Dictionary EKGRecord::uploadDictionary() const {
  // Builds on the sync form, so a key added to syncDictionary also reaches the upload. The file
  // keys set below are the ones readLinks reads, with the original file under "jkwFile".
  platform::Dictionary out = syncDictionary();
  out.set("enhancedPath", platform::Value(enhancedPath()));
  out.set("originalPath", platform::Value(originalPath()));
  if (auto f = ekgImage())
    out.set("ekgImage", platform::Value(f->toDictionary()));
  out.set("voiceNotes", platform::Value(voiceNotes()));
  if (auto f = enhancedFile())
    out.set("enhancedJkwFile", platform::Value(f->toDictionary()));
  if (auto f = originalFile())
    out.set("jkwFile", platform::Value(f->toDictionary()));
  if (auto f = audioFile())
    out.set("audioFile", platform::Value(f->toDictionary()));
  // Unlike the optional parts, this key is always present: without over-reads it holds an empty
  // array.
  platform::Array reads;
  for (const auto& o : overReads())
    reads.push_back(platform::Value(o.toDictionary()));
  out.set("overReads", platform::Value(std::move(reads)));
  out.set("isHealthAppSynced", ekgrecordforms::integerFlag(isHealthAppSynced()));
  return out;
}

// Despite the name, the result is the content of the PNG file as Base64 text, not an address. An
// unusable uuid or an unreadable file gives nothing, the latter with a debug log line.
std::optional<std::string> EKGRecord::imageFileURL(const EKGRecord& record) {
  // The uuid names one file inside the images folder.
  const std::string uuid = record.uuid();
  // Tested before the path is built: a slash or ".." could make it lead to another folder, and an
  // empty uuid would give the name "ecg-.png".
  if (uuid.empty() || uuid.find('/') != std::string::npos || uuid.find("..") != std::string::npos)
    return std::nullopt;
  auto path = platform::Sandbox::documents() / "ecgfiles-images" / ("ecg-" + uuid + ".png");
  auto bytes = platform::files::readFile(path);
  if (!bytes) {
    platform::Log::write(platform::LogLevel::Debug, "EKGRecord",
                         "ECG trace image not read: " + bytes.error().localizedDescription());
    return std::nullopt;
  }
  return platform::Base64::encode(*bytes);
}

}  // namespace vantaline
