#pragma once
// The chart engine: turns a chosen situation or a stack depth into the name
// of a chart picture and its note, reads the notes in the chosen language,
// writes the language choice and draws the random numbers for mixing.

#include "core/IniFile.h"
#include "core/PictureLanguage.h"
#include "engine/PictureTarget.h"

#include <QString>

#include <memory>

namespace rb {

struct SituationRow;

// What a selection shows: a chart picture's name (empty: no chart) and its note.
struct TNodeRecord {
    QString FileName;
    QString Comment;
};

// The two values the engine reads from a node of the situation tree.
struct TNodeView {
    QString Text; // the label as it reads now (the player may have edited it)
    int Id = 0;   // node id: 1..70 for a situation with a chart, 0 otherwise
};

class TPockerObject {
public:
    static inline const QString kNotesFileName = QStringLiteral("Rangebok.ini");
    static inline const QString kLangSection = QStringLiteral("CurrentLang");
    static inline const QString kLangKey = QStringLiteral("CurLang");
    static inline const QString kRussianLang = QStringLiteral("RussianLang");
    static inline const QString kEnglishLang = QStringLiteral("EnglishLng");
    static inline const QString kDefaultLang = kRussianLang;
    // The Russian chart pictures are compiled in under this resource folder,
    // by name; the English ones under their own (core/PictureLanguage.h).
    static inline const QString kChartResourceFolder =
        chartResourcePath(PictureLanguage::Russian, QString());

    // The language of the pictures for the notes read from a section: the
    // English notes show the English pictures, any other notes (the
    // Russian ones, a section the player added, none) the Russian pictures.
    static PictureLanguage pictureLanguageFor(const QString& notesSection);

    // Uses the folder of the running executable (a QCoreApplication must exist).
    TPockerObject();
    // Uses the given program folder; a missing delimiter at its end is added.
    explicit TPockerObject(const QString& programFolder);
    virtual ~TPockerObject();

    TPockerObject(const TPockerObject&) = delete;
    TPockerObject& operator=(const TPockerObject&) = delete;

    void SelectNode(const TNodeView& MyNode);
    void SaveToIniFile(const QString& Section, const QString& Parameter, const QString& Value);
    void Push(const QString& Str);
    void CallOnPush(const QString& Str);
    // Decodes the chart picture compiled in under ResName, in the pictures'
    // language, and gives it to Img. An empty name does nothing. An unknown name or a payload that
    // is not a PNG throws EPNGCouldNotLoadResource and leaves Img as it was.
    void LoadPngFromRes(IPictureTarget& Img, const QString& ResName) const;
    QString LoadFromIniFile(const QString& Section, const QString& Parameter,
                            const QString& DefaulValue) const;
    int RndNum();

    const QString& pFileName() const { return NodeRecord.FileName; }
    const QString& pComment() const { return NodeRecord.Comment; }
    const QString& AppPath() const { return ProgramPath; }
    const QString& Language() const { return CurLang; }
    // The notes are read in Russian (section names ignore letter case).
    // The language every chart picture is shown and drawn in, fixed with the
    // notes' language at start: a language chosen later shows at the next
    // start, its pictures with its notes.
    PictureLanguage pictureLanguage() const { return pictureLanguage_; }

private:
    enum class DepthAction { Push, Call };
    void selectDepthBand(const QString& Str, DepthAction action);
    void fillRecord(const SituationRow& row);

    std::unique_ptr<TIniFile> MyIni;
    QString ProgramPath;
    TNodeRecord NodeRecord;
    QString CurLang;
    PictureLanguage pictureLanguage_ = PictureLanguage::Russian;
    unsigned lastDraw_ = 0;
};

} // namespace rb
