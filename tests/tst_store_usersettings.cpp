// SPDX-License-Identifier: MIT
// The user's settings file takes, once, what older versions kept elsewhere:
// the lower-case INI file (window, columns) and QSettings()' own place (the
// chosen language; the registry on Windows, which an INI file stands for here).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "store/UserSettings.h"
#include "support/TestMain.h"

namespace {

QString LowerCaseFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/kovalin/kovalin.conf");
}

} // namespace

class TestStoreUserSettings final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        QFile::remove(store::UserSettings::path());
        QFile::remove(LowerCaseFile());
    }

    // Window, columns, language and recent functions of an older version come
    // along, of every type they were kept as.
    void takesTheOlderFile()
    {
        const QByteArray geometry("\x01\xd9\xd0\xcb\x00\x03\x00\x00", 8);
        const QStringList recent { QStringLiteral("BAPI_USER_GET_DETAIL"), QStringLiteral("RFC_PING") };
        {
            QSettings older(LowerCaseFile(), QSettings::IniFormat);
            older.setValue(store::settings::WindowGeometry, geometry);
            older.setValue(
                store::settings::ColumnsPrefix + QStringLiteral("DBGrid_imp"), QList<QVariant> { 120, 80 });
            older.setValue(store::settings::Language, QStringLiteral("zh"));
            older.setValue(store::settings::RecentFunctions, recent);
        }
        const store::UserSettings settings;
        QCOMPARE(settings.value(store::settings::WindowGeometry).toByteArray(), geometry);
        QCOMPARE(settings.value(store::settings::ColumnsPrefix + QStringLiteral("DBGrid_imp")).toList(),
            (QList<QVariant> { 120, 80 }));
        QCOMPARE(settings.value(store::settings::Language).toString(), QStringLiteral("zh"));
        QCOMPARE(store::RecentFunctions(), recent);
        QVERIFY(QFile::exists(LowerCaseFile())); // left for an older version
    }

    // Read once: what the user changes afterwards is not undone by the older
    // file, nor is what an older version writes there later taken.
    void readsTheOlderFileOnce()
    {
        {
            QSettings older(LowerCaseFile(), QSettings::IniFormat);
            older.setValue(store::settings::ExportFolder, QDir::homePath());
        }
        store::UserSettings().remove(store::settings::ExportFolder);
        {
            QSettings older(LowerCaseFile(), QSettings::IniFormat);
            older.setValue(store::settings::Language, QStringLiteral("en"));
        }
        const store::UserSettings settings;
        QVERIFY(!settings.contains(store::settings::ExportFolder));
        QVERIFY(!settings.contains(store::settings::Language));
    }

    // What the file holds wins over the older place; the rest is added.
    void keepsItsOwnValues()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QSettings older(folder.filePath(QStringLiteral("registry.ini")), QSettings::IniFormat);
        older.setValue(store::settings::Language, QStringLiteral("zh"));
        older.setValue(store::settings::WindowState, QByteArray("state"));
        store::UserSettings settings;
        settings.setValue(store::settings::Language, QStringLiteral("en"));
        QCOMPARE(store::TakeOlderSettings(settings, older), 1);
        QCOMPARE(settings.value(store::settings::Language).toString(), QStringLiteral("en"));
        QCOMPARE(settings.value(store::settings::WindowState).toByteArray(), QByteArray("state"));
        QCOMPARE(store::TakeOlderSettings(settings, older), 0);
    }
};

KOVALIN_TEST_MAIN(TestStoreUserSettings, QCoreApplication)
#include "tst_store_usersettings.moc"
