// The bytes a match of an expression can begin with, worked out from the
// expression text without running it.
#ifndef SORVANE_DEFINITIONS_LEADBYTES_H
#define SORVANE_DEFINITIONS_LEADBYTES_H

#include <bitset>
#include <string>

namespace sorvane {

/// Where a match of an expression can start. The answer errs on the safe
/// side: every position where the expression can match passes the test, some
/// where it cannot may pass too.
struct LeadBytes {
    std::bitset<256> bytes;   // possible first bytes of a non-empty match
    bool anyPosition = true;  // may match empty or was not understood: try everywhere
    bool lineStart = false;   // only where "^" holds (line start or after a control byte)
    bool wordStart = false;   // only where no ASCII word byte comes before (a word boundary first)
};

/// The lead bytes of an expression in the engine's default (ECMAScript)
/// dialect. Constructs it does not know give anyPosition = true.
LeadBytes leadBytesOf(const std::string& pattern);

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_LEADBYTES_H
