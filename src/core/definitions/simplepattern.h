// Expressions whose matches can be found without the expression engine.
#ifndef SORVANE_DEFINITIONS_SIMPLEPATTERN_H
#define SORVANE_DEFINITIONS_SIMPLEPATTERN_H

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {

/// An expression made only of alternatives of byte sets with optional
/// greedy repeats, such as "//", "\"|'" or "[a-zA-Z_]\w*", where no repeat
/// ever has to give a byte back: its match at a place is found by one
/// forward scan and is the one the expression engine finds there.
class SimplePattern {
 public:
  /// The simple form of an expression in the engine's default dialect; none
  /// when the expression uses anything else (groups, anchors, look-arounds,
  /// counted repeats, lazy repeats, back references, named classes in
  /// brackets, "."), when a repeat might have to give bytes back, or when an
  /// alternative can match the empty text.
  static std::optional<SimplePattern> of(const std::string& pattern);

  /// Length of the match that starts at text[offset] (offset <= size); 0
  /// when there is none.
  std::size_t matchAt(const unsigned char* text, std::size_t size, std::size_t offset) const {
    for (const Alternative& alternative : alternatives_) {
      std::size_t at = offset;
      bool matched = true;
      for (const Atom& atom : alternative) {
        std::size_t taken = 0;
        while (taken < atom.most && at < size && atom.bytes[text[at]]) {
          ++at;
          ++taken;
        }
        if (taken < atom.least) {
          matched = false;
          break;
        }
      }
      if (matched)
        return at - offset;
    }
    return 0;
  }

 private:
  struct Atom {
    std::bitset<256> bytes;
    std::size_t least = 1;  // 0 or 1
    std::size_t most = 1;   // 1 or unbounded
  };
  using Alternative = std::vector<Atom>;
  std::vector<Alternative> alternatives_;
};

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_SIMPLEPATTERN_H
