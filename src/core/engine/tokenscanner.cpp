// Rule matching per line and the token scanner of CodeGenerator: the match
// table of the current line, scanToken, and the switches into and out of
// embedded languages.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/codegenerator.h"
#include "engine/linematcher.h"
#include "engine/regexmatch.h"
#include "platform/stringhelpers.h"

namespace sorvane {

// ---- MatchTable ----

bool MatchTableCache::select(const MatchTableKey& key) {
  ++clock_;
  for (std::size_t i = 0; i < used_; ++i) {
    if (tables_[i].key == key) {
      current_ = i;
      tables_[i].lastUse = clock_;
      return false;
    }
  }
  std::size_t slot = used_;
  if (used_ < kSlots) {
    ++used_;
  } else {
    slot = 0;
    for (std::size_t i = 1; i < kSlots; ++i)
      if (tables_[i].lastUse < tables_[slot].lastUse)
        slot = i;
  }
  ++builds_;
  current_ = slot;
  tables_[slot].key = key;
  tables_[slot].lastUse = clock_;
  return true;
}

void MatchTable::reset(std::size_t lineLength, const std::vector<const RegexRule*>& rules) {
  // Column 0 for unmatched groups, 1 .. length + 1 for matches (an empty
  // group may sit just behind the last byte).
  columns_ = lineLength + 2;
  RegexMatch* slots = static_cast<RegexMatch*>(slots_.reserve(columns_ * sizeof(RegexMatch)));
  std::fill(slots, slots + columns_, RegexMatch());
  count_ = 0;
  rules_ = rules;
}

namespace {

bool isBlankOrTab(unsigned char c) { return c == ' ' || c == '\t'; }

// The buffer holding just c; its storage is kept.
void setSingle(std::string& buffer, unsigned char c) {
  buffer.clear();
  buffer.push_back(static_cast<char>(c));
}

}  // namespace

// ---- matching a line ----

void CodeGenerator::findRegexMatches(const std::string& lineText, int excludedState) {
  regexMatches.newLine();
  matchLine(lineText, excludedState);
}

void CodeGenerator::rematchCurrentLine(int excludedState) { matchLine(line, excludedState); }

void CodeGenerator::matchLine(const std::string& lineText, int excludedState) {
  MatchTableKey key;
  key.excludedState = excludedState;
  if (currentSyntax) {
    key.definition = currentSyntax;
    key.ruleCount = currentSyntax->rules().size();
    key.firstRule = key.ruleCount != 0 ? currentSyntax->rules().front().get() : nullptr;
  }
  if (!regexMatches.select(key))
    return;
  // The rule lists of the last definition and excluded state, kept while
  // they stay the same: rebuilt for another definition (told by the ids of
  // its first and last rule, which never repeat) or state, and for every
  // line when a rule applies on one line or to one file only.
  struct RuleLists {
    MatchTableKey key;
    int firstId = 0, lastId = 0;
    bool perLine = true;
    std::vector<const RegexRule*> rules;
    std::vector<std::uint32_t> active;
  };
  thread_local RuleLists lists;
  const int firstId = key.ruleCount != 0 ? currentSyntax->rules().front()->ruleId : 0;
  const int lastId = key.ruleCount != 0 ? currentSyntax->rules().back()->ruleId : 0;
  if (lists.perLine || !(lists.key == key) || lists.firstId != firstId || lists.lastId != lastId) {
    lists.key = key;
    lists.firstId = firstId;
    lists.lastId = lastId;
    lists.perLine = false;
    lists.rules.clear();
    lists.active.clear();
    if (currentSyntax) {
      const auto& rules = currentSyntax->rules();
      for (std::size_t i = 0; i < rules.size(); ++i) {
        const RegexRule& rule = *rules[i];
        lists.rules.push_back(&rule);
        if (rule.constraintLine != 0 || !rule.constraintFile.empty())
          lists.perLine = true;
        if (rule.openState == excludedState)
          continue;
        if (rule.constraintLine != 0 && static_cast<std::uint32_t>(rule.constraintLine) != lineNumber)
          continue;
        if (!rule.constraintFile.empty() && rule.constraintFile != inFile)
          continue;
        if (rule.regex.regex_id() == 0)
          continue;
        lists.active.push_back(static_cast<std::uint32_t>(i));
      }
    }
  }
  const std::vector<const RegexRule*>& ruleList = lists.rules;
  const std::vector<std::uint32_t>& active = lists.active;
  MatchTable& table = regexMatches.current();
  table.reset(lineText.size(), ruleList);
  ::sorvane::matchLine(ruleList, active, lineText, table);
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
    setSingle(tokenBuffer, c);
    return WHITESPACE;
  }

  if (syntaxTestMode && (c == '^' || c == '<') &&
      (contextState == SV_LINE_COMMENT || contextState == SV_BLOCK_COMMENT)) {
    setSingle(tokenBuffer, c);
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
      rematchCurrentLine(SV_UNKNOWN);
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
    tokenBuffer.clear();
    tokenBuffer.append(line.data() + start, length);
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
      rematchCurrentLine(SV_EMBEDDED_CODE_BEGIN);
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
  setSingle(tokenBuffer, c);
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
  // The delimiter closes with the tag of the tables that opened it: the
  // definition switched to below may have other keyword classes, or none.
  const std::string closing = closeTagAt(SV_KEYWORD);
  // One exit leaves one section: the stack is popped once, whatever
  // whitespace follows the delimiter.
  if (state == SV_EMBEDDED_CODE_END) {
    if (!nestedSyntaxStack.empty())
      nestedSyntaxStack.pop_back();
    if (!nestedSyntaxStack.empty())
      loadSyntax(nestedSyntaxStack.back(), true);
    rematchCurrentLine(SV_EMBEDDED_CODE_BEGIN);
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
  *out << closing;
  flushPending(2);
  currentState = SV_UNKNOWN;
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
