// HtmlGenerator: HTML5 output (output type 0). A document head with title
// and style sheet (linked, embedded or inline), the body in a pre element
// or an ordered list, spans with CSS classes or style attributes, line
// numbers with anchors, hover titles and the index page of a batch.
//
// The options that shape the tags (setInlineCss, setCssClassName) are read
// when the theme is loaded: set them before CodeGenerator::loadTheme.
#ifndef SORVANE_GENERATORS_HTMLGENERATOR_H
#define SORVANE_GENERATORS_HTMLGENERATOR_H

#include <string>
#include <vector>

#include "engine/codegenerator.h"

namespace sorvane {

class HtmlGenerator : public CodeGenerator {
 public:
  HtmlGenerator();
  ~HtmlGenerator() override;

  // Writes "index" + fileSuffix into the output directory: the inputs
  // listed as links, grouped by directory. False when the file cannot be
  // opened or written.
  bool writeIndexFile(const std::vector<std::string>& fileList,
                      const std::string& outputDirectory) override;
  // The CSS of the theme; the cached sheet unless the styles changed.
  std::string buildStyleSheet() override;
  // "<span class=... title=...>" (or a style attribute with inline CSS)
  // around a token with a hover text; the text arrives escaped.
  std::string hoverStartTag(const std::string& hoverText) override;
  // "</span>".
  std::string hoverEndTag() override;

  // Numbered lines get an id of anchor prefix, "_" and the number.
  void setLineAnchors(bool on) override;
  // Numbered lines become list items. On: masked whitespace written as
  // "&nbsp;", tabs replaced (width 4 unless tabs are already replaced).
  // Off: only the masking stops.
  void setOrderedList(bool on) override;
  // Style attributes instead of classes (read at the theme load).
  void setInlineCss(bool on) override;
  // Keep the pre element around fragments and numbered lists.
  void setEnclosePre(bool on) override;
  // First part of the line anchor ids ("l").
  void setAnchorPrefix(const std::string& prefix) override;
  // Class name of the document's elements ("sv"); any letter case of
  // "none" gives no class name (read at the theme load).
  void setCssClassName(const std::string& name) override;

  // "<span class=\"" + class name + " " + name + "\">" (no class name part
  // when the class name is empty).
  std::string classSpanTag(const std::string& name);
  // "<span style=\"" + the declarations of style + "\">".
  std::string inlineSpanTag(const TokenStyle& style);
  // The CSS rule of one element (".sv.num { ...; }\n"); with an empty name
  // only its declarations.
  std::string elementCss(const std::string& name, const TokenStyle& style) const;
  // The document's closing text with the generator comment.
  std::string closingText() const;
  // Document type, head start, optional character set and the title
  // (escaped); the index page uses it too.
  virtual std::string documentPreamble(const std::string& title);

 protected:
  // '"' '&' ' '<' '>' '@' as entities; a control byte below 32 but tab,
  // line feed and carriage return as U+FFFD with UTF-8 output, else
  // dropped; every other byte itself.
  std::string escapeChar(unsigned char c) override;
  // Error message, "</li>" in a numbered list, newline.
  std::string lineEndText() override;
  // Line hooks, line end, the line's li element or number span, prefix.
  void emitLineStart(bool withBreak) override;
  // closingText().
  std::string documentFooter() override;
  // Preamble, style sheet or link, end of the head, body element.
  std::string documentHeader() override;
  // The pre element or ordered list around the token loop.
  void writeBody() override;
  // Span tags of the thirteen fixed entries and the guide tags.
  void buildTagTables() override;
  // Span tag of the definition's keyword class at classIndex.
  std::string keywordStartTag(unsigned classIndex) override;
  // "</span>".
  std::string keywordEndTag(unsigned classIndex) override;

  // The head after the preamble: the inline-CSS body, or the embedded style
  // sheet or the style link, then the body element. xmlForm puts the sheet
  // in a character-data section and closes the link as an empty element.
  std::string headerAfterPreamble(bool xmlForm);
  // The anchor prefix made fit for an id: blanks as '_', and for XHTML
  // also other ASCII that no XML name holds, with '_' before a leading
  // digit, '-' or '.'.
  std::string anchorIdPrefix() const;
  // Every byte of text through escapeChar (the escape of texts that come
  // from outside: titles, names, attribute values).
  std::string escapeText(const std::string& text);
  // The font size of CSS: "pt" added to a text of digits and dots; escaped
  // for an attribute value when inAttribute.
  std::string cssFontSize(bool inAttribute = false);
  // The font family of CSS: a name without comma or single quote quoted; a
  // font name that was set is escaped for an attribute value when inAttribute.
  std::string cssFontFamily(bool inAttribute = false);
  // True for line numbers written as list items.
  bool numberedList() const { return showLineNumbers && orderedList; }

  std::string brTag;          // line break of the index page
  std::string hrTag;          // horizontal rule of the index page
  std::string fileSuffix;     // suffix of output files, ".html"
  std::string cssClassName;   // "sv"; "" for none
  std::string styleSheetCache;
  bool orderedList;
  bool inlineCss;
  bool enclosePre;
  bool lineAnchors;
  std::string anchorPrefix;   // "l"
  bool listItemOpen = false;  // an li element of the body waits for its end
};

// The colour text of CSS ("rrggbb") of a colour.
std::string cssColour(const RgbColour& colour);

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_HTMLGENERATOR_H
