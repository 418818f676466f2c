// CliApp: the batch loop over the inputs, the second pass, the style and
// index files after it, the failure reports and the exit code.
#include <sys/stat.h>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/cliapp.h"
#include "cli/clioptions.h"
#include "engine/codegenerator.h"
#include "engine/platform.h"
#include "engine/stringhelpers.h"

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

bool CliApp::serveNextRequest(CliOptions&, CodeGenerator&, std::string&, std::size_t&) {
  // The service mode is not part of this build: the loop runs over its inputs.
  return false;
}

int CliApp::runBatchLoop(CliOptions& options, CodeGenerator& generator, RunState& state) {
  const std::vector<std::string>& inputs = state.inputs;
  const std::string outputDirectory = options.outputDir();
  const std::size_t inputCount = inputs.size();
  const int total = static_cast<int>(inputCount);
  const int digitCount = decimalDigits(inputCount);
  const bool batch = options.batchMode();
  const bool recordAll = options.verbosity() > 0;

  std::string currentSyntax;
  std::string lastLoadedSyntax;
  if (options.syntaxGiven()) {
    const std::string& name = options.syntaxByName();
    const std::string suffix = name.empty() ? options.syntax() : fileSuffix(name);
    // Standard input is buffered for its first line only when it is the input.
    const bool firstLineFromStdin = options.singleOutputFile().empty() && !inputs.empty() &&
                                    inputs.front().empty() && !options.serviceMode();
    currentSyntax = guessSyntax(suffix, name, name.empty(), firstLineFromStdin);
  }
  generator.setInputFileCount(total);

  // Outputs must never overwrite an input: the inputs' file identities.
  std::set<FileIdentity> inputIdentities;
  for (const std::string& input : inputs) {
    FileIdentity identity;
    if (fileIdentity(input, identity)) inputIdentities.insert(identity);
  }

  OutputNameRegister usedNames;
  std::vector<std::string> outputNames(inputCount);  // first-pass names, reused in the second
  FailureList readFailures;
  FailureList writeFailures;
  FailureList reformatFailures;
  bool failed = false;
  bool earlyStop = false;
  bool secondPass = false;
  bool serverStarted = false;
  std::size_t index = 0;

  while (true) {
    const bool served = serveNextRequest(options, generator, currentSyntax, index);
    if (!served && index >= inputCount) break;
    std::cout.flush();
    if (index >= inputCount) break;  // a request beyond the inputs
    const std::string& input = inputs[index];

    if (sizeOfFile(input) > options.maxInputSize()) {
      readFailures.add(input + " (size)", recordAll);
      ++index;
      continue;
    }

    if (index == 0 && secondPass && !generator.loadPlugin(state.twoPassFile)) {
      std::cerr << "sorvane: " << printableText(generator.pluginError()) << " in "
                << printableText(state.twoPassFile) << "\n";
      earlyStop = true;
      break;
    }

    if (!options.serviceMode() && !(options.syntaxGiven() && !currentSyntax.empty())) {
      currentSyntax = guessSyntax(fileSuffix(input), input, false, false);
    }
    if (currentSyntax.empty()) {
      if (options.forceOutput()) currentSyntax = options.fallbackSyntax();
      if (currentSyntax.empty()) {
        if (!batch) std::cerr << "sorvane: Undefined language definition. Use --syntax option.\n";
        if (!options.forceOutput()) {
          earlyStop = true;
          break;
        }
      }
    }

    if (currentSyntax != lastLoadedSyntax) {
      std::string definitionPath = options.syntaxFilePath().empty()
                                       ? langDefPath(currentSyntax + ".lang")
                                       : options.syntaxFilePath();
      if (!pathExists(definitionPath) && !options.fallbackSyntax().empty()) {
        definitionPath = langDefPath(options.fallbackSyntax() + ".lang");
      }
      const int loadResult = generator.loadSyntax(definitionPath, false);
      if (loadResult == 2) {
        std::cerr << "sorvane: Regex error ( " << printableText(generator.syntaxPatternError())
                  << " ) in " << printableText(currentSyntax) << ".lang\n";
        earlyStop = true;
        break;
      }
      if (loadResult == 3) {
        std::cerr << "sorvane: Lua error ( " << printableText(generator.syntaxScriptError())
                  << " ) in " << printableText(currentSyntax) << ".lang\n";
        earlyStop = true;
        break;
      }
      if (loadResult == 1) {
        if (!options.forceOutput() && !options.quiet() && !options.isSkippedType(currentSyntax)) {
          std::cerr << "sorvane: Unknown source file extension \"" << printableText(currentSyntax)
                    << "\". Consider the " << (batch ? "--skip" : "--force or --syntax")
                    << " option.\n";
        }
        if (!options.forceOutput()) {
          earlyStop = true;
          break;
        }
      } else if (loadResult == 0 && options.verbosity() > 0) {
        printLanguageInfo(generator.currentDefinition(), definitionPath, options.verbosity());
      }
      lastLoadedSyntax = currentSyntax;

      std::string encoding = options.encoding();
      if (!options.encodingGiven) {
        const std::string definitionHint = generator.languageEncodingHint();
        if (!definitionHint.empty()) encoding = definitionHint;
        const std::string fileTypeHint = encodingHint(currentSyntax);
        if (!fileTypeHint.empty()) encoding = fileTypeHint;
      }
      generator.setOutputEncoding(encoding);

      if (currentSyntax == state.lsSyntax) {
        if (options.wrappingStyle() != 0 || !options.indentScheme().empty()) {
          std::cerr << "sorvane: no reformatting allowed with LSP options.\n";
          earlyStop = true;
          break;
        }
        if (input.empty()) {
          std::cerr << "sorvane: no input file path defined.\n";
          earlyStop = true;
          break;
        }
        if (state.lsExecutable.empty()) {
          std::cerr << "sorvane: no LS executable defined. Consider the --ls-exec or "
                       "--ls-profile options.\n";
          earlyStop = true;
          break;
        }
        const int started = generator.startLanguageServer(
            state.lsExecutable, state.lsOptions, options.lsWorkspace(), state.lsSyntax,
            state.lsDelay, options.verbosity(), state.lsLegacy);
        if (started == 1) {
          std::cerr << "sorvane: language server connection failed\n";
          earlyStop = true;
          break;
        }
        if (started == 2) {
          std::cerr << "sorvane: language server initialization failed. Consider --ls-legacy "
                       "option.\n";
          earlyStop = true;
          break;
        }
        generator.setServerErrorMarks((options.lsHover() || options.lsSemantic()) &&
                                      options.lsSyntaxErrors());
        serverStarted = true;
        if (options.lsHover()) {
          if (!generator.serverProvidesHover()) {
            std::cerr << "sorvane: language server is no hover provider\n";
            earlyStop = true;
            break;
          }
          generator.setHoverRequests(true);
        }
      }
    }

    const bool onServer = serverStarted && currentSyntax == state.lsSyntax;
    if (onServer) {
      generator.openDocumentOnServer(input, currentSyntax);
      if (options.lsSemantic()) {
        if (!generator.serverProvidesSemanticTokens()) {
          std::cerr << "sorvane: language server is no semantic token provider\n";
          earlyStop = true;
          break;
        }
        generator.fetchSemanticTokens(input, currentSyntax);
      }
    }

    if (secondPass && !generator.isTwoPassSyntax()) {
      ++index;
      continue;
    }

    std::string outputName = DataDirectory::baseName(input);
    if (batch) {
      if (secondPass && !outputNames[index].empty()) {
        outputName = outputNames[index];
      } else {
        outputName = usedNames.take(input);
        outputNames[index] = outputName;
      }
    }

    std::string outputPath;
    if (batch) {
      if (!options.toStdout()) outputPath = outputDirectory + outputName + options.outputSuffix();
    } else if (!options.toStdout()) {
      outputPath = options.singleOutputFile();
      if (!outputPath.empty() && outputPath == options.firstInput()) {
        std::cerr << "sorvane: Output path equals input path: \"" << printableText(outputPath)
                  << "\".\n";
        earlyStop = true;
        break;
      }
    }
    FileIdentity outputIdentity;
    if (fileIdentity(outputPath, outputIdentity) && inputIdentities.count(outputIdentity) != 0) {
      std::cerr << "sorvane: Output path equals input path: \"" << printableText(outputPath)
                << "\".\n";
      earlyStop = true;
      break;
    }
    if (batch && !options.quiet() && !options.toStdout()) {
      if (options.showProgress()) {
        printProgressBar(total, static_cast<int>(index) + 1);
      } else {
        printProgressLine(outputPath, total, static_cast<int>(index) + 1, digitCount);
      }
    }

    if (options.anchorFileName()) generator.setAnchorPrefix(outputName);
    generator.setDocumentTitle(options.documentTitle().empty() ? input : options.documentTitle());
    generator.setKeywordCaseMode(options.keywordCase());

    const int result = generator.convertFile(input, outputPath);
    if (result == 1) readFailures.add(input, recordAll);
    if (result == 2) writeFailures.add(outputPath, recordAll);
    if (state.reformatting && !generator.reformattingPossible()) {
      reformatFailures.add(outputPath, recordAll);
    }
    if (onServer) generator.closeDocumentOnServer(input, currentSyntax);

    ++index;
    if (index != inputCount) continue;

    // After the last input: a second pass when a definition recorded
    // persistent state and every document went to a file.
    if (outputPath.empty() || secondPass || !generator.needsSecondPass() ||
        readFailures.count != 0 || writeFailures.count != 0) {
      continue;
    }
    if (state.twoPassFile.empty()) state.twoPassFile = temporaryFileName();
    if (state.twoPassFile.empty()) continue;
    if (!generator.writeTwoPassPlugin(state.twoPassFile)) {
      std::cerr << "sorvane: Could not write " << printableText(state.twoPassFile) << ".\n";
      failed = true;
      continue;
    }
    secondPass = true;
    if (!options.quiet() && !options.toStdout()) {
      std::cout << "Enabling two-pass mode using " << printableText(state.twoPassFile) << "\n";
    }
    usedNames.clear();
    generator.clearSyntaxCache();
    // Dropping the definitions dropped the plug-ins' "lang" functions too.
    bool reloaded = true;
    for (const std::string& path : state.pluginPaths) {
      if (!generator.loadPlugin(path)) {
        std::cerr << "sorvane: " << printableText(generator.pluginError()) << " in "
                  << printableText(path) << "\n";
        reloaded = false;
        break;
      }
    }
    index = 0;
    lastLoadedSyntax.clear();
    reformatFailures.clear();
    readFailures.count = 0;
    writeFailures.count = 0;
    if (!reloaded) {
      earlyStop = true;
      break;
    }
  }

  if (index != 0) {
    if (!options.includeStyle() && !options.inlineCss() && state.styleFileWanted &&
        options.formatHasStyleFile()) {
      const std::string stylePath = outputDirectory + options.styleOutputFile();
      if (!generator.writeStyleFile(stylePath)) {
        std::cerr << "sorvane: Could not write " << printableText(stylePath) << ".\n";
        failed = true;
      }
    }
    if (options.printIndex() && !generator.writeIndexFile(inputs, outputDirectory)) {
      std::cerr << "sorvane: Could not write index file.\n";
      failed = true;
    }
  }

  if (readFailures.count != 0) {
    printFailedFiles(readFailures.count, readFailures.names, "read input", "<stdin>");
    failed = true;
  }
  if (writeFailures.count != 0) {
    printFailedFiles(writeFailures.count, writeFailures.names, "write output", "<stdout>");
    failed = true;
  }
  if (reformatFailures.count != 0) {
    printFailedFiles(reformatFailures.count, reformatFailures.names, "reformat", "<stdout>");
  }
  const std::vector<std::string>& testFailures = generator.syntaxTestFailures();
  if (!testFailures.empty()) {
    printFailedFiles(static_cast<std::int64_t>(testFailures.size()), testFailures, "validate",
                     "<stdin>");
    failed = true;
  }

  if (!state.twoPassFile.empty()) {
    std::remove(state.twoPassFile.c_str());
    state.twoPassFile.clear();
  }
  if (serverStarted) generator.stopLanguageServer();
  return failed || earlyStop ? 1 : 0;
}

}  // namespace sorvane
