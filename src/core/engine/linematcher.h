// Runs the rules of a language definition over one line into the line's
// match table.
#ifndef SORVANE_ENGINE_LINEMATCHER_H
#define SORVANE_ENGINE_LINEMATCHER_H

#include <cstdint>
#include <string>
#include <vector>

namespace sorvane {

class MatchTable;
class RegexRule;

/// Records in table (reset for this line and rule list beforehand) the
/// matches of the rules at the indices in active (ascending) of rules:
/// each rule's successive non-overlapping matches from the line start, as
/// the library's iterator finds them, the longest at a column and the rule
/// listed first on a tie; the first match of a rule with non-zero priority
/// ends the line for it and every later rule. Only columns whose first byte
/// can start a match of a rule are tried for it; rules of a simple form are
/// matched without the library.
void matchLine(const std::vector<const RegexRule*>& rules, const std::vector<std::uint32_t>& active,
               const std::string& line, MatchTable& table);

}  // namespace sorvane

#endif  // SORVANE_ENGINE_LINEMATCHER_H
