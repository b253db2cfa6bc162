#include "engine/PlayerFolder.h"

#include "core/AppIniStorage.h"
#include "core/AtomicFile.h"
#include "engine/uRangebookObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace rb {
namespace {

// The player must be able to switch the language in the copy, even when the
// shipped file was installed read-only and the system's copy keeps that
// (Windows' CopyFile and macOS' clonefile do).
constexpr QFile::Permissions kPlayerCanWrite =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// Copies the shipped notes into the config folder unless the player already
// has a copy there. QFile::copy never replaces an existing file and writes a
// temporary file in the target folder first, so a reader sees no half file.
// True when the copy was made now.
bool copyShippedNotes(const QString& programFolder, const QString& configFolder) {
    const QString shipped = QDir(programFolder).filePath(TPockerObject::kNotesFileName);
    const QString copy = QDir(configFolder).filePath(TPockerObject::kNotesFileName);
    if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink() || !QFileInfo::exists(shipped))
        return false;
    if (!QFile::copy(shipped, copy))
        return false;
    QFile::setPermissions(copy, QFile::permissions(copy) | kPlayerCanWrite);
    return true;
}

} // namespace

bool canCreateFilesIn(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".rangebook-probe-XXXXXX")));
    return probe.open();
}

PlayerFolder choosePlayerFolder(const QString& programFolder, const QString& configFolder) {
    if (canCreateFilesIn(programFolder))
        return {QDir::cleanPath(programFolder), FolderMode::Portable};
    if (!configFolder.isEmpty() && QDir().mkpath(configFolder) && canCreateFilesIn(configFolder)) {
        const bool notesNew = copyShippedNotes(programFolder, configFolder);
        return {QDir::cleanPath(configFolder), FolderMode::Installed, notesNew};
    }
    return {QDir::cleanPath(programFolder), FolderMode::Unsaved};
}

PlayerFolder choosePlayerFolder() {
    PlayerFolder chosen =
        choosePlayerFolder(QCoreApplication::applicationDirPath(), configFolderOfThePlayer());
    removeStaleTemporaryFiles(chosen.path,
                              {TPockerObject::kNotesFileName, TAppIniStorage::kFileName});
    return chosen;
}

QString configFolderOfThePlayer() {
    // A relative XDG_CONFIG_HOME is to be ignored (the XDG base directory
    // rule): it would put the player's files wherever the program was
    // started from, and Qt uses it as it is.
    // Without it, Qt (and every program started from here) takes the
    // default, ~/.config.
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isRelativePath(QFile::decodeName(xdg)))
        qunsetenv("XDG_CONFIG_HOME");
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

} // namespace rb
