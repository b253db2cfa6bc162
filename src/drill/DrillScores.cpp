/*
 * Turns drill answers into CSV lines and back, ranks the spots they show as weak, and keeps the
 * score file on disk. Parsing is all or nothing: the first bad line gives a fault and no rows, and
 * ScoreFile::open then moves the file aside instead of letting it be overwritten. Each write
 * covers the whole file, built from the rows in memory, so open must run before append or add, or
 * the earlier answers would be missing from the new bytes. Rows read from disk carry their
 * original line, which is what goes back out.
 */
#include "drill/DrillScores.h"

#include "core/AtomicFile.h"
#include "drill/DrillExact.h"
#include "drill/DrillSpot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <map>

namespace rb::drill {
namespace {

// The minimum for a row, not the exact count: further columns pass and survive in ScoreRow::line.
constexpr int kColumns = 8;

QByteArray csvField(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') ||
        bytes.contains('\r')) {
        // Inner quotes are doubled before the outer pair goes on; the other way round the outer
        // pair would be doubled too. The text a "b", c becomes "a ""b"", c".
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

// The fields of one line; nothing for a quote left open.
std::optional<QStringList> csvFields(const QByteArray& line) {
    QStringList fields;
    // Collected as bytes and decoded once per field, so a character of several bytes such as › is
    // not cut. Comma and quote are ASCII and cannot occur inside a UTF-8 sequence.
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, which would otherwise end
            // the quoted part halfway through an escaped quote.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << QString::fromUtf8(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted)
        return std::nullopt;
    fields << QString::fromUtf8(field);
    return fields;
}

// Fills the row field by field and stops at the first fault, so after a non-empty return the row
// is only partly set and must not be used.
QString rowFault(const QStringList& f, ScoreRow& row) {
    if (f.size() < kColumns)
        return QStringLiteral("%1 columns where %2 are needed").arg(f.size()).arg(kColumns);
    row.date = QDateTime::fromString(f[0], Qt::ISODate);
    if (!row.date.isValid())
        return QStringLiteral("'%1' is not a date").arg(f[0]);
    row.spot = f[1];
    row.hand = f[2];
    bool ok = false;
    row.number = f[3].toInt(&ok);
    if (!ok || row.number < 1 || row.number > 100)
        return QStringLiteral("the number '%1' is not 1 to 100").arg(f[3]);
    row.answer = f[4];
    row.pick = f[5];
    row.seconds = f[6].toDouble(&ok);
    if (!ok || !(row.seconds >= 0.0))
        return QStringLiteral("the time '%1' is not a number of seconds").arg(f[6]);
    row.result = f[7];
    // The words must match one of the verdict texts exactly, since mistake() compares them as text
    // later.
    if (!verdictByText(row.result))
        return QStringLiteral("'%1' is not a result").arg(f[7]);
    return {};
}

QString damagedName(const QString& path) {
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString name = path + QStringLiteral(".damaged-") + stamp;
    // A second damaged file within the same second gets "-2" after the stamp, the next one "-3",
    // so an earlier kept file does not lose its name.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    return name;
}

} // namespace

bool ScoreRow::mistake() const {
    // The right action with the wrong number counts as a mistake here too.
    return result != verdictText(Verdict::Right);
}

ScoreParse parseScores(const QByteArray& bytes) {
    ScoreParse parse;
    if (bytes.isEmpty())
        return parse;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (i == 0) {
            // The comma is part of the test: "...,time,result,note" passes as our header with a
            // further column, "...,time,results" does not.
            if (line != kScoreHeader && !line.startsWith(kScoreHeader + ',')) {
                parse.fault = QStringLiteral("line 1 is not the header \"%1\"")
                                  .arg(QString::fromLatin1(kScoreHeader));
                break;
            }
            // Taken from lines[0], not from the trimmed copy, so a trailing '\r' goes back to the
            // file as it was read.
            parse.header = lines[0];
            continue;
        }
        // Text ending in '\n' splits into one last empty piece, which is no row. An empty line
        // further up does reach csvFields, gives one field and fails as "1 columns where 8 are
        // needed".
        if (line.isEmpty() && i == lines.size() - 1)
            break; // the end of the last line
        ScoreRow row;
        const std::optional<QStringList> fields = csvFields(line);
        const QString fault =
            fields ? rowFault(*fields, row) : QStringLiteral("a quote is not closed");
        if (!fault.isEmpty()) {
            parse.fault = QStringLiteral("line %1: %2").arg(i + 1).arg(fault);
            break;
        }
        row.line = lines[i];
        parse.rows.push_back(std::move(row));
    }
    // Rows before the fault are dropped as well, so a caller cannot take part of a file for the
    // whole.
    if (!parse.fault.isEmpty())
        parse.rows.clear();
    return parse;
}

QByteArray scoreLine(const ScoreRow& row) {
    // For a row that was read, the stored line wins over its fields: changing a field without
    // clearing line does not reach the file.
    if (!row.line.isEmpty())
        return row.line;
    // Order must follow kScoreHeader and the indexes in rowFault. Seconds are rounded to two
    // decimals, so 2.414 is written as 2.41 and reads back as that.
    QByteArrayList fields{csvField(row.date.toUTC().toString(Qt::ISODate)),
                          csvField(row.spot),
                          csvField(row.hand),
                          QByteArray::number(row.number),
                          csvField(row.answer),
                          csvField(row.pick),
                          QByteArray::number(row.seconds, 'f', 2),
                          csvField(row.result)};
    return fields.join(',');
}

QByteArray scoresText(const std::vector<ScoreRow>& rows, const QByteArray& header) {
    QByteArray text = header + '\n';
    for (const ScoreRow& row : rows)
        text += scoreLine(row) + '\n';
    return text;
}

std::vector<SpotRecord> weakSpots(const std::vector<ScoreRow>& rows) {
    std::map<QString, SpotRecord> bySpot;
    // Once per name: reading an exact name solves nothing but builds its
    // table's game for every stack of the band, and a file holds thousands
    // of answers to a few hundred spots.
    std::map<QString, QString> bandOf;
    // Rows are appended in the order answered, so walking from the back meets the newest first,
    // and the first kRecentAnswers met for a spot are its recent ones.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        auto band = bandOf.find(it->spot);
        if (band == bandOf.end())
            band = bandOf.emplace(it->spot, exactBandName(it->spot)).first;
        const QString& spot = band->second;
        SpotRecord& record = bySpot[spot];
        record.spot = spot;
        ++record.total;
        record.totalRight += it->mistake() ? 0 : 1;
        if (record.recent < kRecentAnswers) {
            ++record.recent;
            record.recentMistakes += it->mistake() ? 1 : 0;
        }
    }
    std::vector<SpotRecord> out;
    for (auto& [name, record] : bySpot)
        out.push_back(record);
    // The map hands the records over by name, and the stable sort keeps that order for full ties.
    // Shares are compared by cross-multiplying, without division: 3 mistakes of 4 against 3 of 20
    // gives 3*20 = 60 > 3*4 = 12, so the 3 of 4 comes first.
    std::stable_sort(out.begin(), out.end(), [](const SpotRecord& a, const SpotRecord& b) {
        if (a.recentMistakes != b.recentMistakes)
            return a.recentMistakes > b.recentMistakes;
        return a.recentMistakes * b.recent > b.recentMistakes * a.recent;
    });
    return out;
}

ScoreFile::ScoreFile(QString path) : path_(std::move(path)) {}

QString ScoreFile::open() {
    // Everything is reset first, so a second open does not mix in rows or a refusal to write from
    // the one before.
    rows_.clear();
    header_ = kScoreHeader;
    keptAside_.clear();
    writable_ = true;
    const std::optional<QByteArray> bytes = readWholeFile(path_, kMaxScoreFileSize);
    QString fault;
    if (!bytes) {
        fault = QStringLiteral("it cannot be read whole, or is larger than %1 MB")
                    .arg(kMaxScoreFileSize / (1024 * 1024));
    } else {
        ScoreParse parse = parseScores(*bytes);
        fault = parse.fault;
        rows_ = std::move(parse.rows);
        header_ = parse.header;
    }
    if (fault.isEmpty())
        return {};
    const QString aside = damagedName(path_);
    // QFile::rename does not replace an existing file, so even a name taken since damagedName
    // looked fails here instead of destroying that file.
    if (!QFile::rename(path_, aside)) {
        // Left where it is and never written over: this run's answers go
        // nowhere rather than over the player's.
        writable_ = false;
        return QStringLiteral("The score file \"%1\" is damaged (%2) and cannot be moved aside. "
                              "It is left as it is; this drill's answers are not kept.")
            .arg(QDir::toNativeSeparators(path_), fault);
    }
    keptAside_ = aside;
    return QStringLiteral("The score file \"%1\" is damaged (%2). It is kept as \"%3\"; "
                          "a new score file is started.")
        .arg(QDir::toNativeSeparators(path_), fault, QFileInfo(aside).fileName());
}

QByteArray ScoreFile::append(ScoreRow row) {
    // The row is kept even when the file must not be written, so rows() still covers this run's
    // answers.
    rows_.push_back(std::move(row));
    return writable_ ? scoresText(rows_, header_) : QByteArray();
}

QString ScoreFile::add(ScoreRow row) {
    // Empty bytes can only mean "do not write", because scoresText puts out at least the header
    // line. In that case add reports no failure; open has already told the player.
    const QByteArray bytes = append(std::move(row));
    return bytes.isEmpty() ? QString() : writeScores(path_, bytes);
}

QString writeScores(const QString& path, const QByteArray& bytes) {
    if (writeFileAtomically(path, bytes))
        return {};
    return QStringLiteral("The score file \"%1\" could not be written; it keeps the answers "
                          "before this one.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace rb::drill
