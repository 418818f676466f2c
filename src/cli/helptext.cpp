// The usage text, the help topics and the version banner of sorvane.
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>

#include "cli/cliapp.h"
#include "version.h"

namespace sorvane {

namespace {

// One line of the usage text: the one-letter form ("" for none), the long
// form with its value placeholder, and the description lines. A line with
// a null long form starts a section; its description is the heading.
struct UsageLine {
  // Holds the letter without its dash. It must not be null even in a heading-like or long-only
  // row: writeUsageLine dereferences it to see whether it is empty, so "" is the way to say that
  // there is no letter.
  const char* shortForm;
  // Holds the leading dashes and the placeholder exactly as printed. Null is the only mark of a
  // heading, and writeGeneralUsage tests for it before it calls writeUsageLine, which would
  // otherwise append a null pointer to a string.
  const char* longForm;
  // Leave out a '\n' at the end: writeUsageLine adds the last one itself, and an extra one would
  // print a line of nothing but indentation. In a heading row the text is printed whole, without
  // splitting or indenting.
  const char* description;  // continuation lines after '\n'

};


// Column (0-based) where a description starts, and the indentation of its
// continuation lines.
constexpr std::size_t kDescriptionColumn = 32;
// Two columns deeper than the description, so that a wrapped line can be told from the start of a
// new description.
constexpr std::size_t kContinuationIndent = 34;

// The rows are printed in this order and an option belongs to the nearest heading above it, so a
// new option has to be placed inside its section. The range loop in writeGeneralUsage takes the
// length from the array, which leaves no count to update. Defaults and value lists in the
// descriptions are plain text and have to be kept in step by hand with the code that applies them.
const UsageLine kUsageLines[] = {
    {"", nullptr, "General options:"},
    {"B", "--batch-recursive=<wc>", "convert all matching files, searches subdirs\n(Example: -B '*.cpp')"},
    {"D", "--data-dir=<directory>", "set path to the data directory"},
    {"", "--config-file=<file>", "set path to a lang or theme file"},
    {"d", "--outdir=<directory>", "name the output directory"},
    {"h", "--help[=topic]", "print this help or a topic's help\n<topic> = [syntax, theme, plugin, config, test, lsp]"},
    {"i", "--input=<file>", "name an input file"},
    {"o", "--output=<file>", "name the output file"},
    {"P", "--progress", "show a progress bar in batch mode"},
    {"q", "--quiet", "write no progress information"},
    {"S", "--syntax=<type|path>", "set the input language (a syntax name, an\nextension or the path of a lang file)"},
    {"", "--syntax-by-name=<name>", "choose the input language by a file name"},
    {"", "--syntax-supported", "test whether the given syntax can be loaded"},
    {"v", "--verbose", "print debug info; repeat to show more information"},
    {"", "--force[=syntax]", "write output even for unknown input types;\nthe value names the fallback syntax"},
    {"", "--list-scripts=<type>", "list the installed scripts\n<type> = [langs, themes, plugins]"},
    {"", "--list-cat=<categories>", "narrow --list-scripts to scripts of these\ncategories (separated by ';')"},
    {"", "--max-size=<size>", "set the largest input file size\n(examples: 512M, 1G; default: 256M)"},
    {"", "--plug-in=<script>", "run a Lua plug-in script (repeatable)"},
    {"", "--plug-in-param=<value>", "hand a parameter to the plug-ins"},
    {"", "--print-config", "print the data search paths"},
    {"", "--print-style", "write only the style file (see -c)"},
    {"", "--skip=<list>", "leave out inputs with these endings\n(Example: --skip='bak;c~;h~')"},
    {"", "--stdout", "write every document to standard output"},
    {"", "--validate-input", "refuse binary input, skip a UTF-8 BOM"},
    {"", "--service-mode", "convert documents from standard input one after\nanother until it ends"},
    {"", "--disable-echo", "do not echo the terminal input"},
    {"", "--version", "print the version and the credits"},
    {"", nullptr, "Output formatting options:"},
    {"O", "--out-format=<format>", "choose the output format\n<format>=[html, xhtml, latex, tex, odt, rtf,\nansi, xterm256, truecolor, bbcode, pango, svg]"},
    {"c", "--style-outfile=<file>", "name the style file (stdout with\n--print-style)"},
    {"e", "--style-infile=<file>", "append the file to the style definition\n(deprecated, use a plug-in file instead)"},
    {"f", "--fragment", "write the body only, no document frame"},
    {"F", "--reformat=<style>", "reformat and indent the input in a style:\nallman, gnu, google, horstmann, java, kr,\nlinux, lisp, mozilla, otbs, pico, vtk,\nratliff, stroustrup, webkit, whitesmith"},
    {"I", "--include-style", "write the style definition into the document"},
    {"J", "--line-length=<num>", "set the line length for -V and -W"},
    {"j", "--line-number-length=<num>", "set the width of line numbers\n(default: 5)"},
    {"", "--line-range=<start-end>", "convert only the lines of this range"},
    {"", "--skip-leading-cols=<num>", "leave the first columns of each line\nuncoloured"},
    {"k", "--font=<font>", "set the font (format dependent)"},
    {"K", "--font-size=<num?>", "set the font size (format dependent)"},
    {"l", "--line-numbers", "number the lines"},
    {"m", "--line-number-start=<cnt>", "start the line numbers with cnt"},
    {"s", "--style=<style|path>", "choose the colour theme by name or path"},
    {"t", "--replace-tabs=<num>", "replace tabs by num spaces"},
    {"", "--indent-guides", "draw indentation guides\n(implies -t 4)"},
    {"T", "--doc-title=<title>", "set the document title"},
    {"u", "--encoding=<enc>", "set the output encoding name,\nomit encoding info if set to NONE"},
    {"V", "--wrap-simple", "wrap long lines without indenting"},
    {"W", "--wrap", "wrap long lines with indentation"},
    {"", "--wrap-no-numbers", "give wrapped lines no line number"},
    {"z", "--zeroes", "fill line numbers with leading zeroes"},
    {"", "--isolate", "write every token as a tag of its own"},
    {"", "--keep-injections", "write the definitions' injections also into\nfragments"},
    {"", "--kw-case=<case>", "change the case of keywords\n<case> =  [upper, lower, capitalize]"},
    {"", "--no-trailing-nl[=mode]", "end the output without a newline\n(mode empty-file: only for an input with\nno lines)"},
    {"", "--no-version-info", "leave the version comment out of the output"},
    {"", nullptr, "(X)HTML output options:"},
    {"a", "--anchors", "put an anchor on every line number"},
    {"y", "--anchor-prefix=<str>", "set the prefix of the anchor names"},
    {"N", "--anchor-filename", "use the input file name as the anchor prefix"},
    {"C", "--print-index", "write an index file of the converted files"},
    {"n", "--ordered-list", "write the lines as an ordered list"},
    {"", "--class-name=<name>", "set the prefix of the style class names,\nomit class name if set to NONE"},
    {"", "--inline-css", "write the styles as attributes of each tag"},
    {"", "--enclose-pre", "put a pre element around fragments"},
    {"", nullptr, "LaTeX output options:"},
    {"b", "--babel", "switch off the Babel shorthands"},
    {"r", "--replace-quotes", "replace double quotes by \\dq{}"},
    {"", "--beamer", "write output for the Beamer class"},
    {"", "--pretty-symbols", "write nicer symbols for some operators"},
    {"", nullptr, "RTF output options:"},
    {"", "--page-color", "give the page the theme's canvas colour"},
    {"x", "--page-size=<ps>", "set the page size\n<ps> = [a3, a4, a5, b4, b5, b6, letter]"},
    {"", "--char-styles", "write character styles"},
    {"", nullptr, "SVG output options:"},
    {"", "--height", "set the image height (with its unit)"},
    {"", "--width", "set the image width (with its unit)"},
    {"", nullptr, "Terminal escape output options (xterm256 or truecolor):"},
    {"", "--canvas[=width]", "paint the background up to a width\n(default: 80)"},
    {"", nullptr, "Language Server options:"},
    {"", "--ls-profile=<server>", "read the server settings from lsp.conf"},
    {"", "--ls-delay=<ms>", "wait after the server's initialisation"},
    {"", "--ls-exec=<bin>", "name the server program"},
    {"", "--ls-option=<option>", "hand an option to the server (repeatable)"},
    {"", "--ls-hover", "add the server's hover texts as tooltips"},
    {"", "--ls-semantic", "colour the server's semantic tokens"},
    {"", "--ls-syntax=<lang>", "name the syntax the server serves"},
    {"", "--ls-syntax-error", "mark the errors the server reports"},
    {"", "--ls-workspace=<dir>", "set the server's workspace directory"},
    {"", "--ls-legacy", "do not read the server's capabilities\n(hover is assumed)"},
};

// Writes one option line with its continuation lines.
void writeUsageLine(std::ostream& out, const UsageLine& line) {
  // The line is gathered in a string first because the padding is worked out from its length. For
  // "B" the leading blank and "-B, " make 5 characters and "--batch-recursive=<wc>" adds 22,
  // giving 27; 5 blanks then bring the description to column 32.
  std::string text = " ";
  // The four blanks are as wide as a dash, a letter, a comma and a blank, so the long forms line
  // up whether or not there is a letter. A short form of more than one character would break that.
  text += *line.shortForm ? std::string("-") + line.shortForm + ", " : std::string("    ");
  text += line.longForm;
  // The comparison keeps the unsigned subtraction from wrapping when the option text reaches the
  // column or passes it; one blank then still parts it from the description, which starts further
  // right. "--line-number-length=<num>" comes to 31 characters and gets exactly one blank, so a
  // form one character longer would already push its description out to column 33.
  text.append(text.size() < kDescriptionColumn ? kDescriptionColumn - text.size() : 1, ' ');
  const char* part = line.description;
  // Each pass copies the piece up to a line feed, then starts the next line with the indentation.
  // A description with one '\n' takes one pass and one without any takes none; what follows the
  // last line feed is left in part and appended after the loop.
  for (const char* end; (end = std::strchr(part, '\n')) != nullptr; part = end + 1) {
    text.append(part, end);
    text += '\n';
    text.append(kContinuationIndent, ' ');
  }
  text += part;
  text += '\n';
  out << text;
}

// Prints the usage line, then the table with its sections, then the closing notes. The gaps
// between sections are made here, as writeUsageLine ends its output with a single line feed.
void writeGeneralUsage(std::ostream& out) {
  out << "USAGE: sorvane [OPTIONS]... [FILES]...\n\n";
  bool inSection = false;
  for (const UsageLine& line : kUsageLines) {
    if (line.longForm == nullptr) {
      // The flag is false only at the first heading, which already has an empty line above it from
      // the usage text. Later headings follow an option line that has ended, so these two line
      // feeds show as two empty lines.
      if (inSection) out << "\n\n";
      out << line.description << "\n\n";
      inSection = true;
    } else {
      writeUsageLine(out, line);
    }
  }
  out << "\n\n";
  // The neighbouring literals are joined into one, so every line needs its own '\n' and a missing
  // one would run two lines together. The style file names and the default format are written out
  // here, not taken from the code that uses them, so a change there needs an edit here too.
  out << "sorvane reads standard input when no input file is given, and writes\n"
         "standard output when no output file is given; the file name - reads\n"
         "standard input as well.\n"
         "Default output format: xterm256 or truecolor if appropriate, HTML otherwise.\n"
         "Style definitions are written to sorvane.css (HTML, XHTML),\n"
         "sorvane-svg.css (SVG), sorvane.sty (LaTeX) or sorvane-tex.sty (TeX)\n"
         "unless -c or -I is given.\n"
         "Reformatting (-F) works only for C, C++, C# and Java input.\n"
         "LSP features require absolute input paths and disable reformatting (-F).\n"
         "Wrapping (-V, -W) can break the colouring of long single-line comments and\n"
         "directives, and --line-range can cut through multi-line elements.\n"
         "Use with caution.\n\n"
         "Run sorvane --list-scripts=langs to see all supported syntax types.\n"
         "The README files describe how to write plug-ins.\n"
         "Updates and documents: "
      << SORVANE_WEB_ADDRESS << "\n";
}

// SV_DATA_DIR is printed literally and not replaced by a real path; that is why the text sends the
// reader to --print-config. The folder name must agree with the one DataDirectory::langDefPath
// puts in front of a name.
void writeSyntaxHelp(std::ostream& out) {
  out << "SYNTAX HELP:\n\n"
         "A language definition tells sorvane how to split the text of one\n"
         "language into tokens: keywords, strings, comments, numbers, operators\n"
         "and the other elements that are coloured.\n\n"
         "Definitions are Lua scripts, kept in SV_DATA_DIR/langDefs.\n\n"
         "File extensions, file names and shebang lines are mapped to definitions\n"
         "in filetypes.conf (see --print-config for the search paths).\n\n"
         "Apply a definition of your own with --config-file, or give its absolute\n"
         "path to -S.\n\n"
         "Plug-ins (--plug-in) can change the parsing and the output of a\n"
         "definition.\n\n"
         "Run --list-scripts=langs to list the installed definitions.\n\n"
         "Exemplary config files:\n\n"
         "c.lang        a compiled language with a preprocessor\n"
         "python.lang   a language with indentation and string prefixes\n"
         "ini.lang      a simple configuration format\n"
         "xml.lang      a markup language\n\n"
         "Refer to README files for configuration syntax and examples.\n";
}

// The base16/ prefix described here fits the way DataDirectory::themePath joins its parts.
// "base16/harmonic-dark.theme" without the flag and "harmonic-dark.theme" with it both give
// "themes/base16/harmonic-dark.theme".
void writeThemeHelp(std::ostream& out) {
  out << "THEME HELP:\n\n"
         "A colour theme gives each kind of token its colour and font style, and\n"
         "sets the colours of the canvas, the line numbers and the error marks.\n\n"
         "Themes are Lua scripts, kept in SV_DATA_DIR/themes.\n\n"
         "Apply a theme of your own with --config-file, or give its absolute path\n"
         "to -s.\n\n"
         "Plug-ins (--plug-in) can change the styles of a theme.\n\n"
         "Run --list-scripts=themes to list the installed themes.\n\n"
         "Add 'base16/' as prefix to read a theme of the Base16 set.\n\n"
         "Exemplary config files:\n\n"
         "edit-vim-dark.theme          a dark theme in the manner of a terminal editor\n"
         "edit-kwrite.theme            a light theme in the manner of a desktop editor\n"
         "base16/harmonic-dark.theme   a dark theme of the Base16 set\n\n"
         "Refer to README files for configuration syntax and examples.\n";
}

// The first two examples are bare script names and the third is a path. The blanks after each name
// are typed by hand, so a longer name means realigning the other rows.
void writePluginHelp(std::ostream& out) {
  out << "PLUG-IN HELP:\n\n"
         "Plug-ins change how sorvane works: they can change the parsing of a\n"
         "syntax, the colouring of a theme, and the header and footer of the\n"
         "output document.\n\n"
         "--plug-in reads the path of a Lua script that overrides or enhances the\n"
         "settings of themes and language definitions. The option may be given\n"
         "more than once.\n\n"
         "Pass arguments to a plug-in with --plug-in-param.\n\n"
         "Run --list-scripts=plugins to list the installed plug-ins.\n\n"
         "Exemplary config files:\n\n"
         "mark_todo.lua      marks TODO, FIXME, XXX and HACK in comments\n"
         "no_italics.lua     turns off italics in every theme style\n"
         "./my_plugin.lua    a plug-in of your own, given by its path\n\n"
         "The plug-in documentation in the README files describes the interface.\n";
}

// The variable name SORVANE_DATADIR has to match the one DataDirectory::initSearchDirs asks the
// environment for. Its value joins the search list after the directory passed to that method and
// before the program's own data directory, so it adds a place to look and does not replace the
// others.
void writeConfigHelp(std::ostream& out) {
  out << "CONFIG HELP:\n\n"
         "sorvane is configured by Lua scripts in its data directories and by\n"
         "environment variables.\n\n"
         "Run --print-config to see where the scripts are searched.\n\n"
         "List of environment variables:\n\n"
         "SORVANE_DATADIR   path of the configuration scripts\n"
         "SORVANE_OPTIONS   may contain command line options, but no input file paths\n\n"
         "The terminal variables TERM and COLORTERM decide the default output.\n";
}

// The marker rules are given in prose only: a ^ in column 5 of a comment line speaks about the
// element in column 5 of the line above. If the test format changes, this text has to be changed
// by hand.
void writeTestHelp(std::ostream& out) {
  out << "SYNTAX TEST HELP:\n\n"
         "The parsing of a definition can be validated with state indicators in\n"
         "the comments of files saved as syntax_test_*.\n\n"
         "A test case is a column and the state expected there.\n\n"
         "The column is given by ^ (here) or < (the comment start or the first\n"
         "column); it points at the element of the previous line.\n\n"
         "The state identifiers are the CSS class names of the HTML output.\n\n"
         "The test documentation in the README files describes the format.\n";
}

// The options named here also have rows in kUsageLines, and the closing sentence on absolute paths
// and reformatting appears in the general usage as well. Change both places together, or the two
// help texts will contradict each other.
void writeLspHelp(std::ostream& out) {
  out << "LANGUAGE SERVER PROTOCOL HELP:\n\n"
         "Language servers can be invoked to enhance the output with hover texts,\n"
         "semantic tokens and error marks. These features are work in progress.\n\n"
         "Servers are configured in lsp.conf. Each parameter can also be set with\n"
         "--ls-exec, --ls-option, --ls-delay and --ls-syntax.\n\n"
         "Important: LSP features require absolute input paths and disable reformatting (-F).\n";
}

}  // namespace

// The topic is compared exactly and with regard to case, so "Theme" does not find the theme help.
// An empty or unknown topic is not reported as an error but gets the general usage, whose --help
// row lists the topics.
void CliApp::printUsage(const std::string& topic, std::ostream& out) {
  // "lang" is a second spelling that the --help row does not list; "plug-in" below is another. A
  // new topic needs a branch here and a mention in that row.
  if (topic == "syntax" || topic == "lang") {
    writeSyntaxHelp(out);
  } else if (topic == "theme") {
    writeThemeHelp(out);
  } else if (topic == "plugin" || topic == "plug-in") {
    writePluginHelp(out);
  } else if (topic == "config") {
    writeConfigHelp(out);
  } else if (topic == "test") {
    writeTestHelp(out);
  } else if (topic == "lsp") {
    writeLspHelp(out);
  } else {
    writeGeneralUsage(out);
  }
  // The topic writers end with plain line feeds and do not flush, so this single call serves all
  // the branches.
  out.flush();
}

void CliApp::printVersion(bool quiet, std::ostream& out) {
  // The quiet form is the bare version and a line feed, with no label or credits, so that a script
  // can take the output as it is.
  if (quiet) {
    out << SORVANE_VERSION << "\n";
    out.flush();
    return;
  }
  // Each piece opens with its line feed instead of ending with one, so the banner starts with an
  // empty line and the lone "\n" at the end closes the last line. A new credit should begin with
  // "\n\n " for its title and "\n " for the lines after it.
  out << "\n sorvane version " << SORVANE_VERSION
      << "\n Copyright (C) The sorvane developers, " << SORVANE_WEB_ADDRESS
      << "\n This is free software; it comes with no warranty."
      << "\n\n Argparser class"
      << "\n Option parsing in the GNU manner, written for sorvane"
      << "\n\n Artistic Style Classes (3.6.22)"
      << "\n Copyright (C) 2006-2018 Jim Pattee, (C) 1998-2002 Tal Davidson"
      << "\n Released under the MIT License"
      << "\n\n LuaBinding Lua wrapper (1.0)"
      << "\n A Lua 5.4 binding written for sorvane"
      << "\n\n xterm 256 color matching functions"
      << "\n Nearest colours of the xterm palette, written for sorvane"
      << "\n\n PicoJSON library"
      << "\n Copyright (C) 2009-2010 Cybozu Labs, Inc."
      << "\n Copyright (C) 2011-2014 Kazuho Oku"
      << "\n";
  out.flush();
}

}  // namespace sorvane
