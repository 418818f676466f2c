// Rule matching per line and the token scanner of CodeGenerator: the match
// table of the current line, scanToken, and the switches into and out of
// embedded languages.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/xpressive/xpressive.hpp>

#include "engine/codegenerator.h"
#include "engine/regexmatch.h"
#include "engine/stringhelpers.h"

namespace sorvane {

namespace xp = boost::xpressive;

// ---- MatchTable ----

void MatchTable::reset(std::size_t lineLength, const std::vector<const RegexRule*>& rules) {
  // Column 0 for unmatched groups, 1 .. length + 1 for matches (an empty
  // group may sit just behind the last byte).
  columns_ = lineLength + 2;
  if (slots_.size() < columns_)
    slots_.resize(columns_);
  std::fill(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(columns_), RegexMatch());
  count_ = 0;
  rules_ = rules;
}

void MatchTable::clear() {
  std::fill(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(columns_), RegexMatch());
  columns_ = 0;
  count_ = 0;
  rules_.clear();
}

namespace {

using LineIter = std::string::const_iterator;
using MatchState = xp::detail::match_state<LineIter>;
using Access = xp::detail::core_access<LineIter>;
using RegexImpl = xp::detail::regex_impl<LineIter>;

// Where the rules of a line are tried: for every byte the rules whose match
// can start with it, so that a column costs only the rules that may match
// there. Built once per set of rules in use and kept.
struct ScanPlan {
  std::vector<int> key;                    // ids of the rules in use, in order
  std::vector<std::uint32_t> ruleIndex;    // their indices in the rule list
  std::vector<const RegexImpl*> impls;     // their compiled expressions
  // For every byte (256: the line end) the rules whose match may start with it.
  struct Candidates {
    std::uint32_t offsets[258] = {};
    std::vector<std::uint16_t> positions;  // indices into the rules in use
  };
  // Rules are tried in groups that end with a rule of non-zero priority.
  struct Segment {
    std::size_t first = 0, last = 0;       // range of rules in use
    Candidates anywhere;                   // tried at every column
    Candidates afterNonWord;               // only where no ASCII word byte comes before
    std::vector<std::uint16_t> lineStart;  // only where "^" may hold
  };
  std::vector<Segment> segments;
};

// A rule's search over the current line: successive non-overlapping
// matches from the line start, each search beginning where the previous
// match ended, and no empty match at the place of an empty one.
struct RuleCursor {
  xp::smatch what;
  std::optional<MatchState> state;
  std::size_t next = 0;   // the search goes on from this offset
  bool done = false;      // no further match on this line
  bool started = false;   // state set up for this line
};

// Per-thread scratch storage: plans of the rule sets seen last and one
// cursor per rule in use.
struct Scratch {
  std::vector<std::unique_ptr<ScanPlan>> plans;  // most recent first
  std::vector<std::unique_ptr<RuleCursor>> cursors;
  std::vector<int> key;
  std::vector<std::uint32_t> ruleIndex;
  std::vector<const RegexRule*> ruleList;
};

Scratch& scratch() {
  thread_local Scratch data;
  return data;
}

// Packs per-byte lists into one table.
void fillCandidates(ScanPlan::Candidates& table, const std::vector<std::vector<std::uint16_t>>& lists) {
  for (std::size_t b = 0; b < 257; ++b) {
    table.offsets[b] = static_cast<std::uint32_t>(table.positions.size());
    table.positions.insert(table.positions.end(), lists[b].begin(), lists[b].end());
  }
  table.offsets[257] = static_cast<std::uint32_t>(table.positions.size());
}

// Builds the candidate lists for the rules in use.
std::unique_ptr<ScanPlan> makePlan(const std::vector<int>& key,
                                   const std::vector<std::uint32_t>& ruleIndex,
                                   const std::vector<const RegexRule*>& rules) {
  auto plan = std::make_unique<ScanPlan>();
  plan->key = key;
  plan->ruleIndex = ruleIndex;
  for (std::uint32_t index : ruleIndex)
    plan->impls.push_back(Access::get_regex_impl(rules[index]->regex).get());
  std::size_t first = 0;
  while (first < ruleIndex.size()) {
    std::size_t last = first;
    while (last + 1 < ruleIndex.size() && rules[ruleIndex[last]]->priority == 0)
      ++last;
    ScanPlan::Segment segment;
    segment.first = first;
    segment.last = last;
    std::vector<std::vector<std::uint16_t>> anywhere(257), afterNonWord(257);
    for (std::size_t k = first; k <= last; ++k) {
      const LeadBytes& lead = rules[ruleIndex[k]]->leadBytes;
      const auto position = static_cast<std::uint16_t>(k);
      if (lead.anyPosition) {
        for (auto& list : anywhere)
          list.push_back(position);
      } else if (lead.lineStart) {
        segment.lineStart.push_back(position);
      } else {
        auto& lists = lead.wordStart ? afterNonWord : anywhere;
        for (std::size_t b = 0; b < 256; ++b)
          if (lead.bytes.test(b))
            lists[b].push_back(position);
      }
    }
    fillCandidates(segment.anywhere, anywhere);
    fillCandidates(segment.afterNonWord, afterNonWord);
    plan->segments.push_back(std::move(segment));
    first = last + 1;
  }
  return plan;
}

// The plan for the rules in use, from the kept ones when it was seen before.
const ScanPlan& planFor(Scratch& data) {
  auto& plans = data.plans;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    if (plans[i]->key == data.key) {
      if (i != 0)
        std::rotate(plans.begin(), plans.begin() + static_cast<std::ptrdiff_t>(i),
                    plans.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return *plans.front();
    }
  }
  constexpr std::size_t keptPlans = 8;
  if (plans.size() == keptPlans)
    plans.pop_back();
  plans.insert(plans.begin(), makePlan(data.key, data.ruleIndex, data.ruleList));
  return *plans.front();
}

// Readies the state for the next search after a match: every sub-match
// unmatched again, as a new search would find them.
void clearSubMatches(MatchState& state, const RegexImpl& impl) {
  auto* first = state.sub_matches_ - impl.hidden_mark_count_;
  std::fill(first, state.sub_matches_ + state.mark_count_,
            xp::detail::sub_match_impl<LineIter>(state.begin_));
}

// Where "^" may hold: the line start, or after a control or non-ASCII byte
// (the library's line separators are among them).
bool mayStartLine(const std::string& line, std::size_t offset) {
  if (offset == 0)
    return true;
  const auto before = static_cast<unsigned char>(line[offset - 1]);
  return before < 0x20 || before >= 0x7f;
}

bool isBlankOrTab(unsigned char c) { return c == ' ' || c == '\t'; }

// Letters, digits and "_" of ASCII: word bytes whatever the locale.
bool isAsciiWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// ---- matching a line ----

void CodeGenerator::findRegexMatches(const std::string& lineText, int excludedState) {
  Scratch& data = scratch();
  data.key.clear();
  data.ruleIndex.clear();
  data.ruleList.clear();
  if (!currentSyntax) {
    regexMatches.reset(lineText.size(), data.ruleList);
    return;
  }
  const auto& rules = currentSyntax->rules();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const RegexRule& rule = *rules[i];
    data.ruleList.push_back(&rule);
    if (rule.openState == excludedState)
      continue;
    if (rule.constraintLine != 0 && static_cast<std::uint32_t>(rule.constraintLine) != lineNumber)
      continue;
    if (!rule.constraintFile.empty() && rule.constraintFile != inFile)
      continue;
    if (rule.regex.regex_id() == 0)
      continue;
    data.key.push_back(rule.ruleId);
    data.ruleIndex.push_back(static_cast<std::uint32_t>(i));
  }
  regexMatches.reset(lineText.size(), data.ruleList);
  if (data.key.empty())
    return;
  const ScanPlan& plan = planFor(data);
  while (data.cursors.size() < plan.ruleIndex.size())
    data.cursors.push_back(std::make_unique<RuleCursor>());

  const LineIter lineBegin = lineText.begin();
  const LineIter lineEnd = lineText.end();
  const std::size_t lineLength = lineText.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(lineText.data());
  bool stopped = false;

  // Records the match the cursor holds; false when the rule ends the line's
  // matching (non-zero priority).
  auto takeMatch = [&](RuleCursor& cursor, const RegexRule& rule, std::uint32_t index) {
    const xp::smatch& m = cursor.what;
    const std::size_t groups = m.size();
    const std::size_t group = rule.captureGroup >= 0 ? static_cast<std::size_t>(rule.captureGroup)
                                                     : groups - 1;
    if (group < groups && m[group].matched)
      regexMatches.record(static_cast<std::size_t>(m[group].first - lineBegin) + 1,
                          static_cast<std::uint32_t>(m[group].length()), index);
    else
      regexMatches.record(0, 0, index);
    return rule.priority == 0;
  };

  // Tries the rule at one offset; on a match the search goes on behind it.
  auto tryAt = [&](std::size_t position, std::size_t offset) {
    RuleCursor& cursor = *data.cursors[position];
    if (cursor.done || cursor.next > offset)
      return;
    const std::uint32_t index = plan.ruleIndex[position];
    const RegexRule& rule = *data.ruleList[index];
    const RegexImpl& impl = *plan.impls[position];
    if (!cursor.started) {
      cursor.started = true;
      if (!cursor.state) {
        cursor.state.emplace(lineBegin, lineEnd, cursor.what, impl, xp::regex_constants::match_default);
      } else {
        MatchState& state = *cursor.state;
        state.begin_ = state.cur_ = state.next_search_ = lineBegin;
        state.end_ = lineEnd;
        state.flags_ = xp::detail::match_flags(xp::regex_constants::match_default);
        state.reset(cursor.what, impl);
      }
    }
    MatchState& state = *cursor.state;
    bool notNull = false;
    for (;;) {
      state.cur_ = lineBegin + static_cast<std::ptrdiff_t>(offset);
      state.sub_match(0).begin_ = state.cur_;
      state.flags_.match_not_null_ = notNull;
      if (!Access::match(rule.regex, state)) {
        // After an empty match the search goes on at the next byte.
        if (notNull)
          cursor.next = offset + 1;
        return;
      }
      const std::size_t end = static_cast<std::size_t>(cursor.what[0].second - lineBegin);
      if (!takeMatch(cursor, rule, index)) {
        cursor.done = true;
        stopped = true;
        return;
      }
      clearSubMatches(state, impl);
      if (end != offset) {
        cursor.next = end;
        return;
      }
      // An empty match: the next one may not be empty at the same place.
      if (offset == lineLength) {
        cursor.done = true;
        return;
      }
      cursor.next = offset;
      notNull = true;
    }
  };

  for (const ScanPlan::Segment& segment : plan.segments) {
    for (std::size_t k = segment.first; k <= segment.last; ++k) {
      RuleCursor& cursor = *data.cursors[k];
      cursor.next = 0;
      cursor.done = false;
      cursor.started = false;
    }
    const bool anyAfterNonWord = !segment.afterNonWord.positions.empty();
    for (std::size_t offset = 0; offset <= lineLength; ++offset) {
      const std::size_t byte = offset < lineLength ? bytes[offset] : 256;
      const ScanPlan::Candidates& anywhere = segment.anywhere;
      for (std::uint32_t i = anywhere.offsets[byte], e = anywhere.offsets[byte + 1]; i < e; ++i)
        tryAt(anywhere.positions[i], offset);
      if (anyAfterNonWord && (offset == 0 || !isAsciiWordByte(bytes[offset - 1]))) {
        const ScanPlan::Candidates& table = segment.afterNonWord;
        for (std::uint32_t i = table.offsets[byte], e = table.offsets[byte + 1]; i < e; ++i)
          tryAt(table.positions[i], offset);
      }
      if (!segment.lineStart.empty() && offset < lineLength && mayStartLine(lineText, offset)) {
        for (std::uint16_t position : segment.lineStart)
          if (data.ruleList[plan.ruleIndex[position]]->leadBytes.bytes.test(byte))
            tryAt(position, offset);
      }
    }
    if (stopped)
      break;
  }
}

// ---- scanning one token ----

int CodeGenerator::scanToken(int contextState) {
  unsigned char c;
  if (!tokenBuffer.empty()) {
    // Put back: the buffered token is scanned again from its first byte.
    const std::uint32_t length = static_cast<std::uint32_t>(tokenBuffer.size());
    column = (length <= column) ? column + 1 - length : 1;
    c = static_cast<unsigned char>(tokenBuffer[0]);
  } else {
    c = readChar();
    // readChar leaves the column at 0 only when it fetched a new line or met
    // the end of input; a line feed or NUL byte inside the line's own text
    // is an ordinary character.
    if (column == 0) {
      if (c == 0)
        return INPUT_END;
      ++linesScanned;
      return LINE_END;
    }
  }

  if (isBlankOrTab(c)) {
    tokenBuffer.assign(1, static_cast<char>(c));
    return WHITESPACE;
  }

  if (syntaxTestMode && (c == '^' || c == '<') &&
      (contextState == SV_LINE_COMMENT || contextState == SV_BLOCK_COMMENT)) {
    tokenBuffer.assign(1, static_cast<char>(c));
    return TEST_MARKER;
  }

  // A pending switch into an embedded language takes effect at the first
  // character after the section's start delimiter, or on a later line.
  if (nestedSwitchLine != -1 || nestedSwitchColumn != -1) {
    const bool columnReached =
        nestedSwitchColumn > 0 && column + 1 >= static_cast<std::uint32_t>(nestedSwitchColumn);
    const bool laterLine = nestedSwitchLine != -1 && linesScanned > nestedSwitchArmedAt;
    if (columnReached || laterLine) {
      enterNestedSyntax(nestedSyntaxPath);
      findRegexMatches(line, SV_UNKNOWN);
      nestedSwitchColumn = -1;
      nestedSwitchLine = -1;
    }
  }

  const std::uint32_t startColumn = column;
  for (;;) {
    const std::size_t start = static_cast<std::size_t>(column) - 1;

    // Language-server error range. Ranges shorter than one byte are ignored;
    // longer ones are cut at the line end.
    if (syntaxErrorsLoaded &&
        lspClient.isSyntaxError(static_cast<int>(lineNumber), static_cast<int>(column))) {
      const MarkedRange range =
          lspClient.getSyntaxError(static_cast<int>(lineNumber), static_cast<int>(column));
      if (range.length >= 1 && start < line.size()) {
        const std::size_t length =
            std::min(static_cast<std::size_t>(range.length), line.size() - start);
        tokenBuffer.assign(line, start, length);
        column += static_cast<std::uint32_t>(length) - 1;
        lspErrorText = range.text;
        return SYNTAX_ERROR;
      }
    }

    // Language-server semantic token with a style in the theme.
    if (semanticTokensLoaded &&
        lspClient.isSemanticToken(static_cast<int>(lineNumber), static_cast<int>(column))) {
      const MarkedRange range =
          lspClient.getSemanticToken(static_cast<int>(lineNumber), static_cast<int>(column));
      const int styleIndex = theme.semanticStyleIndex(range.text);
      if (styleIndex != 0 && range.length >= 1 && start < line.size()) {
        const std::size_t length =
            std::min(static_cast<std::size_t>(range.length), line.size() - start);
        tokenBuffer.assign(line, start, length);
        column += static_cast<std::uint32_t>(length) - 1;
        currentKeywordClass = styleIndex + keywordClassOffset;
        return SV_KEYWORD;
      }
    }

    // A recorded match starting here. An empty match takes no character, so
    // the character read is then scanned on its own.
    const RegexMatch* found = regexMatches.empty() ? nullptr : regexMatches.find(column);
    if (!found || found->length == 0 || start >= line.size())
      break;
    const RegexRule& entry = regexMatches.ruleOf(*found);
    const std::size_t length = std::min(static_cast<std::size_t>(found->length), line.size() - start);
    tokenBuffer.assign(line, start, length);
    if (length >= 2)
      column += static_cast<std::uint32_t>(length) - 1;

    if (entry.openState == SV_EMBEDDED_CODE_BEGIN) {
      if (nestedSyntaxPath.empty() || LanguageDefinition::nestedSectionLeavable(nestedSyntaxPath)) {
        nestedSyntaxPath = currentSyntax->nestedDefinitionPath(entry.languageName);
        nestedSwitchColumn = static_cast<int>(column) + 2;
        nestedSwitchLine = static_cast<int>(lineNumber);
        nestedSwitchArmedAt = linesScanned;
      }
      // The delimiter itself is scanned by the host's other rules (the
      // entry is gone after this).
      findRegexMatches(line, SV_EMBEDDED_CODE_BEGIN);
      column = startColumn;
      continue;
    }

    if (entry.openState == SV_IDENTIFIER_BEGIN || entry.openState == SV_KEYWORD) {
      const std::string* key = &tokenBuffer;
      if (currentSyntax->ignoreCase()) {
        caseBuffer.assign(tokenBuffer);
        for (char& ch : caseBuffer)
          ch = asciiToLower(ch);
        key = &caseBuffer;
      }
      const int ruleState = entry.openState;
      const int ruleClass = entry.keywordClass;
      currentKeywordClass = currentSyntax->keywordClassOf(*key);
      int newState = SV_STANDARD;
      if (currentKeywordClass != 0) {
        newState = SV_KEYWORD;
      } else if (ruleState == SV_KEYWORD) {
        currentKeywordClass = ruleClass;
        newState = currentKeywordClass != 0 ? SV_KEYWORD : SV_STANDARD;
      }
      return checkStateChange(newState, contextState);
    }
    const int state = entry.openState;
    return checkStateChange(state, contextState);
  }

  // No token starts here: the character is a token of its own.
  tokenBuffer.assign(1, static_cast<char>(c));
  return SV_STANDARD;
}

// ---- embedded languages ----

bool CodeGenerator::enterNestedSyntax(const std::string& nestedPath) {
  if (nestedSyntaxStack.empty() && currentSyntax)
    nestedSyntaxStack.push_back(currentSyntax->definitionPath());
  if (nestedSyntaxStack.empty() || nestedSyntaxStack.back() != nestedPath)
    nestedSyntaxStack.push_back(nestedPath);
  const int result = loadSyntax(nestedPath, true);
  if (currentSyntax)
    currentSyntax->addNestedExitRule(nestedPath);
  return result == 0;
}

bool CodeGenerator::handleEmbeddedEnd(int state) {
  openKeywordState(1);
  currentState = SV_KEYWORD;
  // One exit leaves one section: the stack is popped once, whatever
  // whitespace follows the delimiter.
  if (state == SV_EMBEDDED_CODE_END) {
    if (!nestedSyntaxStack.empty())
      nestedSyntaxStack.pop_back();
    if (!nestedSyntaxStack.empty())
      loadSyntax(nestedSyntaxStack.back(), true);
    findRegexMatches(line, SV_EMBEDDED_CODE_BEGIN);
  }
  bool ended = false;
  int kind = -1;
  for (;;) {
    emitToken(kind != WHITESPACE, 0);
    kind = scanToken(SV_EMBEDDED_CODE_END);
    if (kind == INPUT_END) {
      ended = true;
      break;
    }
    if (kind == WHITESPACE) {
      handleWhitespace();
      continue;
    }
    if (kind == LINE_END)
      emitLineStart(true);
    break;
  }
  closeState(SV_KEYWORD);
  return ended;
}

void CodeGenerator::leaveEmbeddedSections() {
  if (!nestedSyntaxStack.empty()) {
    const std::string host = nestedSyntaxStack.front();
    nestedSyntaxStack.clear();
    if (!currentSyntax || currentSyntax->definitionPath() != host)
      loadSyntax(host, true);
  }
  nestedSwitchColumn = -1;
  nestedSwitchLine = -1;
}

}  // namespace sorvane
