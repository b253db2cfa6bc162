#pragma once
// Small helpers shared by the tests: file fixtures, running a step without
// the rights of the superuser (CI runs as root, which ignores folder
// permissions) and a full disk without needing one.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>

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
