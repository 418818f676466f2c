// The built sorvane program with clangd as its language server: hover
// texts, semantic colours and error marks in the HTML document, and no
// server process left behind. Skipped where clangd is not installed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "unit/lsp/fakeserverkit.h"

extern char** environ;

namespace sorvane {
namespace {

// The first directory of PATH holding an executable program; "" when none.
std::string onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return dir + "/" + program;
  return std::string();
}

// The sorvane program built beside this test program.
std::string builtProgram() {
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return std::string();
  std::string path(self, static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/') + 1) + "sorvane";
}

// The ids of the processes whose parent is this one.
std::vector<pid_t> childProcesses() {
  std::vector<pid_t> children;
  std::ifstream list("/proc/self/task/" + std::to_string(::getpid()) + "/children");
  pid_t pid;
  while (list >> pid) children.push_back(pid);
  return children;
}

// Runs the program with the arguments, standard error into errorFile; its
// exit code, or -1 when it could not run.
int runProgram(const std::vector<std::string>& words, const std::string& errorFile) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ClangdConversion, HoverSemanticColoursAndErrorMarks) {
  if (onPath("clangd").empty()) GTEST_SKIP() << "clangd is not installed (Debian package clangd)";
  const std::string program = builtProgram();
  if (::access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "sorvane is not built beside the tests";

  enginetest::TempDir dir;
  const std::string source = dir.write("point.c",
                                       "struct point { int x; };\n"
                                       "static int twice(int value) { return value * 2; }\n"
                                       "int main(void) {\n"
                                       "  struct point p = { twice(2) };\n"
                                       "  return p.x + missing;\n"
                                       "}\n");
  const std::string output = dir.file("point.html");
  const std::string errors = dir.file("errors.txt");

  // Servers the run leaves behind become children of this process.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const int rc = runProgram({program, "--ls-profile=clangd-c", "--ls-hover", "--ls-semantic", "--ls-syntax-error",
                             "--ls-workspace=" + dir.path(), "-f", "-i", source, "-o", output},
                            errors);
  const std::vector<pid_t> leftBehind = childProcesses();
  for (pid_t pid : leftBehind) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);

  EXPECT_EQ(rc, 0);
  EXPECT_EQ(enginetest::readFile(errors), "");
  EXPECT_TRUE(leftBehind.empty()) << leftBehind.size() << " server process(es) left behind";
  const std::string html = enginetest::readFile(output);
  // Hover texts of the function and the field.
  EXPECT_NE(html.find("<span class=\"sv hvr\" title=\"function twice"), std::string::npos) << html;
  EXPECT_NE(html.find("<span class=\"sv hvr\" title=\"field x"), std::string::npos);
  // Semantic colours: the theme's classes of the server's token types.
  EXPECT_NE(html.find("<span class=\"sv st"), std::string::npos);
  // The error of the undeclared name, marked and explained.
  EXPECT_NE(html.find("<span class=\"sv err\">missing</span>"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"sv erm\">Use of undeclared identifier &#39;missing&#39;</span>"),
            std::string::npos);
}

}  // namespace
}  // namespace sorvane
