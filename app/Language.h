// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>

#include <optional>

class QSettings;

namespace app {

// The languages the workbench speaks. Its own texts are written in Chinese;
// English is the translation in translations/kovalin_en.ts.
enum class UiLanguage {
    Chinese,
    English,
};

// Chinese for a Chinese locale, English for every other (the C locale too).
UiLanguage LanguageOfLocale(const QLocale &locale);

// The language the user chose in the About box, if any.
std::optional<UiLanguage> ChosenLanguage(const QSettings &settings);
void SetChosenLanguage(QSettings &settings, UiLanguage language);

// The language to start in: the user's choice, else the locale's.
UiLanguage StartLanguage(const QSettings &settings, const QLocale &locale = QLocale::system());

// Installs the translations of the language into the application: the
// workbench's own (none for Chinese, the language its texts are written in)
// and Qt's, so that Qt's dialogs and standard buttons speak it too. The ones
// installed by an earlier call are removed first. Widgets made afterwards
// show the language; false when a translation it needs could not be loaded.
bool UseLanguage(UiLanguage language, const QLocale &locale = QLocale::system());

} // namespace app
