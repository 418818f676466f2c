// Temporary directories and environment variables of the tests, for one
// scope each. Header-only, so that every test program can use it, also
// those that do not link the support library.
#ifndef SORVANE_TESTS_SUPPORT_TEMPDIR_H
#define SORVANE_TESTS_SUPPORT_TEMPDIR_H

#include <stdlib.h>  // mkdtemp, setenv, unsetenv

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace sorvane {
namespace testsupport {

// A fresh directory below $TMPDIR (or /tmp when it is unset or empty),
// removed with everything in it when the object goes.
class TempDir {
 public:
  // Creates the directory, named prefix and six random characters; throws
  // std::runtime_error when it cannot be created.
  explicit TempDir(const std::string& prefix = "sv_test_") {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "XXXXXX";
    if (::mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
  }

  // Removes the tree. Directories a test made inaccessible are opened to
  // their owner first; links are removed, never followed.
  ~TempDir() {
    openToOwner(path_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory, without a trailing '/'.
  const std::string& path() const { return path_; }

  // Path of an entry inside the directory; nothing is created.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Writes bytes to a file inside the directory, creating the directories
  // on its way; the file's path.
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string p = file(name);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path(), ignored);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  // Creates a directory (with its parents) inside the directory; its path,
  // without a trailing '/'.
  std::string makeDir(const std::string& name) const {
    const std::string p = file(name);
    std::error_code ignored;
    std::filesystem::create_directories(p, ignored);
    return p;
  }

 private:
  // Gives the owner full access to dir and every directory below it.
  static void openToOwner(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, error);
    fs::directory_iterator entry(dir, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
      std::error_code statusError;
      if (fs::is_directory(entry->symlink_status(statusError))) openToOwner(entry->path());
    }
  }

  std::string path_;
};

// Sets or clears environment variables for the scope; every variable is
// restored to its first value when the object goes.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  // set(name, value) at once.
  ScopedEnv(const char* name, const char* value) { set(name, value); }

  ~ScopedEnv() {
    for (const auto& [name, saved] : saved_) {
      if (saved.first)
        ::setenv(name.c_str(), saved.second.c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  // Sets the variable; a null value removes it.
  void set(const char* name, const char* value) {
    if (saved_.count(name) == 0) {
      const char* old = std::getenv(name);
      saved_[name] = old != nullptr ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string());
    }
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }

 private:
  std::map<std::string, std::pair<bool, std::string>> saved_;  // name -> (was set, value)
};

}  // namespace testsupport
}  // namespace sorvane

#endif  // SORVANE_TESTS_SUPPORT_TEMPDIR_H
