// The range editor with a megabyte of solver text.
//
// Reading 1 MB of solver text: a valid range whose lines are padded as a
// wide export pads its columns, the same with a bad hand at its end, and
// one token of 1 MB (a file pasted without separators). The editor reads
// long texts off the window's thread, so these figures are the wait for the
// grid, not a frame.
//
// What the window's thread does with a 1 MB text in the editor: a keystroke
// in the text field and the repaint after it (the text is read after a
// pause, off the thread); a painted cell and the repaint after it, which
// replaces the 1 MB text by the range's short one; a 1 MB paste, handed to
// a reading off the thread. Goal: under one frame, 16 ms.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/bench_rangeeditor

#include "WindowBench.h"
#include "app/RangeEditor.h"
#include "charts/PlayerRanges.h"
#include "hands/RangeNotation.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUndoStack>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kMegabyte = 1000 * 1000;

// Every combination at a weight, one to a line, padded to 1 MB in all.
QString paddedSolverText() {
    QStringList combos;
    const QString ranks = QStringLiteral("AKQJT98765432");
    const QString suits = QStringLiteral("shdc");
    for (int card1 = 0; card1 < 52; ++card1) {
        for (int card2 = card1 + 1; card2 < 52; ++card2)
            combos << QString(ranks[card1 / 4]) + suits[card1 % 4] + ranks[card2 / 4] +
                          suits[card2 % 4] + QStringLiteral(":0.4375,");
    }
    const qsizetype padding = (kMegabyte - combos.join(u'\n').size()) / combos.size();
    QString text;
    for (const QString& combo : combos)
        text += combo + QString(padding, u' ') + u'\n';
    return text;
}

enum class Text { Valid, BadAtTheEnd, OneToken };

QString solverText(Text kind) {
    switch (kind) {
    case Text::Valid:
        return paddedSolverText();
    case Text::BadAtTheEnd:
        return paddedSolverText() + QStringLiteral("AKx");
    case Text::OneToken:
        return QString(kMegabyte, u'A');
    }
    return {};
}

void readSolverText(benchmark::State& state, Text kind) {
    const QString text = solverText(kind);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(rb::readRangeText(text));
        } catch (const rb::RangeTextError& e) {
            benchmark::DoNotOptimize(e.offset());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}

// An editor on screen with the 1 MB valid text in its field.
struct EditorWithText {
    EditorWithText() : ranges(folder.filePath(QStringLiteral("ranges"))), editor(ranges, kChart) {
        rbbench::showAndWait(editor);
        editor.TextRange->setPlainText(text);
        editor.TextRange->setFocus();
        editor.TextRange->moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
    }
    ~EditorWithText() {
        editor.undoStack()->setClean();
        QThreadPool::globalInstance()->waitForDone();
    }

    static inline const QString kChart = QStringLiteral("C1_RFI_CO");
    const QString text = paddedSolverText();
    QTemporaryDir folder;
    rb::PlayerRanges ranges;
    TRangeEditor editor;
};

void keystrokeWithAMegabyte(benchmark::State& state) {
    rbbench::SkipOnMessageBox skip(state);
    EditorWithText fixture;
    TRangeEditor& editor = fixture.editor;
    bool type = true;
    for (auto _ : state) {
        QTest::keyClick(editor.TextRange, type ? Qt::Key_A : Qt::Key_Backspace);
        editor.repaint();
        type = !type;
    }
    if (!editor.isReadingText())
        state.SkipWithError("the text was read at the keystroke");
}

void paintWithAMegabyte(benchmark::State& state) {
    rbbench::SkipOnMessageBox skip(state);
    EditorWithText fixture;
    TRangeEditor& editor = fixture.editor;
    const QPoint cell = editor.Grid->cellRect(0).center();
    bool fold = true;
    for (auto _ : state) {
        state.PauseTiming();
        editor.TextRange->setPlainText(fixture.text);
        editor.choosePaint(fold, 100);
        fold = !fold;
        state.ResumeTiming();
        QTest::mouseClick(editor.Grid, Qt::LeftButton, {}, cell);
        editor.repaint();
    }
}

void pasteAMegabyte(benchmark::State& state) {
    rbbench::SkipOnMessageBox skip(state);
    EditorWithText fixture;
    TRangeEditor& editor = fixture.editor;
    for (auto _ : state) {
        editor.pasteText(fixture.text);
        editor.repaint();
        state.PauseTiming();
        QThreadPool::globalInstance()->waitForDone();
        editor.undoStack()->clear();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(readSolverText, valid_1MB, Text::Valid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readSolverText, bad_hand_at_the_end_1MB, Text::BadAtTheEnd)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readSolverText, one_token_1MB, Text::OneToken)->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeWithAMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(paintWithAMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(pasteAMegabyte)->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    return rbbench::runWindowBenchmarks(argc, argv, rbbench::Platform::OffscreenUnlessGiven);
}
