#pragma once
// The window's persisted state in "storage.cfg": read into memory once when
// the window is created, decoded at the first show, saved into memory when
// the window closes and written to disk once when the program ends. Keys the
// program does not know are kept and written back unchanged.

#include "ChartFit.h"

#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <span>

namespace rb {

// An INI file held in memory. Section and key names match in any letter case.
class TAppIniStorage {
public:
    static inline const QString kFileName = QStringLiteral("storage.cfg");
    // Larger files are not ours to read: they are treated as missing.
    static constexpr qint64 kMaxFileSize = 1 << 20;

    // Reads the file now; a missing, oversized or unreadable file (not text:
    // NUL bytes or invalid UTF-8) gives an empty storage.
    explicit TAppIniStorage(QString path);
    ~TAppIniStorage();

    TAppIniStorage(const TAppIniStorage&) = delete;
    TAppIniStorage& operator=(const TAppIniStorage&) = delete;

    const QString& FileName() const { return path_; }
    std::optional<QString> ReadString(const QString& section, const QString& key) const;
    bool SectionExists(const QString& section) const;
    void WriteString(const QString& section, const QString& key, const QString& value);

    // Replaces the file with the whole in-memory copy, atomically. A file
    // marked read-only is never written; any failure leaves the old file
    // and is reported only by the result.
    bool Flush() const;

private:
    struct Impl;
    QString path_;
    std::unique_ptr<Impl> impl_;
};

// Stored booleans: "TRUE"/"YES"/"Y" and "FALSE"/"NO"/"N" in any letter
// case, else a decimal integer (non-zero is true); empty is false. Nothing
// for a value that is none of these.
std::optional<bool> parseStoredBool(const QString& value);
QString storedBool(bool value);

struct WindowPlacement {
    enum class Show { Normal, Minimized, Maximized };
    Show show = Show::Normal;
    QRect normal;          // the window's rectangle when neither minimised nor maximised
    int pixelsPerInch = 0; // of the screen when saved
};

// Whether a stored placement may be applied: saved at the current screen
// resolution, with its top-left corner and the point one pixel inside its
// bottom-right corner both on a screen.
bool placementFitsScreens(const WindowPlacement& placement, int currentPixelsPerInch,
                          std::span<const QRect> screens);

// What the window keeps from one run to the next.
struct FormState {
    WindowPlacement placement;
    bool onTop = true;
    QString pushText = QStringLiteral("20");
    FitSettings chartSettings;
    bool resize = false;
};

// What a storage holds for the window: each part only when its key (for the
// picture settings: each setting of its section) is present and readable.
struct RestoredFormState {
    std::optional<WindowPlacement> placement;
    std::optional<bool> onTop;
    std::optional<QString> pushText;
    std::optional<bool> center;
    std::optional<bool> proportional;
    std::optional<bool> stretch;
    std::optional<bool> resize;
};

RestoredFormState readFormState(const TAppIniStorage& storage);
void writeFormState(TAppIniStorage& storage, const FormState& state);

} // namespace rb
