#pragma once
// The notes file: a small INI reader and writer with the behaviour players'
// files rely on. Section and key names match in any letter case, the file is
// read anew at every lookup (so an edit shows at once), a missing file,
// section or key gives the caller's default, and a write goes to disk at
// once. Text is UTF-8; a leading byte-order mark is accepted and kept.

#include <QString>

namespace rb {

class TIniFile {
public:
    // Longest value a lookup returns, in UTF-16 code units; longer ones are cut.
    static constexpr qsizetype kMaxValueLength = 2047;

    explicit TIniFile(QString fileName) : fileName_(std::move(fileName)) {}

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;

    // Adds the key, the section or the file where missing, and keeps every
    // other section and key. The file is replaced atomically. Throws
    // EIniFileException "Unable to write to <full path>" when the file cannot
    // be read back or written; the file on disk is then unchanged.
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);

private:
    QString fileName_;
};

} // namespace rb
