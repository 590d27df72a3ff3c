// vantaline-webservice as a command: a free port, users from a settings file, "/force-update",
// and output that names requests without their queries, headers or bodies.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <string>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/Reset.h"
#include "sim/webservice/WebServiceStandIn.h"

// The environment of the test process, passed on to the command; POSIX leaves its declaration to
// the program.
extern char** environ;

namespace apptest {
namespace {

// The command, started with its standard output on a pipe.
class RunningCommand {
 public:
  // Starts the command with its output on the pipe and keeps only the reading end. The child drops
  // its copy of that end and the parent closes the writing end, so the pipe reaches its end when
  // the command exits; with a writing end left open here, readLine would wait forever.
  explicit RunningCommand(std::vector<std::string> arguments) {
    int fds[2];
    if (pipe(fds) != 0)
      throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The command's path goes in before the pointers are collected, since inserting into the
    // vector moves the strings that argv points to.
    arguments.insert(arguments.begin(), VANTALINE_WEBSERVICE_COMMAND);
    std::vector<char*> argv;
    for (auto& argument : arguments)
      argv.push_back(argument.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    output_ = fds[0];
    if (spawned != 0)
      throw std::runtime_error("the command did not start");
  }
  // Covers a test that leaves early through a failed assertion: a command not yet stopped is
  // killed and collected, so no process outlives the test. After stop() the id is -1 and only the
  // pipe is closed.
  ~RunningCommand() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(output_);
  }
  // One line of output, without its line break; empty at the end.
  std::string readLine() {
    std::string line;
    char c;
    while (read(output_, &c, 1) == 1 && c != '\n')
      line += c;
    return line;
  }
  // Stops it with SIGTERM; its exit status.
  int stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // The process has been collected and its id may be given to another one, so the destructor
    // must not signal it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

// Turns the asynchronous request into a blocking one. The answer is delivered on the global queue
// because the calling thread is held in get(); a queue that this thread has to drain would never
// deliver it. The client lives until the answer is there.
platform::Result<platform::net::HttpResponse> fetchFromCommand(platform::net::HttpRequest request) {
  auto client = platform::net::HttpClient::create();
  std::promise<platform::Result<platform::net::HttpResponse>> answer;
  client->send(
      std::move(request), platform::DispatchQueue::global(),
      [&](platform::Result<platform::net::HttpResponse> r) { answer.set_value(std::move(r)); });
  return answer.get_future().get();
}

TEST(WebServiceCommandTest, ServesOnAFreePortWithUsersFromItsSettings) {
  platform::testing::resetAll();
  auto folder = platform::files::makeTemporaryDirectory("webservice-command");
  auto settings = folder / "settings.json";
  ASSERT_TRUE(platform::files::writeTextAtomically(
      settings, R"({"users": [{"emailAddress": "kim@example.org", "password": "Pw-Secret-9"}],
                   "applicationSettings": {"policyVersion": "v7"}})"));
  // Port 0 asks for a free port, so the address is known only from the first line of output.
  // Reading that line also waits until the command is listening, which makes the requests below
  // possible without a delay.
  RunningCommand command({"--port", "0", "--settings", settings.string()});
  std::string first = command.readLine();
  const std::string prefix = "vantaline-webservice listening on http://127.0.0.1:";
  ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
  std::string base = first.substr(first.find("http://"));
  EXPECT_NE(base, "http://127.0.0.1:0");

  platform::net::HttpRequest update;
  update.url = base + "/force-update?app=TDM&accessToken=Query-Secret-1";
  update.setValue("application/json", "Content-Type");
  auto updated = fetchFromCommand(update);
  ASSERT_TRUE(updated) << updated.error().description();
  EXPECT_EQ(updated->statusCode, 200);
  auto body = platform::Json::parse(updated->bodyText());
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["success"], platform::Value(true));
  EXPECT_EQ((*body)["data"]["policyVersion"], platform::Value("v7"));

  platform::net::HttpRequest login;
  login.method = "POST";
  login.url = base + "/login";
  std::string text = R"({"emailAddress":"kim@example.org","password":"Pw-Secret-9"})";
  login.body = platform::Data::fromString(text);
  login.setValue("application/json", "Content-Type");
  // The checksum is computed from the same text that is sent as the body, so the two always match.
  login.setValue(sim::WebServiceStandIn::checksumOf(text), "Checksum");
  auto signedIn = fetchFromCommand(login);
  ASSERT_TRUE(signedIn);
  EXPECT_EQ(signedIn->statusCode, 200) << signedIn->bodyText();

  // The whole line is compared, so the missing query is proved here: the request had an access
  // token in its address and the output names only the path.
  EXPECT_EQ(command.readLine(), "GET /force-update 200");
  EXPECT_EQ(command.readLine(), "POST /login 200");
  // Stopping comes before the rest is read, because the loop below ends only when the pipe does,
  // or at an empty line.
  EXPECT_EQ(command.stop(), 0);
  std::string rest;
  for (std::string line = command.readLine(); !line.empty(); line = command.readLine())
    rest += line + "\n";
  for (const char* secret : {"Query-Secret-1", "Pw-Secret-9", "kim@example.org"})
    EXPECT_EQ(rest.find(secret), std::string::npos);
  std::filesystem::remove_all(folder);
}

// The cases include an option without its value, a port that is no number, one above the limit of
// 65535, paths that do not exist and an unknown option. Each must end the command with a failure
// and without a line of output.
TEST(WebServiceCommandTest, RefusesBadArguments) {
  for (std::vector<std::string> arguments : {std::vector<std::string>{"--port"},
                                             {"--port", "x"},
                                             {"--port", "70000"},
                                             {"--tls-certificate", "/nonexistent"},
                                             {"--settings", "/nonexistent/settings.json"},
                                             {"--colour", "blue"}}) {
    RunningCommand command(arguments);
    // The command ends by itself; stop() only collects it.
    EXPECT_EQ(command.readLine(), "");
    EXPECT_NE(command.stop(), 0);
  }
}

}  // namespace
}  // namespace apptest
