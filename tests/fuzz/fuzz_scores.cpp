// Feeds arbitrary bytes to the drill's score-file reader: it either reads
// rows or names a fault, never both; what it reads is written back to the
// same bytes (each line kept as read), and those read again to the same
// rows.

#include "drill/DrillScores.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const rb::drill::ScoreParse parse = rb::drill::parseScores(bytes);
    if (!parse.fault.isEmpty()) {
        if (!parse.rows.empty())
            __builtin_trap();
        return 0;
    }
    for (const rb::drill::ScoreRow& row : parse.rows) {
        if (row.number < 1 || row.number > 100 || !(row.seconds >= 0.0) || !row.date.isValid())
            __builtin_trap();
    }
    if (bytes.isEmpty())
        return 0;
    const QByteArray written = rb::drill::scoresText(parse.rows, parse.header);
    const rb::drill::ScoreParse again = rb::drill::parseScores(written);
    if (!again.fault.isEmpty() || again.rows.size() != parse.rows.size())
        __builtin_trap();
    if (rb::drill::scoresText(again.rows, again.header) != written)
        __builtin_trap();
    // Fresh rows (no line kept) are written and read back field for field.
    std::vector<rb::drill::ScoreRow> fresh = parse.rows;
    for (rb::drill::ScoreRow& row : fresh)
        row.line.clear();
    const rb::drill::ScoreParse reread = rb::drill::parseScores(rb::drill::scoresText(fresh));
    if (!reread.fault.isEmpty() || reread.rows.size() != fresh.size())
        __builtin_trap();
    for (size_t i = 0; i < fresh.size(); ++i) {
        const rb::drill::ScoreRow& a = fresh[i];
        const rb::drill::ScoreRow& b = reread.rows[i];
        if (a.spot != b.spot || a.hand != b.hand || a.number != b.number || a.answer != b.answer ||
            a.pick != b.pick || a.result != b.result)
            __builtin_trap();
    }
    return 0;
}
