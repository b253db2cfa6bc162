#pragma once

#include <QByteArray>
#include <QString>

namespace rb {

// Replaces the file at `path` with `contents`: the bytes go to a temporary
// file in the same folder, which is then renamed over the old file, so the
// file on disk is always either the old or the new one, never a torn mix.
// Returns false (and leaves the old file untouched) on any failure.
bool writeFileAtomically(const QString& path, const QByteArray& contents);

// True when the file exists and has no write permission bit at all: the
// user's way of saying "keep this as it is", even to a program running with
// full rights.
bool isMarkedReadOnly(const QString& path);

} // namespace rb
