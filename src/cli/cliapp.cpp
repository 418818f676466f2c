// CliApp: the set-up phase of the run procedure, from the options to the
// configured generator, and the undoing of --disable-echo and of the
// reserved temporary file on every way out, signals included.
#include "cli/cliapp.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "cli/clioptions.h"
#include "engine/codegenerator.h"
#include "platform/platform.h"
#include "platform/stringhelpers.h"

namespace sorvane {

namespace {

// ---- clean-up on every way out ----
// The saved terminal mode and the name of the reserved temporary file live
// at namespace scope, so that the exit and signal paths can undo them;
// tcsetattr and unlink are async-signal-safe.

struct termios savedTerminalMode;
// Both flags are volatile sig_atomic_t because the signal handler reads and clears them while
// ordinary code may be in the middle of using them. This one is set only after savedTerminalMode
// is filled, so the handler does not restore an unset mode.
volatile sig_atomic_t echoIsOff = 0;
// A fixed buffer, since the handler may not safely read a std::string. There is one slot, so the
// file of one RunState at a time can be covered.
char pendingFileName[PATH_MAX];
volatile sig_atomic_t fileIsPending = 0;

// Puts the saved terminal mode back once; nothing when echo was not changed.
void restoreTerminalMode() {
  if (echoIsOff) {
    // TCSANOW applies the mode at once instead of waiting for pending output.
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminalMode);
    echoIsOff = 0;
  }
}

// Covers std::exit, which does not run the destructors of automatic objects such as
// EchoSuppression. After a normal return from run, the destructor has already cleared the flag and
// this does nothing.
extern "C" void cleanUpAtExit() { restoreTerminalMode(); }

extern "C" void cleanUpOnSignal(int signalNumber) {
  restoreTerminalMode();
  // A process ended by a signal runs no destructors, so ~RunState would not remove the file; the
  // handler does it from the copied name.
  if (fileIsPending) {
    unlink(pendingFileName);
    fileIsPending = 0;
  }
  // With the default action back in place, raising the signal again ends the process as killed by
  // that signal, which a calling shell can see. The signal is blocked while its own handler runs,
  // so the raised one takes effect when the handler returns.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// Installs the exit and signal clean-up once.
void installCleanUp() {
  // Both engage and reserveTwoPassFile call this, in either order or alone; the guard keeps the
  // exit function from being registered twice.
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(cleanUpAtExit);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT}) {
    struct sigaction previous;
    // Keep a disposition the user chose (an ignored SIGHUP under nohup).
    if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL) {
      // Value-initialised, so sa_flags is 0: the handled signal stays blocked during its handler,
      // and the empty mask blocks no others.
      struct sigaction action {};
      action.sa_handler = cleanUpOnSignal;
      sigemptyset(&action.sa_mask);
      sigaction(signalNumber, &action, nullptr);
    }
  }
}

// Echo of standard input switched off for the life of the object.
class EchoSuppression {
 public:
  EchoSuppression() = default;
  ~EchoSuppression() { restoreTerminalMode(); }
  EchoSuppression(const EchoSuppression&) = delete;
  EchoSuppression& operator=(const EchoSuppression&) = delete;

  // Turns echo off when standard input is a terminal whose mode can be
  // read; the mode is restored by the destructor, at exit and on the
  // signals that end the process.
  void engage() {
    // Without the echoIsOff test, a second call would save the mode that already lacks echo, and
    // the user's original mode would be lost.
    if (echoIsOff || !isatty(STDIN_FILENO)) return;
    struct termios mode;
    if (tcgetattr(STDIN_FILENO, &mode) != 0) return;
    // The saved copy must be taken before ECHO is cleared in mode below; it is what
    // restoreTerminalMode writes back.
    savedTerminalMode = mode;
    installCleanUp();
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // The flag goes up only if the change succeeded, so a failed call leaves nothing to restore.
    if (tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0) echoIsOff = 1;
  }
};

// The file suffix of the --syntax-by-name value, else the --syntax value.
std::string syntaxOptionSuffix(const CliOptions& options) {
  return options.syntaxByName().empty() ? options.syntax()
                                        : DataDirectory::fileSuffix(options.syntaxByName());
}

}  // namespace

CliApp::CliApp() = default;

CliApp::~CliApp() = default;

CliApp::RunState::~RunState() { removeTwoPassFile(); }

bool CliApp::RunState::reserveTwoPassFile() {
  // A repeated call keeps the file already reserved and reports success.
  if (!twoPassFile.empty()) return true;
  twoPassFile = temporaryFileName();
  if (twoPassFile.empty()) return false;
  // Strictly less, to leave room for the terminating null that the copy includes: a buffer of 4096
  // bytes holds a name of up to 4095 characters. A longer name is still reserved, but its removal
  // then rests on removeTwoPassFile alone.
  if (twoPassFile.size() < sizeof pendingFileName) {
    installCleanUp();
    std::memcpy(pendingFileName, twoPassFile.c_str(), twoPassFile.size() + 1);
    // Set after the copy, so the handler sees a complete name whenever the flag is up.
    fileIsPending = 1;
  }
  return true;
}

void CliApp::RunState::removeTwoPassFile() {
  if (twoPassFile.empty()) return;
  // Lowered before the removal, so a later signal does not unlink a name that this object no
  // longer owns.
  fileIsPending = 0;
  std::remove(twoPassFile.c_str());
  // The empty name marks the file as gone: the destructor then does nothing, and
  // reserveTwoPassFile may create a new one.
  twoPassFile.clear();
}

std::vector<std::string> CliApp::collectPluginPaths(const std::vector<std::string>& names) const {
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) {
    // An existing path wins over the plug-ins folder and is taken as it stands. The folder path is
    // not checked for existence here.
    paths.push_back(pathExists(name) ? name : pluginPath(name + ".lua"));
  }
  return paths;
}

// Works through the options in stages, each of which may end the run with its own exit code:
// information requests, script listing, syntax test, style output, and last the batch loop. Later
// stages use what earlier ones set up, so the order matters.
int CliApp::run(int argc, const char* const* argv) {
  CliOptions options(argc, argv);
  if (options.malformed()) return options.exitCode();

  const std::string firstDataDir = options.dataDir().empty() ? programDataDir() : options.dataDir();

  if (options.showVersion()) {
    printVersion(options.quiet());
    return 0;
  }

  // Comes after the version exit, which needs no data directories, and before the first path
  // lookups.
  initSearchDirs(firstDataDir);

  if (options.showHelp()) {
    printUsage(options.helpTopic());
    return 0;
  }
  if (options.printConfig()) {
    printConfigPaths();
    return 0;
  }

  // Terminals here interpret escape sequences without being asked to, so the
  // console output mode needs no change.
  EchoSuppression echo;
  // Engaged after the information exits, so those leave the terminal alone. Being declared before
  // state and generator, echo is destroyed after both.
  if (options.disableEcho()) echo.engage();

  readFileTypes("filetypes");

  // The state outlives the generator, which is destroyed first.
  RunState state;
  // The command-line values go in first; a profile then fills only the gaps.
  state.lsExecutable = options.lsExecutable();
  state.lsSyntax = options.lsSyntax();
  state.lsOptions = options.lsOptions();
  state.lsDelay = options.lsDelay();
  state.lsLegacy = options.lsLegacy();
  if (!options.lsProfile().empty()) {
    readServerProfiles("lsp");
    // The name is checked before serverProfile is asked for it, so an unknown profile ends the run
    // with a message.
    if (!hasServerProfile(options.lsProfile())) {
      std::cerr << "sorvane: Unknown LSP profile '" << printableText(options.lsProfile())
                << "'.\n";
      return 1;
    }
    const LanguageServerProfile& profile = serverProfile(options.lsProfile());
    if (state.lsExecutable.empty()) state.lsExecutable = profile.executable;
    if (state.lsSyntax.empty()) state.lsSyntax = profile.syntax;
    if (state.lsOptions.empty()) state.lsOptions = profile.options;
    // A delay of 0 counts as not given: with a profile delay of 500, an option value of 0 becomes
    // 500, while 200 stays 200.
    if (state.lsDelay == 0) state.lsDelay = profile.delay;
    // Either side can switch legacy mode on; neither can switch it off for the other.
    state.lsLegacy = state.lsLegacy || profile.legacy;
  }

  const std::string& scriptType = options.listScriptsType();
  if (!scriptType.empty()) {
    const auto startsWith = [&scriptType](const char* prefix) {
      // Compares only as many characters as the prefix has, so "theme" and "themes" both match
      // "theme", while the shorter "them" does not.
      return scriptType.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
    };
    if (startsWith("theme")) {
      return listScripts(themePath("", false), "*.theme", "theme", "style",
                         options.listCategories());
    }
    if (startsWith("plug")) {
      return listScripts(pluginPath(""), "*.lua", "plug-in", "plug-in", options.listCategories());
    }
    if (startsWith("lang")) {
      return listScripts(langDefPath(""), "*.lang", "langDef", "syntax", options.listCategories());
    }
    std::cerr << "sorvane: Unknown script type '" << printableText(scriptType)
              << "'. Apply one of 'themes', 'langs' or 'plug-ins'.\n";
    return 1;
  }

  state.inputs = options.inputFiles();
  // -B whose pattern matched nothing leaves only the standard-input entry;
  // the options have reported it already.
  if (options.batchMode() && state.inputs.size() == 1 && state.inputs.front().empty()) return 1;

  // An explicit theme path is used unchanged; the base16 choice matters only when the theme is
  // looked up by name.
  const std::string theme = options.themePath().empty()
                                ? themePath(options.themeFileName(), options.base16())
                                : options.themePath();

  std::unique_ptr<CodeGenerator> generator(CodeGenerator::createGenerator(options.outputType()));
  if (!generator) {
    std::cerr << "sorvane: output format " << options.outputType()
              << " is not available in this build.\n";
    return 1;
  }

  if (options.testSyntaxSupport()) {
    if (!options.syntaxGiven()) {
      std::cerr << "sorvane: Define a syntax to use this option\n";
      return 1;
    }
    const std::string& name = options.syntaxByName();
    const std::string syntax =
        guessSyntax(syntaxOptionSuffix(options), name, name.empty(), false);
    // A given definition file takes precedence over the one found through the guessed syntax name.
    const std::string definitionPath = options.syntaxFilePath().empty()
                                           ? langDefPath(syntax + ".lang")
                                           : options.syntaxFilePath();
    // loadSyntax reports success as 0, unlike loadPlugin and loadTheme, which return true.
    if (generator->loadSyntax(definitionPath, false) == 0) {
      std::cout << "sorvane: This syntax is supported\n";
      return 0;
    }
    std::cerr << "sorvane: This syntax is not supported\n";
    return 1;
  }

  CodeGenerator& gen = *generator;
  gen.setLineAnchors(options.attachAnchors());
  gen.setOrderedList(options.orderedList());
  gen.setInlineCss(options.inlineCss());
  gen.setEnclosePre(options.enclosePre());
  gen.setAnchorPrefix(options.anchorPrefix());
  gen.setCssClassName(options.className());
  gen.setReplaceQuotes(options.replaceQuotes());
  gen.setBabelShorthandsOff(options.disableBabel());
  gen.setPrettySymbols(options.prettySymbols());
  gen.setBeamerMode(options.beamer());
  gen.setPageSize(options.pageSize());
  gen.setCharStyles(options.charStyles());
  gen.setPageColor(options.pageColor());
  gen.setImageSize(options.svgWidth(), options.svgHeight());
  gen.setCanvasPadding(options.canvasWidth());
  gen.setShowIndentGuides(options.indentGuides());
  // Set only on request; otherwise the generator keeps its own delimiter.
  if (options.crDelimiter()) gen.setLineDelimiter('\r');
  gen.setCheckInputIsText(options.validateInput());
  gen.setNumberContinuationLines(options.numberWrappedLines());
  gen.setStyleIncludeFile(options.styleInputFile());
  gen.setStyleFileName(options.styleOutputFile());
  gen.setEmbedStyle(options.includeStyle());
  gen.setLineNumbering(options.lineNumbers(), options.lineNumberStart());
  gen.setLineNumberZeroFill(options.fillZeroes());
  gen.setFragment(options.fragment());
  gen.setOmitVersionInfo(options.omitVersionInfo());
  gen.setIsolateTokens(options.isolateTokens());
  gen.setInjectionsInFragments(options.keepInjections());
  // Must follow setLineNumbering, because gen.lineNumbering() decides whether the number column is
  // taken off the line length: length 80 with number width 5 wraps at 75 when lines are numbered,
  // at 80 when not.
  gen.configureWrapping(
      options.wrappingStyle(),
      options.lineLength() - (gen.lineNumbering() ? options.lineNumberWidth() : 0),
      options.tabWidth());
  gen.setFontName(options.fontName());
  gen.setFontSize(options.fontSize());
  gen.setLineNumberWidth(options.lineNumberWidth());
  gen.setSkipLeadingColumns(static_cast<int>(options.skipLeadingColumns()));
  gen.setTrailingNewlineMode(options.trailingNewlineMode());
  gen.setPluginArgument(options.pluginParameter());
  if (options.lineRangeStart() > 0 && options.lineRangeCount() > 0) {
    gen.setFirstLine(options.lineRangeStart());
    gen.setLineLimit(options.lineRangeCount());
  }

  state.styleFileWanted = !options.fragment() || options.styleOutputFileGiven;

  state.pluginPaths = collectPluginPaths(options.pluginFiles());
  // Plug-ins load in the order given, and the first failure ends the run before the theme is
  // loaded.
  for (const std::string& path : state.pluginPaths) {
    if (!gen.loadPlugin(path)) {
      std::cerr << "sorvane: " << printableText(gen.pluginError()) << " in "
                << printableText(path) << "\n";
      return 1;
    }
  }

  if (!gen.loadTheme(theme, options.lsSemantic())) {
    std::cerr << "sorvane: " << printableText(gen.themeErrorMessage()) << "\n";
    return 1;
  }

  if (options.printStyle()) {
    if (!options.formatHasStyleFile()) {
      std::cerr << "sorvane: output format supports no external styles.\n";
      return 1;
    }
    const std::string styleFile = options.styleOutputFile();
    // Joined without a separator, so the directory value has to be empty or end with one.
    const std::string path = options.outputDir() + styleFile;
    const bool toStandardOutput = styleFile == "stdout" || options.toStdout();
    bool written = gen.writeStyleFile(toStandardOutput ? std::string() : path);
    // Buffered output can fail as late as the flush, for instance on a full disk, so success is
    // decided only after it.
    if (toStandardOutput && !std::cout.flush()) written = false;
    if (!written) {
      std::cerr << "sorvane: Could not write " << printableText(path) << ".\n";
      return 1;
    }
    return 0;
  }

  const std::string scheme = options.indentScheme();
  state.reformatting = gen.enableReformatting(scheme);
  // A false result is an error only when a scheme was named; with an empty scheme it just means
  // that reformatting stays off.
  if (!state.reformatting && !scheme.empty()) {
    std::cerr << "sorvane: Undefined indentation scheme " << printableText(scheme) << ".\n";
    return 1;
  }

  // echo, state and generator live until the loop has returned its exit code; their destructors
  // then release the generator, remove any two-pass file and restore the terminal, in that order.
  return runBatchLoop(options, gen, state);
}

}  // namespace sorvane
