#pragma once
// Small helpers shared by the tests: file fixtures, the notes file, errors
// expected from a call, running a step without the rights of the superuser
// (CI runs as root, which ignores folder permissions) and a full disk
// without needing one.

#include "core/Tables.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <QtTest>

#include <optional>

#ifdef __linux__
#include <sys/fsuid.h>
#include <unistd.h>
#endif
#ifdef __unix__
#include <csignal>
#include <sys/resource.h>
#endif

namespace rbtest {

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture %s", qPrintable(path));
    file.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The text as a Windows editor saves "Unicode" text: UTF-16 with a
// byte-order mark, little endian or big endian.
inline QByteArray utf16File(const QString& text, bool bigEndian = false) {
    QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::WriteBom);
    return encoder(text);
}

inline const QString kRussian = QStringLiteral("RussianLang");
inline const QString kEnglish = QStringLiteral("EnglishLng");

// The note the notes fixture holds under a key: Russian notes in Cyrillic,
// and in both languages the characters the file must keep as they are.
inline QString noteText(const QString& language, const QString& key) {
    return (language == kRussian ? QStringLiteral("заметка ") : QStringLiteral("note ")) + key +
           QStringLiteral(" — x = y; z");
}

// A notes file with every chart's note in both languages and, unless
// `currentLang` is null, the language in force.
inline QByteArray notesFileText(const QString& currentLang) {
    QByteArray text;
    if (!currentLang.isNull())
        text += "[CurrentLang]\nCurLang=" + currentLang.toUtf8() + "\n";
    for (const QString& language : {kRussian, kEnglish}) {
        text += "\n[" + language.toUtf8() + "]\n";
        for (const rb::SituationRow& row : rb::situationRows()) {
            const QString key = QString::fromLatin1(row.noteKey);
            text += key.toUtf8() + "=" + noteText(language, key).toUtf8() + "\n";
        }
    }
    return text;
}

// Runs `call`, which must throw E, and keeps the error for the checks that
// follow it.
template <class E, class Call> void keepError(std::optional<E>& error, Call&& call) {
    try {
        call();
    } catch (const E& e) {
        error.emplace(e);
        throw;
    }
}

} // namespace rbtest

// Expects the statements to throw Type (QVERIFY_THROWS_EXCEPTION fails the
// test and returns when they do not) and names the error `error` for the
// checks after it.
#define RB_VERIFY_THROWS(Type, error, ...)                                                         \
    std::optional<Type> error;                                                                     \
    QVERIFY_THROWS_EXCEPTION(Type, rbtest::keepError(error, [&] { __VA_ARGS__; }))

namespace rbtest {

// While alive, file access from this thread is checked as for the user
// "nobody", so permission bits bind even when the tests run as root.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() {
#ifdef __linux__
        if (geteuid() == 0) {
            setfsgid(kNobody);
            setfsuid(kNobody);
            active_ = true;
        }
#endif
    }
    ~AsUnprivilegedUser() {
#ifdef __linux__
        if (active_) {
            setfsuid(0);
            setfsgid(0);
        }
#endif
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    static constexpr unsigned kNobody = 65534;
    bool active_ = false;
};

// While alive, no file this process writes may grow past `bytes`: a write
// beyond stops short or fails, as on a full disk, for the superuser too.
// SIGXFSZ, which would end the process, is ignored meanwhile. Nothing may
// be printed to a log file while the limit holds.
class FileSizeLimit {
public:
#ifdef __unix__
    static constexpr bool kSupported = true;
    explicit FileSizeLimit(qint64 bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
#else
    static constexpr bool kSupported = false;
    explicit FileSizeLimit(qint64) {}
#endif
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
#ifdef __unix__
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
#endif
};

} // namespace rbtest
