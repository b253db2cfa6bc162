#pragma once
// The exact push/fold charts the drill asks about, solved off the window's
// thread: heads-up by the heads-up solver, any other table by the table
// solver, each in a service of the drill's own so that the window's exact
// charts and the drill never take each other's answers. A newer ask
// supersedes an older one; every solved table is kept for the run.

#include "app/ExactPushFoldMode.h"
#include "drill/DrillExact.h"
#include "poker/ExactPushFold.h"
#include "poker/TablePushFoldService.h"

#include <QObject>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

class TDrillExactCharts : public QObject {
    Q_OBJECT
public:
    explicit TDrillExactCharts(QObject* parent = nullptr);

    // The captions' language: the notes'.
    void setLanguage(NoteLanguage language) { language_ = language; }

    // The table's charts at the stack (tenths of a big blind) once solved;
    // nullptr before. Kept for the run.
    const rb::drill::ExactCharts* charts(const rb::drill::ExactTable& table, int stack);
    // The stacks of the range the table has been solved at.
    std::vector<int> solvedStacks(const rb::drill::ExactTable& table,
                                  const rb::drill::StackRange& range) const;
    // Solves the table at the stack unless it is solved or being solved for
    // this ask already; answered by ready() or failed().
    void ask(const rb::drill::ExactTable& table, int stack);
    // Nothing asked is still to come.
    bool idle() const;

signals:
    void ready();
    void failed(const QString& message);
    // A table's solve under way, in the notes' language ("Solving the table
    // of 6 players: 40% done.").
    void progress(const QString& text);

private:
    struct Asked {
        rb::drill::ExactTable table;
        int stack;
    };
    static QString tableKey(const rb::drill::ExactTable& table);
    std::optional<rb::drill::ExactCharts> solvedCharts(const rb::drill::ExactTable& table,
                                                       int stack) const;
    void answered(rb::drill::ExactTable table, int stack);
    void refuse(const QString& message);

    rb::poker::ExactPushFold headsUp_;
    rb::poker::TablePushFoldService table_;
    std::optional<Asked> asked_;
    NoteLanguage language_ = NoteLanguage::English;
    // By table, stack and language.
    std::map<std::tuple<QString, int, NoteLanguage>, rb::drill::ExactCharts> charts_;
    std::map<QString, std::set<int>> solved_; // stacks by table
};
