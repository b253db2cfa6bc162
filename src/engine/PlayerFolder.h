#pragma once
// Where the player's files live: the notes file "Rangebok.ini" (with the
// chosen language), the window state "storage.cfg" and the range folder.
//
// Run from a folder the player can write to (unpacked into a home folder,
// say), the program keeps them beside itself: portable mode. Installed for
// all users (under /usr, Program Files or /Applications), its own folder is
// read-only, so it keeps them in the player's per-user config folder, where
// the notes shipped beside the program are copied on the first start.

#include <QString>

namespace rb {

enum class FolderMode {
    Portable,  // beside the program
    Installed, // in the player's config folder
    Unsaved,   // neither can be written: beside the program, nothing is kept
};

struct PlayerFolder {
    QString path;
    FolderMode mode = FolderMode::Portable;
    // The shipped notes were copied into the player's folder at this start.
    bool notesNew = false;
};

// True when a new file can be created in `folder` now. Decided by creating
// (and removing) one, so permissions, ownership, read-only mounts and
// access rules all count as they will when the program saves.
bool canCreateFilesIn(const QString& folder);

// programFolder: the executable's folder, holding the shipped notes file.
// configFolder: the player's config folder, created when missing. On the
// first installed start the shipped notes are copied there; a file the
// player already has is never replaced.
PlayerFolder choosePlayerFolder(const QString& programFolder, const QString& configFolder);

// The same for the running program (a QCoreApplication must exist): its
// executable's folder and the player's config folder. Temporary files an
// interrupted write left in the chosen folder are removed.
PlayerFolder choosePlayerFolder();

// The application's folder in the player's config folder, where the system
// keeps it; on Linux $XDG_CONFIG_HOME/<application> when XDG_CONFIG_HOME is
// an absolute path, else ~/.config/<application>.
QString configFolderOfThePlayer();

} // namespace rb
