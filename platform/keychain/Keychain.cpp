#include "platform/keychain/Keychain.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"

namespace platform {
namespace {

const Logger kLog("[Keychain]");
// Binds the sealed items to their purpose, so no other sealed box of the same key opens as items.
const char* const kAssociatedData = "vantaline.keychain.items.v1";

using ItemKey = std::pair<std::string, std::string>;  // service, account
using Items = std::map<ItemKey, Data>;

std::mutex& storeMutex() {
  static std::mutex mutex;
  return mutex;
}

fs::path folder() {
  return Sandbox::library() / "Keychain";
}
fs::path itemsPath() {
  return folder() / "Items";
}
fs::path keyPath() {
  return folder() / "Key";
}

Data associatedData() {
  return Data::fromString(kAssociatedData);
}

// What identifies a file's contents without reading it: a file replaced (a new inode, as the store
// itself only ever writes them), written in place (size, change times) or removed reads
// differently.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified = 0;
  int64_t changed = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size,
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// The items as last read (each request reads its tokens: opening the store once per read would
// read and decrypt both files every time), with the files they were read from. Under the store's
// lock.
struct ReadItems {
  fs::path items;
  FileStamp itemsStamp;
  FileStamp keyStamp;
  Items read;
};

std::optional<ReadItems>& lastRead() {
  static auto* kept = [] {
    auto* made = new std::optional<ReadItems>();
    // A reset stands for a new process: the store is read again.
    platform::testing::registerReset("platform::Keychain", [made] {
      std::lock_guard lock(storeMutex());
      made->reset();
    });
    return made;
  }();
  return *kept;
}

// Keeps an unreadable store for inspection and lets the keychain start over.
void setAside(const std::string& why) {
  kLog.warning("The keychain could not be read (" + why + "); it is kept aside and starts empty");
  std::error_code ec;
  for (const fs::path& path : {itemsPath(), keyPath()}) {
    if (!fs::exists(path, ec))
      continue;
    fs::path aside = path;
    aside += ".damaged";
    fs::rename(path, aside, ec);
    if (ec)
      fs::remove(path, ec);
  }
}

std::optional<Items> decode(const Data& plain) {
  auto parsed = Json::parse(plain.toString());
  if (!parsed)
    return std::nullopt;
  const Array* list = (*parsed)["items"].asArray();
  if (!list)
    return std::nullopt;
  Items items;
  for (const Value& entry : *list) {
    const std::string* service = entry["service"].asString();
    const std::string* account = entry["account"].asString();
    const std::string* value = entry["value"].asString();
    if (!service || !account || !value)
      return std::nullopt;
    auto bytes = Base64::decode(*value);
    if (!bytes)
      return std::nullopt;
    items[{*service, *account}] = std::move(*bytes);
  }
  return items;
}

// The items as the files hold them.
Items readStore() {
  if (!files::exists(itemsPath()))
    return {};
  auto key = files::readFile(keyPath());
  if (!key || key->size() != Crypto::kAesKeyLength) {
    setAside("the key is missing or damaged");
    return {};
  }
  auto sealed = files::readFile(itemsPath());
  if (!sealed) {
    setAside(sealed.error().localizedDescription());
    return {};
  }
  auto plain = Crypto::aes256GcmOpen(*key, *sealed, associatedData());
  if (!plain) {
    setAside("the items do not open with the key");
    return {};
  }
  auto items = decode(*plain);
  if (!items) {
    setAside("the items are not in the expected form");
    return {};
  }
  return *items;
}

// The stored items; an unreadable store is set aside and reads as empty. Under the store's lock.
Items load() {
  auto& kept = lastRead();
  const fs::path items = itemsPath();
  const auto itemsStamp = stampOf(items);
  const auto keyStamp = stampOf(keyPath());
  if (kept && itemsStamp && keyStamp && kept->items == items && kept->itemsStamp == *itemsStamp &&
      kept->keyStamp == *keyStamp)
    return kept->read;
  kept.reset();
  Items loaded = readStore();
  // Kept only when the files read are still those stamped before the read.
  if (!loaded.empty() && itemsStamp && keyStamp && stampOf(items) == itemsStamp &&
      stampOf(keyPath()) == keyStamp)
    kept = ReadItems{items, *itemsStamp, *keyStamp, loaded};
  return loaded;
}

Result<void> ensureFolder() {
  if (auto made = files::createDirectories(folder()); !made)
    return fail(made.error());
  ::chmod(folder().c_str(), 0700);
  return {};
}

// The key of the store, made the first time it is needed.
Result<Data> storeKey() {
  auto key = files::readFile(keyPath());
  if (key && key->size() == Crypto::kAesKeyLength)
    return *key;
  Data fresh = Crypto::randomBytes(Crypto::kAesKeyLength);
  if (auto written = files::writeFileAtomically(keyPath(), fresh); !written)
    return fail(KeychainErrorDomain, static_cast<int64_t>(KeychainErrorCode::WriteFailed),
                "The keychain key could not be written: " + written.error().localizedDescription());
  return fresh;
}

Result<void> store(const Items& items) {
  lastRead().reset();
  if (auto made = ensureFolder(); !made)
    return fail(KeychainErrorDomain, static_cast<int64_t>(KeychainErrorCode::WriteFailed),
                "The keychain folder could not be created: " + made.error().localizedDescription());
  if (items.empty()) {
    if (auto removed = files::remove(itemsPath()); !removed)
      return fail(
          KeychainErrorDomain, static_cast<int64_t>(KeychainErrorCode::WriteFailed),
          "The keychain items could not be removed: " + removed.error().localizedDescription());
    return {};
  }
  Array list;
  for (const auto& [key, value] : items)
    list.push_back(Dictionary{{"service", Value(key.first)},
                              {"account", Value(key.second)},
                              {"value", Value(Base64::encode(value))}});
  auto text = Json::serialize(Dictionary{{"items", Value(std::move(list))}});
  if (!text)
    return fail(KeychainErrorDomain, static_cast<int64_t>(KeychainErrorCode::EncodingFailed),
                "The keychain items could not be encoded");
  auto key = storeKey();
  if (!key)
    return fail(key.error());
  auto sealed = Crypto::aes256GcmSeal(*key, Data::fromString(*text), associatedData());
  if (!sealed)
    return fail(KeychainErrorDomain, static_cast<int64_t>(KeychainErrorCode::EncodingFailed),
                "The keychain items could not be sealed");
  if (auto written = files::writeFileAtomically(itemsPath(), *sealed); !written)
    return fail(
        KeychainErrorDomain, static_cast<int64_t>(KeychainErrorCode::WriteFailed),
        "The keychain items could not be written: " + written.error().localizedDescription());
  return {};
}

}  // namespace

std::optional<Data> Keychain::data(std::string_view service, std::string_view account) {
  std::lock_guard lock(storeMutex());
  Items items = load();
  auto it = items.find({std::string(service), std::string(account)});
  if (it == items.end())
    return std::nullopt;
  return it->second;
}

std::optional<std::string> Keychain::string(std::string_view service, std::string_view account) {
  auto bytes = data(service, account);
  if (!bytes)
    return std::nullopt;
  return bytes->toString();
}

Result<void> Keychain::set(const Data& value, std::string_view service, std::string_view account) {
  return update(service, {Change{std::string(account), value}});
}

Result<void> Keychain::setString(std::string_view value,
                                 std::string_view service,
                                 std::string_view account) {
  return set(Data::fromString(value), service, account);
}

Result<void> Keychain::remove(std::string_view service, std::string_view account) {
  return update(service, {Change{std::string(account), std::nullopt}});
}

Result<void> Keychain::update(std::string_view service, const std::vector<Change>& changes) {
  std::lock_guard lock(storeMutex());
  Items items = load();
  bool changed = false;
  for (const Change& change : changes) {
    ItemKey key{std::string(service), change.account};
    if (change.value) {
      auto it = items.find(key);
      if (it == items.end() || it->second.vector() != change.value->vector()) {
        items[key] = *change.value;
        changed = true;
      }
    } else if (items.erase(key) > 0) {
      changed = true;
    }
  }
  if (!changed)
    return {};
  return store(items);
}

}  // namespace platform
