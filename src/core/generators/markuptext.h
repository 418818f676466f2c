// Texts shared by the markup outputs (HTML, XHTML, SVG, ODT, Pango,
// BBCode): XML entities, the control bytes XML forbids, texts that cannot
// end a character-data section or a CSS comment early, font sizes,
// hexadecimal colours and the CSS declarations of a style.
#ifndef SORVANE_GENERATORS_MARKUPTEXT_H
#define SORVANE_GENERATORS_MARKUPTEXT_H

#include <cstddef>
#include <string>
#include <string_view>

#include "definitions/rgbcolour.h"
#include "definitions/tokenstyle.h"
#include "platform/utf8text.h"

namespace sorvane {

// True for a C0 control byte that XML admits in no form: every byte below
// 32 but tab, line feed and carriage return.
bool isXmlForbiddenControl(unsigned char c);

// True when the encoding name, in any letter case, is "utf-8" or "utf8".
bool isUtf8EncodingName(const std::string& name);

// One byte of XML text: a blank as spacer, '"' '&' '<' '>' as entities, a
// forbidden control byte as "&#xFFFD;", every other byte itself.
std::string xmlCharText(unsigned char c, const std::string& spacer);

// The text for an XML attribute value in double quotes or element content:
// '"' '&' '<' '>' as entities, every other byte kept.
std::string xmlAttributeText(const std::string& text);

// xmlAttributeText with every forbidden control byte as "&#xFFFD;".
std::string xmlCleanAttributeText(const std::string& text);

// The text for a character-data section: every "]]>" split across two
// sections.
std::string characterDataSafe(std::string text);

// The text for a CSS comment: a blank inside every "*/".
std::string cssCommentSafe(std::string text);

// A font size from the user as a CSS value: sizeInPoints of it, or "10pt"
// when it holds a character but a letter, digit, '.' or '%', which could end
// the declaration.
std::string cssFontSizeValue(const std::string& size);

// A font family from the user as CSS text: every ASCII character but a
// letter, digit, blank, ',' '-' '_' '.' (and "'" when they pair up) as a CSS
// escape, so the value cannot end the declaration, rule or style element.
std::string cssFontFamilyValue(const std::string& family);

// The font size with "pt" appended when it is a plain number (digits and
// dots only, or empty), else as it is.
std::string sizeInPoints(const std::string& size);

// The colour as six lower-case hexadecimal digits ("rrggbb").
std::string hexColour(const RgbColour& colour);

// The CSS declarations of a style: colourProperty (e.g. "color", "fill")
// with "#" and the colour, then bold, italic and underline, then the custom
// text, separated by "; "; the custom text alone for a custom-only style.
std::string cssDeclarations(const std::string& colourProperty, const TokenStyle& style);

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_MARKUPTEXT_H
