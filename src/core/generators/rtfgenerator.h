// RtfGenerator: Rich Text Format output (output type 4). A header with the
// font table, a colour table (canvas, the thirteen elements, the keyword
// classes, the indentation guide), an optional character style sheet, an
// optional page background shape and the page size; a body of paragraphs
// on the canvas colour; a closing brace.
//
// Colour-table numbering, shared by the header and every tag: entry 0 is
// empty, 1 the canvas, i + 2 element index i (0-12, the tag-table indices),
// k + 15 keyword class k (0-based), K + 15 the indentation guide (K keyword
// classes). Character style numbers are the colour numbers.
//
// With the output encoding "utf-8" (any letter case) the escape decodes
// UTF-8 into \u escapes and keeps decoder state from byte to byte, so the
// token loop never escapes through a table in that mode.
#ifndef SORVANE_GENERATORS_RTFGENERATOR_H
#define SORVANE_GENERATORS_RTFGENERATOR_H

#include <cstdint>
#include <map>
#include <string>

#include "engine/codegenerator.h"

namespace sorvane {

class RtfGenerator : public CodeGenerator {
 public:
  // Width and height of a page in twips (1/1440 inch).
  struct PageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
  };

  RtfGenerator();
  ~RtfGenerator() override;

  // Chooses a page size by its exact name (a3 a4 a5 b4 b5 b6 letter legal);
  // any other name leaves the size in force (initially a4).
  void setPageSize(const std::string& size) override;
  // Writes a character style sheet and refers to it from every style tag.
  void setCharStyles(bool on) override;
  // Writes a background shape in the canvas colour.
  void setPageColor(bool on) override;

  // The name of the page size in force.
  std::string pageSizeChoice() const { return pageSizeName; }
  // The known page sizes by name.
  const std::map<std::string, PageSize>& knownPageSizes() const { return pageSizes; }

  // "{" [+ "\*\cs" n] + "\cf" n + "{" + "\b " "\i " "\ul " for the flags
  // set, n = elementIndex + 2.
  std::string styleOpenTag(int elementIndex, const TokenStyle& style) const;
  // "\b0 " "\i0 " "\ul0 " for the flags set, then "}}".
  static std::string styleCloseTag(const TokenStyle& style);
  // "\red" r "\green" g "\blue" b ";" with the colour's RTF channel texts.
  static std::string colourTableEntry(const RgbColour& colour);
  // One entry of the character style sheet, ending in a line feed; the name
  // is escaped for RTF.
  std::string charStyleEntry(int elementIndex, const TokenStyle& style, const std::string& name) const;
  // The \fs value: twice the leading integer of the font size text; 20 when
  // no positive integer can be read.
  long long fontSizeNumber() const;
  // The fill colour of the background shape: r + 256 g + 65536 b, each
  // channel clamped to 0..255.
  static long long shapeFillColour(const RgbColour& colour);
  // The \u escape of one Unicode code point: "\u" + signed 16-bit value +
  // "?", a surrogate pair above U+FFFF.
  static std::string unicodeEscape(std::uint32_t codePoint);
  // Text from outside (font names, style names) escaped for RTF: '\', '{'
  // and '}' with a backslash, ';' as \'3b, UTF-8 as \u escapes in UTF-8
  // mode, other bytes as they are.
  std::string rtfText(const std::string& text) const;

 protected:
  // Digits in groups, '\', '{', '}' escaped, 23 Latin-1 letters as \'hh; in
  // UTF-8 mode UTF-8 sequences as \u escapes ("" while a sequence is open).
  std::string escapeChar(unsigned char c) override;
  // "}".
  std::string documentFooter() override;
  // Font table, colour table, style sheet, background, page size, font.
  std::string documentHeader() override;
  // "\n\pard \cbpat1{", the token loop, "}\n".
  void writeBody() override;
  // The style tags of the thirteen fixed entries.
  void buildTagTables() override;
  // The style tag of keyword class classIndex (colour classIndex + 15).
  std::string keywordStartTag(unsigned classIndex) override;
  // The close tag of that class's style.
  std::string keywordEndTag(unsigned classIndex) override;

  // The theme style of element index 0-12.
  TokenStyle elementStyle(int elementIndex) const;
  // The theme style of the current definition's keyword class.
  TokenStyle keywordClassStyle(unsigned classIndex) const;
  // True when the output encoding, lower-cased, is "utf-8".
  bool utf8Requested() const;
  // Forgets an open UTF-8 sequence; its text ("" or a replacement).
  std::string finishSequence();

  std::map<std::string, PageSize> pageSizes;  // known page sizes
  std::string pageSizeName;                   // "a4"; always a key of pageSizes
  bool charStylesOn;                          // character style sheet
  bool pageColourOn;                          // background shape
  bool utf8Mode;                              // decode UTF-8 into \u escapes
  std::uint32_t pendingCodePoint;             // bits of the open sequence
  std::int32_t pendingBytes;                  // continuation bytes still expected
  std::int32_t sequenceBytes;                 // length of the open sequence
};

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_RTFGENERATOR_H
