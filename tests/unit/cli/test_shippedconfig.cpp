// The configuration files shipped in data/ read cleanly and agree with the
// shipped definitions.
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "cli/datadirectory.h"
#include "support/tempdir.h"

namespace sorvane {
namespace {

// The path ends in '/', so the tests append relative names such as "langDefs/c.lang" directly.
const std::string kData = std::string(SV_SOURCE_DIR) + "/data/";

// F_OK asks only whether the path exists; it tells nothing about read permission, and a directory
// passes as well.
bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The test framework builds a new fixture for each test, so the data directory and the error text
// start empty and every test has to read the configuration it needs.
class ShippedConfigTest : public ::testing::Test {
 protected:
  ShippedConfigTest() { data.initSearchDirs(kData, nullptr, std::string()); }
  DataDirectory data;
  std::ostringstream errors;
};

TEST_F(ShippedConfigTest, FileTypesNameShippedDefinitions) {
  // Checked before reading, so that a missing file is reported by name and not as a failed parse.
  ASSERT_TRUE(exists(kData + "filetypes.conf")) << "data/filetypes.conf is missing";
  ASSERT_TRUE(data.readFileTypes("filetypes", errors)) << errors.str();
  EXPECT_EQ(errors.str(), "");
  // The loops below would pass without checking anything if no extension had been read.
  EXPECT_FALSE(data.extensionSyntaxes().empty());

  // Taking addresses lets one loop cover all four maps without copying them, and lets the body
  // recognise the encoding hints by comparing pointers.
  for (const auto* map : {&data.extensionSyntaxes(), &data.fileNameSyntaxes(),
                          &data.shebangSyntaxes(), &data.encodingHints()}) {
    for (const auto& [key, syntax] : *map) {
      // In the hints the key is the syntax name; in the other three maps it is the value. Each
      // side is therefore looked up as a definition file.
      if (map == &data.encodingHints()) {
        EXPECT_TRUE(exists(kData + "langDefs/" + key + ".lang")) << "hint for " << key;
      } else {
        EXPECT_TRUE(exists(kData + "langDefs/" + syntax + ".lang")) << key << " -> " << syntax;
      }
    }
  }
  for (const auto& [extension, syntax] : data.extensionSyntaxes()) {
    EXPECT_EQ(extension, DataDirectory::fileSuffix("x." + extension))
        << "an extension with a '.' or '/' can never match";
  }

  struct Case {
    const char* path;
    const char* syntax;
  };
  // The rows cover the rules that can collide. "CMakeLists.txt" gives cmake though "notes.txt"
  // gives txt, so a full file name beats its suffix. "src/GNUmakefile" matches without its
  // directory, "Prog.CS" matches in upper case, and "build.gradle.kts" goes by its last suffix.
  for (const Case& c : {Case{"main.c", "c"}, Case{"main.cpp", "cpp"}, Case{"tool.py", "python"},
                        Case{"setup.ini", "ini"}, Case{"pom.xml", "xml"}, Case{"Makefile", "makefile"},
                        Case{"src/GNUmakefile", "makefile"}, Case{"rules.mk", "makefile"},
                        Case{"CMakeLists.txt", "cmake"}, Case{"notes.txt", "txt"}, Case{"Find.cmake", "cmake"},
                        Case{"Dockerfile", "dockerfile"}, Case{"Jenkinsfile", "groovy"}, Case{"App.java", "java"},
                        Case{"Prog.CS", "csharp"}, Case{"main.go", "go"}, Case{"lib.rs", "rust"},
                        Case{"View.swift", "swift"}, Case{"build.gradle.kts", "kotlin"}, Case{"fix.patch", "diff"},
                        Case{"schema.sql", "sql"}, Case{"paper.tex", "latex"}, Case{"app.mm", "objc"},
                        Case{"std.d", "d"}, Case{"main.dart", "dart"}, Case{"Main.scala", "scala"},
                        Case{"build.zig", "zig"}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(data.guessSyntax(DataDirectory::fileSuffix(c.path), c.path, false, false), c.syntax);
  }
}

TEST_F(ShippedConfigTest, FirstLineExpressionsCompileAndMatch) {
  ASSERT_TRUE(exists(kData + "filetypes.conf")) << "data/filetypes.conf is missing";
  ASSERT_TRUE(data.readFileTypes("filetypes", errors)) << errors.str();
  testsupport::TempDir dir;
  struct Case {
    const char* firstLine;
    const char* syntax;
  };
  for (const Case& c : {Case{"nothing to see here", ""},  // every expression is compiled
                        Case{"#!/usr/bin/env python3", "python"},
                        Case{"#!/usr/bin/make -f", "makefile"},
                        Case{"#!/usr/bin/env groovy", "groovy"},
                        Case{"<?xml version=\"1.0\"?>", "xml"}}) {
    SCOPED_TRACE(c.firstLine);
    // The function under test takes a path, so each first line is written to a real file, with a
    // second line after it.
    const std::string path = dir.write("input", std::string(c.firstLine) + "\nmore\n");
    // The comparison sits inside the no-throw check, so an expression that fails to compile is
    // reported for its row and the remaining rows still run.
    EXPECT_NO_THROW(EXPECT_EQ(data.syntaxFromShebang(path), c.syntax));
  }
}

TEST_F(ShippedConfigTest, ServerProfilesNameShippedDefinitions) {
  ASSERT_TRUE(exists(kData + "lsp.conf")) << "data/lsp.conf is missing";
  ASSERT_TRUE(data.readServerProfiles("lsp", errors)) << errors.str();
  EXPECT_EQ(errors.str(), "");
  // A known profile is required first, since the loop would accept an empty set of profiles.
  ASSERT_TRUE(data.hasServerProfile("clangd"));
  for (const auto& [name, profile] : data.serverProfiles()) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(profile.executable.empty());
    EXPECT_TRUE(exists(kData + "langDefs/" + profile.syntax + ".lang")) << profile.syntax;
    // A delay of 0 is accepted; only negative values are rejected.
    EXPECT_GE(profile.delay, 0);
  }
}

}  // namespace
}  // namespace sorvane
