#include "charts/ChartWords.h"

#include <cmath>
#include <utility>

namespace rb {
namespace {

const ChartWords kRussian{
    QStringLiteral("СТАРТОВЫЕ РУКИ"),
    QStringLiteral("ВЕС:"),
    QStringLiteral("частота\nв клетке"),
    QStringLiteral("в префлоп-спектре"),
    QStringLiteral("Все действия: числа 1–100 слева направо"),
    QStringLiteral("   число %1 в рамке"),
    QStringLiteral("В клетке: числа, на которых выпадает каждое действие, под ними его "
                   "доля; в рамке — выбор текущего числа."),
};

const ChartWords kEnglish{
    QStringLiteral("STARTING HANDS"),
    QStringLiteral("WEIGHT:"),
    QStringLiteral("frequency\nin cell"),
    QStringLiteral("in the preflop range"),
    QStringLiteral("All actions: numbers 1–100 left to right"),
    QStringLiteral("   number %1 framed"),
    QStringLiteral("Each cell: the numbers that pick each action, its share "
                   "below; the framed band is the current number's pick."),
};

// The words of the notes: "рейз", "колл", "3-бет", "комплит", "оверлимп".
const std::pair<const char*, const char*> kRussianActions[] = {
    {"Raise", "Рейз"},  {"Limp", "Комплит"}, {"Call", "Колл"},
    {"3-bet", "3-бет"}, {"4-bet", "4-бет"},  {"Push", "Пуш"},
    {"Fold", "Фолд"},   {"Check", "Чек"},    {"Fold/overlimp", "Фолд/оверлимп"},
};

// Russian agrees the noun with the count's last digits: 1, 21, 101 take
// the nominative singular, 2-4 (22-24, ...) the genitive singular, the rest
// (11-14 at any hundred too) the genitive plural; a count with decimals
// takes the genitive singular.
QString russianNoun(long whole, bool fractional) {
    const long lastTwo = whole % 100, last = whole % 10;
    const bool teens = lastTwo >= 11 && lastTwo <= 14;
    if (fractional || (last >= 2 && last <= 4 && !teens))
        return QStringLiteral("комбинации");
    if (last == 1 && !teens)
        return QStringLiteral("комбинация");
    return QStringLiteral("комбинаций");
}

// English takes the singular for exactly one, and the plural for every
// other count, a count with decimals ("1.00 combinations") included.
QString englishNoun(long whole, bool fractional) {
    return !fractional && whole == 1 ? QStringLiteral("combination")
                                     : QStringLiteral("combinations");
}

} // namespace

const ChartWords& chartWords(PictureLanguage language) {
    return language == PictureLanguage::English ? kEnglish : kRussian;
}

QString actionWord(const QString& action, PictureLanguage language) {
    if (language == PictureLanguage::Russian) {
        for (const auto& [english, russian] : kRussianActions) {
            if (action == QLatin1StringView(english))
                return QString::fromUtf8(russian);
        }
    }
    return action;
}

QString comboCountText(double combos, bool fractional) {
    return fractional ? QString::number(combos, 'f', 2) : QString::number(std::lround(combos));
}

QString comboCaption(double combos, bool fractional, PictureLanguage language) {
    const long whole = std::lround(combos);
    const QString noun = language == PictureLanguage::English ? englishNoun(whole, fractional)
                                                              : russianNoun(whole, fractional);
    return comboCountText(combos, fractional) + u' ' + noun + u' ' +
           chartWords(language).preflopRange;
}

} // namespace rb
