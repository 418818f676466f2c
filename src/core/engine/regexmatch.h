// One recorded rule match of the line being scanned, and the match table
// that holds the matches of that line by column.
#ifndef SORVANE_ENGINE_REGEXMATCH_H
#define SORVANE_ENGINE_REGEXMATCH_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace sorvane {

// A rule match that starts at some column of the current line.
struct RegexMatch {
  unsigned length = 0;       // bytes of the match (0 for an unmatched group)
  int state = 0;             // open state of the rule that matched
  int keywordClass = 0;      // keyword class of the rule
  std::string languageName;  // nested language of a nested-section rule, else ""
};

// Matches of the current line keyed by their 1-based start column (0 holds
// the matches of groups that took no part). Lookups and inserts take
// constant time; clearing costs the number of entries, and the storage is
// kept from line to line, so a line allocates nothing once the table has
// grown to the longest line.
class MatchTable {
 public:
  // Removes every entry.
  void clear();
  // True when the table holds no entry.
  bool empty() const { return entries_.empty(); }
  // Number of entries.
  std::size_t size() const { return entries_.size(); }
  // The entry at the column; null when there is none.
  const RegexMatch* find(long long column) const;
  // The entry at the column, created empty (inserted = true) when absent.
  // The reference is valid until the next insert or clear.
  RegexMatch& entryAt(int column, bool& inserted);

 private:
  std::vector<std::size_t> slotOf_;  // column -> index into entries_ + 1; 0 = none
  std::vector<std::pair<int, RegexMatch>> entries_;
};

}  // namespace sorvane

#endif  // SORVANE_ENGINE_REGEXMATCH_H
