#pragma once
// Errors that end a user action. Each carries the exact text the user sees;
// the window's error display adds the closing full stop.

#include <QByteArray>
#include <QString>

#include <exception>

namespace rb {

class Error : public std::exception {
public:
    explicit Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A text that does not read as a whole number.
class EConvertError : public Error {
public:
    using Error::Error;
};

// The notes file could not be written.
class EIniFileException : public Error {
public:
    using Error::Error;
};

// A chart picture that is not in the program or does not decode.
class EPNGCouldNotLoadResource : public Error {
public:
    EPNGCouldNotLoadResource()
        : Error(QStringLiteral("The png image could not be loaded from the resource ID.")) {}
};

} // namespace rb
