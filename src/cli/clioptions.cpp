/*
 * Turns an argument vector, and optionally the words of an environment variable, into one record
 * of settings. Construction runs parse() up to twice on the same fields: Argparser splits the
 * words into records, and apply() stores each option record in turn, so a later option can
 * override an earlier one and the command line can override the environment. What depends on
 * several options, namely the skip filter and the terminal output type, is settled only after both
 * passes. A malformed vector ends construction early, so callers need to look at malformed()
 * before using the rest. The output file and directory are worked out on request and stored, while
 * the other derived values are computed afresh on each call.
 */
#include "cli/clioptions.h"

#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>

#include "platform/platform.h"
#include "platform/stringhelpers.h"

namespace sorvane {

namespace {

// Codes of the options without a one-letter form.
enum LongOptionCode : int {
  // The values start at 256, above the range of a one-byte character, because the table and the
  // switch in apply() use letters such as 'a' as codes too. A value below 256 could collide with a
  // letter option.
  kEnclosePre = 256,
  kForce = 257,
  kInlineCss = 258,
  kKwCase = 259,
  kPrintConfig = 260,
  kValidateInput = 261,
  kWrapNoNumbers = 262,
  kWidth = 263,
  kHeight = 264,
  kClassName = 265,
  kCharStyles = 266,
  kPageColor = 267,
  kSkip = 268,
  kDoc = 269,
  kNoDoc = 270,
  kTab = 271,
  kCss = 272,
  kOutputDir = 273,
  kFailsafe = 274,
  kSrcLang = 275,
  kLineNumber = 276,
  kLineNumberRef = 277,
  kPrettySymbols = 278,
  kDelimCr = 279,
  kStartNested = 280,
  kPrintStyle = 281,
  kNoTrailingNl = 282,
  kPlugIn = 283,
  kConfigFile = 284,
  kPlugInRead = 285,
  kPlugInParam = 286,
  kListScripts = 287,
  kCanvas = 288,
  kKeepInjections = 289,
  kStdout = 290,
  kBeamer = 291,
  kNoVersionInfo = 292,
  kReformatOption = 293,
  kLineRange = 294,
  kBase16 = 295,
  kListCat = 296,
  kSyntaxByName = 297,
  kIsolate = 298,
  kMaxSize = 299,
  kSkipLeadingCols = 300,
  kSyntaxSupported = 301,
  kIndentGuides = 302,
  kLsProfile = 303,
  kLsWorkspace = 304,
  kLsExec = 305,
  kLsOption = 306,
  kLsHover = 307,
  kLsSemantic = 308,
  kLsRainbow = 309,
  kLsSyntax = 310,
  kLsSyntaxError = 311,
  kLsDelay = 312,
  kLsLegacy = 313,
  kServiceMode = 314,
  kDisableEcho = 315,
};

constexpr int kNone = Argparser::kNoArgument;
constexpr int kRequired = Argparser::kRequiredArgument;
constexpr int kOptional = Argparser::kOptionalArgument;

// optionTable() hands out a bare pointer, so the closing row of code 0 tells a reader where the
// rows end. No option may use code 0, since parse() takes a record with that code for a
// non-option. A new row also needs a case in apply(); without one the option parses but falls into
// the default branch and changes nothing.
const Argparser::OptionSpec kOptionTable[] = {
    {'a', "anchors", kNone},
    {'b', "babel", kNone},
    {'B', "batch-recursive", kRequired},
    {'c', "style-outfile", kRequired},
    {'C', "print-index", kNone},
    {'d', "outdir", kRequired},
    {'D', "data-dir", kRequired},
    {'e', "style-infile", kRequired},
    {'f', "fragment", kNone},
    {'F', "reformat", kRequired},
    {'h', "help", kOptional},
    {'i', "input", kRequired},
    {'I', "include-style", kNone},
    {'j', "line-number-length", kRequired},
    {'J', "line-length", kRequired},
    {'k', "font", kRequired},
    {'K', "font-size", kRequired},
    {'l', "line-numbers", kNone},
    {'m', "line-number-start", kRequired},
    {'n', "ordered-list", kNone},
    {'N', "anchor-filename", kNone},
    {'o', "output", kRequired},
    {'O', "out-format", kRequired},
    {'P', "progress", kNone},
    {'q', "quiet", kNone},
    {'Q', "version", kNone},
    {'r', "replace-quotes", kNone},
    {'s', "style", kRequired},
    {'S', "syntax", kRequired},
    {'t', "replace-tabs", kRequired},
    {'T', "doc-title", kRequired},
    {'u', "encoding", kRequired},
    {'v', "verbose", kNone},
    {'V', "wrap-simple", kNone},
    {'W', "wrap", kNone},
    {'x', "page-size", kRequired},
    {'y', "anchor-prefix", kRequired},
    {'z', "zeroes", kNone},
    {kClassName, "class-name", kRequired},
    {kWidth, "width", kRequired},
    {kHeight, "height", kRequired},
    {kEnclosePre, "enclose-pre", kNone},
    {kForce, "force", kOptional},
    {kInlineCss, "inline-css", kNone},
    {kKwCase, "kw-case", kRequired},
    {kPrintConfig, "print-config", kNone},
    {kValidateInput, "validate-input", kNone},
    {kServiceMode, "service-mode", kNone},
    {kDisableEcho, "disable-echo", kNone},
    {kWrapNoNumbers, "wrap-no-numbers", kNone},
    {kCharStyles, "char-styles", kNone},
    {kPageColor, "page-color", kNone},
    {kSkip, "skip", kRequired},
    {kStartNested, "start-nested", kRequired},
    {kDoc, "doc", kNone},
    {kNoDoc, "no-doc", kNone},
    {kTab, "tab", kRequired},
    {kCss, "css", kRequired},
    {kOutputDir, "output-dir", kRequired},
    {kFailsafe, "failsafe", kNone},
    {kSrcLang, "src-lang", kRequired},
    {kLineNumber, "line-number", kOptional},
    {kLineNumberRef, "line-number-ref", kOptional},
    {kPrettySymbols, "pretty-symbols", kNone},
    {kDelimCr, "delim-cr", kNone},
    {kPrintStyle, "print-style", kNone},
    {kBase16, "base16", kOptional},
    {kNoTrailingNl, "no-trailing-nl", kOptional},
    {kKeepInjections, "keep-injections", kNone},
    {kStdout, "stdout", kNone},
    {kBeamer, "beamer", kNone},
    {kNoVersionInfo, "no-version-info", kNone},
    {kPlugIn, "plug-in", kRequired},
    {kPlugInRead, "plug-in-read", kRequired},
    {kPlugInParam, "plug-in-param", kRequired},
    {kConfigFile, "config-file", kRequired},
    {kListScripts, "list-scripts", kRequired},
    {kCanvas, "canvas", kOptional},
    {kIndentGuides, "indent-guides", kNone},
    {kReformatOption, "reformat-option", kRequired},
    {kLineRange, "line-range", kRequired},
    {kListCat, "list-cat", kRequired},
    {kSyntaxByName, "syntax-by-name", kRequired},
    {kIsolate, "isolate", kNone},
    {kMaxSize, "max-size", kRequired},
    {kSkipLeadingCols, "skip-leading-cols", kRequired},
    {kSyntaxSupported, "syntax-supported", kNone},
    {kLsProfile, "ls-profile", kRequired},
    {kLsWorkspace, "ls-workspace", kRequired},
    {kLsExec, "ls-exec", kRequired},
    {kLsOption, "ls-option", kRequired},
    {kLsHover, "ls-hover", kNone},
    {kLsSemantic, "ls-semantic", kNone},
    {kLsRainbow, "ls-rainbow", kNone},
    {kLsSyntaxError, "ls-syntax-error", kNone},
    {kLsSyntax, "ls-syntax", kRequired},
    {kLsDelay, "ls-delay", kRequired},
    {kLsLegacy, "ls-legacy", kNone},
    {0, nullptr, 0},
};

// Widest tab stop and line number field: wider ones only fill the output
// with blanks.
constexpr int kMaxTabWidth = 64;
constexpr int kMaxNumberWidth = 20;

// value * factor, clamped to the 64-bit range.
std::int64_t scaleClamped(std::int64_t value, std::int64_t factor) {
  // The limits are divided instead of multiplying first, because signed overflow is undefined
  // behaviour. With factor 1024, kMax / factor is 9007199254740991, so a value of 9007199254740992
  // returns kMax without being multiplied. The factor must be positive: zero would divide by zero,
  // and a negative one would turn the comparisons round.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (value > kMax / factor) return kMax;
  if (value < kMin / factor) return kMin;
  return value * factor;
}

// The output type (OutputType) of a -O value; HTML for unknown names.
int outputTypeFromName(const std::string& value) {
  static const struct {
    const char* name;
    int type;
  } kNames[] = {
      {"xhtml", XHTML},          {"latex", LATEX},
      {"tex", TEX},              {"rtf", RTF},
      {"ansi", ANSI},            {"esc", ANSI},
      {"xterm256", XTERM256},    {"truecolor", TRUECOLOR},
      {"svg", SVG},              {"bbcode", BBCODE},
      {"pango", PANGO},          {"odt", ODT},
  };
  // The names in the table must be in lower case, since only the given value is folded before the
  // exact comparison. "XHTML" therefore finds the "xhtml" row, while "html" has no row and reaches
  // the fallback like an unknown name.
  const std::string name = applyCase(value, kCaseLower);
  for (const auto& entry : kNames) {
    if (name == entry.name) return entry.type;
  }
  return HTML;
}

// The text up to (not including) its last '.'.
std::string withoutLastExtension(const std::string& text) {
  // Without a dot, rfind gives npos and substr returns the whole text. "my.c.lang" becomes "my.c",
  // as only the last dot counts.
  return text.substr(0, text.rfind('.'));
}

// The words of a text split at white space; no word is empty.
std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    // The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return,
    // independent of the locale. Quotes get no special treatment, so an option value taken from
    // the environment cannot contain a blank.
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string is valid but its content is unspecified, so it must be cleared before
      // the next word is gathered in it.
      word.clear();
    } else {
      word += c;
    }
  }
  // A text that does not end in white space still has its last word pending here.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

void parseIntOption(int& target, const std::string& text) {
  if (text.empty()) return;
  target = leadingInt(text);
}

// Reads a number of lowest..highest into target; 0 also when allowZero.
// Another value leaves target as it was and writes the range message.
void parseBoundedOption(int& target, const std::string& text, const char* name, int lowest,
                        int highest, bool allowZero, std::ostream& messages) {
  if (text.empty()) return;
  // The number is checked as a long long and narrowed only after it has passed. Cast to a 32-bit
  // int first, 4294967300 would become 4 and look like a valid width.
  const long long value = clampNumber(readLeadingNumber(text), std::numeric_limits<long long>::min(),
                                      std::numeric_limits<long long>::max());
  // Zero needs its own flag because it lies below the range: --replace-tabs accepts 1 to 64 and
  // also 0, while --line-number-length accepts 1 to 20 and refuses 0.
  if ((value >= lowest && value <= highest) || (allowZero && value == 0)) {
    target = static_cast<int>(value);
    return;
  }
  messages << "sorvane: --" << name << " must be between " << lowest << " and " << highest
            << ": " << printableText(text) << "\n";
}

void parseUnsignedOption(unsigned& target, const std::string& text) {
  if (text.empty()) return;
  target = static_cast<unsigned>(
      clampNumber(readLeadingNumber(text), 0, std::numeric_limits<unsigned>::max()));
}

void parseInt64Option(std::int64_t& target, const std::string& text) {
  if (text.empty()) return;
  target = clampNumber(readLeadingNumber(text), std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max());
}

CliOptions::Environment CliOptions::processEnvironment() {
  Environment environment;
  // getenv returns null for an unset variable, and a string must not be assigned from null. A
  // variable that is set but empty still gives an engaged optional, and so a pass without any
  // words.
  if (const char* value = std::getenv("SORVANE_OPTIONS")) environment.options = value;
  return environment;
}

CliOptions::CliOptions(int argc, const char* const* argv)
    : CliOptions(argc, argv, processEnvironment()) {}

// A given message stream is kept by reference and must outlive this object. The environment itself
// is needed only during construction, because the background function is copied as a pointer for
// themeFileName() to call later.
CliOptions::CliOptions(int argc, const char* const* argv, const Environment& environment)
    : messages_(environment.messages != nullptr ? *environment.messages : std::cerr),
      darkBackground_(environment.darkBackground != nullptr ? environment.darkBackground
                                                            : &terminalHasDarkBackground) {
  if (environment.options) {
    std::vector<std::string> words = splitWords(*environment.options);
    std::vector<const char*> vector;
    // The pointers in this vector refer to the buffers of the strings in words, which must stay
    // alive and unchanged until parse() returns. The leading "sorvane" stands in the place of
    // argv[0]: the text "-l -t 4" gives four entries, with the options starting at the second.
    vector.reserve(words.size() + 1);
    vector.push_back("sorvane");
    for (const std::string& word : words) vector.push_back(word.c_str());
    // Passing false makes this pass ignore plain file names, but -i and -B still add inputs. If
    // the words are malformed, the command line is not parsed at all, and the input list is not
    // completed with standard input.
    if (!parse(static_cast<int>(vector.size()), vector.data(), false)) return;
  }
  if (!parse(argc, argv, true)) return;

  // The filter needs the final input list and the final --skip value, either of which may come
  // from either pass. It has to run before the check below, which counts the inputs that are left.
  applySkipFilter();

  // The terminal decides the type only for a single input and when none of -B, -d, -o and -O (or
  // the deprecated --output-dir) was used in either pass. A support value other than 1 or 2 leaves
  // the type at its HTML default.
  if (inputFiles_.size() == 1 && !outputChosen_) {
    const int support = environment.colourSupport != nullptr ? environment.colourSupport()
                                                             : terminalColourSupport();
    if (support == 1) outputType_ = XTERM256;
    if (support == 2) outputType_ = TRUECOLOR;
  }
}

CliOptions::~CliOptions() = default;

const Argparser::OptionSpec* CliOptions::optionTable() { return kOptionTable; }

bool CliOptions::parse(int argc, const char* const* argv, bool collectInputs) {
  const Argparser parser(argc, argv, kOptionTable, false);
  // The error is checked before any record is applied, so a malformed vector changes no setting
  // except malformed_. Settings from an earlier, well-formed environment pass remain.
  if (!parser.error().empty()) {
    messages_ << "sorvane: " << printableText(parser.error()) << "\n"
              << "Try 'sorvane --help' for more information.\n";
    malformed_ = true;
    return false;
  }

  const std::vector<Argparser::ParsedOption>& records = parser.options();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].code != 0) {
      apply(records[i]);
      continue;
    }
    // Non-options follow all options.
    if (collectInputs && inputFiles_.empty()) {
      // Plain names are taken only while the input list is empty: an input added by -i or -B, even
      // from the environment, makes the command line's plain names ignored. Otherwise this loop
      // takes all the remaining records at once, which is why the outer loop can stop afterwards.
      for (std::size_t j = i; j < records.size(); ++j) {
        inputFiles_.push_back(records[j].argument == "-" ? std::string() : records[j].argument);
      }
    }
    break;
  }
  // The empty name stands for standard input. Adding it here means that a run without file names
  // counts as one input, so the terminal default of the output type can apply to it too.
  if (collectInputs && inputFiles_.empty()) inputFiles_.emplace_back();
  return true;
}

void CliOptions::warnDeprecated(const std::string& name, const std::string& alternatives) {
  messages_ << "sorvane: deprecated option '" << name
            << "' will be removed in v4.0 stable; valid alternatives: '" << alternatives
            << "'\n";
}

void CliOptions::expandWildcard(const std::string& pattern) {
  expandFilePattern(pattern, inputFiles_);
  if (inputFiles_.empty()) {
    messages_ << "sorvane: No files matched the pattern \"" << printableText(pattern) << "\".\n";
  }
}

void CliOptions::setSyntax(const std::string& value) {
  syntax_ = value;
  syntaxGiven_ = true;
  // Both conditions are needed to treat the value as a definition file. Without the dot test, a
  // file or directory that happens to be called "c" in the current directory would be taken for
  // the definition of the syntax "c". For an existing "my.lang" the path is "my.lang" and the
  // syntax "my".
  if (value.find('.') != std::string::npos && pathExists(value)) {
    syntaxFilePath_ = value;
    syntax_ = withoutLastExtension(value);
  }
}

// Records arrive in command-line order. Single values are overwritten by the last use, lists such
// as the plug-in files grow with each use, and -v counts its uses.
void CliOptions::apply(const Argparser::ParsedOption& option) {
  const std::string& value = option.argument;
  switch (option.code) {
    case 'a': attachAnchors_ = true; break;
    case 'b': disableBabel_ = true; break;
    case 'B':
      outputChosen_ = true;
      recursiveBatch_ = true;
      expandWildcard(value);
      break;
    // A deprecated name warns and then falls through into the case of its replacement, so both
    // store the value the same way. The replacement's case must stay directly below it.
    case kCss:
      warnDeprecated("css", "style-outfile");
      [[fallthrough]];
    case 'c':
      styleOutputFileName_ = value;
      styleOutputFileGiven = true;
      break;
    case 'C': indexRequested_ = true; break;
    case kOutputDir:
      warnDeprecated("output-dir", "outdir");
      [[fallthrough]];
    case 'd':
      outputChosen_ = true;
      // The separator is added now so that singleOutputFile() can append a file name without
      // looking at the end of the directory.
      outputDirectory_ = withTrailingSeparator(value);
      break;
    case 'D': dataDir_ = withTrailingSeparator(value); break;
    case 'e': styleInputFile_ = value; break;
    case 'f': fragment_ = true; break;
    case 'F': reformatScheme_ = value; break;
    case 'h':
      showHelp_ = true;
      helpTopic_ = value;
      break;
    case 'i': inputFiles_.push_back(value); break;
    case 'I': includeStyle_ = true; break;
    case 'j':
      parseBoundedOption(lineNumberWidth_, value, "line-number-length", 1, kMaxNumberWidth, false,
                         messages_);
      break;
    case 'J': parseIntOption(lineLength_, value); break;
    case 'k': fontName_ = value; break;
    case 'K': fontSize_ = value; break;
    case 'l': lineNumbers_ = true; break;
    case 'm': parseIntOption(lineNumberStart_, value); break;
    case 'n':
      lineNumbers_ = true;
      orderedList_ = true;
      break;
    case 'N': anchorFileName_ = true; break;
    case 'o':
      outputChosen_ = true;
      outputFile_ = value;
      break;
    case 'O':
      outputChosen_ = true;
      outputType_ = outputTypeFromName(value);
      break;
    case 'P': showProgress_ = true; break;
    case 'q': quiet_ = true; break;
    case 'Q': showVersion_ = true; break;
    case 'r': replaceQuotes_ = true; break;
    case 's':
      styleName_ = value;
      // The name is stored in either case; the path is set as well only when the value exists as
      // given.
      if (pathExists(value)) themePath_ = value;
      break;
    case kSrcLang:
      warnDeprecated("src-lang", "syntax");
      [[fallthrough]];
    case 'S': setSyntax(value); break;
    case kTab:
      warnDeprecated("tab", "replace-tabs");
      [[fallthrough]];
    case 't':
      parseBoundedOption(tabWidth_, value, "replace-tabs", 1, kMaxTabWidth, true, messages_);
      break;
    case 'T': documentTitle_ = value; break;
    case 'u':
      encoding_ = value;
      encodingGiven = true;
      break;
    case 'v': ++verbosity_; break;
    case 'V': wrappingStyle_ = 1; break;
    case 'W': wrappingStyle_ = 2; break;
    case 'x': pageSize_ = value; break;
    case 'y': anchorPrefix_ = value; break;
    case 'z': fillZeroes_ = true; break;
    case kClassName: className_ = value; break;
    case kWidth: svgWidth_ = value; break;
    case kHeight: svgHeight_ = value; break;
    case kEnclosePre: enclosePre_ = true; break;
    case kFailsafe:
      warnDeprecated("failsafe", "force");
      forceOutput_ = true;
      break;
    // Used without a value, the option leaves the fallback syntax at its current setting, which is
    // "txt" by default.
    case kForce:
      forceOutput_ = true;
      if (!value.empty()) fallbackSyntax_ = value;
      break;
    case kInlineCss: inlineCss_ = true; break;
    case kKwCase: {
      const std::string mode = applyCase(value, kCaseLower);
      if (mode == "upper") {
        keywordCase_ = kCaseUpper;
      } else if (mode == "lower") {
        keywordCase_ = kCaseLower;
      } else if (mode == "capitalize") {
        keywordCase_ = kCaseCapitalize;
      } else {
        // An unknown mode only writes the message; the case chosen earlier, or the default 0,
        // stays in force.
        messages_ << "sorvane: unknown argument " << printableText(value) << "\n";
      }
      break;
    }
    case kPrintConfig: printConfig_ = true; break;
    case kValidateInput: validateInput_ = true; break;
    case kServiceMode: serviceMode_ = true; break;
    case kDisableEcho: disableEcho_ = true; break;
    case kWrapNoNumbers: numberWrappedLines_ = false; break;
    case kCharStyles: charStyles_ = true; break;
    case kPageColor: pageColor_ = true; break;
    case kSkip: skipList_ = value; break;
    case kStartNested: warnDeprecated("start-nested", "NONE"); break;
    case kDoc:
      warnDeprecated("doc", "NONE");
      fragment_ = false;
      break;
    case kNoDoc:
      warnDeprecated("no-doc", "fragment");
      fragment_ = true;
      break;
    case kLineNumber:
      warnDeprecated("line-number", "line-numbers, zeroes");
      lineNumbers_ = true;
      if (value == "0") fillZeroes_ = true;
      break;
    case kLineNumberRef:
      warnDeprecated("line-number-ref", "line-numbers, anchors, anchor-prefix");
      lineNumbers_ = true;
      attachAnchors_ = true;
      // Without a value this option uses the prefix "line", not the default "l" that plain
      // --anchors leaves in place.
      anchorPrefix_ = value.empty() ? std::string("line") : value;
      break;
    case kPrettySymbols: prettySymbols_ = true; break;
    case kDelimCr:
      warnDeprecated("delim-cr", "NONE");
      crDelimiter_ = true;
      break;
    case kPrintStyle: printStyle_ = true; break;
    case kBase16:
      warnDeprecated("base16", "theme with base16/ prefix");
      base16_ = true;
      if (!value.empty()) styleName_ = value;
      break;
    case kNoTrailingNl:
      // The mode is set to 1 before the value is looked at, so an unknown argument writes its
      // message and still leaves mode 1. Only the exact text "empty-file" selects mode 2.
      trailingNewlineMode_ = 1;
      if (value == "empty-file") {
        trailingNewlineMode_ = 2;
      } else if (!value.empty()) {
        messages_ << "sorvane: unknown argument " << printableText(value) << "\n";
      }
      break;
    case kKeepInjections: keepInjections_ = true; break;
    case kStdout: toStdout_ = true; break;
    case kBeamer: beamer_ = true; break;
    case kNoVersionInfo: omitVersionInfo_ = true; break;
    case kPlugIn: pluginFiles_.push_back(value); break;
    case kPlugInRead:
      warnDeprecated("plug-in-read", "plug-in-param");
      [[fallthrough]];
    case kPlugInParam: pluginParameter_ = value; break;
    case kConfigFile:
      if (value.find(".lang") != std::string::npos) {
        syntaxFilePath_ = value;
        syntax_ = withoutLastExtension(value);
        syntaxGiven_ = true;
      } else if (value.find(".theme") != std::string::npos) {
        themePath_ = value;
      } else {
        messages_ << "sorvane: unknown config file type\n";
      }
      break;
    case kListScripts: listScriptsType_ = value; break;
    case kCanvas:
      // The defaults are stored first because the value is optional and parseUnsignedOption()
      // leaves its target alone for empty text. The tab width is set to 4 whatever it was, so only
      // a later tab option changes it.
      canvasWidth_ = 80;
      tabWidth_ = 4;
      if (!value.empty()) parseUnsignedOption(canvasWidth_, value);
      break;
    case kIndentGuides:
      indentGuides_ = true;
      // Unlike --canvas, this keeps a tab width that was already chosen: "-t 2 --indent-guides"
      // stays at 2, and 4 is used only when the width is still 0.
      if (tabWidth_ == 0) tabWidth_ = 4;
      break;
    case kReformatOption: break;
    case kLineRange: {
      const std::string::size_type dash = value.find('-');
      // A value without a dash is ignored and leaves an earlier range as it was.
      if (dash == std::string::npos) break;
      int start = 0;
      int end = 0;
      parseIntOption(start, value.substr(0, dash));
      parseIntOption(end, value.substr(dash + 1));
      // Both ends are included: "10-20" gives 20 - 10 + 1 = 11 lines. With an empty end, "5-"
      // leaves end at 0 and gives -4, which is rejected below. The sum is done in long long
      // because "0-2147483647" gives 2147483648, more than a 32-bit int holds.
      const long long count = static_cast<long long>(end) - start + 1;
      if (count <= 0 || start <= 0) {
        // An invalid range also clears one set earlier, returning both fields to their defaults of
        // 0.
        lineRangeStart_ = 0;
        lineRangeCount_ = 0;
      } else {
        lineRangeStart_ = start;
        lineRangeCount_ = count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                  : static_cast<int>(count);
      }
      break;
    }
    case kListCat:
      listCategories_ = value;
      // A category list by itself implies the "langs" listing. An explicit --list-scripts type
      // wins in either order: an earlier one is not empty here, and a later one overwrites this.
      if (listScriptsType_.empty()) listScriptsType_ = "langs";
      break;
    case kSyntaxByName:
      syntaxByName_ = value;
      syntaxGiven_ = true;
      break;
    case kIsolate: isolateTokens_ = true; break;
    case kMaxSize: {
      // Starting from the current limit lets an empty value keep it, since parseInt64Option() then
      // returns without storing.
      std::int64_t bytes = maxInputSize_;
      parseInt64Option(bytes, value);
      // back() is undefined on an empty string, hence the check. The number has already been read
      // up to its first non-digit, so the last character can act as a unit: "16M" gives 16 *
      // 1048576 = 16777216 bytes. The units are upper case only.
      if (!value.empty()) {
        switch (value.back()) {
          case 'K': bytes = scaleClamped(bytes, 1024); break;
          case 'M': bytes = scaleClamped(bytes, 1048576); break;
          case 'G': bytes = scaleClamped(bytes, 1073741824); break;
          default: break;
        }
      }
      maxInputSize_ = bytes;
      break;
    }
    case kSkipLeadingCols: parseUnsignedOption(skipLeadingColumns_, value); break;
    case kSyntaxSupported: testSyntaxSupport_ = true; break;
    case kLsProfile: lsProfile_ = value; break;
    case kLsWorkspace: lsWorkspace_ = value; break;
    case kLsExec: lsExecutable_ = value; break;
    case kLsOption: lsOptions_.push_back(value); break;
    case kLsHover: lsHover_ = true; break;
    case kLsSemantic: lsSemantic_ = true; break;
    case kLsRainbow: break;
    case kLsSyntaxError: lsSyntaxErrors_ = true; break;
    case kLsSyntax: lsSyntax_ = value; break;
    case kLsDelay: parseIntOption(lsDelay_, value); break;
    case kLsLegacy: lsLegacy_ = true; break;
    default: break;
  }
}

void CliOptions::applySkipFilter() {
  // With fewer than two inputs nothing is filtered, so a file named alone is processed whatever
  // its ending. skippedTypes_ is then not filled either, and isSkippedType() answers false for
  // every text.
  if (skipList_.empty() || inputFiles_.size() < 2) return;
  std::istringstream items(applyCase(skipList_, kCaseLower));
  std::string item;
  while (std::getline(items, item, ';')) skippedTypes_.insert(item);

  std::vector<std::string> kept;
  for (std::string& input : inputFiles_) {
    bool skipped = false;
    for (const std::string& type : skippedTypes_) {
      if (hasSuffix(input, type)) {
        skipped = true;
        break;
      }
    }
    // The names that remain keep their order, which matters because firstInput() and
    // singleOutputFile() use the front one. The list can end up empty here, and both of them allow
    // for that.
    if (!skipped) kept.push_back(std::move(input));
  }
  inputFiles_ = std::move(kept);
}

const std::string& CliOptions::firstInput() const {
  // The empty name is static because the function returns a reference, which must stay valid after
  // the call.
  static const std::string kStandardInput;
  return inputFiles_.empty() ? kStandardInput : inputFiles_.front();
}

std::string CliOptions::indentScheme() const { return applyCase(reformatScheme_, kCaseLower); }

// The -B flag counts by itself, so a pattern that matches a single file is still a batch.
bool CliOptions::batchMode() const { return inputFiles_.size() > 1 || recursiveBatch_; }

bool CliOptions::printIndex() const {
  // The type is tested here and not when -C is applied, because a later -O may still change it.
  return indexRequested_ && (outputType_ == HTML || outputType_ == XHTML);
}

bool CliOptions::formatHasStyleFile() const {
  return outputType_ == HTML || outputType_ == XHTML || outputType_ == TEX ||
         outputType_ == LATEX || outputType_ == SVG;
}

bool CliOptions::isSkippedType(const std::string& type) const {
  // The stored items were folded to lower case by applySkipFilter(), so an upper-case type is not
  // found.
  return skippedTypes_.count(type) != 0;
}

std::string CliOptions::outputSuffix() const {
  switch (outputType_) {
    case XHTML: return ".xhtml";
    case TEX:
    case LATEX: return ".tex";
    case RTF: return ".rtf";
    case ANSI: return ".ansi";
    case XTERM256:
    case TRUECOLOR: return ".xterm";
    case SVG: return ".svg";
    case BBCODE: return ".bbcode";
    case ODT: return ".fodt";
    default: return ".html";
  }
}

const std::string& CliOptions::singleOutputFile() {
  // The name is completed only when a directory but no output file was given. For the input
  // "src/main.c" and the directory "out/" in HTML it becomes "out/main.c.html". The input's own
  // extension is kept, so main.c and main.h get different files.
  if (!inputFiles_.empty() && !outputDirectory_.empty() && outputFile_.empty()) {
    const std::string& input = inputFiles_.front();
    const std::string::size_type slash = input.rfind(kPathSeparator);
    const std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
    outputFile_ = outputDirectory_ + name + outputSuffix();
  }
  return outputFile_;
}

const std::string& CliOptions::outputDir() {
  // For a single input, the directory of the output file replaces one given with -d, and
  // "page.html" gives "". A name completed by singleOutputFile() leads back to the same directory,
  // so the two may be called in either order. In batch mode the directory stays as given.
  if (!outputFile_.empty() && inputFiles_.size() <= 1 && !recursiveBatch_) {
    outputDirectory_ = directoryPart(outputFile_);
  }
  return outputDirectory_;
}

std::string CliOptions::themeFileName() const {
  if (!styleName_.empty()) return styleName_ + ".theme";
  // The && order means the terminal is asked for its background only when output goes to one of
  // these two types and no style was named.
  const bool dark = (outputType_ == XTERM256 || outputType_ == TRUECOLOR) && darkBackground_();
  if (base16_) return dark ? "harmonic-dark.theme" : "harmonic-light.theme";
  return dark ? "edit-vim-dark.theme" : "edit-kwrite.theme";
}

std::string CliOptions::styleOutputFile() const {
  if (!styleOutputFileName_.empty()) return styleOutputFileName_;
  // Formats whose style files differ get names of their own, so that they
  // can share an output directory; HTML and XHTML write the same sheet.
  switch (outputType_) {
    case LATEX: return "sorvane.sty";
    case TEX: return "sorvane-tex.sty";
    case SVG: return "sorvane-svg.css";
    default: return "sorvane.css";
  }
}

std::string CliOptions::withTrailingSeparator(const std::string& path) {
  if (path.empty()) return std::string(".") + kPathSeparator;
  // A path that already ends in the separator is returned unchanged, so applying this twice adds
  // nothing.
  if (path.back() == kPathSeparator) return path;
  return path + kPathSeparator;
}

std::string CliOptions::directoryPart(const std::string& path) {
  const std::string::size_type slash = path.rfind(kPathSeparator);
  // The separator is kept in the result, so "/a.html" gives "/" and stays distinct from the "" of
  // a name without a directory.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace sorvane
