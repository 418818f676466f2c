// CliApp::listScripts: the installed themes, plug-ins or language
// definitions with their descriptions, filtered by category.
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/cliapp.h"
#include "definitions/languagedefinition.h"
#include "platform/platform.h"
#include "platform/stringhelpers.h"
#include "luabinding/luabinding.h"

namespace sorvane {

namespace {

// The lower-cased filter text cut at every ';'; a trailing ';' adds nothing.
std::set<std::string> categoryFilter(const std::string& categories) {
  std::set<std::string> filter;
  if (categories.empty()) return filter;
  const std::string lower = applyCase(categories, kCaseLower);
  std::string::size_type start = 0;
  // With "a;b;" the loop takes "a" up to position 1 and "b" up to position 3, then start is 4, the
  // length of the text, and it ends.
  while (start < lower.size()) {
    const std::string::size_type end = lower.find(';', start);
    if (end == std::string::npos) {
      filter.insert(lower.substr(start));
      break;
    }
    filter.insert(lower.substr(start, end - start));
    start = end + 1;
  }
  return filter;
}

// " ( ext1 ext2 )" for the extensions that filetypes.conf maps to the
// syntax; "" when none does.
std::string extensionList(const DataDirectory::SyntaxMap& extensions, const std::string& syntax) {
  std::string list;
  for (const auto& [extension, mapped] : extensions) {
    // The space in front of each entry also follows the opening bracket, so "c" and "h" give " c
    // h" and finally " ( c h )".
    if (mapped == syntax) list += " " + printableText(extension);
  }
  return list.empty() ? list : " (" + list + " )";
}

}  // namespace

// Returns 1 only when the folder can't be expanded; an empty result or a script that fails to run
// still gives 0. The folder and the pattern are joined as they are, so folder has to bring its own
// trailing separator.
int CliApp::listScripts(const std::string& folder, const std::string& filePattern,
                        const std::string& kind, const std::string& option,
                        const std::string& categories) {
  const std::string pattern = folder + filePattern;
  std::vector<std::string> files;
  if (!expandFilePattern(pattern, files)) {
    std::cerr << "sorvane: Could not access directory " << printableText(pattern)
              << ", aborted.\n";
    return 1;
  }
  std::sort(files.begin(), files.end());

  std::cout << "\nInstalled " << kind << "s";
  if (!categories.empty()) std::cout << " matching \"" << printableText(categories) << "\"";
  std::cout << " (located in " << printableText(folder) << "):\n\n";

  const std::set<std::string> filter = categoryFilter(categories);
  std::set<std::string> foundCategories;
  // Length of the pattern without its first character, taken to be the '*': "*.theme" gives 6,
  // which later cuts "night.theme" down to "night".
  const std::size_t extensionLength = filePattern.empty() ? 0 : filePattern.size() - 1;
  int listed = 0;

  for (const std::string& path : files) {
    try {
      // A new state for each script keeps globals such as Categories from leaking into the next
      // one.
      LuaBinding::LuaState state(true);
      LanguageDefinition::setScriptGlobals(state, path, std::string(), 0);
      state.runChunk(false, path);

      const std::string description = printableText(state["Description"].read().toString());
      std::string name = path.size() > folder.size() ? path.substr(folder.size()) : std::string();
      name.resize(name.size() > extensionLength ? name.size() - extensionLength : 0);
      name = printableText(name);

      // A script without Categories stays selected whatever the filter is.
      bool selected = true;
      const LuaBinding::LuaValue scriptCategories = state["Categories"].read();
      if (!scriptCategories.isNil()) {
        std::set<std::string> own;
        for (const auto& entry : scriptCategories.tableView()) {
          const std::string& category = entry.second.toString();
          foundCategories.insert(category);
          own.insert(category);
        }
        // Every filter entry must be among the script's categories, so "dark;blue" needs both; an
        // empty filter selects all. std::includes needs sorted ranges, which the sets supply. The
        // script's categories are compared as written, against a lower-cased filter.
        selected = std::includes(own.begin(), own.end(), filter.begin(), filter.end());
      }
      if (!selected) continue;

      ++listed;
      if (kind == "langDef") {
        std::cout << std::left << std::setw(30) << description << ": " << name
                  << extensionList(extensionSyntaxes(), name) << std::endl;
      } else {
        std::cout << std::left << std::setw(30) << name << ": " << description
                  << std::endl;
      }
    } catch (const std::runtime_error& error) {
      // A std::runtime_error costs only this script; the loop goes on with the next path.
      std::cout << "Failed to read '" << printableText(path) << "': " << printableText(error.what())
                << std::endl;
    }
  }

  if (listed == 0) {
    std::cout << "No files found." << std::endl;
    return 0;
  }
  // The category list appears only in an unfiltered run, where it covers every script read.
  if (filter.empty()) {
    std::cout << "\nFound " << kind << " categories:\n\n";
    for (const std::string& category : foundCategories) {
      std::cout << printableText(category) << ' ';
    }
    std::cout << "\n";
  }
  std::cout << "\nUse name of the desired " << kind << " with --" << option
            << ". Filter categories with --list-cat." << std::endl;
  if (kind == "theme") std::cout << "\nAdd base16/ prefix to apply a Base16 theme." << std::endl;
  printConfigPaths();
  return 0;
}

}  // namespace sorvane
