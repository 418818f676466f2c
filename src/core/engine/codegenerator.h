// CodeGenerator: the abstract base of the output generators and the one
// object through which the front ends drive the core.
//
// Calling order: createGenerator; option setters; loadPlugin for each
// plug-in; loadTheme (fills the tag tables); optionally enableReformatting;
// per input loadSyntax and one of convertFile, convertString or
// convertFileToString; finally delete through the virtual destructor.
//
// Everything the engine writes leaves through the virtual operations
// (escapeChar, the tag tables built by buildTagTables, keywordStartTag and
// keywordEndTag, lineEndText, emitLineStart, documentHeader, writeBody,
// documentFooter). Their order below is the slot order of the class.
//
// Adding a generator: derive from CodeGenerator (XHtmlGenerator derives from
// HtmlGenerator), call CodeGenerator(outputType) from its constructor, set
// the format strings there, implement the pure operations, and add one case
// to the switch of createGenerator in generators/generatorfactory.cpp.
#ifndef SORVANE_ENGINE_CODEGENERATOR_H
#define SORVANE_ENGINE_CODEGENERATOR_H

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/colourtheme.h"
#include "definitions/languagedefinition.h"
#include "engine/enginetypes.h"
#include "engine/linewrapper.h"
#include "engine/regexmatch.h"
#include "luabinding/luabinding.h"
#include "lsp/languageserverclient.h"

namespace astyle {
class ASFormatter;
class ASSourceIterator;
}  // namespace astyle

namespace sorvane {

class ConversionStack;
class OutputBuffer;

class CodeGenerator {
 public:
  // Factory: a new generator for the output type (OutputType, 0-11), or null
  // for any other number and for types whose generator is not built in. For 6
  // and 7 the xterm generator gets setTrueColor(type == 7). The caller owns it.
  static CodeGenerator* createGenerator(int outputType);

  CodeGenerator(const CodeGenerator&) = delete;
  CodeGenerator& operator=(const CodeGenerator&) = delete;

  // ---- virtual operations, in slot order ----

  // Frees the formatter, the definition cache, the process-wide format
  // plug-in functions and the language-server client.
  virtual ~CodeGenerator();

  // Writes an index document of the converted files; true when written
  // (base: writes nothing, true).
  virtual bool writeIndexFile(const std::vector<std::string>& fileList,
                              const std::string& outputDirectory);
  // The format's style definition built from the theme (base: "").
  virtual std::string buildStyleSheet();
  // Written before a token with a language-server hover text (base: "").
  virtual std::string hoverStartTag(const std::string& hoverText);
  // Written after such a token (base: "").
  virtual std::string hoverEndTag();

  // Format options; the base ignores them.
  virtual void setLineAnchors(bool on);
  virtual void setOrderedList(bool on);
  virtual void setInlineCss(bool on);
  virtual void setEnclosePre(bool on);
  virtual void setAnchorPrefix(const std::string& prefix);
  virtual void setCssClassName(const std::string& name);
  virtual void setReplaceQuotes(bool on);
  virtual void setBabelShorthandsOff(bool on);
  virtual void setPrettySymbols(bool on);
  virtual void setBeamerMode(bool on);
  virtual void setPageSize(const std::string& size);
  virtual void setCharStyles(bool on);
  virtual void setPageColor(bool on);
  virtual void setImageSize(const std::string& width, const std::string& height);
  // The xterm generator switches to output type 7 (truecolor) or 6.
  virtual void setTrueColor(bool on);
  virtual void setCanvasPadding(unsigned padding);

 protected:
  // The text that stands for one byte of token text in the format.
  virtual std::string escapeChar(unsigned char c) = 0;
  // The text that ends an output line (base: the pending language-server
  // error text between the error-message tags, then the newline string when
  // the add-newline flag is set).
  virtual std::string lineEndText();
  // Starts an output line; appends to the pending text (base: line-end hook
  // and lineEndText when withBreak, line-begin hook, line number, prefix).
  virtual void emitLineStart(bool withBreak);
  // The format's own closing text of a whole document.
  virtual std::string documentFooter() = 0;
  // The format's own opening text of a whole document.
  virtual std::string documentHeader() = 0;
  // Writes the body: the format's wrapper around runTokenLoop.
  virtual void writeBody() = 0;
  // Replaces both tag tables by exactly kFixedTagCount entries (indices 0 to
  // 12) built from the theme and the options; may set the guide tags.
  virtual void buildTagTables() = 0;
  // Open tag of keyword class index i (0-based).
  virtual std::string keywordStartTag(unsigned classIndex) = 0;
  // Close tag of keyword class index i (0-based).
  virtual std::string keywordEndTag(unsigned classIndex) = 0;

  // ---- end of virtual operations ----

 public:
  // ---- theme ----

  // Loads the colour theme and rebuilds the tag tables (also when the load
  // failed), then the keyword tags of a current definition. True when loaded.
  bool loadTheme(const std::string& path, bool readSemanticTypes = false);
  // The theme's error text.
  std::string themeErrorMessage() const;
  // The theme's contrast ratio of Default against Canvas.
  float themeContrast() const;
  // The theme's description.
  std::string colourThemeDescription() const;
  // The theme's categories text.
  std::string colourThemeCategories() const;

  // ---- conversions ----

  // Converts a file (empty path: standard input) into a file (empty path:
  // standard output). Returns a ConversionResult: 0 converted; 1 input not
  // opened, a directory, not readable or rejected as binary; 2 output not
  // opened or not written; 4 no theme loaded (nothing touched).
  int convertFile(const std::string& inputPath, const std::string& outputPath);
  // The whole output document of the text; "" when no theme is loaded.
  std::string convertString(const std::string& text);
  // The whole output document of the file; "" when no theme is loaded or
  // the file cannot be opened or read; "ERROR: detected binary input" when
  // the binary check rejects it.
  std::string convertFileToString(const std::string& inputPath);

  // ---- definitions ----

  // Makes the definition at path current, loading it unless cached. Returns
  // 0 loaded (or cached after a successful load), else the result of its
  // load (1 file missing, 2 expression error, 3 Lua error), also for a
  // cached failure. Not nested: empties the nested-syntax stack first.
  int loadSyntax(const std::string& definitionPath, bool nested = false);
  // Deletes every cached definition; no definition is current afterwards.
  void clearSyntaxCache();
  // The current definition; null before the first loadSyntax.
  LanguageDefinition* currentDefinition() const { return currentSyntax; }

  // Texts of the current definition ("syntax undef" without one).
  std::string syntaxPatternError() const;
  std::string syntaxScriptError() const;
  std::string languageDescription() const;
  // Texts of the current definition ("" without one).
  std::string languageEncodingHint() const;
  std::string languageCategories() const;
  // The current definition allows reformatting.
  bool reformattingPossible() const { return syntaxAllowsReformatting; }
  // A definition is current and persistent-state snippets were recorded.
  bool needsSecondPass() const;
  // A definition is current and it recorded persistent state.
  bool isTwoPassSyntax() const;
  // Clears the process-wide persistent state when a definition is current.
  void resetPersistentSyntaxState();

  // ---- options ----

  void setLineNumberWidth(int width) { lineNumberFieldWidth = width; }
  int lineNumberWidth() const { return lineNumberFieldWidth; }
  // Line numbering on or off; the first number shown is firstNumber.
  void setLineNumbering(bool on, int firstNumber = 1);
  bool lineNumbering() const { return showLineNumbers; }
  void setLineNumberZeroFill(bool on) { lineNumberFillZeroes = on; }
  void setEmbedStyle(bool on) { embedStyle = on; }
  // 0 always end with the newline string, 1 never, 2 unless no line was read.
  void setTrailingNewlineMode(int mode) { trailingNewlineMode = mode; }
  // Most bytes a conversion reads from its input stream; negative for no
  // limit. Reading stops at the limit and inputTooBig() answers true.
  void setMaxInputSize(long long bytes) { maxInputBytes = bytes; }
  // True when the last conversion stopped at the input size limit.
  bool inputTooBig() const { return inputLimitReached; }
  void setStyleIncludeFile(const std::string& path) { styleIncludeFile = path; }
  void setStyleFileName(const std::string& name) { styleFile = name; }
  std::string styleFileName() const { return styleFile; }
  void setPluginArgument(const std::string& parameter) { pluginParameter = parameter; }
  void setFragment(bool on) { fragmentOutput = on; }
  void setInjectionsInFragments(bool on) { keepInjections = on; }
  void setCheckInputIsText(bool on) { validateInput = on; }
  void setNumberContinuationLines(bool on) { numberWrappedLines = on; }
  void setOmitVersionInfo(bool on) { omitVersionComment = on; }
  void setIsolateTokens(bool on) { isolateTokens = on; }
  void setFontName(const std::string& name) { fontNameValue = name; }
  // The font name, or the format's default when none is set.
  std::string fontName() const;
  void setFontSize(const std::string& size) { fontSizeValue = size; }
  std::string fontSize() const { return fontSizeValue; }
  // An empty title is ignored.
  void setDocumentTitle(const std::string& title);
  // UTF-8 output is on exactly when the name is "utf-8".
  void setOutputEncoding(const std::string& name);
  // First input line to deliver (also the range line counter).
  void setFirstLine(int lineToStart);
  // Number of lines to deliver; -1 no limit.
  void setLineLimit(int count) { lineLimit = count; }
  // The first n characters of each line are written unparsed.
  void setSkipLeadingColumns(int count) { skipLeadingColumns = count; }
  // Number of inputs of the run; sets the document counter to 0.
  void setInputFileCount(int count);
  // End-of-input marker byte. Any byte but 0xFF puts a marker in force;
  // 0xFF alone is ordinary data unless setEndOfInputMarker(true) is given.
  void setEndOfInputChar(unsigned char c);
  unsigned char endOfInputChar() const { return endOfInput; }
  // Puts the current end-of-input byte in force (also 0xFF) or lifts it.
  void setEndOfInputMarker(bool inForce) { endOfInputInForce = inForce; }
  bool endOfInputMarkerInForce() const { return endOfInputInForce; }
  // 0 keep, 1 lower, 2 upper, 3 capitalise (definitions that ignore case).
  void setKeywordCaseMode(int mode) { keywordCaseMode = mode; }
  // Byte that ends an input line.
  void setLineDelimiter(char delimiter) { lineDelimiter = delimiter; }
  void setShowIndentGuides(bool on) { showIndentGuides = on; }
  // Length of the current output line (xterm canvas).
  int visibleLineLength() const { return visibleLength; }
  // Number encoded in the current keyword class's name ("kwb" 2); 0 for no
  // class, a class beyond the definition or a name not of three characters.
  int currentKeywordClassNumber() const;
  // Wrap mode 0 off, 1 simple, 2 indented; mode 0 with tab width <= 0
  // changes nothing.
  void configureWrapping(int wrapMode, int lineLength, int tabWidth);
  // The output type this generator writes.
  int outputType() const { return outputTypeNumber; }
  // The output encoding name.
  std::string outputEncoding() const { return encoding; }

  // ---- reformatting ----

  // Creates the formatter and selects the scheme; true when reformatting is
  // on afterwards or a formatter existed already.
  bool enableReformatting(const std::string& scheme);

  // ---- plug-ins ----

  // Loads one plug-in script; true for an empty path; false with
  // pluginError() set when the script failed.
  bool loadPlugin(const std::string& scriptPath);
  // The error text of the last failed loadPlugin.
  std::string pluginError() const { return pluginErrorText; }

  // ---- two-pass mode and style files ----

  // Writes the two-pass plug-in; false without a definition or when the file
  // cannot be written.
  bool writeTwoPassPlugin(const std::string& path);
  // Writes the style definition file (empty path: standard output); true at
  // once when the style is embedded; false when it cannot be opened or
  // written (a failed standard output included).
  bool writeStyleFile(const std::string& path);
  // The style appendix: include file content and theme injections.
  std::string buildStyleAppendix();

  // ---- syntax tests ----

  // One message per failed assertion, for the generator's life.
  const std::vector<std::string>& syntaxTestFailures() const { return testFailures; }

  // ---- language server ----

  // 0 started (or a start was attempted before), 1 the process cannot be
  // started, 2 the initialize exchange failed.
  int startLanguageServer(const std::string& executable, const std::vector<std::string>& options,
                          const std::string& workspace, const std::string& syntax, int delay,
                          int verbosity, bool legacy);
  // Sends shutdown and exit.
  void stopLanguageServer();
  // Remembers the hover document; the client's didOpen result.
  bool openDocumentOnServer(const std::string& path, const std::string& syntax);
  // Forgets the hover document; the client's didClose result.
  bool closeDocumentOnServer(const std::string& path, const std::string& syntax);
  // Fetches semantic tokens; the result is also the semantic-tokens flag.
  bool fetchSemanticTokens(const std::string& path, const std::string& syntax);
  bool serverProvidesHover() const;
  bool serverProvidesSemanticTokens() const;
  void setHoverRequests(bool on) { hoverOn = on; }
  void setServerErrorMarks(bool on) { syntaxErrorsLoaded = on; }
  // What the open document lost because the server stopped answering or
  // ended ("language server not responding; hover texts disabled for
  // <document>"); "" when nothing was lost.
  std::string languageServerReport(const std::string& document) const;
  // Called about every 50 ms while the generator waits for the server.
  void setLanguageServerWaitHook(std::function<void()> hook) { lspClient.setWaitHook(std::move(hook)); }

 protected:
  // Base constructor: every member as listed below; tag tables empty.
  explicit CodeGenerator(int outputType);

  // ---- tag tables ----

  // Appends the keyword tags of the current definition after the fixed
  // entries (drops older keyword entries); nothing while the tables are empty.
  void buildKeywordTags();
  // Open and close tag at an index; an index outside the table gives the
  // Default tag (index 0), or "" when the table is empty.
  const std::string& openTagAt(std::size_t index) const;
  const std::string& closeTagAt(std::size_t index) const;
  // Opens the run of state (0-12) and makes it the current state; its open
  // tag is written with the run's first text (an empty run writes nothing).
  void openState(int state);
  // Opens the run of keyword class k (class 0 as class 1); state 13.
  void openKeywordState(int keywordClass);
  // The open tag held for the current run's first text ("" when none).
  const std::string& heldTag() const { return heldTagIndex >= 0 ? openTags[heldTagIndex] : heldOpenTag; }
  // True when a non-empty open tag is held.
  bool tagHeld() const { return !heldTag().empty(); }
  // Holds the open tag at index (a fixed one by its index, others as a copy),
  // a copy of tag, or none.
  void holdTag(std::size_t index);
  void holdTagCopy(const std::string& tag);
  void dropHeldTag();

  // ---- conversion driver and document frame ----

  // Per-conversion reset: input position, counters, paths and per-document
  // flags. The pending text, current state, test records, document counter,
  // guide character and nested-syntax stack are kept.
  void resetForConversion();
  // Format header, header hook text, header injection.
  void writeDocumentHeader();
  // Footer injection, footer hook text, format footer.
  void writeDocumentFooter();
  // Writes the pending language-server error text between the error-message
  // tags and empties it; nothing when empty.
  void writeErrorMessage(std::ostream& os);
  // True when a byte-order mark was found and the input replaced by UTF-8.
  bool decodeUnicodeInput();
  // The binary-input check; true for text (and for streams without a
  // position); skips a UTF-8 byte-order mark.
  bool looksLikeText();

  // ---- line input ----
  // The colouring-disabled copy reads its lines through readInputLine as
  // well, so that the marker and the line ends hold there too.

  // True when the input ends here: end of stream or, with a marker in force,
  // the next byte (or lastChar when >= 0) is the marker. The marker byte is
  // left in the stream.
  bool atEndOfInput(int lastChar = -1);
  // Reads the next input line (from the formatter when reformatting). True
  // when there is no further line. A CR before the LF delimiter is dropped.
  bool readInputLine(std::string& text);
  // Reads one line within the input size limit; false when nothing could
  // be read.
  bool readBoundedLine(std::string& text);
  // The oldest look-ahead line, else a newly read one. True at the end (the
  // text is then left as it was).
  bool takeLookaheadLine(std::string& text);
  // Indentation width of the next non-blank line ahead (0 for none).
  int nextNonBlankIndent();
  // The next line of the range into text (the current line); true at the
  // end of the range or when the line limit is reached.
  bool fetchLine(std::string& text);
  // The next byte of the current line; '\n' when the line ended and the next
  // one was fetched; 0 when the input ended.
  unsigned char readChar();
  // Guide markup, skip count and extra width for the current line.
  void buildIndentGuides();
  // Appends the unparsed leading columns and the guide markup to the
  // pending text.
  void flushLinePrefix();

  // ---- reformatting ----

  // Connects the formatter (when one exists) to the current input.
  void prepareReformatter();

  // ---- script hooks ----

  // Runs a document frame hook of the format plug-ins.
  void runFormatPluginHook(const std::string& hookName, std::string& text, bool& keepDefault);
  // OnStateChange: the state the scanner continues with.
  int checkStateChange(int newState, int oldState);
  // Decorate: the hook's results for the token text.
  LuaBinding::LuaValueList callTokenDecorator(const std::string& token);
  // DecorateLineBegin (lineBegin) or DecorateLineEnd: the hook's results.
  LuaBinding::LuaValueList callLineDecorator(bool lineBegin);
  // Copies the override parameters into the engine settings.
  void applyOverrideParams();

  // ---- syntax tests ----

  // Checks the assertion after the marker just scanned.
  void checkSyntaxTest(int column);
  // Checks the assertion of the test marker just scanned inside a comment
  // that starts at commentStartColumn, then writes the marker.
  void takeTestMarker(int commentStartColumn);
  // The name of a state in failure messages.
  std::string testStateName(int state, int keywordClassNumber) const;

  // ---- members, in this order (defaults in codegenerator.cpp) ----

  std::vector<std::string> openTags;   // 1: open tags, indexed as in enginetypes.h
  std::vector<std::string> closeTags;  // 2: close tags
  ColourTheme theme;                    // 3: the colour theme
  LanguageDefinition* currentSyntax;    // 4: current definition, owned by the cache
  std::string newlineString;            // 5: written at the end of every output line
  std::string spacer;                   // 6: space string in use (masked whitespace)
  std::string formatSpacer;             // 7: the format's own space string
  std::istream* in;                     // 8: input stream, valid during a conversion
  std::ostream* out;                    // 9: output stream, valid during a conversion
  std::string maskWsBegin;              // 10: written before masked whitespace
  std::string maskWsEnd;                // 11: written after masked whitespace
  std::string styleCommentOpen;         // 12: comment delimiters of the style language
  std::string styleCommentClose;        // 13
  std::string encoding;                 // 14: output encoding name, "none"
  std::string docTitle;                 // 15: "Source file"
  std::string inFile;                   // 16: input path of the conversion
  std::string outFile;                  // 17: output path of the conversion
  std::string lspErrorText;             // 18: pending language-server error text
  bool encodingIsUtf8;                  // 19: encoding == "utf-8"
  bool maskWs;                          //     mask whitespace
  bool closeTagsAroundWs;               //     close and reopen tags around masked whitespace
  bool fragmentOutput;                  //     no format header and footer
  bool keepInjections;                  //     injections also in fragments
  bool showLineNumbers;                 //     line numbering
  bool lineNumberFillZeroes;            //     zero-filled numbers
  bool addNewline;                      //     add newline at line end (true)
  bool omitVersionComment;              //     omit version information
  bool isolateTokens;                   //     whitespace ends a token run
  bool stylesChanged;                   //     keyword format hints changed the theme
  std::string fontNameValue;            // 20: font name; "" = format default
  std::string fontSizeValue;            // 21: "10"
  std::string line;                     // 22: current line, without its delimiter
  std::string leadingColumnPrefix;      // 23: unparsed leading columns of the line
  std::uint32_t lineNumber;             // 24: lines delivered so far
  long long lineNumberOffset;           // 25: first line number - 1
  int currentState;                     // 26: 100 = no state tag open
  int currentKeywordClass;              // 27: 0 = none
  std::string pendingText;              // 28: written before the next token
  std::string guideOpenTag;             // 29: indentation-guide tags
  std::string guideCloseTag;            // 30
  std::string guideMarkup;              // 31: guide markup of the current line
  int guideSkipCount;                   // 32: leading whitespace bytes the guides stand for
  int guideExtraWidth;                  // 33: columns the guides reach beyond the line
  bool showIndentGuides;                // 34
  bool embedStyle;                      // 35
  LineWrapper wrapper;                  // 36: the line wrapper
  bool printLineNumber;                 // 37: the output line starting now shows a number
  std::string themePath;                // 38: path last given to loadTheme
  std::string nestedSyntaxPath;         // 39: embedded definition entered or about to be
  std::string pluginParameter;          // 40: SV_PLUGIN_PARAM
  std::uint32_t column;                 // 41: bytes of the current line read
  int visibleLength;                    // 42: length of the output line (xterm)
  int nestedSwitchColumn;               // 43: -1 = no pending switch
  int nestedSwitchLine;                 // 44: -1 = no pending switch
  int lineNumberFieldWidth;             // 45: 5
  int firstLine;                        // 46: first input line to deliver, 1
  int rangeLineCount;                   // 47: lines the next fetch reads, 1
  unsigned char endOfInput;             // 48: end-of-input byte, 0xFF
  int lineLimit;                        // 49: -1 = no limit
  int skipLeadingColumns;               // 50: 0
  bool linePrefixPending;               // 51: the prefix waits for flushLinePrefix
  int inputFileCount;                   // 52: inputs of the run
  int documentCounter;                  // 53: document headers written
  int keywordClassOffset;               // 54: definition classes - theme keyword styles
  int trailingNewlineMode;              // 55: 0, 1 or 2
  unsigned char previousLineLastChar;   // 56: last byte of the previous line
  std::unique_ptr<astyle::ASFormatter> formatter;            // 57: none until enableReformatting
  std::unique_ptr<astyle::ASSourceIterator> formatterInput;  // 58: the stream iterator
  bool reformattingOn;                  // 59: reformatting on
  bool syntaxAllowsReformatting;        //     copied from the current definition
  bool linesFromFormatter;              //     this document's lines come from the formatter
  long long maxInputBytes = -1;         //     input size limit, negative for none
  long long inputBytesLeft = -1;        //     bytes the conversion may still read
  bool inputLimitReached = false;       //     reading stopped at the limit
  bool validateInput;                   //     binary-input check
  bool numberWrappedLines;              //     continuation lines get numbers (true)
  bool stateHookReturnedValues;         //     the last OnStateChange returned values
  bool testAssertionSeen;               //     an assertion was read on this line
  bool lineHasCode;                     //     a code token was written on this line
  bool syntaxTestMode;                  //     the input path holds "syntax_test_"
  bool rawStrings;                      //     the next string is raw
  bool hoverOn;                         //     ask for hover texts
  bool semanticTokensLoaded;            //     the last fetch succeeded
  bool syntaxErrorsLoaded;              //     mark server error ranges
  int keywordCaseMode;                  // 60: 0 keep, 1 lower, 2 upper, 3 capitalise
  std::string tokenBuffer;              // 61: text of the token being built
  std::string styleIncludeFile;         // 62: user style file appended to the style
  std::string styleFile;                // 63: external style file name
  std::string pluginErrorText;          // 64: message of the last failed plug-in load
  std::string hoverDocumentPath;        // 65: document open on the server
  char lineDelimiter;                   // 66: '\n'
  std::deque<std::string> lookaheadLines;  // 67: lines read ahead, oldest first
  bool inputEnded;                      // 68: the reader met the end of input
  std::string guideChar;                // 69: chosen at the first guide
  int outputTypeNumber;                 // 70: the constructor's argument
  std::deque<std::string> nestedSyntaxStack;  // 71: definition paths, host at the bottom

  // ---- token scanner and state handlers (tokenscanner.cpp, statehandlers.cpp) ----

  // 72: match tables of the current line, 1-based column -> match.
  MatchTableCache regexMatches;

  // Rebuilds the match table for lineText, a new line; rules of
  // excludedState are skipped.
  void findRegexMatches(const std::string& lineText, int excludedState);
  // The match table of the current line for the current definition, built
  // once per line and key.
  void rematchCurrentLine(int excludedState);
  // Selects (and builds when new) the table of lineText and excludedState.
  void matchLine(const std::string& lineText, int excludedState);
  // The next token kind (a state, SYNTAX_ERROR, LINE_END, INPUT_END,
  // WHITESPACE or TEST_MARKER); the token text is in tokenBuffer.
  int scanToken(int contextState);
  // Switches to the embedded definition; true when it loaded.
  bool enterNestedSyntax(const std::string& nestedPath);
  // Handler of SV_EMBEDDED_CODE_END; true when the input ended.
  bool handleEmbeddedEnd(int state);

  // Writes the body of the current document.
  void runTokenLoop();
  // State handlers; each returns true when the input ended.
  bool handleKeyword();
  bool handleNumber();
  bool handleBlockComment();
  bool handleLineComment();
  bool handleOperator();
  bool handleSyntaxError();
  bool handleEscape();
  bool handleInterpolation();
  bool handleString(int previousState);
  bool handlePreprocessor();
  // Writes text to the output stream (through outputBuffer in the token loop).
  void writeOut(std::string_view text);
  // Writes the token buffer (flushing the pending text first) and clears it.
  void emitToken(bool flushFirst, int caseMode);
  // Writes text through escapeChar, with hover tags and test records.
  void writeTokenText(std::ostream& os, const std::string& text);
  // Appends the token text, escaped, to into (a string or the output
  // buffer): with repairUtf8 its invalid UTF-8 as U+FFFD, with
  // showC1Controls its C1 controls visibly.
  template <typename Target>
  void appendTokenEscapedTo(Target& into, const std::string& text);
  // Consumes the whitespace token in the buffer.
  void handleWhitespace();
  // Writes and clears the pending text.
  void flushPending(int reason);
  // Ends the run of state (its close tag only when the run got text),
  // flushes the pending text; state 100.
  void closeState(int state);
  // Writes the held open tag of the current run, if any.
  void releaseOpenTag();
  // Ends the current run with closeTag (openTag: the tag that opened it),
  // then flushPending(reason).
  void closeRun(const std::string& openTag, const std::string& closeTag, int reason);
  // Continues the run of tag index on the next line: its close tag, the
  // line start and its open tag go into the pending text (no empty pair).
  void continueRunOnNextLine(std::size_t index);

  // The text with every byte through escapeChar (through the escape table
  // when one is in use), appended to into. No hover request, no test record:
  // for line numbers, line prefixes, guides and messages.
  void appendEscaped(std::string& into, std::string_view text);
  template <typename Target>
  void appendEscapedTo(Target& into, std::string_view text);
  // appendEscaped into a new string.
  std::string escapedText(const std::string& text);

  // Set by a generator whose escapeChar depends on nothing but the byte (and
  // on the space string in use): every conversion then escapes through a
  // table of the 256 answers built when its token loop starts, rebuilt when
  // the space string changes. Formats with a decoder state must leave it off.
  bool escapeByTable = false;
  // Set by the terminal formats: a UTF-8 encoded C1 control (C2 80 to C2 9F)
  // in token text is written as "<U+0080>" to "<U+009F>".
  bool showC1Controls = false;
  // Set by a format before its token loop: token text is written with
  // U+FFFD for every maximal invalid UTF-8 subpart, judged within its line.
  bool repairUtf8 = false;

  // The loop of runTokenLoop, run on the conversion's own stack.
  void tokenLoop();
  // The document copied line by line for definitions that disable colouring.
  void copyWithoutColouring();
  // Ends the document's last line as the trailing-newline mode says.
  void writeFinalLineEnd();
  // Makes the host definition current again when the document ended inside
  // an embedded section; empties the nested-syntax stack.
  void leaveEmbeddedSections();
  // True when the output line that just ended was broken by the wrapper
  // (read after LINE_END: the new segment is already fetched).
  bool previousSegmentWrapped() const;
  // The handler shared by the number, operator, error, escape and
  // interpolation states; true when the input ended.
  bool handleSimpleState(int state);
  // Writes the tokens of one run of state (SV_KEYWORD: of keywordClass)
  // with caseMode until another token, a line end (the next line is
  // started) or, with isolated tokens, whitespace; true when the input
  // ended.
  bool emitTokenRun(int state, int keywordClass, int caseMode);
  // Builds the escape table when escapeByTable is set, else drops it.
  void prepareEscapeTable();
  // Appends count test records of the current state (syntax-test mode only)
  // and keeps the list at 200 records at most.
  void addTestRecords(std::size_t count, int keywordClassNumber, bool whitespace);

  std::vector<std::string> escapeTable;          // escapeChar of each byte; empty = not in use
  std::vector<unsigned char> escapeIsIdentity;   // the byte stands for itself
  std::string escapeTableSpacer;                 // space string the table was built with
  std::string escapeOutput;                      // reused text of writeTokenText
  std::string repairedText;                      // reused text of the UTF-8 repair
  // Open tag of the current run, not yet written: openTags[heldTagIndex]
  // when that is not -1, else heldOpenTag.
  int heldTagIndex = -1;
  std::string heldOpenTag;
  bool c1ContinuationWritten = false;            // the next token's first byte was written with the last
  std::string reopenedTag;                       // open tag continueRunOnNextLine put last in the pending text
  std::string caseBuffer;                        // reused text of case conversions
  std::string lineScratch;                       // reused text of the line read last
  std::string keywordRunOpenTag;                 // tags of the keyword run handleKeyword writes
  std::string keywordRunCloseTag;
  std::uint64_t linesScanned = 0;                // LINE_END tokens scanned, never reset
  std::uint64_t nestedSwitchArmedAt = 0;         // linesScanned when the switch was armed
  // The token whose state change the hook last rejected with a retry
  // state: the next answer for it at the same place is final.
  std::uint64_t rejectedLine = ~std::uint64_t(0);  // linesScanned of its line
  long long rejectedColumn = 0;                   // its start column
  std::string rejectedToken;
  // The large stack the token loop runs on; made at the first document,
  // unmapped with the generator.
  std::shared_ptr<ConversionStack> conversionStack;
  // The buffer of the stream out points to while the token loop runs.
  OutputBuffer* outputBuffer = nullptr;

  // ---- end of token scanner and state handlers ----

  std::vector<TestStateRecord> testRecords;          // 73: records of the current line
  std::vector<TestStateRecord> previousTestRecords;  // 74: records of the previous line
  std::vector<std::string> testFailures;             // 75: syntax-test failures

  // 76: definition cache, path -> definition and the result of its load.
  struct CachedSyntax {
    std::unique_ptr<LanguageDefinition> definition;
    int loadResult = 0;
  };
  std::map<std::string, CachedSyntax> syntaxCache;

  LanguageServerClient lspClient;  // 77: the language-server client

  // A marker is in force: atEndOfInput stops at endOfInput.
  bool endOfInputInForce;
  // Input stream that decodeUnicodeInput put in place of the opened one
  // (decoded text, or the taken bytes ahead of an unseekable stream), with
  // its buffer; released by the conversion call.
  std::unique_ptr<std::streambuf> replacedInputBuffer;
  std::unique_ptr<std::istream> replacedInput;

  // Process-wide "format" plug-in functions, in load order; emptied by the
  // destructor of every generator.
  static std::vector<LuaBinding::LuaCallable> formatUserFunctions;
};

}  // namespace sorvane

#endif  // SORVANE_ENGINE_CODEGENERATOR_H
