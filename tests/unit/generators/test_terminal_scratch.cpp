#include <gtest/gtest.h>
#include <cstdio>
#include "support/generatorkit.h"
namespace sorvane {
static void show(const std::string& label, const std::string& s) {
  std::string o;
  for (unsigned char c : s) { if (c == 27) o += "\\e"; else if (c == '\n') o += "\\n\n"; else o += c; }
  std::printf("== %s\n%s\n", label.c_str(), o.c_str());
}
TEST(Scratch, Show) {
  using namespace generatortest;
  show("ansi", convertText(ANSI, "int x = 42; // hi\n"));
  show("ansi noeol", convertText(ANSI, "int x"));
  show("ansi empty", convertText(ANSI, ""));
  show("ansi mix", convertText(ANSI, "/* a\n b */ \"s ${v}\" #def X\nwhile (A1) return 'c';\n"));
  show("xterm", convertText(XTERM256, "int x = 42; // hi\n"));
  show("true canvas", convertText(TRUECOLOR, "ab\n\nabcdef  x\n", [](CodeGenerator& g){ g.setCanvasPadding(4);}, plainDefinition(), std::string(SV_TEST_FIXTURES) + "/terminal/canvas.theme"));
  show("xterm canvas", convertText(XTERM256, "int x\n", [](CodeGenerator& g){ g.setCanvasPadding(8);}));
}
}
