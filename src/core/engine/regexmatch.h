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

// What a line's match table was computed from, besides the line itself.
struct MatchTableKey {
  const void* definition = nullptr;  // the language definition
  const void* firstRule = nullptr;   // its first rule (exit rules go in front)
  std::size_t ruleCount = 0;
  int excludedState = 0;

  bool operator==(const MatchTableKey& other) const {
    return definition == other.definition && firstRule == other.firstRule &&
           ruleCount == other.ruleCount && excludedState == other.excludedState;
  }
};

// The match tables of the current line, one per key. Switching between
// languages on one line (a section that is entered and left many times)
// then reuses the tables built for that line instead of matching the
// whole line again at every switch.
class MatchTableCache {
 public:
  // Forgets every table: a new line starts.
  void newLine() { used_ = 0; }
  // Makes the table of key current; true when it must be built (it is
  // then empty), false when it already holds the line's matches.
  bool select(const MatchTableKey& key);
  // Number of tables built so far.
  unsigned long long buildCount() const { return builds_; }
  // Reads of the current table.
  bool empty() const { return current().empty(); }
  std::size_t size() const { return current().size(); }
  const RegexMatch* find(long long column) const { return current().find(column); }
  MatchTable& current() { return tables_[current_].table; }
  const MatchTable& current() const { return tables_[current_].table; }

 private:
  struct Slot {
    MatchTableKey key;
    MatchTable table;
    unsigned long long lastUse = 0;
  };
  static constexpr std::size_t kSlots = 6;
  Slot tables_[kSlots];
  std::size_t used_ = 0;     // slots holding a table of the current line
  std::size_t current_ = 0;  // the slot in use
  unsigned long long clock_ = 0;
  unsigned long long builds_ = 0;
};

}  // namespace sorvane

#endif  // SORVANE_ENGINE_REGEXMATCH_H
