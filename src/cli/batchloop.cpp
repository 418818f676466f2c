// CliApp: the batch loop over the inputs, the second pass, the style and
// index files after it, the failure reports and the exit code.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/cliapp.h"
#include "cli/clioptions.h"
#include "engine/codegenerator.h"
#include "platform/platform.h"
#include "platform/stringhelpers.h"
#include "generators/htmlindex.h"
#include "luabinding/luaerror.h"

namespace sorvane {

namespace {

// Failures of a kind whose names are recorded while fewer than this many
// were counted (unless --verbose is given).
constexpr std::int64_t kRecordedFailures = 5;

// Device and inode of an existing file.
using FileIdentity = std::pair<dev_t, ino_t>;

// True with the identity of the file at path; false when it does not exist.
bool fileIdentity(const std::string& path, FileIdentity& identity) {
  struct stat status;
  if (path.empty() || stat(path.c_str(), &status) != 0) return false;
  identity = FileIdentity(status.st_dev, status.st_ino);
  return true;
}

// True when path names an existing regular file (its size is known before
// it is read).
bool isRegularFile(const std::string& path) {
  struct stat status;
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A text that is equal for two paths exactly when they name the same file:
// device and inode of an existing file, else the real path of its
// directory followed by its name (the path itself when the directory does
// not exist yet).
std::string fileKey(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0)
    return "#" + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  const std::string::size_type separator = path.rfind(kPathSeparator);
  const std::string directory = separator == std::string::npos ? "." : path.substr(0, separator + 1);
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  char* real = realpath(directory.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string key = std::string(real) + kPathSeparator + name;
  std::free(real);
  return key;
}

// Number of decimal digits of n; 0 for 0.
int decimalDigits(std::size_t n) {
  int digits = 0;
  for (; n != 0; n /= 10) ++digits;
  return digits;
}

// The path up to its last separator; the whole path when it has none.
std::string directoryText(const std::string& path) {
  const std::string::size_type separator = path.rfind(kPathSeparator);
  return separator == std::string::npos ? path : path.substr(0, separator);
}

}  // namespace

std::string OutputNameRegister::take(const std::string& inputPath) {
  const std::string base = DataDirectory::baseName(inputPath);
  if (used_.insert(base).second) return base;

  std::string prefix;
  for (char c : directoryText(inputPath)) {
    if (c == '.') continue;
    prefix += c == kPathSeparator ? '_' : c;
  }
  if (!prefix.empty() && prefix.front() == '_') prefix.erase(0, 1);
  const std::string name = prefix.empty() ? base : prefix + "_" + base;

  std::string candidate = name;
  for (int number = 2; used_.count(candidate) != 0; ++number) {
    candidate = name + "_" + std::to_string(number);
  }
  used_.insert(candidate);
  return candidate;
}

void FailureList::add(const std::string& name, bool recordAll) {
  if (count < kRecordedFailures || recordAll) names.push_back(name);
  ++count;
}

void FailureList::clear() {
  names.clear();
  count = 0;
}

void CliApp::printProgressBar(int total, int current, std::ostream& out) {
  const std::int64_t percent =
      total > 0 ? static_cast<std::int64_t>(current) * 100 / total : 0;
  out << "\r[";
  for (int cell = 0; cell < 10; ++cell) out << (cell < percent / 10 ? '#' : ' ');
  out << "] " << std::setw(3) << percent << "%, " << current << " / " << total << "  ";
  out.flush();
  if (percent == 100) {
    out << "\n";
    out.flush();
  }
}

void CliApp::printProgressLine(const std::string& outputPath, int total, int current,
                               int digitCount, std::ostream& out) {
  out << "Writing file " << std::setw(digitCount) << current << " of " << total << ": "
      << printableText(outputPath) << "\n";
}

void CliApp::printFailedFiles(std::int64_t count, const std::vector<std::string>& names,
                              const std::string& action, const std::string& streamName,
                              std::ostream& errors) {
  errors << "sorvane: Could not " << action << " file" << (count >= 2 ? "s" : "") << ":\n";
  if (count == 1 && names.size() == 1 && names.front().empty()) {
    errors << streamName << "\n";
  } else {
    for (const std::string& name : names) errors << printableText(name) << "\n";
  }
  const auto recorded = static_cast<std::int64_t>(names.size());
  if (recorded < count) {
    errors << "... [" << (count - recorded) << " of " << count
           << " failures not shown, use --verbose switch to print all failures]\n";
  }
}

namespace {

// One run of the batch loop: the conversions of the inputs (twice when a
// definition asks for a second pass), then the style and index files, the
// reports and the exit code.
class BatchLoop {
 public:
  BatchLoop(CliApp& app, CliOptions& options, CodeGenerator& generator, CliApp::RunState& state)
      : app_(app),
        options_(options),
        generator_(generator),
        state_(state),
        inputs_(state.inputs),
        outputDirectory_(options.outputDir()),
        batch_(options.batchMode()),
        recordAll_(options.verbosity() > 0),
        outputNames_(inputs_.size()) {}

  // Runs the loop and everything after it; returns the exit code.
  int run();

 private:
  // Chooses the syntax of the input and loads its definition when the
  // syntax changed, with its encoding and language server; false for an
  // early stop (message written).
  bool prepareSyntax(const std::string& input);
  // The checks and the start of the language server; false for an early
  // stop (message written).
  bool startServer(const std::string& input);
  // The output path of the input at index into outputPath (its output name
  // into outputName), with the progress; false for an early stop.
  bool chooseOutput(const std::string& input, std::string& outputName, std::string& outputPath);
  // After the last input: starts the second pass when a definition recorded
  // persistent state and every document went to a file; false for an
  // early stop.
  bool checkSecondPass(const std::string& lastOutputPath);
  // Every file the run will write (documents, style file, index), checked
  // against the inputs and against each other before anything is written;
  // false for an early stop (message written).
  bool checkOutputPaths();
  // Creates a missing output directory (one level); false for an early
  // stop (message written).
  bool createOutputDirectory();
  // After a script error in a served document: reports it, skips the rest
  // of the document and lets the service go on with the next request.
  void abandonServedDocument(const std::string& message, const std::string& outputPath);
  // True when the style file is to be written after the loop.
  bool styleFileDue();
  // The style and index files and the reports.
  void finish();
  // True when the single output file exists and is no regular file.
  bool outputIsDevice();
  // The index page's entries: per input its directory and output name.
  std::vector<std::string> indexEntries() const;

  CliApp& app_;
  CliOptions& options_;
  CodeGenerator& generator_;
  CliApp::RunState& state_;
  const std::vector<std::string>& inputs_;
  const std::string outputDirectory_;
  const bool batch_;
  const bool recordAll_;

  std::string currentSyntax_;
  std::string lastLoadedSyntax_;
  std::set<FileIdentity> inputIdentities_;  // outputs must never overwrite an input
  OutputNameRegister usedNames_;
  std::vector<std::string> plannedNames_;  // batch output names of all inputs
  std::vector<std::string> outputNames_;  // names of the inputs converted so far
  FailureList readFailures_;
  FailureList writeFailures_;
  FailureList reformatFailures_;
  std::size_t index_ = 0;
  bool failed_ = false;
  bool earlyStop_ = false;
  bool secondPass_ = false;
  bool serverStarted_ = false;
};

int BatchLoop::run() {
  const std::size_t inputCount = inputs_.size();
  if (options_.syntaxGiven()) {
    const std::string& name = options_.syntaxByName();
    const std::string suffix = name.empty() ? options_.syntax() : DataDirectory::fileSuffix(name);
    // Standard input is buffered for its first line only when it is the input.
    const bool firstLineFromStdin = options_.singleOutputFile().empty() && !inputs_.empty() &&
                                    inputs_.front().empty() && !options_.serviceMode();
    app_.setStdinLimit(options_.maxInputSize());
    currentSyntax_ = app_.guessSyntax(suffix, name, name.empty(), firstLineFromStdin);
  }
  generator_.setInputFileCount(static_cast<int>(inputCount));
  for (const std::string& input : inputs_) {
    FileIdentity identity;
    if (fileIdentity(input, identity)) inputIdentities_.insert(identity);
  }
  if (batch_) {
    plannedNames_.reserve(inputCount);
    for (const std::string& input : inputs_) plannedNames_.push_back(usedNames_.take(input));
  }
  if (!checkOutputPaths() || !createOutputDirectory()) {
    earlyStop_ = true;
    finish();
    return 1;
  }

  while (true) {
    const bool served = app_.serveNextRequest(options_, generator_, currentSyntax_, index_);
    if (!served && index_ >= inputCount) break;
    std::cout.flush();
    if (index_ >= inputCount) break;  // a request beyond the inputs
    const std::string& input = inputs_[index_];

    if (sizeOfFile(input) > options_.maxInputSize()) {
      readFailures_.add(input + " (size)", recordAll_);
      ++index_;
      continue;
    }

    if (index_ == 0 && secondPass_ && !generator_.loadPlugin(state_.twoPassFile)) {
      std::cerr << "sorvane: " << printableText(generator_.pluginError()) << " in "
                << printableText(state_.twoPassFile) << "\n";
      earlyStop_ = true;
      break;
    }

    if (!prepareSyntax(input)) {
      earlyStop_ = true;
      break;
    }

    // Skipped before the server sees the document, which would stay open.
    if (secondPass_ && !generator_.isTwoPassSyntax()) {
      ++index_;
      continue;
    }

    const bool onServer = serverStarted_ && currentSyntax_ == state_.lsSyntax;
    if (onServer) {
      generator_.openDocumentOnServer(input, currentSyntax_);
      if (options_.lsSemantic()) {
        if (!generator_.serverProvidesSemanticTokens()) {
          std::cerr << "sorvane: language server is no semantic token provider\n";
          earlyStop_ = true;
          break;
        }
        generator_.fetchSemanticTokens(input, currentSyntax_);
      }
    }

    std::string outputName;
    std::string outputPath;
    if (!chooseOutput(input, outputName, outputPath)) {
      earlyStop_ = true;
      break;
    }

    if (options_.anchorFileName()) generator_.setAnchorPrefix(outputName);
    generator_.setDocumentTitle(options_.documentTitle().empty() ? input : options_.documentTitle());
    generator_.setKeywordCaseMode(options_.keywordCase());

    // Only a regular file's size is known before it is read.
    generator_.setMaxInputSize(isRegularFile(input) ? -1 : options_.maxInputSize());
    int result = 0;
    try {
      result = generator_.convertFile(input, outputPath);
    } catch (const LuaBinding::LuaError& error) {
      if (!options_.serviceMode()) throw;
      abandonServedDocument(error.what(), outputPath);
    }
    if (generator_.inputTooBig()) {
      readFailures_.add((input.empty() ? std::string("<stdin>") : input) + " (size)", recordAll_);
    } else if (result == 1) {
      readFailures_.add(input, recordAll_);
    }
    if (result == 2) writeFailures_.add(outputPath, recordAll_);
    if (state_.reformatting && !generator_.reformattingPossible()) {
      reformatFailures_.add(outputPath, recordAll_);
    }
    if (onServer) {
      // The document is kept, but it lacks what the user asked the server for.
      const std::string report = generator_.languageServerReport(input);
      if (!report.empty()) {
        std::cerr << "sorvane: " << printableText(report) << "\n";
        failed_ = true;
      }
      generator_.closeDocumentOnServer(input, currentSyntax_);
    }

    ++index_;
    if (index_ == inputCount && !checkSecondPass(outputPath)) {
      earlyStop_ = true;
      break;
    }
  }

  finish();
  return failed_ || earlyStop_ ? 1 : 0;
}

bool BatchLoop::prepareSyntax(const std::string& input) {
  if (!options_.serviceMode() && !(options_.syntaxGiven() && !currentSyntax_.empty())) {
    currentSyntax_ = app_.guessSyntax(DataDirectory::fileSuffix(input), input, false, false);
  }
  if (currentSyntax_.empty()) {
    if (options_.forceOutput()) currentSyntax_ = options_.fallbackSyntax();
    if (currentSyntax_.empty()) {
      if (!batch_) std::cerr << "sorvane: Undefined language definition. Use --syntax option.\n";
      if (!options_.forceOutput()) return false;
    }
  }
  if (currentSyntax_ == lastLoadedSyntax_) return true;

  std::string definitionPath = options_.syntaxFilePath().empty()
                                   ? app_.langDefPath(currentSyntax_ + ".lang")
                                   : options_.syntaxFilePath();
  if (!pathExists(definitionPath) && !options_.fallbackSyntax().empty()) {
    definitionPath = app_.langDefPath(options_.fallbackSyntax() + ".lang");
  }
  const int loadResult = generator_.loadSyntax(definitionPath, false);
  if (loadResult == 2) {
    std::cerr << "sorvane: Regex error ( " << printableText(generator_.syntaxPatternError())
              << " ) in " << printableText(currentSyntax_) << ".lang\n";
    return false;
  }
  if (loadResult == 3) {
    std::cerr << "sorvane: Lua error ( " << printableText(generator_.syntaxScriptError())
              << " ) in " << printableText(currentSyntax_) << ".lang\n";
    return false;
  }
  if (loadResult == 1) {
    if (!options_.forceOutput() && !options_.quiet() && !options_.isSkippedType(currentSyntax_)) {
      std::cerr << "sorvane: Unknown source file extension \"" << printableText(currentSyntax_)
                << "\". Consider the " << (batch_ ? "--skip" : "--force or --syntax")
                << " option.\n";
    }
    if (!options_.forceOutput()) return false;
  } else if (loadResult == 0 && options_.verbosity() > 0) {
    CliApp::printLanguageInfo(generator_.currentDefinition(), definitionPath,
                              options_.verbosity());
  }
  lastLoadedSyntax_ = currentSyntax_;

  std::string encoding = options_.encoding();
  if (!options_.encodingGiven) {
    const std::string definitionHint = generator_.languageEncodingHint();
    if (!definitionHint.empty()) encoding = definitionHint;
    const std::string fileTypeHint = app_.encodingHint(currentSyntax_);
    if (!fileTypeHint.empty()) encoding = fileTypeHint;
  }
  generator_.setOutputEncoding(encoding);

  return currentSyntax_ != state_.lsSyntax || startServer(input);
}

bool BatchLoop::startServer(const std::string& input) {
  if (options_.wrappingStyle() != 0 || !options_.indentScheme().empty()) {
    std::cerr << "sorvane: no reformatting allowed with LSP options.\n";
    return false;
  }
  if (input.empty()) {
    std::cerr << "sorvane: no input file path defined.\n";
    return false;
  }
  if (state_.lsExecutable.empty()) {
    std::cerr << "sorvane: no LS executable defined. Consider the --ls-exec or --ls-profile "
                 "options.\n";
    return false;
  }
  const int started = generator_.startLanguageServer(
      state_.lsExecutable, state_.lsOptions, options_.lsWorkspace(), state_.lsSyntax,
      state_.lsDelay, options_.verbosity(), state_.lsLegacy);
  if (started == 1) {
    std::cerr << "sorvane: language server connection failed\n";
    return false;
  }
  if (started == 2) {
    std::cerr << "sorvane: language server initialization failed. Consider --ls-legacy "
                 "option.\n";
    return false;
  }
  generator_.setServerErrorMarks((options_.lsHover() || options_.lsSemantic()) &&
                                 options_.lsSyntaxErrors());
  serverStarted_ = true;
  if (options_.lsHover()) {
    if (!generator_.serverProvidesHover()) {
      std::cerr << "sorvane: language server is no hover provider\n";
      return false;
    }
    generator_.setHoverRequests(true);
  }
  return true;
}

bool BatchLoop::chooseOutput(const std::string& input, std::string& outputName,
                             std::string& outputPath) {
  outputName = DataDirectory::baseName(input);
  outputPath.clear();
  if (batch_) {
    outputName = plannedNames_[index_];
    outputNames_[index_] = outputName;
    if (!options_.toStdout()) outputPath = outputDirectory_ + outputName + options_.outputSuffix();
  } else if (!options_.toStdout()) {
    outputPath = options_.singleOutputFile();
  }

  FileIdentity outputIdentity;
  const bool sameAsInput =
      (!batch_ && !outputPath.empty() && outputPath == options_.firstInput()) ||
      (fileIdentity(outputPath, outputIdentity) && inputIdentities_.count(outputIdentity) != 0);
  if (sameAsInput) {
    std::cerr << "sorvane: Output path equals input path: \"" << printableText(outputPath)
              << "\".\n";
    return false;
  }

  if (batch_ && !options_.quiet() && !options_.toStdout()) {
    const int total = static_cast<int>(inputs_.size());
    const int current = static_cast<int>(index_) + 1;
    if (options_.showProgress()) {
      CliApp::printProgressBar(total, current);
    } else {
      CliApp::printProgressLine(outputPath, total, current, decimalDigits(inputs_.size()));
    }
  }
  return true;
}

void BatchLoop::abandonServedDocument(const std::string& message, const std::string& outputPath) {
  // The cut document ends its line, so that the tag line stands alone.
  if (outputPath.empty()) std::cout << "\n";
  std::cerr << "sorvane: " << printableText(message) << "\n";
  const int marker = generator_.endOfInputChar();
  for (int next = std::cin.peek(); next != std::char_traits<char>::eof() && next != marker;
       next = std::cin.peek()) {
    std::cin.get();
  }
  std::cin.clear(std::cin.rdstate() & ~std::ios_base::failbit);
  // The error may have struck inside an embedded language.
  lastLoadedSyntax_.clear();
  failed_ = true;
}

bool BatchLoop::styleFileDue() {
  return !options_.includeStyle() && !options_.inlineCss() && state_.styleFileWanted &&
         options_.formatHasStyleFile() && !outputIsDevice();
}

bool BatchLoop::checkOutputPaths() {
  std::vector<std::string> paths;
  if (!options_.toStdout()) {
    if (batch_) {
      for (const std::string& name : plannedNames_)
        paths.push_back(outputDirectory_ + name + options_.outputSuffix());
    } else if (!options_.singleOutputFile().empty()) {
      paths.push_back(options_.singleOutputFile());
    }
  }
  if (styleFileDue()) paths.push_back(outputDirectory_ + options_.styleOutputFile());
  if (options_.printIndex()) paths.push_back(indexFilePath(outputDirectory_, options_.outputSuffix()));

  std::map<std::string, std::string> written;  // file key -> the first path naming it
  for (const std::string& path : paths) {
    FileIdentity identity;
    const bool isInput =
        (fileIdentity(path, identity) && inputIdentities_.count(identity) != 0) ||
        std::find(inputs_.begin(), inputs_.end(), path) != inputs_.end();
    if (isInput) {
      std::cerr << "sorvane: Output path equals input path: \"" << printableText(path) << "\".\n";
      return false;
    }
    if (!written.emplace(fileKey(path), path).second) {
      std::cerr << "sorvane: Two outputs would be written to one file: \"" << printableText(path)
                << "\".\n";
      return false;
    }
  }
  return true;
}

bool BatchLoop::createOutputDirectory() {
  if (outputDirectory_.empty() || pathExists(outputDirectory_)) return true;
  const bool writesThere = (!options_.toStdout() && (batch_ || !options_.singleOutputFile().empty())) ||
                           styleFileDue() || options_.printIndex();
  if (!writesThere) return true;
  if (!options_.quiet() && !options_.toStdout())
    std::cout << "Creating directory " << printableText(outputDirectory_) << "\n";
  std::string directory = outputDirectory_;
  while (directory.size() > 1 && directory.back() == kPathSeparator) directory.pop_back();
  if (mkdir(directory.c_str(), 0777) != 0) {
    std::cerr << "sorvane: Could not create directory \"" << printableText(outputDirectory_)
              << "\".\n";
    return false;
  }
  return true;
}

bool BatchLoop::checkSecondPass(const std::string& lastOutputPath) {
  if (lastOutputPath.empty() || secondPass_ || !generator_.needsSecondPass() ||
      readFailures_.count != 0 || writeFailures_.count != 0) {
    return true;
  }
  // The plug-in file is reserved only now that it is needed.
  if (!state_.reserveTwoPassFile()) {
    std::cerr << "sorvane: Could not create a temporary file for the second pass.\n";
    failed_ = true;
    return true;
  }
  if (!generator_.writeTwoPassPlugin(state_.twoPassFile)) {
    std::cerr << "sorvane: Could not write " << printableText(state_.twoPassFile) << ".\n";
    failed_ = true;
    return true;
  }
  secondPass_ = true;
  if (!options_.quiet() && !options_.toStdout()) {
    std::cout << "Enabling two-pass mode using " << printableText(state_.twoPassFile) << "\n";
  }
  generator_.clearSyntaxCache();
  index_ = 0;
  lastLoadedSyntax_.clear();
  reformatFailures_.clear();
  readFailures_.count = 0;
  writeFailures_.count = 0;
  // Dropping the definitions dropped the plug-ins' "lang" functions too.
  for (const std::string& path : state_.pluginPaths) {
    if (!generator_.loadPlugin(path)) {
      std::cerr << "sorvane: " << printableText(generator_.pluginError()) << " in "
                << printableText(path) << "\n";
      return false;
    }
  }
  return true;
}

std::vector<std::string> BatchLoop::indexEntries() const {
  // The index derives each link from the entry's base name; giving it the
  // input's directory with the output name actually used keeps renamed and
  // prefixed outputs linked correctly.
  std::vector<std::string> entries;
  entries.reserve(inputs_.size());
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    if (outputNames_[i].empty()) {
      entries.push_back(inputs_[i]);
      continue;
    }
    const std::size_t cut = inputs_[i].rfind('/');
    entries.push_back((cut == std::string::npos ? std::string() : inputs_[i].substr(0, cut + 1)) +
                      outputNames_[i]);
  }
  return entries;
}

bool BatchLoop::outputIsDevice() {
  if (batch_ || options_.toStdout()) return false;
  struct stat status;
  const std::string& path = options_.singleOutputFile();
  return !path.empty() && stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

void BatchLoop::finish() {
  if (index_ != 0) {
    // A document written to a device (-o /dev/null) has no directory that
    // the style file belongs to.
    if (styleFileDue()) {
      const std::string stylePath = outputDirectory_ + options_.styleOutputFile();
      if (!generator_.writeStyleFile(stylePath)) {
        std::cerr << "sorvane: Could not write " << printableText(stylePath) << ".\n";
        failed_ = true;
      }
    }
    if (options_.printIndex() && !generator_.writeIndexFile(indexEntries(), outputDirectory_)) {
      std::cerr << "sorvane: Could not write index file.\n";
      failed_ = true;
    }
  }

  if (readFailures_.count != 0) {
    CliApp::printFailedFiles(readFailures_.count, readFailures_.names, "read input", "<stdin>");
    failed_ = true;
  }
  if (writeFailures_.count != 0) {
    CliApp::printFailedFiles(writeFailures_.count, writeFailures_.names, "write output",
                             "<stdout>");
    failed_ = true;
  }
  if (reformatFailures_.count != 0) {
    CliApp::printFailedFiles(reformatFailures_.count, reformatFailures_.names, "reformat",
                             "<stdout>");
  }
  const std::vector<std::string>& testFailures = generator_.syntaxTestFailures();
  if (!testFailures.empty()) {
    CliApp::printFailedFiles(static_cast<std::int64_t>(testFailures.size()), testFailures,
                             "validate", "<stdin>");
    failed_ = true;
  }

  state_.removeTwoPassFile();
  if (serverStarted_) generator_.stopLanguageServer();
}

}  // namespace

int CliApp::runBatchLoop(CliOptions& options, CodeGenerator& generator, RunState& state) {
  return BatchLoop(*this, options, generator, state).run();
}

}  // namespace sorvane
