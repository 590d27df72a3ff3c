/*
 * Fills the country list either from the bundled resource or from a given dictionary; the two
 * constructors keep these paths apart.
 */
#include "region/CountryConfiguration.h"

#include "base/FileLoader.h"
#include "logging/CrashReporter.h"

namespace vantaline {

CountryConfiguration::CountryConfiguration() {
  auto loaded = FileLoader::load<std::vector<Country>>("Country", FileType::json, JSONDecoder());
  if (loaded) {
    countryList = std::move(*loaded);
    return;
  }
  // Other kinds of load error leave the list empty without a report. The underlying error is
  // preferred; the loader's message is wrapped only when there is none.
  if (loaded.error().kind == FileLoader::FileLoaderError::Kind::dataLoadingORConversionError)
    CrashReporter::shared().recordError(loaded.error().underlying.value_or(
        platform::Error::withDescription("FileLoaderError", 1, loaded.error().message)));
}

platform::Result<CountryConfiguration> CountryConfiguration::decode(const platform::Value& value) {
  if (!value.isDictionary())
    return platform::fail(decoding::typeMismatch());
  const platform::Value list = value["countryList"];
  if (list.isAbsent())
    return platform::fail(decoding::keyNotFound("countryList"));
  auto countries = decoding::Decode<std::vector<Country>>::from(list);
  if (!countries)
    return platform::fail(countries.error());
  // The Empty constructor skips the file load that the default constructor would perform, so the
  // list holds only what was decoded.
  CountryConfiguration configuration{Empty{}};
  configuration.countryList = std::move(*countries);
  return configuration;
}

}  // namespace vantaline
