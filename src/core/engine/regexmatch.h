// One recorded rule match of the line being scanned, and the match table
// that holds the matches of that line by column.
#ifndef SORVANE_ENGINE_REGEXMATCH_H
#define SORVANE_ENGINE_REGEXMATCH_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/largebuffer.h"

namespace sorvane {

class RegexRule;

// A rule match that starts at some column of the current line.
struct RegexMatch {
  std::uint32_t length = 0;  // bytes of the match (0 for an unmatched group)
  std::uint32_t rule = 0;    // 1 + index of the rule in the table's rule list; 0 = none
};

// Matches of the current line keyed by their 1-based start column (0 holds
// the matches of groups that took no part). One slot of eight bytes per
// column, kept from line to line: a line allocates nothing once the table
// has grown to the longest line (whose slots sit in huge pages where the
// system offers them).
class MatchTable {
 public:
  // Empties the table for a line of lineLength bytes whose matches come from
  // rules (the list of the definition, in order; it must outlive the lookups).
  void reset(std::size_t lineLength, const std::vector<const RegexRule*>& rules);
  // True when the table holds no entry.
  bool empty() const { return count_ == 0; }
  // Number of entries.
  std::size_t size() const { return count_; }
  // The entry at the column; null when there is none.
  const RegexMatch* find(long long column) const {
    if (column < 0 || static_cast<unsigned long long>(column) >= columns_)
      return nullptr;
    const RegexMatch& slot = slotArray()[static_cast<std::size_t>(column)];
    return slot.rule == 0 ? nullptr : &slot;
  }
  // The rule of an entry.
  const RegexRule& ruleOf(const RegexMatch& entry) const { return *rules_[entry.rule - 1]; }
  // Records a match of the rule with that index at the column: at one column
  // the longest match wins, among equal lengths the rule listed first (and a
  // rule's earlier match). Columns beyond the line are dropped.
  void record(std::size_t column, std::uint32_t length, std::uint32_t ruleIndex) {
    if (column >= columns_)
      return;
    RegexMatch& slot = slotArray()[column];
    if (slot.rule == 0) {
      ++count_;
    } else if (length < slot.length || (length == slot.length && ruleIndex + 1 >= slot.rule)) {
      return;
    }
    slot.length = length;
    slot.rule = ruleIndex + 1;
  }

 private:
  RegexMatch* slotArray() const { return static_cast<RegexMatch*>(slots_.data()); }

  LargeBuffer slots_;        // the slots of the longest line so far
  std::size_t columns_ = 0;  // slots in use: line length + 2
  std::size_t count_ = 0;
  std::vector<const RegexRule*> rules_;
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
  // Makes the table of key current; true when it must be built (reset and
  // filled by the caller), false when it already holds the line's matches.
  bool select(const MatchTableKey& key);
  // Number of tables built so far.
  unsigned long long buildCount() const { return builds_; }
  // Reads of the current table.
  bool empty() const { return current().empty(); }
  std::size_t size() const { return current().size(); }
  const RegexMatch* find(long long column) const { return current().find(column); }
  const RegexRule& ruleOf(const RegexMatch& entry) const { return current().ruleOf(entry); }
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
