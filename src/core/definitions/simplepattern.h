// Expressions whose matches can be found without the expression engine.
#ifndef SORVANE_DEFINITIONS_SIMPLEPATTERN_H
#define SORVANE_DEFINITIONS_SIMPLEPATTERN_H

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {

/// An expression made only of alternatives of byte sets with optional
/// greedy or atomic repeats, each alternative perhaps opened by a word
/// boundary and closed by a look-ahead of the same, such as "//", "\"|'",
/// "[a-zA-Z_]\w*" or "\b[A-Za-z_](?>\w*)(?=[ \t]*\()", where no repeat ever
/// has to give a byte back: its match at a place is found by one forward
/// scan and is the one the expression engine finds there.
class SimplePattern {
 public:
  /// The simple form of an expression in the engine's default dialect; none
  /// when the expression uses anything else (other groups, anchors and
  /// look-arounds, counted repeats, lazy repeats, back references, named
  /// classes in brackets, "."), when a repeat might have to give bytes back,
  /// or when an alternative starts with a repeat.
  static std::optional<SimplePattern> of(const std::string& pattern);

  /// Length of the match that starts at text[offset] (offset <= size); 0
  /// when there is none.
  std::size_t matchAt(const unsigned char* text, std::size_t size, std::size_t offset) const {
    for (const Alternative& alternative : alternatives_) {
      if (alternative.wordBoundary) {
        const bool before = offset > 0 && isWord_[text[offset - 1]];
        const bool here = offset < size && isWord_[text[offset]];
        if (before == here)
          continue;
      }
      std::size_t end = offset;
      if (!scan(alternative.atoms, text, size, end))
        continue;
      std::size_t ahead = end;
      if (!alternative.ahead.empty() && !scan(alternative.ahead, text, size, ahead))
        continue;
      return end - offset;
    }
    return 0;
  }

 private:
  struct Atom {
    std::bitset<256> bytes;
    std::array<bool, 256> in{};  // bytes, as a table for the scan
    std::size_t least = 1;    // 0 or 1
    std::size_t most = 1;     // 1 or unbounded
    bool possessive = false;  // an atomic group: never gives back
  };
  struct Alternative {
    bool wordBoundary = false;  // begins with \b
    std::vector<Atom> atoms;
    std::vector<Atom> ahead;    // a closing look-ahead; empty: none
  };

  // Takes the atoms from at on, each as many bytes as it can; false when
  // one gets fewer than it needs. at ends behind the last byte taken.
  static bool scan(const std::vector<Atom>& atoms, const unsigned char* text, std::size_t size,
                   std::size_t& at) {
    for (const Atom& atom : atoms) {
      std::size_t taken = 0;
      while (taken < atom.most && at < size && atom.in[text[at]]) {
        ++at;
        ++taken;
      }
      if (taken < atom.least)
        return false;
    }
    return true;
  }

  // Fills the atoms' tables from their byte sets.
  void makeTables();

  std::vector<Alternative> alternatives_;
  std::array<bool, 256> isWord_{};  // \w, for word boundaries
};

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_SIMPLEPATTERN_H
