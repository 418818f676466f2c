// LineWrapper cuts long input lines into output segments of a maximum
// length and expands tabs, before the line is tokenized.
#ifndef SORVANE_ENGINE_LINEWRAPPER_H
#define SORVANE_ENGINE_LINEWRAPPER_H

#include <cstdint>
#include <set>
#include <vector>
#include <string>

namespace sorvane {

class LineWrapper {
 public:
  // Defaults: length 80, indent continuation on, tab width 0, wrapping and
  // tab replacement off.
  LineWrapper();

  // Maximum number of characters of a segment's own text (a segment may hold
  // one more: the break character that ends it).
  void setMaxLineLength(unsigned length);
  // Whether continuation segments line up after the first "{", "(" or "=".
  void setIndentContinuation(bool on);
  // Tab stop distance used when tabs are replaced; 0 leaves tabs alone.
  void setTabWidth(unsigned width);
  // Switches wrapping on or off.
  void setEnabled(bool on);
  // Switches tab replacement on or off.
  void setReplaceTabs(bool on);
  // With UTF-8 on, segments end on character boundaries, and widths and tab
  // stops count characters (East Asian wide ones as two columns); else
  // every byte is one column.
  void setUtf8(bool on) { utf8_ = on; }

  // Current settings.
  unsigned maxLineLength() const { return maxLineLength_; }
  bool indentContinuation() const { return indentContinuation_; }
  unsigned tabWidth() const { return tabWidth_; }
  bool isEnabled() const { return enabled_; }
  bool replacesTabs() const { return replaceTabs_; }

  // Number of segments produced while wrapping was enabled since the last
  // resetForConversion; the segment numbers of wrappedLines count this way.
  int segmentCounter() const { return segmentCounter_; }

  // Sets the segment counter to 0 and empties wrappedLines (before each
  // conversion).
  void resetForConversion();

  // Starts a new input line: stores it with tabs replaced (when on) and, when
  // wrapping is enabled, resets the segment state.
  void feedLine(std::string line);

  // The next output segment of the fed line; the whole line when wrapping
  // is off.
  std::string nextSegment();

  // True while the fed line has text left for another segment.
  bool hasMoreSegments() const { return moreSegments_; }

  // Segment numbers of output segments that were broken and continue in the
  // next one. Read and cleared by the generator.
  std::set<int> wrappedLines;

 private:
  // Replaces the tabs of currentLine_ by spaces up to the next tab stop.
  void expandTabs();
  // Fills columns_ for currentLine_ (UTF-8 only).
  void measureColumns();
  // Display column at which the byte at index starts (index may be the
  // line's size: its whole width).
  std::uint64_t columnAt(std::size_t index) const { return utf8_ ? columns_[index] : index; }
  // Number of bytes of the character that starts at index.
  std::size_t characterSize(std::size_t index) const;

  unsigned maxLineLength_ = 80;
  std::string currentLine_;
  std::string indentPrefix_;
  std::string::size_type position_ = 0;
  unsigned tabWidth_ = 0;
  int segmentCounter_ = 0;
  long long indentPosition_ = -1;
  bool moreSegments_ = false;
  bool indentContinuation_ = true;
  bool indentPending_ = false;
  bool enabled_ = false;
  bool replaceTabs_ = false;
  bool utf8_ = false;
  std::vector<std::uint64_t> columns_;  // UTF-8: column of each byte, then the width
};

}  // namespace sorvane

#endif  // SORVANE_ENGINE_LINEWRAPPER_H
