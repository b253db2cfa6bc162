/*
 * Keeps one list filled from the rows it is given and turns the player's input into two signals:
 * handEdited while a hand is typed, chosen when a row is activated. It looks up no answers itself;
 * they come in through showRows(), and a text that is no hand through refuse(). showRows() sets
 * the headers, then fills the rows, then measures the columns, and each step needs the one before.
 * Texts and widths that are already right are left alone, so typing another hand keeps the row
 * items and the current row.
 */
#include "app/HandEverywhere.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The node id is stored on column 0 only; the chosen signal and rowNode() read it from there.
constexpr int kNodeRole = Qt::UserRole;
constexpr QSize kSize{430, 470};

} // namespace

THandEverywhere::THandEverywhere(QWidget* parent)
    : QDialog(parent), hand_(new QLineEdit(this)), message_(new QLabel(this)),
      list_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("handEverywhere"));
    setWindowTitle(QStringLiteral("Hand in Every Situation"));
    setModal(false);
    resize(kSize);
    hand_->setObjectName(QStringLiteral("handEverywhereEdit"));
    hand_->setPlaceholderText(QStringLiteral("Hand: AJo, AJs, TT, AJ, AhJd"));
    hand_->installEventFilter(this);
    message_->setObjectName(QStringLiteral("handEverywhereMessage"));
    // The message takes the width the list has: a long refused text (a
    // pasted paragraph) would otherwise widen the list for good.
    message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    message_->installEventFilter(this);
    list_->setObjectName(QStringLiteral("handEverywhereList"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Otherwise the last answer column would be stretched, against the width fitColumns() gives
    // it.
    list_->header()->setStretchLastSection(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hand_);
    layout->addWidget(message_);
    layout->addWidget(list_);
    // textEdited comes only from the player's typing, not from setText(), so showRows() can fill
    // the field without setting off another handEdited.
    connect(hand_, &QLineEdit::textEdited, this, &THandEverywhere::handEdited);
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* row) { emit chosen(row->data(0, kNodeRole).toInt()); });
}

void THandEverywhere::showRows(const QString& handText, const rb::HandText& asked,
                               const std::vector<rb::SituationAnswer>& rows) {
    // setText() moves the text cursor to the end even for an equal text, which would disturb a
    // player typing in the middle of it.
    if (hand_->text() != handText)
        hand_->setText(handText);
    showMessage(QStringLiteral("What the charts do with it, situation by situation"));
    QStringList headers{QStringLiteral("Situation")};
    for (const int hand : asked.hands) {
        // A negative combo means no two cards were typed. For "AhJd" the column of class AJo is
        // headed by the combination; for "AJo" it keeps the class name.
        const bool ofCombo = asked.combo >= 0 && rb::comboClass(asked.combo) == hand;
        headers << (ofCombo ? rb::comboName(asked.combo) : rb::handName(hand));
    }
    if (list_->columnCount() != int(headers.size()))
        list_->setColumnCount(int(headers.size()));
    for (int column = 0; column < int(headers.size()); ++column) {
        if (list_->headerItem()->text(column) != headers[column])
            list_->headerItem()->setText(column, headers[column]);
    }
    fillRows(rows);
    fitColumns();
    // Gives the arrow keys a row to start from. A row that is already current stays so when the
    // hand changes.
    if (!list_->currentItem() && list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
}

// The rows stand for the same situations whatever the hand: they are kept,
// and only their texts change.
void THandEverywhere::fillRows(const std::vector<rb::SituationAnswer>& rows) {
    // takeTopLevelItem() hands the item over to the caller, so it is deleted here. With 5 rows in
    // the list and 3 given, the last 2 go.
    while (list_->topLevelItemCount() > int(rows.size()))
        delete list_->takeTopLevelItem(list_->topLevelItemCount() - 1);
    QList<QTreeWidgetItem*> added;
    for (int i = 0; i < int(rows.size()); ++i) {
        const rb::SituationAnswer& row = rows[size_t(i)];
        // New items are only gathered during the loop, so the count compared with i stays put:
        // with 3 rows in the list and 5 given, i = 3 and i = 4 make new ones.
        QTreeWidgetItem* item =
            i < list_->topLevelItemCount() ? list_->topLevelItem(i) : new QTreeWidgetItem();
        if (item->text(0) != row.path) {
            item->setText(0, row.path);
            item->setData(0, kNodeRole, row.nodeId);
        }
        // Answer n goes to column n + 1, as column 0 holds the situation.
        for (int column = 0; column < int(row.answers.size()); ++column) {
            const QString text = rb::shortActionText(row.answers[size_t(column)]);
            if (item->text(column + 1) != text)
                item->setText(column + 1, text);
        }
        if (!item->treeWidget())
            added << item;
    }
    // Added in one call rather than row by row; from here the list owns the items.
    list_->addTopLevelItems(added);
}

// The answer columns as wide as their longest text, the situations taking
// the rest; measured once per fill rather than at every layout.
void THandEverywhere::fitColumns() {
    QHeaderView& header = *list_->header();
    const QFontMetrics metrics(list_->font());
    // Room on both sides of the text: with a style margin of 3 this is 2 * 3 + 12 = 18, so a
    // longest text of 40 pixels gives a column of 58.
    const int padding = 2 * list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    for (int column = 1; column < list_->columnCount(); ++column) {
        int width = header.fontMetrics().horizontalAdvance(list_->headerItem()->text(column));
        for (int row = 0; row < list_->topLevelItemCount(); ++row)
            width =
                std::max(width, metrics.horizontalAdvance(list_->topLevelItem(row)->text(column)));
        // Columns that showRows() has just added are not Fixed yet, so the mode is checked at each
        // fill.
        if (header.sectionResizeMode(column) != QHeaderView::Fixed)
            header.setSectionResizeMode(column, QHeaderView::Fixed);
        if (header.sectionSize(column) != width + padding)
            header.resizeSection(column, width + padding);
    }
    if (header.sectionResizeMode(0) != QHeaderView::Stretch)
        header.setSectionResizeMode(0, QHeaderView::Stretch);
}

// When no row has the node, the current row stays as it was.
void THandEverywhere::setCurrentNode(int nodeId) {
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        if (rowNode(row) == nodeId) {
            list_->setCurrentItem(list_->topLevelItem(row));
            list_->scrollToItem(list_->topLevelItem(row));
        }
    }
}

int THandEverywhere::rowNode(int row) const {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    // topLevelItem() gives null for a row outside the list, which is answered with 0.
    return item ? item->data(0, kNodeRole).toInt() : 0;
}

// Changes only the message: the rows of the last accepted hand stay in the list.
void THandEverywhere::refuse(const QString& message) {
    showMessage(message);
}

void THandEverywhere::showMessage(const QString& text) {
    messageText_ = text;
    fitMessage();
}

// Too long for the label, the message is shortened in its middle, so that
// both the refused text's start and "is not a hand" show; the tooltip has
// it whole.
void THandEverywhere::fitMessage() {
    // Shortened from the whole text each time, never from what the label shows, so a wider window
    // brings the words back.
    const QString shown =
        message_->fontMetrics().elidedText(messageText_, Qt::ElideMiddle, message_->width());
    if (message_->text() != shown)
        message_->setText(shown);
    message_->setToolTip(shown == messageText_ ? QString() : messageText_);
}

bool THandEverywhere::eventFilter(QObject* watched, QEvent* event) {
    // The label's width is known only after layout, so the text is fitted again at each resize.
    // This cannot go round in circles, as the label's size policy ignores the width of its text.
    if (watched == message_ && event->type() == QEvent::Resize)
        fitMessage();
    // From the hand field, the down arrow and Enter go on into the list.
    if (watched == hand_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            list_->setFocus(Qt::TabFocusReason);
            // Ends the key here, so that neither the field nor the dialog acts on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
