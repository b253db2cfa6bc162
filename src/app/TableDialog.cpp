/*
 * A form that edits a table's stacks, ante and payouts as text. The constructor fills the fields
 * from the given setup, and setup() and ante() read them back on demand, so the caller's own setup
 * is not changed. OK goes through accept(), which closes the dialog only when the check of the
 * typed setup raises no error. The number of players is fixed for the dialog's lifetime.
 */
#include "app/TableDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using rb::poker::Ante;
using rb::poker::kWindowSeats;

TTableDialog::TTableDialog(const rb::poker::TableSetup& setup, Ante ante, QWidget* parent)
    : QDialog(parent), players_(setup.players) {
    setObjectName(QStringLiteral("TableDialog"));
    setWindowTitle(QStringLiteral("Table: %1 players").arg(players_));
    auto* form = new QFormLayout;
    // Seats before this one are empty at a table of this size.
    const int first = rb::poker::firstWindowSeat(players_);
    for (int seat = 0; seat < kWindowSeats; ++seat) {
        const QString name = rb::poker::seatName(seat, kWindowSeats);
        auto* field = new QLineEdit(setup.stacks[seat], this);
        field->setObjectName(QStringLiteral("EditStack") + name);
        // An empty seat keeps its stack for when the table grows again.
        const bool seated = seat >= first;
        field->setEnabled(seated);
        field->setPlaceholderText(seated ? QStringLiteral("typed stack")
                                         : QStringLiteral("empty seat"));
        stacks_[seat] = field;
        form->addRow(QStringLiteral("%1 stack, bb:").arg(name), field);
    }
    ante_ = new QComboBox(this);
    ante_->setObjectName(QStringLiteral("ComboAnte"));
    // Each entry carries its enum value as data, so ante() does not depend on the order of the
    // list.
    for (const rb::poker::AnteRule& rule : rb::poker::kAnteRules)
        ante_->addItem(anteText(rule.ante), int(rule.ante));
    // findData gives -1 for an ante that is not in the list, which leaves the box without a
    // choice; ante() would then read 0.
    ante_->setCurrentIndex(ante_->findData(int(ante)));
    form->addRow(QStringLiteral("Ante:"), ante_);
    payouts_ = new QLineEdit(setup.payouts, this);
    payouts_->setObjectName(QStringLiteral("EditPayouts"));
    payouts_->setPlaceholderText(QStringLiteral("chip EV, or e.g. 50,30,20"));
    form->addRow(QStringLiteral("Payouts, %:"), payouts_);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("LabelTableError"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #c00000"));
    // Hidden, the label takes no room in the layout until there is something to say.
    error_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Connected to this class's accept(), so OK cannot skip the check.
    connect(buttons, &QDialogButtonBox::accepted, this, &TTableDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TTableDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(error_);
    layout->addWidget(buttons);
}

QString TTableDialog::anteText(Ante ante) {
    switch (ante) {
    case Ante::None:
        return QStringLiteral("No ante");
    case Ante::TenPercent:
        return QStringLiteral("Ante 10% of the big blind");
    case Ante::TwelveAndHalfPercent:
        return QStringLiteral("Ante 12.5% of the big blind");
    case Ante::BigBlindAnte:
        return QStringLiteral("Big-blind ante 1 bb");
    }
    return {};
}

// Reads the disabled fields too, so the stacks of empty seats are handed back with the rest.
// Spaces around the text are dropped, so a field of blanks counts as empty.
rb::poker::TableSetup TTableDialog::setup() const {
    rb::poker::TableSetup setup;
    setup.players = players_;
    for (int seat = 0; seat < kWindowSeats; ++seat)
        setup.stacks[seat] = stacks_[seat]->text().trimmed();
    setup.payouts = payouts_->text().trimmed();
    return setup;
}

Ante TTableDialog::ante() const {
    return Ante(ante_->currentData().toInt());
}

QString TTableDialog::error() const {
    // A label is not visible while its dialog is not shown, so the text is tested as well. An
    // empty result means there is no error.
    return error_->isVisible() || !error_->text().isEmpty() ? error_->text() : QString();
}

void TTableDialog::accept() {
    try {
        // Reports a setup that cannot be played by throwing; the message goes into the label and
        // the return keeps the dialog open with the typed text untouched.
        rb::poker::checkTableSetup(setup());
    } catch (const rb::poker::TableSpotError& e) {
        error_->setText(e.message());
        error_->show();
        return;
    }
    // Clears a message left by an earlier attempt, so that error() is empty once the dialog has
    // been accepted.
    error_->clear();
    error_->hide();
    QDialog::accept();
}
