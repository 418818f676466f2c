// The application object of sorvane: the run procedure from the options to
// the exit code, the help and version texts, the script listing, the batch
// loop with its reports and the definition dump of --verbose.
#ifndef SORVANE_CLI_CLIAPP_H
#define SORVANE_CLI_CLIAPP_H

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "cli/datadirectory.h"

namespace sorvane {

class CliOptions;
class CodeGenerator;
class LanguageDefinition;

// Output base names of one pass of a batch run, so that no two outputs of
// the run land on the same file.
class OutputNameRegister {
 public:
  // The output name for an input path: its base name when not yet used;
  // otherwise the base name prefixed with its directory (dots removed,
  // separators turned into '_', one leading '_' dropped); a name still taken
  // gets "_2", "_3", ... appended. The returned name is recorded.
  std::string take(const std::string& inputPath);

  // Forgets every recorded name.
  void clear() { used_.clear(); }

 private:
  std::set<std::string> used_;
};

// Failures of one kind collected during the batch loop.
struct FailureList {
  std::vector<std::string> names;  // recorded names, in order
  std::int64_t count = 0;          // all failures counted, recorded or not

  // Counts a failure; records its name while fewer than five were counted
  // before it, or always when recordAll.
  void add(const std::string& name, bool recordAll);
  // Empties names and count.
  void clear();
};

class CliApp : public DataDirectory {
 public:
  CliApp();
  ~CliApp();

  CliApp(const CliApp&) = delete;
  CliApp& operator=(const CliApp&) = delete;

  // Runs the whole program for the arguments; returns the exit code, 0 when
  // everything asked was done, 1 otherwise. Lua errors of hooks and other
  // exceptions pass through to the caller.
  int run(int argc, const char* const* argv);

  // One script path per plug-in name: the name itself when it exists, else
  // the plug-ins folder entry name + ".lua".
  std::vector<std::string> collectPluginPaths(const std::vector<std::string>& names) const;

  // Writes the help topic named by topic, or the general usage text.
  static void printUsage(const std::string& topic, std::ostream& out = std::cout);

  // Writes the version banner, or only "4.22" and a newline when quiet.
  static void printVersion(bool quiet, std::ostream& out = std::cout);

  // Lists the scripts matching filePattern below folder with their
  // descriptions, filtered by the ';'-separated categories; returns 0, or 1
  // when the folder holds no matching file.
  int listScripts(const std::string& folder, const std::string& filePattern,
                  const std::string& kind, const std::string& option,
                  const std::string& categories);

  // Writes the report of a loaded definition to errors: path and
  // description; with verbosity 2 or more also globals, rules and keywords.
  // Writes nothing for a null definition.
  static void printLanguageInfo(const LanguageDefinition* definition, const std::string& path,
                                int verbosity, std::ostream& errors = std::cerr);

  // Writes the progress bar "\r[###       ]  30%, 3 / 10  " (a newline at 100%).
  static void printProgressBar(int total, int current, std::ostream& out = std::cout);

  // Writes "Writing file <current> of <total>: <path>\n", current right-aligned
  // in digitCount characters.
  static void printProgressLine(const std::string& outputPath, int total, int current,
                                int digitCount, std::ostream& out = std::cout);

  // Writes the failure report "sorvane: Could not <action> file(s):" with the
  // recorded names (streamName for a single unnamed failure) and the count
  // of names not shown.
  static void printFailedFiles(std::int64_t count, const std::vector<std::string>& names,
                               const std::string& action, const std::string& streamName,
                               std::ostream& errors = std::cerr);

  // The service request ahead of each conversion; answers true when the loop
  // is to convert the input at inputIndex. Without service mode: false at
  // once, reading nothing.
  bool serveNextRequest(CliOptions& options, CodeGenerator& generator, std::string& currentSyntax,
                        std::size_t& inputIndex);

  // The tag written after each document in service mode; empty at start.
  std::string serviceTag;

  // What the set-up phase hands to the batch loop.
  struct RunState {
    RunState() = default;
    // Removes the two-pass file when one was reserved.
    ~RunState();
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    // Reserves the temporary two-pass file once, to be removed also when a
    // signal ends the process; false when none can be created.
    bool reserveTwoPassFile();
    // Removes the reserved two-pass file; nothing when none is reserved.
    void removeTwoPassFile();

    std::vector<std::string> inputs;        // "" is standard input
    std::string lsExecutable;               // language-server settings, merged
    std::string lsSyntax;                   //   with the lsp.conf profile
    std::vector<std::string> lsOptions;
    int lsDelay = 0;
    bool lsLegacy = false;
    bool styleFileWanted = false;           // the style file may be written
    std::vector<std::string> pluginPaths;   // the user's plug-ins, in load order
    bool reformatting = false;              // reformatting is on
    std::string twoPassFile;                // reserved temporary file; "" for none
  };

 private:
  // The batch loop, the files written after it and the reports; returns the
  // exit code.
  int runBatchLoop(CliOptions& options, CodeGenerator& generator, RunState& state);
};

}  // namespace sorvane

#endif  // SORVANE_CLI_CLIAPP_H
