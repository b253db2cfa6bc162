#pragma once
// Keeps the main window's state from one run to the next in "storage.cfg"
// beside the program: the window's placement and the parts of its state
// each owner lists (On Top, the stack depth, the picture area's display
// settings and Resize, then what the added commands keep). The file is read
// when the window is created, applied once at the first show, saved into
// memory when the window is asked to close and written to disk when the
// window is destroyed.

#include "core/FormState.h"

#include <functional>
#include <vector>

class QWidget;

// One part of the stored state: how it is applied from what the file holds
// and how it is put into what will be written.
struct TStoredPart {
    std::function<void(const rb::RestoredFormState&)> restore;
    std::function<void(rb::FormState&)> save;
};

class TFormStorage {
public:
    // programFolder: where "storage.cfg" lives, with or without a delimiter
    // at its end; empty for the executable's own folder.
    TFormStorage(QWidget& window, const QString& programFolder);
    ~TFormStorage();

    TFormStorage(const TFormStorage&) = delete;
    TFormStorage& operator=(const TFormStorage&) = delete;

    const QString& FileName() const { return storage_.FileName(); }

    // Parts are restored after the placement, in the order they were added.
    void addPart(TStoredPart part);

    void Restore();
    void Save();

private:
    void restorePlacement(const rb::WindowPlacement& placement);
    rb::WindowPlacement currentPlacement() const;

    QWidget& window_;
    rb::TAppIniStorage storage_;
    std::vector<TStoredPart> parts_;
    bool saved_ = false;
};
