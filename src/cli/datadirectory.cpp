/*
 * Finds data files through an ordered list of directories. initSearchDirs must run first, as every
 * path builder ends in searchFile, which walks that list and returns the first existing match. The
 * server profiles are read from a file located the same way and kept in a map that the lookups
 * below share. The suffix and base name helpers work on the text of a path alone and never touch
 * the disk.
 */
#include "cli/datadirectory.h"

#include <climits>
#include <cstdlib>

#include "platform/platform.h"

namespace sorvane {

DataDirectory::DataDirectory() = default;

DataDirectory::~DataDirectory() {
  // std::cin outlives this object while stdinBuffer_ does not, so without this the stream would
  // keep a pointer to a destroyed buffer.
  if (savedStdinBuffer_ != nullptr) std::cin.rdbuf(savedStdinBuffer_);
}

std::string DataDirectory::programDataDir() { return programDataDirectory(); }

std::string DataDirectory::dataDirOfProgram(const std::string& programDir) {
  return dataDirectoryOf(programDir);
}

void DataDirectory::initSearchDirs(const std::string& firstDir) {
  initSearchDirs(firstDir, std::getenv("SORVANE_DATADIR"), programDataDir());
}

void DataDirectory::initSearchDirs(const std::string& firstDir, const char* dataDirVariable,
                                   const std::string& programDir) {
  searchDirs_.clear();
  const auto withSeparator = [](std::string dir) {
    // searchFile joins by plain concatenation, so "/opt/data" has to become "/opt/data/" here. An
    // empty text stays empty, since a separator would turn it into the root directory.
    if (!dir.empty() && dir.back() != kPathSeparator) dir += kPathSeparator;
    return dir;
  };
  if (!firstDir.empty()) searchDirs_.push_back(withSeparator(firstDir));
  // A variable that is set but empty still adds an entry, "", which makes searchFile try the
  // relative path as it stands.
  if (dataDirVariable != nullptr) searchDirs_.push_back(withSeparator(dataDirVariable));
  if (!programDir.empty()) searchDirs_.push_back(withSeparator(programDir));
}

std::string DataDirectory::searchFile(const std::string& relativePath) const {
  for (const std::string& dir : searchDirs_) {
    std::string candidate = dir + relativePath;
    if (pathExists(candidate)) return candidate;
  }
  // Never fall back to the current directory: name the file where it belongs.
  return searchDirs_.empty() ? relativePath : searchDirs_.front() + relativePath;
}

std::string DataDirectory::langDefPath(const std::string& name) const {
  return searchFile(std::string("langDefs") + kPathSeparator + name);
}

std::string DataDirectory::pluginPath(const std::string& name) const {
  return searchFile(std::string("plugins") + kPathSeparator + name);
}

std::string DataDirectory::themePath(const std::string& name, bool base16) const {
  std::string relative = std::string("themes") + kPathSeparator;
  if (base16) relative += std::string("base16") + kPathSeparator;
  return searchFile(relative + name);
}

std::string DataDirectory::confPath(const std::string& name) const {
  return searchFile(name + ".conf");
}

std::string DataDirectory::fileSuffix(const std::string& path) {
  const std::string::size_type dot = path.rfind('.');
  const std::string::size_type separator = path.rfind(kPathSeparator);
  if (dot == std::string::npos) {
    return separator == std::string::npos ? path : path.substr(separator + 1);
  }
  // In "conf.d/hosts" the last dot is at 4 and the separator at 6, so there is no suffix.
  // "a.tar.gz" passes on and gives "gz".
  if (separator != std::string::npos && dot < separator) return std::string();
  return path.substr(dot + 1);
}

std::string DataDirectory::baseName(const std::string& path) {
  const std::string::size_type separator = path.rfind(kPathSeparator);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

void DataDirectory::printSearchDirs(std::ostream& out) const {
  for (const std::string& dir : searchDirs_) {
    if (pathExists(dir)) out << dir << '\n';
  }
}

void DataDirectory::printConfigPaths(std::ostream& out) const {
  out << "\nConfig file search directories:\n";
  printSearchDirs(out);
  out << "\nFiletype config file:\n" << confPath("filetypes") << "\n";
  out << std::endl;
  out << std::endl;
}

bool DataDirectory::readServerProfiles(const std::string& configName, std::ostream& errors) {
  return readServerProfileFile(confPath(configName), serverProfiles_, errors);
}

bool DataDirectory::hasServerProfile(const std::string& name) const {
  return serverProfiles_.count(name) != 0;
}

LanguageServerProfile& DataDirectory::serverProfile(const std::string& name) {
  // The lookup inserts an absent name, after which hasServerProfile reports it as present; ask
  // that first when the difference matters.
  return serverProfiles_[name];
}

}  // namespace sorvane
