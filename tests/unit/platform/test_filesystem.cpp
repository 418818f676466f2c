/*
 * Checks path queries, file sizes, temporary names, recursive listing and pattern expansion
 * against real files on disk. One fixture serves three suites through aliases, giving each test
 * its own root directory and the working directory to return to. Helpers take names relative to
 * that root and build full paths, and expected lists go through the same path() as the files, so
 * the two compare byte for byte. Parent directories have to be made before their contents, and a
 * test that needs relative patterns enters the root first.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/tempdir.h"

namespace sorvane {
namespace {

using Paths = std::vector<std::string>;

using testsupport::ScopedEnv;

// A fresh directory tree under the system's temporary directory, removed
// (permissions restored first) at the end of each test.
class TempTree : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.emplace("svtest_");
    // A copy, because TearDown still needs the path after tree_ has been reset.
    root_ = tree_->path();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldCwd_ = cwd;
  }

  void TearDown() override {
    // Leaves the tree before it is removed; otherwise later tests would start in a directory that
    // no longer exists. An empty oldCwd_ means SetUp stopped before recording one.
    if (!oldCwd_.empty() && chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << oldCwd_;
    // Destroying the object here, not with the fixture, lets the next line check that the root is
    // really gone.
    tree_.reset();
    if (!root_.empty() && access(root_.c_str(), F_OK) == 0) ADD_FAILURE() << "cannot remove " << root_;
  }

  std::string path(const std::string& relative) const { return root_ + kPathSeparator + relative; }

  // mkdir creates one level only, so "sub1" has to come before "sub1/deep". A failed ASSERT in a
  // helper returns from the helper alone; the test marks a failure but runs on.
  void makeDir(const std::string& relative) { ASSERT_EQ(mkdir(path(relative).c_str(), 0755), 0) << relative; }

  // The stream closes when the helper returns, so the content is written out before the test looks
  // at the file. Binary mode keeps the byte count exact.
  void makeFile(const std::string& relative, const std::string& content = "") {
    std::ofstream out(path(relative), std::ios::binary);
    ASSERT_TRUE(out) << relative;
    out << content;
  }

  // The target is stored as given and need not exist. A relative target is resolved from the
  // directory holding the link, not from the root.
  void makeLink(const std::string& target, const std::string& relative) {
    ASSERT_EQ(symlink(target.c_str(), path(relative).c_str()), 0) << relative;
  }

  void enter() { ASSERT_EQ(chdir(root_.c_str()), 0); }

  Paths prefixed(const Paths& relatives) const {
    Paths out;
    for (const auto& r : relatives) out.push_back(path(r));
    return out;
  }

  std::optional<testsupport::TempDir> tree_;
  std::string root_;
  std::string oldCwd_;
};

using FileStatus = TempTree;

// "dangling" counts as absent, so the query follows links instead of looking at the link itself. A
// trailing slash demands a directory: "dir/" exists, "file/" does not.
TEST_F(FileStatus, PathExists) {
  makeDir("dir");
  makeFile("file", "x");
  makeLink("missing", "dangling");
  EXPECT_TRUE(pathExists(path("dir")));
  EXPECT_TRUE(pathExists(path("dir/")));
  EXPECT_TRUE(pathExists(path("file")));
  EXPECT_FALSE(pathExists(path("file/")));
  EXPECT_FALSE(pathExists(path("nothing")));
  EXPECT_FALSE(pathExists(path("dangling")));
  EXPECT_FALSE(pathExists(""));
  EXPECT_TRUE(isDirectory(path("dir")));
  EXPECT_FALSE(isDirectory(path("file")));
  EXPECT_FALSE(isDirectory(path("nothing")));
  EXPECT_FALSE(isDirectory(""));
}

// A size of 0 is the answer for an empty file, a directory and a missing path alike; only the flag
// tells whether the status could be read.
TEST_F(FileStatus, SizeTellsMissingFromEmpty) {
  makeFile("empty");
  makeFile("five", "12345");
  makeDir("dir");
  const struct {
    std::string path;
    std::int64_t size;
    bool statusRead;
  } cases[] = {
      {path("empty"), 0, true},
      {path("five"), 5, true},
      {path("dir"), 0, true},
      {path("nothing"), 0, false},
      {"", 0, false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves the flag untouched fails
    // the check.
    bool read = !c.statusRead;
    EXPECT_EQ(sizeOfFile(c.path, &read), c.size) << c.path;
    EXPECT_EQ(read, c.statusRead) << c.path;
    EXPECT_EQ(sizeOfFile(c.path), c.size) << c.path;
  }
}

// ftruncate extends the file without writing data, so the test needs little disk space. The size
// is 5368709127; cut to 32 bits it would come back as 1073741831.
TEST_F(FileStatus, SizeAboveFourGigabytes) {
  const std::string big = path("sparse");
  const int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  const off_t size = off_t{5} * 1024 * 1024 * 1024 + 7;
  const bool truncated = ftruncate(fd, size) == 0;
  // Closed before the skip below, which returns from the test and would leave the descriptor open.
  close(fd);
  if (!truncated) GTEST_SKIP() << "file system refuses a sparse 5 GiB file";
  EXPECT_EQ(sizeOfFile(big), std::int64_t{5} * 1024 * 1024 * 1024 + 7);
}

TEST_F(FileStatus, TemporaryFileIsNewEmptyAndPrivate) {
  // Two trailing slashes on purpose: the name must still join directory and file with a single
  // one.
  ScopedEnv env("TMPDIR", (root_ + "//").c_str());
  const std::string first = temporaryFileName();
  const std::string second = temporaryFileName();
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(first.rfind(root_ + "/svt", 0), 0u) << first;
  EXPECT_EQ(first.find("//"), std::string::npos) << first;
  struct stat st;
  ASSERT_EQ(stat(first.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Removal succeeds only if the call created the file and did not merely invent a name.
  EXPECT_EQ(std::remove(first.c_str()), 0);
  EXPECT_EQ(std::remove(second.c_str()), 0);
}

TEST_F(FileStatus, TemporaryFileFailsInMissingDirectory) {
  ScopedEnv env("TMPDIR", path("no/such/dir").c_str());
  EXPECT_EQ(temporaryFileName(), "");
}

// Unset and empty TMPDIR both lead to /tmp. These files lie outside the fixture's tree, so the
// test has to remove them itself.
TEST_F(FileStatus, TemporaryFileDefaultsToTmp) {
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    ScopedEnv env("TMPDIR", value);
    const std::string name = temporaryFileName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name.rfind("/tmp/svt", 0), 0u) << name;
    EXPECT_EQ(std::remove(name.c_str()), 0);
  }
}

// The trailing separator is part of the result, so callers can append a file name directly. The
// last check ties the test to a binary called unit_platform.
TEST(ExecutableDirectory, IsThisProgramsDirectory) {
  const std::string dir = executableDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), kPathSeparator);
  EXPECT_EQ(dir.back(), kPathSeparator);
  EXPECT_TRUE(pathExists(dir + "unit_platform")) << dir;
}

using Listing = TempTree;

// Within a directory its own files come first, then each subdirectory in turn: "sub1/zz.lua"
// precedes "sub1/deep/z.lua". Names sort by byte value, so 'B' (0x42) comes before 'a' (0x61) and
// "Sub0" before "sub1". The pattern ignores case, which lets "B.LUA" in.
TEST_F(Listing, OwnFilesFirstThenSubdirectoriesInByteOrder) {
  makeFile("b.lua");
  makeFile("a.lua");
  makeFile("B.LUA");
  makeFile("c.txt");
  makeDir("sub2");
  makeFile("sub2/x.lua");
  makeDir("sub1");
  makeFile("sub1/y.lua");
  makeDir("sub1/deep");
  makeFile("sub1/deep/z.lua");
  makeFile("sub1/zz.lua");
  makeDir("Sub0");
  makeFile("Sub0/w.lua");
  Paths result;
  listFilesRecursive(root_, "*.lua", result);
  EXPECT_EQ(result, prefixed({"B.LUA", "a.lua", "b.lua", "Sub0/w.lua", "sub1/y.lua", "sub1/zz.lua", "sub1/deep/z.lua",
                              "sub2/x.lua"}));
}

TEST_F(Listing, AppendsToExistingEntries) {
  makeFile("a.lua");
  Paths result{"kept"};
  listFilesRecursive(root_, "*", result);
  EXPECT_EQ(result, (Paths{"kept", path("a.lua")}));
}

// "inside.lua" has no dot in front but is skipped with its directory, even though "*" would match
// it.
TEST_F(Listing, SkipsDotNames) {
  makeFile(".hidden.lua");
  makeDir(".git");
  makeFile(".git/inside.lua");
  makeDir("visible");
  makeFile("visible/.also.lua");
  makeFile("visible/shown.lua");
  Paths result;
  listFilesRecursive(root_, "*", result);
  EXPECT_EQ(result, prefixed({"visible/shown.lua"}));
}

// A link to a file is listed under the link's own name. Following "loop" would lead back to the
// root without end, and following "alias" would list a.lua twice.
TEST_F(Listing, SymbolicLinksToDirectoriesAreNotFollowed) {
  makeDir("sub");
  makeFile("sub/a.lua");
  makeLink("..", "sub/loop");
  makeLink(root_ + "/sub", "alias");
  makeLink("sub/a.lua", "linked.lua");
  makeLink("missing.lua", "dangling.lua");
  Paths result;
  listFilesRecursive(root_, "*", result);
  EXPECT_EQ(result, prefixed({"linked.lua", "sub/a.lua"}));
}

TEST_F(Listing, OnlyRegularFiles) {
  ASSERT_EQ(mkfifo(path("pipe.lua").c_str(), 0600), 0);
  makeFile("real.lua");
  Paths result;
  listFilesRecursive(root_, "*.lua", result);
  EXPECT_EQ(result, prefixed({"real.lua"}));
}

TEST_F(Listing, ReadOnlyFilesAndDirectoriesAreListed) {
  makeDir("ro");
  makeFile("ro/a.lua");
  makeFile("b.lua");
  ASSERT_EQ(chmod(path("b.lua").c_str(), 0444), 0);
  ASSERT_EQ(chmod(path("ro/a.lua").c_str(), 0444), 0);
  ASSERT_EQ(chmod(path("ro").c_str(), 0555), 0);
  Paths result;
  listFilesRecursive(root_, "*.lua", result);
  EXPECT_EQ(result, prefixed({"b.lua", "ro/a.lua"}));
}

// Permissions do not bind the super-user: run as root, the listing runs in
// a child that has become an unprivileged user.
TEST_F(Listing, UnreadableDirectoryAddsNothing) {
  makeDir("closed");
  makeFile("closed/a.lua");
  makeDir("open");
  makeFile("open/b.lua");
  ASSERT_EQ(chmod(path("closed").c_str(), 0), 0);
  const Paths expected = prefixed({"open/b.lua"});
  if (geteuid() != 0) {
    Paths result;
    listFilesRecursive(root_, "*.lua", result);
    EXPECT_EQ(result, expected);
    return;
  }
  // The unprivileged child must be able to pass through the root directory, or it would find
  // nothing for the wrong reason.
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const uid_t nobody = 65534;
    // The group goes first: once the user id is given up, the process may no longer change its
    // group.
    if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
    Paths result;
    listFilesRecursive(root_, "*.lua", result);
    // The child answers by exit status because its assertions would not reach the parent's
    // results. _exit also keeps it from running the parent's exit handlers and flushing copied
    // output buffers.
    _exit(result == expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the unreadable directory was listed; 2: no unprivileged user";
}

// All three calls share one list, so an entry added by any of them fails the test. A file given as
// the starting directory is not listed itself.
TEST_F(Listing, MissingDirectoryOrFileAddsNothing) {
  makeFile("file.lua");
  Paths result;
  listFilesRecursive(path("nothing"), "*", result);
  listFilesRecursive(path("file.lua"), "*", result);
  listFilesRecursive("", "*", result);
  EXPECT_TRUE(result.empty());
}

TEST_F(Listing, DirectoryWithTrailingSeparator) {
  makeFile("a.lua");
  Paths result;
  listFilesRecursive(root_ + kPathSeparator, "*", result);
  EXPECT_EQ(result, prefixed({"a.lua"}));
}

// "lua/readme" has "lua" in its path but not in its name, so it stays out.
TEST_F(Listing, PatternMatchesNameNotPath) {
  makeDir("lua");
  makeFile("lua/readme");
  makeFile("lua/x.lua");
  Paths result;
  listFilesRecursive(root_, "*lua*", result);
  EXPECT_EQ(result, prefixed({"lua/x.lua"}));
}

using ExpandPattern = TempTree;

// Text up to the last slash names the directory searched, including its subdirectories; the rest
// is the name pattern. Without a slash the search starts at "." and results carry "./".
// Surrounding single quotes are dropped, and an empty name pattern, as in "src/", matches nothing.
TEST_F(ExpandPattern, Patterns) {
  makeDir("src");
  makeFile("src/a.lua");
  makeFile("src/b.LUA");
  makeFile("src/c.lang");
  makeDir("src/deep");
  makeFile("src/deep/d.lua");
  makeFile("top.lua");
  makeFile("x\\y.lua");
  enter();
  const struct {
    std::string pattern;
    Paths expected;
  } cases[] = {
      {"'src/*.lua'", {"src/a.lua", "src/b.LUA", "src/deep/d.lua"}},
      {"src/*.lua", {"src/a.lua", "src/b.LUA", "src/deep/d.lua"}},
      {"src/?.lang", {"src/c.lang"}},
      {"*.lua", {"./top.lua", "./x\\y.lua", "./src/a.lua", "./src/b.LUA", "./src/deep/d.lua"}},
      {"'top.lua'", {"./top.lua"}},
      {"''", {}},
      {"'", {}},
      {"src\\*.lua", {}},                  // a backslash does not separate
      {"x\\*.lua", {"./x\\y.lua"}},         // it is a byte of the name
      {"src/deep/*", {"src/deep/d.lua"}},
      {"src//*.lang", {"src/c.lang"}},
      {"src/", {}},
      {"nothing/*", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    // A new list for each case, because the return value reports whether the whole list has
    // entries, not whether this call added some.
    Paths result;
    EXPECT_EQ(expandFilePattern(c.pattern, result), !c.expected.empty()) << c.pattern;
    EXPECT_EQ(result, c.expected) << c.pattern;
  }
}

TEST_F(ExpandPattern, AbsolutePatternAndEarlierEntries) {
  makeFile("a.lua");
  Paths result;
  EXPECT_TRUE(expandFilePattern(path("*.lua"), result));
  EXPECT_EQ(result, prefixed({"a.lua"}));
  // True when the list was not empty before, even if nothing new matched.
  EXPECT_TRUE(expandFilePattern(path("*.none"), result));
  EXPECT_EQ(result.size(), 1u);
  // The same pattern with an empty list gives false, so the true above came from the earlier
  // entry.
  Paths empty;
  EXPECT_FALSE(expandFilePattern(path("*.none"), empty));
}

}  // namespace
}  // namespace sorvane
