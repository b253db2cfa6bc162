#pragma once
// The language of the words drawn on the chart pictures. The players of the
// Russian notes know the pictures in Russian, and the English notes come
// with English pictures of the same charts, drawn from the same data at the
// same sizes. Both sets are drawn at build time and compiled in, each under
// a resource folder of its own, by the chart's name.

#include <QString>

#include <array>

namespace rb {

enum class PictureLanguage { Russian, English };

inline constexpr std::array kPictureLanguages{PictureLanguage::Russian, PictureLanguage::English};

// The resource prefix a language's pictures are compiled in under:
// "/charts" for the Russian set (the pictures players have always had
// there), "/charts_en" for the English one.
QString chartResourcePrefix(PictureLanguage language);
// ":/charts/C1_RFI_EP", ":/charts_en/C1_RFI_EP".
QString chartResourcePath(PictureLanguage language, const QString& chart);

} // namespace rb
