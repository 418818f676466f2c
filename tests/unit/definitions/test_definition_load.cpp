// LanguageDefinition: load results, rule order, keyword classes, delimiter
// maps and matching, nested sections, hooks and plug-in "lang" functions.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "definitions/languagedefinition.h"
#include "luabinding/luabinding.h"

using sorvane::LanguageDefinition;
using sorvane::RegexRule;

namespace {

// Joins the fixture directory and a file name. An empty name gives the directory itself with its
// trailing slash, and several tests use that as the prefix of nested definition paths.
std::string fixture(const std::string& name) {
    return std::string(SV_TEST_FIXTURES) + "/definitions/" + name;
}

// (open state, end state, pattern) of every rule, in list order.
using RuleShape = std::tuple<int, int, std::string>;

// Flattens the rule list so that one EXPECT_EQ compares every rule and its position at once.
// Keyword class, capture group, priority, constraints and ids are left out, so tests that care
// about them read the rules directly.
std::vector<RuleShape> shapes(const LanguageDefinition& definition) {
    std::vector<RuleShape> result;
    for (const auto& rule : definition.rules())
        result.emplace_back(rule->openState, rule->endState, rule->pattern);
    return result;
}

// Returns the first rule in list order with this open state and exact pattern text, or null. Both
// are needed, because equal text may occur under two states, as the """ delimiters do in
// plain_strings.lang. The definition keeps ownership, so the pointer is good only while the rule
// stays in its list.
const RegexRule* findRule(const LanguageDefinition& definition, int openState,
                          const std::string& pattern) {
    for (const auto& rule : definition.rules())
        if (rule->openState == openState && rule->pattern == pattern)
            return rule.get();
    return nullptr;
}

// A Lua function value made in an interpreter of its own, as plug-ins hand them over.
LuaBinding::LuaCallable luaFunction(const std::string& source) {
    // This interpreter is gone when the function returns, so the callable must carry all it needs.
    // The tests later have it run by the load of a definition, where names such as Keywords mean
    // the globals of that definition's interpreter.
    LuaBinding::LuaState plugin;
    plugin.runText("f = " + source);
    return plugin["f"].read().toCallable();
}

// syntaxUserFunctions is static and every load runs what it holds. It is emptied on both sides of
// each test, because a plug-in left behind would change the keywords and rules that the next test
// expects.
class DefinitionLoad : public ::testing::Test {
protected:
    void SetUp() override { LanguageDefinition::syntaxUserFunctions.clear(); }
    void TearDown() override { LanguageDefinition::syntaxUserFunctions.clear(); }
};

TEST_F(DefinitionLoad, DefaultPatternsAreTheLibraryTexts) {
    EXPECT_EQ(LanguageDefinition::defaultIdentifierPattern, "[a-zA-Z_]\\w*");
    EXPECT_EQ(LanguageDefinition::defaultIdentifierPattern.size(), 12u);
    EXPECT_EQ(LanguageDefinition::defaultNumberPattern.size(), 58u);
    EXPECT_EQ(LanguageDefinition::defaultEscapePattern.size(), 63u);
    // Each entry is the source text of an escape, not the character it stands for: "\\n" is a
    // backslash and an n, and "\\101" is a backslash and three digits.
    const std::string escapes[] = {"\\u00e9", "\\101", "\\x7f", "\\n", "\\\\", "\\?", "\\'", "\\\""};
    for (const std::string& escape : escapes) {
        // The states 5 and 18 are the ones a loaded definition gives its escape rule, though
        // matchesWhole is asked about the pattern here. The whole text has to match, so a pattern
        // that took only the first two characters of "\\x7f" would fail.
        RegexRule rule(5, 18, LanguageDefinition::defaultEscapePattern);
        EXPECT_TRUE(rule.matchesWhole(escape)) << escape;
    }
    RegexRule numbers(2, 15, LanguageDefinition::defaultNumberPattern);
    for (const char* number : {"0x1F", "42", ".5", "3.25e-10", "7UL"})
        EXPECT_TRUE(numbers.matchesWhole(number)) << number;
    EXPECT_FALSE(numbers.matchesWhole("1e5"));  // the exponent needs a sign
}

TEST_F(DefinitionLoad, FailureResults) {
    struct Case {
        const char* file;
        // 1 means the file was not found, 2 that an expression did not compile, and 3 that the Lua
        // side failed: a syntax or runtime error, a value of the wrong type or an Id out of range.
        int result;
        const char* luaError;  // part of luaErrorText; null when it must stay empty
    };
    // The two Id cases sit just outside either end of the range, 0 below and 27 above, so both
    // bounds are exercised. For the scripts that fail on their own, only a fragment is given,
    // because the full message also carries text from Lua.
    const std::vector<Case> cases = {
        {"does_not_exist.lang", 1, nullptr},
        {"no_description.lang", 3, "Type mismatch: 'string' was expected but 'nil' was found."},
        {"no_keywords.lang", 3, "Type mismatch: 'table' was expected but 'nil' was found."},
        {"syntax_error.lang", 3, "syntax_error.lang"},
        {"runtime_error.lang", 3, "definition refused"},
        {"number_keyword.lang", 3, "Type mismatch: 'string' was expected but 'number' was found."},
        {"comment_without_block.lang", 3, "Type mismatch: 'boolean' was expected but 'nil' was found."},
        {"keyword_id_27.lang", 3, "Keywords entry 2: Id 27 is outside 1 to 26"},
        {"keyword_id_0.lang", 3, "Keywords entry 1: Id 0 is outside 1 to 26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh definition for each case keeps the error text of one failure from being taken
        // for the result of the next.
        LanguageDefinition definition;
        EXPECT_EQ(definition.load(fixture(c.file), "", 0), c.result);
        // The path is recorded even when the load fails, the missing file included.
        // NestedPathWithoutDirectory relies on this when it asks for a nested path after a failed
        // load.
        EXPECT_EQ(definition.definitionPath(), fixture(c.file));
        EXPECT_TRUE(definition.regexErrorText().empty());
        if (c.luaError)
            EXPECT_NE(definition.luaErrorText().find(c.luaError), std::string::npos)
                << definition.luaErrorText();
        else
            EXPECT_TRUE(definition.luaErrorText().empty());
    }
}

TEST_F(DefinitionLoad, MissingFileCreatesNoInterpreter) {
    LanguageDefinition definition;
    EXPECT_EQ(definition.load(fixture("does_not_exist.lang"), "", 0), 1);
    // After result 1 there is no interpreter at all, so code that uses luaState() has to allow for
    // null. The other failures come from running a script and say nothing about this pointer here.
    EXPECT_EQ(definition.luaState(), nullptr);
    EXPECT_FALSE(definition.colouringDisabled());
}

TEST_F(DefinitionLoad, BadExpressionKeepsEarlierRules) {
    // liveCount is shared by all rules in the process, so the test compares with a starting value
    // instead of expecting absolute numbers.
    const int liveBefore = RegexRule::liveCount;
    {
        LanguageDefinition definition;
        // A failed load is not rolled back. The rule built before the bad expression stays in the
        // list, so callers must go by the result and not by whether rules() is empty. The error
        // goes to regexErrorText alone, while luaErrorText stays empty.
        EXPECT_EQ(definition.load(fixture("bad_regex.lang"), "", 0), 2);
        EXPECT_FALSE(definition.regexErrorText().empty());
        EXPECT_TRUE(definition.luaErrorText().empty());
        EXPECT_EQ(shapes(definition), (std::vector<RuleShape>{{13, 22, "good\\d+"}}));
        // The rule that failed to compile never counted as alive.
        EXPECT_EQ(RegexRule::liveCount, liveBefore + 1);
    }
    // The definition ended with the block above and took its one surviving rule with it, so the
    // count is back where it began.
    EXPECT_EQ(RegexRule::liveCount, liveBefore);
}

TEST_F(DefinitionLoad, BadClosingDelimiterKeepsTheOpeningRule) {
    LanguageDefinition definition;
    EXPECT_EQ(definition.load(fixture("bad_close.lang"), "", 0), 2);
    // The opening delimiter was already a rule when its partner failed to compile. The pair is
    // recorded only once both sides exist, so no closing id can point at a half-built pair.
    EXPECT_EQ(shapes(definition), (std::vector<RuleShape>{{4, 17, "\\{-"}}));
    EXPECT_TRUE(definition.delimiterPairs().empty());
}

TEST_F(DefinitionLoad, MinimalDefinition) {
    LanguageDefinition definition;
    ASSERT_EQ(definition.load(fixture("minimal.lang"), "", 0), 0) << definition.luaErrorText();
    EXPECT_EQ(definition.description(), "Minimal");
    EXPECT_EQ(definition.keywordClassCount(), 0);
    EXPECT_TRUE(definition.keywordClassNames().empty());
    // A definition that names no patterns still gets two rules, identifiers first and numbers
    // second. Other tests build on this: a guest loaded from minimal.lang has exactly 2 rules
    // before anything is added.
    EXPECT_EQ(shapes(definition),
              (std::vector<RuleShape>{{23, 24, LanguageDefinition::defaultIdentifierPattern},
                                      {2, 15, LanguageDefinition::defaultNumberPattern}}));
    // Nested comments are allowed unless the script says otherwise, while ignoreCase starts out
    // false. The two defaults differ, so an absent flag cannot be treated alike for both.
    EXPECT_TRUE(definition.allowNestedComments());
    EXPECT_FALSE(definition.ignoreCase());
    EXPECT_EQ(definition.onStateChange(), nullptr);
    EXPECT_EQ(definition.decorate(), nullptr);
    EXPECT_EQ(definition.decorateLineBegin(), nullptr);
    EXPECT_EQ(definition.decorateLineEnd(), nullptr);
    EXPECT_NE(definition.luaState(), nullptr);
    // Without NestedSections the definition's own path has no entry.
    EXPECT_FALSE(LanguageDefinition::nestedSectionLeavable(fixture("minimal.lang")));
}

// Loads full.lang anew for every test, since GoogleTest builds a new fixture object each time. The
// base SetUp has to run first, or a leftover plug-in would take part in the load. A failed ASSERT
// in SetUp keeps the test body from running, so the bodies can count on a complete definition.
class FullDefinition : public DefinitionLoad {
protected:
    void SetUp() override {
        DefinitionLoad::SetUp();
        ASSERT_EQ(definition.load(fixture("full.lang"), "param", 3), 0) << definition.luaErrorText();
    }
    LanguageDefinition definition;
};

TEST_F(FullDefinition, RuleOrder) {
    const std::vector<RuleShape> expected = {
        {25, 25, "<\\?b"},
        {25, 25, "<\\?a"},
        {13, 22, "@\\w+"},
        {13, 22, "\\$\\w+"},
        {4, 17, "/\\*"},
        {17, 17, "\\*/"},
        {3, 16, "//"},
        {23, 24, LanguageDefinition::defaultIdentifierPattern},
        {2, 15, LanguageDefinition::defaultNumberPattern},
        {1, 14, "\"|'"},
        {10, 21, "\\$\\{\\w+\\}"},
        {1, 14, "R\"\\("},
        {14, 14, "\\)\""},
        {1, 14, "\\[\\["},
        {14, 14, "\\]\\]"},
        {5, 18, LanguageDefinition::defaultEscapePattern},
        {6, 19, "#"},
        {9, 20, "[+\\-*/=<>]+"},
    };
    EXPECT_EQ(shapes(definition), expected);
}

TEST_F(FullDefinition, RuleFields) {
    const RegexRule* constrained = findRule(definition, 13, "@\\w+");
    ASSERT_NE(constrained, nullptr);
    EXPECT_EQ(constrained->keywordClass, 3);  // Id 2 is the third class named
    EXPECT_EQ(constrained->captureGroup, 0);
    EXPECT_EQ(constrained->priority, 4);
    EXPECT_EQ(constrained->constraintLine, 7);
    EXPECT_EQ(constrained->constraintFile, "only.c");

    const RegexRule* plain = findRule(definition, 13, "\\$\\w+");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->keywordClass, 1);
    EXPECT_EQ(plain->captureGroup, -1);
    EXPECT_EQ(plain->priority, 0);
    EXPECT_EQ(plain->constraintLine, 0);
    EXPECT_EQ(plain->constraintFile, "");

    EXPECT_EQ(definition.rules()[0]->languageName, "beta");
    EXPECT_EQ(definition.rules()[1]->languageName, "alpha");
    // Only the two section openers at the front name a language. The loop starts at 2 for that
    // reason, and a third opener in full.lang would need a new start value.
    for (std::size_t i = 2; i < definition.rules().size(); ++i)
        EXPECT_EQ(definition.rules()[i]->languageName, "");

    // Ids are unique, never 0.
    std::set<int> ids;
    for (const auto& rule : definition.rules()) {
        EXPECT_GT(rule->ruleId, 0);
        ids.insert(rule->ruleId);
    }
    EXPECT_EQ(ids.size(), definition.rules().size());
}

TEST_F(FullDefinition, KeywordClassesByFirstAppearance) {
    // A name is the prefix plus the letter of the Id, and its place in the list, counted from 1,
    // is the class index. Id 3 came first, so kwc is class 1; Id 1 gives kwa and class 2; Id 2
    // gives kwb and class 3.
    EXPECT_EQ(definition.keywordClassNames(), (std::vector<std::string>{"kwc", "kwa", "kwb", "kwe"}));
    // The class of the last entry (Id 3 again), not the number of names.
    EXPECT_EQ(definition.keywordClassCount(), 1);
    EXPECT_EQ(definition.keywordClassOf("if"), 1);  // the first class given wins
    EXPECT_EQ(definition.keywordClassOf("while"), 1);
    EXPECT_EQ(definition.keywordClassOf("int"), 2);
    EXPECT_EQ(definition.keywordClassOf("If"), 0);  // exact lookup, IgnoreCase or not
    EXPECT_EQ(definition.keywordClassOf(""), 0);
    // The size is read after the lookups of "If" and "", so a lookup that inserted the key it
    // failed to find would show up here.
    EXPECT_EQ(definition.keywords().size(), 4u);
}

TEST_F(FullDefinition, TextsFlagsAndHints) {
    EXPECT_EQ(definition.description(), "Full");
    EXPECT_EQ(definition.categories(), "source,test");
    EXPECT_EQ(definition.encodingHint(), "ISO-8859-1");
    EXPECT_EQ(definition.headerInjection(), "<head-extra>");
    EXPECT_EQ(definition.footerInjection(), "<foot-extra>");
    EXPECT_TRUE(definition.ignoreCase());
    EXPECT_TRUE(definition.indentationEnabled());
    EXPECT_FALSE(definition.colouringDisabled());
    EXPECT_TRUE(definition.allowNestedComments());
    EXPECT_TRUE(definition.assertEqualLength());
    EXPECT_EQ(definition.rawStringPrefix(), 'R');
    EXPECT_EQ(definition.continuationChar(), '\\');
    // Each hint is a set of bits written as a sum so the single bits stay visible: the first is
    // 2178 and the second 516. The vector keeps one number per hint.
    EXPECT_EQ(definition.keywordFormatHints(), (std::vector<int>{2 + 128 + 2048, 4 + 512}));
    EXPECT_NE(definition.onStateChange(), nullptr);
    EXPECT_NE(definition.decorate(), nullptr);
    EXPECT_EQ(definition.decorateLineBegin(), nullptr);
    EXPECT_EQ(definition.decorateLineEnd(), nullptr);
}

TEST_F(FullDefinition, DelimiterMaps) {
    // Ids come from a counter that runs on across all rules, so their values depend on what was
    // built earlier. They are looked up by state and pattern instead of being written down.
    const int commentOpen = findRule(definition, 4, "/\\*")->ruleId;
    const int commentClose = findRule(definition, 17, "\\*/")->ruleId;
    const int stringDelimiter = findRule(definition, 1, "\"|'")->ruleId;
    const int rawOpen = findRule(definition, 1, "R\"\\(")->ruleId;
    const int rawClose = findRule(definition, 14, "\\)\"")->ruleId;
    const int bracketOpen = findRule(definition, 1, "\\[\\[")->ruleId;
    const int bracketClose = findRule(definition, 14, "\\]\\]")->ruleId;

    // Only the comment delimiters and the plain string delimiter have an entry. The raw and
    // bracket rules have none, so code reading this map must cope with an absent id.
    EXPECT_EQ(definition.delimiterDistinct(),
              (std::map<int, bool>{{commentOpen, true}, {commentClose, true}, {stringDelimiter, true}}));
    // The key is the closing rule and the value its opener, which is the direction needed when a
    // closing text is met. The string delimiter is its own partner and has no pair.
    EXPECT_EQ(definition.delimiterPairs(),
              (std::map<int, int>{{commentClose, commentOpen}, {rawClose, rawOpen}, {bracketClose, bracketOpen}}));
    // This map is keyed by the opening rule, the other way round from delimiterPairs, and holds
    // the raw string only, not the bracket pair.
    EXPECT_EQ(definition.rawStringPairs(), (std::map<int, bool>{{rawOpen, true}}));
}

TEST_F(FullDefinition, DelimiterMatchingIsOnTheWholeText) {
    const int commentOpen = findRule(definition, 4, "/\\*")->ruleId;
    const int rawOpen = findRule(definition, 1, "R\"\\(")->ruleId;
    const int bracketOpen = findRule(definition, 1, "\\[\\[")->ruleId;
    const int stringDelimiter = findRule(definition, 1, "\"|'")->ruleId;

    struct IdCase {
        const char* text;
        int state;
        int expected;
    };
    // A hit needs both the whole text and the rule's open state, and the answer is the rule id,
    // with 0 for none. The last row has the right text but asks for state 3, where the rule has 4.
    const std::vector<IdCase> idCases = {
        {"/*", 4, commentOpen},
        {"*/", 4, 0},      // only the opening rule has state 4
        {"/* x", 4, 0},    // a longer token holds the delimiter but is not it
        {"x/*", 4, 0},
        {"'", 1, stringDelimiter},
        {"R\"(", 1, rawOpen},
        {"[[", 1, bracketOpen},
        {"/*", 3, 0},
    };
    // Asked twice: the second answer comes from what the first one found.
    for (int round = 0; round < 2; ++round)
        for (const IdCase& c : idCases)
            EXPECT_EQ(definition.matchingDelimiterId(c.text, c.state), c.expected) << c.text << " " << c.state;

    struct PairCase {
        const char* text;
        int state;
        int openId;
        bool expected;
    };
    // Three things must agree: the whole text, the state of the closing rule, and the opener
    // recorded for it. For ")\"" in state 14 the closing rule is found, but its opener is rawOpen,
    // so asking with bracketOpen gives false. The id commentOpen + 1000 stands for an opener that
    // the pair does not name.
    const std::vector<PairCase> pairCases = {
        {"*/", 17, commentOpen, true},
        {"*/", 17, commentOpen + 1000, false},
        {"*/ ", 17, commentOpen, false},
        {")\"", 14, rawOpen, true},
        {")\"", 14, bracketOpen, false},
        {"]]", 14, bracketOpen, true},
        {"]]", 17, bracketOpen, false},
        // An unpaired rule closes nothing, not even "no rule".
        {"'", 1, 0, false},
    };
    for (const PairCase& c : pairCases)
        EXPECT_EQ(definition.matchesPairedDelimiter(c.text, c.state, c.openId), c.expected)
            << c.text << " " << c.state << " " << c.openId;
    EXPECT_EQ(definition.delimiterPairs().size(), 3u);  // lookups add nothing
}

TEST_F(FullDefinition, NestedSectionsAndSealing) {
    const std::string dir = fixture("");
    // The nested path is the directory of the loaded definition, the language name and ".lang".
    // The same path is the key of the static exit delimiter map, so both must be built in one way
    // or the lookups miss.
    EXPECT_EQ(definition.nestedDefinitionPath("alpha"), dir + "alpha.lang");
    EXPECT_EQ(LanguageDefinition::nestedExitDelimiters.at(dir + "alpha.lang"), "\\?>");
    EXPECT_EQ(LanguageDefinition::nestedExitDelimiters.at(dir + "beta.lang"), "!>");
    EXPECT_TRUE(LanguageDefinition::nestedSectionLeavable(dir + "alpha.lang"));
    EXPECT_FALSE(LanguageDefinition::nestedSectionLeavable(dir + "beta.lang"));
    // A definition with nested sections gets an entry for its own path too, unlike minimal.lang. A
    // path without an entry, such as gamma.lang, counts as not leavable, the same answer as for a
    // sealed section like beta.
    EXPECT_TRUE(LanguageDefinition::nestedSectionLeavable(fixture("full.lang")));
    EXPECT_FALSE(LanguageDefinition::nestedSectionLeavable(dir + "gamma.lang"));
}

TEST_F(DefinitionLoad, PlainStringsAndStrippedPatterns) {
    LanguageDefinition definition;
    ASSERT_EQ(definition.load(fixture("plain_strings.lang"), "", 0), 0) << definition.luaErrorText();
    // Opening and closing delimiters with the same text still make two rules, told apart by their
    // states: 4 to 17 for the opener and 17 to 17 for the closer.
    EXPECT_EQ(shapes(definition),
              (std::vector<RuleShape>{{4, 17, "\"\"\""},
                                      {17, 17, "\"\"\""},
                                      {3, 16, "#"},
                                      {23, 24, LanguageDefinition::defaultIdentifierPattern},
                                      {2, 15, LanguageDefinition::defaultNumberPattern},
                                      {1, 14, "\t\""},
                                      {5, 18, LanguageDefinition::defaultEscapePattern},
                                      {6, 19, "%"}}));
    const int open = definition.rules()[0]->ruleId;
    const int close = definition.rules()[1]->ruleId;
    // Both sides read """ and both entries are false, yet the pair is still recorded. at() throws
    // on an absent id, so the test also shows that the entries exist.
    EXPECT_FALSE(definition.delimiterDistinct().at(open));
    EXPECT_FALSE(definition.delimiterDistinct().at(close));
    EXPECT_EQ(definition.delimiterPairs().at(close), open);
    // Empty RawPrefix and Continuation texts are ignored.
    EXPECT_EQ(definition.rawStringPrefix(), 0);
    EXPECT_EQ(definition.continuationChar(), 0);
    // Ids 1, 2, 1: two names, the last entry's class counts.
    EXPECT_EQ(definition.keywordClassNames(), (std::vector<std::string>{"kwa", "kwb"}));
    EXPECT_EQ(definition.keywordClassCount(), 1);
    EXPECT_EQ(definition.keywordClassOf("end"), 1);
}

TEST_F(DefinitionLoad, GlobalsThatReferToThemselves) {
    LanguageDefinition definition;
    // Loading has to come to an end although a global leads back to itself. A walk through the
    // globals that followed every reference without noting where it had been would never finish.
    ASSERT_EQ(definition.load(fixture("self_referring_global.lang"), "", 0), 0)
        << definition.luaErrorText();
    EXPECT_EQ(definition.keywordClassOf("a"), 1);
}

TEST_F(DefinitionLoad, ClassIndexFor) {
    LanguageDefinition definition;
    // No load is needed. Id 2 gives the letter b, so "kwb" is new and becomes 1; Id 1 gives "kwa"
    // and 2; asking for Id 2 again finds 1 and adds nothing. The prefix is part of the name, so
    // "sta" is a class of its own. Id 0 gives the character before a, the backtick: the range is
    // not checked here but by the callers that take Ids from scripts.
    EXPECT_EQ(definition.classIndexFor(2, "kw"), 1);
    EXPECT_EQ(definition.classIndexFor(1, "kw"), 2);
    EXPECT_EQ(definition.classIndexFor(2, "kw"), 1);
    EXPECT_EQ(definition.classIndexFor(1, "st"), 3);
    EXPECT_EQ(definition.classIndexFor(0, "kw"), 4);
    EXPECT_EQ(definition.keywordClassNames(), (std::vector<std::string>{"kwb", "kwa", "sta", "kw`"}));
}

TEST_F(DefinitionLoad, ScriptGlobals) {
    LanguageDefinition definition;
    ASSERT_EQ(definition.load(fixture("globals.lang"), "plug=1", 7), 0) << definition.luaErrorText();
    // The script copies what it sees into the table seen, so these checks concern the values
    // during the run and not whatever the globals hold after the load.
    const LuaBinding::LuaKeyPath seen = (*definition.luaState())["seen"];
    EXPECT_EQ(seen[LuaBinding::LuaValue("dir")].read().toString(), fixture(""));
    EXPECT_EQ(seen[LuaBinding::LuaValue("param")].read().toString(), "plug=1");
    EXPECT_EQ(seen[LuaBinding::LuaValue("output")].read().toInt(), 7);
    EXPECT_EQ(seen[LuaBinding::LuaValue("identifiers")].read().toString(),
              LanguageDefinition::defaultIdentifierPattern);
    EXPECT_EQ(seen[LuaBinding::LuaValue("digits")].read().toString(),
              LanguageDefinition::defaultNumberPattern);
    EXPECT_EQ(seen[LuaBinding::LuaValue("reject")].read().toInt(), 101);
    EXPECT_EQ(seen[LuaBinding::LuaValue("unknown")].read().toInt(), 100);
    EXPECT_EQ(seen[LuaBinding::LuaValue("embeddedEnd")].read().toInt(), 26);
    EXPECT_EQ(seen[LuaBinding::LuaValue("odt")].read().toInt(), 11);
    EXPECT_EQ(seen[LuaBinding::LuaValue("truecolor")].read().toInt(), 7);
    EXPECT_FALSE(seen[LuaBinding::LuaValue("ignoreCase")].read().toBool());
    EXPECT_FALSE(seen[LuaBinding::LuaValue("indent")].read().toBool());
    EXPECT_FALSE(seen[LuaBinding::LuaValue("disabled")].read().toBool());
    EXPECT_EQ(seen[LuaBinding::LuaValue("instance")].read().toString(), "userdata");
}

TEST_F(DefinitionLoad, ScriptGlobalsInAnyInterpreter) {
    struct Case {
        const char* path;
        const char* dir;
    };
    // The directory is everything up to and including the last slash, so a file name can be
    // appended to it directly. Without a slash it is empty, and a path of "/" is its own
    // directory.
    const std::vector<Case> cases = {
        {"x.lang", ""},
        {"/data/langDefs/x.lang", "/data/langDefs/"},
        {"a\\b/c\\d.lang", "a\\b/"},  // a backslash is an ordinary byte
        {"/", "/"},
    };
    for (const Case& c : cases) {
        LuaBinding::LuaState state;
        LanguageDefinition::setScriptGlobals(state, c.path, "", 0);
        EXPECT_EQ(state["SV_LANG_DIR"].read().toString(), c.dir) << c.path;
        // The static function has no definition to name, so the instance stays nil. Script
        // functions that look for their definition through this global then have nothing to work
        // on.
        EXPECT_TRUE(state["SV_SRInstance"].read().isNil());
        EXPECT_EQ(state["SV_STRING"].read().toInt(), 1);
    }
}

TEST_F(DefinitionLoad, NestedPathWithoutDirectory) {
    LanguageDefinition definition;
    EXPECT_EQ(definition.load("no_such_definition.lang", "", 0), 1);
    // The path holds no slash, so the directory is empty and the result is a bare file name,
    // without a leading "/" or "./".
    EXPECT_EQ(definition.nestedDefinitionPath("guest"), "guest.lang");
}

TEST_F(DefinitionLoad, HooksPresent) {
    LanguageDefinition definition;
    ASSERT_EQ(definition.load(fixture("hooks.lang"), "", 0), 0) << definition.luaErrorText();
    ASSERT_NE(definition.decorateLineBegin(), nullptr);
    ASSERT_NE(definition.decorateLineEnd(), nullptr);
    EXPECT_EQ(definition.onStateChange(), nullptr);
    // A hook is run in the interpreter of the definition that holds it. The pointers are checked
    // for null first, because a hook the script does not define is reported as null.
    LuaBinding::LuaState& lua = *definition.luaState();
    const LuaBinding::LuaValueList begin =
        lua.invoke(*definition.decorateLineBegin(), {LuaBinding::LuaValue(3)});
    ASSERT_EQ(begin.size(), 1u);
    EXPECT_EQ(begin[0].toString(), "<3.0>");  // numbers arrive as floats
    const LuaBinding::LuaValueList end =
        lua.invoke(*definition.decorateLineEnd(), {LuaBinding::LuaValue(4)});
    EXPECT_EQ(end.at(0).toString(), "</4.0>");
}

TEST_F(DefinitionLoad, EmbeddedLanguageFromTheHostsDirectory) {
    LanguageDefinition host;
    ASSERT_EQ(host.load(fixture("nested/host.lang"), "", 0), 0) << host.luaErrorText();
    const std::string guestPath = host.nestedDefinitionPath("guest");
    // The guest is looked for beside the host, in nested/, and not in the directory above. Loading
    // the host also stores the exit delimiter under this path, which is what addNestedExitRule
    // reads further down.
    EXPECT_EQ(guestPath, fixture("nested/guest.lang"));
    EXPECT_EQ(shapes(host).front(), (RuleShape{25, 25, "<%"}));
    EXPECT_TRUE(LanguageDefinition::nestedSectionLeavable(guestPath));
    EXPECT_TRUE(LanguageDefinition::nestedSectionLeavable(fixture("nested/host.lang")));

    LanguageDefinition guest;
    ASSERT_EQ(guest.load(guestPath, "", 0), 0) << guest.luaErrorText();
    const std::size_t before = guest.rules().size();
    // Neither the empty path nor one without a recorded exit delimiter adds a rule. Both calls
    // return quietly, so a caller need not test the path first.
    guest.addNestedExitRule("");
    guest.addNestedExitRule(fixture("nested/elsewhere.lang"));
    EXPECT_EQ(guest.rules().size(), before);

    // The miss is asked for on purpose before the rule exists. Lookups remember earlier answers,
    // so a remembered 0 would make the last check fail if adding a rule did not discard it.
    EXPECT_EQ(guest.matchingDelimiterId("%>", 26), 0);

    // Entering the section again and again adds one exit rule only.
    for (int i = 0; i < 3; ++i)
        guest.addNestedExitRule(guestPath);
    ASSERT_EQ(guest.rules().size(), before + 1);
    // The exit rule goes to the front of the list, ahead of the guest's own rules, with 26 as both
    // open and end state.
    EXPECT_EQ(shapes(guest).front(), (RuleShape{26, 26, "%>"}));
    // A rule added later is seen by the delimiter lookups.
    EXPECT_EQ(guest.matchingDelimiterId("%>", 26), guest.rules().front()->ruleId);
}

TEST_F(DefinitionLoad, ExitRuleThatDoesNotCompileThrows) {
    LanguageDefinition host;
    // The host loads with result 0 although its exit expression is bad, because that text is only
    // stored at this point. It is compiled when the guest gets its exit rule, so the error appears
    // there, as an exception and not as a load result.
    ASSERT_EQ(host.load(fixture("nested/badexit.lang"), "", 0), 0) << host.luaErrorText();
    LanguageDefinition guest;
    ASSERT_EQ(guest.load(fixture("minimal.lang"), "", 0), 0);
    const int liveBefore = RegexRule::liveCount;
    EXPECT_THROW(guest.addNestedExitRule(host.nestedDefinitionPath("unclosed")),
                 boost::xpressive::regex_error);
    // The throw leaves nothing behind: no rule counted as alive and none in the guest's list,
    // which still has the identifier and number rules.
    EXPECT_EQ(RegexRule::liveCount, liveBefore);
    EXPECT_EQ(guest.rules().size(), 2u);
}

TEST_F(DefinitionLoad, RuleIdsNeverRepeat) {
    int firstId = 0;
    {
        RegexRule rule(0, 0, "a");
        firstId = rule.ruleId;
        EXPECT_GT(firstId, 0);
    }
    RegexRule next(0, 0, "b");
    // The first rule is already destroyed, and its id is still not handed out again. Delimiter
    // maps are keyed by id, so a reused one could point at the wrong rule.
    EXPECT_GT(next.ruleId, firstId);
    EXPECT_THROW(RegexRule(0, 0, "[unclosed"), boost::xpressive::regex_error);
    RegexRule after(0, 0, "c");
    EXPECT_GT(after.ruleId, next.ruleId);
}

TEST_F(DefinitionLoad, LangPluginRunsBeforeTheGlobalsAreRead) {
    // The plug-in receives the description and runs once the script has finished. Keywords and
    // HeaderInjection are read after it, so its changes count; Description and Categories are
    // already taken, so they do not. Id 4 is the first class named in this definition and
    // therefore gets index 1.
    LanguageDefinition::syntaxUserFunctions.push_back(luaFunction(R"(function(desc)
        table.insert(Keywords, { Id = 4, List = { "plugged", desc } })
        HeaderInjection = "from plug-in"
        Description = "Changed"
        Categories = { "changed" }
      end)"));
    LanguageDefinition definition;
    ASSERT_EQ(definition.load(fixture("minimal.lang"), "", 0), 0) << definition.luaErrorText();
    EXPECT_EQ(definition.keywordClassOf("plugged"), 1);
    EXPECT_EQ(definition.keywordClassOf("Minimal"), 1);  // called with the description
    EXPECT_EQ(definition.headerInjection(), "from plug-in");
    EXPECT_EQ(definition.description(), "Minimal");
    EXPECT_EQ(definition.categories(), "");
    EXPECT_EQ(definition.keywordClassCount(), 1);
}

TEST_F(DefinitionLoad, LangPluginErrorEndsTheLoad) {
    LanguageDefinition::syntaxUserFunctions.push_back(
        luaFunction(R"(function(desc) error("plug-in refused " .. desc) end)"));
    LanguageDefinition definition;
    // An error inside a plug-in counts as a Lua failure of the definition being loaded, with the
    // plug-in's message in luaErrorText, although the script itself is fine.
    EXPECT_EQ(definition.load(fixture("minimal.lang"), "", 0), 3);
    EXPECT_NE(definition.luaErrorText().find("plug-in refused Minimal"), std::string::npos)
        << definition.luaErrorText();
}

TEST_F(DefinitionLoad, DestroyingADefinitionDropsLangPlugins) {
    LanguageDefinition::syntaxUserFunctions.push_back(
        luaFunction(R"(function(desc) table.insert(Keywords, { Id = 1, List = { "plugged" } }) end)"));
    auto first = std::make_unique<LanguageDefinition>();
    ASSERT_EQ(first->load(fixture("minimal.lang"), "", 0), 0);
    EXPECT_EQ(first->keywordClassOf("plugged"), 1);
    // The destructor of any definition empties the shared plug-in list. Plug-ins must therefore be
    // registered again before a later load, or all definitions that need them kept alive together.
    first.reset();
    EXPECT_TRUE(LanguageDefinition::syntaxUserFunctions.empty());
    LanguageDefinition second;
    ASSERT_EQ(second.load(fixture("minimal.lang"), "", 0), 0);
    EXPECT_EQ(second.keywordClassOf("plugged"), 0);
}

TEST_F(DefinitionLoad, ReadOptionalFlag) {
    LuaBinding::LuaState state;
    state.runText("yes = true no = false word = 'true'");
    EXPECT_TRUE(sorvane::readOptionalFlag(state["yes"]));
    EXPECT_FALSE(sorvane::readOptionalFlag(state["no"]));
    EXPECT_FALSE(sorvane::readOptionalFlag(state["absent"]));
    // An absent flag means false, but a value of another type is refused. The text 'true' is not
    // converted, so a quoted flag in a script ends in an error and does not pass as set.
    EXPECT_THROW(sorvane::readOptionalFlag(state["word"]), LuaBinding::TypeMismatchError);
}

}  // namespace
