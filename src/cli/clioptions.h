// The settings of one run of sorvane: defaults, then the words of
// SORVANE_OPTIONS, then the command line, then the --skip filter and the
// terminal default of the output type.
#ifndef SORVANE_CLI_CLIOPTIONS_H
#define SORVANE_CLI_CLIOPTIONS_H

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/argparser.h"
#include "engine/enginetypes.h"

namespace sorvane {

class CliOptions {
 public:
  // What the options take from the process. A null function or stream
  // means the platform's own (terminalColourSupport, terminalHasDarkBackground,
  // std::cerr).
  struct Environment {
    std::optional<std::string> options;  // SORVANE_OPTIONS; nullopt when unset
    std::ostream* messages = nullptr;    // where messages go
    int (*colourSupport)() = nullptr;
    bool (*darkBackground)() = nullptr;
  };

  // The environment of this process (SORVANE_OPTIONS read with getenv).
  static Environment processEnvironment();

  // Builds the record from the process's environment and argv.
  CliOptions(int argc, const char* const* argv);

  // Builds the record with the given environment (used by tests).
  CliOptions(int argc, const char* const* argv, const Environment& environment);

  ~CliOptions();

  CliOptions(const CliOptions&) = delete;
  CliOptions& operator=(const CliOptions&) = delete;

  // The option table (98 rows and the closing row of code 0).
  static const Argparser::OptionSpec* optionTable();

  // True when a pass met a malformed command line; its message is written.
  bool malformed() const { return malformed_; }

  // The exit code the caller ends the run with when malformed(): 1; else 0.
  int exitCode() const { return malformed_ ? 1 : 0; }

  // The service mode's line-length command.
  void setLineLength(int length) { lineLength_ = length; }

  // Read directly by the run procedure (no getters).
  bool styleOutputFileGiven = false;
  bool encodingGiven = false;

  // Numbers.
  int tabWidth() const { return tabWidth_; }
  int lineNumberWidth() const { return lineNumberWidth_; }
  int lineLength() const { return lineLength_; }
  int lineNumberStart() const { return lineNumberStart_; }
  int lineRangeStart() const { return lineRangeStart_; }
  int lineRangeCount() const { return lineRangeCount_; }
  int trailingNewlineMode() const { return trailingNewlineMode_; }
  int verbosity() const { return verbosity_; }
  int lsDelay() const { return lsDelay_; }
  unsigned canvasWidth() const { return canvasWidth_; }
  bool indentGuides() const { return indentGuides_; }
  int wrappingStyle() const { return wrappingStyle_; }
  int outputType() const { return outputType_; }
  int keywordCase() const { return keywordCase_; }
  std::int64_t maxInputSize() const { return maxInputSize_; }
  unsigned skipLeadingColumns() const { return skipLeadingColumns_; }

  // Texts.
  const std::string& syntax() const { return syntax_; }
  const std::string& styleInputFile() const { return styleInputFile_; }
  const std::string& dataDir() const { return dataDir_; }
  const std::string& pageSize() const { return pageSize_; }
  const std::string& fontName() const { return fontName_; }
  const std::string& fontSize() const { return fontSize_; }
  const std::string& documentTitle() const { return documentTitle_; }
  const std::string& className() const { return className_; }
  const std::string& svgHeight() const { return svgHeight_; }
  const std::string& svgWidth() const { return svgWidth_; }
  const std::string& themePath() const { return themePath_; }
  const std::string& syntaxFilePath() const { return syntaxFilePath_; }
  const std::string& fallbackSyntax() const { return fallbackSyntax_; }
  const std::string& anchorPrefix() const { return anchorPrefix_; }
  const std::string& encoding() const { return encoding_; }
  const std::string& pluginParameter() const { return pluginParameter_; }
  const std::string& listCategories() const { return listCategories_; }
  const std::string& helpTopic() const { return helpTopic_; }
  const std::string& syntaxByName() const { return syntaxByName_; }
  const std::string& listScriptsType() const { return listScriptsType_; }
  const std::string& lsProfile() const { return lsProfile_; }
  const std::string& lsExecutable() const { return lsExecutable_; }
  const std::string& lsWorkspace() const { return lsWorkspace_; }
  const std::string& lsSyntax() const { return lsSyntax_; }

  // Lists. An empty input name means standard input.
  const std::vector<std::string>& inputFiles() const { return inputFiles_; }
  const std::vector<std::string>& pluginFiles() const { return pluginFiles_; }
  const std::vector<std::string>& lsOptions() const { return lsOptions_; }

  // The first input; "" (standard input's name) when there is no input.
  const std::string& firstInput() const;

  // Flags.
  bool syntaxGiven() const { return syntaxGiven_; }
  bool includeStyle() const { return includeStyle_; }
  bool showHelp() const { return showHelp_; }
  bool showVersion() const { return showVersion_; }
  bool printConfig() const { return printConfig_; }
  bool lineNumbers() const { return lineNumbers_; }
  bool fragment() const { return fragment_; }
  bool attachAnchors() const { return attachAnchors_; }
  bool quiet() const { return quiet_; }
  bool replaceQuotes() const { return replaceQuotes_; }
  bool disableBabel() const { return disableBabel_; }
  bool beamer() const { return beamer_; }
  bool showProgress() const { return showProgress_; }
  bool fillZeroes() const { return fillZeroes_; }
  bool forceOutput() const { return forceOutput_; }
  bool orderedList() const { return orderedList_; }
  bool anchorFileName() const { return anchorFileName_; }
  bool validateInput() const { return validateInput_; }
  bool numberWrappedLines() const { return numberWrappedLines_; }
  bool inlineCss() const { return inlineCss_; }
  bool enclosePre() const { return enclosePre_; }
  bool charStyles() const { return charStyles_; }
  bool pageColor() const { return pageColor_; }
  bool prettySymbols() const { return prettySymbols_; }
  bool crDelimiter() const { return crDelimiter_; }
  bool printStyle() const { return printStyle_; }
  bool base16() const { return base16_; }
  bool keepInjections() const { return keepInjections_; }
  bool toStdout() const { return toStdout_; }
  bool omitVersionInfo() const { return omitVersionInfo_; }
  bool isolateTokens() const { return isolateTokens_; }
  bool testSyntaxSupport() const { return testSyntaxSupport_; }
  bool serviceMode() const { return serviceMode_; }
  bool disableEcho() const { return disableEcho_; }
  bool lsHover() const { return lsHover_; }
  bool lsSemantic() const { return lsSemantic_; }
  bool lsSyntaxErrors() const { return lsSyntaxErrors_; }
  bool lsLegacy() const { return lsLegacy_; }

  // Derived values.

  // The --reformat scheme in lower case; "" when none was given.
  std::string indentScheme() const;

  // True with more than one input or with -B.
  bool batchMode() const;

  // True when an index was asked for and the output is HTML or XHTML.
  bool printIndex() const;

  // True for the output types with style files: HTML, XHTML, TeX, LaTeX, SVG.
  bool formatHasStyleFile() const;

  // True when the text is one of the --skip items (exact comparison).
  bool isSkippedType(const std::string& type) const;

  // The file suffix of the output type, such as ".html".
  std::string outputSuffix() const;

  // The single output file ("" is standard output); completed once from the
  // output directory and the first input's name, and stored.
  const std::string& singleOutputFile();

  // The output directory ("" is the current directory); taken once from the
  // directory part of the single output file, and stored.
  const std::string& outputDir();

  // The theme file name to look up in the data directory.
  std::string themeFileName() const;

  // The style file name: the --style-outfile value, else "sorvane.sty" for
  // LaTeX, "sorvane-tex.sty" for TeX, "sorvane-svg.css" for SVG and
  // "sorvane.css" for every other type.
  std::string styleOutputFile() const;

  // The path with one trailing separator; "" becomes "./" (the current
  // directory, never the root).
  static std::string withTrailingSeparator(const std::string& path);

  // The path up to and including its last separator; "" when it has none.
  static std::string directoryPart(const std::string& path);

 private:
  // Parses one argument vector and applies its options; false after a
  // malformed command line (message written).
  bool parse(int argc, const char* const* argv, bool collectInputs);

  // Applies one option record.
  void apply(const Argparser::ParsedOption& option);

  // Writes the deprecation warning of a long option.
  void warnDeprecated(const std::string& name, const std::string& alternatives);

  // Appends the files that match the -B pattern to the inputs.
  void expandWildcard(const std::string& pattern);

  // The -S value as the syntax (and the definition path for a file name).
  void setSyntax(const std::string& value);

  // Removes the inputs whose names end in one of the --skip items.
  void applySkipFilter();

  std::ostream& messages_;
  bool (*darkBackground_)();
  bool malformed_ = false;

  int tabWidth_ = 0;
  int lineNumberWidth_ = 5;
  int lineLength_ = 80;
  int lineNumberStart_ = 1;
  int lineRangeStart_ = 0;
  int lineRangeCount_ = 0;
  int trailingNewlineMode_ = 0;
  int verbosity_ = 0;
  int lsDelay_ = 0;
  unsigned canvasWidth_ = 0;
  bool indentGuides_ = false;
  int wrappingStyle_ = 0;
  int outputType_ = HTML;
  int keywordCase_ = 0;
  std::int64_t maxInputSize_ = 268435456;
  unsigned skipLeadingColumns_ = 0;

  std::string outputFile_;
  std::string outputDirectory_;
  std::string syntax_;
  std::string styleName_;
  std::string styleOutputFileName_;
  std::string styleInputFile_;
  std::string dataDir_;
  std::string reformatScheme_;
  std::string pageSize_;
  std::string fontName_;
  std::string fontSize_ = "10";
  std::string documentTitle_;
  std::string className_ = "sv";
  std::string skipList_;
  std::string svgHeight_;
  std::string svgWidth_;
  std::string themePath_;
  std::string syntaxFilePath_;
  std::string fallbackSyntax_ = "txt";
  std::string anchorPrefix_ = "l";
  std::string encoding_ = "ISO-8859-1";
  std::string pluginParameter_;
  std::string listCategories_;
  std::string helpTopic_;
  std::string syntaxByName_;
  std::string listScriptsType_;
  std::string lsProfile_;
  std::string lsExecutable_;
  std::string lsWorkspace_;
  std::string lsSyntax_;

  std::vector<std::string> inputFiles_;
  std::vector<std::string> pluginFiles_;
  std::vector<std::string> lsOptions_;
  std::set<std::string> skippedTypes_;

  bool syntaxGiven_ = false;
  bool includeStyle_ = false;
  bool showHelp_ = false;
  bool showVersion_ = false;
  bool printConfig_ = false;
  bool lineNumbers_ = false;
  bool recursiveBatch_ = false;
  bool fragment_ = false;
  bool attachAnchors_ = false;
  bool indexRequested_ = false;
  bool quiet_ = false;
  bool replaceQuotes_ = false;
  bool disableBabel_ = false;
  bool beamer_ = false;
  bool showProgress_ = false;
  bool fillZeroes_ = false;
  bool forceOutput_ = false;
  bool orderedList_ = false;
  bool anchorFileName_ = false;
  bool validateInput_ = false;
  bool numberWrappedLines_ = true;
  bool inlineCss_ = false;
  bool enclosePre_ = false;
  bool charStyles_ = false;
  bool pageColor_ = false;
  bool prettySymbols_ = false;
  bool crDelimiter_ = false;
  bool printStyle_ = false;
  bool base16_ = false;
  bool keepInjections_ = false;
  bool toStdout_ = false;
  bool omitVersionInfo_ = false;
  bool outputChosen_ = false;
  bool isolateTokens_ = false;
  bool testSyntaxSupport_ = false;
  bool serviceMode_ = false;
  bool disableEcho_ = false;
  bool lsHover_ = false;
  bool lsSemantic_ = false;
  bool lsSyntaxErrors_ = false;
  bool lsLegacy_ = false;
};

// Reads a decimal signed 32-bit number as stream extraction does (leading
// white space, optional sign, digits up to the first other character);
// "" leaves target unchanged, text without a leading number stores 0 and a
// number out of range stores the nearest limit.
void parseIntOption(int& target, const std::string& text);

// The same for an unsigned 32-bit number; a negative number stores 0.
void parseUnsignedOption(unsigned& target, const std::string& text);

// The same for a signed 64-bit number.
void parseInt64Option(std::int64_t& target, const std::string& text);

}  // namespace sorvane

#endif  // SORVANE_CLI_CLIOPTIONS_H
