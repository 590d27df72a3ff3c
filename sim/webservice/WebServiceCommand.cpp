// vantaline-webservice: runs the web-service stand-in on 127.0.0.1 until it is interrupted.
//
//   vantaline-webservice [--port N] [--tls-certificate FILE --tls-key FILE] [--settings FILE]
//                        [--page-size N]
//
// --port 0 (the default) takes a free port. The first line of output names the address:
// "vantaline-webservice listening on http://127.0.0.1:<port>". Then one line per request: method,
// path and status; never headers, query texts or bodies (they carry tokens and passwords).
// The settings file is JSON: {"users": [{"emailAddress": ..., "password": ...}],
// "applicationSettings": {...}, "maintenance": {"underMaintenance": false}}; every member is
// optional. SIGINT or SIGTERM stops it (exit status 0).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "sim/webservice/WebServiceStandIn.h"

namespace {

int usage(const std::string& problem) {
  std::cerr << "vantaline-webservice: " << problem << "\n"
            << "usage: vantaline-webservice [--port N] [--tls-certificate FILE --tls-key FILE]"
               " [--settings FILE] [--page-size N]\n";
  return 2;
}

std::optional<std::string> readFile(const std::string& path) {
  auto text = platform::files::readText(path);
  if (!text)
    return std::nullopt;
  return std::move(*text);
}

}  // namespace

int main(int argc, char** argv) {
  sim::WebServiceStandIn::Options options;
  std::optional<std::string> certificateFile, keyFile, settingsFile;
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    if (i + 1 >= argc)
      return usage("missing value after " + std::string(flag));
    std::string value = argv[++i];
    try {
      if (flag == "--port")
        options.port = std::stoi(value);
      else if (flag == "--page-size")
        options.pageSize = static_cast<size_t>(std::stoul(value));
      else if (flag == "--tls-certificate")
        certificateFile = value;
      else if (flag == "--tls-key")
        keyFile = value;
      else if (flag == "--settings")
        settingsFile = value;
      else
        return usage("unknown option " + std::string(flag));
    } catch (const std::exception&) {
      return usage("not a number after " + std::string(flag));
    }
  }
  if (options.port < 0 || options.port > 65535)
    return usage("the port must lie in 0...65535");
  if (certificateFile.has_value() != keyFile.has_value())
    return usage("--tls-certificate and --tls-key go together");
  if (certificateFile) {
    auto certificate = readFile(*certificateFile);
    auto key = readFile(*keyFile);
    if (!certificate || !key)
      return usage("the TLS files cannot be read");
    options.tls = sim::WebServiceStandIn::Tls{*certificate, *key};
  }

  platform::Dictionary settings;
  if (settingsFile) {
    auto text = readFile(*settingsFile);
    if (!text)
      return usage("the settings file cannot be read");
    auto parsed = platform::Json::parse(*text);
    if (!parsed || !parsed->isDictionary())
      return usage("the settings file is not a JSON object");
    settings = *parsed->asDictionary();
  }

  // The signals are taken by sigwait below, never by a handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    sim::WebServiceStandIn standIn(options);
    if (const platform::Array* users = settings["users"].asArray())
      for (const platform::Value& user : *users)
        if (const std::string* address = user["emailAddress"].asString())
          standIn.addUser(*address, user["password"].stringOr(""));
    if (const platform::Dictionary* data = settings["applicationSettings"].asDictionary())
      standIn.setApplicationSettings(*data);
    if (platform::Value maintenance = settings["maintenance"]; maintenance.isDictionary())
      standIn.setMaintenanceDocument(200, platform::Json::serialize(maintenance).value_or("{}"));
    standIn.setObserver([](const std::string& method, const std::string& path, int status) {
      std::printf("%s %s %d\n", method.c_str(), path.c_str(), status);
      std::fflush(stdout);
    });
    std::printf("vantaline-webservice listening on %s\n", standIn.baseURL().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
  } catch (const std::exception& failure) {
    std::cerr << "vantaline-webservice: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
