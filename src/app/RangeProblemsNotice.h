#pragma once
// The notice of range files that cannot be used: the current problems, at
// most a screenful of them, each on one line (cut with "..." when long),
// then "and N more in M files", and "Show all..." for the whole list in a
// scrollable window. It never takes the focus from the main window: the
// player reads it when it suits and goes on choosing charts meanwhile.

#include "charts/PlayerRanges.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;

class TRangeProblemsNotice : public QDialog {
    Q_OBJECT
public:
    // At most this many problems are listed in the notice itself.
    static constexpr int kListed = 20;

    explicit TRangeProblemsNotice(QWidget* parent);

    // The problems to show: messages, each naming the files it is about,
    // and problems found but not kept (counted per file).
    struct Problems {
        QStringList messages;
        QList<QStringList> files; // per message
        // Beyond those listed: from files with thousands of problems, every
        // one of which has many listed, so no file is counted twice.
        int unlisted = 0;
    };
    void setProblems(const Problems& problems);

    // The text the notice shows, one line per problem, then the summary.
    QString shownText() const;
    QPushButton* showAllButton() const { return showAll_; }
    // The whole list, while it is open.
    QPlainTextEdit* allProblems() const { return allList_; }
    void showAll();

private:
    int listedCount() const;

    QLabel* list_;
    QLabel* more_;
    QPushButton* showAll_;
    QPointer<QDialog> allWindow_;
    QPointer<QPlainTextEdit> allList_;
    Problems problems_;
};
