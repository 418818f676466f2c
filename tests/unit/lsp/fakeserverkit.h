// Test kit of the client tests: the fake language server (a Python script
// that plays a JSON scenario, tests/lsp-fake/fakeserver.py), its log, and
// capture of standard error.
#ifndef SORVANE_TESTS_UNIT_LSP_FAKESERVERKIT_H
#define SORVANE_TESTS_UNIT_LSP_FAKESERVERKIT_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lsp/languageserverclient.h"
#include "support/testgenerator.h"

namespace sorvane {
namespace lsptest {

inline std::string fakeServerScript() { return std::string(SV_SOURCE_DIR) + "/tests/lsp-fake/fakeserver.py"; }

inline std::string fixture(const std::string& name) {
  return std::string(SV_TEST_FIXTURES) + "/lsp/" + name;
}

// True when python3 is found on the search path.
inline bool pythonAvailable() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/python3").c_str(), X_OK) == 0) return true;
  return false;
}

// Skips the test when the fake server cannot run: no python3, or paths that
// the client would split at blanks.
#define SV_REQUIRE_FAKE_SERVER()                                                              \
  do {                                                                                        \
    if (!::sorvane::lsptest::pythonAvailable()) GTEST_SKIP() << "python3 is not installed";   \
    if (::sorvane::lsptest::fakeServerScript().find(' ') != std::string::npos)                \
      GTEST_SKIP() << "the source path holds a blank";                                        \
  } while (false)

// One fake server: its scenario and log in a private directory.
class FakeServer {
 public:
  // scenario: the JSON list of actions (see fakeserver.py).
  explicit FakeServer(const std::string& scenario) {
    scenarioPath_ = dir_.write("scenario.json", scenario);
    logPath_ = dir_.file("server.log");
  }

  // The command line of the fake: python3 and its options.
  std::string executable() const { return "python3"; }
  std::vector<std::string> options(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> words = {fakeServerScript(), scenarioPath_, logPath_};
    words.insert(words.end(), extra.begin(), extra.end());
    return words;
  }

  // Sets the client up to run the fake (syntax "c").
  void attach(LanguageServerClient& client, const std::vector<std::string>& extra = {}) const {
    client.setExecutable(executable());
    client.setOptions(options(extra));
    client.setSyntax("c");
  }

  // The log lines that start with the prefix ("MSG ", "ARGV ", ...), the
  // prefix removed.
  std::vector<std::string> lines(const std::string& prefix) const {
    std::vector<std::string> found;
    std::istringstream log(enginetest::readFile(logPath_));
    std::string line;
    while (std::getline(log, line))
      if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line.substr(prefix.size()));
    return found;
  }

  // The bodies of the messages the fake received, in order.
  std::vector<std::string> messages() const { return lines("MSG "); }

  // Waits (at most 10 seconds) until the fake has logged count lines with
  // the prefix; they are returned.
  std::vector<std::string> awaitLines(const std::string& prefix, std::size_t count) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::string> found = lines(prefix);
    while (found.size() < count && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      found = lines(prefix);
    }
    return found;
  }

  // awaitLines for the messages received.
  std::vector<std::string> awaitMessages(std::size_t count) const { return awaitLines("MSG ", count); }

  // A file in the fake's directory.
  std::string writeFile(const std::string& name, const std::string& bytes) const {
    return dir_.write(name, bytes);
  }
  std::string path(const std::string& name) const { return dir_.file(name); }

 private:
  enginetest::TempDir dir_;
  std::string scenarioPath_;
  std::string logPath_;
};

// Collects what is written to std::cerr for one scope.
class CerrCapture {
 public:
  CerrCapture() : saved_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CerrCapture() { std::cerr.rdbuf(saved_); }
  CerrCapture(const CerrCapture&) = delete;
  CerrCapture& operator=(const CerrCapture&) = delete;

  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* saved_;
};

// Reply of a plain server: hover on, no semantic tokens.
constexpr const char* kHoverCapabilities = R"({"capabilities":{"hoverProvider":true}})";

}  // namespace lsptest
}  // namespace sorvane

#endif  // SORVANE_TESTS_UNIT_LSP_FAKESERVERKIT_H
