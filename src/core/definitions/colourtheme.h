// A colour theme: the styles of the token elements and of the keyword and
// semantic-token classes, read from a Lua theme script.
#ifndef SORVANE_DEFINITIONS_COLOURTHEME_H
#define SORVANE_DEFINITIONS_COLOURTHEME_H

#include <map>
#include <string>
#include <vector>

#include "definitions/rgbcolour.h"
#include "definitions/tokenstyle.h"
#include "luabinding/luabinding.h"

namespace sorvane {

/// Output type number of a Custom entry's format name: "html" and "xhtml" 0,
/// "tex" 2, "latex" 3, "rtf" 4, "ansi" 5, "xterm256" 6, "truecolor" 7,
/// "svg" 8, "bbcode" 9, "pango" 10, "odt" 11; any other name 0.
int outputTypeFromName(const std::string& name);

class ColourTheme {
 public:
  /// Sixteen default styles, empty texts and maps, not loaded.
  ColourTheme();

  /// Runs the theme script at path for an output type and reads its styles;
  /// semantic token types only when readSemanticTypes. Returns true when
  /// loaded. A missing or unreadable file, a syntax error or a value of the
  /// wrong type gives false with errorMessage() set; any other script error
  /// (run-time, memory) propagates as a LuaBinding::LuaError after marking
  /// the theme not loaded (errorMessage() then holds its message too).
  /// Every load starts from default element styles and empty texts.
  bool load(const std::string& path, int outputType = 0, bool readSemanticTypes = false);

  /// The result of the last load.
  bool isLoaded() const { return loaded_; }
  /// The message of the last failed load ("" after a successful one).
  std::string errorMessage() const { return errorMessage_; }
  /// The script's Description.
  std::string description() const { return description_; }
  /// The script's Categories joined with ",".
  std::string categories() const { return categories_; }
  /// The texts of the script's Injections list, concatenated.
  std::string injections() const { return injections_; }

  /// Number of Keywords entries read (0..26).
  int keywordStyleCount() const { return keywordStyleCount_; }
  /// Number of distinct semantic token type names.
  int semanticTypeCount() const { return static_cast<int>(semanticTypeClasses_.size()); }
  /// Class number of a semantic token type name, 0 when it has none.
  int semanticStyleIndex(const std::string& typeName) const;

  /// Copy of a class style ("kwa".."kwz", "sta".."stz"); the Default style
  /// when there is no class of that name.
  TokenStyle keywordStyle(const std::string& className) const;
  /// Copy of every class style, in class-name order.
  std::map<std::string, TokenStyle> keywordStyles() const { return classStyles_; }

  /// Copies of the element styles.
  TokenStyle blockCommentStyle() const { return elements_[BlockComment]; }
  TokenStyle lineCommentStyle() const { return elements_[LineComment]; }
  TokenStyle stringStyle() const { return elements_[String]; }
  TokenStyle stringPreProcStyle() const { return elements_[StringPreProc]; }
  TokenStyle escapeStyle() const { return elements_[Escape]; }
  TokenStyle numberStyle() const { return elements_[Number]; }
  TokenStyle preProcessorStyle() const { return elements_[PreProcessor]; }
  TokenStyle lineNumberStyle() const { return elements_[LineNum]; }
  TokenStyle operatorStyle() const { return elements_[Operator]; }
  TokenStyle interpolationStyle() const { return elements_[Interpolation]; }
  TokenStyle hoverStyle() const { return elements_[Hover]; }
  TokenStyle errorMessageStyle() const { return elements_[ErrorMessage]; }
  TokenStyle errorStyle() const { return elements_[Error]; }
  TokenStyle defaultStyle() const { return elements_[Default]; }
  TokenStyle indentGuideStyle() const { return elements_[IndentGuide]; }
  /// The Canvas colour.
  RgbColour canvasColour() const { return elements_[Canvas].colour(); }

  /// Applies a definition's keyword format hints (class id in the low 7 bits;
  /// 128/256/512 set bold/italic/underline, 1024/2048/4096 clear them) to
  /// the keyword classes, starting from the styles the load left once any
  /// hint has been applied before.
  void applyKeywordFormatHints(const std::vector<int>& hints);

  /// WCAG 2.0 contrast ratio of Default's colour against the Canvas (1..21).
  float contrastRatio() const;

  /// The plug-ins' "theme" functions, called with the Description during
  /// every load (after the script, before the styles are read). Owned.
  std::vector<LuaBinding::LuaCallable>& themeUserFunctions() { return themeUserFunctions_; }
  const std::vector<LuaBinding::LuaCallable>& themeUserFunctions() const { return themeUserFunctions_; }

 private:
  enum Element {
    BlockComment, LineComment, String, StringPreProc, Escape, Number,
    PreProcessor, LineNum, Operator, Interpolation, Hover, ErrorMessage,
    Error, Default, Canvas, IndentGuide, ElementCount
  };

  /// Runs the script in state and reads every global it leaves; throws the
  /// binding's errors.
  void readTheme(LuaBinding::LuaState& state, const std::string& path, bool readSemanticTypes);
  /// Fills style from the style table at path (keeps the custom-only flag
  /// when the table sets neither a matching Custom entry nor a font field).
  void readTokenStyle(TokenStyle& style, const LuaBinding::LuaKeyPath& path) const;
  /// True when a Custom entry's format name applies to this theme's output.
  bool formatApplies(const std::string& formatName) const;

  TokenStyle elements_[ElementCount];
  std::string errorMessage_;
  std::string description_;
  std::string categories_;
  std::string injections_;
  std::vector<LuaBinding::LuaCallable> themeUserFunctions_;
  std::map<std::string, int> semanticTypeClasses_;
  bool loaded_;
  bool hintsApplied_;
  int keywordStyleCount_;
  int outputType_;
  std::map<std::string, TokenStyle> classStyles_;
  std::map<std::string, TokenStyle> backupClassStyles_;
};

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_COLOURTHEME_H
