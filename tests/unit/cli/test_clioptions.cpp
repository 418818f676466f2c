/*
 * Builds the command-line options from argument lists and checks the values, derived names and
 * messages that come out. Parsed is the common path: it adds a program name, pins what would
 * otherwise depend on the surroundings (the option string, the colour support, the background) and
 * collects the messages in its own stream. Larger tests are tables of argument lists with expected
 * results, read through accessor pointers where the accessor varies. A few tests create real files
 * in a temporary directory, because existing paths and patterns are treated differently from
 * names.
 */
#include "cli/clioptions.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/tempdir.h"

namespace sorvane {
namespace {

// Fixed answers in place of a terminal query, so results don't depend on where the tests run. With
// no output option given, 0 leads to HTML, 1 to XTERM256 and 2 to TRUECOLOR.
int noColour() { return 0; }
int colours256() { return 1; }
int trueColour() { return 2; }
bool darkTerminal() { return true; }
bool lightTerminal() { return false; }

// One construction of the options with a pinned environment.
struct Parsed {
  // Declared before options because the environment carries its address: members are destroyed in
  // reverse order, so the stream outlives the object that was given it.
  std::ostringstream messages;
  std::unique_ptr<CliOptions> options;

  explicit Parsed(const std::vector<std::string>& args,
               std::optional<std::string> environmentOptions = std::nullopt,
               int (*colourSupport)() = noColour, bool (*darkBackground)() = darkTerminal) {
    // argv is gone when the constructor ends, and an argument list written inline soon after.
    // Values read later through options must therefore not point into either.
    std::vector<const char*> argv{"sorvane"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    CliOptions::Environment environment;
    environment.options = std::move(environmentOptions);
    environment.messages = &messages;
    environment.colourSupport = colourSupport;
    environment.darkBackground = darkBackground;
    options = std::make_unique<CliOptions>(static_cast<int>(argv.size()), argv.data(), environment);
  }
  CliOptions* operator->() { return options.get(); }
};

std::string label(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += "[" + arg + "]";
  return text;
}

using Strings = std::vector<std::string>;

using testsupport::TempDir;

TEST(CliOptionsTest, OptionTableShape) {
  std::set<int> codes;
  std::set<std::string> names;
  int rows = 0;
  int letters = 0;
  for (const Argparser::OptionSpec* row = CliOptions::optionTable(); row->code != 0; ++row) {
    ++rows;
    if (row->code < 256) ++letters;
    EXPECT_TRUE(codes.insert(row->code).second) << row->name;
    // Stops before a null name reaches the std::string set, where building the string would be
    // undefined.
    ASSERT_NE(row->name, nullptr);
    EXPECT_TRUE(names.insert(row->name).second) << row->name;
  }
  // A new long-only row raises the first total by one, a new row with a letter raises both.
  EXPECT_EQ(rows, 98);
  EXPECT_EQ(letters, 38);
}

TEST(CliOptionsTest, SignedNumberValues) {
  struct Case {
    Strings args;
    int (CliOptions::*get)() const;
    int expected;
  };
  // Leading blanks and a sign are accepted, and reading stops at the first character that is no
  // digit: "12px" gives 12, "0x10" gives 0. Values outside int are clamped, so "2147483648"
  // becomes INT_MAX. A repeated option takes the last value, while -v counts up: "-v" and "-vv"
  // make 3.
  const std::vector<Case> cases = {
      {{"-J", "12px"}, &CliOptions::lineLength, 12},
      {{"-J", " \t7"}, &CliOptions::lineLength, 7},
      {{"-J", "+7"}, &CliOptions::lineLength, 7},
      {{"-Jabc"}, &CliOptions::lineLength, 0},
      {{"-J", " "}, &CliOptions::lineLength, 0},
      {{"--line-length", ""}, &CliOptions::lineLength, 80},  // empty: unchanged
      {{"-J", "99999999999"}, &CliOptions::lineLength, INT_MAX},
      {{"-J", "-99999999999"}, &CliOptions::lineLength, INT_MIN},
      {{"-J", "-2147483648"}, &CliOptions::lineLength, INT_MIN},
      {{"-J", "2147483648"}, &CliOptions::lineLength, INT_MAX},
      {{"-J", "184467440737095516160"}, &CliOptions::lineLength, INT_MAX},
      {{"-j", "12px"}, &CliOptions::lineNumberWidth, 12},
      {{"-m", "0x10"}, &CliOptions::lineNumberStart, 0},
      {{"-J", "40", "-J", "50"}, &CliOptions::lineLength, 50},
      {{"--ls-delay=250ms"}, &CliOptions::lsDelay, 250},
      {{"--tab=8"}, &CliOptions::tabWidth, 8},
      // Canvas and indentation guides set the tab width in order.
      {{"-t", "8", "--canvas"}, &CliOptions::tabWidth, 4},
      {{"--canvas", "-t", "8"}, &CliOptions::tabWidth, 8},
      {{"-t", "2", "--indent-guides"}, &CliOptions::tabWidth, 2},
      {{"--indent-guides"}, &CliOptions::tabWidth, 4},
      {{"-v", "-vv"}, &CliOptions::verbosity, 3},
      {{"-W"}, &CliOptions::wrappingStyle, 2},
      {{"-W", "-V"}, &CliOptions::wrappingStyle, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.args));
    Parsed run(c.args);
    EXPECT_EQ(((*run.options).*c.get)(), c.expected);
    // The deprecated spelling works but writes a warning; the other rows must leave the stream
    // empty. Reading args[0] is valid because no row has an empty list.
    EXPECT_EQ(run.messages.str(), c.args[0] == "--tab=8"
                                      ? "sorvane: deprecated option 'tab' will be removed in v4.0 "
                                        "stable; valid alternatives: 'replace-tabs'\n"
                                      : "");
  }
}

// Tab widths and line number widths beyond what a page can show are
// refused with the range message; the value stays as it was.
TEST(CliOptionsTest, WidthsOutsideTheirRange) {
  struct Case {
    Strings args;
    int (CliOptions::*get)() const;
    int expected;
    const char* message;
  };
  // Zero is accepted for the tab width but refused for the line number width. A refused value
  // leaves the previous one: -3 after "-t", "8" keeps 8, and "-j", "21" keeps the default 5. The
  // message shows the number as typed, so 2147483648 appears in full and not clamped to int.
  const std::vector<Case> cases = {
      {{"-t", "64"}, &CliOptions::tabWidth, 64, ""},
      {{"-t", "0"}, &CliOptions::tabWidth, 0, ""},
      {{"-t", "65"}, &CliOptions::tabWidth, 0, "sorvane: --replace-tabs must be between 1 and 64: 65\n"},
      {{"-t", "2147483648"}, &CliOptions::tabWidth, 0,
       "sorvane: --replace-tabs must be between 1 and 64: 2147483648\n"},
      {{"-t", "8", "-t", "-3"}, &CliOptions::tabWidth, 8,
       "sorvane: --replace-tabs must be between 1 and 64: -3\n"},
      {{"-j", "20"}, &CliOptions::lineNumberWidth, 20, ""},
      {{"-j", "1"}, &CliOptions::lineNumberWidth, 1, ""},
      {{"-j", "0"}, &CliOptions::lineNumberWidth, 5,
       "sorvane: --line-number-length must be between 1 and 20: 0\n"},
      {{"-j", "21"}, &CliOptions::lineNumberWidth, 5,
       "sorvane: --line-number-length must be between 1 and 20: 21\n"},
      {{"-j", "-2147483648"}, &CliOptions::lineNumberWidth, 5,
       "sorvane: --line-number-length must be between 1 and 20: -2147483648\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.args));
    Parsed run(c.args);
    EXPECT_EQ(((*run.options).*c.get)(), c.expected);
    EXPECT_EQ(run.messages.str(), c.message);
  }
}

TEST(CliOptionsTest, UnsignedNumberValues) {
  struct Case {
    Strings args;
    unsigned (CliOptions::*get)() const;
    unsigned expected;
  };
  // Without a value, or with an empty one, the canvas gets its default of 80. Negative numbers
  // become 0 instead of wrapping around to a huge unsigned value, and 4294967296, one above the
  // largest 32-bit value, is clamped.
  const std::vector<Case> cases = {
      {{"--canvas"}, &CliOptions::canvasWidth, 80},
      {{"--canvas="}, &CliOptions::canvasWidth, 80},
      {{"--canvas=100"}, &CliOptions::canvasWidth, 100},
      {{"--canvas=-1"}, &CliOptions::canvasWidth, 0},
      {{"--canvas=-0"}, &CliOptions::canvasWidth, 0},
      {{"--canvas=99999999999"}, &CliOptions::canvasWidth, UINT_MAX},
      {{"--canvas=x"}, &CliOptions::canvasWidth, 0},
      {{"--skip-leading-cols=12px"}, &CliOptions::skipLeadingColumns, 12},
      {{"--skip-leading-cols=-5"}, &CliOptions::skipLeadingColumns, 0},
      {{"--skip-leading-cols=4294967295"}, &CliOptions::skipLeadingColumns, UINT_MAX},
      {{"--skip-leading-cols=4294967296"}, &CliOptions::skipLeadingColumns, UINT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.args));
    Parsed run(c.args);
    EXPECT_EQ(((*run.options).*c.get)(), c.expected);
  }
}

TEST(CliOptionsTest, MaximumSize) {
  struct Case {
    Strings args;
    std::int64_t expected;
  };
  // Units are powers of 1024 and must be upper case: 3K is 3 * 1024 = 3072, while 512m is read as
  // plain 512. The product is clamped as well as the number: 9999999999 fits in 64 bits, but times
  // 1024^3 it does not, so INT64_MAX results. An empty value keeps the default of 256 * 1024 *
  // 1024.
  const std::vector<Case> cases = {
      {{}, 268435456},
      {{"--max-size=512M"}, 536870912},
      {{"--max-size=512m"}, 512},
      {{"--max-size=3K"}, 3072},
      {{"--max-size=2G"}, 2147483648LL},
      {{"--max-size=5G"}, 5368709120LL},
      {{"--max-size=9999999999G"}, INT64_MAX},
      {{"--max-size=99999999999999999999"}, INT64_MAX},
      {{"--max-size=-2G"}, -2147483648LL},
      {{"--max-size=junk"}, 0},
      {{"--max-size=G"}, 0},
      {{"--max-size", ""}, 268435456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.args));
    Parsed run(c.args);
    EXPECT_EQ(run->maxInputSize(), c.expected);
  }
}

TEST(CliOptionsTest, LineRanges) {
  struct Case {
    Strings args;
    int start;
    int count;
  };
  // Both ends belong to the range, so 2-10 gives a count of 10 - 2 + 1 = 9. A reversed or
  // incomplete range, or a start of 0, clears both numbers even after a valid range: 2-4 followed
  // by 10-5 leaves 0 and 0.
  const std::vector<Case> cases = {
      {{"--line-range=3-3"}, 3, 1},
      {{"--line-range=2-10"}, 2, 9},
      {{"--line-range=10-5"}, 0, 0},
      {{"--line-range=0-5"}, 0, 0},
      {{"--line-range=-5"}, 0, 0},
      {{"--line-range=3-"}, 0, 0},
      {{"--line-range=3--5"}, 0, 0},
      {{"--line-range=2-x"}, 0, 0},
      {{"--line-range=1-2147483647"}, 1, INT_MAX},
      {{"--line-range=2-4", "--line-range=5"}, 2, 3},  // no '-': unchanged
      {{"--line-range=2-4", "--line-range=10-5"}, 0, 0},
      {{"--line-range=5"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.args));
    Parsed run(c.args);
    EXPECT_EQ(run->lineRangeStart(), c.start);
    EXPECT_EQ(run->lineRangeCount(), c.count);
  }
}

TEST(CliOptionsTest, OutputTypeNamesAndSuffixes) {
  struct Case {
    std::string name;
    int type;
    const char* suffix;
  };
  // Names are matched without regard to case, and an empty name means HTML. A suffix does not
  // identify a type: TEX and LATEX share .tex, XTERM256 and TRUECOLOR share .xterm, and PANGO has
  // the .html of HTML.
  const std::vector<Case> cases = {
      {"html", HTML, ".html"},       {"HTML", HTML, ".html"},         {"html5", HTML, ".html"},
      {"", HTML, ".html"},           {"xhtml", XHTML, ".xhtml"},      {"tex", TEX, ".tex"},
      {"LaTeX", LATEX, ".tex"},      {"rtf", RTF, ".rtf"},            {"ansi", ANSI, ".ansi"},
      {"esc", ANSI, ".ansi"},        {"xterm256", XTERM256, ".xterm"}, {"truecolor", TRUECOLOR, ".xterm"},
      {"svg", SVG, ".svg"},          {"bbcode", BBCODE, ".bbcode"},   {"pango", PANGO, ".html"},
      {"odt", ODT, ".fodt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed run({"--out-format", c.name});
    EXPECT_EQ(run->outputType(), c.type);
    EXPECT_EQ(run->outputSuffix(), c.suffix);
    EXPECT_EQ(run.messages.str(), "");
  }
}

TEST(CliOptionsTest, KeywordCaseAndTrailingNewline) {
  struct Case {
    Strings args;
    int keywordCase;
    int trailingNewline;
    std::string messages;
  };
  // An unknown keyword case is reported and leaves the earlier choice in force, so upper then
  // title stays 2. An unknown --no-trailing-nl value is reported too, yet mode 1 is set. That
  // value is matched with case, unlike the one of --kw-case.
  const std::vector<Case> cases = {
      {{}, 0, 0, ""},
      {{"--kw-case=UPPER"}, 2, 0, ""},
      {{"--kw-case=lower"}, 1, 0, ""},
      {{"--kw-case=Capitalize"}, 3, 0, ""},
      {{"--kw-case=upper", "--kw-case=title"}, 2, 0, "sorvane: unknown argument title\n"},
      {{"--kw-case=a\x1b[1m"}, 0, 0, "sorvane: unknown argument a?[1m\n"},
      {{"--no-trailing-nl"}, 0, 1, ""},
      {{"--no-trailing-nl=empty-file"}, 0, 2, ""},
      {{"--no-trailing-nl=Empty-File"}, 0, 1, "sorvane: unknown argument Empty-File\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.args));
    Parsed run(c.args);
    EXPECT_EQ(run->keywordCase(), c.keywordCase);
    EXPECT_EQ(run->trailingNewlineMode(), c.trailingNewline);
    EXPECT_EQ(run.messages.str(), c.messages);
  }
}

TEST(CliOptionsTest, EncodingAndTextDefaults) {
  Parsed defaults({"-O", "html"});
  EXPECT_EQ(defaults->encoding(), "ISO-8859-1");
  // The flag tells a chosen encoding from the default; the name alone can't, since a user may ask
  // for ISO-8859-1 too.
  EXPECT_FALSE(defaults.options->encodingGiven);
  EXPECT_EQ(defaults->fontSize(), "10");
  EXPECT_EQ(defaults->className(), "sv");
  EXPECT_EQ(defaults->anchorPrefix(), "l");
  EXPECT_EQ(defaults->fallbackSyntax(), "txt");
  EXPECT_TRUE(defaults->numberWrappedLines());
  EXPECT_EQ(defaults->lineNumberWidth(), 5);
  EXPECT_EQ(defaults->lineLength(), 80);
  EXPECT_EQ(defaults->lineNumberStart(), 1);

  Parsed utf8({"-u", "utf-8", "--wrap-no-numbers", "-n"});
  EXPECT_EQ(utf8->encoding(), "utf-8");
  EXPECT_TRUE(utf8.options->encodingGiven);
  EXPECT_FALSE(utf8->numberWrappedLines());
  EXPECT_TRUE(utf8->lineNumbers());
  EXPECT_TRUE(utf8->orderedList());
}

TEST(CliOptionsTest, DeprecatedOptions) {
  // The old spellings take effect like their replacements and add one warning per option. The
  // texts differ just in the option name and the alternatives, with NONE where there is no
  // replacement.
  const std::string prefix = "sorvane: deprecated option '";
  const auto warning = [&](const std::string& name, const std::string& alternatives) {
    return prefix + name + "' will be removed in v4.0 stable; valid alternatives: '" +
           alternatives + "'\n";
  };

  Parsed noDoc({"--no-doc"});
  EXPECT_TRUE(noDoc->fragment());
  EXPECT_EQ(noDoc.messages.str(), warning("no-doc", "fragment"));

  Parsed doc({"-f", "--doc"});
  EXPECT_FALSE(doc->fragment());
  EXPECT_EQ(doc.messages.str(), warning("doc", "NONE"));

  Parsed css({"--css=x.css", "--output-dir=out", "--src-lang=py", "--plug-in-read=p"});
  EXPECT_EQ(css->styleOutputFile(), "x.css");
  EXPECT_TRUE(css.options->styleOutputFileGiven);
  EXPECT_EQ(css->outputDir(), "out/");
  EXPECT_EQ(css->syntax(), "py");
  EXPECT_TRUE(css->syntaxGiven());
  EXPECT_EQ(css->pluginParameter(), "p");
  EXPECT_EQ(css.messages.str(), warning("css", "style-outfile") + warning("output-dir", "outdir") +
                                    warning("src-lang", "syntax") +
                                    warning("plug-in-read", "plug-in-param"));

  Parsed failsafe({"--failsafe"});
  EXPECT_TRUE(failsafe->forceOutput());
  EXPECT_EQ(failsafe->fallbackSyntax(), "txt");
  EXPECT_EQ(failsafe.messages.str(), warning("failsafe", "force"));

  // The value 0 means numbers padded with zeroes; the value 1 further down numbers the lines
  // without padding.
  Parsed lineNumber({"--line-number=0"});
  EXPECT_TRUE(lineNumber->lineNumbers());
  EXPECT_TRUE(lineNumber->fillZeroes());
  EXPECT_EQ(lineNumber.messages.str(), warning("line-number", "line-numbers, zeroes"));

  Parsed lineNumberOne({"--line-number=1"});
  EXPECT_TRUE(lineNumberOne->lineNumbers());
  EXPECT_FALSE(lineNumberOne->fillZeroes());

  Parsed ref({"--line-number-ref"});
  EXPECT_TRUE(ref->lineNumbers());
  EXPECT_TRUE(ref->attachAnchors());
  // The old option brings its own default prefix, "line", where the general default is "l".
  EXPECT_EQ(ref->anchorPrefix(), "line");
  EXPECT_EQ(ref.messages.str(), warning("line-number-ref", "line-numbers, anchors, anchor-prefix"));

  Parsed refValue({"--line-number-ref=x"});
  EXPECT_EQ(refValue->anchorPrefix(), "x");

  Parsed base16({"--base16=monokai"});
  EXPECT_TRUE(base16->base16());
  EXPECT_EQ(base16->themeFileName(), "monokai.theme");
  EXPECT_EQ(base16.messages.str(), warning("base16", "theme with base16/ prefix"));

  Parsed others({"--delim-cr", "--start-nested=x"});
  EXPECT_TRUE(others->crDelimiter());
  EXPECT_EQ(others.messages.str(), warning("delim-cr", "NONE") + warning("start-nested", "NONE"));

  // Warnings only follow a vector that parsed whole.
  Parsed broken({"--no-doc", "--foo"});
  EXPECT_TRUE(broken->malformed());
  EXPECT_EQ(broken.messages.str(),
            "sorvane: unrecognized option `--foo'\nTry 'sorvane --help' for more information.\n");
}

TEST(CliOptionsTest, MalformedCommandLine) {
  Parsed run({"-O", "rtf", "-O"});
  EXPECT_TRUE(run->malformed());
  EXPECT_EQ(run->exitCode(), 1);
  EXPECT_EQ(run.messages.str(),
            "sorvane: option requires an argument -- O\n"
            "Try 'sorvane --help' for more information.\n");

  // Control bytes from the arguments are masked before they are printed, but a tab is kept: byte 1
  // becomes a question mark and the tab after it stays.
  Parsed control({"--a\x01\tb"});
  EXPECT_EQ(control.messages.str(),
            "sorvane: unrecognized option `--a?\tb'\nTry 'sorvane --help' for more information.\n");

  Parsed fine({"-O", "rtf"});
  EXPECT_FALSE(fine->malformed());
  EXPECT_EQ(fine->exitCode(), 0);
}

TEST(CliOptionsTest, InputsFromTheCommandLine) {
  struct Case {
    Strings args;
    Strings inputs;
  };
  // With no input the list holds one empty name, which stands for standard input. A plain "-"
  // becomes that empty name, but after -i it is kept as "-". Once -i is used, plain names are
  // dropped: "-i", "a.c", "b.c" leaves a.c alone.
  const std::vector<Case> cases = {
      {{}, {""}},
      {{"a.c", "-", "b.c"}, {"a.c", "", "b.c"}},
      {{"-i", "a.c", "b.c"}, {"a.c"}},
      {{"-i", "-"}, {"-"}},
      {{"-i", "a.c", "-i", "b.c"}, {"a.c", "b.c"}},
      {{"x.c", "-O", "rtf"}, {"x.c"}},
      {{"-O", "rtf", "x.c"}, {"x.c"}},
      {{"--", "-v"}, {"-v"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.args));
    Parsed run(c.args);
    EXPECT_EQ(run->inputFiles(), c.inputs);
  }
  Parsed a({"x.c", "-O", "rtf"});
  Parsed b({"-O", "rtf", "x.c"});
  EXPECT_EQ(a->outputType(), b->outputType());
}

TEST(CliOptionsTest, TerminalDefaultOutputType) {
  struct Case {
    Strings args;
    int (*colourSupport)();
    int type;
  };
  // The colour support decides only when nothing points to file output: no format, output file or
  // directory, and at most one input. With trueColour one input gives TRUECOLOR and two give HTML.
  // An explicit ansi stays ANSI on a terminal with 256 colours.
  const std::vector<Case> cases = {
      {{}, noColour, HTML},
      {{}, colours256, XTERM256},
      {{}, trueColour, TRUECOLOR},
      {{"a.c"}, trueColour, TRUECOLOR},
      {{"a.c", "b.c"}, trueColour, HTML},
      {{"-o", "x.html"}, trueColour, HTML},
      {{"-d", "out"}, trueColour, HTML},
      {{"--output-dir=out"}, trueColour, HTML},
      {{"-O", "html"}, trueColour, HTML},
      {{"-O", "ansi"}, colours256, ANSI},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.args));
    Parsed run(c.args, std::nullopt, c.colourSupport);
    EXPECT_EQ(run->outputType(), c.type);
  }
}

TEST(CliOptionsTest, EnvironmentPass) {
  // Options from the environment apply, but its plain arguments are no inputs: x.c is dropped and
  // the list falls back to the empty name.
  Parsed rtf({}, "-O rtf x.c");
  EXPECT_EQ(rtf->outputType(), RTF);
  EXPECT_EQ(rtf->inputFiles(), Strings{""});

  Parsed input({"b.c"}, "-i a.c");
  EXPECT_EQ(input->inputFiles(), Strings{"a.c"});

  Parsed lists({"--plug-in=b.lua", "--ls-option=-y", "-i", "b.c"},
            "--plug-in=a.lua --ls-option=-x -i a.c");
  // List options collect from both passes, the environment's values first. A single value such as
  // the output type below is replaced by the command line.
  EXPECT_EQ(lists->pluginFiles(), (Strings{"a.lua", "b.lua"}));
  EXPECT_EQ(lists->lsOptions(), (Strings{"-x", "-y"}));
  EXPECT_EQ(lists->inputFiles(), (Strings{"a.c", "b.c"}));

  Parsed override({"-O", "svg"}, "-O rtf -l");
  EXPECT_EQ(override->outputType(), SVG);
  EXPECT_TRUE(override->lineNumbers());

  // The string is split at blanks, tabs, newlines, vertical tabs, carriage returns and form feeds,
  // and a run of them makes no empty argument. That leaves -l, -v and -v, hence verbosity 2.
  Parsed spaces({}, " \t-l\n\v-v\r\f  -v ");
  EXPECT_TRUE(spaces->lineNumbers());
  EXPECT_EQ(spaces->verbosity(), 2);

  // Quotes have no meaning in the split. The pieces are -T, 'a and b', so the title takes the
  // second piece with its quote.
  Parsed quotes({}, "-T 'a b'");
  EXPECT_EQ(quotes->documentTitle(), "'a");

  Parsed empty({"a.c"}, "");
  EXPECT_EQ(empty->inputFiles(), Strings{"a.c"});
  EXPECT_EQ(empty.messages.str(), "");

  // An output option in the environment keeps the terminal default away.
  Parsed chosen({}, "-O html", trueColour);
  EXPECT_EQ(chosen->outputType(), HTML);

  // A malformed environment stops before the command line is read.
  Parsed broken({"-O", "svg"}, "--foo");
  EXPECT_TRUE(broken->malformed());
  EXPECT_EQ(broken->outputType(), HTML);
  EXPECT_EQ(broken.messages.str(),
            "sorvane: unrecognized option `--foo'\nTry 'sorvane --help' for more information.\n");
}

TEST(CliOptionsTest, SkipFilter) {
  // An item matches the end of a name, with or without a dot before it, so xbak goes as well as
  // x.bak. Items are lowered first (TMP becomes tmp and removes y.tmp) but names are not, so x.BAK
  // stays.
  Parsed run({"--skip=bak;TMP", "x.bak", "xbak", "x.BAK", "y.tmp", "z.c"});
  EXPECT_EQ(run->inputFiles(), (Strings{"x.BAK", "z.c"}));
  EXPECT_TRUE(run->isSkippedType("bak"));
  EXPECT_TRUE(run->isSkippedType("tmp"));
  EXPECT_FALSE(run->isSkippedType("TMP"));
  EXPECT_FALSE(run->isSkippedType(""));

  // One input: nothing is removed and no type counts as skipped.
  Parsed single({"--skip=bak", "a.bak"});
  EXPECT_EQ(single->inputFiles(), Strings{"a.bak"});
  EXPECT_FALSE(single->isSkippedType("bak"));

  // A final ';' adds no empty item.
  Parsed trailing({"--skip=bak;", "a.c", "b.bak"});
  EXPECT_EQ(trailing->inputFiles(), Strings{"a.c"});
  EXPECT_FALSE(trailing->isSkippedType(""));

  // An empty item removes every input; nothing indexes the empty list.
  for (const char* list : {";", ";bak", "c;;x"}) {
    SCOPED_TRACE(list);
    // Both names go because any text ends with the empty one. The accessors below must then cope
    // with a list that has no first element.
    Parsed all({std::string("--skip=") + list, "-d", "out", "a.c", "b.c"}, std::nullopt, trueColour);
    EXPECT_TRUE(all->inputFiles().empty());
    EXPECT_TRUE(all->isSkippedType(""));
    EXPECT_EQ(all->firstInput(), "");
    EXPECT_FALSE(all->batchMode());
    EXPECT_EQ(all->singleOutputFile(), "");
    EXPECT_EQ(all->outputDir(), "out/");
    EXPECT_EQ(all->outputType(), HTML);
  }
}

TEST(CliOptionsTest, SingleOutputFileAndDirectory) {
  struct Case {
    Strings args;
    std::string outputFile;
    std::string outputDir;
  };
  // With a directory, the file is that directory, the last part of the input path and the format's
  // suffix: out, src/a.c and html give out/a.c.html. An -o path takes precedence. For one input
  // the output directory then comes from that path, so x.html gives an empty one; with two inputs
  // -d is kept. A backslash is an ordinary character.
  const std::vector<Case> cases = {
      {{"-O", "html", "a.c"}, "", ""},
      {{"-d", "out", "src/a.c"}, "out/a.c.html", "out/"},
      {{"-d", "out/", "src/a.c"}, "out/a.c.html", "out/"},
      {{"-d", "out", "-O", "latex", "a.c"}, "out/a.c.tex", "out/"},
      {{"-d", "out"}, "out/.html", "out/"},
      {{"--outdir", "", "a.c"}, "./a.c.html", "./"},
      {{"-d", "out", "-o", "x.html", "a.c"}, "x.html", ""},
      {{"-o", "dir/sub/x.html", "a.c"}, "dir/sub/x.html", "dir/sub/"},
      {{"-o", "d/x.html", "-d", "out", "a.c", "b.c"}, "d/x.html", "out/"},
      {{"-d", "out", "a.c", "b.c"}, "out/a.c.html", "out/"},
      {{"-d", "out", "src\\a.c"}, "out/src\\a.c.html", "out/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.args));
    // Two objects serve the two query orders, because an accessor that changed state on its first
    // call would make their answers differ.
    Parsed first(c.args);
    EXPECT_EQ(first->singleOutputFile(), c.outputFile);
    EXPECT_EQ(first->outputDir(), c.outputDir);
    // Asked in the other order, and twice, the answers stay the same.
    Parsed second(c.args);
    EXPECT_EQ(second->outputDir(), c.outputDir);
    EXPECT_EQ(second->singleOutputFile(), c.outputFile);
    EXPECT_EQ(second->outputDir(), c.outputDir);
    EXPECT_EQ(second->singleOutputFile(), c.outputFile);
  }
}

TEST(CliOptionsTest, EmptyDirectoryValuesNameTheCurrentDirectory) {
  // An empty directory becomes "./" because a bare "/" would name the root. A backslash is not
  // taken as a separator, so a slash is added after it. directoryPart keeps its separator, which
  // lets a file name be appended directly.
  EXPECT_EQ(CliOptions::withTrailingSeparator(""), "./");
  EXPECT_EQ(CliOptions::withTrailingSeparator("/"), "/");
  EXPECT_EQ(CliOptions::withTrailingSeparator("a"), "a/");
  EXPECT_EQ(CliOptions::withTrailingSeparator("a\\"), "a\\/");
  EXPECT_EQ(CliOptions::directoryPart("a/b/c.html"), "a/b/");
  EXPECT_EQ(CliOptions::directoryPart("c.html"), "");

  Parsed data({"--data-dir", ""});
  EXPECT_EQ(data->dataDir(), "./");
  Parsed dataValue({"--data-dir=/opt/data"});
  EXPECT_EQ(dataValue->dataDir(), "/opt/data/");
}

TEST(CliOptionsTest, ThemeAndStyleFileNames) {
  struct Case {
    Strings args;
    bool (*darkBackground)();
    std::string theme;
    std::string styleFile;
  };
  // A dark terminal selects a dark theme for xterm256 and truecolor, while ansi and HTML keep the
  // theme that a light terminal gets. The --base16 rows follow the same rule with their own pair
  // of themes. The default style file depends on the format, and -c replaces it.
  const std::vector<Case> cases = {
      {{}, darkTerminal, "edit-kwrite.theme", "sorvane.css"},
      {{"-O", "xterm256"}, darkTerminal, "edit-vim-dark.theme", "sorvane.css"},
      {{"-O", "truecolor"}, lightTerminal, "edit-kwrite.theme", "sorvane.css"},
      {{"-O", "ansi"}, darkTerminal, "edit-kwrite.theme", "sorvane.css"},
      {{"--base16", "-O", "truecolor"}, darkTerminal, "harmonic-dark.theme", "sorvane.css"},
      {{"--base16", "-O", "xterm256"}, lightTerminal, "harmonic-light.theme", "sorvane.css"},
      {{"--base16"}, darkTerminal, "harmonic-light.theme", "sorvane.css"},
      {{"-s", "mine", "-O", "latex"}, darkTerminal, "mine.theme", "sorvane.sty"},
      {{"-O", "tex"}, darkTerminal, "edit-kwrite.theme", "sorvane-tex.sty"},
      {{"-O", "svg"}, darkTerminal, "edit-kwrite.theme", "sorvane-svg.css"},
      {{"-O", "xhtml"}, darkTerminal, "edit-kwrite.theme", "sorvane.css"},
      {{"-O", "svg", "-c", "my.css"}, darkTerminal, "edit-kwrite.theme", "my.css"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.args));
    Parsed run(c.args, std::nullopt, noColour, c.darkBackground);
    EXPECT_EQ(run->themeFileName(), c.theme);
    EXPECT_EQ(run->styleOutputFile(), c.styleFile);
  }
  Parsed styled({"-c", "x.css"});
  EXPECT_TRUE(styled.options->styleOutputFileGiven);
  Parsed plain({});
  EXPECT_FALSE(plain.options->styleOutputFileGiven);
}

TEST(CliOptionsTest, DerivedFlags) {
  struct Case {
    Strings args;
    bool printIndex;
    bool styleFile;
    bool batch;
  };
  // An index needs both -C and HTML or XHTML output, so -C with ansi leaves printIndex false. The
  // two inputs of the rtf row are what turns batch mode on.
  const std::vector<Case> cases = {
      {{"-C"}, true, true, false},
      {{"-C", "-O", "xhtml"}, true, true, false},
      {{"-C", "-O", "ansi"}, false, false, false},
      {{"-O", "html"}, false, true, false},
      {{"-O", "tex"}, false, true, false},
      {{"-O", "latex"}, false, true, false},
      {{"-O", "svg"}, false, true, false},
      {{"-O", "rtf", "a", "b"}, false, false, true},
      {{"-O", "odt"}, false, false, false},
      {{"-O", "pango"}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.args));
    Parsed run(c.args);
    EXPECT_EQ(run->printIndex(), c.printIndex);
    EXPECT_EQ(run->formatHasStyleFile(), c.styleFile);
    EXPECT_EQ(run->batchMode(), c.batch);
  }
  Parsed scheme({"-F", "KR"});
  EXPECT_EQ(scheme->indentScheme(), "kr");
  Parsed noScheme({});
  EXPECT_EQ(noScheme->indentScheme(), "");
}

TEST(CliOptionsTest, ListingAndForceValues) {
  Parsed cat({"--list-cat=x"});
  // --list-cat alone implies the langs listing. An explicit --list-scripts wins on either side of
  // it, so the implied type must not overwrite one already set.
  EXPECT_EQ(cat->listScriptsType(), "langs");
  EXPECT_EQ(cat->listCategories(), "x");
  Parsed before({"--list-scripts=themes", "--list-cat=x"});
  EXPECT_EQ(before->listScriptsType(), "themes");
  Parsed after({"--list-cat=x", "--list-scripts=themes"});
  EXPECT_EQ(after->listScriptsType(), "themes");

  Parsed force({"--force=cpp"});
  EXPECT_TRUE(force->forceOutput());
  EXPECT_EQ(force->fallbackSyntax(), "cpp");
  Parsed forceEmpty({"--force="});
  EXPECT_EQ(forceEmpty->fallbackSyntax(), "txt");

  Parsed help({"-hsyntax"});
  EXPECT_TRUE(help->showHelp());
  EXPECT_EQ(help->helpTopic(), "syntax");
  EXPECT_EQ(help->inputFiles(), Strings{""});

  Parsed byName({"--syntax-by-name=x.py"});
  EXPECT_TRUE(byName->syntaxGiven());
  EXPECT_EQ(byName->syntaxByName(), "x.py");
}

TEST(CliOptionsTest, SyntaxThemeAndConfigFileValues) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string lang = dir.write("defs/my.lang", "x");
  const std::string theme = dir.write("mine.theme", "x");

  // A path to an existing file is taken as a definition file: syntaxFilePath keeps it and syntax
  // drops the .lang suffix. The missing file below counts as a syntax name, so its suffix stays
  // and the file path is empty.
  Parsed existing({"-S", lang});
  EXPECT_EQ(existing->syntax(), dir.path() + "/defs/my");
  EXPECT_EQ(existing->syntaxFilePath(), lang);
  EXPECT_TRUE(existing->syntaxGiven());

  Parsed name({"-S", "cpp"});
  EXPECT_EQ(name->syntax(), "cpp");
  EXPECT_EQ(name->syntaxFilePath(), "");

  Parsed missing({"-S", dir.path() + "/none.lang"});
  EXPECT_EQ(missing->syntax(), dir.path() + "/none.lang");
  EXPECT_EQ(missing->syntaxFilePath(), "");

  // An existing directory without a '.' stays a syntax name.
  Parsed directory({"-S", dir.path() + "/defs"});
  EXPECT_EQ(directory->syntaxFilePath(), "");

  Parsed style({"-s", theme});
  EXPECT_EQ(style->themePath(), theme);
  EXPECT_EQ(style->themeFileName(), theme + ".theme");
  Parsed styleName({"-s", "edit-kwrite"});
  EXPECT_EQ(styleName->themePath(), "");

  // --config-file goes by the file name alone; the test creates none of these paths. A language
  // file counts as a given syntax, a theme file does not, and an unknown type is reported and sets
  // neither path.
  Parsed configLang({"--config-file=x/my.lang.bak"});
  EXPECT_EQ(configLang->syntaxFilePath(), "x/my.lang.bak");
  EXPECT_EQ(configLang->syntax(), "x/my.lang");
  EXPECT_TRUE(configLang->syntaxGiven());

  Parsed configTheme({"--config-file=x.theme"});
  EXPECT_EQ(configTheme->themePath(), "x.theme");
  EXPECT_FALSE(configTheme->syntaxGiven());

  Parsed configOther({"--config-file=x.txt"});
  EXPECT_EQ(configOther->themePath(), "");
  EXPECT_EQ(configOther->syntaxFilePath(), "");
  EXPECT_EQ(configOther.messages.str(), "sorvane: unknown config file type\n");
}

TEST(CliOptionsTest, BatchPatterns) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  dir.write("a.c", "x");
  dir.write("sub/b.c", "x");
  dir.write("sub/c.h", "x");

  Parsed matched({"-B", dir.path() + "/*.c", "ignored.c"});
  // The search also goes into subdirectories, so sub/b.c is found, while sub/c.h does not match. A
  // pattern takes the place of plain names, which is why ignored.c is missing.
  EXPECT_EQ(matched->inputFiles(), (Strings{dir.path() + "/a.c", dir.path() + "/sub/b.c"}));
  EXPECT_TRUE(matched->batchMode());
  EXPECT_EQ(matched.messages.str(), "");
}

TEST(CliOptionsTest, BatchPatternWithoutMatches) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  Parsed none({"-B", dir.path() + "/*.zz"});
  EXPECT_EQ(none.messages.str(),
            "sorvane: No files matched the pattern \"" + dir.path() + "/*.zz\".\n");
  EXPECT_EQ(none->inputFiles(), Strings{""});
  // Batch mode follows from -B here and not from the number of inputs, since the list has fallen
  // back to the single empty name.
  EXPECT_TRUE(none->batchMode());
  EXPECT_TRUE(none->outputDir().empty());
}

TEST(CliOptionsTest, SetLineLength) {
  Parsed run({"-J", "100"});
  run->setLineLength(40);
  EXPECT_EQ(run->lineLength(), 40);
}

}  // namespace
}  // namespace sorvane
