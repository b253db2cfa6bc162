#pragma once
// Small helpers shared by the tests: file fixtures and running a step
// without the rights of the superuser (CI runs as root, which ignores
// folder permissions).

#include <QByteArray>
#include <QFile>
#include <QString>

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
