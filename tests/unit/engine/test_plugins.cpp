// Plug-in scripts: loading and its errors, the three function lists, and
// the "lang", "theme" and "format" functions at work in whole outputs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "test_plugins_support.h"

namespace sorvane {
namespace {

using plugintest::fixture;
using plugintest::HookGenerator;
using plugintest::luaErrorOf;
using plugintest::mismatch;
using plugintest::PluginTest;

// A plug-in of one entry of the type whose chunk does nothing.
std::string oneEntry(const std::string& type) {
  // The empty function is enough for the registration tests, which count entries and look at error
  // texts without needing any effect from the chunk.
  return "Plugins = { { Type = \"" + type + "\", Chunk = function(d) end } }\n";
}

// ---- loading ----

TEST_F(PluginTest, LoadErrorsGiveFalseAndTheMessage) {
  // The expected text is a part of the message and may stand anywhere in it, since Lua puts the
  // script name and line in front of some errors.
  struct Case {
    const char* name;
    const char* script;  // null: no file at the path
    std::string expected;
  };
  const std::string missing = dir.file("absent.lua");
  const std::vector<Case> cases = {
      {"missing file", nullptr, "cannot open " + missing},
      {"syntax error", "Plugins = {", ""},
      {"run-time error", "error('plug-in broke')", ": plug-in broke"},
      {"no Plugins table", "Description = 'nothing'", mismatch("table", "nil")},
      {"Plugins not a table", "Plugins = 'lang'", mismatch("table", "string")},
      {"entry not a table", "Plugins = { 'lang' }", mismatch("table", "string")},
      {"Type not a string", "Plugins = { { Type = 3, Chunk = print } }", mismatch("string", "number")},
      {"Type missing", "Plugins = { { Chunk = print } }", mismatch("string", "nil")},
  };
  for (const Case& c : cases) {
    HookGenerator gen;
    // The null script marks the case where no file is written and the absent path itself is
    // loaded.
    const std::string path = c.script ? plugin("broken", c.script) : missing;
    EXPECT_FALSE(gen.loadPlugin(path)) << c.name;
    EXPECT_FALSE(gen.pluginError().empty()) << c.name;
    EXPECT_NE(gen.pluginError().find(c.expected), std::string::npos) << c.name << ": " << gen.pluginError();
  }
}

TEST_F(PluginTest, SyntaxErrorNamesTheScript) {
  HookGenerator gen;
  const std::string path = plugin("unclosed", "Plugins = {\n");
  ASSERT_FALSE(gen.loadPlugin(path));
  // Searching backwards from position 0 can match at the very start alone, so this checks that the
  // message begins with the path.
  EXPECT_EQ(gen.pluginError().rfind(path, 0), 0u) << gen.pluginError();
}

TEST_F(PluginTest, ErrorTextLastsUntilTheNextLoad) {
  HookGenerator gen;
  ASSERT_FALSE(gen.loadPlugin(dir.file("absent.lua")));
  // Taken as a copy, so that the comparison below does not look at the same string twice after the
  // next load.
  const std::string message = gen.pluginError();
  // An empty path is no plug-in: true at once, the text stays.
  EXPECT_TRUE(gen.loadPlugin(""));
  EXPECT_EQ(gen.pluginError(), message);
  EXPECT_TRUE(gen.loadPlugin(plugin("good", oneEntry("lang"))));
  EXPECT_EQ(gen.pluginError(), "");
}

// Entries are registered as they are read, and nothing is rolled back. The third entry fails on
// its Type, yet the two before it remain in their lists although the load returns false.
TEST_F(PluginTest, EntriesBeforeAnErrorStayRegistered) {
  HookGenerator gen;
  EXPECT_FALSE(gen.loadPlugin(plugin("half", "Plugins = {\n"
                                             "  { Type = 'lang', Chunk = function(d) end },\n"
                                             "  { Type = 'format', Chunk = function(d) end },\n"
                                             "  { Type = false },\n"
                                             "}\n")));
  EXPECT_EQ(gen.pluginError(), mismatch("string", "boolean"));
  // This list and the format list are static members shared by all generators, so they are read
  // through the class and not through gen.
  EXPECT_EQ(LanguageDefinition::syntaxUserFunctions.size(), 1u);
  EXPECT_EQ(HookGenerator::formatUserFunctions.size(), 1u);
}

TEST_F(PluginTest, EntriesReachTheirLists) {
  // The last three fields are the expected sizes of the three lists after the load.
  struct Case {
    const char* name;
    std::string script;
    std::size_t lang, theme, format;
  };
  // All these scripts load without an error. Type names are compared with regard to case, so
  // 'Lang' is ignored just like an unknown type. A Chunk must be a function, and a built-in such
  // as print counts as one. The list is read from index 1 upwards until an index is nil, so the
  // entry at 3 behind the gap at 2 is not reached.
  const std::vector<Case> cases = {
      {"one of each type",
       "local function f(d) end\n"
       "Plugins = { { Type = 'lang', Chunk = f }, { Type = 'theme', Chunk = f },\n"
       "            { Type = 'format', Chunk = f } }\n",
       1, 1, 1},
      {"reading stops at the first gap",
       "local function f(d) end\n"
       "Plugins = { [1] = { Type = 'lang', Chunk = f }, [3] = { Type = 'lang', Chunk = f } }\n",
       1, 0, 0},
      {"other types are ignored",
       "local function f(d) end\n"
       "Plugins = { { Type = 'Lang', Chunk = f }, { Type = 'filter', Chunk = f },\n"
       "            { Type = 'theme', Chunk = f } }\n",
       0, 1, 0},
      {"a chunk that is not a function is ignored",
       "Plugins = { { Type = 'lang', Chunk = 'function() end' }, { Type = 'format' },\n"
       "            { Type = 'format', Chunk = print } }\n",
       0, 0, 1},
      {"an empty list registers nothing", "Plugins = {}\n", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The static lists would carry entries over from the previous case and spoil the counts. The
    // theme list needs no clearing, as it belongs to the theme of the new generator made for the
    // case.
    LanguageDefinition::syntaxUserFunctions.clear();
    HookGenerator::formatUserFunctions.clear();
    HookGenerator gen;
    EXPECT_TRUE(gen.loadPlugin(plugin("entries", c.script))) << c.name << ": " << gen.pluginError();
    EXPECT_EQ(LanguageDefinition::syntaxUserFunctions.size(), c.lang) << c.name;
    EXPECT_EQ(gen.theme.themeUserFunctions().size(), c.theme) << c.name;
    EXPECT_EQ(HookGenerator::formatUserFunctions.size(), c.format) << c.name;
  }
}

// Registration does not look for duplicates: the same path loaded twice gives two entries, and the
// function would then run twice.
TEST_F(PluginTest, LoadingTwiceAppendsTwice) {
  HookGenerator gen;
  const std::string path = plugin("twice", oneEntry("format"));
  ASSERT_TRUE(gen.loadPlugin(path));
  ASSERT_TRUE(gen.loadPlugin(path));
  EXPECT_EQ(HookGenerator::formatUserFunctions.size(), 2u);
}

TEST_F(PluginTest, LoaderInterpreterHasNoEngineGlobals) {
  // The script runs without the definition globals and script functions.
  HookGenerator gen;
  // The checks sit in the script itself. A failed assert is a run-time error there, which makes
  // loadPlugin return false and puts the text in pluginError. The third assert shows that the
  // standard libraries are open all the same.
  ASSERT_TRUE(gen.loadPlugin(plugin("bare",
                                    "assert(SV_OUTPUT == nil and SV_STANDARD == nil)\n"
                                    "assert(AddKeyword == nil and StoreValue == nil)\n"
                                    "assert(string and table and io)\n"
                                    "Plugins = {}\n")))
      << gen.pluginError();
}

// ---- "lang" functions ----

const char kKeywordPlugin[] =
    "Description = 'adds the keyword unless to the base language'\n"
    "local function addUnless(description)\n"
    "  if description == 'Plugin base' then\n"
    "    table.insert(Keywords, { Id = 2, List = { 'unless' } })\n"
    "  end\n"
    "end\n"
    "Plugins = { { Type = 'lang', Chunk = addUnless } }\n";

TEST_F(PluginTest, LangFunctionAddsKeywords) {
  HookGenerator plain;
  plain.load(fixture("base.lang"));
  // The baseline without the plug-in: unless is an ordinary word, so it shares one default span
  // with x.
  EXPECT_EQ(plain.convertString("unless x"), "<doc>\n<def>unless x</def>\n</doc>\n");

  HookGenerator gen;
  // The plug-in has to come before the definition, because its function runs while the definition
  // is being loaded. The keyword it adds has the Id 2, which is written with the kwb tag.
  ASSERT_TRUE(gen.loadPlugin(plugin("keyword", kKeywordPlugin))) << gen.pluginError();
  gen.load(fixture("base.lang"));
  EXPECT_EQ(gen.convertString("unless x"), "<doc>\n<kwb>unless</kwb> <def>x</def>\n</doc>\n");
}

TEST_F(PluginTest, LangFunctionSeesTheDescription) {
  // The plug-in acts on the base language only.
  HookGenerator gen;
  ASSERT_TRUE(gen.loadPlugin(plugin("keyword", kKeywordPlugin)));
  gen.load(fixture("ignorecase.lang"));
  // The function did run for this language, but its test of the description failed, so the word
  // has class 0, no keyword. The same registered function then gives class 2 for the base
  // language.
  EXPECT_EQ(gen.currentDefinition()->keywordClassOf("unless"), 0);
  gen.load(fixture("base.lang"));
  EXPECT_EQ(gen.currentDefinition()->keywordClassOf("unless"), 2);
}

TEST_F(PluginTest, LangFunctionCanAddHooks) {
  HookGenerator gen;
  // The function defines a global named Decorate in the definition's interpreter, where it serves
  // as the hook of that language. It returns nothing for x, which leaves that token as it is, and
  // turns 12 into #12 inside the number tag.
  ASSERT_TRUE(gen.loadPlugin(plugin("decorator",
                                    "Plugins = { { Type = 'lang', Chunk = function(d)\n"
                                    "  function Decorate(token, state)\n"
                                    "    if state == SV_NUMBER and token ~= '' then return '#' .. token end\n"
                                    "  end\n"
                                    "end } }\n")));
  gen.load(fixture("base.lang"));
  EXPECT_EQ(gen.convertString("x 12"), "<doc>\n<def>x</def> <num>#12</num>\n</doc>\n");
}

TEST_F(PluginTest, LangFunctionErrorFailsTheDefinitionLoad) {
  HookGenerator gen;
  // Loading the plug-in succeeds because the function is merely stored at this point. Its error
  // appears when a definition load calls it.
  ASSERT_TRUE(gen.loadPlugin(plugin("failing", "Plugins = { { Type = 'lang', Chunk = function(d)\n"
                                               "  error('lang function broke')\n"
                                               "end } }\n")));
  // The error is reported through the return value 3 and the script error text, not as an
  // exception.
  EXPECT_EQ(gen.loadSyntax(fixture("base.lang")), 3);
  EXPECT_NE(gen.syntaxScriptError().find("lang function broke"), std::string::npos)
      << gen.syntaxScriptError();
}

TEST_F(PluginTest, LangFunctionsGoWithTheLastDefinition) {
  HookGenerator gen;
  ASSERT_TRUE(gen.loadPlugin(plugin("keyword", kKeywordPlugin)));
  gen.load(fixture("base.lang"));
  // Makes sure that the function was at work before the list is emptied; otherwise the final check
  // for class 0 would prove nothing.
  ASSERT_EQ(gen.currentDefinition()->keywordClassOf("unless"), 2);

  // Destroying a definition empties the list: a reload no longer sees it.
  gen.clearSyntaxCache();
  EXPECT_TRUE(LanguageDefinition::syntaxUserFunctions.empty());
  // The definition is read afresh after the cache was cleared. With no function left in the list,
  // the added keyword is gone.
  gen.load(fixture("base.lang"));
  EXPECT_EQ(gen.currentDefinition()->keywordClassOf("unless"), 0);
}

// ---- "theme" functions ----

const char kThemePlugin[] =
    "local function recolour(description)\n"
    "  if description ~= 'Engine test theme' then return end\n"
    "  Keywords[1].Colour = '#ff0000'\n"
    "  String.Bold = true\n"
    "  Number = { Colour = '#00ff00', Underline = true }\n"
    "end\n"
    "Plugins = { { Type = 'theme', Chunk = recolour } }\n";

TEST_F(PluginTest, ThemeFunctionChangesStyles) {
  HookGenerator gen;
  // As with definitions, the plug-in goes first. The function runs after the theme script has
  // filled its tables, since it indexes Keywords[1] and changes one field of it.
  ASSERT_TRUE(gen.loadPlugin(plugin("recolour", kThemePlugin)));
  ASSERT_TRUE(gen.loadTheme(enginetest::fixture("readable.theme"))) << gen.themeErrorMessage();

  // Keywords[1] supplies the style of kwa. Its colour #ff0000 must read back as red 255 and green
  // 0.
  const TokenStyle keyword = gen.theme.keywordStyle("kwa");
  EXPECT_EQ(keyword.colour().red(), 255);
  EXPECT_EQ(keyword.colour().green(), 0);
  EXPECT_TRUE(keyword.isBold());  // the script's own setting stays
  EXPECT_TRUE(gen.theme.stringStyle().isBold());
  // The function replaced the whole Number table here, where for the keyword it changed a single
  // field. Green is 255 from #00ff00.
  EXPECT_EQ(gen.theme.numberStyle().colour().green(), 255);
  EXPECT_TRUE(gen.theme.numberStyle().isUnderline());
  // Untouched styles keep the script's values.
  EXPECT_EQ(gen.theme.keywordStyle("kwb").colour().red(), 0x0f);
}

TEST_F(PluginTest, ThemeFunctionsBelongToTheGeneratorsTheme) {
  HookGenerator gen;
  ASSERT_TRUE(gen.loadPlugin(plugin("recolour", kThemePlugin)));
  // The second generator is made while the first still holds its plug-in. Theme functions live in
  // the theme object and not in a static list, so this theme loads with its own colour, red 0x14,
  // in place of the plug-in's 0xff.
  HookGenerator other;
  ASSERT_TRUE(other.loadTheme(enginetest::fixture("readable.theme")));
  EXPECT_EQ(other.theme.keywordStyle("kwa").colour().red(), 0x14);
  EXPECT_TRUE(other.theme.themeUserFunctions().empty());
}

TEST_F(PluginTest, ThemeFunctionRunTimeErrorLeavesTheLoad) {
  HookGenerator gen;
  ASSERT_TRUE(gen.loadPlugin(plugin("badtheme", "Plugins = { { Type = 'theme', Chunk = function(d)\n"
                                                "  error('theme function broke')\n"
                                                "end } }\n")));
  // Unlike the error of a language function, which becomes a return code, this one leaves
  // loadTheme as an exception, and luaErrorOf hands back its text.
  const std::string message = luaErrorOf([&] { gen.loadTheme(enginetest::fixture("readable.theme")); });
  EXPECT_NE(message.find("theme function broke"), std::string::npos) << message;
}

// ---- "format" functions: the document frame ----

// A format plug-in whose one function runs the body text for each call.
std::string formatPlugin(const std::string& body) {
  // The body becomes the inside of the function, so it can use description, and the global
  // functions it defines are the hooks looked up by name afterwards.
  return "Plugins = { { Type = 'format', Chunk = function(description)\n" + body + "\nend } }\n";
}

TEST_F(PluginTest, FrameHooksShapeTheDocument) {
  struct Case {
    const char* name;
    std::string body;
    std::string expected;
    // Runs on the generator after the definition is loaded and before the conversion; null when a
    // case needs no settings.
    std::function<void(HookGenerator&)> setup = nullptr;
  };
  const std::string bodyText = "<def>x</def>\n";
  // The number of returned values decides. None leaves the default text, and one string replaces
  // it. Two values with true keep both, the default header before the string but the default
  // footer after it. Three values replace the default even if the second is true. In the fragment
  // case there is no default frame to keep, so the footer's true adds nothing after the bracket.
  const std::vector<Case> cases = {
      {"one string replaces the header",
       "function DocumentHeader() return 'HEAD\\n' end", "HEAD\n" + bodyText + "</doc>\n"},
      {"the string and true: the header, then the string",
       "function DocumentHeader() return 'HEAD\\n', true end", "<doc>\nHEAD\n" + bodyText + "</doc>\n"},
      {"the string and false replace the header",
       "function DocumentHeader() return 'HEAD\\n', false end", "HEAD\n" + bodyText + "</doc>\n"},
      {"three values replace the header",
       "function DocumentHeader() return 'HEAD\\n', true, 1 end", "HEAD\n" + bodyText + "</doc>\n"},
      {"no value leaves the header", "function DocumentHeader() end", "<doc>\n" + bodyText + "</doc>\n"},
      {"no hook leaves the frame", "Unrelated = 1", "<doc>\n" + bodyText + "</doc>\n"},
      {"one string replaces the footer",
       "function DocumentFooter() return 'FOOT\\n' end", "<doc>\n" + bodyText + "FOOT\n"},
      {"the string and true: the string, then the footer",
       "function DocumentFooter() return 'FOOT\\n', true end", "<doc>\n" + bodyText + "FOOT\n</doc>\n"},
      {"hook texts are written unescaped",
       "function DocumentHeader() return '<b>&amp;' end", "<b>&amp;" + bodyText + "</doc>\n"},
      {"a fragment keeps both hook texts",
       "function DocumentHeader() return '[' end\nfunction DocumentFooter() return ']', true end",
       "[" + bodyText + "]", [](HookGenerator& g) { g.setFragment(true); }},
      {"the format function gets the definition's description",
       "Described = description\nfunction DocumentHeader() return Described .. '|' end",
       "Plugin base|" + bodyText + "</doc>\n"},
  };
  for (const Case& c : cases) {
    // Format functions gather in a static list, so those of the earlier case would otherwise run
    // here as well and could define the other hook.
    HookGenerator::formatUserFunctions.clear();
    HookGenerator gen;
    ASSERT_TRUE(gen.loadPlugin(plugin("frame", formatPlugin(c.body)))) << c.name << ": " << gen.pluginError();
    gen.load(fixture("base.lang"));
    if (c.setup) c.setup(gen);
    EXPECT_EQ(gen.convertString("x"), c.expected) << c.name;
  }
}

TEST_F(PluginTest, FrameHookArguments) {
  // The output type shows up in the footer, where SV_OUTPUT prints as 3 for LATEX.
  HookGenerator gen(LATEX);
  // Between them the two hooks print every argument they get and the globals set for format
  // scripts. Printing the type of StoreValue shows that this script function is not defined in
  // their interpreter.
  ASSERT_TRUE(gen.loadPlugin(plugin(
      "arguments",
      formatPlugin("function DocumentHeader(count, counter, info)\n"
                   "  return string.format('%d %d %s %s %s %s %s|', count, counter, info.title,\n"
                   "    info.encoding, tostring(info.fragment), info.font, info.fontsize)\n"
                   "end\n"
                   "function DocumentFooter(count, counter)\n"
                   "  return string.format('|%d %d %s %d %s', SV_OUTPUT, SV_FORMAT_ODT, SV_PLUGIN_PARAM,\n"
                   "    counter, type(StoreValue))\n"
                   "end\n"))));
  gen.load(fixture("base.lang"));
  gen.setInputFileCount(3);
  gen.setDocumentTitle("Title <1>");
  gen.setOutputEncoding("utf-8");
  gen.setFontSize("12pt");
  gen.setPluginArgument("level=2");
  // In the header, 3 is the input file count and 1 the document counter. In the footer, 3 is the
  // output type, 11 the value of SV_FORMAT_ODT, and the last number is the counter again. No font
  // was set, so ttfamily is the default for this output. The title keeps its angle brackets, as
  // hook text is not escaped.
  EXPECT_EQ(gen.convertString("x"), "3 1 Title <1> utf-8 false ttfamily 12pt|<def>x</def>\n|3 11 level=2 1 nil");
  // The counter counts the documents of the run.
  gen.setFragment(true);
  gen.setFontName("Mono");
  // The counter is now 2 although the generator and its settings are the same, and the hooks still
  // run for a fragment.
  EXPECT_EQ(gen.convertString("y"), "3 2 Title <1> utf-8 true Mono 12pt|<def>y</def>\n|3 11 level=2 2 nil");
}

TEST_F(PluginTest, FormatFunctionsRunInOrderForEveryCall) {
  HookGenerator gen;
  // Calls is a global that both plug-ins share within one interpreter. The first function sets it
  // to 1 and the second raises it to 2; the footer comes from the first plug-in because the second
  // defines none.
  ASSERT_TRUE(gen.loadPlugin(plugin("first", formatPlugin("Calls = (Calls or 0) + 1\n"
                                                          "function DocumentHeader() return 'first ' end\n"
                                                          "function DocumentFooter() return 'f' .. Calls end\n"))));
  ASSERT_TRUE(gen.loadPlugin(plugin("second", formatPlugin("Calls = Calls + 1\n"
                                                           "function DocumentHeader() return 'second ' end\n"))));
  gen.load(fixture("base.lang"));
  // The later definition of a hook wins; every hook call starts afresh, so
  // the footer sees the two calls of its own interpreter only.
  EXPECT_EQ(gen.convertString("x"), "second <def>x</def>\nf2");
  // A second conversion gives the same 2. If the interpreter lived on between calls, the count
  // would have grown.
  EXPECT_EQ(gen.convertString("x"), "second <def>x</def>\nf2");
}

TEST_F(PluginTest, FrameHooksNeedADefinitionAndAFormatFunction) {
  HookGenerator gen;
  ASSERT_TRUE(gen.loadPlugin(plugin("frame", formatPlugin("function DocumentHeader() return 'H' end"))));
  std::string text = "kept";
  bool keepDefault = true;
  // Without a definition the call returns with both arguments as they were, so the caller goes on
  // with its default text.
  gen.runFormatPluginHook("DocumentHeader", text, keepDefault);  // no definition yet
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(keepDefault);

  gen.load(fixture("base.lang"));
  gen.runFormatPluginHook("DocumentHeader", text, keepDefault);
  EXPECT_EQ(text, "H");
  // A single returned string means that the default is replaced, hence false.
  EXPECT_FALSE(keepDefault);
}

TEST_F(PluginTest, FrameHookWrongTypesAndErrors) {
  struct Case {
    const char* name;
    std::string body;
    std::string expected;  // part of the message
  };
  // An explicit nil is an error, because it counts as one returned value, whereas a hook that
  // returns nothing is accepted. Errors can arise in three places: while the format function runs,
  // while the hook runs, and when its results are checked for their types.
  const std::vector<Case> cases = {
      {"a number as the text", "function DocumentHeader() return 42 end", mismatch("string", "number")},
      {"nil as the text", "function DocumentHeader() return nil end", mismatch("string", "nil")},
      {"a second value that is not a boolean", "function DocumentHeader() return 'x', 1 end",
       mismatch("boolean", "number")},
      {"a hook name that is not a function", "DocumentHeader = 'text'", mismatch("function", "string")},
      {"an error inside the hook", "function DocumentHeader() error('header broke') end", "header broke"},
      {"an error of the format function", "error('format function broke')", "format function broke"},
      {"the footer's error", "function DocumentFooter() return {} end", mismatch("string", "table")},
  };
  for (const Case& c : cases) {
    HookGenerator::formatUserFunctions.clear();
    HookGenerator gen;
    ASSERT_TRUE(gen.loadPlugin(plugin("wrong", formatPlugin(c.body)))) << c.name;
    gen.load(fixture("base.lang"));
    // The plug-in loaded well, so these errors come up during the conversion and leave
    // convertString as an exception.
    const std::string message = luaErrorOf([&] { gen.convertString("x"); });
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
  }
}

TEST_F(PluginTest, FrameHookErrorEndsTheFileConversion) {
  HookGenerator gen;
  // The footer is asked for at the end of the document, so the error strikes after the output file
  // has been created and partly written.
  ASSERT_TRUE(gen.loadPlugin(plugin("footer", formatPlugin("function DocumentFooter() error('late') end"))));
  gen.load(fixture("base.lang"));
  const std::string input = dir.write("in.txt", "x\n");
  const std::string output = dir.file("out.txt");
  const std::string message = luaErrorOf([&] { gen.convertFile(input, output); });
  EXPECT_NE(message.find("late"), std::string::npos) << message;
  // The conversion removes the partial file it created.
  EXPECT_FALSE(enginetest::fileExists(output));
}

TEST_F(PluginTest, DestroyingAnyGeneratorDropsTheFormatFunctions) {
  // The keeper loads no plug-in itself and has its definition before the other generator registers
  // one.
  HookGenerator keeper;
  keeper.load(fixture("base.lang"));
  {
    auto loader = std::make_unique<HookGenerator>();
    ASSERT_TRUE(loader->loadPlugin(plugin("frame", formatPlugin("function DocumentHeader() return 'H' end"))));
    // Format functions are looked up at conversion time in the shared list, so the other
    // generator's plug-in changes the keeper's output too, without a reload of the definition.
    EXPECT_EQ(keeper.convertString("x"), "H<def>x</def>\n</doc>\n");
  }
  // The loader was destroyed at the end of the block, and its destructor empties the list for
  // everyone. Code that wants format functions must keep generators alive until the last
  // conversion, or load the plug-in again.
  EXPECT_TRUE(HookGenerator::formatUserFunctions.empty());
  EXPECT_EQ(keeper.convertString("x"), "<doc>\n<def>x</def>\n</doc>\n");
}

}  // namespace
}  // namespace sorvane
