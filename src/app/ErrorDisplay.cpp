/*
 * Puts errors and notices before the player in modal boxes. Each box goes through
 * showMessageBox(), which hands it to the presenter set by setBoxPresenter() or, if that is empty,
 * to a real QMessageBox. A caught exception passes through showCurrentException(), which turns it
 * into text, and then through showErrorBox(), which adds title and full stop. Both are noexcept,
 * so a failure while reporting an error ends there.
 */
#include "app/ErrorDisplay.h"

#include "core/Errors.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <new>

namespace rbapp {
namespace {

BoxPresenter& presenter() {
    static BoxPresenter current;
    return current;
}

void presentWithMessageBox(QWidget* owner, const MessageBoxRequest& request) {
    const QMessageBox::Icon icon =
        request.icon == BoxIcon::Critical ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(icon, request.title, request.text, QMessageBox::Ok, owner);
    if (request.topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

QString currentExceptionMessage() {
    try {
        // Rethrows the exception being handled to sort it by type; with none active this would end
        // the program. bad_alloc derives from std::exception, so its handler has to come first.
        throw;
    } catch (const rb::Error& error) {
        return error.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

void setBoxPresenter(BoxPresenter replacement) {
    presenter() = std::move(replacement);
}

void showMessageBox(QWidget* owner, const MessageBoxRequest& request) {
    if (presenter())
        presenter()(owner, request);
    else
        presentWithMessageBox(owner, request);
}

QString applicationTitleFor(const QString& executablePath) {
    QString title = QFileInfo(executablePath).fileName();
    // Cuts at the first dot, not the last: "MyTool.v2.exe" becomes "MyTool" here and "Mytool"
    // below.
    title.truncate(title.indexOf(u'.') < 0 ? title.size() : title.indexOf(u'.'));
    return title.left(1) + title.mid(1).toLower();
}

QString applicationTitle() {
    return applicationTitleFor(QCoreApplication::applicationFilePath());
}

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void showCurrentException() noexcept {
    QString message;
    try {
        // Building the text can itself throw; the message then stays empty and the box still
        // appears.
        message = currentExceptionMessage();
    } catch (...) {
    }
    showErrorBox(message);
}

void showErrorBox(const QString& message) noexcept {
    try {
        const MessageBoxRequest request{BoxIcon::Critical, applicationTitle(),
                                        errorBoxText(message), false};
        showMessageBox(QApplication::activeWindow(), request);
    } catch (...) {
        // Nothing is left that could tell the player; the program goes on.
    }
}

} // namespace rbapp
