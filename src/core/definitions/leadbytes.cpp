#include "definitions/leadbytes.h"

#include <cctype>
#include <cstring>

namespace sorvane {

namespace {

using ByteSet = std::bitset<256>;

// What a piece of an expression can start with.
struct Piece {
    ByteSet bytes;
    bool nullable = false;  // can match without consuming a byte
    bool never = false;     // cannot match at all (an empty negative look-around)
};

// Thrown on any construct the reader does not know; the caller then tries
// the expression everywhere.
struct Unknown {};

// Bytes of \d, \w, \s and the named classes, generously: bytes from 0x80
// up belong to every one of them, and every control byte to the blank
// classes, and every ASCII byte but letters and digits to "punct", since
// the locale may put them there.
ByteSet namedClass(const char* name) {
    ByteSet set;
    for (int c = 0; c < 128; ++c) {
        bool in = false;
        if (!std::strcmp(name, "digit")) in = std::isdigit(c);
        else if (!std::strcmp(name, "word")) in = std::isalnum(c) || c == '_';
        else if (!std::strcmp(name, "space")) in = c <= ' ' || c == 0x7f;
        else if (!std::strcmp(name, "alpha")) in = std::isalpha(c);
        else if (!std::strcmp(name, "alnum")) in = std::isalnum(c);
        else if (!std::strcmp(name, "xdigit")) in = std::isxdigit(c);
        else if (!std::strcmp(name, "upper")) in = std::isupper(c);
        else if (!std::strcmp(name, "lower")) in = std::islower(c);
        else if (!std::strcmp(name, "blank")) in = c <= ' ' || c == 0x7f;
        else if (!std::strcmp(name, "punct")) in = !std::isalnum(c);
        else throw Unknown();
        if (in) set.set(static_cast<std::size_t>(c));
    }
    for (int c = 128; c < 256; ++c)
        set.set(static_cast<std::size_t>(c));
    return set;
}

// Letters, digits and "_" of ASCII: word bytes in every locale.
ByteSet asciiWordBytes() {
    ByteSet set;
    for (int c = 0; c < 128; ++c)
        if (std::isalnum(c) || c == '_')
            set.set(static_cast<std::size_t>(c));
    return set;
}

ByteSet single(unsigned char c) {
    ByteSet set;
    set.set(c);
    return set;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw Unknown();
}

class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    // Returns the whole expression's piece; throws Unknown.
    Piece expression() {
        Piece piece = alternation();
        if (pos_ != s_.size())
            throw Unknown();
        return piece;
    }

    // Whether the expression has a "|" outside every group.
    bool topLevelAlternatives() const { return topLevelAlternatives_; }

private:
    bool atEnd() const { return pos_ >= s_.size(); }
    char peek() const { return s_[pos_]; }
    char next() {
        if (atEnd())
            throw Unknown();
        return s_[pos_++];
    }
    bool take(char c) {
        if (!atEnd() && peek() == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Branches separated by "|", up to ")" or the end.
    Piece alternation() {
        Piece result = sequence();
        while (take('|')) {
            if (depth_ == 0)
                topLevelAlternatives_ = true;
            const Piece branch = sequence();
            if (branch.never)
                continue;
            if (result.never) {
                result = branch;
                continue;
            }
            result.bytes |= branch.bytes;
            result.nullable = result.nullable || branch.nullable;
        }
        return result;
    }

    // Quantified atoms up to "|", ")" or the end: the first bytes of each atom
    // count as long as all atoms before it can match empty.
    Piece sequence() {
        Piece result;
        result.nullable = true;
        while (!atEnd() && peek() != '|' && peek() != ')') {
            Piece item = atom();
            quantifier(item);
            if (result.nullable)
                result.bytes |= item.bytes;
            result.nullable = result.nullable && item.nullable;
            result.never = result.never || item.never;
        }
        if (result.never)
            return neverPiece();
        return result;
    }

    // A quantifier after an atom; a minimum of 0 makes the atom nullable
    // (and an atom that never matches then matches empty).
    void quantifier(Piece& item) {
        quantify(item);
        if (item.nullable)
            item.never = false;
    }

    void quantify(Piece& item) {
        if (atEnd())
            return;
        const char c = peek();
        if (c == '*' || c == '?') {
            ++pos_;
            item.nullable = true;
        } else if (c == '+') {
            ++pos_;
        } else if (c == '{') {
            ++pos_;
            std::size_t digits = 0;
            long minimum = 0;
            while (!atEnd() && std::isdigit(static_cast<unsigned char>(peek()))) {
                minimum = minimum * 10 + (next() - '0');
                if (++digits > 9)
                    throw Unknown();
            }
            if (digits == 0)
                throw Unknown();
            if (take(','))
                while (!atEnd() && std::isdigit(static_cast<unsigned char>(peek())))
                    ++pos_;
            if (!take('}'))
                throw Unknown();
            if (minimum == 0)
                item.nullable = true;
        } else {
            return;
        }
        // Lazy or possessive forms.
        if (!take('?'))
            take('+');
    }

    Piece atom() {
        const char c = next();
        Piece piece;
        switch (c) {
        case '(':
            return group();
        case '[':
            piece.bytes = bracket();
            return piece;
        case '\\':
            return escape();
        case '.':
            piece.bytes.set();
            return piece;
        case '^':
        case '$':
            piece.nullable = true;
            return piece;
        case '*': case '+': case '?': case '{': case '}': case ']':
            throw Unknown();
        default:
            piece.bytes = folded(single(static_cast<unsigned char>(c)));
            return piece;
        }
    }

    static Piece neverPiece() {
        Piece piece;
        piece.never = true;
        return piece;
    }

    // Under "(?i:" a byte also stands for its other case; bytes from 0x80 up
    // may fold to any other of them in the locale.
    ByteSet folded(ByteSet set) const {
        if (!ignoreCase_)
            return set;
        for (int c = 'a'; c <= 'z'; ++c) {
            const auto lower = static_cast<std::size_t>(c), upper = static_cast<std::size_t>(c - 'a' + 'A');
            if (set.test(lower) || set.test(upper)) {
                set.set(lower);
                set.set(upper);
            }
        }
        for (int c = 128; c < 256; ++c) {
            if (set.test(static_cast<std::size_t>(c))) {
                for (int h = 128; h < 256; ++h)
                    set.set(static_cast<std::size_t>(h));
                break;
            }
        }
        return set;
    }

    Piece group() {
        bool zeroWidth = false;
        bool negative = false;
        const bool outerIgnoreCase = ignoreCase_;
        if (take('?')) {
            const char kind = next();
            if (kind == '=' || kind == '!') {
                zeroWidth = true;
                negative = kind == '!';
            } else if (kind == '<') {
                const char look = next();
                if (look != '=' && look != '!')
                    throw Unknown();
                zeroWidth = true;
                negative = look == '!';
            } else if (kind == 'i' && take(':')) {
                ignoreCase_ = true;
            } else if (kind != ':' && kind != '>') {
                throw Unknown();
            }
        }
        // "(?!)": the empty text always follows, so this never holds.
        if (negative && take(')'))
            return neverPiece();
        ++depth_;
        Piece inner = alternation();
        --depth_;
        ignoreCase_ = outerIgnoreCase;
        if (!take(')'))
            throw Unknown();
        if (zeroWidth) {
            // Look-arounds consume nothing.
            Piece empty;
            empty.nullable = true;
            return empty;
        }
        return inner;
    }

    Piece escape() {
        const char c = next();
        Piece piece;
        switch (c) {
        case 'd': piece.bytes = namedClass("digit"); return piece;
        case 'w': piece.bytes = namedClass("word"); return piece;
        case 's': piece.bytes = namedClass("space"); return piece;
        case 'D': case 'W': case 'S': piece.bytes.set(); return piece;
        // Word boundaries; "<" and ">" are the engine's word start and end.
        case 'b': case 'B': case '<': case '>': piece.nullable = true; return piece;
        default: break;
        }
        piece.bytes = folded(single(escapedByte(c)));
        return piece;
    }

    // The byte of a one-character escape (after the backslash was read).
    unsigned char escapedByte(char c) {
        switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case 'f': return '\f';
        case 'v': return '\v';
        case 'x': {
            const int high = hexValue(next());
            const int low = hexValue(next());
            return static_cast<unsigned char>(high * 16 + low);
        }
        default:
            if (std::isalnum(static_cast<unsigned char>(c)))
                throw Unknown();
            return static_cast<unsigned char>(c);
        }
    }

    // A bracket expression after its "["; negated ones may start anywhere.
    ByteSet bracket() {
        const bool negated = take('^');
        ByteSet set;
        bool first = true;
        while (true) {
            char c = next();
            if (c == ']' && !first)
                break;
            if (c == ']')
                throw Unknown();
            first = false;
            int low = -1;  // a single byte that may start a range
            if (c == '[') {
                if (take(':')) {
                    const std::size_t end = s_.find(":]", pos_);
                    if (end == std::string::npos)
                        throw Unknown();
                    set |= namedClass(s_.substr(pos_, end - pos_).c_str());
                    pos_ = end + 2;
                    continue;
                }
                if (!atEnd() && (peek() == '=' || peek() == '.'))
                    throw Unknown();
                low = '[';
            } else if (c == '\\') {
                const char e = next();
                if (e == 'd' || e == 'w' || e == 's') {
                    set |= namedClass(e == 'd' ? "digit" : e == 'w' ? "word" : "space");
                    continue;
                }
                if (e == 'D' || e == 'W' || e == 'S') {
                    set.set();
                    continue;
                }
                if (e == 'b') {
                    set.set('\b');
                    set.set('b');
                    continue;
                }
                low = escapedByte(e);
            } else {
                low = static_cast<unsigned char>(c);
            }
            // A range "a-z"; a "-" before "]" is a plain byte.
            if (pos_ + 1 < s_.size() && peek() == '-' && s_[pos_ + 1] != ']') {
                ++pos_;
                char h = next();
                int high;
                if (h == '\\') {
                    high = escapedByte(next());
                } else if (h == '[') {
                    throw Unknown();
                } else {
                    high = static_cast<unsigned char>(h);
                }
                if (high < low)
                    throw Unknown();
                for (int b = low; b <= high; ++b)
                    set.set(static_cast<std::size_t>(b));
            } else {
                set.set(static_cast<std::size_t>(low));
            }
        }
        if (negated)
            set.set();
        return folded(set);
    }

    const std::string& s_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    bool topLevelAlternatives_ = false;
    bool ignoreCase_ = false;  // inside "(?i:"
};

}  // namespace

LeadBytes leadBytesOf(const std::string& pattern) {
    LeadBytes lead;
    try {
        Reader reader(pattern);
        const Piece piece = reader.expression();
        if (piece.never) {
            // Tried nowhere.
            lead.anyPosition = false;
            return lead;
        }
        if (piece.nullable)
            return lead;
        lead.bytes = piece.bytes;
        lead.anyPosition = false;
        if (!reader.topLevelAlternatives()) {
            // "^" first: the match starts where a line starts.
            lead.lineStart = pattern[0] == '^' &&
                             (pattern.size() < 2 || std::strchr("*+?{", pattern[1]) == nullptr);
            // "\b" first and only word bytes to start with: no word byte
            // may come before the match.
            lead.wordStart = pattern.compare(0, 2, "\\b") == 0 &&
                             (pattern.size() < 3 || std::strchr("*+?{", pattern[2]) == nullptr) &&
                             (lead.bytes & ~asciiWordBytes()).none();
        }
    } catch (const Unknown&) {
        lead = LeadBytes();
    }
    return lead;
}

}  // namespace sorvane
