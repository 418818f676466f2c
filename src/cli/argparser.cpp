/*
 * Turns arguments into option records, driven by a table that ends at code 0. Both constructors
 * sort an argument into non-option, end marker, long or short option, and leave the options to two
 * handlers that append to options_ and set error_ on failure. A handler records an option before
 * its value is checked, so a failure can leave partial records, which the constructors clear. The
 * handlers report through usedNext that the following argument was consumed as a value.
 */
#include "cli/argparser.h"

#include <cstring>

namespace sorvane {

namespace {

// True for "-x...": a hyphen and at least one more character.
bool isOption(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

// The marker also satisfies isOption, so it must be ruled out before an argument reaches
// handleLongOption, where its empty name would be a prefix of every long name.
bool isEndMarker(const char* argument) { return std::strcmp(argument, "--") == 0; }

}  // namespace

Argparser::Argparser(int argc, const char* const* argv, const OptionSpec* table, bool inOrder) {
  if (argv == nullptr || table == nullptr || argc < 2) return;

  // Without inOrder, "a -v b -- -c" gives -v, a, b, -c, if v takes no value: plain arguments wait
  // here until all options are recorded, and those after the marker come last.
  std::vector<std::string> setAside;
  std::vector<std::string> afterEndMarker;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    // A null entry counts as an empty argument and becomes a non-option record.
    const char* argument = argv[i] != nullptr ? argv[i] : "";
    if (optionsEnded) {
      afterEndMarker.emplace_back(argument);
      continue;
    }
    if (isEndMarker(argument)) {
      optionsEnded = true;
      continue;
    }
    if (isOption(argument)) {
      const char* next = (i + 1 < argc && argv[i + 1] != nullptr) ? argv[i + 1] : nullptr;
      bool usedNext = false;
      const bool ok = argument[1] == '-' ? handleLongOption(argument, next, table, usedNext)
                                         : handleShortOptions(argument, next, table, usedNext);
      if (!ok) break;
      // Skips the consumed value, which is therefore never examined itself, even if it starts with
      // a hyphen or is "--".
      if (usedNext) ++i;
      continue;
    }
    if (inOrder) {
      options_.push_back({0, argument});
    } else {
      setAside.emplace_back(argument);
    }
  }

  if (!error_.empty()) {
    options_.clear();
    return;
  }
  for (std::string& text : setAside) options_.push_back({0, std::move(text)});
  for (std::string& text : afterEndMarker) options_.push_back({0, std::move(text)});
}

Argparser::Argparser(const char* argument, const char* next, const OptionSpec* table) {
  if (argument == nullptr || table == nullptr) return;
  if (!isOption(argument)) {
    options_.push_back({0, argument});
    return;
  }
  // The marker alone yields neither a record nor an error.
  if (isEndMarker(argument)) return;
  bool usedNext = false;
  const bool ok = argument[1] == '-' ? handleLongOption(argument, next, table, usedNext)
                                     : handleShortOptions(argument, next, table, usedNext);
  if (!ok) options_.clear();
}

bool Argparser::handleLongOption(const char* argument, const char* next, const OptionSpec* table,
                                 bool& usedNext) {
  const std::string whole(argument);
  // The search starts behind the two hyphens and stops at the first '=', so "--out=a=b" has the
  // name "out" and the value "a=b".
  const std::string::size_type equals = whole.find('=', 2);
  const std::string name =
      whole.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);

  const OptionSpec* found = nullptr;
  const OptionSpec* candidate = nullptr;
  bool ambiguous = false;
  // An exact name wins at once, even after prefixes have matched: with "style-file" and "style" in
  // the table, "--style" means the latter. Several prefix matches are ambiguous only if their code
  // or argument kind differs; otherwise the first row serves.
  for (const OptionSpec* row = table; row->code != 0; ++row) {
    if (row->name == nullptr) continue;
    if (name == row->name) {
      found = row;
      break;
    }
    if (std::strncmp(row->name, name.c_str(), name.size()) != 0) continue;
    if (candidate == nullptr) {
      candidate = row;
    } else if (row->code != candidate->code || row->argumentKind != candidate->argumentKind) {
      ambiguous = true;
    }
  }
  if (found == nullptr) {
    if (candidate == nullptr) {
      error_ = "unrecognized option `" + whole + "'";
      return false;
    }
    if (ambiguous) {
      error_ = "option `" + whole + "' is ambiguous";
      return false;
    }
    found = candidate;
  }

  options_.push_back({found->code, std::string()});
  const std::string fullName = std::string("--") + found->name;
  if (equals != std::string::npos) {
    const std::string value = whole.substr(equals + 1);
    switch (found->argumentKind) {
      case kNoArgument:
        error_ = "option `" + fullName + "' doesn't allow an argument";
        return false;
      case kOptionalArgument:
        options_.back().argument = value;
        return true;
      default:
        if (value.empty()) {
          error_ = "option `" + fullName + "' requires an argument";
          return false;
        }
        options_.back().argument = value;
        return true;
    }
  }
  // Only a required value is taken from the next argument. An option with an optional value needs
  // the '=' form, else its record keeps "".
  if (found->argumentKind == kRequiredArgument) {
    if (next == nullptr) {
      error_ = "option `" + fullName + "' requires an argument";
      return false;
    }
    options_.back().argument = next;
    usedNext = true;
  }
  return true;
}

bool Argparser::handleShortOptions(const char* argument, const char* next, const OptionSpec* table,
                                   bool& usedNext) {
  for (const char* letter = argument + 1; *letter != '\0'; ++letter) {
    // The cast keeps bytes above 127 positive. Codes above 255 can't be reached by a letter, so
    // such rows are long-only.
    const int code = static_cast<unsigned char>(*letter);
    const OptionSpec* row = table;
    while (row->code != 0 && row->code != code) ++row;
    if (row->code == 0) {
      error_ = std::string("invalid option -- ") + *letter;
      return false;
    }
    options_.push_back({code, std::string()});
    const bool last = letter[1] == '\0';
    if (row->argumentKind == kNoArgument) continue;
    // The rest of the group is the value, for required and optional kinds alike: if v takes none
    // and o does, "-vofile" records v, then o with "file".
    if (!last) {
      options_.back().argument = letter + 1;
      return true;
    }
    if (row->argumentKind == kRequiredArgument) {
      if (next == nullptr || *next == '\0') {
        error_ = std::string("option requires an argument -- ") + *letter;
        return false;
      }
      options_.back().argument = next;
      usedNext = true;
    }
  }
  return true;
}

}  // namespace sorvane
