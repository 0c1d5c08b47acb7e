// SPDX-License-Identifier: MIT
#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include <memory>

#include "store/UserSettings.h"

namespace app {

namespace {

const QString ChineseValue = QStringLiteral("zh_CN");
const QString EnglishValue = QStringLiteral("en");
// The translators this unit installed are the application's children by
// this name, so that the next choice finds and replaces them.
const QString TranslatorName = QStringLiteral("kovalin_translator");

bool Install(std::unique_ptr<QTranslator> translator)
{
    translator->setObjectName(TranslatorName);
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    translator.release()->setParent(QCoreApplication::instance());
    return true;
}

void RemoveInstalled()
{
    const auto installed = QCoreApplication::instance()->findChildren<QTranslator *>(
        TranslatorName, Qt::FindDirectChildrenOnly);
    for (QTranslator *translator : installed) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// Qt's own texts (standard buttons, file dialogs) in the locale's form of the
// language, from the translations Qt was installed with.
bool InstallQtTranslation(const QLocale &locale)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return Install(std::move(translator));
}

} // namespace

UiLanguage LanguageOfLocale(const QLocale &locale)
{
    return locale.language() == QLocale::Chinese ? UiLanguage::Chinese : UiLanguage::English;
}

std::optional<UiLanguage> ChosenLanguage(const QSettings &settings)
{
    // A locale name: "zh_CN", "zh", "en"; anything else (or nothing) leaves it to the locale.
    const QString value = settings.value(store::settings::Language).toString();
    if (value.isEmpty())
        return std::nullopt;
    const QLocale::Language named = QLocale(value).language();
    if (named == QLocale::Chinese)
        return UiLanguage::Chinese;
    if (named == QLocale::English)
        return UiLanguage::English;
    return std::nullopt;
}

void SetChosenLanguage(QSettings &settings, UiLanguage language)
{
    settings.setValue(
        store::settings::Language, language == UiLanguage::Chinese ? ChineseValue : EnglishValue);
}

UiLanguage StartLanguage(const QSettings &settings, const QLocale &locale)
{
    return ChosenLanguage(settings).value_or(LanguageOfLocale(locale));
}

bool UseLanguage(UiLanguage language, const QLocale &locale)
{
    RemoveInstalled();
    if (language == UiLanguage::Chinese) {
        // A Chinese locale keeps its own form (zh_TW); a choice made under
        // another locale takes the mainland form the workbench is written in.
        const QLocale chinese = LanguageOfLocale(locale) == UiLanguage::Chinese
            ? locale
            : QLocale(QLocale::Chinese, QLocale::China);
        return InstallQtTranslation(chinese);
    }
    auto own = std::make_unique<QTranslator>();
    if (!own->load(QStringLiteral(":/translations/kovalin_en.qm")))
        return false;
    // Qt's texts are English already.
    return Install(std::move(own));
}

} // namespace app
