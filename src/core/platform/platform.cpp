#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/stringhelpers.h"

namespace sorvane {

namespace {

// directory + separator + name, without doubling a separator the directory
// already ends with.
std::string joinPath(const std::string& directory, const std::string& name) {
  std::string path = directory;
  if (path.empty() || path.back() != kPathSeparator) path += kPathSeparator;
  path += name;
  return path;
}

// Kind of a directory entry as the listing treats it.
enum class EntryKind { kOther, kFile, kDirectory };

// Classifies the entry name of the open directory dirFd: a real directory,
// a regular file (also through a symbolic link), or anything else. A
// symbolic link to a directory counts as other, so it is never entered.
EntryKind classifyEntry(int dirFd, const char* name) {
  struct stat st;
  if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::kOther;
  if (S_ISDIR(st.st_mode)) return EntryKind::kDirectory;
  if (S_ISREG(st.st_mode)) return EntryKind::kFile;
  if (S_ISLNK(st.st_mode) && fstatat(dirFd, name, &st, 0) == 0 && S_ISREG(st.st_mode)) return EntryKind::kFile;
  return EntryKind::kOther;
}

// Lists one directory: appends its matching files to result and its
// subdirectories to subdirs, both in byte order of the names. Returns false
// when the directory cannot be opened or its listing ends in an error.
bool listOneDirectory(const std::string& directory, const std::string& pattern,
                      std::vector<std::string>& result, std::vector<std::string>& subdirs) {
  DIR* dir = opendir(directory.c_str());
  if (!dir) return false;
  std::vector<std::string> names;
  bool complete = true;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (!entry) {
      complete = (errno == 0);
      break;
    }
    if (entry->d_name[0] == '.') continue;
    names.emplace_back(entry->d_name);
  }
  std::sort(names.begin(), names.end());
  const int fd = dirfd(dir);
  for (const std::string& name : names) {
    switch (classifyEntry(fd, name.c_str())) {
      case EntryKind::kDirectory:
        subdirs.push_back(joinPath(directory, name));
        break;
      case EntryKind::kFile:
        if (wildcardMatch(pattern, name)) result.push_back(joinPath(directory, name));
        break;
      case EntryKind::kOther:
        break;
    }
  }
  closedir(dir);
  return complete;
}

// The background field of COLORFGBG ("fg;bg" or "fg;other;bg") as a
// number; -1 when it is missing or not a decimal number.
int colourFgBgBackground(const char* value) {
  const char* field = std::strrchr(value, ';');
  field = field ? field + 1 : value;
  if (*field == '\0') return -1;
  int number = 0;
  for (const char* c = field; *c; ++c) {
    if (*c < '0' || *c > '9') return -1;
    number = number * 10 + (*c - '0');
    if (number > 255) return -1;
  }
  return number;
}

}  // namespace

std::string executableDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", &buffer[0], buffer.size());
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  const auto cut = buffer.rfind(kPathSeparator);
  if (cut == std::string::npos) return std::string();
  buffer.resize(cut + 1);
  return buffer;
}

std::string temporaryFileName() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string directory = (tmpdir && *tmpdir) ? tmpdir : "/tmp";
  while (directory.size() > 1 && directory.back() == kPathSeparator) directory.pop_back();
  std::string name = joinPath(directory, "svtXXXXXX");
  const int fd = mkostemp(&name[0], O_CLOEXEC);
  if (fd < 0) return std::string();
  if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
    close(fd);
    unlink(name.c_str());
    return std::string();
  }
  close(fd);
  return name;
}

bool pathExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t sizeOfFile(const std::string& path, bool* statusRead) {
  struct stat st;
  const bool ok = !path.empty() && stat(path.c_str(), &st) == 0;
  if (statusRead) *statusRead = ok;
  if (!ok || S_ISDIR(st.st_mode)) return 0;
  return static_cast<std::int64_t>(st.st_size);
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
  const std::size_t plen = pattern.size();
  const std::size_t nlen = name.size();
  std::size_t p = 0;
  std::size_t n = 0;
  auto same = [&](std::size_t pi, std::size_t ni) {
    return pattern[pi] == '?' || asciiToLower(pattern[pi]) == asciiToLower(name[ni]);
  };
  // Up to the first '*': character by character.
  while (n < nlen && (p >= plen || pattern[p] != '*')) {
    if (p >= plen || !same(p, n)) return false;
    ++p;
    ++n;
  }
  // After a '*': backtrack to the last one on a mismatch.
  std::size_t resume = 0;
  std::size_t retry = 0;
  while (n < nlen) {
    if (p < plen && pattern[p] == '*') {
      if (++p == plen) return true;
      resume = p;
      retry = n + 1;
    } else if (p < plen && same(p, n)) {
      ++p;
      ++n;
    } else {
      p = resume;
      n = retry++;
    }
  }
  while (p < plen && pattern[p] == '*') ++p;
  return p == plen;
}

void listFilesRecursive(const std::string& directory, const std::string& pattern,
                        std::vector<std::string>& result) {
  // Depth first without recursion: subdirectories are pushed in reverse so
  // that they are taken in order.
  std::vector<std::string> pending{directory};
  std::vector<std::string> subdirs;
  while (!pending.empty()) {
    const std::string current = std::move(pending.back());
    pending.pop_back();
    subdirs.clear();
    if (!listOneDirectory(current, pattern, result, subdirs)) continue;
    pending.insert(pending.end(), subdirs.rbegin(), subdirs.rend());
  }
}

bool expandFilePattern(const std::string& pattern, std::vector<std::string>& result) {
  if (!pattern.empty()) {
    std::string text = pattern;
    if (text.size() > 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
    const auto cut = text.rfind(kPathSeparator);
    if (cut == std::string::npos) {
      listFilesRecursive(".", text, result);
    } else {
      // A pattern such as "/x*" lists the root directory.
      const std::string directory = cut == 0 ? std::string(1, kPathSeparator) : text.substr(0, cut);
      listFilesRecursive(directory, text.substr(cut + 1), result);
    }
  }
  return !result.empty();
}

int terminalColourSupport() {
  if (!isatty(STDOUT_FILENO)) return 0;
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) return 2;
  const char* term = std::getenv("TERM");
  if (term && std::strstr(term, "256color")) return 1;
  return 0;
}

bool terminalHasDarkBackground() {
  const char* value = std::getenv("COLORFGBG");
  if (!value) return true;
  const int background = colourFgBgBackground(value);
  if (background < 0) return true;
  return background <= 6 || background == 8;
}

std::string dataDirectoryOf(const std::string& programDir) {
  if (programDir.empty()) return std::string();
  const std::string candidate =
      programDir + ".." + kPathSeparator + "share" + kPathSeparator + "sorvane";
  char resolved[PATH_MAX];
  if (realpath(candidate.c_str(), resolved) != nullptr && isDirectory(resolved)) {
    std::string dir(resolved);
    if (dir.back() != kPathSeparator) dir += kPathSeparator;
    return dir;
  }
  return programDir;
}

std::string programDataDirectory() { return dataDirectoryOf(executableDirectory()); }

}  // namespace sorvane
