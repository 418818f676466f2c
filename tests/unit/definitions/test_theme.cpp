// ColourTheme: loading theme scripts, the per-format defaults, Custom
// selection, keyword and semantic classes, format hints and contrast.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "definitions/colourtheme.h"
#include "luabinding/luabinding.h"

using sorvane::ColourTheme;
using sorvane::RgbColour;
using sorvane::TokenStyle;

namespace {

// The path is joined without checking that the file exists, so SyntaxErrorAndMissingFile can ask
// for no_such.theme and get a path that fails in load().
std::string fixture(const std::string& name) {
  return std::string(SV_TEST_FIXTURES) + "/themes/" + name;
}

// Expected colours in these tests are six lower-case hex digits without "#", red first, such as
// "6a7380".
std::string hex(const RgbColour& c) {
  return c.redText(0) + c.greenText(0) + c.blueText(0);
}

// minimal.theme followed by extra Lua lines, in a temporary file.
class TempTheme {
 public:
  // The extra lines come after the text of minimal.theme, so an assignment in them replaces the
  // global that the base script set: "Keywords = nil" takes the table away, "Description = 42"
  // changes its type. The newline between the two parts keeps the first extra line from joining
  // the last base line.
  explicit TempTheme(const std::string& extra) {
    std::ifstream base(fixture("minimal.theme"));
    std::stringstream text;
    text << base.rdbuf() << "\n" << extra << "\n";
    std::string pattern = ::testing::TempDir() + "svtheme_XXXXXX";
    // mkstemp writes the chosen name over the six X characters, so it needs a writable buffer that
    // ends in a NUL, and path_ can be taken from it only after the call.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    // The checks here are EXPECT, since GoogleTest's fatal assertions cannot be used in a
    // constructor; a failure is recorded and construction goes on.
    EXPECT_GE(fd, 0);
    path_ = name.data();
    const std::string content = text.str();
    // Comparing the count also fails the test on a short write, which would otherwise leave a
    // truncated script to be loaded.
    EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
  }
  // The file goes away with the object, so a TempTheme must stay in scope until every load() of
  // its path is done.
  ~TempTheme() { std::remove(path_.c_str()); }
  // A copy would hold the same path, and the first of the two to be destroyed would delete the
  // file under the other.
  TempTheme(const TempTheme&) = delete;
  TempTheme& operator=(const TempTheme&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// --- failures that the load reports -------------------------------------

struct FailureCase {
  const char* label;
  std::string path;  // a fixture, or empty to use extra with minimal.theme
  const char* extra;
  // Compared in full with errorMessage(), so a change of wording in the type check breaks every
  // case here.
  const char* message;
};

// Each case loads a good theme and then a bad one into the same object, so that isLoaded() being
// false shows that the failure dropped the earlier state. Wrong types are not converted: "yes" is
// no boolean, "3" is no number and 0xff0000 is no colour string.
TEST(ThemeLoadFailure, ReportedWithMessage) {
  const std::vector<FailureCase> cases = {
      {"no Description", fixture("no_description.theme"), "",
       "Type mismatch: 'string' was expected but 'nil' was found."},
      {"no Escape", fixture("no_escape.theme"), "",
       "Type mismatch: 'table' was expected but 'nil' was found."},
      {"no Keywords", "", "Keywords = nil", "Type mismatch: 'table' was expected but 'nil' was found."},
      {"style not a table", "", "Keywords = { \"red\" }",
       "Type mismatch: 'table' was expected but 'string' was found."},
      {"Bold not boolean", "", "Escape = { Bold = \"yes\" }",
       "Type mismatch: 'boolean' was expected but 'string' was found."},
      {"Colour not string", "", "Number = { Colour = 0xff0000 }",
       "Type mismatch: 'string' was expected but 'number' was found."},
      {"Description not string", "", "Description = 42",
       "Type mismatch: 'string' was expected but 'number' was found."},
      {"Categories not a table", "", "Categories = \"dark\"",
       "Type mismatch: 'table' was expected but 'string' was found."},
      {"Custom without Format", "", "String = { Custom = { { Style = \"x\" } } }",
       "Type mismatch: 'string' was expected but 'nil' was found."},
      {"Injection not a string", "", "Injections[1] = 1",
       "Type mismatch: 'string' was expected but 'number' was found."},
      {"AnsiIndex not a number", "", "Number = { AnsiIndex = \"3\" }",
       "Type mismatch: 'number' was expected but 'string' was found."},
      {"semantic Type missing", "", "SemanticTokenTypes = { { Style = {} } }",
       "Type mismatch: 'string' was expected but 'nil' was found."},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Built for each case, also for those that name a fixture; there extra is empty and the file
    // goes unused.
    TempTheme temp(c.extra);
    const std::string path = c.path.empty() ? temp.path() : c.path;
    ColourTheme theme;
    ASSERT_TRUE(theme.load(fixture("minimal.theme")));
    // The third argument asks for semantic token types. Without it the last case would not fail,
    // because SemanticTokenTypes would not be read.
    EXPECT_FALSE(theme.load(path, 0, true));
    EXPECT_FALSE(theme.isLoaded());
    EXPECT_EQ(theme.errorMessage(), c.message);
  }
}

TEST(ThemeLoadFailure, SyntaxErrorAndMissingFile) {
  ColourTheme theme;
  EXPECT_FALSE(theme.load(fixture("syntax_error.theme")));
  EXPECT_FALSE(theme.isLoaded());
  // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
  // message is left open apart from the file name checked next.
  EXPECT_EQ(theme.errorMessage().rfind("syntax error: ", 0), 0u) << theme.errorMessage();
  EXPECT_NE(theme.errorMessage().find("syntax_error.theme:"), std::string::npos);

  ColourTheme missing;
  EXPECT_FALSE(missing.load(fixture("no_such.theme")));
  EXPECT_FALSE(missing.isLoaded());
  EXPECT_NE(missing.errorMessage().find("no_such.theme"), std::string::npos) << missing.errorMessage();
}

// The same object is used for both loads, so a message left over from the failed one would show up
// after the good one.
TEST(ThemeLoadFailure, ErrorTextClearedByTheNextGoodLoad) {
  ColourTheme theme;
  EXPECT_FALSE(theme.load(fixture("no_escape.theme")));
  EXPECT_FALSE(theme.errorMessage().empty());
  EXPECT_TRUE(theme.load(fixture("minimal.theme")));
  EXPECT_EQ(theme.errorMessage(), "");
}

// An error raised while the script runs leaves load() as an exception, unlike a syntax error or a
// type mismatch, for which it returns false. The good load beforehand shows that isLoaded() is
// reset on this path too.
TEST(ThemeLoadFailure, RunTimeErrorPropagatesAndLeavesThemeUnloaded) {
  ColourTheme theme;
  ASSERT_TRUE(theme.load(fixture("minimal.theme")));
  try {
    theme.load(fixture("runtime_error.theme"));
    // FAIL() records a failure and returns from the test; it is not thrown, so the catch below
    // does not swallow it.
    FAIL() << "no exception";
  } catch (const LuaBinding::LuaRunTimeError& e) {
    EXPECT_NE(std::string(e.what()).find("theme refuses to load"), std::string::npos);
  }
  EXPECT_FALSE(theme.isLoaded());
}

// --- what a good load reads ---------------------------------------------

TEST(ThemeLoad, CompleteTheme) {
  ColourTheme theme;
  ASSERT_TRUE(theme.load(fixture("complete.theme"), 0, false)) << theme.errorMessage();
  EXPECT_TRUE(theme.isLoaded());
  EXPECT_EQ(theme.description(), "Complete");
  // Categories are joined with a comma, whereas injections, checked next, are run together with
  // nothing between them.
  EXPECT_EQ(theme.categories(), "light,warm");
  EXPECT_EQ(theme.injections(), "ab");
  EXPECT_EQ(theme.keywordStyleCount(), 3);
  EXPECT_EQ(theme.semanticTypeCount(), 0);  // not asked for
  // keywordStyles() would also list the semantic classes, so its size equals keywordStyleCount()
  // here only because the load did not ask for them.
  EXPECT_EQ(theme.keywordStyles().size(), 3u);

  EXPECT_EQ(hex(theme.canvasColour()), "ffffff");
  EXPECT_EQ(hex(theme.lineCommentStyle().colour()), "6a7380");  // three-word form
  EXPECT_TRUE(theme.lineCommentStyle().isItalic());
  EXPECT_EQ(theme.blockCommentStyle().ansiColourIndex(), 8);
  EXPECT_TRUE(theme.escapeStyle().isBold());
  EXPECT_TRUE(theme.interpolationStyle().isUnderline());
  EXPECT_EQ(hex(theme.indentGuideStyle().colour()), "e6e6e6");

  // Colour next to a Custom entry: the text stays, but not custom-only.
  EXPECT_EQ(theme.stringStyle().customStyle(), "color:#1e7a3c;font-style:normal");
  EXPECT_FALSE(theme.stringStyle().isCustomOnly());
  // A LineNum Custom entry for html keeps its own text.
  EXPECT_EQ(theme.lineNumberStyle().customStyle(), "color:#9aa0a8");
  // A theme ErrorMessage replaces the HTML defaults entirely.
  TokenStyle erm = theme.errorMessageStyle();
  EXPECT_EQ(hex(erm.colour()), "c62828");
  EXPECT_FALSE(erm.isBold());
  EXPECT_TRUE(erm.isItalic());
  EXPECT_EQ(erm.customStyle(), "");
  // Hover with Colour clears the cursor text and the custom-only flag.
  EXPECT_EQ(theme.hoverStyle().customStyle(), "");
  EXPECT_FALSE(theme.hoverStyle().isCustomOnly());
  // A theme Error replaces the bold red default.
  EXPECT_FALSE(theme.errorStyle().isBold());
  EXPECT_TRUE(theme.errorStyle().isUnderline());

  TokenStyle kwa = theme.keywordStyle("kwa");
  EXPECT_EQ(hex(kwa.colour()), "8e2c5c");
  EXPECT_TRUE(kwa.isBold());
  EXPECT_TRUE(theme.keywordStyle("kwc").isItalic());
}

// Semantic classes are named sta, stb and so on, and numbered after the keyword classes. The
// fixture has three keyword classes, so its second semantic entry, "parameter", gets 3 + 2 = 5.
// Index 0 means that a type has no style, which is why "macro" gives 0.
TEST(ThemeLoad, SemanticTokenTypes) {
  ColourTheme theme;
  ASSERT_TRUE(theme.load(fixture("complete.theme"), 0, true)) << theme.errorMessage();
  const auto classes = theme.keywordStyles();
  std::vector<std::string> names;
  for (const auto& entry : classes) names.push_back(entry.first);
  // Three semantic classes are listed although semanticTypeCount() is 2: the overridden "type"
  // entry keeps its class sta, but no longer has a type that leads to it.
  EXPECT_EQ(names, (std::vector<std::string>{"kwa", "kwb", "kwc", "sta", "stb", "stc"}));
  // The later "type" entry wins: class 3 keywords + 3.
  EXPECT_EQ(theme.semanticTypeCount(), 2);
  EXPECT_EQ(theme.semanticStyleIndex("type"), 6);
  EXPECT_EQ(theme.semanticStyleIndex("parameter"), 5);
  EXPECT_EQ(theme.semanticStyleIndex("macro"), 0);
  EXPECT_TRUE(theme.keywordStyle("sta").isBold());
  EXPECT_EQ(hex(theme.keywordStyle("stc").colour()), "3a3a9f");
}

// Class names run through one letter, from kwa to kwz. In the two colours checked the red byte is
// the place of the class, 01 for kwa and 1a (26) for kwz, so a shift by one would show.
TEST(ThemeLoad, KeywordClassLimits) {
  ColourTheme many;
  ASSERT_TRUE(many.load(fixture("many_keywords.theme"))) << many.errorMessage();
  EXPECT_EQ(many.keywordStyleCount(), 26);
  EXPECT_EQ(many.keywordStyles().size(), 26u);
  EXPECT_EQ(hex(many.keywordStyle("kwa").colour()), "010000");
  EXPECT_EQ(hex(many.keywordStyle("kwz").colour()), "1a0000");

  ColourTheme none;
  ASSERT_TRUE(none.load(fixture("minimal.theme")));
  EXPECT_EQ(none.keywordStyleCount(), 0);
  EXPECT_TRUE(none.keywordStyles().empty());
}

// The three keyword colours differ from the Default colour 1d2433, so falling back to any keyword
// class instead of to Default would be noticed. An empty class name takes the same way out.
TEST(ThemeLoad, UnknownClassGivesDefaultStyle) {
  TempTheme temp("Keywords = { { Colour = \"#aa0000\" }, { Colour = \"#00aa00\" }, { Colour = \"#0000aa\" } }");
  ColourTheme theme;
  ASSERT_TRUE(theme.load(temp.path())) << theme.errorMessage();
  TokenStyle kwq = theme.keywordStyle("kwq");
  EXPECT_EQ(hex(kwq.colour()), "1d2433");
  EXPECT_EQ(hex(theme.keywordStyle("").colour()), "1d2433");
}

// One row of AnsiIndexRange: element is the AnsiIndex as written in the fixture, used for the
// trace, and getter selects the style that carries it.
struct AnsiCase {
  const char* element;
  TokenStyle (ColourTheme::*getter)() const;
  int index;
};

// An index has its fraction dropped towards zero and must then lie in 0 to 15; otherwise it is -1,
// the same as when absent. So 7.9 gives 7, 15.99 gives 15 and -0.5 gives 0, while 16 and -1 are
// refused. The values of 1e300 size do not fit an int, so they must be refused before any
// conversion to one.
TEST(ThemeLoad, AnsiIndexRange) {
  ColourTheme theme;
  ASSERT_TRUE(theme.load(fixture("ansi.theme"), 5)) << theme.errorMessage();
  const std::vector<AnsiCase> cases = {
      {"16", &ColourTheme::blockCommentStyle, -1},
      {"-1", &ColourTheme::lineCommentStyle, -1},
      {"15", &ColourTheme::preProcessorStyle, 15},
      {"0", &ColourTheme::stringStyle, 0},
      {"7.9", &ColourTheme::escapeStyle, 7},
      {"1e300", &ColourTheme::interpolationStyle, -1},
      {"3", &ColourTheme::numberStyle, 3},
      {"-0.5", &ColourTheme::stringPreProcStyle, 0},
      {"15.99", &ColourTheme::lineNumberStyle, 15},
      {"-1e300", &ColourTheme::operatorStyle, -1},
      {"absent", &ColourTheme::defaultStyle, -1},
  };
  for (const AnsiCase& c : cases) {
    SCOPED_TRACE(std::string("AnsiIndex ") + c.element);
    // The parentheses around theme.*c.getter are needed because a call binds more tightly than the
    // .* operator.
    EXPECT_EQ((theme.*c.getter)().ansiColourIndex(), c.index);
  }
}

// The script sees the second argument of load() as SV_OUTPUT, next to the format constants.
// math.tointeger keeps the text at "3", where a Lua float would be joined as "3.0".
TEST(ThemeLoad, ScriptGlobalsAndValueStore) {
  TempTheme output(
      "Description = 'out ' .. math.tointeger(SV_OUTPUT) .. ' latex ' .. math.tointeger(SV_FORMAT_LATEX)"
      " .. ' odt ' .. math.tointeger(SV_FORMAT_ODT) .. ' xhtml ' .. math.tointeger(SV_FORMAT_XHTML)");
  ColourTheme theme;
  ASSERT_TRUE(theme.load(output.path(), 3)) << theme.errorMessage();
  EXPECT_EQ(theme.description(), "out 3 latex 3 odt 11 xhtml 1");

  // With two arguments StoreValue keeps a value and with one it returns it. The writer and the
  // reader are loaded by separate ColourTheme objects, so the value must outlast a single script,
  // and the writer has to be loaded first.
  TempTheme writer("StoreValue('theme.test.key', 'kept')");
  TempTheme reader("Description = StoreValue('theme.test.key')");
  ColourTheme first;
  ColourTheme second;
  ASSERT_TRUE(first.load(writer.path())) << first.errorMessage();
  ASSERT_TRUE(second.load(reader.path())) << second.errorMessage();
  EXPECT_EQ(second.description(), "kept");
}

// Categories and injections are gathered entry by entry, so a load that did not clear them first
// would give "light,warm,light,warm" the second time.
TEST(ThemeLoad, ReloadDoesNotRepeatCategoriesOrInjections) {
  ColourTheme theme;
  ASSERT_TRUE(theme.load(fixture("complete.theme")));
  ASSERT_TRUE(theme.load(fixture("complete.theme")));
  EXPECT_EQ(theme.categories(), "light,warm");
  EXPECT_EQ(theme.injections(), "ab");

  // Nothing of the first theme survives a load of a smaller one.
  ASSERT_TRUE(theme.load(fixture("minimal.theme"), 4));
  EXPECT_EQ(theme.categories(), "");
  EXPECT_EQ(theme.injections(), "");
  EXPECT_EQ(theme.keywordStyleCount(), 0);
  // For type 4 a theme without Hover has a plain black one, so a colour kept from complete.theme
  // would show here.
  EXPECT_EQ(hex(theme.hoverStyle().colour()), "000000");
  EXPECT_FALSE(theme.errorStyle().isUnderline());
  EXPECT_EQ(hex(theme.indentGuideStyle().colour()), "c5c6c6");
}

// --- defaults that depend on the output type ----------------------------

struct OutputDefaultsCase {
  int outputType;
  bool hoverCustomOnly;
  const char* hoverText;
  bool ermCustomOnly;
  const char* ermText;
  const char* lineNumText;
};

TEST(ThemeDefaults, PerOutputType) {
  const char* html = "border:solid 1px red; margin-left: 3em";
  const char* noSelect = "user-select: none;-webkit-user-select: none";
  const char* margin = "\\marginpar{\\small\\itshape\\color{red}#1}";
  // The numbers are those of outputTypeFromName: 0 html, 1 xhtml, 2 tex, 3 latex, 4 rtf, 5 ansi, 8
  // svg, 11 odt. HTML and XHTML share their defaults, LaTeX has a default for ErrorMessage but TeX
  // does not, and the others tested get no custom text.
  const std::vector<OutputDefaultsCase> cases = {
      {0, true, "cursor:help", false, html, noSelect},
      {1, true, "cursor:help", false, html, noSelect},
      {2, false, "", false, "", ""},
      {3, false, "", true, margin, ""},
      {4, false, "", false, "", ""},
      {5, false, "", false, "", ""},
      {8, false, "", false, "", ""},
      {11, false, "", false, "", ""},
  };
  for (const OutputDefaultsCase& c : cases) {
    SCOPED_TRACE("output type " + std::to_string(c.outputType));
    ColourTheme theme;
    ASSERT_TRUE(theme.load(fixture("minimal.theme"), c.outputType)) << theme.errorMessage();
    EXPECT_EQ(theme.hoverStyle().isCustomOnly(), c.hoverCustomOnly);
    EXPECT_EQ(theme.hoverStyle().customStyle(), c.hoverText);
    TokenStyle erm = theme.errorMessageStyle();
    // HTML adds its border text to the bold red style, so the style is not custom-only. The LaTeX
    // margin note stands in place of the style, yet the bold flag and the red colour are set there
    // as well.
    EXPECT_EQ(erm.isCustomOnly(), c.ermCustomOnly);
    EXPECT_EQ(erm.customStyle(), c.ermText);
    EXPECT_TRUE(erm.isBold());
    EXPECT_EQ(hex(erm.colour()), "ff0000");
    EXPECT_EQ(theme.lineNumberStyle().customStyle(), c.lineNumText);
    EXPECT_TRUE(theme.errorStyle().isBold());
    EXPECT_EQ(hex(theme.errorStyle().colour()), "ff0000");
    // 0.25 * Default #1d2433 + 0.75 * Canvas #fdfcf8
    EXPECT_EQ(hex(theme.indentGuideStyle().colour()), "c5c6c6");
  }
}

TEST(ThemeDefaults, IndentGuide) {
  struct Case {
    const char* extra;
    const char* colour;
    bool bold;
  };
  // The mix uses Default and Canvas as the finished script leaves them. White on black gives 0.25
  // * 255 = 63.75, cut to 63 or 3f, and the reverse gives 191.25, cut to 191 or bf. An IndentGuide
  // table replaces the mix altogether, even when it sets no colour.
  const std::vector<Case> cases = {
      {"Default = { Colour = '#ffffff' } Canvas = { Colour = '#000000' }", "3f3f3f", false},
      {"Default = { Colour = '#000000' } Canvas = { Colour = '#ffffff' }", "bfbfbf", false},
      {"IndentGuide = { Colour = '#d0d0d0' }", "d0d0d0", false},
      {"IndentGuide = { Bold = true }", "000000", true},  // a table without Colour is black
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    TempTheme temp(c.extra);
    ColourTheme theme;
    ASSERT_TRUE(theme.load(temp.path())) << theme.errorMessage();
    EXPECT_EQ(hex(theme.indentGuideStyle().colour()), c.colour);
    EXPECT_EQ(theme.indentGuideStyle().isBold(), c.bold);
  }
}

// --- Custom entries -------------------------------------------------------

struct CustomCase {
  const char* element;
  TokenStyle (ColourTheme::*getter)() const;
  int outputType;
  bool customOnly;
  const char* text;
};

// The first entry that fits the output type wins, and html and xhtml entries each serve both of
// those types. An entry with an unknown format name fits nothing, even for HTML, although
// outputTypeFromName gives 0 for such a name. A Colour beside the entry keeps the text but clears
// the custom-only flag.
TEST(ThemeCustom, SelectionByOutputType) {
  const std::vector<CustomCase> cases = {
      {"xhtml entry, HTML", &ColourTheme::blockCommentStyle, 0, true, "from-xhtml"},
      {"xhtml entry, XHTML", &ColourTheme::blockCommentStyle, 1, true, "from-xhtml"},
      {"xhtml entry, LaTeX", &ColourTheme::blockCommentStyle, 3, false, ""},
      {"two html entries", &ColourTheme::lineCommentStyle, 0, true, "first"},
      {"latex before html, LaTeX", &ColourTheme::preProcessorStyle, 3, true, "\\textbf{#1}"},
      {"latex before html, HTML", &ColourTheme::preProcessorStyle, 0, true, "html-only"},
      {"latex before html, XHTML", &ColourTheme::preProcessorStyle, 1, true, "html-only"},
      {"latex before html, RTF", &ColourTheme::preProcessorStyle, 4, false, ""},
      {"unknown format name", &ColourTheme::stringStyle, 0, false, ""},
      {"unknown format name, XHTML", &ColourTheme::stringStyle, 1, false, ""},
      {"Colour beside Custom", &ColourTheme::escapeStyle, 0, false, "mixed"},
      {"rtf entry, RTF", &ColourTheme::interpolationStyle, 4, true, "\\b"},
      {"rtf entry, HTML", &ColourTheme::interpolationStyle, 0, false, ""},
      {"names are case-sensitive", &ColourTheme::numberStyle, 0, false, ""},
      {"empty Hover, HTML", &ColourTheme::hoverStyle, 0, true, ""},
      {"empty Hover, RTF", &ColourTheme::hoverStyle, 4, false, ""},
  };
  for (const CustomCase& c : cases) {
    SCOPED_TRACE(c.element);
    ColourTheme theme;
    ASSERT_TRUE(theme.load(fixture("custom.theme"), c.outputType)) << theme.errorMessage();
    TokenStyle style = (theme.*c.getter)();
    EXPECT_EQ(style.isCustomOnly(), c.customOnly);
    EXPECT_EQ(style.customStyle(), c.text);
  }
}

// Names must match exactly, so "HTML" and "odt " count as unknown. Unknown names give 0, the
// number of html, and a caller cannot tell the two apart from the result.
TEST(ThemeCustom, FormatNames) {
  struct Case {
    const char* name;
    int type;
  };
  const std::vector<Case> cases = {
      {"html", 0},      {"xhtml", 0},  {"tex", 2},    {"latex", 3},     {"rtf", 4},
      {"ansi", 5},      {"xterm256", 6}, {"truecolor", 7}, {"svg", 8}, {"bbcode", 9},
      {"pango", 10},    {"odt", 11},   {"HTML", 0},   {"", 0},          {"odt ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sorvane::outputTypeFromName(c.name), c.type);
  }
}

// --- user functions of plug-ins --------------------------------------------

LuaBinding::LuaCallable functionFrom(const std::string& script) {
  LuaBinding::LuaState state(true);
  LuaBinding::LuaValueList results = state.runChunk(true, script);
  return results.at(0).toCallable();
}

// The function gets the theme's description, which shows that the script has already run:
// "Minimal" selects the canvas 010203. Its Default and Canvas replace those of the script, so the
// styles must be read after it. It has to be added before load().
TEST(ThemeUserFunctions, RunAfterTheScriptBeforeStylesAreRead) {
  ColourTheme theme;
  theme.themeUserFunctions().push_back(functionFrom(
      "return function(d) Default = { Colour = '#abcdef' }"
      " Canvas = { Colour = (d == 'Minimal') and '#010203' or '#ffffff' } end"));
  ASSERT_TRUE(theme.load(fixture("minimal.theme"))) << theme.errorMessage();
  EXPECT_EQ(hex(theme.defaultStyle().colour()), "abcdef");
  EXPECT_EQ(hex(theme.canvasColour()), "010203");
  // They stay with the theme and run again on the next load.
  ASSERT_TRUE(theme.load(fixture("complete.theme")));
  EXPECT_EQ(hex(theme.defaultStyle().colour()), "abcdef");
  // Here the description is "Complete", so the function picks white. That is also the canvas of
  // the fixture itself, so it is the Default colour above that proves the second run.
  EXPECT_EQ(hex(theme.canvasColour()), "ffffff");
}

// An error in a plug-in function leaves load() as an exception, just as one in the theme script
// does.
TEST(ThemeUserFunctions, ErrorPropagatesAndLeavesThemeUnloaded) {
  ColourTheme theme;
  theme.themeUserFunctions().push_back(functionFrom("return function(d) error('plug-in failed: ' .. d) end"));
  EXPECT_THROW(theme.load(fixture("minimal.theme")), LuaBinding::LuaRunTimeError);
  EXPECT_FALSE(theme.isLoaded());
}

// --- keyword format hints -------------------------------------------------

const char* const threeKeywords =
    "Keywords = { { Colour = '#aa0000' }, { Colour = '#00aa00', Bold = true },"
    " { Colour = '#0000aa', Italic = true, Underline = true } }";

// The three font flags of a style as one value, so that a hint case can be compared in a single
// check.
struct Flags {
  bool bold, italic, underline;
  bool operator==(const Flags& o) const {
    return bold == o.bold && italic == o.italic && underline == o.underline;
  }
};

Flags flagsOf(const TokenStyle& s) {
  return {s.isBold(), s.isItalic(), s.isUnderline()};
}

// GoogleTest uses this to print a mismatch, for example "-IU" for italic and underlined.
std::ostream& operator<<(std::ostream& out, const Flags& f) {
  return out << (f.bold ? "B" : "-") << (f.italic ? "I" : "-") << (f.underline ? "U" : "-");
}

// A hint is a class number in the low seven bits plus flags: 128, 256 and 512 set bold, italic and
// underline, and 1024, 2048 and 4096 clear them. So 3 | 2048 | 4096 takes italic and underline
// from kwc and leaves it plain. Several hints for one class add up, and numbers without a class
// are ignored.
TEST(ThemeHints, AppliedToKeywordClasses) {
  struct Case {
    std::vector<int> hints;
    Flags kwa, kwb, kwc;
  };
  const Flags plain{false, false, false};
  const Flags bold{true, false, false};
  const Flags italicUnderline{false, true, true};
  const std::vector<Case> cases = {
      {{}, plain, bold, italicUnderline},
      {{1 | 128}, bold, bold, italicUnderline},
      {{1 | 256 | 512}, italicUnderline, bold, italicUnderline},
      {{2 | 1024}, plain, plain, italicUnderline},
      {{3 | 2048 | 4096}, plain, bold, plain},
      {{1 | 128 | 1024}, plain, bold, italicUnderline},  // the clear bit wins
      {{1 | 128, 1 | 256}, {true, true, false}, bold, italicUnderline},
      {{0 | 128, 4 | 128, 127 | 128}, plain, bold, italicUnderline},  // no such classes
      {{16 | 128, 17 | 128}, plain, bold, italicUnderline},  // ids past kwc, not kwa again
  };
  TempTheme temp(threeKeywords);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    ColourTheme theme;
    ASSERT_TRUE(theme.load(temp.path())) << theme.errorMessage();
    theme.applyKeywordFormatHints(cases[i].hints);
    EXPECT_EQ(flagsOf(theme.keywordStyle("kwa")), cases[i].kwa);
    EXPECT_EQ(flagsOf(theme.keywordStyle("kwb")), cases[i].kwb);
    EXPECT_EQ(flagsOf(theme.keywordStyle("kwc")), cases[i].kwc);
    // Hints touch the font flags and leave the colour as loaded.
    EXPECT_EQ(hex(theme.keywordStyle("kwa").colour()), "aa0000");
  }
}

TEST(ThemeHints, LowSevenBitsReachEveryClass) {
  ColourTheme theme;
  ASSERT_TRUE(theme.load(fixture("many_keywords.theme")));
  // These numbers need more than four bits. Cut to four, 17 would become 1 and make kwa italic,
  // and 27 would become 11 and make kwk bold. With seven bits 16 is kwp, 17 is kwq and 26 is kwz,
  // while 27 lies past the last class and changes nothing.
  theme.applyKeywordFormatHints({16 | 128, 17 | 256, 26 | 512, 27 | 128});
  EXPECT_TRUE(theme.keywordStyle("kwp").isBold());
  EXPECT_TRUE(theme.keywordStyle("kwq").isItalic());
  EXPECT_TRUE(theme.keywordStyle("kwz").isUnderline());
  EXPECT_FALSE(theme.keywordStyle("kwa").isBold() || theme.keywordStyle("kwa").isItalic());
  EXPECT_FALSE(theme.keywordStyle("kwk").isBold());
}

// Each call first restores the styles kept from the load and then applies its own hints, so hints
// of separate calls do not add up and an empty list undoes the previous call.
TEST(ThemeHints, EachCallStartsFromTheLoadedStyles) {
  TempTheme temp(threeKeywords);
  ColourTheme theme;
  ASSERT_TRUE(theme.load(temp.path()));
  theme.applyKeywordFormatHints({1 | 128});
  EXPECT_TRUE(theme.keywordStyle("kwa").isBold());
  theme.applyKeywordFormatHints({});
  EXPECT_FALSE(theme.keywordStyle("kwa").isBold());
  theme.applyKeywordFormatHints({1 | 128});
  // This replaces the call before it: kwa loses the bold it got there, and kwb loses the bold that
  // the theme gave it.
  theme.applyKeywordFormatHints({2 | 1024});
  EXPECT_FALSE(theme.keywordStyle("kwa").isBold());
  EXPECT_FALSE(theme.keywordStyle("kwb").isBold());

  // A reload gives a new backup; hints then restore the reloaded styles.
  ASSERT_TRUE(theme.load(fixture("complete.theme")));
  theme.applyKeywordFormatHints({1 | 1024});
  EXPECT_FALSE(theme.keywordStyle("kwa").isBold());
  theme.applyKeywordFormatHints({});
  // If the backup of the first theme were still in use, kwa would come back plain and aa0000
  // instead of bold and 8e2c5c.
  EXPECT_TRUE(theme.keywordStyle("kwa").isBold());
  EXPECT_EQ(hex(theme.keywordStyle("kwa").colour()), "8e2c5c");
}

// With three keyword classes, sta is class 4 in the common numbering, yet hint number 4 must not
// reach it. The second hint clears italic on kwa, and its bold must stay.
TEST(ThemeHints, LeaveSemanticClassesAlone) {
  ColourTheme theme;
  ASSERT_TRUE(theme.load(fixture("complete.theme"), 0, true));
  theme.applyKeywordFormatHints({4 | 1024, 1 | 2048});
  EXPECT_TRUE(theme.keywordStyle("sta").isBold());
  EXPECT_TRUE(theme.keywordStyle("kwa").isBold());
}

// --- contrast ---------------------------------------------------------------

TEST(ThemeContrast, Ratio) {
  struct Case {
    const char* extra;
    float ratio;
  };
  // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so swapping the colours
  // changes nothing: black and white give 1.05 / 0.05 = 21 either way. Pure red has luminance
  // 0.2126, hence 0.2626 / 0.05 = 5.252 on black and 1.05 / 0.2626 = 3.998 on white. In the last
  // case 255 is read as hexadecimal, exceeds ff and is held at ff.
  const std::vector<Case> cases = {
      {"Canvas = { Colour = '#ffffff' } Default = { Colour = '#000000' }", 21.0f},
      {"Canvas = { Colour = '#000000' } Default = { Colour = '#ffffff' }", 21.0f},
      {"Canvas = { Colour = '#336699' } Default = { Colour = '#336699' }", 1.0f},
      {"Canvas = { Colour = '#ffffff' } Default = { Colour = '#777777' }", 4.4784f},
      {"Canvas = { Colour = '#000000' } Default = { Colour = '#ff0000' }", 5.252f},
      {"Canvas = { Colour = '#ffffff' } Default = { Colour = '255 0 0' }", 3.998f},  // clamped red
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    TempTheme temp(c.extra);
    ColourTheme theme;
    ASSERT_TRUE(theme.load(temp.path())) << theme.errorMessage();
    // The expected ratios are rounded to three or four decimals, so they are compared with a
    // tolerance.
    EXPECT_NEAR(theme.contrastRatio(), c.ratio, 1e-3);
  }
}

}  // namespace
