#include "engine/linewrapper.h"

#include <cstdint>
#include <string_view>
#include <utility>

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

}  // namespace

LineWrapper::LineWrapper() = default;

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
  for (char c : currentLine_) {
    if (c == '\t') {
      expanded.append(tabWidth_ - expanded.size() % tabWidth_, ' ');
    } else {
      expanded += c;
    }
  }
  currentLine_ = std::move(expanded);
}

void LineWrapper::feedLine(std::string line) {
  currentLine_ = std::move(line);
  if (replaceTabs_ && tabWidth_ > 0) expandTabs();
  if (enabled_) {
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

  if (position_ == 0 && size > maxLength) {
    // First segment of a long line: find where the line's own text starts.
    if (indentContinuation_) {
      const auto found = line.find_first_of(wrapIndentChars);
      indentPosition_ = found == npos ? -1 : static_cast<long long>(found);
    }
    std::size_t searchStart = 0;
    if (indentPosition_ != -1 && static_cast<std::uint64_t>(indentPosition_) <= maxLength) {
      indentPending_ = true;
      searchStart = static_cast<std::size_t>(indentPosition_) + 1;
    }
    std::size_t first = firstNonBlank(line, searchStart);
    if (searchStart > 0 && (first == npos || first > maxLength)) {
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
    indentPosition_ = static_cast<long long>(first);
    position_ = first;
    if (first > maxLength) {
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

  if (size - position_ < width) {
    moreSegments_ = false;
    if (position_ == 0) return line;
    return indentPrefix_ + line.substr(position_);
  }

  // Here position_ + width <= size.
  const std::size_t limit = position_ + static_cast<std::size_t>(width);
  std::size_t breakAt = lastBreakAfter(line, position_, limit);
  if (breakAt == npos) breakAt = limit;

  std::string segment = indentPrefix_;
  segment.append(line, position_, breakAt - position_ + 1);

  const std::size_t resume = firstNonBlank(line, breakAt + 1);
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
