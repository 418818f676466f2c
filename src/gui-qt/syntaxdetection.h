// Syntax detection of the GUI: the reader of filetypes.conf and the lookups
// behind MainWindow::syntaxForFile, free of any widget so that they can be
// used and tested on their own.
#ifndef SORVANE_GUI_SYNTAXDETECTION_H
#define SORVANE_GUI_SYNTAXDETECTION_H

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace LuaBinding {
class LuaValue;
}

namespace syntaxdetection {

// Every claim of a key, in the order of the FileMapping entries.
using ClaimMap = std::multimap<std::string, std::string>;
// The first claim of a key.
using FirstClaimMap = std::map<std::string, std::string>;

// The four maps filled from filetypes.conf (not owned).
struct FileTypeMaps {
  ClaimMap& extensions;          // extension -> syntax
  ClaimMap& fileNames;           // file name -> syntax
  FirstClaimMap& shebangs;       // first-line expression -> syntax
  FirstClaimMap& encodingHints;  // syntax -> encoding name
};

// Runs the script at path and adds its FileMapping entries to the maps (one
// key per entry: Extensions, else Filenames, else Shebang, else
// EncodingHint). True when the list was read to its end; false after a Lua
// error, with its text in errorText. Entries read before an error stay.
bool readFileTypeMaps(const std::string& path, const FileTypeMaps& maps, std::string& errorText);

// The text after the last '/' of path; the whole path when it has none.
std::string baseNameOf(const std::string& path);

// The values stored under key, in the order they were added; empty when none.
std::vector<std::string> claimsOf(const ClaimMap& map, const std::string& key);

// The first line of the file (up to the first line feed, a carriage return
// before it dropped); "" when the path is empty or the file cannot be read.
std::string firstLineOf(const std::string& path);

// The syntax of the first expression (in ascending order of the expression
// text) found anywhere in line; "" when none matches. An expression that does
// not compile counts as not matching.
std::string syntaxForFirstLine(const FirstClaimMap& shebangs, const std::string& line);

// Asks the user to pick one of several candidates claiming the lower-cased
// extension; sets remember when the choice is to be kept for the session.
using SyntaxQuestion = std::function<std::string(const std::string& extension,
                                                 const std::vector<std::string>& candidates, bool& remember)>;

// The syntax of an input: the first claim of its file name; else the claims
// of its lower-cased suffix (the remembered choice or the answer of ask when
// several claim it; a kept answer goes into remembered); else the first-line
// syntax (read only when shebangs is not empty); else the lower-cased suffix.
std::string resolveSyntax(const ClaimMap& extensions, const ClaimMap& fileNames,
                          const FirstClaimMap& shebangs, FirstClaimMap& remembered, const std::string& suffix,
                          const std::string& path, const SyntaxQuestion& ask);

}  // namespace syntaxdetection

#endif  // SORVANE_GUI_SYNTAXDETECTION_H
