// MarkedRange: what a language server marked at one source position, and the
// ordered maps in which the client keeps them.
#ifndef SORVANE_LSP_MARKEDRANGE_H
#define SORVANE_LSP_MARKEDRANGE_H

#include <map>
#include <string>
#include <utility>

namespace sorvane {

// What the server marked at one source position.
struct MarkedRange {
  int length = 0;    // bytes of the line (the client asks for UTF-8 offsets)
  int kind = 0;      // legend index of a semantic token; 1 for an error diagnostic
  std::string text;  // token type name, or the diagnostic's message on one line
};

// A source position: 1-based line, then 1-based byte column.
using MarkedPosition = std::pair<int, int>;

// Marks by position, ordered by line and then column.
using MarkedRangeMap = std::map<MarkedPosition, MarkedRange>;

}  // namespace sorvane

#endif  // SORVANE_LSP_MARKEDRANGE_H
