// CodeGenerator: construction, theme and tag tables, options.
#include "engine/codegenerator.h"

#include <istream>
#include <ostream>
#include <streambuf>

#include <astyle.h>

namespace sorvane {

const char* const elementShortNames[kElementCount] = {
    "def", "sng", "num", "slc", "com", "esc", "ppc", "pps",
    "lin", "opt", "ipl", "hvr", "err", "erm", "gui",
};

std::vector<LuaBinding::LuaCallable> CodeGenerator::formatUserFunctions;

CodeGenerator::CodeGenerator(int outputType)
    : currentSyntax(nullptr),
      in(nullptr),
      out(nullptr),
      encoding("none"),
      docTitle("Source file"),
      encodingIsUtf8(false),
      maskWs(false),
      closeTagsAroundWs(false),
      fragmentOutput(false),
      keepInjections(false),
      showLineNumbers(false),
      lineNumberFillZeroes(false),
      addNewline(true),
      omitVersionComment(false),
      isolateTokens(false),
      stylesChanged(false),
      fontSizeValue("10"),
      lineNumber(0),
      lineNumberOffset(0),
      currentState(SV_UNKNOWN),
      currentKeywordClass(0),
      guideSkipCount(0),
      guideExtraWidth(0),
      showIndentGuides(false),
      embedStyle(false),
      printLineNumber(false),
      column(0),
      visibleLength(0),
      nestedSwitchColumn(-1),
      nestedSwitchLine(-1),
      lineNumberFieldWidth(5),
      firstLine(1),
      rangeLineCount(1),
      endOfInput(0xFF),
      lineLimit(-1),
      skipLeadingColumns(0),
      linePrefixPending(false),
      inputFileCount(0),
      documentCounter(0),
      keywordClassOffset(0),
      trailingNewlineMode(0),
      previousLineLastChar(0),
      reformattingOn(false),
      syntaxAllowsReformatting(false),
      linesFromFormatter(false),
      validateInput(false),
      numberWrappedLines(true),
      stateHookReturnedValues(false),
      testAssertionSeen(false),
      lineHasCode(false),
      syntaxTestMode(false),
      rawStrings(false),
      hoverOn(false),
      semanticTokensLoaded(false),
      syntaxErrorsLoaded(false),
      keywordCaseMode(0),
      lineDelimiter('\n'),
      inputEnded(false),
      outputTypeNumber(outputType),
      endOfInputInForce(false) {}

CodeGenerator::~CodeGenerator() {
  // The formatter refers to its source iterator: it goes first.
  formatter.reset();
  formatterInput.reset();
  clearSyntaxCache();
  formatUserFunctions.clear();
}

// ---- base behaviour of the virtual operations ----

bool CodeGenerator::writeIndexFile(const std::vector<std::string>&, const std::string&) {
  return true;
}
std::string CodeGenerator::buildStyleSheet() { return std::string(); }
std::string CodeGenerator::hoverStartTag(const std::string&) { return std::string(); }
std::string CodeGenerator::hoverEndTag() { return std::string(); }
void CodeGenerator::setLineAnchors(bool) {}
void CodeGenerator::setOrderedList(bool) {}
void CodeGenerator::setInlineCss(bool) {}
void CodeGenerator::setEnclosePre(bool) {}
void CodeGenerator::setAnchorPrefix(const std::string&) {}
void CodeGenerator::setCssClassName(const std::string&) {}
void CodeGenerator::setReplaceQuotes(bool) {}
void CodeGenerator::setBabelShorthandsOff(bool) {}
void CodeGenerator::setPrettySymbols(bool) {}
void CodeGenerator::setBeamerMode(bool) {}
void CodeGenerator::setPageSize(const std::string&) {}
void CodeGenerator::setCharStyles(bool) {}
void CodeGenerator::setPageColor(bool) {}
void CodeGenerator::setImageSize(const std::string&, const std::string&) {}
void CodeGenerator::setTrueColor(bool) {}
void CodeGenerator::setCanvasPadding(unsigned) {}

// ---- theme and tag tables ----

bool CodeGenerator::loadTheme(const std::string& path, bool readSemanticTypes) {
  themePath = path;
  const bool loaded = theme.load(path, outputTypeNumber, readSemanticTypes);
  buildTagTables();
  if (currentSyntax) {
    // A definition stays current across the reload: give its classes tags
    // again and map the new theme's semantic classes onto them.
    buildKeywordTags();
    keywordClassOffset = static_cast<int>(currentSyntax->keywordClassNames().size()) -
                         theme.keywordStyleCount();
  }
  return loaded;
}

std::string CodeGenerator::themeErrorMessage() const { return theme.errorMessage(); }
float CodeGenerator::themeContrast() const { return theme.contrastRatio(); }
std::string CodeGenerator::colourThemeDescription() const { return theme.description(); }
std::string CodeGenerator::colourThemeCategories() const { return theme.categories(); }

void CodeGenerator::buildKeywordTags() {
  if (openTags.empty()) return;
  if (openTags.size() > kFixedTagCount) openTags.resize(kFixedTagCount);
  if (closeTags.size() > kFixedTagCount) closeTags.resize(kFixedTagCount);
  if (!currentSyntax) return;
  const std::size_t classes = currentSyntax->keywordClassNames().size();
  for (std::size_t i = 0; i < classes; ++i) {
    openTags.push_back(keywordStartTag(static_cast<unsigned>(i)));
    closeTags.push_back(keywordEndTag(static_cast<unsigned>(i)));
  }
}

namespace {
const std::string kNoTag;

const std::string& tagAt(const std::vector<std::string>& table, std::size_t index) {
  if (index < table.size()) return table[index];
  return table.empty() ? kNoTag : table[0];
}
}  // namespace

const std::string& CodeGenerator::openTagAt(std::size_t index) const { return tagAt(openTags, index); }
const std::string& CodeGenerator::closeTagAt(std::size_t index) const { return tagAt(closeTags, index); }

void CodeGenerator::holdTag(std::size_t index) {
  // The fixed tags do not change within a document: they are held by index.
  if (index < kFixedTagCount && index < openTags.size()) {
    heldTagIndex = static_cast<int>(index);
    heldOpenTag.clear();
  } else {
    holdTagCopy(openTagAt(index));
  }
}

void CodeGenerator::holdTagCopy(const std::string& tag) {
  heldTagIndex = -1;
  heldOpenTag = tag;
}

void CodeGenerator::dropHeldTag() {
  heldTagIndex = -1;
  heldOpenTag.clear();
}

void CodeGenerator::openState(int state) {
  if (state >= 0)
    holdTag(static_cast<std::size_t>(state));
  else
    dropHeldTag();
  currentState = state;
}

void CodeGenerator::openKeywordState(int keywordClass) {
  const int shown = keywordClass > 0 ? keywordClass : 1;
  holdTag(static_cast<std::size_t>(ERROR_MESSAGE + shown));
  currentState = SV_KEYWORD;
}

// ---- definition texts ----

namespace {
const char kSyntaxUndef[] = "syntax undef";
}

std::string CodeGenerator::syntaxPatternError() const {
  return currentSyntax ? currentSyntax->regexErrorText() : kSyntaxUndef;
}
std::string CodeGenerator::syntaxScriptError() const {
  return currentSyntax ? currentSyntax->luaErrorText() : kSyntaxUndef;
}
std::string CodeGenerator::languageDescription() const {
  return currentSyntax ? currentSyntax->description() : kSyntaxUndef;
}
std::string CodeGenerator::languageEncodingHint() const {
  return currentSyntax ? currentSyntax->encodingHint() : std::string();
}
std::string CodeGenerator::languageCategories() const {
  return currentSyntax ? currentSyntax->categories() : std::string();
}

bool CodeGenerator::needsSecondPass() const {
  return currentSyntax && !LanguageDefinition::persistentSnippets.empty();
}
bool CodeGenerator::isTwoPassSyntax() const {
  return currentSyntax && currentSyntax->hasPersistentState();
}
void CodeGenerator::resetPersistentSyntaxState() {
  if (currentSyntax) LanguageDefinition::clearPersistentState();
}

// ---- options ----

void CodeGenerator::setLineNumbering(bool on, int firstNumber) {
  showLineNumbers = on;
  lineNumberOffset = static_cast<long long>(firstNumber) - 1;
}

std::string CodeGenerator::fontName() const {
  if (!fontNameValue.empty()) return fontNameValue;
  switch (outputTypeNumber) {
    case HTML:
    case XHTML:
    case SVG:
      return "'Courier New',monospace";
    case TEX:
      return "tt";
    case LATEX:
      return "ttfamily";
    default:
      return "Courier New";
  }
}

void CodeGenerator::setDocumentTitle(const std::string& title) {
  if (!title.empty()) docTitle = title;
}

void CodeGenerator::setOutputEncoding(const std::string& name) {
  encoding = name;
  encodingIsUtf8 = (name == "utf-8");
  wrapper.setUtf8(encodingIsUtf8);
}

void CodeGenerator::setFirstLine(int lineToStart) {
  firstLine = lineToStart;
  rangeLineCount = lineToStart;
}

void CodeGenerator::setInputFileCount(int count) {
  inputFileCount = count;
  documentCounter = 0;
}

void CodeGenerator::setEndOfInputChar(unsigned char c) {
  endOfInput = c;
  endOfInputInForce = (c != 0xFF);
}

int CodeGenerator::currentKeywordClassNumber() const {
  if (currentKeywordClass <= 0 || !currentSyntax) return 0;
  const std::vector<std::string>& names = currentSyntax->keywordClassNames();
  if (static_cast<std::size_t>(currentKeywordClass) > names.size()) return 0;
  const std::string& name = names[static_cast<std::size_t>(currentKeywordClass) - 1];
  if (name.size() != 3) return 0;
  return static_cast<unsigned char>(name[2]) - 'a' + 1;
}

void CodeGenerator::configureWrapping(int wrapMode, int lineLength, int tabWidth) {
  if (wrapMode == 0 && tabWidth <= 0) return;
  wrapper.setEnabled(wrapMode != 0);
  wrapper.setIndentContinuation(wrapMode == 2);
  wrapper.setMaxLineLength(lineLength > 0 ? static_cast<unsigned>(lineLength) : 0u);
  wrapper.setReplaceTabs(tabWidth > 0);
  wrapper.setTabWidth(tabWidth > 0 ? static_cast<unsigned>(tabWidth) : 0u);
}

}  // namespace sorvane
