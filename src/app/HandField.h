#pragma once
// The small field in which the player types a hand, opened over the top left
// of the picture area so that no control of the window moves. Enter asks,
// Escape closes it and gives the focus back; a refused hand keeps it open
// with the message under it.

#include <QFrame>
#include <QPointer>

class QLabel;
class QLineEdit;

class THandField : public QFrame {
    Q_OBJECT
public:
    explicit THandField(QWidget& pictureArea);

    void open();
    void close();
    void refuse(const QString& message);

    QLineEdit* edit() const { return edit_; }
    QLabel* message() const { return message_; }

signals:
    // Enter was pressed with this text.
    void asked(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    QLabel* message_;
    QPointer<QWidget> focusBefore_;
};
