// CodeGenerator: syntax-test assertions. A marker in a comment names the
// state that a column of the code line above must come out in; the records
// of that line are compared and mismatches collected as messages.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/codegenerator.h"
#include "platform/stringhelpers.h"

namespace sorvane {

namespace {

// State of whitespace records in failure messages.
constexpr int kWhitespaceState = WHITESPACE;
// Expected state of an unknown name: matches no record.
constexpr int kNoState = SV_UNKNOWN;

// The state an assertion expects.
struct Expectation {
  int state = kNoState;  // kWhitespaceState for the whitespace name
  int classNumber = 0;
};

// The expectation of the name that starts text at pos; names are tried in
// table order and the first prefix wins.
Expectation expectationAt(const std::string& text, std::size_t pos) {
  struct Name {
    const char* name;
    int state;
  };
  static const Name kNames[] = {
      {"num", SV_NUMBER},    {"sng", SV_STRING},       {"str", SV_STRING},
      {"esc", SV_ESC_SEQ},  {"ipl", SV_INTERPOLATION}, {"opt", SV_OPERATOR},
      {"ppc", SV_PREPROC}, {"slc", SV_LINE_COMMENT}, {"com", SV_BLOCK_COMMENT},
      {"ws", kWhitespaceState}, {"def", SV_STANDARD},   {"std", SV_STANDARD},
      {"pps", SV_PREPROC_STRING},
  };
  Expectation expected;
  for (const Name& n : kNames) {
    if (text.compare(pos, std::strlen(n.name), n.name) == 0) {
      expected.state = n.state;
      return expected;
    }
  }
  if (text.compare(pos, 2, "kw") == 0 || text.compare(pos, 2, "st") == 0) {
    expected.state = SV_KEYWORD;
    // Only 'a' to 'z' name a class; anything else expects class 0.
    const std::size_t letter = pos + 2;
    if (letter < text.size() && text[letter] >= 'a' && text[letter] <= 'z')
      expected.classNumber = text[letter] - 96;
  }
  return expected;
}

}  // namespace

void CodeGenerator::checkSyntaxTest(int markerColumn) {
  int tested = markerColumn < 0 ? 0 : markerColumn;
  if (encodingIsUtf8) {
    const std::size_t bytes = std::min(static_cast<std::size_t>(tested), line.size());
    tested = static_cast<int>(utf8Length(std::string_view(line).substr(0, bytes)));
  }
  if (static_cast<std::size_t>(tested) >= previousTestRecords.size()) return;

  std::size_t pos = column;
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '^')) ++pos;
  if (pos >= line.size()) {
    testAssertionSeen = true;
    return;
  }
  const bool negated = line[pos] == '~';
  if (negated) ++pos;

  const Expectation expected = expectationAt(line, pos);
  const TestStateRecord& record = previousTestRecords[static_cast<std::size_t>(tested)];

  bool failed;
  if (expected.state == kWhitespaceState) {
    // A negated whitespace name holds on every record.
    const bool holds = record.whitespace && record.keywordClassNumber == 0;
    failed = !holds && !negated;
  } else {
    // A whitespace record matches every name of its class.
    const bool matches = (record.state == expected.state || record.whitespace) &&
                         record.keywordClassNumber == expected.classNumber;
    failed = negated ? (matches && !record.whitespace) : !matches;
  }

  if (failed) {
    std::string message = inFile;
    message += " line " + std::to_string(lineNumber);
    message += ", column " + std::to_string(tested);
    message += ": got " + testStateName(record.state, record.keywordClassNumber);
    message += " instead of ";
    if (negated) message += '~';
    message += testStateName(expected.state, expected.classNumber);
    testFailures.push_back(message);
  }
  testAssertionSeen = true;
}

std::string CodeGenerator::testStateName(int state, int keywordClassNumber) const {
  switch (state) {
    case SV_STANDARD:
      return "def";
    case SV_STRING:
      return "sng";
    case SV_NUMBER:
      return "num";
    case SV_LINE_COMMENT:
      return "slc";
    case SV_BLOCK_COMMENT:
      return "com";
    case SV_ESC_SEQ:
      return "esc";
    case SV_PREPROC:
      return "ppc";
    case SV_PREPROC_STRING:
      return "pps";
    case SV_OPERATOR:
      return "opt";
    case SV_INTERPOLATION:
      return "ipl";
    case SYNTAX_ERROR:
      return "err";
    case SV_KEYWORD:
      if (keywordClassNumber != 0) return std::string("keyword ") + static_cast<char>(keywordClassNumber + 96);
      return "ws";
    case kWhitespaceState:
      return "ws";
    default:
      return "unknown_test";
  }
}

}  // namespace sorvane
