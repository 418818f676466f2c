// Operating-system services of the core: program directory, temporary
// files, file status, recursive file listing and the terminal questions.
// POSIX only; the functions keep no state.
#ifndef SORVANE_PLATFORM_PLATFORM_H
#define SORVANE_PLATFORM_PLATFORM_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

// The one path separator of the system.
constexpr char kPathSeparator = '/';

// Directory of the running program's file with a trailing separator
// ("/usr/bin/" for /usr/bin/sorvane); "" when it cannot be determined.
std::string executableDirectory();

// The data directory of a program in programDir (ending with the separator):
// programDir/../share/sorvane/ as a canonical path when that directory
// exists, else programDir itself; "" for an empty programDir.
std::string dataDirectoryOf(const std::string& programDir);

// dataDirectoryOf(executableDirectory()): where both programs find their data.
std::string programDataDirectory();

// Creates a new, empty file (mode 0600, prefix "svt") in $TMPDIR, or in /tmp
// when TMPDIR is unset or empty, and returns its full name; "" on failure.
// The caller removes the file.
std::string temporaryFileName();

// True when the file status of the path can be read (a file, a directory or
// anything else that exists); false for the empty path.
bool pathExists(const std::string& path);

// True when the path names a directory (symbolic links followed).
bool isDirectory(const std::string& path);

// Size in bytes of the file at the path; 0 for a directory, and 0 when the
// status cannot be read. When statusRead is given it receives whether the
// status could be read, so that a missing or unreadable file can be told
// from an empty one.
std::int64_t sizeOfFile(const std::string& path, bool* statusRead = nullptr);

// Case-insensitive (ASCII) match of the whole name against the pattern:
// '*' matches any run of characters (also none), '?' exactly one.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Appends directory + '/' + relative path of every regular file below the
// directory whose name matches the pattern (wildcardMatch on the name alone).
// Names starting with '.' are skipped, symbolic links to directories are not
// followed, each directory's names are taken in byte order and a directory's
// own files come before those of its subdirectories (depth first). A
// directory that cannot be listed adds nothing.
void listFilesRecursive(const std::string& directory, const std::string& pattern,
                        std::vector<std::string>& result);

// Expands a pattern such as "src/*.lua" (enclosing single quotes removed;
// split at the last '/', directory "." without one) by listFilesRecursive.
// Returns true when the result list is not empty afterwards.
bool expandFilePattern(const std::string& pattern, std::vector<std::string>& result);

// Colour depth of the terminal on standard output: 2 for 24-bit colour
// (COLORTERM "truecolor" or "24bit"), 1 for 256 colours (TERM containing
// "256color"), 0 when unknown or when standard output is not a terminal.
int terminalColourSupport();

// Whether the terminal's background is dark, from the background field of
// COLORFGBG (0-6 or 8 are dark); true when COLORFGBG is unset or unreadable.
bool terminalHasDarkBackground();

}  // namespace sorvane

#endif  // SORVANE_PLATFORM_PLATFORM_H
