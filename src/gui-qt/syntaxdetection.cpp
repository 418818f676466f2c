// The GUI's reader of filetypes.conf and the syntax resolution of inputs.
#include "syntaxdetection.h"

#include <fstream>

#include <QFile>
#include <QString>

#include <boost/xpressive/xpressive.hpp>

#include "definitions/configscript.h"
#include "platform/stringhelpers.h"
#include "luabinding/luabinding.h"
#include "mainwindow.h"
#include "syntax_chooser.h"

namespace syntaxdetection {

// Runs the configuration script and sorts each mapping into the map of its kind. Only a LuaError
// is turned into a false result; other exceptions pass through to the caller.
bool readFileTypeMaps(const std::string& path, const FileTypeMaps& maps, std::string& errorText) {
  using sorvane::FileMappingKind;
  try {
    sorvane::readConfigList(path, "FileMapping", [&maps](const LuaBinding::LuaValue& entry) {
      sorvane::readFileMappingEntry(entry, [&maps](FileMappingKind kind, const std::string& key,
                                                   const std::string& syntax) {
        switch (kind) {
          // emplace on the two multimaps keeps every claim, while on the two plain maps it leaves
          // an existing key alone, so the first claim wins. If "h" is claimed by c and then by
          // cpp, both stay, in that order.
          case FileMappingKind::kExtension: maps.extensions.emplace(key, syntax); break;
          case FileMappingKind::kFileName: maps.fileNames.emplace(key, syntax); break;
          case FileMappingKind::kShebang: maps.shebangs.emplace(key, syntax); break;
          // The arguments are swapped here because this map is looked up by syntax and yields the
          // encoding name.
          case FileMappingKind::kEncodingHint: maps.encodingHints.emplace(syntax, key); break;
        }
      });
    });
    return true;
  } catch (const LuaBinding::LuaError& error) {
    errorText = error.what();
    return false;
  }
}

// Only '/' counts as a separator: "src/Makefile" gives "Makefile", and "src/" gives an empty
// string.
std::string baseNameOf(const std::string& path) {
  const std::size_t cut = path.rfind('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::vector<std::string> claimsOf(const ClaimMap& map, const std::string& key) {
  std::vector<std::string> claims;
  const auto range = map.equal_range(key);
  // A multimap keeps equal keys in insertion order, so the claims come out in the order of the
  // configuration.
  for (auto it = range.first; it != range.second; ++it) claims.push_back(it->second);
  return claims;
}

std::string firstLineOf(const std::string& path) {
  std::string line;
  if (path.empty()) return line;
  std::ifstream file(path);
  if (file) std::getline(file, line);
  // Files with CR LF line ends leave a carriage return behind, which would defeat an expression
  // anchored with $.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string syntaxForFirstLine(const FirstClaimMap& shebangs, const std::string& line) {
  namespace xp = boost::xpressive;
  for (const auto& [expression, syntax] : shebangs) {
    // The try block sits inside the loop so that one bad expression does not keep the later ones
    // from being tested.
    try {
      const xp::sregex pattern = xp::sregex::compile(expression);
      if (xp::regex_search(line, pattern)) return syntax;
    } catch (const xp::regex_error&) {
      // An expression that does not compile matches nothing.
    }
  }
  return std::string();
}

// Goes from the most specific evidence to the least and stops at the first hit. For suffix "H"
// claimed as "h" by c and cpp, a file name claim is tried first, then the remembered answer for
// "h", then ask. The file itself is opened only when neither its name nor its extension is
// claimed.
std::string resolveSyntax(const ClaimMap& extensions, const ClaimMap& fileNames,
                          const FirstClaimMap& shebangs, FirstClaimMap& remembered, const std::string& suffix,
                          const std::string& path, const SyntaxQuestion& ask) {
  const auto byName = fileNames.find(baseNameOf(path));
  if (byName != fileNames.end()) return byName->second;

  // The suffix is looked up in lower case, so the keys of extensions must be lower case to be
  // found.
  const std::string extension = sorvane::applyCase(suffix, sorvane::kCaseLower);
  const std::vector<std::string> candidates = claimsOf(extensions, extension);
  if (candidates.size() == 1) return candidates.front();
  if (candidates.size() > 1) {
    const auto kept = remembered.find(extension);
    if (kept != remembered.end()) return kept->second;
    bool remember = false;
    // An empty ask means that nobody can be questioned, and the first claim is taken.
    const std::string chosen = ask ? ask(extension, candidates, remember) : candidates.front();
    if (remember) remembered[extension] = chosen;
    return chosen;
  }

  if (!shebangs.empty()) {
    const std::string byFirstLine = syntaxForFirstLine(shebangs, firstLineOf(path));
    if (!byFirstLine.empty()) return byFirstLine;
  }
  // With no claim at all, the extension itself serves as the syntax name; it is empty for an input
  // without a suffix.
  return extension;
}

}  // namespace syntaxdetection

bool MainWindow::readFileTypes() {
  // The struct holds references, so the reader fills the members of the window directly, and
  // entries read before an error remain in them.
  const syntaxdetection::FileTypeMaps maps{extensionSyntaxes, fileNameSyntaxes, shebangSyntaxes,
                                           encodingHints};
  const QString path = shortPathName(dataFilePath(QStringLiteral("filetypes.conf")));
  std::string errorText;
  if (syntaxdetection::readFileTypeMaps(QFile::encodeName(path).toStdString(), maps, errorText)) return true;
  showPlainMessage(false, QStringLiteral("Configuration error"), QString::fromStdString(errorText));
  return false;
}


// Supplies the dialog as the question for resolveSyntax, which calls it only for an extension with
// several claims and no remembered answer.
std::string MainWindow::syntaxForFile(const std::string& suffix, const std::string& path) {
  const auto ask = [](const std::string& extension, const std::vector<std::string>& candidates,
                      bool& remember) {
    syntax_chooser dialog;
    dialog.setExtension(QString::fromStdString(extension));
    for (const std::string& name : candidates) dialog.addSyntaxCandidate(QString::fromStdString(name));
    // The result of exec is not examined: however the dialog is closed, the current entry and the
    // tick box count as the answer.
    dialog.exec();
    remember = dialog.rememberChoice();
    return dialog.selectedSyntax().toStdString();
  };
  return syntaxdetection::resolveSyntax(extensionSyntaxes, fileNameSyntaxes, shebangSyntaxes,
                                        rememberedSyntaxes, suffix, path, ask);
}

std::string MainWindow::syntaxFromShebang(const std::string& path) const {
  // Saves opening the file when there is no expression to test.
  if (shebangSyntaxes.empty()) return std::string();
  return syntaxdetection::syntaxForFirstLine(shebangSyntaxes, syntaxdetection::firstLineOf(path));
}
