#include "definitions/simplepattern.h"

#include <cstring>

#include <boost/xpressive/xpressive.hpp>

namespace sorvane {

namespace {

using ByteSet = std::bitset<256>;
constexpr std::size_t kUnbounded = static_cast<std::size_t>(-1);

// Thrown on anything outside the simple forms.
struct NotSimple {};

// The bytes of \w, \d or \s (upper case: the complement) as the traits
// the expression is compiled with see them (those of the global locale).
ByteSet classBytes(char name) {
  const boost::xpressive::cpp_regex_traits<char> traits;
  const char lower = static_cast<char>(name | 0x20);
  const auto mask = traits.lookup_classname(&lower, &lower + 1, false);
  if (mask == 0)
    throw NotSimple();
  ByteSet set;
  for (int c = 0; c < 256; ++c)
    if (traits.isctype(static_cast<char>(c), mask))
      set.set(static_cast<std::size_t>(c));
  return name == lower ? set : ~set;
}

bool isClassEscape(char c) {
  return c == 'w' || c == 'd' || c == 's' || c == 'W' || c == 'D' || c == 'S';
}

// Bytes that stand for themselves after a backslash. Not all punctuation
// does: "\<" and "\>" are word assertions.
bool isPunctuation(unsigned char c) {
  static const char kLiteral[] = "\\^$.|?*+()[]{}/-#\"=!%&,:;@~";
  return c != 0 && std::strchr(kLiteral, c) != nullptr;
}

// The byte a control escape stands for; throws for other letters.
unsigned char controlEscape(char c) {
  switch (c) {
    case 't': return '\t';
    case 'n': return '\n';
    case 'r': return '\r';
    case 'f': return '\f';
    case 'v': return '\v';
    default: throw NotSimple();
  }
}

class Reader {
 public:
  explicit Reader(const std::string& text) : s_(text) {}

  bool atEnd() const { return pos_ == s_.size(); }
  // Takes text when the expression goes on with it.
  bool consume(const char* text) {
    const std::size_t n = std::strlen(text);
    if (s_.compare(pos_, n, text) != 0)
      return false;
    pos_ += n;
    return true;
  }
  char peek() const { return s_[pos_]; }
  char take() {
    if (atEnd())
      throw NotSimple();
    return s_[pos_++];
  }

  // One atom outside brackets: a literal byte, an escape or a bracket.
  ByteSet atom() {
    const char c = take();
    switch (c) {
      case '\\': return escape();
      case '[': return bracket();
      case '^': case '$': case '.': case '|': case '?': case '*': case '+':
      case '(': case ')': case ']': case '{': case '}':
        throw NotSimple();
      default: return single(static_cast<unsigned char>(c));
    }
  }

  // A quantifier after an atom: sets least and most (1, 1 without one).
  void quantifier(std::size_t& least, std::size_t& most) {
    least = most = 1;
    if (atEnd())
      return;
    const char c = peek();
    if (c == '*' || c == '+' || c == '?') {
      ++pos_;
      least = c == '+' ? 1 : 0;
      most = c == '?' ? 1 : kUnbounded;
      // Lazy and possessive forms, and a counted repeat after a repeat.
      if (!atEnd() && (peek() == '?' || peek() == '+' || peek() == '*' || peek() == '{'))
        throw NotSimple();
    } else if (c == '{') {
      throw NotSimple();
    }
  }

 private:
  static ByteSet single(unsigned char c) {
    ByteSet set;
    set.set(c);
    return set;
  }

  // After a backslash.
  ByteSet escape() {
    const char c = take();
    if (isPunctuation(static_cast<unsigned char>(c)))
      return single(static_cast<unsigned char>(c));
    if (isClassEscape(c))
      return classBytes(c);
    return single(controlEscape(c));
  }

  // After "[": literal bytes, escapes and ranges of literal bytes.
  ByteSet bracket() {
    ByteSet set;
    bool negated = false;
    if (!atEnd() && peek() == '^') {
      negated = true;
      ++pos_;
    }
    bool first = true;
    for (;;) {
      const char c = take();
      if (c == ']') {
        if (first)
          throw NotSimple();
        break;
      }
      first = false;
      if (c == '[')
        throw NotSimple();
      int low;  // a literal byte that may start a range; -1 for a class
      if (c == '\\') {
        const char e = take();
        if (isPunctuation(static_cast<unsigned char>(e))) {
          low = static_cast<unsigned char>(e);
        } else if (isClassEscape(e)) {
          set |= classBytes(e);
          low = -1;
        } else {
          low = controlEscape(e);
        }
      } else {
        low = static_cast<unsigned char>(c);
      }
      if (low < 0)
        continue;
      // A "-" between two literal bytes makes a range; first or last it is
      // a byte of its own.
      if (pos_ + 1 < s_.size() && s_[pos_] == '-' && s_[pos_ + 1] != ']') {
        pos_ += 1;
        int high;
        const char h = take();
        if (h == '[')
          throw NotSimple();
        if (h == '\\') {
          const char e = take();
          if (!isPunctuation(static_cast<unsigned char>(e)))
            throw NotSimple();
          high = static_cast<unsigned char>(e);
        } else {
          high = static_cast<unsigned char>(h);
        }
        // Ranges beyond ASCII depend on the sign of char: left to the engine.
        if (high < low || high >= 0x80 || low >= 0x80)
          throw NotSimple();
        for (int b = low; b <= high; ++b)
          set.set(static_cast<std::size_t>(b));
      } else {
        set.set(static_cast<std::size_t>(low));
      }
    }
    return negated ? ~set : set;
  }

  const std::string& s_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<SimplePattern> SimplePattern::of(const std::string& pattern) {
  SimplePattern simple;
  try {
    Reader reader(pattern);
    // A repeat never gives a byte back when it is possessive, when nothing
    // comes after it, or when the atom after it must take a byte it cannot
    // take itself.
    auto checkRepeats = [](const std::vector<Atom>& atoms, const Atom* after) {
      for (std::size_t i = 0; i < atoms.size(); ++i) {
        const Atom& atom = atoms[i];
        const Atom* next = i + 1 < atoms.size() ? &atoms[i + 1] : after;
        if (atom.least == atom.most || atom.possessive || next == nullptr)
          continue;
        if (next->least == 0 || (atom.bytes & next->bytes).any())
          throw NotSimple();
      }
    };
    auto readAtom = [&reader]() {
      Atom atom;
      atom.bytes = reader.atom();
      reader.quantifier(atom.least, atom.most);
      return atom;
    };
    for (;;) {
      Alternative alternative;
      if (reader.consume("\\b")) {
        alternative.wordBoundary = true;
        const ByteSet word = classBytes('w');
        for (std::size_t b = 0; b < 256; ++b)
          simple.isWord_[b] = word[b];
      }
      while (!reader.atEnd() && reader.peek() != '|') {
        if (reader.consume("(?>")) {
          // An atomic repeat: one atom, never giving back.
          Atom atom = readAtom();
          atom.possessive = true;
          if (!reader.consume(")"))
            throw NotSimple();
          alternative.atoms.push_back(atom);
        } else if (reader.consume("(?=")) {
          // A closing look-ahead of atoms.
          while (!reader.atEnd() && reader.peek() != ')')
            alternative.ahead.push_back(readAtom());
          if (!reader.consume(")") || alternative.ahead.empty())
            throw NotSimple();
          if (!reader.atEnd() && reader.peek() != '|')
            throw NotSimple();
        } else {
          alternative.atoms.push_back(readAtom());
        }
      }
      if (alternative.atoms.empty())
        throw NotSimple();
      // The first atom is taken once: a leading repeat changes where the
      // engine's search resumes after a failed attempt.
      const Atom& first = alternative.atoms.front();
      if (first.least != 1 || first.most != 1)
        throw NotSimple();
      checkRepeats(alternative.atoms, alternative.ahead.empty() ? nullptr : &alternative.ahead.front());
      checkRepeats(alternative.ahead, nullptr);
      simple.alternatives_.push_back(std::move(alternative));
      if (reader.atEnd())
        break;
      reader.take();  // "|"
    }
  } catch (const NotSimple&) {
    return std::nullopt;
  }
  simple.makeTables();
  return simple;
}

void SimplePattern::makeTables() {
  for (Alternative& alternative : alternatives_)
    for (std::vector<Atom>* atoms : {&alternative.atoms, &alternative.ahead})
      for (Atom& atom : *atoms)
        for (std::size_t b = 0; b < 256; ++b)
          atom.in[b] = atom.bytes[b];
}

}  // namespace sorvane
