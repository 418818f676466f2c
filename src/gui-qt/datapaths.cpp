/*
 * Builds the GUI's paths by plain concatenation onto one data directory, which is the override if
 * set and otherwise the core's answer.
 */
#include "datapaths.h"

#include "platform/platform.h"

namespace {

// Set by setGuiDataDirectory; empty for the normal rule.
QString& dataDirectoryOverride() {
  static QString directory;
  return directory;
}

}  // namespace

QString guiDataDirectory() {
  const QString& forced = dataDirectoryOverride();
  if (!forced.isEmpty()) return forced;
  // Looked up on the first call without an override and kept for the rest of the process.
  static const QString directory = QString::fromStdString(sorvane::programDataDirectory());
  return directory;
}

QString guiDataPath(const QString& relativePath) {
  return guiDataDirectory() + relativePath;
}

QString guiProgramDirectory() {
  return QString::fromStdString(sorvane::executableDirectory());
}

void setGuiDataDirectory(const QString& directory) {
  QString& forced = dataDirectoryOverride();
  forced = directory;
  if (!forced.isEmpty() && !forced.endsWith(QLatin1Char('/'))) forced += QLatin1Char('/');
}
