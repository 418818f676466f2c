// CodeGenerator: reformatting through the Artistic Style formatter. The
// formatter is made once per generator; each conversion gets a new source
// iterator over its input and a language mode from the definition.
#include <astyle.h>

#include <memory>
#include <string>

#include "engine/asstreamiterator.h"
#include "engine/codegenerator.h"

namespace sorvane {

namespace {

// How a scheme name sets up the formatter.
enum class SchemeSetup {
  Preset,   // one of the library's formatting styles
  WebKit,   // composed from brace options (the library has no preset)
  Defaults  // nothing set: the formatter's own defaults
};

struct Scheme {
  const char* name;
  SchemeSetup setup;
  astyle::FormatStyle style;
};

// Scheme names, compared exactly.
const Scheme kSchemes[] = {
    {"allman", SchemeSetup::Preset, astyle::STYLE_ALLMAN},
    {"bsd", SchemeSetup::Preset, astyle::STYLE_ALLMAN},
    {"ansi", SchemeSetup::Preset, astyle::STYLE_ALLMAN},
    {"java", SchemeSetup::Preset, astyle::STYLE_JAVA},
    {"kr", SchemeSetup::Preset, astyle::STYLE_KR},
    {"k&r", SchemeSetup::Preset, astyle::STYLE_KR},
    {"k/r", SchemeSetup::Preset, astyle::STYLE_KR},
    {"stroustrup", SchemeSetup::Preset, astyle::STYLE_STROUSTRUP},
    {"whitesmith", SchemeSetup::Preset, astyle::STYLE_WHITESMITH},
    {"vtk", SchemeSetup::Preset, astyle::STYLE_VTK},
    {"banner", SchemeSetup::Preset, astyle::STYLE_RATLIFF},
    {"ratliff", SchemeSetup::Preset, astyle::STYLE_RATLIFF},
    {"gnu", SchemeSetup::Preset, astyle::STYLE_GNU},
    {"linux", SchemeSetup::Preset, astyle::STYLE_LINUX},
    {"horstmann", SchemeSetup::Preset, astyle::STYLE_HORSTMANN},
    {"otbs", SchemeSetup::Preset, astyle::STYLE_1TBS},
    {"1tbs", SchemeSetup::Preset, astyle::STYLE_1TBS},
    {"google", SchemeSetup::Preset, astyle::STYLE_GOOGLE},
    {"mozilla", SchemeSetup::Preset, astyle::STYLE_MOZILLA},
    {"webkit", SchemeSetup::WebKit, astyle::STYLE_NONE},
    {"pico", SchemeSetup::Preset, astyle::STYLE_PICO},
    {"a11", SchemeSetup::Preset, astyle::STYLE_PICO},
    {"lisp", SchemeSetup::Preset, astyle::STYLE_LISP},
    {"python", SchemeSetup::Preset, astyle::STYLE_LISP},
    {"a12", SchemeSetup::Preset, astyle::STYLE_LISP},
    {"user", SchemeSetup::Defaults, astyle::STYLE_NONE},
};

// The scheme of that name; null for an unknown name.
const Scheme* findScheme(const std::string& name) {
  for (const Scheme& scheme : kSchemes)
    if (name == scheme.name) return &scheme;
  return nullptr;
}

// WebKit: braces broken from function definitions only, attached
// everywhere else, closing headers cuddled ("} else {"), four spaces.
void setWebKitStyle(astyle::ASFormatter& formatter) {
  formatter.setBraceFormatMode(astyle::LINUX_MODE);
  formatter.setAttachNamespace(true);
  formatter.setAttachClass(true);
  formatter.setSpaceIndentation(4);
}

}  // namespace

bool CodeGenerator::enableReformatting(const std::string& scheme) {
  if (formatter) return true;
  if (scheme.empty()) return false;

  formatter = std::make_unique<astyle::ASFormatter>();
  const Scheme* found = findScheme(scheme);
  if (!found) return false;

  switch (found->setup) {
    case SchemeSetup::Preset:
      formatter->setFormattingStyle(found->style);
      break;
    case SchemeSetup::WebKit:
      setWebKitStyle(*formatter);
      break;
    case SchemeSetup::Defaults:
      break;
  }
  reformattingOn = true;
  return true;
}

void CodeGenerator::prepareReformatter() {
  linesFromFormatter = false;
  if (!formatter) return;

  // The mode goes first: the formatter builds its keyword tables for the
  // current mode in init. The library formats JavaScript best in its Java
  // mode and Objective-C as part of its C mode.
  const std::string description = currentSyntax ? currentSyntax->description() : std::string();
  if (description == "C#")
    formatter->setSharpStyle();
  else if (description == "Java" || description == "Javascript")
    formatter->setJavaStyle();
  else
    formatter->setCStyle();

  auto iterator = std::make_unique<astyle::ASStreamIterator>(in, endOfInput, endOfInputInForce);
  formatter->init(iterator.get());
  // The previous iterator goes only now that the formatter has let it go.
  formatterInput = std::move(iterator);
  // Chosen once per document: a nested definition switched to later must
  // not send the reader to the raw stream while the formatter holds lines
  // it read ahead.
  linesFromFormatter = syntaxAllowsReformatting && reformattingOn;
}

}  // namespace sorvane
