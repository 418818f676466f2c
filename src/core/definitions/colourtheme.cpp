/*
 * Runs a Lua theme script in a fresh state and converts the globals it leaves into styles. load()
 * resets the element styles and hands over to readTheme(), which seeds the script's globals, runs
 * it, calls the user functions and reads each style table through readTokenStyle(). The output
 * type must be stored before that, because formatApplies() checks Custom entries against it.
 * Keyword and semantic classes share one map, and the copy taken after reading lets
 * applyKeywordFormatHints() return to the loaded styles.
 */
#include "definitions/colourtheme.h"

#include <algorithm>
#include <cstdint>

#include "definitions/valuestore.h"

namespace sorvane {

namespace {

struct FormatName {
  const char* name;
  int type;
};

// Format names of Custom entries; "xhtml" shares HTML's number.
const FormatName formatNames[] = {
    {"html", 0},      {"xhtml", 0},      {"tex", 2},       {"latex", 3},
    {"rtf", 4},       {"ansi", 5},       {"xterm256", 6},  {"truecolor", 7},
    {"svg", 8},       {"bbcode", 9},     {"pango", 10},    {"odt", 11},
};

// The entry for name, or null when it names no format.
const FormatName* findFormat(const std::string& name) {
  // The comparison is exact, so "HTML" finds no entry.
  for (const FormatName& f : formatNames) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

// Globals a theme script sees before it runs, in assignment order.
const char* const formatGlobals[] = {
    "SV_FORMAT_HTML",     "SV_FORMAT_XHTML",     "SV_FORMAT_TEX",  "SV_FORMAT_LATEX",
    "SV_FORMAT_RTF",      "SV_FORMAT_ANSI",      "SV_FORMAT_XTERM256", "SV_FORMAT_TRUECOLOR",
    "SV_FORMAT_SVG",      "SV_FORMAT_BBCODE",    "SV_FORMAT_PANGO", "SV_FORMAT_ODT",
};

// "kw" or "st" followed by the letter of class number i (1 -> 'a').
std::string className(const char* prefix, int i) {
  std::string name(prefix);
  name += static_cast<char>(96 + i);
  return name;
}

// Keeps className() within the alphabet: 96 + 26 is 122, the letter 'z'.
const int maxClasses = 26;

}  // namespace

// Unknown names fall back to 0, the same number as "html"; formatApplies() calls findFormat()
// itself because it has to tell the two apart.
int outputTypeFromName(const std::string& name) {
  const FormatName* f = findFormat(name);
  return f ? f->type : 0;
}

ColourTheme::ColourTheme()
    : loaded_(false), hintsApplied_(false), keywordStyleCount_(0), outputType_(0) {}

bool ColourTheme::load(const std::string& path, int outputType, bool readSemanticTypes) {
  loaded_ = true;
  outputType_ = outputType;
  errorMessage_.clear();
  // readTheme() appends to the categories and injections, so without clearing them a second load
  // would add to the first one's text.
  categories_.clear();
  injections_.clear();
  // readTokenStyle() can leave the custom-only flag as it was, so a flag from the previous theme
  // would survive without this reset.
  for (TokenStyle& element : elements_) element = TokenStyle();
  try {
    LuaBinding::LuaState state(true);
    readTheme(state, path, readSemanticTypes);
  } catch (const LuaBinding::LuaFileError& e) {
    errorMessage_ = e.what();
    loaded_ = false;
  } catch (const LuaBinding::TypeMismatchError& e) {
    errorMessage_ = e.what();
    loaded_ = false;
  } catch (const LuaBinding::LuaSyntaxError& e) {
    errorMessage_ = std::string("syntax error: ") + e.what();
    loaded_ = false;
  } catch (const std::exception& e) {
    // Run-time and memory errors reach the caller, but the theme is not loaded.
    errorMessage_ = e.what();
    loaded_ = false;
    throw;
  } catch (...) {
    loaded_ = false;
    throw;
  }
  return loaded_;
}

void ColourTheme::readTheme(LuaBinding::LuaState& state, const std::string& path,
                            bool readSemanticTypes) {
  // The index is the value: SV_FORMAT_TEX stands at position 2 and gets 2, matching "tex" in
  // formatNames. Reordering formatGlobals would change the numbers that scripts see.
  for (int i = 0; i < 12; ++i) state[formatGlobals[i]] = LuaBinding::LuaValue(i);
  state["SV_OUTPUT"] = LuaBinding::LuaValue(outputType_);
  // Created before the script runs, so that a theme which never touches Injections leaves an empty
  // list and the reading loop at the end stops at once.
  state.runChunk(true, "Injections={}");
  registerStoreValue(state);
  state.runChunk(false, path);

  description_ = state["Description"].read().toString();

  const LuaBinding::LuaValue categories = state["Categories"].read();
  if (!categories.isNil()) {
    bool first = true;
    for (const auto& entry : categories.tableView()) {
      if (!first) categories_ += ',';
      categories_ += entry.second.toString();
      first = false;
    }
  }

  for (const LuaBinding::LuaCallable& function : themeUserFunctions_) {
    state.invoke(function, LuaBinding::LuaValueList{LuaBinding::LuaValue(description_)},
                 "theme user function");
  }

  // These tables are read without a nil test, unlike the optional ones further down. They come
  // first because the IndentGuide fallback mixes the Default and Canvas colours.
  static const struct {
    const char* key;
    Element element;
  } required[] = {
      {"Canvas", Canvas},           {"Default", Default},         {"BlockComment", BlockComment},
      {"LineComment", LineComment}, {"PreProcessor", PreProcessor}, {"String", String},
      {"Escape", Escape},           {"Interpolation", Interpolation}, {"Number", Number},
      {"StringPreProc", StringPreProc}, {"LineNum", LineNum},     {"Operator", Operator},
  };
  for (const auto& r : required) readTokenStyle(elements_[r.element], state[r.key]);

  elements_[ErrorMessage].setBold(true);
  elements_[ErrorMessage].setColour(RgbColour("#ff0000"));
  if (outputType_ == 0 || outputType_ == 1) {
    elements_[Hover].setCustomOnly(true);
    elements_[Hover].setCustomStyle("cursor:help");
    elements_[ErrorMessage].setCustomStyle("border:solid 1px red; margin-left: 3em");
    // Only a theme without its own custom style for LineNum gets this one.
    if (elements_[LineNum].customStyle().empty()) {
      elements_[LineNum].setCustomStyle("user-select: none;-webkit-user-select: none");
    }
  } else if (outputType_ == 3) {
    elements_[ErrorMessage].setCustomOnly(true);
    elements_[ErrorMessage].setCustomStyle("\\marginpar{\\small\\itshape\\color{red}#1}");
  }
  // A table in the script replaces the fallback instead of merging with it: one that sets only
  // Italic gives black text that is not bold, as readTokenStyle() writes every field.
  if (!state["ErrorMessage"].read().isNil()) readTokenStyle(elements_[ErrorMessage], state["ErrorMessage"]);
  if (!state["Hover"].read().isNil()) readTokenStyle(elements_[Hover], state["Hover"]);

  elements_[Error].setBold(true);
  elements_[Error].setColour(RgbColour("#ff0000"));
  if (!state["Error"].read().isNil()) readTokenStyle(elements_[Error], state["Error"]);

  elements_[IndentGuide].setColour(
      mixColourText(elements_[Default].colour(), elements_[Canvas].colour()));
  if (!state["IndentGuide"].read().isNil()) readTokenStyle(elements_[IndentGuide], state["IndentGuide"]);

  classStyles_.clear();
  semanticTypeClasses_.clear();
  keywordStyleCount_ = 0;

  const LuaBinding::LuaKeyPath keywords = state["Keywords"];
  // Reading stops at the first missing index or after 26 entries, so an entry behind a gap is not
  // reached.
  for (int i = 1; i <= maxClasses && !keywords[i].read().isNil(); ++i) {
    TokenStyle style;
    readTokenStyle(style, keywords[i]);
    classStyles_[className("kw", i)] = style;
    keywordStyleCount_ = i;
  }

  if (readSemanticTypes && !state["SemanticTokenTypes"].read().isNil()) {
    const LuaBinding::LuaKeyPath types = state["SemanticTokenTypes"];
    for (int i = 1; i <= maxClasses && !types[i].read().isNil(); ++i) {
      TokenStyle style;
      readTokenStyle(style, types[i]["Style"]);
      classStyles_[className("st", i)] = style;
      // Semantic classes are numbered after the keyword classes: with 4 keyword styles the second
      // type gets 6. A repeated type name keeps the later number.
      semanticTypeClasses_[types[i]["Type"].read().toString()] = keywordStyleCount_ + i;
    }
  }

  // Taken before any hint can alter the classes, so it holds what the script defined.
  backupClassStyles_ = classStyles_;

  const LuaBinding::LuaKeyPath injections = state["Injections"];
  for (int i = 1;; ++i) {
    const LuaBinding::LuaValue entry = injections[i].read();
    if (entry.isNil()) break;
    injections_ += entry.toString();
  }
}

bool ColourTheme::formatApplies(const std::string& formatName) const {
  const FormatName* f = findFormat(formatName);
  if (!f) return false;
  // HTML and XHTML share their custom styles.
  const int output = outputType_ == 1 ? 0 : outputType_;
  return f->type == output;
}

// The order of the steps decides the custom-only flag: a matching Custom entry sets it, then a
// Colour or font flag clears it again. A style with both therefore keeps its custom text without
// being custom-only.
void ColourTheme::readTokenStyle(TokenStyle& style, const LuaBinding::LuaKeyPath& path) const {
  style.setCustomStyle("");
  const LuaBinding::LuaKeyPath custom = path["Custom"];
  if (!custom.read().isNil()) {
    for (int j = 1; !custom[j].read().isNil(); ++j) {
      if (formatApplies(custom[j]["Format"].read().toString())) {
        style.setCustomStyle(custom[j]["Style"].read().toString());
        style.setCustomOnly(true);
        // The first matching entry wins; later ones for the same format are ignored.
        break;
      }
    }
  }

  std::string colourText = "#000000";
  const LuaBinding::LuaValue colour = path["Colour"].read();
  if (!colour.isNil()) {
    colourText = colour.toString();
    style.setCustomOnly(false);
  }

  bool flags[3] = {false, false, false};
  static const char* const flagKeys[3] = {"Bold", "Italic", "Underline"};
  for (int k = 0; k < 3; ++k) {
    const LuaBinding::LuaValue flag = path[flagKeys[k]].read();
    // Presence counts here, not the value: even Bold = false clears the custom-only flag.
    if (!flag.isNil()) {
      flags[k] = flag.toBool();
      style.setCustomOnly(false);
    }
  }

  int ansiIndex = -1;
  const LuaBinding::LuaValue ansi = path["AnsiIndex"].read();
  if (!ansi.isNil()) {
    const std::int64_t value = ansi.toInteger();
    // An index outside 0 to 15 is treated like a missing one: 16 leaves -1.
    if (value >= 0 && value <= 15) ansiIndex = static_cast<int>(value);
  }

  style.setColour(RgbColour(colourText));
  style.setBold(flags[0]);
  style.setItalic(flags[1]);
  style.setUnderline(flags[2]);
  style.setAnsiColourIndex(ansiIndex);
}

int ColourTheme::semanticStyleIndex(const std::string& typeName) const {
  auto it = semanticTypeClasses_.find(typeName);
  return it == semanticTypeClasses_.end() ? 0 : it->second;
}

TokenStyle ColourTheme::keywordStyle(const std::string& className) const {
  auto it = classStyles_.find(className);
  return it == classStyles_.end() ? elements_[Default] : it->second;
}

void ColourTheme::applyKeywordFormatHints(const std::vector<int>& hints) {
  // Hints from an earlier call are dropped here, so they don't pile up when the definition
  // changes.
  if (hintsApplied_) classStyles_ = backupClassStyles_;
  for (int hint : hints) {
    // A hint of 130 is 128 + 2, which makes "kwb" bold. Ids without a loaded class are skipped.
    auto it = classStyles_.find(className("kw", hint & 127));
    if (it == classStyles_.end()) continue;
    TokenStyle style = it->second;
    if (hint & 128) style.setBold(true);
    if (hint & 256) style.setItalic(true);
    if (hint & 512) style.setUnderline(true);
    // Clearing comes after setting, so it wins when a hint carries both bits: 1153 (1024 + 128 +
    // 1) leaves "kwa" not bold.
    if (hint & 1024) style.setBold(false);
    if (hint & 2048) style.setItalic(false);
    if (hint & 4096) style.setUnderline(false);
    it->second = style;
    hintsApplied_ = true;
  }
}

float ColourTheme::contrastRatio() const {
  const float canvas = relativeLuminance(elements_[Canvas].colour());
  const float text = relativeLuminance(elements_[Default].colour());
  // The lighter colour goes on top, so swapping text and canvas changes nothing. White on black
  // gives 1.05 / 0.05 = 21, equal colours give 1.
  return (std::max(canvas, text) + 0.05f) / (std::min(canvas, text) + 0.05f);
}

}  // namespace sorvane
