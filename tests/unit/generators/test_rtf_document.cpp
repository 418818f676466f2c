// RTF documents: style tags, the colour table, the character style sheet,
// the page options, the font size, the frame and fragments, and the group
// structure of every output.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "test_markup_kit.h"
#include "test_rtf_probe.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::convertText;
using generatortest::kitColour;
using generatortest::kitDefinition;
using generatortest::occurrences;
using generatortest::plainDefinition;
using generatortest::TempDir;
using markuptest::officeFixture;
using rtftest::groupFault;
using rtftest::RtfProbe;

// The colour-table entry of a kit element, from its "rrggbb" text.
std::string kitEntry(const std::string& element) {
  // Each pair of hex digits becomes one decimal channel, so "0580ff" turns into
  // \red05\green128\blue255 and a closing semicolon. The conversion is done here without
  // RtfGenerator::colourTableEntry, so a fault in that function cannot hide in the expected text.
  const std::string hex = kitColour(element);
  std::string entry;
  const char* names[] = {"\\red", "\\green", "\\blue"};
  for (int i = 0; i < 3; ++i) {
    const int value = std::stoi(hex.substr(static_cast<std::size_t>(2 * i), 2), nullptr, 16);
    entry += names[i];
    // The generator writes a channel with at least two digits, and the tables are compared as
    // exact text, so 5 has to become 05 here too.
    if (value < 10) entry += "0";
    entry += std::to_string(value);
  }
  return entry + ";";
}

// The colour table of a header.
std::string colourTable(const std::string& document) { return generatortest::between(document, "{\\colortbl;", "}\n"); }

// A definition with count keyword classes (Id 1 to count), one word each.
std::string manyClassesDefinition(TempDir& dir, int count) {
  std::string text = "Description = \"many\"\nKeywords = {\n";
  // The word w1 belongs to class 1, w2 to class 2 and so on, so a test reaches a class by putting
  // its word into the input.
  for (int id = 1; id <= count; ++id)
    text += "  { Id = " + std::to_string(id) + ", List = { \"w" + std::to_string(id) + "\" } },\n";
  text += "}\n";
  return dir.write("many.lang", text);
}

// The colour number is the element index plus two: entry 0 is the automatic colour, left empty
// before the first semicolon of the table, and entry 1 is the canvas. Index 12 therefore gives
// \cf14. With character styles on, the same number is also written as \cs, so the style sheet and
// the colour table must keep the same order.
TEST(RtfTags, StyleTags) {
  const TokenStyle plain(RgbColour(1, 2, 3), false, false, false);
  const TokenStyle bold(RgbColour(1, 2, 3), true, false, false);
  const TokenStyle all(RgbColour(1, 2, 3), true, true, true);
  const TokenStyle italicUnderline(RgbColour(1, 2, 3), false, true, true);
  const struct {
    bool charStyles;
    int index;
    TokenStyle style;
    const char* open;
    const char* close;
  } cases[] = {
      {false, 0, bold, "{\\cf2{\\b ", "\\b0 }}"},
      {false, 0, plain, "{\\cf2{", "}}"},
      {false, 3, all, "{\\cf5{\\b \\i \\ul ", "\\b0 \\i0 \\ul0 }}"},
      {false, 12, italicUnderline, "{\\cf14{\\i \\ul ", "\\i0 \\ul0 }}"},
      {false, 15, plain, "{\\cf17{", "}}"},
      {true, 0, bold, "{\\*\\cs2\\cf2{\\b ", "\\b0 }}"},
      {true, 13, plain, "{\\*\\cs15\\cf15{", "}}"},
  };
  for (const auto& c : cases) {
    RtfProbe rtf([&c](RtfProbe& g) { g.setCharStyles(c.charStyles); });
    EXPECT_EQ(rtf.styleOpenTag(c.index, c.style), c.open) << c.index;
    // The close tag depends on the style alone, not on the index or the character style option. It
    // switches the attributes off in the order in which they were switched on, then closes the two
    // groups that the open tag began.
    EXPECT_EQ(RtfGenerator::styleCloseTag(c.style), c.close) << c.index;
  }
}

// The fixed tags exist before a definition is loaded, and loadSyntax appends one tag for each
// keyword class behind them. The first class thus stands at position 13 with colour 15. If a fixed
// element were added or moved, the class tags would shift with it and the colour table would have
// to follow.
TEST(RtfTags, TablesFromTheTheme) {
  RtfProbe rtf;
  const struct {
    std::size_t index;
    const char* open;
    const char* close;
  } cases[] = {
      {0, "{\\cf2{", "}}"},
      {1, "{\\cf3{", "}}"},
      {2, "{\\cf4{", "}}"},
      {3, "{\\cf5{\\i ", "\\i0 }}"},
      {4, "{\\cf6{\\i ", "\\i0 }}"},
      {5, "{\\cf7{\\b ", "\\b0 }}"},
      {6, "{\\cf8{", "}}"},
      {7, "{\\cf9{", "}}"},
      {8, "{\\cf10{", "}}"},
      {9, "{\\cf11{", "}}"},
      {10, "{\\cf12{\\ul ", "\\ul0 }}"},
      {11, "{\\cf13{\\ul ", "\\ul0 }}"},
      {12, "{\\cf14{\\b ", "\\b0 }}"},
  };
  // The sizes are asserted first because the loop reads positions up to 12, and a shorter table
  // would be read past its end instead of failing the test.
  ASSERT_EQ(rtf.openTags.size(), kFixedTagCount);
  ASSERT_EQ(rtf.closeTags.size(), kFixedTagCount);
  for (const auto& c : cases) {
    EXPECT_EQ(rtf.openTags[c.index], c.open) << c.index;
    EXPECT_EQ(rtf.closeTags[c.index], c.close) << c.index;
  }
  // The guide tags wait for the header.
  EXPECT_EQ(rtf.guideOpenTag, "");
  EXPECT_EQ(rtf.guideCloseTag, "");

  ASSERT_EQ(rtf.loadSyntax(kitDefinition()), 0);
  // The kit definition brings three classes, which take positions 13 to 15 and the colours 15 to
  // 17. The size is asserted again before those positions are read.
  ASSERT_EQ(rtf.openTags.size(), kFixedTagCount + 3);
  EXPECT_EQ(rtf.openTags[13], "{\\cf15{\\b ");
  EXPECT_EQ(rtf.closeTags[13], "\\b0 }}");
  EXPECT_EQ(rtf.openTags[14], "{\\cf16{\\i ");
  EXPECT_EQ(rtf.openTags[15], "{\\cf17{\\ul ");
  EXPECT_EQ(rtf.closeTags[15], "\\ul0 }}");
}

// Channels are clamped to the range 0 to 255 before they are written, so 597 becomes 255 and -4
// becomes 00. The padding stops at two digits: 5 gives 05, but 99 and 100 stay as they are.
TEST(RtfHeader, ColourTableEntries) {
  const struct {
    RgbColour colour;
    const char* entry;
  } cases[] = {
      {RgbColour(0, 0, 0), "\\red00\\green00\\blue00;"},
      {RgbColour(5, 128, 255), "\\red05\\green128\\blue255;"},
      {RgbColour(10, 99, 100), "\\red10\\green99\\blue100;"},
      // A channel read from text may lie outside 0..255.
      {RgbColour(597, -4, 0), "\\red255\\green00\\blue00;"},
  };
  for (const auto& c : cases) EXPECT_EQ(RtfGenerator::colourTableEntry(c.colour), c.entry) << c.entry;
}

TEST(RtfHeader, ColourTableOfTheKitTheme) {
  // The order of this list fixes the numbers that the tags use: Canvas is entry 1, Default entry 2
  // and ErrorMessage entry 14. The three classes take 15 to 17, which leaves 18 for the guide
  // colour. The comparison is of the whole table, so two swapped entries fail even when both
  // colours are present.
  const std::string elements = kitEntry("Canvas") + kitEntry("Default") + kitEntry("String") + kitEntry("Number") +
                               kitEntry("LineComment") + kitEntry("BlockComment") + kitEntry("Escape") +
                               kitEntry("PreProcessor") + kitEntry("StringPreProc") + kitEntry("LineNum") +
                               kitEntry("Operator") + kitEntry("Interpolation") + kitEntry("Error") +
                               kitEntry("ErrorMessage");
  const std::string classes = kitEntry("kwa") + kitEntry("kwb") + kitEntry("kwc");
  EXPECT_EQ(colourTable(convertText(RTF, "x", nullptr, plainDefinition())), elements);
  EXPECT_EQ(colourTable(convertText(RTF, "x")), elements + classes);

  // The guide colour follows the classes, and its tag uses that entry.
  RtfProbe rtf([](RtfProbe& g) { g.setShowIndentGuides(true); });
  // The conversion has to run before the guide tags are read, since they are empty until a header
  // has been written. The classes must be loaded by then as well, because their count decides the
  // number in the guide tag.
  const std::string document = convertText(rtf, "x");
  EXPECT_EQ(colourTable(document), elements + classes + kitEntry("IndentGuide"));
  EXPECT_EQ(rtf.guideOpenTag, "{\\cf18{");
  EXPECT_EQ(rtf.guideCloseTag, "}}");
}

// RTF counts \fs in half points, so the size is doubled. Just the leading whole number is read:
// "10.5" gives 10 and then 20, "11pt" gives 11 and then 22. Text without a number, zero and
// negative sizes fall back to 10 points. A huge size stops at 2147483647 before the doubling, and
// the result 4294967294 needs the long long, as it does not fit a 32-bit int.
TEST(RtfHeader, FontSizeNumber) {
  const struct {
    const char* size;
    long long number;
  } cases[] = {
      {"10", 20}, {"12", 24}, {"10.5", 20}, {" 9", 18},  {"+7", 14}, {"abc", 20},
      {"", 20},   {"0", 20},  {"-4", 20},   {"11pt", 22}, {"99999999999", 2LL * 2147483647LL},
  };
  for (const auto& c : cases) {
    RtfProbe rtf([&c](RtfProbe& g) { g.setFontSize(c.size); });
    EXPECT_EQ(rtf.fontSizeNumber(), c.number) << c.size;
    EXPECT_NE(rtf.documentHeader().find("\\plain\\f1\\fs" + std::to_string(c.number)), std::string::npos) << c.size;
  }
}

// A semicolon ends a font entry in RTF, so inside a name it is written as the hex escape \'3b,
// while braces and backslashes get a backslash in front. The one plain semicolon left in the entry
// is the generator's own.
TEST(RtfHeader, FontTable) {
  const struct {
    const char* font;
    const char* entry;
  } cases[] = {
      {"", "{\\fonttbl{\\f1\\fmodern\\fprq1\\fcharset0 Courier New;}}"},
      {"DejaVu Sans Mono", "{\\fonttbl{\\f1\\fmodern\\fprq1\\fcharset0 DejaVu Sans Mono;}}"},
      // A font name is outside text: it cannot end the entry or a group.
      {"A;}{\\b", "{\\fonttbl{\\f1\\fmodern\\fprq1\\fcharset0 A\\'3b\\}\\{\\\\b;}}"},
  };
  for (const auto& c : cases) {
    RtfProbe rtf([&c](RtfProbe& g) { g.setFontName(c.font); });
    const std::string header = rtf.documentHeader();
    // The position found must equal the length of the fixed opening, so the font table has to
    // follow it directly. A missing entry gives npos, which fails the same comparison.
    EXPECT_EQ(header.find(c.entry), std::string("{\\rtf1\\ansi \\deff1").size()) << c.font << ":\n" << header;
  }
}

// RTF measures paper in twips, 1440 to the inch: letter is 8.5 by 11 inches and so 12240 by 15840.
// The margins of 1134 twips, about two centimetres, are the same for the eight sizes and stand
// right behind the paper size.
TEST(RtfOptions, PageSizes) {
  const struct {
    const char* name;
    const char* paper;
  } cases[] = {
      {"a3", "\\paperw16837\\paperh23811"},  {"a4", "\\paperw11905\\paperh16837"},
      {"a5", "\\paperw8390\\paperh11905"},   {"b4", "\\paperw14173\\paperh20012"},
      {"b5", "\\paperw9977\\paperh14173"},   {"b6", "\\paperw7086\\paperh9977"},
      {"letter", "\\paperw12240\\paperh15840"}, {"legal", "\\paperw12240\\paperh20163"},
  };
  for (const auto& c : cases) {
    RtfProbe rtf([&c](RtfProbe& g) { g.setPageSize(c.name); });
    EXPECT_EQ(rtf.pageSizeChoice(), c.name);
    EXPECT_NE(rtf.documentHeader().find(std::string(c.paper) + "\\margl1134\\margr1134\\margt1134\\margb1134\\sectd"),
              std::string::npos)
        << c.name;
  }
  // The count ties the generator's list to the table above, so a ninth size fails here until this
  // test is extended.
  EXPECT_EQ(RtfProbe().knownPageSizes().size(), 8u);
}

// Names are compared exactly, so capitals and a trailing blank make a name unknown. An unknown
// name keeps the choice made before it, which is a4 on a new generator.
TEST(RtfOptions, UnknownPageSizesAreIgnored) {
  for (const char* name : {"A4", "letter ", "tabloid", "", "Legal"}) {
    RtfProbe fresh([name](RtfProbe& g) { g.setPageSize(name); });
    EXPECT_EQ(fresh.pageSizeChoice(), "a4") << name;
    // The earlier choice is legal and not a4, so that a silent return to the default would be
    // noticed.
    RtfProbe chosen([name](RtfProbe& g) {
      g.setPageSize("legal");
      g.setPageSize(name);
    });
    EXPECT_EQ(chosen.pageSizeChoice(), "legal") << name;
    EXPECT_NE(chosen.documentHeader().find("\\paperw12240\\paperh20163"), std::string::npos) << name;
  }
}

// The fill colour packs its channels with red lowest: red + 256 * green + 65536 * blue. Pure blue
// gives 255 * 65536 = 16711680. Channels are clamped first, since a red of 597 would otherwise
// spill over into green.
TEST(RtfOptions, PageColour) {
  const struct {
    RgbColour canvas;
    long long fill;
  } cases[] = {
      {RgbColour(255, 0, 0), 255},
      {RgbColour(0, 0, 255), 16711680},
      {RgbColour(0, 1, 0), 256},
      {RgbColour(247, 246, 245), 247 + 256 * 246 + 65536 * 245},
      {RgbColour(597, 0, 300), 255 + 65536 * 255},
  };
  for (const auto& c : cases) EXPECT_EQ(RtfGenerator::shapeFillColour(c.canvas), c.fill);

  RtfProbe off;
  EXPECT_EQ(off.documentHeader().find("\\background"), std::string::npos);
  RtfProbe on([](RtfProbe& g) { g.setPageColor(true); });
  const std::string header = on.documentHeader();
  // The fill value 16119543 is 247 + 256 * 246 + 65536 * 245, the packed canvas colour of the
  // theme. The expected text runs on to \paperw11905, so the place of the shape in the header is
  // checked together with its nesting.
  const std::string shape =
      "}\n\\viewbksp1\\ilfomacatclnup0{\\*\\background{\\shp{{\\*\\shpinst\\shpleft0\\shptop0\\shpright0"
      "\\shpbottom0\\shpfhdr0\\shpbxmargin\\shpbymargin\\shpwr0\\shpwrk0\\shpfblwtxt1\\shpz0\\shplid1025"
      "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 16119543}}{\\sp{\\sn fFilled}{\\sv 1}}"
      "{\\sp{\\sn lineWidth}{\\sv 0}}{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn bWMode}{\\sv 9}}"
      "{\\sp{\\sn fBackground}{\\sv 1}}}}}}\n\\paperw11905";
  EXPECT_NE(header.find(shape), std::string::npos) << header;
}

// A style entry uses the index plus two for both \cs and \cf, like the tags, and its \fs is the
// doubled font size, so "12" gives \fs24. Attributes stand as bare switches here, without the \b0
// kind of ending that the close tags need.
TEST(RtfOptions, CharacterStyleSheet) {
  TokenStyle bold(RgbColour(1, 2, 3), true, false, false);
  TokenStyle all(RgbColour(1, 2, 3), true, true, true);
  RtfProbe rtf([](RtfProbe& g) { g.setFontSize("12"); });
  EXPECT_EQ(rtf.charStyleEntry(0, bold, "SV Default"),
            "{\\*\\cs2\\additive\\cf2\\f1\\fs24\\b\\sbasedon222\\snext0 SV Default;}\n");
  EXPECT_EQ(rtf.charStyleEntry(13, all, "SV Keyword A"),
            "{\\*\\cs15\\additive\\cf15\\f1\\fs24\\b\\i\\ul\\sbasedon222\\snext0 SV Keyword A;}\n");

  // Off: no sheet. On: the thirteen elements and one entry per class.
  EXPECT_EQ(convertText(RTF, "x").find("\\stylesheet"), std::string::npos);
  const Configure charStyles = [](CodeGenerator& g) { g.setCharStyles(true); };
  // The plain definition has no keyword classes, which leaves the thirteen fixed elements. The kit
  // definition adds three, hence sixteen below.
  const std::string plain = convertText(RTF, "x", charStyles, plainDefinition());
  EXPECT_EQ(occurrences(plain, "\\additive"), 13u);
  const std::string document = convertText(RTF, "if x", charStyles);
  EXPECT_EQ(occurrences(document, "\\additive"), 16u);
  // A style entry ends with a single brace and a line feed, so the double brace with a line feed
  // is first met at the end of the sheet.
  const std::string sheet = generatortest::between(document, "{\\stylesheet{\n", "}}\n");
  EXPECT_EQ(sheet,
            "{\\*\\cs2\\additive\\cf2\\f1\\fs20\\sbasedon222\\snext0 SV Default;}\n"
            "{\\*\\cs3\\additive\\cf3\\f1\\fs20\\sbasedon222\\snext0 SV String;}\n"
            "{\\*\\cs4\\additive\\cf4\\f1\\fs20\\sbasedon222\\snext0 SV Number;}\n"
            "{\\*\\cs5\\additive\\cf5\\f1\\fs20\\i\\sbasedon222\\snext0 SV SL Comment;}\n"
            "{\\*\\cs6\\additive\\cf6\\f1\\fs20\\i\\sbasedon222\\snext0 SV ML Comment;}\n"
            "{\\*\\cs7\\additive\\cf7\\f1\\fs20\\b\\sbasedon222\\snext0 SV Escape Character;}\n"
            "{\\*\\cs8\\additive\\cf8\\f1\\fs20\\sbasedon222\\snext0 SV Directive;}\n"
            "{\\*\\cs9\\additive\\cf9\\f1\\fs20\\sbasedon222\\snext0 SV Directive String;}\n"
            "{\\*\\cs10\\additive\\cf10\\f1\\fs20\\sbasedon222\\snext0 SV Line;}\n"
            "{\\*\\cs11\\additive\\cf11\\f1\\fs20\\sbasedon222\\snext0 SV Operator;}\n"
            "{\\*\\cs12\\additive\\cf12\\f1\\fs20\\ul\\sbasedon222\\snext0 SV Interpolation;}\n"
            "{\\*\\cs13\\additive\\cf13\\f1\\fs20\\ul\\sbasedon222\\snext0 SV Error;}\n"
            "{\\*\\cs14\\additive\\cf14\\f1\\fs20\\b\\sbasedon222\\snext0 SV Warning;}\n"
            "{\\*\\cs15\\additive\\cf15\\f1\\fs20\\b\\sbasedon222\\snext0 SV Keyword A;}\n"
            "{\\*\\cs16\\additive\\cf16\\f1\\fs20\\i\\sbasedon222\\snext0 SV Keyword B;}\n"
            "{\\*\\cs17\\additive\\cf17\\f1\\fs20\\ul\\sbasedon222\\snext0 SV Keyword C;}\n");
  // Every tag of the body refers to its character style.
  EXPECT_NE(document.find("{\\*\\cs15\\cf15{\\b if\\b0 }}"), std::string::npos) << document;
  EXPECT_NE(document.find("{\\*\\cs2\\cf2{x}}"), std::string::npos) << document;
}

// The thirteen fixed elements take the styles 2 to 14, so class n has style n + 14: class 1 is 15
// with the letter A, class 26 is 40 with the letter Z.
TEST(RtfOptions, ClassNamesRunFromAToZ) {
  TempDir dir;
  const std::string definition = manyClassesDefinition(dir, 26);
  const std::string document =
      convertText(RTF, "w1 w26", [](CodeGenerator& g) { g.setCharStyles(true); }, definition);
  ASSERT_EQ(occurrences(document, "\\additive"), 13u + 26u);
  const struct {
    int classNumber;
    const char* name;
  } cases[] = {
      {26, "SV Keyword Z;"},
  };
  EXPECT_NE(document.find(" SV Keyword A;"), std::string::npos);
  for (const auto& c : cases) {
    const std::string style = std::to_string(c.classNumber + 14);
    EXPECT_NE(document.find("\\cs" + style + "\\additive\\cf" + style + "\\f1\\fs20\\sbasedon222\\snext0 " + c.name),
              std::string::npos)
        << c.name;
  }
  EXPECT_EQ(groupFault(document), "");
  // Digits of the text stand in groups of their own, because RTF would read a digit directly
  // behind a control word as that word's number.
  EXPECT_NE(document.find("{\\*\\cs40\\cf40{w{2}{6}}}"), std::string::npos);
}

TEST(RtfDocument, FrameTexts) {
  RtfProbe rtf;
  EXPECT_EQ(rtf.documentFooter(), "}");
  const std::string header = rtf.documentHeader();
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(header.rfind("{\\rtf1\\ansi \\deff1{\\fonttbl", 0), 0u);
  // The header ends with the font and size, without a line feed.
  const std::string tail = "\\margl1134\\margr1134\\margt1134\\margb1134\\sectd\\plain\\f1\\fs20";
  // The subtraction below is unsigned and would wrap round for a header shorter than the tail, so
  // the length is asserted first.
  ASSERT_GE(header.size(), tail.size());
  EXPECT_EQ(header.substr(header.size() - tail.size()), tail);

  // A fragment is the body alone; a document is header, body, footer.
  const std::string body = "\n\\pard \\cbpat1{{\\cf2{a}}}\\par\\pard\n\\cbpat1{{\\cf2{b}}}\\par\\pard\n\\cbpat1{}\n";
  EXPECT_EQ(convertText(RTF, "a\nb\n", [](CodeGenerator& g) { g.setFragment(true); }, plainDefinition()), body);
  // The header comes from a probe without a definition. It still matches, because the plain
  // definition adds no class colours to the table.
  EXPECT_EQ(convertText(RTF, "a\nb\n", nullptr, plainDefinition()), header + body + "}");
}

// Mode 0 ends the last line with a paragraph and adds an empty line, while mode 1 stops right
// behind the text. Mode 2 acts like mode 0 for "a", but writes just the one empty line for empty
// input.
TEST(RtfDocument, TrailingNewlineModes) {
  const struct {
    int mode;
    const char* input;
    const char* body;
  } cases[] = {
      {0, "a", "\n\\pard \\cbpat1{{\\cf2{a}}}\\par\\pard\n\\cbpat1{}\n"},
      {1, "a", "\n\\pard \\cbpat1{{\\cf2{a}}}\n"},
      {2, "", "\n\\pard \\cbpat1{}\n"},
      {2, "a", "\n\\pard \\cbpat1{{\\cf2{a}}}\\par\\pard\n\\cbpat1{}\n"},
  };
  for (const auto& c : cases) {
    const std::string output = convertText(RTF, c.input,
                                           [&c](CodeGenerator& g) {
                                             g.setFragment(true);
                                             g.setTrailingNewlineMode(c.mode);
                                           },
                                           plainDefinition());
    EXPECT_EQ(output, c.body) << c.mode << " " << c.input;
    EXPECT_EQ(groupFault(output), "") << c.mode;
  }
}

// Numbering starts at 9 so that the width changes between the two lines: both numbers are padded
// to three places and followed by a blank. The digits of 10 get one group each, as {1}{0}, while
// the padding stays bare. Colour 10 is the line number element, index 8 plus two.
TEST(RtfDocument, LineNumbersAreEscapedDigits) {
  EXPECT_EQ(convertText(RTF, "a\nb\n",
                        [](CodeGenerator& g) {
                          g.setFragment(true);
                          g.setLineNumbering(true, 9);
                          g.setLineNumberWidth(3);
                        },
                        plainDefinition()),
            "\n\\pard \\cbpat1{{\\cf10{  {9} }}{\\cf2{a}}}\\par\\pard\n"
            "\\cbpat1{{\\cf10{ {1}{0} }}{\\cf2{b}}}\\par\\pard\n\\cbpat1{}\n");
}

TEST(RtfDocument, GroupsBalanceInEveryVariant) {
  TempDir dir;
  // The name holds a semicolon, both braces and a backslash, the characters that could end the
  // font entry or upset the group count if they were copied as they stand.
  const std::string awkwardFont = "Odd;{Font}\\";
  const struct {
    const char* label;
    Configure configure;
  } variants[] = {
      {"defaults", nullptr},
      {"all options",
       [&awkwardFont](CodeGenerator& g) {
         g.setCharStyles(true);
         g.setPageColor(true);
         g.setPageSize("letter");
         g.setShowIndentGuides(true);
         g.setLineNumbering(true, 1);
         g.setLineNumberZeroFill(true);
         g.setFontName(awkwardFont);
         g.setFontSize("11.5");
         g.configureWrapping(2, 40, 4);
       }},
      {"utf-8", [](CodeGenerator& g) { g.setOutputEncoding("utf-8"); }},
      {"fragment", [](CodeGenerator& g) {
         g.setFragment(true);
         g.setOutputEncoding("utf-8");
       }},
  };
  const std::string sources[] = {generatortest::awkwardInput(), officeFixture("sample.c"),
                                 generatortest::sourcePath("src/core/generators/rtfgenerator.cpp")};
  for (const auto& variant : variants) {
    std::unique_ptr<CodeGenerator> rtf = generatortest::makeGenerator(RTF, variant.configure);
    ASSERT_TRUE(rtf);
    ASSERT_EQ(rtf->loadSyntax(kitDefinition()), 0);
    // One generator converts the sources in turn, so a group or decoder state left over from one
    // document would show up in the next.
    for (const std::string& source : sources) {
      const std::string output = rtf->convertFileToString(source);
      // An empty result has no unbalanced group, so a failed conversion could pass the group check
      // unnoticed.
      ASSERT_FALSE(output.empty()) << source;
      EXPECT_EQ(groupFault(output), "") << variant.label << ", " << source;
    }
  }
}

}  // namespace
}  // namespace sorvane
