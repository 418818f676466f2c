// A language definition: a Lua script turned into rules, keywords, keyword
// classes, delimiter maps, flags, texts and hook functions.
#ifndef SORVANE_DEFINITIONS_LANGUAGEDEFINITION_H
#define SORVANE_DEFINITIONS_LANGUAGEDEFINITION_H

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "definitions/keywordindex.h"
#include "definitions/regexrule.h"
#include "luabinding/luabinding.h"

namespace sorvane {

/// State numbers shared by definitions, scripts (as SV_ globals) and the engine.
enum DefinitionState : int {
    SV_STANDARD = 0,
    SV_STRING = 1,
    SV_NUMBER = 2,
    SV_LINE_COMMENT = 3,
    SV_BLOCK_COMMENT = 4,
    SV_ESC_SEQ = 5,
    SV_PREPROC = 6,
    SV_PREPROC_STRING = 7,
    SV_LINENUMBER = 8,
    SV_OPERATOR = 9,
    SV_INTERPOLATION = 10,
    SV_KEYWORD = 13,
    SV_STRING_END = 14,
    SV_LINE_COMMENT_END = 16,
    SV_BLOCK_COMMENT_END = 17,
    SV_ESC_SEQ_END = 18,
    SV_PREPROC_END = 19,
    SV_OPERATOR_END = 20,
    SV_INTERPOLATION_END = 21,
    SV_KEYWORD_END = 22,
    SV_IDENTIFIER_BEGIN = 23,
    SV_IDENTIFIER_END = 24,
    SV_EMBEDDED_CODE_BEGIN = 25,
    SV_EMBEDDED_CODE_END = 26,
    SV_UNKNOWN = 100,
    SV_REJECT = 101,
};

/// Results of LanguageDefinition::load.
enum LoadResult : int {
    kLoadOk = 0,
    kLoadNoFile = 1,
    kLoadRegexError = 2,
    kLoadLuaError = 3,
};

class LanguageDefinition {
public:
    /// An empty definition.
    LanguageDefinition();
    /// Frees rules, hooks and interpreter, and empties syntaxUserFunctions.
    ~LanguageDefinition();

    LanguageDefinition(const LanguageDefinition&) = delete;
    LanguageDefinition& operator=(const LanguageDefinition&) = delete;

    /// Runs the script at path and fills the definition. Returns 0 loaded,
    /// 1 no file at the path, 2 a rule did not compile (regexErrorText),
    /// 3 the Lua binding reported an error (luaErrorText). Call once per object.
    int load(const std::string& path, const std::string& pluginParam, int outputType);

    /// Sets the globals offered to definition scripts (SV_LANG_DIR,
    /// SV_PLUGIN_PARAM, SV_OUTPUT, Identifiers, Digits, the state and format
    /// numbers, the three flags) in any interpreter. Throws LuaBinding::LuaError.
    static void setScriptGlobals(LuaBinding::LuaState& state, const std::string& definitionPath,
                                 const std::string& pluginParam, int outputType);

    /// Class index (1-based) of the class named prefix + char(96 + id); the
    /// name is appended when new.
    int classIndexFor(int id, const std::string& prefix);
    /// Class index of the keyword; 0 when it is not a keyword (exact lookup).
    int keywordClassOf(const std::string& keyword) const;
    /// The class index of the last Keywords entry (not the number of classes:
    /// use keywordClassNames().size() for that).
    int keywordClassCount() const { return keywordClassCount_; }

    /// Path of an embedded language's definition: the directory of
    /// definitionPath (up to its last '/') + langName + ".lang".
    std::string nestedDefinitionPath(const std::string& langName) const;
    /// Whether a nested section in the language at path may be left; false
    /// when the path has no entry.
    static bool nestedSectionLeavable(const std::string& path);
    /// Puts the exit rule recorded for nestedPath at the front of the rules,
    /// once per exit pattern; nothing when none is recorded. Throws
    /// boost::xpressive::regex_error when the delimiter does not compile.
    void addNestedExitRule(const std::string& nestedPath);

    /// Id of the first rule of that open state matching the whole text; 0 when none.
    int matchingDelimiterId(const std::string& text, int state) const;
    /// Whether a rule of that open state matches the whole text and closes openRuleId.
    bool matchesPairedDelimiter(const std::string& text, int state, int openRuleId) const;

    // Keywords and parameters changed by scripts.

    /// Whether the text is a keyword; false for the empty text.
    bool hasKeyword(const std::string& keyword) const;
    /// Adds keyword -> classIndex unless the text is a keyword already.
    void insertKeyword(int classIndex, const std::string& keyword);
    /// Erases the keyword when present.
    void removeKeyword(const std::string& keyword);
    /// overrideParams[name] = value and marks this definition's parameters changed.
    void setOverrideParam(const std::string& name, const std::string& value);
    /// Returns whether parameters changed since the last call, and clears the flag.
    bool takeParamsChanged();

    // Persistent state for the second pass of two-pass mode.

    /// Appends an AddKeyword snippet and records this definition's description.
    void recordPersistentKeyword(int classIndex, const std::string& keyword);
    /// Appends a Keywords region snippet and records this definition's description.
    void recordPersistentRegion(int classIndex, int column, int length, int line,
                                const std::string& fileName);
    /// Whether this definition's description recorded persistent state.
    bool hasPersistentState() const;
    /// Empties persistentSnippets and persistentDescriptions.
    static void clearPersistentState();
    /// The prologue of the generated second-pass function (a ValidDesc set
    /// of the recorded descriptions and the guard that returns for others).
    static std::string persistentStatePrologue();

    // Read accessors.

    std::string definitionPath() const { return definitionPath_; }
    std::string inputFileName() const { return inputFileName_; }
    /// Sets the input path of the conversion about to run.
    void setInputFileName(const std::string& name) { inputFileName_ = name; }
    std::string description() const { return description_; }
    std::string categories() const { return categories_; }
    std::string encodingHint() const { return encodingHint_; }
    std::string headerInjection() const { return headerInjection_; }
    std::string footerInjection() const { return footerInjection_; }
    std::string regexErrorText() const { return regexErrorText_; }
    std::string luaErrorText() const { return luaErrorText_; }

    const std::map<std::string, int>& keywords() const { return keywords_; }
    const std::vector<std::string>& keywordClassNames() const { return keywordClassNames_; }
    const std::vector<std::unique_ptr<RegexRule>>& rules() const { return rules_; }
    const std::vector<int>& keywordFormatHints() const { return keywordFormatHints_; }
    const std::map<int, bool>& delimiterDistinct() const { return delimiterDistinct_; }
    const std::map<int, bool>& rawStringPairs() const { return rawStringPairs_; }
    const std::map<int, int>& delimiterPairs() const { return delimiterPairs_; }

    bool ignoreCase() const { return ignoreCase_; }
    bool colouringDisabled() const { return colouringDisabled_; }
    bool allowNestedComments() const { return allowNestedComments_; }
    bool indentationEnabled() const { return indentationEnabled_; }
    bool assertEqualLength() const { return assertEqualLength_; }
    bool paramsChanged() const { return paramsChanged_; }
    char rawStringPrefix() const { return rawStringPrefix_; }
    char continuationChar() const { return continuationChar_; }

    /// The hook functions; null when the script defines none.
    LuaBinding::LuaCallable* onStateChange() const { return onStateChange_.get(); }
    LuaBinding::LuaCallable* decorate() const { return decorate_.get(); }
    LuaBinding::LuaCallable* decorateLineBegin() const { return decorateLineBegin_.get(); }
    LuaBinding::LuaCallable* decorateLineEnd() const { return decorateLineEnd_.get(); }
    /// The definition's interpreter (hooks run in it); null before load.
    LuaBinding::LuaState* luaState() const { return luaState_.get(); }

    // Process-wide state, shared by all definitions.

    /// Plug-in functions of type "lang", called by every load; emptied when
    /// any definition is destroyed.
    static std::vector<LuaBinding::LuaCallable> syntaxUserFunctions;
    /// Nested definition path -> closing delimiter of its NestedSections entry.
    static std::map<std::string, std::string> nestedExitDelimiters;
    /// Definition path -> whether a nested section in it may be left.
    static std::map<std::string, bool> leavableSections;
    /// Lua snippets recorded by AddPersistentState, in order.
    static std::vector<std::string> persistentSnippets;
    /// Descriptions of the definitions that recorded a snippet.
    static std::set<std::string> persistentDescriptions;
    /// Parameters set by OverrideParam; never emptied.
    static std::map<std::string, std::string> overrideParams;

    // Highest keyword class id: classes are named "kw" and a letter.
    static constexpr int kMaxKeywordClass = 26;
    /// Default expression texts of Identifiers, Digits and Strings.Escape.
    static const std::string defaultIdentifierPattern;
    static const std::string defaultNumberPattern;
    static const std::string defaultEscapePattern;

private:
    void appendRule(std::unique_ptr<RegexRule> rule);
    /// Ids of the rules of that open state whose expression matches the whole
    /// text, in rule order; remembered per text until the rules change.
    const std::vector<int>& wholeMatchIds(const std::string& text, int state) const;
    void readScript();

    std::string definitionPath_;
    std::string inputFileName_;
    std::string description_;
    std::string categories_;
    std::string encodingHint_;
    std::string headerInjection_;
    std::string footerInjection_;
    std::string regexErrorText_;
    std::string luaErrorText_;
    std::map<std::string, int> keywords_;
    KeywordIndex keywordIndex_;  // the same keywords, for lookups
    std::vector<std::string> keywordClassNames_;
    std::vector<std::unique_ptr<RegexRule>> rules_;
    mutable std::unordered_map<std::string, std::vector<int>> wholeMatches_;  // see wholeMatchIds
    std::vector<int> keywordFormatHints_;
    std::map<int, bool> delimiterDistinct_;
    std::map<int, bool> rawStringPairs_;
    std::map<int, int> delimiterPairs_;
    bool ignoreCase_ = false;
    bool colouringDisabled_ = false;
    bool allowNestedComments_ = true;
    bool indentationEnabled_ = false;
    bool assertEqualLength_ = false;
    bool paramsChanged_ = false;
    char rawStringPrefix_ = 0;
    char continuationChar_ = 0;
    int keywordClassCount_ = 0;
    std::unique_ptr<LuaBinding::LuaCallable> onStateChange_;
    std::unique_ptr<LuaBinding::LuaCallable> decorate_;
    std::unique_ptr<LuaBinding::LuaCallable> decorateLineBegin_;
    std::unique_ptr<LuaBinding::LuaCallable> decorateLineEnd_;
    std::unique_ptr<LuaBinding::LuaState> luaState_;
};

/// false when the variable is nil, else its value read as a boolean
/// (LuaBinding::TypeMismatchError for another kind).
bool readOptionalFlag(LuaBinding::LuaKeyPath variable);

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_LANGUAGEDEFINITION_H
