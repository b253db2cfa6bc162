#include "core/AppIniStorage.h"

#include "core/AtomicFile.h"
#include "core/SimpleIniConfig.h"

#include <QFile>
#include <QStringDecoder>

#include <string>

namespace rb {
namespace {

bool isText(const QByteArray& bytes) {
    if (bytes.contains('\0'))
        return false;
    // Stateless, so a multi-byte sequence cut off at the end counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder(bytes);
    return !decoder.hasError();
}

QByteArray readTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > TAppIniStorage::kMaxFileSize)
        return {};
    // One byte past the size tells a file that grew while being read.
    const QByteArray bytes = file.read(file.size() + 1);
    return bytes.size() <= TAppIniStorage::kMaxFileSize && isText(bytes) ? bytes : QByteArray();
}

} // namespace

struct TAppIniStorage::Impl {
    CSimpleIniA ini;
};

TAppIniStorage::TAppIniStorage(QString path)
    : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    prepareIni(impl_->ini);
    const QByteArray bytes = readTextFile(path_);
    if (impl_->ini.LoadData(bytes.constData(), size_t(bytes.size())) < 0)
        impl_->ini.Reset();
}

TAppIniStorage::~TAppIniStorage() = default;

std::optional<QString> TAppIniStorage::ReadString(const QString& section,
                                                  const QString& key) const {
    const char* value =
        impl_->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

bool TAppIniStorage::SectionExists(const QString& section) const {
    return impl_->ini.GetSection(section.toUtf8().constData()) != nullptr;
}

void TAppIniStorage::WriteString(const QString& section, const QString& key, const QString& value) {
    // A value is one line in the file.
    QString line = value;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    impl_->ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(),
                        line.toUtf8().constData());
}

bool TAppIniStorage::Flush() const {
    if (isMarkedReadOnly(path_))
        return false;
    std::string text;
    if (impl_->ini.Save(text) < 0)
        return false;
    return writeFileAtomically(path_, QByteArray::fromStdString(text));
}

} // namespace rb
