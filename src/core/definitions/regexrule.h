// One compiled rule of a language definition.
#ifndef SORVANE_DEFINITIONS_REGEXRULE_H
#define SORVANE_DEFINITIONS_REGEXRULE_H

#include <optional>
#include <string>

#include <boost/xpressive/xpressive.hpp>

#include "definitions/leadbytes.h"
#include "definitions/simplepattern.h"

namespace sorvane {

/// A rule record: the state it is tried in, the state it produces, its
/// compiled expression and the limits on where it applies. Owned by the rule
/// list of a LanguageDefinition; not copyable.
class RegexRule {
public:
    /// Stores the fields, takes the next rule id and compiles the pattern
    /// (default syntax, no flags). Throws boost::xpressive::regex_error when the
    /// pattern does not compile; no rule then exists and liveCount is unchanged.
    RegexRule(int openState, int endState, const std::string& pattern,
              int keywordClass = 0, int captureGroup = -1,
              const std::string& languageName = std::string(), int priority = 0,
              int constraintLine = 0, const std::string& constraintFile = std::string());
    ~RegexRule();

    RegexRule(const RegexRule&) = delete;
    RegexRule& operator=(const RegexRule&) = delete;

    /// True when the expression matches the whole text (not a search).
    bool matchesWhole(const std::string& text) const;

    int openState;                       // state in which the rule is tried
    int endState;                        // state the token ends in or closes
    boost::xpressive::sregex regex;      // the compiled expression
    int keywordClass;                    // class index of a keyword expression, else 0
    int captureGroup;                    // group forming the token; -1 = not given
    std::string languageName;            // Lang of a nested-section rule, else empty
    std::string pattern;                 // the expression text as compiled
    int ruleId;                          // unique in the process, 1 and up; 0 means no rule
    int priority;                        // Priority of a keyword expression, else 0
    int constraintLine;                  // the one line the rule applies on; 0 = every line
    std::string constraintFile;          // the one input path it applies to; empty = every input
    LeadBytes leadBytes;                 // where a match of the expression can start
    std::optional<SimplePattern> simple; // the expression when it needs no engine to match

    /// Number of rules alive in the process.
    static int liveCount;
    /// Id the next rule gets; starts at 1 and only grows.
    static int nextRuleId;
};

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_REGEXRULE_H
