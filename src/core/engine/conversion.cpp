// CodeGenerator: the conversion calls, the per-conversion reset, the
// definition cache, the document frame, byte-order marks and the binary
// check.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

#include "engine/codegenerator.h"
#include "platform/platform.h"
#include "platform/stringhelpers.h"

namespace sorvane {

namespace {

// Runs a function when the scope ends, normally or by an exception.
template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)), exceptions_(std::uncaught_exceptions()) {}
  ~ScopeExit() { f_(std::uncaught_exceptions() > exceptions_); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F f_;
  int exceptions_;
};

template <typename F>
ScopeExit<F> onScopeExit(F f) {
  return ScopeExit<F>(std::move(f));
}

// Hands out a few bytes already taken from a stream, then the rest of that
// stream, one byte at a time so that nothing beyond what is read is taken
// from the underlying buffer (standard input stays usable afterwards).
class PrefixStreamBuf : public std::streambuf {
 public:
  PrefixStreamBuf(std::string prefix, std::streambuf* rest)
      : prefix_(std::move(prefix)), rest_(rest) {}

 protected:
  int_type underflow() override {
    if (next_ < prefix_.size()) return traits_type::to_int_type(prefix_[next_]);
    return rest_ ? rest_->sgetc() : traits_type::eof();
  }
  int_type uflow() override {
    if (next_ < prefix_.size()) return traits_type::to_int_type(prefix_[next_++]);
    return rest_ ? rest_->sbumpc() : traits_type::eof();
  }

 private:
  std::string prefix_;
  std::size_t next_ = 0;
  std::streambuf* rest_;
};

struct ByteOrderMark {
  const char* bytes;
  std::size_t length;
  int unitSize;
  bool bigEndian;
};

// Tested in this order.
const ByteOrderMark kByteOrderMarks[] = {
    {"\xFF\xFE\x00\x00", 4, 4, false},
    {"\x00\x00\xFE\xFF", 4, 4, true},
    {"\xFF\xFE", 2, 2, false},
    {"\xFE\xFF", 2, 2, true},
};

struct Signature {
  const char* bytes;
  std::size_t length;
};

// Leading bytes of inputs that are not text, tested after the UTF-8 mark.
const Signature kUtf8Mark = {"\xEF\xBB\xBF", 3};
const Signature kBinarySignatures[] = {
    {"GIF8", 4},                 // GIF image
    {"\x89PNG", 4},              // PNG image
    {"\xFF\xD8\xFF", 3},         // JPEG image
    {"BM", 2},                   // BMP image
    {"%PDF", 4},                 // PDF document
    {"\xCA\xFE\xBA\xBE", 4},     // Java class file
    {"Rar!", 4},                 // RAR archive
    {"PK\x03\x04", 4},           // ZIP archive
    {"**ACE**", 7},              // ACE archive
    {"\x1F\x8B\x08", 3},         // gzip data
    {"BZ", 2},                   // bzip2 data
};

bool startsWith(const char* buffer, const Signature& signature) {
  return std::memcmp(buffer, signature.bytes, signature.length) == 0;
}

bool isRegularFile(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

// ---- reset ----

void CodeGenerator::resetForConversion() {
  lookaheadLines.clear();
  inputEnded = false;
  inputBytesLeft = maxInputBytes;
  inputLimitReached = false;
  rejectedLine = ~std::uint64_t(0);
  column = 0;
  lineNumber = 0;
  line.clear();
  wrapper.resetForConversion();
  inFile.clear();
  outFile.clear();
  nestedSyntaxPath.clear();
  nestedSwitchColumn = -1;
  nestedSwitchLine = -1;
  rangeLineCount = firstLine;
  addNewline = true;
  testAssertionSeen = false;
  syntaxTestMode = false;
  if (currentSyntax) {
    const std::vector<int> hints = currentSyntax->keywordFormatHints();
    theme.applyKeywordFormatHints(hints);
    if (!hints.empty()) stylesChanged = true;
  }
}

// ---- conversion calls ----

int CodeGenerator::convertFile(const std::string& inputPath, const std::string& outputPath) {
  if (!theme.isLoaded()) return NO_THEME;
  resetForConversion();
  inFile = inputPath;
  outFile = outputPath;

  std::ifstream inputFile;
  std::ofstream outputFile;
  bool removableOutput = false;  // a regular file this call opened for writing
  int result = CONVERTED;
  const std::string savedEncoding = encoding;

  auto cleanUp = onScopeExit([&](bool unwinding) {
    if (outputFile.is_open()) outputFile.close();
    if (removableOutput && (unwinding || result != CONVERTED)) std::remove(outputPath.c_str());
    if (out == &outputFile) out = nullptr;
    in = nullptr;
    replacedInput.reset();
    replacedInputBuffer.reset();
    if (encoding != savedEncoding) setOutputEncoding(savedEncoding);
  });

  if (inputPath.empty()) {
    in = &std::cin;
  } else {
    if (!isDirectory(inputPath)) inputFile.open(inputPath, std::ios::in | std::ios::binary);
    if (!inputFile.is_open()) inputFile.setstate(std::ios::failbit);
    in = &inputFile;
  }

  decodeUnicodeInput();

  // Standard input is never rejected: its first bytes cannot be read twice.
  if (validateInput && !inputPath.empty()) {
    if (in->fail() || !looksLikeText()) return result = BAD_INPUT;
  } else if (in->fail()) {
    return result = BAD_INPUT;
  }

  if (outputPath.empty()) {
    out = &std::cout;
  } else {
    outputFile.open(outputPath, std::ios::out | std::ios::trunc | std::ios::binary);
    out = &outputFile;
    removableOutput = outputFile.is_open() && isRegularFile(outputPath);
  }
  if (in->fail()) return result = BAD_INPUT;
  if (out->fail()) return result = BAD_OUTPUT;

  prepareReformatter();
  if (currentSyntax) currentSyntax->setInputFileName(inputPath);
  writeDocumentHeader();
  writeBody();
  writeDocumentFooter();

  if (in->bad()) result = BAD_INPUT;
  if (outputFile.is_open()) {
    outputFile.close();
    if (outputFile.fail() && result == CONVERTED) result = BAD_OUTPUT;
  } else if (!out->flush() && result == CONVERTED) {
    result = BAD_OUTPUT;
  }
  return result;
}

std::string CodeGenerator::convertString(const std::string& text) {
  if (!theme.isLoaded()) return std::string();
  resetForConversion();

  std::istringstream inputText(text);
  std::ostringstream outputText;
  in = &inputText;
  out = &outputText;
  auto cleanUp = onScopeExit([&](bool) {
    in = nullptr;
    out = nullptr;
  });

  prepareReformatter();
  writeDocumentHeader();
  writeBody();
  writeDocumentFooter();
  return outputText.str();
}

std::string CodeGenerator::convertFileToString(const std::string& inputPath) {
  if (!theme.isLoaded()) return std::string();
  resetForConversion();
  inFile = inputPath;

  std::ifstream inputFile;
  std::ostringstream outputText;
  const std::string savedEncoding = encoding;
  auto cleanUp = onScopeExit([&](bool) {
    in = nullptr;
    out = nullptr;
    replacedInput.reset();
    replacedInputBuffer.reset();
    if (encoding != savedEncoding) setOutputEncoding(savedEncoding);
  });

  if (!inputPath.empty() && !isDirectory(inputPath))
    inputFile.open(inputPath, std::ios::in | std::ios::binary);
  if (!inputFile.is_open()) return std::string();
  in = &inputFile;
  out = &outputText;

  decodeUnicodeInput();
  if (validateInput && !looksLikeText()) return "ERROR: detected binary input";

  prepareReformatter();
  if (currentSyntax) currentSyntax->setInputFileName(inputPath);
  writeDocumentHeader();
  writeBody();
  writeDocumentFooter();
  if (in->bad()) return std::string();
  return outputText.str();
}

// ---- definitions ----

int CodeGenerator::loadSyntax(const std::string& definitionPath, bool nested) {
  if (!nested) nestedSyntaxStack.clear();

  int result = 0;
  auto cached = syntaxCache.find(definitionPath);
  if (currentSyntax && currentSyntax->definitionPath() == definitionPath &&
      cached != syntaxCache.end()) {
    result = cached->second.loadResult;
  } else if (cached != syntaxCache.end()) {
    currentSyntax = cached->second.definition.get();
    result = cached->second.loadResult;
    syntaxAllowsReformatting = (result == 0) && currentSyntax->indentationEnabled();
    buildKeywordTags();
  } else {
    CachedSyntax& entry = syntaxCache[definitionPath];
    entry.definition = std::make_unique<LanguageDefinition>();
    currentSyntax = entry.definition.get();
    entry.loadResult = currentSyntax->load(definitionPath, pluginParameter, outputTypeNumber);
    result = entry.loadResult;
    syntaxAllowsReformatting = (result == 0) && currentSyntax->indentationEnabled();
    // Also after a failure, so that no class of the current definition
    // is without tags.
    buildKeywordTags();
  }

  keywordClassOffset = static_cast<int>(currentSyntax->keywordClassNames().size()) -
                       theme.keywordStyleCount();
  return result;
}

void CodeGenerator::clearSyntaxCache() {
  currentSyntax = nullptr;
  syntaxCache.clear();
}

// ---- document frame ----

void CodeGenerator::writeDocumentHeader() {
  ++documentCounter;
  std::string hookText;
  bool keepDefault = true;
  runFormatPluginHook("DocumentHeader", hookText, keepDefault);
  if (!fragmentOutput && keepDefault) *out << documentHeader();
  *out << hookText;
  if (currentSyntax && (!fragmentOutput || keepInjections)) *out << currentSyntax->headerInjection();
}

void CodeGenerator::writeDocumentFooter() {
  std::string hookText;
  bool keepDefault = true;
  runFormatPluginHook("DocumentFooter", hookText, keepDefault);
  if (currentSyntax && (!fragmentOutput || keepInjections)) *out << currentSyntax->footerInjection();
  *out << hookText;
  if (!fragmentOutput && keepDefault) *out << documentFooter();
}

void CodeGenerator::writeErrorMessage(std::ostream& os) {
  if (lspErrorText.empty()) return;
  std::string text = openTagAt(ERROR_MESSAGE);
  for (unsigned char c : lspErrorText) text += escapeChar(c);
  text += closeTagAt(ERROR_MESSAGE);
  os << text;
  lspErrorText.clear();
}

std::string CodeGenerator::lineEndText() {
  std::ostringstream text;
  writeErrorMessage(text);
  if (addNewline) text << newlineString;
  return text.str();
}

void CodeGenerator::emitLineStart(bool withBreak) {
  // A line hook's single result goes into the pending text unescaped.
  auto appendDecoration = [this](bool lineBegin) {
    LuaBinding::LuaValueList values = callLineDecorator(lineBegin);
    if (values.size() != 1) return;
    if (currentSyntax->takeParamsChanged()) applyOverrideParams();
    if (!values[0].isNil()) pendingText += values[0].toString();
  };

  if (withBreak) {
    if (currentSyntax && currentSyntax->decorateLineEnd()) appendDecoration(false);
    pendingText += lineEndText();
  }
  if (currentSyntax && currentSyntax->decorateLineBegin()) appendDecoration(true);

  if (showLineNumbers) {
    // The number field is a line number, not a token: it is escaped but
    // asks for no hover text and adds no test records.
    const std::size_t width = lineNumberFieldWidth > 0 ? static_cast<std::size_t>(lineNumberFieldWidth) : 0;
    std::string field;
    if (printLineNumber) {
      field = std::to_string(static_cast<long long>(lineNumberOffset) + lineNumber);
      if (field.size() < width) field.insert(0, width - field.size(), lineNumberFillZeroes ? '0' : ' ');
    } else {
      field.assign(width, ' ');
    }
    std::string number = openTagAt(SV_LINENUMBER);
    for (unsigned char c : field) number += escapeChar(c);
    number += formatSpacer;
    number += closeTagAt(SV_LINENUMBER);
    pendingText += number;
  }
  flushLinePrefix();
}

// ---- byte-order marks and binary input ----

bool CodeGenerator::decodeUnicodeInput() {
  if (!in || in->fail()) return false;

  const std::streampos start = in->tellg();
  in->clear();  // tellg on an unpositionable stream may set failbit
  std::string taken;
  while (taken.size() < 4) {
    const int next = in->peek();
    if (next == std::char_traits<char>::eof()) break;
    // An input that starts with the end-of-input marker is empty; the
    // marker stays in the stream for the caller.
    if (taken.empty() && endOfInputInForce && next == endOfInput) break;
    bool continuesMark = false;
    for (const ByteOrderMark& mark : kByteOrderMarks) {
      if (mark.length > taken.size() && taken.compare(0, taken.size(), mark.bytes, taken.size()) == 0 &&
          static_cast<unsigned char>(mark.bytes[taken.size()]) == next) {
        continuesMark = true;
        break;
      }
    }
    if (!continuesMark) break;
    taken += static_cast<char>(in->get());
  }

  const ByteOrderMark* found = nullptr;
  for (const ByteOrderMark& mark : kByteOrderMarks) {
    if (mark.length <= taken.size() && taken.compare(0, mark.length, mark.bytes, mark.length) == 0) {
      found = &mark;
      break;
    }
  }

  if (!found) {
    // A peek at the end of an empty input leaves only the end-of-file bit.
    if (in->rdstate() == std::ios::eofbit) in->clear();
    if (!taken.empty()) {
      in->clear();
      if (start != std::streampos(-1) && in->seekg(start)) {
        in->clear();
      } else {
        // The stream cannot go back: read the taken bytes again from a
        // buffer placed in front of it.
        in->clear();
        auto buffer = std::make_unique<PrefixStreamBuf>(taken, in->rdbuf());
        auto stream = std::make_unique<std::istream>(buffer.get());
        in = stream.get();
        replacedInput = std::move(stream);
        replacedInputBuffer = std::move(buffer);
      }
    }
    return false;
  }

  std::string payload = taken.substr(found->length);
  bool tooBig = false;
  if (inputBytesLeft < 0) {
    payload.append(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
  } else {
    // Read within the size limit, counted in bytes as read, and one byte
    // more to see whether the input goes on.
    const long long room = std::max<long long>(inputBytesLeft - static_cast<long long>(taken.size()), 0);
    std::string rest;
    std::streambuf* source = in->rdbuf();
    char chunk[65536];
    std::streamsize got = 0;
    while (source && static_cast<long long>(rest.size()) <= room &&
           (got = source->sgetn(chunk, sizeof chunk)) > 0) {
      rest.append(chunk, static_cast<std::size_t>(got));
    }
    tooBig = static_cast<long long>(rest.size()) > room ||
             static_cast<long long>(taken.size()) > inputBytesLeft;
    if (tooBig) rest.resize(static_cast<std::size_t>(room));
    payload += rest;
  }
  std::string text = utf16Or32ToUtf8(payload, found->unitSize, found->bigEndian);
  // The decoded text is read whole; when the input went on beyond the limit,
  // one more byte makes the reader meet the limit there.
  inputBytesLeft = tooBig ? static_cast<long long>(text.size()) : -1;
  if (tooBig) text += '\n';
  auto decoded = std::make_unique<std::istringstream>(std::move(text));
  in = decoded.get();
  replacedInput = std::move(decoded);
  replacedInputBuffer.reset();

  if (applyCase(encoding, kCaseLower) != "none") setOutputEncoding("utf-8");
  return true;
}

bool CodeGenerator::looksLikeText() {
  if (!in) return false;
  if (in->rdstate() == std::ios::eofbit) in->clear();
  const std::streampos start = in->tellg();
  if (start == std::streampos(-1)) return true;

  char buffer[8] = {0};
  in->read(buffer, sizeof buffer);

  bool isText = true;
  std::streamoff skip = 0;
  if (startsWith(buffer, kUtf8Mark)) {
    skip = static_cast<std::streamoff>(kUtf8Mark.length);
  } else {
    for (const Signature& signature : kBinarySignatures) {
      if (startsWith(buffer, signature)) {
        isText = false;
        break;
      }
    }
  }
  in->clear();
  in->seekg(start + skip);
  in->clear();
  return isText;
}

}  // namespace sorvane
