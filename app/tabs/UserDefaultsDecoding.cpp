/*
 * Reads the stored data, parses it as JSON and decodes the menus, stopping at the first step that
 * fails with an error naming the key.
 */
#include "tabs/UserDefaultsDecoding.h"

#include "base/Decodable.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

tl::expected<std::optional<std::vector<Menu>>, UserDefaultsDataStoreFetchError> decodedValue(
    const std::string& key) {
  using Error = UserDefaultsDataStoreFetchError;
  auto data = platform::UserDefaults::standard()->dataForKey(key);
  if (!data)
    return tl::unexpected(Error{Error::Kind::dataNotFoundError,
                                "The data you are looking for key:" + key + " are not found"});
  auto parsed = platform::Json::parse(data->toString());
  if (!parsed)
    return tl::unexpected(
        Error{Error::Kind::decodingError, "Error decoding value for key: " + key});
  // Null is tested before decoding, so it comes back as a successful read without a list; callers
  // have to check the expected and then the optional inside it.
  if (parsed->isNull())
    return std::optional<std::vector<Menu>>();
  auto menus = decoding::Decode<std::vector<Menu>>::from(*parsed);
  if (!menus)
    return tl::unexpected(
        Error{Error::Kind::decodingError, "Error decoding value for key: " + key});
  return std::optional<std::vector<Menu>>(std::move(*menus));
}

}  // namespace vantaline
