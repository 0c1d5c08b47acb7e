// SPDX-License-Identifier: MIT
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

// What the program remembers for each user between runs: the window's
// geometry and state, its splitters and grid columns, the export folder, the
// functions described last, the language of the interface. One INI file in
// the user's configuration folder, ~/.config/Kovalin/Kovalin.conf: on Linux
// the file QSettings() names in the program (organization and application
// "Kovalin"), so both reach the same keys; a test program, which names
// neither, reaches the same file here all the same. Tests give every program
// a home of its own, so it starts empty there.
//
// Every setting goes through this class on every platform. What older
// versions kept elsewhere (the chosen language in QSettings()' own place, on
// Windows the registry; window and columns in ~/.config/kovalin/kovalin.conf)
// is taken into the file the first time it is opened, so no choice is lost.
namespace store {

class UserSettings final : public QSettings
{
public:
    UserSettings();
    static QString path();
};

// Copies into `settings` every key of `older` it does not hold yet (what
// `settings` holds wins); the older place is left as it is, for an older
// version still run beside this one. Returns the keys copied.
int TakeOlderSettings(QSettings &settings, const QSettings &older);

// The keys, one place for every unit that keeps something.
namespace settings {
inline const QString WindowGeometry = QStringLiteral("window/geometry");
inline const QString WindowState = QStringLiteral("window/state");
inline const QString SplitterPrefix = QStringLiteral("splitters/"); // + the splitter's objectName
inline const QString ColumnsPrefix = QStringLiteral("columns/"); // + the grid's objectName
inline const QString ExportFolder = QStringLiteral("files/exportFolder");
inline const QString RecentFunctions = QStringLiteral("functions/recent");
inline const QString Language
    = QStringLiteral("ui/language"); // a locale name ("en", "zh_CN"); empty: the system's
// Set once the older places have been read, so that they are read once.
inline const QString OlderPlacesRead = QStringLiteral("settings/olderPlacesRead");
} // namespace settings

// Sets the key where what it holds differs from value (a list of numbers
// compared with the list of texts the file reads back): QSettings writes its
// whole file, and waits for the disk, once any value was set, so what is kept
// as it was costs nothing.
void KeepSetting(QSettings &settings, const QString &key, const QVariant &value);

// The functions described last, newest first, at most RecentFunctionLimit.
inline constexpr int RecentFunctionLimit = 20;
QStringList RecentFunctions();
// Puts the name first (once) and keeps the newest RecentFunctionLimit; returns the list.
QStringList RememberFunction(const QString &name);

// The folder that file dialogs for exports and saved logs start in: the one
// last written to, else the home folder.
QString ExportFolder();
void RememberExportFolder(const QString &writtenFile);

} // namespace store
