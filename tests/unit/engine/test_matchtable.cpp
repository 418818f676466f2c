// The match table of a line against a plain reference: every rule run on
// its own over the whole line with the library's iterator, longest match at
// a column, first rule on a tie, a priority match ending the line. Run for
// every shipped definition and every scanner fixture over many lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <boost/xpressive/xpressive.hpp>

#include "support/testgenerator.h"

namespace sorvane {
namespace {

namespace xp = boost::xpressive;

// One cell of the table, kept under its column. Rule numbers start at 1, so the first rule of the
// list is 1. The same struct is built from the scanner's own entry later, so that one comparison
// covers length and rule.
struct Entry {
  std::uint32_t length;
  std::uint32_t rule;  // 1 + index in the rule list
  bool operator==(const Entry& other) const { return length == other.length && rule == other.rule; }
};

// The table built the plain way.
std::map<std::size_t, Entry> referenceTable(const LanguageDefinition& definition, const std::string& line,
                                            int excludedState, std::uint32_t lineNumber,
                                            const std::string& inFile) {
  std::map<std::size_t, Entry> table;
  const auto& rules = definition.rules();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const RegexRule& rule = *rules[i];
    // A regex with the id 0 holds no compiled pattern, so there is nothing to iterate over.
    if (rule.openState == excludedState || rule.regex.regex_id() == 0) continue;
    if (rule.constraintLine != 0 && static_cast<std::uint32_t>(rule.constraintLine) != lineNumber) continue;
    if (!rule.constraintFile.empty() && rule.constraintFile != inFile) continue;
    for (xp::sregex_iterator it(line.begin(), line.end(), rule.regex), end; it != end; ++it) {
      const xp::smatch& m = *it;
      // A negative group number picks the last group. The size counts the whole match as group 0,
      // so a pattern with two groups gives 3 - 1 = 2, and one without groups gives 0, the whole
      // match.
      const std::size_t group = rule.captureGroup >= 0 ? static_cast<std::size_t>(rule.captureGroup) : m.size() - 1;
      const bool took = group < m.size() && m[group].matched;
      // Columns count from 1. A group that starts at offset 4 lands in column 5. When the group
      // took no part in the match, the entry goes to column 0 with length 0, which no real
      // position can use.
      const std::size_t column = took ? static_cast<std::size_t>(m[group].first - line.begin()) + 1 : 0;
      const Entry entry{took ? static_cast<std::uint32_t>(m[group].length()) : 0u, static_cast<std::uint32_t>(i + 1)};
      auto found = table.find(column);
      // The comparison is strict, so a tie leaves the earlier rule in place. With rule 3 holding
      // length 1, rule 5 with length 4 takes the column over, and rule 7 with length 4 changes
      // nothing.
      if (found == table.end())
        table.emplace(column, entry);
      else if (took && found->second.length < entry.length)
        found->second = entry;
      // The first match of a priority rule ends the table, even if its group took no part. Entries
      // of earlier rules remain, while further matches of this rule and all later rules are left
      // out.
      if (rule.priority != 0) return table;
    }
  }
  return table;
}

// Gives the sorted paths of the entries that end in the suffix. A name that is nothing but the
// suffix is passed over, and a directory that cannot be opened gives an empty list.
std::vector<std::string> filesIn(const std::string& directory, const std::string& suffix) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        names.push_back(directory + "/" + name);
    }
    closedir(dir);
  }
  // The order of readdir is unspecified; sorting makes runs repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// Lines that stress anchors, boundaries, empty matches and odd bytes, then
// the lines of a few real files of several languages.
std::vector<std::string> sampleLines() {
  // The string with the zero byte needs its explicit length of 10, because a plain literal would
  // end after the first three characters. The long runs give lines of up to 6001 characters.
  std::vector<std::string> lines = {
      "",
      " ",
      "\t#include <stdio.h>",
      "  # define X 1 \\",
      "x y x\ry\r",
      "/* a /* b */ c */ d // e",
      "\"str\\\"ing\" 'c' '\\'' \"\" ''",
      "0x1F 1.5e-3 .5 1'000 0b101 7L 3.f",
      "struct  node *next; union u; enum e",
      "foo (bar) baz(qux)  quux\t(x)",
      "if in_ in if_in _w __a a_b",
      "abcab ab qrs qs %& on2 onfile",
      "aab ab cd ad ddd zzz zz",
      "AB 12 123 A 1 AAB",
      "\xc3\xa9\xc3\xa9 caf\xc3\xa9 ${x} $",
      "]]a-k ]k a-k -k k",
      "mt et t m e",
      "u v uv vu",
      "Ab aB ab vX ux UX q",
      "abcabc= ab!c ab= 12. 1.2 xxy xy y 123 abc",
      std::string(3000, 'b') + "=" + std::string(3000, 'c'),
      "<?php echo 1; ?> <% x %> <script>",
      "print(f\"{x!r:>10}\") r'\\d' b\"\\x00\" %(name)s %5.2f",
      "@decorator\nclass A:  # comment",
      "[[nodiscard]] int f(void) { return a<<2 >= b->c; }",
      std::string("nul\0byte x", 10),
      std::string(300, '('),
      std::string(200, 'z'),
      "$$$ !!! --- +++ ==",
  };
  const std::string root = SV_SOURCE_DIR;
  for (const std::string& path : {root + "/src/core/engine/tokenscanner.cpp", root + "/data/langDefs/c.lang",
                                   root + "/bench/make_inputs.py", root + "/data/langDefs/xml.lang"}) {
    std::ifstream in(path);
    std::string line;
    // Takes at most 400 lines per file. A file that fails to open adds none, as the first getline
    // already fails.
    for (int n = 0; n < 400 && std::getline(in, line); ++n) lines.push_back(line);
  }
  return lines;
}

void expectSameTables(const std::string& definitionPath, const std::vector<std::string>& lines) {
  TestGenerator gen;
  // A failed load ends this function alone; a loop in the calling test goes on with its next path.
  ASSERT_EQ(gen.loadSyntax(definitionPath), 0) << definitionPath;
  const LanguageDefinition& definition = *gen.currentDefinition();
  // Counted over the whole definition. At five the loop starts no further line, and the check
  // below caps the messages at five, so one broken rule cannot flood the log.
  int mismatches = 0;
  for (std::size_t n = 0; n < lines.size() && mismatches < 5; ++n) {
    const std::string& line = lines[n];
    // The line number runs through 0 to 3 and the file name changes with a period of 3, so twelve
    // lines in a row meet every pairing. Constrained rules are thus tried both with and without
    // their condition met.
    gen.lineNumber = static_cast<std::uint32_t>(n % 4);
    gen.inFile = n % 3 == 0 ? "only.c" : "other.c";
    for (int excluded : {SV_UNKNOWN, SV_EMBEDDED_CODE_BEGIN}) {
      gen.findRegexMatches(line, excluded);
      const auto expected = referenceTable(definition, line, excluded, gen.lineNumber, gen.inFile);
      std::size_t found = 0;
      // The range covers column 0 for groups that took no part, and size + 1 for an empty match at
      // the line end. The extra column, size + 2, must be free in both tables.
      for (std::size_t column = 0; column <= line.size() + 2; ++column) {
        const RegexMatch* entry = gen.regexMatches.find(static_cast<long long>(column));
        const auto want = expected.find(column);
        // Equal means absent from both tables, or present in both with the same length and rule.
        const bool same = (entry == nullptr) == (want == expected.end()) &&
                          (!entry || (Entry{entry->length, entry->rule} == want->second));
        if (entry) ++found;
        if (!same && ++mismatches <= 5)
          ADD_FAILURE() << definitionPath << " line \"" << line << "\" column " << column << ": got "
                        << (entry ? std::to_string(entry->rule) + "/" + std::to_string(entry->length) : "none")
                        << ", want "
                        << (want != expected.end()
                                ? std::to_string(want->second.rule) + "/" + std::to_string(want->second.length)
                                : "none");
      }
      // The two counts catch what the column loop cannot: an entry stored outside the probed range
      // would show up in the size.
      EXPECT_EQ(found, expected.size()) << definitionPath << " line \"" << line << "\"";
      EXPECT_EQ(gen.regexMatches.size(), expected.size()) << definitionPath << " line \"" << line << "\"";
    }
  }
}

TEST(MatchTableReference, ShippedDefinitionsGiveThePlainTable) {
  const std::vector<std::string> lines = sampleLines();
  const std::vector<std::string> definitions = filesIn(std::string(SV_SOURCE_DIR) + "/data/langDefs", ".lang");
  // Without this, a wrong directory would let the test pass with nothing compared.
  ASSERT_FALSE(definitions.empty());
  for (const std::string& path : definitions) expectSameTables(path, lines);
}

TEST(MatchTableReference, ScannerFixturesGiveThePlainTable) {
  const std::vector<std::string> lines = sampleLines();
  for (const std::string& path : filesIn(std::string(SV_TEST_FIXTURES) + "/scanner", ".lang")) {
    TestGenerator probe;
    // The load is tried on a separate generator first, because expectSameTables treats a failed
    // load as a test failure.
    if (probe.loadSyntax(path) != 0) continue;  // fixtures of failing loads
    expectSameTables(path, lines);
  }
}

// A rule that matches empty keeps its place: the next match may not be
// empty at the same column, and the line end takes one empty match.
TEST(MatchTableReference, EmptyMatchesAdvanceLikeTheIterator) {
  // Short lines put empty matches at the start, between words and at the end. A pattern like z* on
  // "z" would give length 1 in column 1, then length 0 in column 2.
  const std::vector<std::string> lines = {"", "z", "zz a zzz", "a", "  "};
  expectSameTables(std::string(SV_TEST_FIXTURES) + "/scanner/leadbytes.lang", lines);
  expectSameTables(std::string(SV_TEST_FIXTURES) + "/scanner/emptymatch.lang", lines);
}

}  // namespace
}  // namespace sorvane
