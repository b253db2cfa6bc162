#pragma once
// Push/Fold > Table...: the stack of each seat at the table (empty: the
// typed stack), the ante and the payouts (empty: chip EV). OK keeps what
// reads and closes; what cannot be played is said under the fields in red
// and the dialog stays open.

#include "poker/Ante.h"
#include "poker/TableSetup.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

class TTableDialog : public QDialog {
    Q_OBJECT
public:
    TTableDialog(const rb::poker::TableSetup& setup, rb::poker::Ante ante, QWidget* parent);

    rb::poker::TableSetup setup() const;
    rb::poker::Ante ante() const;
    QString error() const;

    QLineEdit* stackField(int windowSeat) const { return stacks_[windowSeat]; }
    QLineEdit* payoutsField() const { return payouts_; }
    QComboBox* anteBox() const { return ante_; }

    void accept() override;

    // The words of the ante choices, shared with the menu.
    static QString anteText(rb::poker::Ante ante);

private:
    int players_;
    std::array<QLineEdit*, rb::poker::kWindowSeats> stacks_{};
    QComboBox* ante_ = nullptr;
    QLineEdit* payouts_ = nullptr;
    QLabel* error_ = nullptr;
};
