// The definition hooks (OnStateChange, Decorate, DecorateLineBegin,
// DecorateLineEnd) and the override parameters, through whole outputs of
// the readable test generator.
#include <gtest/gtest.h>

#include <functional>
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

class ScriptHookTest : public PluginTest {
 protected:
  // The body written for the input by the base language with the hooks
  // (the frame is left out).
  std::string convert(const std::string& hooks, const std::string& input,
                      const std::function<void(HookGenerator&)>& setup = nullptr) {
    HookGenerator gen;
    gen.headerText.clear();
    gen.footerText.clear();
    gen.load(hookedDefinition(hooks));
    if (setup) setup(gen);
    return gen.convertString(input);
  }

  struct OutputCase {
    const char* name;
    std::string hooks;
    std::string input;
    std::string expected;
    std::function<void(HookGenerator&)> setup = nullptr;
  };

  void expectOutputs(const std::vector<OutputCase>& cases) {
    for (const OutputCase& c : cases) {
      LanguageDefinition::overrideParams.clear();
      EXPECT_EQ(convert(c.hooks, c.input, c.setup), c.expected) << c.name;
    }
  }

  // The message of the Lua error that converting the input raises.
  std::string errorOf(const std::string& hooks, const std::string& input) {
    return luaErrorOf([&] { convert(hooks, input); });
  }

  // The global Log of the current definition's interpreter after
  // converting the input.
  std::string logOf(const std::string& hooks, const std::string& input) {
    HookGenerator gen;
    gen.load(hookedDefinition("Log = ''\n" + hooks));
    gen.convertString(input);
    return (*gen.currentDefinition()->luaState())["Log"].read().toString();
  }
};

// ---- OnStateChange ----

TEST_F(ScriptHookTest, StateHookArguments) {
  // old state, new state, token, keyword class number, line, 0-based column
  // (numbers arrive as floats). Inside a handler the old state is the
  // handler's own; the token that ends the number run is scanned again by
  // the token loop, and the hook is asked again.
  EXPECT_EQ(logOf("function OnStateChange(old, new, token, kw, line, col)\n"
                  "  Log = Log .. table.concat({old, new, token, kw, line, col}, ',') .. ';'\n"
                  "end\n",
                  "x 42 if\n  int"),
            "0.0,0.0,x,0.0,1.0,0.0;0.0,2.0,42,0.0,1.0,2.0;2.0,13.0,if,1.0,1.0,5.0;"
            "0.0,13.0,if,1.0,1.0,5.0;0.0,13.0,int,2.0,2.0,2.0;");
}

TEST_F(ScriptHookTest, StateHookResults) {
  const std::string plain = convert("", "if x;");
  expectOutputs({
      {"no value changes nothing", "function OnStateChange(o, n) end", "if x;", plain},
      {"the new state itself changes nothing", "function OnStateChange(o, n) return n end", "if x;", plain},
      {"a returned state is taken",
       "function OnStateChange(o, n, token) if token == 'x' then return SV_NUMBER end return n end",
       "if x;", "<kwa>if</kwa> <num>x</num><opt>;</opt>\n"},
      {"a state without a handler is standard text",
       "function OnStateChange(o, n, token) if token == 'if' then return 42 end return n end",
       "if x;", "<def>if x</def><opt>;</opt>\n"},
      {"SV_REJECT alone: the first byte in the old state, the rest scanned again",
       "function OnStateChange(o, n, token) if token == 'if' then return SV_REJECT end end",
       "if x;", "<def>if x</def><opt>;</opt>\n"},
      {"SV_REJECT alone inside a string keeps the string",
       "function OnStateChange(o, n, token) if n == SV_KEYWORD then return SV_REJECT end end",
       "\"if\" if", "<sng>\"if\"</sng><def> if</def>\n"},
      {"SV_REJECT with a state reads the whole token again in that state",
       "function OnStateChange(o, n, token)\n"
       "  if token == 'rem' and o == SV_STANDARD then return SV_REJECT, SV_LINE_COMMENT end\n"
       "end",
       "x rem if\ny", "<def>x</def> <slc>rem if</slc>\n<def>y</def>\n"},
      {"SV_REJECT with SV_STRING starts a string at the token",
       "function OnStateChange(o, n, token)\n"
       "  if token == 'if' and o == SV_STANDARD then return SV_REJECT, SV_STRING end\n"
       "end",
       "a if b", "<def>a</def> <sng>if b</sng>\n"},
      {"values returned for a closing delimiter end the string",
       "function OnStateChange(o, n) return n end", "<<a}}b>>",
       "<sng>&lt;&lt;a}}</sng><def>b&gt;&gt;</def>\n"},
      {"without values only the paired delimiter ends the string",
       "function OnStateChange(o, n) end", "<<a}}b>>",
       "<sng>&lt;&lt;a}}b&gt;&gt;</sng>\n"},
  });
}

TEST_F(ScriptHookTest, StateHookNumbersOfTokenKindsAreStandardText) {
  // Line end, input end, whitespace and test marker are no states: the
  // tokens are written as escaped standard text and the document goes on.
  // (A line end taken as such would scan the token again without end: it
  // comes last.)
  for (int kind : {42, int(INPUT_END), int(WHITESPACE), int(TEST_MARKER), int(LINE_END)}) {
    const std::string k = std::to_string(kind);
    EXPECT_EQ(convert("function OnStateChange(o, n, token)\n"
                      "  if token == 'x' or token == '>>' then return " + k + " end\n"
                      "  return n\n"
                      "end",
                      "x >> y"),
              "<def>x &gt;&gt; y</def>\n")
        << kind;
  }
}

TEST_F(ScriptHookTest, StateHookRejectionMovesBackInTheLine) {
  struct Case {
    const char* name;
    const char* hook;
    int expectedState;
    std::string expectedBuffer;
    std::uint32_t expectedColumn;
  };
  const std::vector<Case> cases = {
      {"alone: the first byte stays, in the old state", "return SV_REJECT", SV_OPERATOR, "a", 5},
      {"with a state: the token goes, the column before it", "return SV_REJECT, SV_STRING", SV_STRING, "", 4},
      {"no value: the new state", "", SV_KEYWORD, "abc", 7},
  };
  for (const Case& c : cases) {
    HookGenerator gen;
    gen.load(hookedDefinition(std::string("function OnStateChange(o, n) ") + c.hook + " end"));
    gen.tokenBuffer = "abc";
    gen.column = 7;  // the token's last byte
    EXPECT_EQ(gen.checkStateChange(SV_KEYWORD, SV_OPERATOR), c.expectedState) << c.name;
    EXPECT_EQ(gen.tokenBuffer, c.expectedBuffer) << c.name;
    EXPECT_EQ(gen.column, c.expectedColumn) << c.name;
    EXPECT_EQ(gen.stateHookReturnedValues, std::string(c.hook) != "") << c.name;
  }
}

TEST_F(ScriptHookTest, StateHookWrongTypesAndErrors) {
  const struct {
    const char* name;
    const char* hook;
    std::string expected;
  } cases[] = {
      {"a string as the state", "return '13'", mismatch("number", "string")},
      {"nil as the state", "return nil", mismatch("number", "nil")},
      {"a rejection with a state that is not a number", "return SV_REJECT, 'x'", mismatch("number", "string")},
      {"an error inside the hook", "error('state hook broke')", "state hook broke"},
  };
  for (const auto& c : cases) {
    const std::string message = errorOf(std::string("function OnStateChange(o, n) ") + c.hook + " end", "x");
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
  }
}

TEST_F(ScriptHookTest, HookGlobalsLastAcrossDocuments) {
  HookGenerator gen;
  gen.headerText.clear();
  gen.footerText.clear();
  gen.load(hookedDefinition("Seen = 0\n"
                            "function Decorate(token) if token ~= '' then Seen = Seen + 1; return tostring(Seen) end end"));
  EXPECT_EQ(gen.convertString("a b"), "<def>1 2</def>\n");
  EXPECT_EQ(gen.convertString("a"), "<def>3</def>\n");
}

// ---- override parameters ----

TEST_F(ScriptHookTest, OverridesFromTheStateHook) {
  expectOutputs({
      {"masking starts after the token whose hook switched it on",
       "function OnStateChange(o, n, token)\n"
       "  if token == 'mask' then OverrideParam('format.maskws', 'true') end\n"
       "  return n\n"
       "end",
       "a  b mask  c d", "<def>a  b mask<ws>  </ws>c d</def>\n"},
      {"masking is never switched off again",
       "function OnStateChange(o, n, token)\n"
       "  if token == 'mask' then OverrideParam('format.maskws', 'true') end\n"
       "  if token == 'unmask' then OverrideParam('format.maskws', 'false') end\n"
       "  return n\n"
       "end",
       "mask unmask  c", "<def>mask unmask<ws>  </ws>c</def>\n"},
      {"a hook without values leaves the overrides waiting",
       "function OnStateChange(o, n, token)\n"
       "  if token == 'mask' then OverrideParam('format.maskws', 'true'); return end\n"
       "  if token == 'now' then return n end\n"
       "end",
       "mask  a  now  b", "<def>mask  a  now<ws>  </ws>b</def>\n"},
      {"the spacer lasts for one masked run",
       "function OnStateChange(o, n, token)\n"
       "  if token == 's' then\n"
       "    OverrideParam('format.maskws', 'true')\n"
       "    OverrideParam('format.spacer', '_')\n"
       "  end\n"
       "  return n\n"
       "end",
       "s  a  b", "<def>s<ws>__</ws>a<ws>  </ws>b</def>\n"},
      {"an empty spacer is ignored",
       "function OnStateChange(o, n, token)\n"
       "  if token == 's' then\n"
       "    OverrideParam('format.maskws', 'true')\n"
       "    OverrideParam('format.spacer', '')\n"
       "  end\n"
       "  return n\n"
       "end",
       "s  a", "<def>s<ws>  </ws>a</def>\n"},
      {"a raw string override holds for the next string only",
       "function OnStateChange(o, n, token)\n"
       "  if token == 'raw' then OverrideParam('state.string.raw', 'true') end\n"
       "  return n\n"
       "end",
       "raw \"a\\n\" \"b\\n\"",
       "<def>raw</def> <sng>\"a\\n\"</sng> <sng>\"b</sng><esc>\\n</esc><sng>\"</sng>\n"},
      {"other names and values change nothing",
       "function OnStateChange(o, n, token)\n"
       "  OverrideParam('format.maskws', 'TRUE')\n"
       "  OverrideParam('state.string.raw', 'yes')\n"
       "  OverrideParam('format.other', 'true')\n"
       "  return n\n"
       "end",
       "a  \"\\n\"", "<def>a</def>  <sng>\"</sng><esc>\\n</esc><sng>\"</sng>\n"},
  });
}

TEST_F(ScriptHookTest, OverridesFromTheLineHooks) {
  expectOutputs({
      {"DecorateLineBegin switches masking on for its line",
       "function DecorateLineBegin(line)\n"
       "  if line == 2 then OverrideParam('format.maskws', 'true') end\n"
       "  return ''\n"
       "end",
       "a  b\nc  d", "<def>a  b</def>\n<def>c<ws>  </ws>d</def>\n"},
      {"DecorateLineEnd switches masking on after its line",
       "function DecorateLineEnd(line)\n"
       "  if line == 2 then OverrideParam('format.maskws', 'true') end\n"
       "  return ''\n"
       "end",
       "a  b\nc  d", "<def>a  b</def>\n<def>c<ws>  </ws>d</def>\n"},
      {"a line hook without one value leaves the overrides waiting",
       "function DecorateLineBegin(line)\n"
       "  if line == 2 then OverrideParam('format.maskws', 'true') end\n"
       "  if line == 3 then return '' end\n"
       "end",
       "a  b\nc  d\ne  f", "<def>a  b</def>\n<def>c  d</def>\n<def>e<ws>  </ws>f</def>\n"},
  });
}

TEST_F(ScriptHookTest, OverrideValuesReachTheSettings) {
  HookGenerator gen;
  gen.load(fixture("base.lang"));
  LanguageDefinition::overrideParams = {
      {"format.maskws", "true"}, {"format.spacer", "&nbsp;"}, {"state.string.raw", "true"}};
  gen.applyOverrideParams();
  EXPECT_TRUE(gen.maskWs);
  EXPECT_EQ(gen.spacer, "&nbsp;");
  EXPECT_EQ(gen.formatSpacer, " ");
  EXPECT_TRUE(gen.rawStrings);

  // Absent keys change nothing.
  HookGenerator untouched;
  LanguageDefinition::overrideParams.clear();
  untouched.applyOverrideParams();
  EXPECT_FALSE(untouched.maskWs);
  EXPECT_EQ(untouched.spacer, " ");
  EXPECT_FALSE(untouched.rawStrings);
}

// ---- Decorate ----

TEST_F(ScriptHookTest, TokenHookArguments) {
  // token, state, keyword class index, line has code, line, 0-based column.
  EXPECT_EQ(logOf("function Decorate(token, state, kw, code, line, col)\n"
                  "  if token == '' then return end\n"
                  "  Log = Log .. string.format('%s,%d,%d,%s,%d,%d;', token, state, kw, code, line, col)\n"
                  "end\n",
                  "// c\n int 7"),
            "//,3,0,false,1,0;c,3,0,false,1,3;int,13,2,false,2,1;7,2,0,true,2,5;");
}

TEST_F(ScriptHookTest, TokenHookResults) {
  expectOutputs({
      {"one string replaces the token unescaped",
       "function Decorate(token) if token == 'if' then return '<IF>' end end", "if <",
       "<kwa><IF></kwa> <def>&lt;</def>\n"},
      {"an empty string removes the token", "function Decorate(token) if token == 'x' then return '' end end",
       "a x b", "<def>a  b</def>\n"},
      {"two values leave the token to the format",
       "function Decorate(token) return '<X>', '<Y>' end", "if <", "<kwa>if</kwa> <def>&lt;</def>\n"},
      {"no value leaves the token to the format", "function Decorate(token) end", "if <",
       "<kwa>if</kwa> <def>&lt;</def>\n"},
  });
}

TEST_F(ScriptHookTest, TokenHookGetsTheCasedKeyword) {
  HookGenerator gen;
  gen.headerText.clear();
  gen.footerText.clear();
  gen.load(fixture("ignorecase.lang"));
  gen.setKeywordCaseMode(2);
  EXPECT_EQ(gen.convertString("Begin x"), "<kwa>[BEGIN]</kwa> <def>x</def>\n");
}

TEST_F(ScriptHookTest, TokenHookWrongTypesAndErrors) {
  const struct {
    const char* name;
    const char* hook;
    std::string expected;
  } cases[] = {
      {"a number", "return 1", mismatch("string", "number")},
      {"a boolean", "return true", mismatch("string", "boolean")},
      {"an error inside the hook", "error('token hook broke')", "token hook broke"},
  };
  for (const auto& c : cases) {
    const std::string message = errorOf(std::string("function Decorate(token) ") + c.hook + " end", "x");
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
  }
}

// ---- DecorateLineBegin and DecorateLineEnd ----

TEST_F(ScriptHookTest, LineHooks) {
  expectOutputs({
      // Both hooks get the line counter: at a line end it already counts
      // the line that starts next, and after the last line the read that
      // met the end of the input.
      {"both hooks frame every line, the last one included",
       "function DecorateLineBegin(line) return string.format('<%d>', line) end\n"
       "function DecorateLineEnd(line) return string.format('</%d>', line) end",
       "a\nb", "<def><1>a</def></2>\n<2><def>b</def></3>\n"},
      {"the texts are written unescaped into a multi-line string",
       "function DecorateLineBegin(line) return '&' end", "\"a\nb\"",
       "&<sng>\"a</sng>\n&<sng>b\"</sng>\n"},
      {"line numbers come after the begin text",
       "function DecorateLineBegin(line) return '>' end", "a",
       "><lin>1 </lin><def>a</def>\n",
       [](HookGenerator& g) {
         g.setLineNumbering(true, 1);
         g.setLineNumberWidth(1);
       }},
      {"two values add nothing", "function DecorateLineBegin(line) return 'x', 'y' end", "a",
       "<def>a</def>\n"},
      {"no value adds nothing", "function DecorateLineEnd(line) end", "a\nb", "<def>a</def>\n<def>b</def>\n"},
  });
}

TEST_F(ScriptHookTest, LineHookWrongTypesAndErrors) {
  const struct {
    const char* name;
    const char* hooks;
    std::string expected;
  } cases[] = {
      {"a number from the begin hook", "function DecorateLineBegin(l) return 5 end", mismatch("string", "number")},
      {"a table from the end hook", "function DecorateLineEnd(l) return {} end", mismatch("string", "table")},
      {"an error inside the end hook", "function DecorateLineEnd(l) error('line hook broke') end",
       "line hook broke"},
  };
  for (const auto& c : cases) {
    const std::string message = errorOf(c.hooks, "a");
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
  }
}

TEST_F(ScriptHookTest, HookErrorLeavesTheGeneratorUsable) {
  HookGenerator gen;
  gen.headerText.clear();
  gen.footerText.clear();
  gen.load(hookedDefinition("function Decorate(token) if token == 'bad' then error('no') end end"));
  luaErrorOf([&] { gen.convertString("ok bad"); });
  EXPECT_EQ(gen.convertString("ok"), "<def>ok</def>\n");
}

}  // namespace
}  // namespace sorvane
