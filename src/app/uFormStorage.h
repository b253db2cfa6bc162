#pragma once
// Keeps the main window's state from one run to the next in "storage.cfg"
// beside the program: placement, On Top, the stack depth, the picture
// area's display settings and Resize. The file is read when the window is
// created, applied once at the first show, saved into memory when the window
// is asked to close and written to disk when the window is destroyed.

#include "core/FormState.h"

class TFormMain;

class TFormStorage {
public:
    // programFolder: where "storage.cfg" lives, with or without a delimiter
    // at its end; empty for the executable's own folder.
    TFormStorage(TFormMain& form, const QString& programFolder);
    ~TFormStorage();

    TFormStorage(const TFormStorage&) = delete;
    TFormStorage& operator=(const TFormStorage&) = delete;

    const QString& FileName() const { return storage_.FileName(); }

    void Restore();
    void Save();

private:
    void restorePlacement(const rb::WindowPlacement& placement);
    void restoreTable(const rb::RestoredFormState& stored);
    rb::WindowPlacement currentPlacement() const;

    TFormMain& form_;
    rb::TAppIniStorage storage_;
    bool saved_ = false;
};
