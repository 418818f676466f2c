#include "engine/linewrapper.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/terminalcells.h"

namespace sorvane {

namespace {

// A segment may end after one of these.
constexpr std::string_view wrapBreakChars(" \t[](){}-+<>.:,;");
// Skipped at the start of a segment and of the continuation text.
constexpr std::string_view wrapBlankChars(" \n\r\t");
// Continuations of an indented wrap line up after the first of these.
constexpr std::string_view wrapIndentChars("{(=");

constexpr auto npos = std::string::npos;

// Membership table of a character set, for scans that run per character.
struct CharTable {
  bool member[256] = {};
  constexpr explicit CharTable(std::string_view chars) {
    for (char c : chars) member[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool operator()(char c) const { return member[static_cast<unsigned char>(c)]; }
};

constexpr CharTable isBreakChar(wrapBreakChars);
constexpr CharTable isBlankChar(wrapBlankChars);

// Index of the first character at or after from that is not blank; npos if none.
std::size_t firstNonBlank(const std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (!isBlankChar(text[i])) return i;
  }
  return npos;
}

// Index of the last break character in (after, last], clamped to the text;
// npos if there is none.
std::size_t lastBreakAfter(const std::string& text, std::size_t after, std::size_t last) {
  if (text.empty()) return npos;
  for (std::size_t i = last < text.size() ? last : text.size() - 1; i > after; --i) {
    if (isBreakChar(text[i])) return i;
  }
  return npos;
}

// True for a UTF-8 continuation byte (10xxxxxx).
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The code point of the UTF-8 sequence at index (size bytes long); 0xFFFD
// for a malformed one.
char32_t decodeAt(const std::string& text, std::size_t index, std::size_t size) {
  const auto lead = static_cast<unsigned char>(text[index]);
  if (size == 1) return lead < 0x80 ? lead : 0xFFFD;
  if (size > 4 || (lead & 0xC0) != 0xC0) return 0xFFFD;
  char32_t value = lead & (0x7Fu >> size);
  for (std::size_t i = 1; i < size; ++i)
    value = (value << 6) | (static_cast<unsigned char>(text[index + i]) & 0x3F);
  return value;
}

// Columns a character takes: 2 for East Asian wide and full-width ones, else 1.
unsigned characterWidth(char32_t c) { return isWideCharacter(static_cast<std::uint32_t>(c)) ? 2 : 1; }

}  // namespace

LineWrapper::LineWrapper() = default;

std::size_t LineWrapper::characterSize(std::size_t index) const {
  if (!utf8_) return 1;
  std::size_t end = index + 1;
  while (end < currentLine_.size() && isContinuationByte(currentLine_[end])) ++end;
  return end - index;
}

void LineWrapper::measureColumns() {
  const std::string& line = currentLine_;
  columns_.assign(line.size() + 1, 0);
  std::uint64_t column = 0;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t size = characterSize(i);
    for (std::size_t j = 0; j < size; ++j) columns_[i + j] = column;
    column += characterWidth(decodeAt(line, i, size));
    i += size;
  }
  columns_[line.size()] = column;
}

void LineWrapper::setMaxLineLength(unsigned length) { maxLineLength_ = length; }

void LineWrapper::setIndentContinuation(bool on) { indentContinuation_ = on; }

void LineWrapper::setTabWidth(unsigned width) { tabWidth_ = width; }

void LineWrapper::setEnabled(bool on) { enabled_ = on; }

void LineWrapper::setReplaceTabs(bool on) { replaceTabs_ = on; }

void LineWrapper::resetForConversion() {
  segmentCounter_ = 0;
  wrappedLines.clear();
}

void LineWrapper::expandTabs() {
  if (currentLine_.find('\t') == npos) return;
  std::string expanded;
  expanded.reserve(currentLine_.size() + currentLine_.size() / 2);
  std::uint64_t column = 0;  // of the text expanded so far
  for (std::size_t i = 0; i < currentLine_.size(); ++i) {
    const char c = currentLine_[i];
    if (c == '\t') {
      const std::size_t blanks = tabWidth_ - column % tabWidth_;
      expanded.append(blanks, ' ');
      column += blanks;
    } else {
      expanded += c;
      if (!utf8_) {
        ++column;
      } else if (!isContinuationByte(c)) {
        std::size_t size = 1;
        while (i + size < currentLine_.size() && isContinuationByte(currentLine_[i + size])) ++size;
        column += characterWidth(decodeAt(currentLine_, i, size));
      }
    }
  }
  currentLine_ = std::move(expanded);
}

void LineWrapper::feedLine(std::string line) {
  currentLine_ = std::move(line);
  if (replaceTabs_ && tabWidth_ > 0) expandTabs();
  if (enabled_) {
    if (utf8_) measureColumns();
    indentPrefix_.clear();
    position_ = 0;
    indentPosition_ = -1;
    moreSegments_ = true;
    indentPending_ = false;
  }
}

std::string LineWrapper::nextSegment() {
  if (!enabled_) {
    moreSegments_ = false;
    return currentLine_;
  }
  ++segmentCounter_;

  const std::string& line = currentLine_;
  const std::size_t size = line.size();
  const std::uint64_t maxLength = maxLineLength_;

  if (position_ == 0 && columnAt(size) > maxLength) {
    // First segment of a long line: find where the line's own text starts.
    if (indentContinuation_) {
      const auto found = line.find_first_of(wrapIndentChars);
      indentPosition_ = found == npos ? -1 : static_cast<long long>(found);
    }
    // From here on the indent position is a column, not an index.
    std::size_t searchStart = 0;
    if (indentPosition_ != -1 && columnAt(static_cast<std::size_t>(indentPosition_)) <= maxLength) {
      indentPending_ = true;
      searchStart = static_cast<std::size_t>(indentPosition_) + 1;
    }
    std::size_t first = firstNonBlank(line, searchStart);
    if (searchStart > 0 && (first == npos || columnAt(first) > maxLength)) {
      // Aligning after the indent character would drop the text before the
      // continuation: wrap this line without indentation instead. The indent
      // character itself is within the limit, so first is too.
      indentPending_ = false;
      first = firstNonBlank(line, 0);
    }
    if (first == npos) {
      moreSegments_ = false;
      return std::string();
    }
    indentPosition_ = static_cast<long long>(columnAt(first));
    position_ = first;
    if (columnAt(first) > maxLength) {
      // Indentation longer than the limit: the text follows unindented.
      indentPosition_ = 0;
      return std::string();
    }
    indentPrefix_ = line.substr(0, first);
  } else if (indentPending_) {
    indentPrefix_.assign(static_cast<std::size_t>(indentPosition_), ' ');
    indentPending_ = false;
  }

  // Width for the line's own text; one more than the limit when no indent
  // position is set (a line that fits). 64-bit, so the largest limit cannot
  // wrap around to 0.
  std::uint64_t width;
  if (indentPosition_ < 0) {
    width = maxLength + 1;
  } else {
    const auto indent = static_cast<std::uint64_t>(indentPosition_);
    width = indent > maxLength ? 0 : maxLength - indent;
  }

  const std::uint64_t startColumn = columnAt(position_);
  if (columnAt(size) - startColumn < width) {
    moreSegments_ = false;
    if (position_ == 0) return line;
    return indentPrefix_ + line.substr(position_);
  }

  // The last character that ends within the width and one column more
  // (a segment holds up to the limit plus its break character).
  std::size_t limit = position_ + static_cast<std::size_t>(width);
  if (utf8_) {
    limit = position_;
    for (std::size_t next = limit + characterSize(limit); next < size; next += characterSize(next)) {
      if (columnAt(next + characterSize(next)) > startColumn + width + 1) break;
      limit = next;
    }
  }
  std::size_t breakAt = lastBreakAfter(line, position_, limit);
  if (breakAt == npos) breakAt = limit;
  const std::size_t segmentEnd = breakAt + characterSize(breakAt);

  std::string segment = indentPrefix_;
  segment.append(line, position_, segmentEnd - position_);

  const std::size_t resume = firstNonBlank(line, segmentEnd);
  if (resume == npos) {
    position_ = size;
    moreSegments_ = false;
  } else {
    position_ = resume;
    moreSegments_ = true;
    wrappedLines.insert(segmentCounter_);
  }
  return segment;
}

}  // namespace sorvane
