// Plain TeX output: escapes, the header and line ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generators/texgenerator.h"
#include "support/generatorkit.h"
#include "test_tex_kit.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::convertText;
using generatortest::plainDefinition;
using generatortest::TempDir;
using textest::kTexKitSheet;

using TexProbe = generatortest::Exposed<TexGenerator>;

// ---- escapes ----

TEST(TexEscapes, TheEscapeTable) {
  // No encoding is set on the probe, so bytes from 0xC0 up are expected as ISO 8859-1 letters.
  // Some texts carry a terminator: the blank in "\ss " keeps a following letter out of the command
  // name, and the "{}" of "\char126{}" keeps a following digit out of the number, as "~1" would
  // otherwise read as character 1261.
  const struct {
    // Unsigned, so that 0xDF is held as 223 where plain char is signed.
    unsigned char c;
    const char* text;
  } cases[] = {
      {' ', "\\ "},
      {'#', "\\#{}"},
      {'$', "\\${}"},
      {'%', "\\%{}"},
      {'&', "\\&{}"},
      {'_', "\\_{}"},
      {'+', "$\\mathord{+}$"},
      {'-', "$\\mathord{-}$"},
      {'<', "$\\mathord{<}$"},
      {'=', "$\\mathord{=}$"},
      {'>', "$\\mathord{>}$"},
      {'\\', "$\\backslash$"},
      {'^', "{\\bf\\^{}}"},
      {'{', "$\\{$"},
      {'}', "$\\}$"},
      {0xDF, "\\ss "},
      {0xC0, "\\`A"},
      {0xC1, "\\'A"},
      {0xC4, "\\\"A"},
      {0xC8, "\\`E"},
      {0xC9, "\\'E"},
      {0xD2, "\\`O"},
      {0xD3, "\\'O"},
      {0xD6, "\\\"O"},
      {0xD9, "\\`U"},
      {0xDA, "\\'U"},
      {0xDC, "\\\"U"},
      {0xE0, "\\`a"},
      {0xE1, "\\'a"},
      {0xE4, "\\\"a"},
      {0xE8, "\\`e"},
      {0xE9, "\\'e"},
      {0xF2, "\\`o"},
      {0xF3, "\\'o"},
      {0xF6, "\\\"o"},
      {0xF9, "\\`u"},
      {0xFA, "\\'u"},
      {0xFC, "\\\"u"},
      {'~', "\\char126{}"},
      {'\t', "\\ "},
  };
  TexProbe tex;
  std::string listed;
  for (const auto& c : cases) {
    // The cast makes a failure print the byte's number rather than a raw character.
    EXPECT_EQ(tex.escapeChar(c.c), c.text) << static_cast<unsigned>(c.c);
    listed += static_cast<char>(c.c);
  }
  // Control bytes and 127 are left out; every other byte the table does
  // not list stands for itself: "!", quotes, "*", "/", "@", brackets, "`",
  // "|" and the other high bytes (0xC2, 0xC3 and 0xE2 among them).
  for (unsigned b = 0; b < 256; ++b) {
    // The same cast as when the byte was stored, so high bytes compare equal whatever the sign of
    // char. Searching for a single char also works for byte 0, which is not found and goes on to
    // the check below.
    if (listed.find(static_cast<char>(b)) != std::string::npos) continue;
    // Tab is below 32 too, but the table lists it, so it has been skipped by now.
    const std::string expected = b < 32 || b == 127 ? "" : std::string(1, static_cast<char>(b));
    EXPECT_EQ(tex.escapeChar(static_cast<unsigned char>(b)), expected) << b;
  }
}

TEST(TexEscapes, HighBytesOfUtf8AreNotLatin1Letters) {
  TexProbe tex;
  tex.setOutputEncoding("utf-8");
  // 0xC4, for example, gives \"A in the table above but must come back unchanged here, or it would
  // split a multibyte character.
  for (unsigned b = 128; b < 256; ++b)
    EXPECT_EQ(tex.escapeChar(static_cast<unsigned char>(b)), std::string(1, static_cast<char>(b))) << b;
  // The encoding switches off the letter escapes alone; TeX's special characters keep theirs.
  EXPECT_EQ(tex.escapeChar('_'), "\\_{}");
}

TEST(TexEscapes, BytesOfUtf8SequencesAreEscapedOneByOne) {
  // "Ä" is C3 84 (passes); "Ą" is C4 84, whose lead byte is the ISO 8859-1 "Ä".
  const std::string out = convertText(
      TEX, "\xC3\x84\xC4\x84\n", [](CodeGenerator& g) { g.setFragment(true); }, plainDefinition());
  EXPECT_EQ(out, "{\n\\tt\n{\\svdef \xC3\x84\\\"A\x84}\\leavevmode\\par\n}\n");
}

TEST(TexEscapes, CommentAndFileNameTexts) {
  EXPECT_EQ(texCommentText("a.c"), "a.c");
  // A TeX comment ends with its line, so a line break left in would turn \bye into a live command.
  // Each break byte becomes one blank, hence two for "\r\n", while the backslash may stay.
  EXPECT_EQ(texCommentText("one\ntwo\r\nthree\\bye"), "one two  three\\bye");
  const struct {
    const char* name;
    const char* written;
  } names[] = {
      {"sorvane.sty", "sorvane.sty"},
      {"dir/my_style.tex", "dir/my_style.tex"},
      {"x.sty\n\\bye{}%#", "x.stybye"},
  };
  for (const auto& n : names) EXPECT_EQ(TexGenerator::fileNameText(n.name), n.written) << n.name;
}

// ---- construction, factory and tags ----

// ---- document frame ----

TEST(TexDocument, HeaderVariants) {
  TempDir dir;
  const std::string include = dir.write("extra.tex", "\\def\\extra{1}\n");
  const struct {
    const char* label;
    Configure configure;
    std::string definition;
    // Everything expected before the group that opens the body.
    std::string head;
  } cases[] = {
      {"defaults", nullptr, plainDefinition(), "% Document title: Source file\n\n\\input \n\n"},
      {"style file", [](CodeGenerator& g) { g.setStyleFileName("sorvane.sty"); }, plainDefinition(),
       "% Document title: Source file\n\n\\input sorvane.sty\n\n"},
      {"title and style file from outside",
       [](CodeGenerator& g) {
         // The title is written inside a comment: "_" stays unescaped and the newline becomes a
         // blank.
         g.setDocumentTitle("a_b.c\n\\bye");
         g.setStyleFileName("s}\\bye%.sty");
       },
       plainDefinition(), "% Document title: a_b.c \\bye\n\n\\input sbye.sty\n\n"},
      {"embedded",
       [&](CodeGenerator& g) {
         g.setEmbedStyle(true);
         g.setStyleIncludeFile(include);
       },
       generatortest::kitDefinition(),
       "% Document title: Source file\n\n" + kTexKitSheet + "\n% Content of " + include + ": \n\\def\\extra{1}\n"},
      {"no colouring, linked", [](CodeGenerator& g) { g.setStyleFileName("sorvane.sty"); },
       generatortest::noColourDefinition(), "% Document title: Source file\n\n"},
      {"no colouring, embedded", [](CodeGenerator& g) { g.setEmbedStyle(true); }, generatortest::noColourDefinition(),
       "% Document title: Source file\n\n"},
  };
  for (const auto& c : cases) {
    const std::string doc = convertText(TEX, "x\n", c.configure, c.definition);
    // If the body's opening is missing, find gives npos and substr returns the whole document, so
    // the comparison fails and shows it.
    EXPECT_EQ(doc.substr(0, doc.find("{\n\\tt\n")), c.head) << c.label;
  }
}

// ---- lines ----

TEST(TexLines, LineEndCarriesTheServerMessage) {
  TexProbe tex;
  // The error message macro around the text comes from the tags set up with the theme.
  tex.loadTheme(generatortest::kitTheme());
  tex.lspErrorText = "x_1 {y}";
  EXPECT_EQ(tex.lineEndText(), "{\\sverm x\\_{}1\\ $\\{$y$\\}$}\\leavevmode\\par\n");
  tex.addNewline = false;
  EXPECT_EQ(tex.lineEndText(), "");
}

// ---- style definition ----

// ---- whole document ----

}  // namespace
}  // namespace sorvane
