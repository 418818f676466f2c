#include "definitions/regexrule.h"

namespace sorvane {

namespace xp = boost::xpressive;

int RegexRule::liveCount = 0;
int RegexRule::nextRuleId = 1;

RegexRule::RegexRule(int openState_, int endState_, const std::string& pattern_,
                     int keywordClass_, int captureGroup_, const std::string& languageName_,
                     int priority_, int constraintLine_, const std::string& constraintFile_)
    : openState(openState_), endState(endState_), keywordClass(keywordClass_),
      captureGroup(captureGroup_), languageName(languageName_), pattern(pattern_),
      ruleId(nextRuleId++), priority(priority_), constraintLine(constraintLine_),
      constraintFile(constraintFile_) {
    regex = xp::sregex::compile(pattern);
    leadBytes = leadBytesOf(pattern);
    simple = SimplePattern::of(pattern);
    // Counted only once the rule exists: a failed compile runs no destructor.
    ++liveCount;
}

RegexRule::~RegexRule() {
    --liveCount;
}

bool RegexRule::matchesWhole(const std::string& text) const {
    if (regex.regex_id() == 0)
        return false;
    // One match object per thread: a fresh one would set up its sub-match
    // storage on every call.
    thread_local xp::smatch what;
    return xp::regex_match(text, what, regex);
}

}  // namespace sorvane
