/*
 * Turns a Lua language script into rules, keyword classes, delimiter maps and hooks. load puts
 * default globals and helper functions into a new interpreter and runs the script in it;
 * readScript then picks up the globals the script left. The interpreter is kept afterwards because
 * the hooks run in it. Rule order matters, since lookups by text list their matches in that order.
 * Their results are cached in wholeMatches_, so a change to rules_ has to clear it. The exit
 * delimiters and leavable flags of nested sections are static, so one definition sees what another
 * recorded.
 */
#include "definitions/languagedefinition.h"


#include "definitions/scriptfunctions.h"
#include "definitions/valuestore.h"
#include "platform/platform.h"
#include "platform/stringhelpers.h"

namespace sorvane {

using LuaBinding::LuaKeyPath;
using LuaBinding::LuaValue;
using LuaBinding::LuaValueList;

std::vector<LuaBinding::LuaCallable> LanguageDefinition::syntaxUserFunctions;
std::map<std::string, std::string> LanguageDefinition::nestedExitDelimiters;
std::map<std::string, bool> LanguageDefinition::leavableSections;

const std::string LanguageDefinition::defaultIdentifierPattern = "[a-zA-Z_]\\w*";
// The hexadecimal branch has to come first: with the decimal one ahead, 0x1F would match as 0
// alone. The suffix letters belong to the decimal branch, so 10UL matches whole.
const std::string LanguageDefinition::defaultNumberPattern =
    "(?:0x|0X)[0-9a-fA-F]+|\\d*[\\.]?\\d+(?:[eE][\\-\\+]\\d+)?[lLuU]*";
const std::string LanguageDefinition::defaultEscapePattern =
    "\\\\u[[:xdigit:]]{4}|\\\\\\d{3}|\\\\x[[:xdigit:]]{2}|\\\\[ntvbrfa\\\\\\?'\"]";

namespace {

struct NamedNumber {
    const char* name;
    int value;
};

// Names under which setScriptGlobals hands the DefinitionState numbers to scripts; a new state
// needs a row here before a script can use its name.
const NamedNumber stateGlobals[] = {
    {"SV_STANDARD", SV_STANDARD},
    {"SV_STRING", SV_STRING},
    {"SV_NUMBER", SV_NUMBER},
    {"SV_LINE_COMMENT", SV_LINE_COMMENT},
    {"SV_BLOCK_COMMENT", SV_BLOCK_COMMENT},
    {"SV_ESC_SEQ", SV_ESC_SEQ},
    {"SV_PREPROC", SV_PREPROC},
    {"SV_PREPROC_STRING", SV_PREPROC_STRING},
    {"SV_LINENUMBER", SV_LINENUMBER},
    {"SV_OPERATOR", SV_OPERATOR},
    {"SV_INTERPOLATION", SV_INTERPOLATION},
    {"SV_KEYWORD", SV_KEYWORD},
    {"SV_STRING_END", SV_STRING_END},
    {"SV_LINE_COMMENT_END", SV_LINE_COMMENT_END},
    {"SV_BLOCK_COMMENT_END", SV_BLOCK_COMMENT_END},
    {"SV_ESC_SEQ_END", SV_ESC_SEQ_END},
    {"SV_PREPROC_END", SV_PREPROC_END},
    {"SV_OPERATOR_END", SV_OPERATOR_END},
    {"SV_INTERPOLATION_END", SV_INTERPOLATION_END},
    {"SV_KEYWORD_END", SV_KEYWORD_END},
    {"SV_IDENTIFIER_BEGIN", SV_IDENTIFIER_BEGIN},
    {"SV_IDENTIFIER_END", SV_IDENTIFIER_END},
    {"SV_EMBEDDED_CODE_BEGIN", SV_EMBEDDED_CODE_BEGIN},
    {"SV_EMBEDDED_CODE_END", SV_EMBEDDED_CODE_END},
    {"SV_UNKNOWN", SV_UNKNOWN},
    {"SV_REJECT", SV_REJECT},
};

// SV_OUTPUT carries the caller's outputType unchanged, so a script that compares it with these
// names relies on the caller using the same numbering.
const NamedNumber formatGlobals[] = {
    {"SV_FORMAT_HTML", 0},     {"SV_FORMAT_XHTML", 1},  {"SV_FORMAT_TEX", 2},
    {"SV_FORMAT_LATEX", 3},    {"SV_FORMAT_RTF", 4},    {"SV_FORMAT_ANSI", 5},
    {"SV_FORMAT_XTERM256", 6}, {"SV_FORMAT_TRUECOLOR", 7}, {"SV_FORMAT_SVG", 8},
    {"SV_FORMAT_BBCODE", 9},   {"SV_FORMAT_PANGO", 10}, {"SV_FORMAT_ODT", 11},
};

// The path up to and including its last separator; "" without one.
std::string directoryOf(const std::string& path) {
    // Keeping the separator lets a file name be appended directly: with '/' as separator,
    // langs/c.lang gives langs/.
    const std::string::size_type cut = path.rfind(kPathSeparator);
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The variable read as a string, stripped of leading and trailing spaces.
std::string strippedText(const LuaKeyPath& variable) {
    return stripBlanks(variable.read().toString());
}

// The variable read as an int; `fallback` when it is nil.
int intOr(const LuaKeyPath& variable, int fallback) {
    const LuaValue value = variable.read();
    return value.isNil() ? fallback : value.toInt();
}

bool isNil(const LuaKeyPath& variable) {
    return variable.read().isNil();
}

}  // namespace

bool readOptionalFlag(LuaBinding::LuaKeyPath variable) {
    const LuaValue value = variable.read();
    return value.isNil() ? false : value.toBool();
}

LanguageDefinition::LanguageDefinition() {
    registerLiveDefinition(this);
}

LanguageDefinition::~LanguageDefinition() {
    unregisterLiveDefinition(this);
    rules_.clear();
    // The hooks came from luaState_, so they go before it. Implicit destruction would reverse
    // this, since luaState_ is declared last and members are destroyed from the last to the first.
    onStateChange_.reset();
    decorate_.reset();
    decorateLineBegin_.reset();
    decorateLineEnd_.reset();
    luaState_.reset();
    // The list is static: the end of one definition also takes the plug-in functions from those
    // loaded later, until it is filled again.
    syntaxUserFunctions.clear();
}

// Has to run before the script: Identifiers and Digits are set here and read back by readScript,
// so a script that does not assign them keeps the defaults, and one that does replaces them.
void LanguageDefinition::setScriptGlobals(LuaBinding::LuaState& state,
                                          const std::string& definitionPath,
                                          const std::string& pluginParam, int outputType) {
    state["SV_LANG_DIR"] = LuaValue(directoryOf(definitionPath));
    state["SV_PLUGIN_PARAM"] = LuaValue(pluginParam);
    state["SV_OUTPUT"] = LuaValue(outputType);
    state["Identifiers"] = LuaValue(defaultIdentifierPattern);
    state["Digits"] = LuaValue(defaultNumberPattern);
    for (const NamedNumber& global : stateGlobals)
        state[global.name] = LuaValue(global.value);
    for (const NamedNumber& global : formatGlobals)
        state[global.name] = LuaValue(global.value);
    state["IgnoreCase"] = LuaValue(false);
    state["EnableIndentation"] = LuaValue(false);
    state["DisableSorvaneing"] = LuaValue(false);
}

int LanguageDefinition::load(const std::string& path, const std::string& pluginParam,
                             int outputType) {
    definitionPath_ = path;
    colouringDisabled_ = false;
    if (!pathExists(path))
        return kLoadNoFile;
    try {
        luaState_.reset();
        luaState_ = std::make_unique<LuaBinding::LuaState>(true);
        LuaBinding::LuaState& lua = *luaState_;
        setScriptGlobals(lua, path, pluginParam, outputType);

        lua.registerFunction("AddKeyword", &AddKeyword);
        lua.registerFunction("RemoveKeyword", &RemoveKeyword);
        lua.registerFunction("AddPersistentState", &AddPersistentState);
        lua.registerFunction("OverrideParam", &OverrideParam);
        lua.registerFunction("StoreValue", &StoreValue);
        // The data block is made from the bytes of the pointer, not of the object, hence the
        // address of self and its size.
        LanguageDefinition* self = this;
        LuaBinding::LuaDataBlock instance(&self, sizeof self);
        lua["SV_SRInstance"] = LuaValue(instance);
        bindDefinitionInterpreter(this, lua.handle());

        lua.runChunk(false, path);
        readScript();
    } catch (const boost::xpressive::regex_error& error) {
        // What was read before the failing rule stays in the object, so only kLoadOk means a
        // complete definition.
        regexErrorText_ = error.what();
        return kLoadRegexError;
    } catch (const LuaBinding::LuaError& error) {
        luaErrorText_ = error.what();
        return kLoadLuaError;
    }
    return kLoadOk;
}

// Adds at the end and drops the cached ids, which would miss the new rule for texts looked up
// before.
void LanguageDefinition::appendRule(std::unique_ptr<RegexRule> rule) {
    rules_.push_back(std::move(rule));
    wholeMatches_.clear();
}

// Reads the globals the script left behind (everything after running it).
void LanguageDefinition::readScript() {
    LuaBinding::LuaState& lua = *luaState_;

    description_ = lua["Description"].read().toString();

    if (!isNil(lua["Categories"])) {
        const LuaBinding::LuaValueMap categories = lua["Categories"].read().toTable();
        for (const auto& entry : categories) {
            if (!categories_.empty())
                categories_ += ",";
            categories_ += entry.second.toString();
        }
    }

    // Plug-in functions run before the globals are read, so their changes count.
    for (std::size_t i = 0; i < syntaxUserFunctions.size(); ++i) {
        // The index and the copy keep the loop usable if the vector changes during the call.
        // Description and Categories were read above, so a plug-in function that alters them has
        // no effect on description_ and categories_.
        const LuaBinding::LuaCallable function = syntaxUserFunctions[i];
        lua.invoke(function, LuaValueList{LuaValue(description_)}, "syntax user function");
    }

    // Only the globals read below are converted: others may hold tables
    // that refer to themselves.
    auto present = [&lua](const char* name) { return !isNil(lua[name]); };

    ignoreCase_ = readOptionalFlag(lua["IgnoreCase"]);
    indentationEnabled_ = readOptionalFlag(lua["EnableIndentation"]);
    colouringDisabled_ = readOptionalFlag(lua["DisableSorvaneing"]);

    // Keywords: required; lists and expressions, classes by first appearance.
    const LuaKeyPath keywordsVar = lua["Keywords"];
    int lastClass = 0;
    for (int i = 1;; ++i) {
        const LuaKeyPath entry = keywordsVar[LuaValue(i)];
        if (isNil(entry))
            break;
        // An Id outside the range raises a LuaError, which load reports as kLoadLuaError.
        const int id = entry[LuaValue("Id")].read().toInt();
        // Class names are "kw" and one letter; they go into markup unescaped.
        if (id < 1 || id > kMaxKeywordClass)
            throw LuaBinding::LuaError("Keywords entry " + std::to_string(i) + ": Id " +
                                       std::to_string(id) + " is outside 1 to " +
                                       std::to_string(kMaxKeywordClass));
        // Ids 3, 1, 3 give kwc index 1, kwa index 2, then index 1 again: the index follows first
        // appearance, not the Id.
        const int classIndex = classIndexFor(id, "kw");
        lastClass = classIndex;
        const LuaKeyPath list = entry[LuaValue("List")];
        // List takes precedence: an entry with both has its Regex ignored, and one with neither
        // only claims its class name.
        if (!isNil(list)) {
            for (int j = 1;; ++j) {
                const LuaValue item = list[LuaValue(j)].read();
                if (item.isNil())
                    break;
                insertKeyword(classIndex, item.toString());
            }
        } else if (!isNil(entry[LuaValue("Regex")])) {
            const std::string pattern = strippedText(entry[LuaValue("Regex")]);
            // An absent Group becomes -1, which keeps it apart from an explicit 0.
            const int group = intOr(entry[LuaValue("Group")], -1);
            const int priority = intOr(entry[LuaValue("Priority")], 0);
            int line = 0;
            std::string file;
            const LuaKeyPath constraints = entry[LuaValue("Constraints")];
            if (!isNil(constraints)) {
                line = intOr(constraints[LuaValue("Line")], 0);
                const LuaValue fileName = constraints[LuaValue("Filename")].read();
                if (!fileName.isNil())
                    file = fileName.toString();
            }
            appendRule(std::make_unique<RegexRule>(SV_KEYWORD, SV_KEYWORD_END, pattern,
                                                   classIndex, group, std::string(), priority,
                                                   line, file));
        }
    }
    // For Ids 3, 1, 3 this is 1 although two classes exist, because the last entry reuses an
    // earlier class.
    keywordClassCount_ = lastClass;

    if (present("KeywordFormatHints")) {
        const LuaKeyPath hints = lua["KeywordFormatHints"];
        for (int i = 1;; ++i) {
            const LuaValue entry = hints[LuaValue(i)].read();
            if (entry.isNil())
                break;
            // Packs the Id and three three-way choices into one number: true adds the first value,
            // false the second, absent neither. Id 2 with Bold true and Italic false gives 2 + 128
            // + 2048 = 2178. The Id has to stay below 128, or it runs into the Bold bit.
            int hint = entry[LuaValue("Id")].toInt();
            const LuaValue& bold = entry[LuaValue("Bold")];
            if (!bold.isNil())
                hint += bold.toBool() ? 128 : 1024;
            const LuaValue& italic = entry[LuaValue("Italic")];
            if (!italic.isNil())
                hint += italic.toBool() ? 256 : 2048;
            const LuaValue& underline = entry[LuaValue("Underline")];
            if (!underline.isNil())
                hint += underline.toBool() ? 512 : 4096;
            keywordFormatHints_.push_back(hint);
        }
    }

    if (present("Comments")) {
        const LuaKeyPath comments = lua["Comments"];
        for (int i = 1;; ++i) {
            const LuaKeyPath entry = comments[LuaValue(i)];
            if (isNil(entry))
                break;
            const LuaKeyPath delimiter = entry[LuaValue("Delimiter")];
            if (entry[LuaValue("Block")].read().toBool()) {
                // One flag serves the whole definition, so among several block entries the last
                // with a Nested field decides; without any it stays true.
                const LuaKeyPath nested = entry[LuaValue("Nested")];
                if (!isNil(nested))
                    allowNestedComments_ = nested.read().toBool();
                const std::string open = strippedText(delimiter[LuaValue(1)]);
                auto openRule = std::make_unique<RegexRule>(SV_BLOCK_COMMENT, SV_BLOCK_COMMENT_END, open);
                // Taken now because appendRule receives the pointer by move, after which openRule
                // is null.
                const int openId = openRule->ruleId;
                appendRule(std::move(openRule));
                const std::string close = strippedText(delimiter[LuaValue(2)]);
                // The closing rule has the end state as its open state too, so wholeMatchIds finds
                // it when asked for SV_BLOCK_COMMENT_END and not among the openers.
                auto closeRule =
                    std::make_unique<RegexRule>(SV_BLOCK_COMMENT_END, SV_BLOCK_COMMENT_END, close);
                const int closeId = closeRule->ruleId;
                appendRule(std::move(closeRule));
                const bool distinct = open != close;
                delimiterDistinct_[openId] = distinct;
                delimiterDistinct_[closeId] = distinct;
                // Keyed by the closing rule, the direction matchesPairedDelimiter needs: it finds
                // the closing rule from the text and asks which rule it closes.
                delimiterPairs_[closeId] = openId;
            } else {
                appendRule(std::make_unique<RegexRule>(SV_LINE_COMMENT, SV_LINE_COMMENT_END,
                                                       strippedText(delimiter[LuaValue(1)])));
            }
        }
    }

    // No nil test here: setScriptGlobals gave both a default before the script ran.
    const std::string numberText = strippedText(lua["Digits"]);
    const std::string identifierText = strippedText(lua["Identifiers"]);
    appendRule(std::make_unique<RegexRule>(SV_IDENTIFIER_BEGIN, SV_IDENTIFIER_END, identifierText));
    // DefinitionState has no name for 15, so scripts get no global for this end state either.
    appendRule(std::make_unique<RegexRule>(SV_NUMBER, 15, numberText));

    if (present("Strings")) {
        const LuaKeyPath strings = lua["Strings"];
        const LuaValue rawPrefix = strings[LuaValue("RawPrefix")].read();
        if (!rawPrefix.isNil() && !rawPrefix.toString().empty())
            rawStringPrefix_ = rawPrefix.toString()[0];

        const LuaKeyPath delimiter = strings[LuaValue("Delimiter")];
        if (!isNil(delimiter)) {
            // This rule gets no entry in delimiterPairs_, so matchesPairedDelimiter does not count
            // it as closing anything.
            auto rule = std::make_unique<RegexRule>(SV_STRING, SV_STRING_END, strippedText(delimiter));
            delimiterDistinct_[rule->ruleId] = true;
            appendRule(std::move(rule));
        }

        const LuaKeyPath interpolation = strings[LuaValue("Interpolation")];
        if (!isNil(interpolation))
            appendRule(std::make_unique<RegexRule>(SV_INTERPOLATION, SV_INTERPOLATION_END,
                                                   strippedText(interpolation)));

        const LuaKeyPath pairs = strings[LuaValue("DelimiterPairs")];
        if (!isNil(pairs)) {
            for (int i = 1;; ++i) {
                const LuaKeyPath entry = pairs[LuaValue(i)];
                if (isNil(entry))
                    break;
                auto openRule = std::make_unique<RegexRule>(SV_STRING, SV_STRING_END,
                                                            strippedText(entry[LuaValue("Open")]));
                const int openId = openRule->ruleId;
                appendRule(std::move(openRule));
                auto closeRule = std::make_unique<RegexRule>(SV_STRING_END, SV_STRING_END,
                                                             strippedText(entry[LuaValue("Close")]));
                const int closeId = closeRule->ruleId;
                appendRule(std::move(closeRule));
                delimiterPairs_[closeId] = openId;
                // Only an explicit Raw makes an entry, so rawStringPairs_ tells an unset choice
                // from a false one.
                const LuaValue raw = entry[LuaValue("Raw")].read();
                if (!raw.isNil())
                    rawStringPairs_[openId] = raw.toBool();
            }
        }

        assertEqualLength_ = readOptionalFlag(strings[LuaValue("AssertEqualLength")]);

        const LuaValue escape = strings[LuaValue("Escape")].read();
        // The default applies only inside a Strings table; a definition without one gets no escape
        // rule.
        const std::string escapeText = escape.isNil() ? defaultEscapePattern : escape.toString();
        appendRule(std::make_unique<RegexRule>(SV_ESC_SEQ, SV_ESC_SEQ_END, stripBlanks(escapeText)));
    }

    if (present("PreProcessor")) {
        const LuaKeyPath preprocessor = lua["PreProcessor"];
        appendRule(std::make_unique<RegexRule>(SV_PREPROC, SV_PREPROC_END,
                                               strippedText(preprocessor[LuaValue("Prefix")])));
        const LuaValue continuation = preprocessor[LuaValue("Continuation")].read();
        if (!continuation.isNil() && !continuation.toString().empty())
            continuationChar_ = continuation.toString()[0];
    }

    if (present("Operators"))
        appendRule(std::make_unique<RegexRule>(SV_OPERATOR, SV_OPERATOR_END, strippedText(lua["Operators"])));

    if (present("NestedSections")) {
        const LuaKeyPath sections = lua["NestedSections"];
        for (int i = 1;; ++i) {
            const LuaKeyPath entry = sections[LuaValue(i)];
            if (isNil(entry))
                break;
            const std::string lang = entry[LuaValue("Lang")].read().toString();
            const LuaKeyPath delimiter = entry[LuaValue("Delimiter")];
            const std::string open = strippedText(delimiter[LuaValue(1)]);
            // Inserted ahead of the rules read so far, so of two sections the later one comes
            // first. This bypasses appendRule, hence the separate clearing of wholeMatches_.
            rules_.insert(rules_.begin(),
                          std::make_unique<RegexRule>(SV_EMBEDDED_CODE_BEGIN, SV_EMBEDDED_CODE_BEGIN,
                                                      open, 0, -1, lang));
            wholeMatches_.clear();
            const std::string close = strippedText(delimiter[LuaValue(2)]);
            // The nested file lies beside this one: with '/' as separator, Lang css in
            // langs/html.lang is recorded under langs/css.lang. Both maps hold one value per path,
            // and a later section for the same path replaces it.
            const std::string nestedPath = nestedDefinitionPath(lang);
            nestedExitDelimiters[nestedPath] = close;
            const LuaValue sealed = entry[LuaValue("Sealed")].read();
            leavableSections[nestedPath] = sealed.isNil() ? true : !sealed.toBool();
        }
        // nestedSectionLeavable answers false for an unknown path, so the host needs its own
        // entry.
        leavableSections[definitionPath_] = true;
    }

    if (present("HeaderInjection"))
        headerInjection_ += lua["HeaderInjection"].read().toString();
    if (present("FooterInjection"))
        footerInjection_ += lua["FooterInjection"].read().toString();
    if (present("EncodingHint"))
        encodingHint_ = lua["EncodingHint"].read().toString();

    // Pairs a global's name with the address of the member that owns the hook, so that one loop
    // fills them; a name the script leaves out keeps its member null.
    struct Hook {
        const char* name;
        std::unique_ptr<LuaBinding::LuaCallable>* member;
    };
    const Hook hooks[] = {
        {"OnStateChange", &onStateChange_},
        {"Decorate", &decorate_},
        {"DecorateLineBegin", &decorateLineBegin_},
        {"DecorateLineEnd", &decorateLineEnd_},
    };
    for (const Hook& hook : hooks) {
        if (present(hook.name))
            *hook.member = std::make_unique<LuaBinding::LuaCallable>(lua[hook.name].read().toCallable());
    }
}

// Scans the names in order of creation and returns position + 1, as 0 means no keyword. Ids 1 and
// 3 with prefix kw give kwa and kwc. Names must not be removed or reordered, because rules and
// keywords store the index.
int LanguageDefinition::classIndexFor(int id, const std::string& prefix) {
    // Unsigned arithmetic: an out-of-range id wraps instead of overflowing.
    const std::string name = prefix + static_cast<char>(96u + static_cast<unsigned>(id));
    for (std::size_t i = 0; i < keywordClassNames_.size(); ++i) {
        if (keywordClassNames_[i] == name)
            return static_cast<int>(i + 1);
    }
    keywordClassNames_.push_back(name);
    return static_cast<int>(keywordClassNames_.size());
}

int LanguageDefinition::keywordClassOf(const std::string& keyword) const {
    // Looks in the hashed index, not in keywords_, so both must hold the same words. ignoreCase_
    // has no influence here; folding the case is up to the caller.
    return keywordIndex_.find(keyword);
}

std::string LanguageDefinition::nestedDefinitionPath(const std::string& langName) const {
    return directoryOf(definitionPath_) + langName + ".lang";
}

bool LanguageDefinition::nestedSectionLeavable(const std::string& path) {
    // Uses find because operator[] would create an entry for a path merely asked about.
    auto it = leavableSections.find(path);
    return it != leavableSections.end() && it->second;
}

// Gives this definition the rule that ends a nested section, built from the delimiter a
// NestedSections entry recorded under nestedPath, possibly while another definition object was
// loading.
void LanguageDefinition::addNestedExitRule(const std::string& nestedPath) {
    if (nestedPath.empty())
        return;
    auto it = nestedExitDelimiters.find(nestedPath);
    if (it == nestedExitDelimiters.end())
        return;
    const std::string pattern = stripBlanks(it->second);
    // One exit rule per pattern, however often the section is entered.
    for (const auto& rule : rules_) {
        if (rule->openState == SV_EMBEDDED_CODE_END && rule->pattern == pattern)
            return;
    }
    rules_.insert(rules_.begin(),
                  std::make_unique<RegexRule>(SV_EMBEDDED_CODE_END, SV_EMBEDDED_CODE_END, pattern));
    wholeMatches_.clear();
}

// Answers from the cache or tests the rules of that state in order; an empty result is cached too.
// The reference lasts only until the cache is next cleared, which a later call may do. Although
// const, this writes wholeMatches_, so concurrent calls on one definition need a lock.
const std::vector<int>& LanguageDefinition::wholeMatchIds(const std::string& text,
                                                          int state) const {
    // The zero byte ends the number: without it, state 1 with text 4x and state 14 with text x
    // would share the key 14x.
    std::string key = std::to_string(state);
    key += '\0';
    key += text;
    auto found = wholeMatches_.find(key);
    if (found != wholeMatches_.end())
        return found->second;
    // Delimiter texts repeat; the bound only matters for texts that do not.
    if (wholeMatches_.size() >= 4096)
        wholeMatches_.clear();
    std::vector<int> ids;
    for (const auto& rule : rules_) {
        if (rule->openState == state && rule->matchesWhole(text))
            ids.push_back(rule->ruleId);
    }
    return wholeMatches_.emplace(std::move(key), std::move(ids)).first->second;
}

int LanguageDefinition::matchingDelimiterId(const std::string& text, int state) const {
    const std::vector<int>& ids = wholeMatchIds(text, state);
    return ids.empty() ? 0 : ids.front();
}

// Checks the matches beyond the first, since several closing rules may fit one text. If closers 8
// and 10 belong to openers 7 and 9 and both match, asking for opener 9 passes over 8 and succeeds
// at 10.
bool LanguageDefinition::matchesPairedDelimiter(const std::string& text, int state,
                                                int openRuleId) const {
    // A rule without a pair closes nothing (0 is no rule id).
    for (int id : wholeMatchIds(text, state)) {
        auto it = delimiterPairs_.find(id);
        if (it != delimiterPairs_.end() && it->second == openRuleId)
            return true;
    }
    return false;
}

}  // namespace sorvane
