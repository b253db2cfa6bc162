/*
 * Joins a language's folder and a chart's name into a Qt resource path.
 */
#include "core/PictureLanguage.h"

namespace rb {

QString chartResourcePrefix(PictureLanguage language) {
    // Any value other than English gets the Russian folder.
    return language == PictureLanguage::English ? QStringLiteral("/charts_en")
                                                : QStringLiteral("/charts");
}

QString chartResourcePath(PictureLanguage language, const QString& chart) {
    return u':' + chartResourcePrefix(language) + u'/' + chart;
}

} // namespace rb
