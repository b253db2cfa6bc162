/*
 * Turns a tree node or a typed stack into a chart name and its note, kept together in NodeRecord
 * until the next selection replaces both. The constructor opens the notes file and fixes the
 * language of notes and pictures, which the later lookups read. Selecting loads no picture: the
 * caller passes the chart name to LoadPngFromRes, which decodes it and hands it to a target.
 * Random draws depend on none of this and share only the previous draw's seed.
 */
#include "engine/uRangebookObject.h"

#include "core/Errors.h"
#include "core/StackField.h"
#include "core/Tables.h"
#include "engine/PngDecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <random>

namespace rb {
namespace {

QString withTrailingDelimiter(QString folder) {
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Chart names are upper-case keys; anything else cannot name a chart and
// must not reach the resource lookup as a path.
bool isChartName(const QString& name) {
    // An empty name passes this test too; LoadPngFromRes returns on one before asking.
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

} // namespace

TPockerObject::TPockerObject() : TPockerObject(QCoreApplication::applicationDirPath()) {}

TPockerObject::TPockerObject(const QString& programFolder)
    : ProgramPath(withTrailingDelimiter(programFolder)) {
    // Opened in the body, not the initialiser list: MyIni is declared before ProgramPath, so there
    // it would read the path before it is built.
    MyIni = std::make_unique<TIniFile>(ProgramPath + kNotesFileName);
    CurLang = MyIni->ReadString(kLangSection, kLangKey, kDefaultLang);
    pictureLanguage_ = pictureLanguageFor(CurLang);
}

PictureLanguage TPockerObject::pictureLanguageFor(const QString& notesSection) {
    return notesSection.compare(kEnglishLang, Qt::CaseInsensitive) == 0 ? PictureLanguage::English
                                                                        : PictureLanguage::Russian;
}

TPockerObject::~TPockerObject() = default;

void TPockerObject::fillRecord(const SituationRow& row) {
    NodeRecord.FileName = QString::fromLatin1(row.chart);
    NodeRecord.Comment = MyIni->ReadString(CurLang, QString::fromLatin1(row.noteKey), QString());
}

void TPockerObject::SelectNode(const TNodeView& MyNode) {
    NodeRecord = TNodeRecord{};
    const SituationRow* row = situationById(MyNode.Id);
    // A node whose label no longer matches the table's text keeps the record just emptied, so
    // neither chart nor note shows.
    if (row && MyNode.Text == QLatin1StringView(row->text))
        fillRecord(*row);
}

void TPockerObject::selectDepthBand(const QString& Str, DepthAction action) {
    // Cleared before the lookup, so a stack without a band doesn't leave the previous chart
    // standing.
    NodeRecord = TNodeRecord{};
    const DepthBand* band = depthBandFor(TypedStack(Str).bandBigBlinds());
    if (!band)
        return;
    fillRecord(action == DepthAction::Push ? pushSituation(*band) : callSituation(*band));
}

void TPockerObject::Push(const QString& Str) {
    selectDepthBand(Str, DepthAction::Push);
}

void TPockerObject::CallOnPush(const QString& Str) {
    selectDepthBand(Str, DepthAction::Call);
}

void TPockerObject::SaveToIniFile(const QString& Section, const QString& Parameter,
                                  const QString& Value) {
    // CurLang stays as read at construction, even when the language key is what is written.
    MyIni->WriteString(Section, Parameter, Value);
}

void TPockerObject::LoadPngFromRes(IPictureTarget& Img, const QString& ResName) const {
    if (ResName.isEmpty())
        return;
    if (!isChartName(ResName))
        throw EPNGCouldNotLoadResource();
    QFile resource(chartResourcePath(pictureLanguage_, ResName));
    if (!resource.open(QIODevice::ReadOnly))
        throw EPNGCouldNotLoadResource();
    const QImage picture = decodePng(resource.readAll());
    if (picture.isNull())
        throw EPNGCouldNotLoadResource();
    Img.setPicture(picture);
}

QString TPockerObject::LoadFromIniFile(const QString& Section, const QString& Parameter,
                                       const QString& DefaulValue) const {
    return MyIni->ReadString(Section, Parameter, DefaulValue);
}

int TPockerObject::RndNum() {
    // Reseeded at every draw from the high-resolution clock mixed with the
    // previous draw, so two draws within one clock tick still differ.
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32), lastDraw_};
    std::mt19937 generator(seed);
    // The generator's first output is kept raw for the next seed; the second makes the number,
    // where 0 becomes 1 and 99 becomes 100.
    lastDraw_ = generator();
    return std::uniform_int_distribution<int>(0, 99)(generator) + 1;
}

} // namespace rb
