#pragma once
// Small helpers shared by the tests: file fixtures, the notes file, errors
// expected from a call, and running a step without the rights of the
// superuser (CI runs as root, which ignores folder permissions).

#include "core/Tables.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

#include <optional>

#ifdef __linux__
#include <sys/fsuid.h>
#include <unistd.h>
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

} // namespace rbtest
