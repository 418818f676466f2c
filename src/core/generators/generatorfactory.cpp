// CodeGenerator::createGenerator: the one place that knows every output
// format.
#include "engine/codegenerator.h"
#include "generators/ansigenerator.h"
#include "generators/bbcodegenerator.h"
#include "generators/htmlgenerator.h"
#include "generators/latexgenerator.h"
#include "generators/odtgenerator.h"
#include "generators/pangogenerator.h"
#include "generators/rtfgenerator.h"
#include "generators/svggenerator.h"
#include "generators/texgenerator.h"
#include "generators/xhtmlgenerator.h"
#include "generators/xterm256generator.h"

namespace sorvane {

CodeGenerator* CodeGenerator::createGenerator(int outputType) {
  // One case per built-in generator type, e.g.
  //   case HTML: return new HtmlGenerator();
  // XTERM256 and TRUECOLOR share one Xterm256Generator, switched with
  // setTrueColor(outputType == TRUECOLOR) before it is returned. Types
  // without a case, and numbers outside 0-11, give no generator.
  switch (outputType) {
    case HTML: return new HtmlGenerator();
    case XHTML: return new XHtmlGenerator();
    case TEX: return new TexGenerator();
    case LATEX: return new LatexGenerator();
    case RTF: return new RtfGenerator();
    case ANSI: return new AnsiGenerator();
    case XTERM256:
    case TRUECOLOR: {
      Xterm256Generator* xterm = new Xterm256Generator();
      xterm->setTrueColor(outputType == TRUECOLOR);
      return xterm;
    }
    case SVG: return new SVGGenerator();
    case BBCODE: return new BBCodeGenerator();
    case PANGO: return new PangoGenerator();
    case ODT: return new ODTGenerator();
    default:
      return nullptr;
  }
}

}  // namespace sorvane
