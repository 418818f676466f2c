/*
 * Prints generator output to standard output for reading by eye and asserts nothing. The sample
 * file goes through the LaTeX and the TeX generator; short inputs then show wrapping and a
 * definition with hints, and a custom theme shows the style sheet of both types.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "support/generatorkit.h"
namespace sorvane {
TEST(TexScratch, Print) {
  using namespace generatortest;
  const std::string sample = std::string(SV_TEST_FIXTURES) + "/tex/sample.c";
  for (int type : {LATEX, TEX}) {
    auto g = makeGenerator(type, [](CodeGenerator& c){ c.setStyleFileName("sorvane.sty"); });
    g->loadSyntax(kitDefinition());
    std::cout << "=====\n" << g->convertFileToString(sample);
  }
  // The first input line has 24 characters against the 10 given to configureWrapping.
  auto g = makeGenerator(LATEX, [](CodeGenerator& c){ c.setFragment(true); c.configureWrapping(1, 10, 0);});
  std::cout << "=====wrap\n" << convertText(*g, "aaaa bbbb cccc dddd eeee\nx\n");
  auto h = makeGenerator(LATEX, [](CodeGenerator& c){ c.setEmbedStyle(true); c.setOmitVersionInfo(true);});
  std::cout << "=====hints\n" << convertText(*h, "if int\n", hintsDefinition());
  auto k = makeGenerator(LATEX, [](CodeGenerator& c){ c.setEmbedStyle(true);}, std::string(SV_TEST_FIXTURES) + "/tex/custom.theme");
  std::cout << "=====custom\n" << k->buildStyleSheet();
  auto t = makeGenerator(TEX, [](CodeGenerator& c){ c.setEmbedStyle(true);}, std::string(SV_TEST_FIXTURES) + "/tex/custom.theme");
  std::cout << "=====custom\n" << t->buildStyleSheet();
}
}
