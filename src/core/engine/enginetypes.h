// Numbers and small records shared by the generator, its token scanner and
// the output generators: output types, conversion results, the token kinds
// beyond the definition states, the element short names and the records
// of syntax tests.
#ifndef SORVANE_ENGINE_ENGINETYPES_H
#define SORVANE_ENGINE_ENGINETYPES_H

#include <cstddef>
#include <string>

#include "definitions/languagedefinition.h"  // DefinitionState: SV_STANDARD ... SV_REJECT

namespace sorvane {

// Output type numbers, shared with the front ends and the SV_FORMAT_ globals.
enum OutputType : int {
  HTML = 0,
  XHTML = 1,
  TEX = 2,
  LATEX = 3,
  RTF = 4,
  ANSI = 5,
  XTERM256 = 6,
  TRUECOLOR = 7,
  SVG = 8,
  BBCODE = 9,
  PANGO = 10,
  ODT = 11,
};

// Number of output types (0 .. kOutputTypeCount - 1).
constexpr int kOutputTypeCount = 12;

// Results of CodeGenerator::convertFile. 3 is never returned.
enum ConversionResult : int {
  CONVERTED = 0,
  BAD_INPUT = 1,   // input not opened, not readable or rejected as binary
  BAD_OUTPUT = 2,  // output not opened or not written
  NO_THEME = 4,    // no colour theme loaded; nothing was done
};

// Tag-table indices and token kinds that are not definition states.
enum TokenKind : int {
  SYNTAX_ERROR = 11,   // tag index and token kind of a language-server error range
  ERROR_MESSAGE = 12,  // tag index of the error message written after a line
  LINE_END = 102,      // the current line ended; the next one was fetched
  INPUT_END = 103,     // the input is exhausted
  WHITESPACE = 104,    // one blank or tab
  TEST_MARKER = 105,   // a syntax-test marker inside a comment
};

// Number of fixed entries of each tag table (indices 0 to 12); keyword
// class k (counted from 1) sits at index 12 + k.
constexpr std::size_t kFixedTagCount = 13;

// Number of element short names.
constexpr std::size_t kElementCount = 15;

// Short names of the theme elements, used as style class and macro names
// and as state names of syntax tests: "def" (index 0) ... "ipl" (10), then
// "hvr" (no tag index), "err" (11), "erm" (12), "gui" (the guide tags).
extern const char* const elementShortNames[kElementCount];

// State of one written character in syntax-test mode.
struct TestStateRecord {
  int state = 0;               // the state the character was written in
  int keywordClassNumber = 0;  // currentKeywordClassNumber() in state 13, else 0
  bool whitespace = false;     // written as whitespace or from the pending text
};

}  // namespace sorvane

#endif  // SORVANE_ENGINE_ENGINETYPES_H
