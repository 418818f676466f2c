// Command-line argument parser in the GNU manner: long options abbreviable to
// a unique prefix, with the value after '=' or in the next argument; grouped
// one-letter options; "--" ends the options. It only parses: it writes
// nothing to any stream and never ends the process.
#ifndef SORVANE_CLI_ARGPARSER_H
#define SORVANE_CLI_ARGPARSER_H

#include <string>
#include <vector>

namespace sorvane {

class Argparser {
 public:
  // Whether an option takes a value.
  enum ArgumentKind : int {
    kNoArgument = 0,
    kRequiredArgument = 1,
    kOptionalArgument = 2,
  };

  // One row of an option table; a table ends with a row whose code is 0.
  struct OptionSpec {
    int code;          // the letter of the one-letter form, or another non-zero number
    const char* name;  // the long name without hyphens; null when there is none
    int argumentKind;  // an ArgumentKind
  };

  // One result record: an option (its code and value, "" when it has none)
  // or a non-option argument (code 0, the argument itself).
  struct ParsedOption {
    int code;
    std::string argument;
  };

  // Parses argv[1] .. argv[argc - 1] against the table. With inOrder set,
  // non-options are recorded where they stand; otherwise all options come
  // first and the non-options follow in their order. Nothing is parsed when
  // argv or table is null or argc is below 2.
  Argparser(int argc, const char* const* argv, const OptionSpec* table, bool inOrder);

  // Parses one argument by the same rules; next (may be null) is the
  // argument that follows it, taken when the option needs a value.
  Argparser(const char* argument, const char* next, const OptionSpec* table);

  // The failure text; empty while all went well.
  const std::string& error() const { return error_; }

  // The records in order; empty after a failure.
  const std::vector<ParsedOption>& options() const { return options_; }

 private:
  // Records "--name[=value]"; returns false after setting the error text.
  // usedNext is set when next was taken as the value.
  bool handleLongOption(const char* argument, const char* next, const OptionSpec* table,
                        bool& usedNext);

  // Records the letters of "-abc"; returns false after setting the error text.
  // usedNext is set when next was taken as the value.
  bool handleShortOptions(const char* argument, const char* next, const OptionSpec* table,
                          bool& usedNext);

  std::string error_;
  std::vector<ParsedOption> options_;
};

}  // namespace sorvane

#endif  // SORVANE_CLI_ARGPARSER_H
