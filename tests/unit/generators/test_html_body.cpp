// HTML bodies: the pre and list wrappers, line numbers with anchors and
// zero fill, ordered lists with masked blanks, line ends.
#include <gtest/gtest.h>

#include <string>

#include "test_html_probe.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::convertText;
using generatortest::kitColour;
using generatortest::plainDefinition;
using htmltest::bodyOf;
using htmltest::HtmlProbe;

// The body of a whole document, or the whole output of a fragment.
std::string bodyText(const std::string& input, const Configure& configure, bool fragment,
                     const std::string& definition = plainDefinition()) {
  // The fragment flag is set before configure runs, so the options of a test come later and can
  // override it.
  const std::string out = convertText(HTML, input, [&](CodeGenerator& g) {
    g.setFragment(fragment);
    // Calling an empty std::function throws, so a test may pass none.
    if (configure) configure(g);
  }, definition);
  // A fragment has no body tag, and bodyOf would return an empty string for it.
  return fragment ? out : bodyOf(out);
}

// The text with every tag left out.
std::string textOutsideTags(const std::string& markup) {
  std::string text;
  bool inTag = false;
  for (char c : markup) {
    // The order of these three steps drops both brackets: the opening one sets the flag before the
    // append, the closing one clears it after. A bold x thus leaves just x.
    if (c == '<') inTag = true;
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  return text;
}

// The list appears only in rows where line numbers are on as well; with numbers off, the ordered
// list option leaves the wrapper as it would be without it. Pre encloses a whole document even
// when not asked for, but a fragment gets it only through setEnclosePre.
TEST(HtmlBody, WrapperByListNumberingPreAndFragment) {
  const struct {
    bool lineNumbers, orderedList, enclosePre, fragment;
    const char* body;
  } cases[] = {
      // A list cannot stand in pre: a div encloses it.
      {true, true, true, false, "<div class=\"sv\"><ol class=\"sv\">\n<li class=\"sv\">x</li>\n</ol></div>"},
      {true, true, true, true, "<div class=\"sv\"><ol class=\"sv\">\n<li class=\"sv\">x</li>\n</ol></div>"},
      {true, true, false, false, "<ol class=\"sv\">\n<li class=\"sv\">x</li>\n</ol>"},
      {true, true, false, true, "<ol class=\"sv\">\n<li class=\"sv\">x</li>\n</ol>"},
      {false, true, false, true, "x\n"},
      {false, false, false, true, "x\n"},
      {false, true, true, true, "<pre class=\"sv\">x\n</pre>"},
      {false, false, false, false, "<pre class=\"sv\">x\n</pre>"},
      {true, false, false, false, "<pre class=\"sv\"><span class=\"sv lin\">    1 </span>x\n</pre>"},
      {true, false, false, true, "<span class=\"sv lin\">    1 </span>x\n"},
  };
  for (const auto& c : cases) {
    const std::string body = bodyText("x\n", [&](CodeGenerator& g) {
      g.setLineNumbering(c.lineNumbers, 1);
      g.setOrderedList(c.orderedList);
      g.setEnclosePre(c.enclosePre);
    }, c.fragment);
    EXPECT_EQ(body, c.body) << "numbers " << c.lineNumbers << " list " << c.orderedList << " pre " << c.enclosePre
                            << " fragment " << c.fragment;
  }
}

// The first number 40 leaves no trace in the markup, so a browser counts the list from 1.
TEST(HtmlBody, ListHasNoStartAttributeWhateverTheFirstNumber) {
  const std::string body = bodyText("x\n", [](CodeGenerator& g) {
    g.setOrderedList(true);
    g.setLineNumbering(true, 40);
  }, false);
  EXPECT_EQ(body, "<ol class=\"sv\">\n<li class=\"sv\">x</li>\n</ol>");
}

// The width is a minimum, not a limit: 100 in a field of 2 keeps its three digits, and width 0
// adds no padding. The blank after the number is not part of the width.
TEST(HtmlLineNumbers, FieldWidthAndZeroFill) {
  const struct {
    int width;
    bool zeroFill;
    int first;
    const char* field;
  } cases[] = {
      {5, false, 7, "    7"}, {5, true, 7, "00007"}, {3, false, 7, "  7"},
      {2, true, 100, "100"},   {0, false, 3, "3"},    {1, true, 1, "1"},
  };
  for (const auto& c : cases) {
    const std::string body = bodyText("x\n", [&](CodeGenerator& g) {
      g.setLineNumbering(true, c.first);
      g.setLineNumberWidth(c.width);
      g.setLineNumberZeroFill(c.zeroFill);
    }, true);
    EXPECT_EQ(body, std::string("<span class=\"sv lin\">") + c.field + " </span>x\n")
        << "width " << c.width << " zero fill " << c.zeroFill << " first " << c.first;
  }
}

// The id is the prefix, an underscore and the number shown, not the position in the input:
// starting at 10, the third line is 10 + 2 = 12, giving x_12. In a list the id moves to the li
// tag.
TEST(HtmlLineNumbers, AnchorsNameTheShownNumber) {
  const struct {
    int first;
    bool orderedList;
    const char* thirdLine;
  } cases[] = {
      {1, false, "<span class=\"sv lin\" id=\"x_3\">    3 </span>c\n"},
      {10, false, "<span class=\"sv lin\" id=\"x_12\">   12 </span>c\n"},
      {1, true, "<li id=\"x_3\" class=\"sv\">c</li>\n"},
  };
  for (const auto& c : cases) {
    const std::string body = bodyText("a\nb\nc\n", [&](CodeGenerator& g) {
      g.setLineNumbering(true, c.first);
      g.setLineAnchors(true);
      g.setAnchorPrefix("x");
      g.setOrderedList(c.orderedList);
    }, true);
    EXPECT_NE(body.find(c.thirdLine), std::string::npos) << body;
  }
}

// With inline CSS the tag has a style instead of a class, and the id must still land before its
// closing bracket. The quote in the prefix becomes an entity, since it would otherwise end the
// attribute value.
TEST(HtmlLineNumbers, AnchorGoesInsideTheInlineTagAndThePrefixIsEscaped) {
  const std::string body = bodyText("a\n", [](CodeGenerator& g) {
    g.setInlineCss(true);
    g.setLineNumbering(true, 1);
    g.setLineAnchors(true);
    g.setAnchorPrefix("p\"q");
  }, true);
  EXPECT_EQ(body, "<span style=\"color:#" + kitColour("LineNum") +
                      "; user-select: none;-webkit-user-select: none\" id=\"p&quot;q_1\">    1 </span>a\n");
}

TEST(HtmlLineNumbers, UnnumberedContinuationLinesGetBlanksAndNoAnchor) {
  const std::string body = bodyText("abcdefghijklmnopqrst\nz\n", [](CodeGenerator& g) {
    g.setLineNumbering(true, 1);
    g.setLineNumberZeroFill(true);
    g.setLineAnchors(true);
    g.setNumberContinuationLines(false);
    g.configureWrapping(1, 10, 0);
  }, true);
  // Where the wrapper cuts is its own affair; each output line starts with
  // its number field.
  const std::string first = "<span class=\"sv lin\" id=\"l_1\">00001 </span>abcdefghij";
  // Six blanks stand for the field of five plus the separator, so the code stays aligned. Zero
  // fill does not apply to a line without a number.
  const std::string continuation = "\n<span class=\"sv lin\">      </span>";
  // The second input line is numbered 2, so continuation lines use up no number.
  const std::string last = "\n<span class=\"sv lin\" id=\"l_2\">00002 </span>z\n";
  ASSERT_EQ(body.compare(0, first.size(), first), 0) << body;
  EXPECT_NE(body.find(continuation), std::string::npos) << body;
  // One id for each of the two input lines, however many pieces the first was cut into.
  EXPECT_EQ(generatortest::occurrences(body, " id="), 2u) << body;
  // Without this check a shorter body would make the unsigned subtraction below wrap around, and
  // substr would throw.
  ASSERT_GT(body.size(), last.size());
  EXPECT_EQ(body.substr(body.size() - last.size()), last) << body;
}

TEST(HtmlOrderedList, InlineItemsCarryTheDefaultStyleAndFont) {
  const std::string body = bodyText("a\n", [](CodeGenerator& g) {
    g.setInlineCss(true);
    g.setOrderedList(true);
    g.setLineNumbering(true, 1);
    g.setFontName("Consolas");
    g.setFontSize("12px");
  }, true);
  // The list keeps its class; the items hold the code, so they carry the
  // Default style (not LineNum's colour and user-select:none) and the font.
  EXPECT_EQ(body, "<ol class=\"sv\">\n<li style=\"color:#" + kitColour("Default") +
                      "; font-size:12px; font-family:'Consolas';\">a</li>\n</ol>");
}

// Masking follows the ordered list option even where numbers are off and no list is written.
// Blanks after a token stay inside its span, as in the keyword span that holds if and two
// entities. A leading tab becomes four entities, the list's default width.
TEST(HtmlOrderedList, EveryMaskedBlankIsANonBreakingSpace) {
  const struct {
    bool lineNumbers;
    const char* input;
    std::string body;
  } cases[] = {
      {false, "a  b c\n", "a&nbsp;&nbsp;b&nbsp;c\n"},
      {false, "\tx\n", "&nbsp;&nbsp;&nbsp;&nbsp;x\n"},
      {true, "if  x   42\n",
       "<ol class=\"sv\">\n<li class=\"sv\"><span class=\"sv kwa\">if&nbsp;&nbsp;</span>x&nbsp;&nbsp;&nbsp;"
       "<span class=\"sv num\">42</span></li>\n</ol>"},
      {true, "x = 1  ;  y\n",
       "<ol class=\"sv\">\n<li class=\"sv\">x&nbsp;<span class=\"sv opt\">=&nbsp;</span><span class=\"sv num\">1"
       "&nbsp;&nbsp;</span><span class=\"sv opt\">;&nbsp;&nbsp;</span>y</li>\n</ol>"},
  };
  for (const auto& c : cases) {
    const std::string body = bodyText(c.input, [&](CodeGenerator& g) {
      g.setOrderedList(true);
      g.setLineNumbering(c.lineNumbers, 1);
    }, true, generatortest::kitDefinition());
    EXPECT_EQ(body, c.body) << c.input;
    // Tags are removed first because the blanks between their attributes are legitimate.
    EXPECT_EQ(textOutsideTags(body).find(' '), std::string::npos) << body;
  }
}

TEST(HtmlOrderedList, TabsKeepAWidthSetBefore) {
  const std::string body = bodyText("\tx\n", [](CodeGenerator& g) {
    // The order matters: the width 2 is set before the list option, which then keeps it instead of
    // using 4.
    g.configureWrapping(0, 80, 2);
    g.setOrderedList(true);
  }, true);
  EXPECT_EQ(body, "&nbsp;&nbsp;x\n");
}

TEST(HtmlOrderedList, SwitchedOffAgainOnlyStopsTheMasking) {
  // These options run in the probe's constructor, before it loads the theme.
  HtmlProbe html([](HtmlProbe& g) {
    g.setOrderedList(true);
    g.setOrderedList(false);
  });
  ASSERT_EQ(html.loadSyntax(plainDefinition()), 0);
  html.setFragment(true);
  // Blanks are unmasked again; tabs stay replaced at width 4.
  EXPECT_EQ(html.convertString("a  b\tc\n"), "a  b    c\n");
  // The space string stays that of the list: the number field is padded with it.
  html.setLineNumbering(true, 1);
  // The entity shows up after the number, while the four blanks before it are plain. The tab
  // starts at column 4 of the code, so it fills a full four columns.
  EXPECT_EQ(html.convertString("a  b\tc\n"), "<span class=\"sv lin\">    1&nbsp;</span>a  b    c\n");
}

TEST(HtmlLineEnd, ErrorMessageItemEndAndNewline) {
  HtmlProbe listed([](HtmlProbe& g) {
    g.setOrderedList(true);
    g.setLineNumbering(true, 1);
  });
  // Opens the item that the next lineEndText call closes.
  listed.emitLineStart(false);
  EXPECT_EQ(listed.pendingText, "<li class=\"sv\">");
  listed.lspErrorText = "bad <x>";
  EXPECT_EQ(listed.lineEndText(), "<span class=\"sv erm\">bad &lt;x&gt;</span></li>\n");
  // The message is used up by the line end it was written to, so the following line does not
  // repeat it.
  EXPECT_TRUE(listed.lspErrorText.empty());
  listed.emitLineStart(false);
  listed.addNewline = false;
  // Leaving out the newline must not leave out the item end.
  EXPECT_EQ(listed.lineEndText(), "</li>");

  HtmlProbe plain;
  plain.lspErrorText = "e";
  EXPECT_EQ(plain.lineEndText(), "<span class=\"sv erm\">e</span>\n");
  // The second call finds no message left and gives the bare newline.
  EXPECT_EQ(plain.lineEndText(), "\n");
}

// Mode 1 drops the newline after the last line, so the end of the list follows directly on the
// last item.
TEST(HtmlLineEnd, ItemEndStaysWhenTheLastNewlineIsLeftOut) {
  const std::string body = bodyText("a\nb\n", [](CodeGenerator& g) {
    g.setOrderedList(true);
    g.setLineNumbering(true, 1);
    g.setTrailingNewlineMode(1);
  }, true);
  EXPECT_EQ(body, "<ol class=\"sv\">\n<li class=\"sv\">a</li>\n<li class=\"sv\">b</li></ol>");
}

// Even without an item, the empty input still gives a newline between the list tags.
TEST(HtmlLineEnd, ListItemsAreClosedOnlyWhenOpened) {
  // An empty input has no line and so no item.
  EXPECT_EQ(bodyText("", [](CodeGenerator& g) {
              g.setOrderedList(true);
              g.setLineNumbering(true, 1);
            }, true),
            "<ol class=\"sv\">\n\n</ol>");
  // A copy without colouring ends its last line like a converted text.
  EXPECT_EQ(bodyText("a\nb\n", [](CodeGenerator& g) {
              g.setOrderedList(true);
              g.setLineNumbering(true, 1);
            }, true, generatortest::noColourDefinition()),
            "<ol class=\"sv\">\n<li class=\"sv\">a</li>\n<li class=\"sv\">b</li>\n</ol>");
}

}  // namespace
}  // namespace sorvane
