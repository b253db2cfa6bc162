#pragma once
// The player's drill answers over time, in "drill-scores.csv" beside
// "storage.cfg": one line per answer, readable as CSV by any spreadsheet,
//   date,spot,hand,number,answer,pick,time,result
//   2026-12-15T03:40:12Z,RFI › CO,AhJd,37,Raise,Raise,2.41,right
// The file is read once when a drill starts and replaced as a whole after
// each answer (written to a temporary file, every byte checked, synced,
// renamed), so a crash leaves the old file or the new one. Lines it reads
// are written back as they were, extra columns included. A file it cannot
// read is never written over: it is moved aside under another name, the
// player is told where, and the drill starts a new one.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace rb::drill {

inline const QString kScoreFileName = QStringLiteral("drill-scores.csv");
inline const QByteArray kScoreHeader =
    QByteArrayLiteral("date,spot,hand,number,answer,pick,time,result");
// Beyond this a file is taken for something else and kept aside.
inline constexpr qint64 kMaxScoreFileSize = 64 * 1024 * 1024;

struct ScoreRow {
    QDateTime date; // UTC
    QString spot;   // the spot's name, as the drill lists it
    QString hand;   // the cards, "AhKd"
    int number = 0;
    QString answer; // the action answered
    QString pick;   // the action the number picks
    double seconds = 0.0;
    QString result; // a verdict's words: "right", "right action, wrong number", "wrong"
    // The line as read, written back unchanged; empty for a new answer.
    QByteArray line;
    bool mistake() const;
};

// The rows of a score file's bytes, or the first fault: "line 4: the number
// is not 1 to 100". An empty file (or none) holds no rows.
struct ScoreParse {
    std::vector<ScoreRow> rows;
    // The first line as read: the header, perhaps with columns of a later
    // version after ours, which are kept.
    QByteArray header = kScoreHeader;
    QString fault; // empty when read
};
ScoreParse parseScores(const QByteArray& bytes);
QByteArray scoreLine(const ScoreRow& row);
QByteArray scoresText(const std::vector<ScoreRow>& rows, const QByteArray& header = kScoreHeader);

// One situation's record, for the weak spots: its last answers (up to
// kRecentAnswers) and the mistakes among them, and all its answers.
inline constexpr int kRecentAnswers = 20;
struct SpotRecord {
    QString spot;
    int recent = 0;
    int recentMistakes = 0;
    int total = 0;
    int totalRight = 0;
};
// Every answered spot, most recent mistakes first (then the higher share of
// mistakes, then the name); the exact spots by the band of their stack
// (exactBandName).
std::vector<SpotRecord> weakSpots(const std::vector<ScoreRow>& rows);

class ScoreFile {
public:
    explicit ScoreFile(QString path);

    // Reads the file. Returns what the player must be told: empty when it
    // was read (or there was none), else that it was damaged and where it
    // was kept.
    QString open();
    // Adds an answer and writes the file; returns the failure to tell, or
    // empty.
    QString add(ScoreRow row);
    // Adds an answer and returns the file's new bytes, for a writer off the
    // window's thread (writeScores); empty when the file must not be
    // written (a damaged one that could not be moved aside).
    QByteArray append(ScoreRow row);

    const QString& path() const { return path_; }
    const std::vector<ScoreRow>& rows() const { return rows_; }
    // Where a damaged file was moved; empty when none was.
    const QString& keptAside() const { return keptAside_; }

private:
    QString path_;
    std::vector<ScoreRow> rows_;
    QByteArray header_ = kScoreHeader;
    QString keptAside_;
    bool writable_ = true;
};

// Replaces the score file with its new bytes atomically; returns the
// failure to tell, or empty.
QString writeScores(const QString& path, const QByteArray& bytes);

} // namespace rb::drill
