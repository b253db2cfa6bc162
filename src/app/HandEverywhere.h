#pragma once
// The asked hand in every situation of the tree: one row per situation with
// a chart, its action and frequency for each class of the hand, or for the
// combination typed as two cards (on the two stack tables the depths it is
// pushed or called to). The arrows walk the
// rows; Enter or a double click chooses one, which shows that situation's
// chart as choosing it in the tree does. Escape closes the list.

#include "charts/HandQuery.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QTreeWidget;

class THandEverywhere : public QDialog {
    Q_OBJECT
public:
    explicit THandEverywhere(QWidget* parent);

    // Shows the rows for a hand typed as text: a column for each of its
    // classes, headed by the typed combination where cards were typed.
    void showRows(const QString& handText, const rb::HandText& asked,
                  const std::vector<rb::SituationAnswer>& rows);
    // Makes the row of a node the current one, if the list has it.
    void setCurrentNode(int nodeId);

    QLineEdit* handEdit() const { return hand_; }
    QLabel* message() const { return message_; }
    QTreeWidget* list() const { return list_; }
    // The node id of each row, top to bottom.
    int rowNode(int row) const;

signals:
    // The text of the hand field changed (the list is to follow it).
    void handEdited(const QString& text);
    void chosen(int nodeId);

public slots:
    void refuse(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillRows(const std::vector<rb::SituationAnswer>& rows);
    void fitColumns();
    void showMessage(const QString& text);
    void fitMessage();

    QLineEdit* hand_;
    QLabel* message_;
    QString messageText_; // whole, as the tooltip gives it where the label shortens it
    QTreeWidget* list_;
};
