// SPDX-License-Identifier: MIT
// The workbench caption and CurrentProfile after every save and delete in the
// real profile dialog, with real boxes: the caption never names a profile that
// is no longer the default, and logons then have no profile to use.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/Program.h"
#include "app/UnitMain.h"
#include "dialogs/UnitConfig.h"
#include "store/PasswordProtection.h"
#include "store/Session.h"
#include "support/ModalBoxes.h"
#include "support/TestDatabase.h"
#include "support/WindowActivation.h"

namespace {
const QString NoDefault = QStringLiteral("Kovalin [ 尚未配置默认服务器 ]");
}

class TestAppCaption final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(m_configHome.isValid());
        qputenv("XDG_CONFIG_HOME", m_configHome.path().toLocal8Bit());
        // The wait after saving a default is recorded, not slept.
        m_session.session().setSleeper([this](int milliseconds) { m_sleeps << milliseconds; });
    }

    void captionFollowsEverySaveAndDelete()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        db.addProfile(QStringLiteral("DEV"), QStringLiteral("dev.example.com"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("DEVELOPER"), store::ProtectPassword(QStringLiteral("a")),
            true);
        db.addProfile(QStringLiteral("QAS"), QStringLiteral("qas.example.com"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("DEVELOPER"), store::ProtectPassword(QStringLiteral("b")),
            false);
        ModalBoxes boxes;
        const auto workbench = app::StartWorkbench(db.folder());
        QCOMPARE(workbench->windowTitle(), QStringLiteral("Kovalin [DEV ][ dev.example.com ] "));
        QCOMPARE(workbench->CurrentProfile(), QStringLiteral("DEV"));

        QVERIFY(ActivateWindow(*workbench));
        workbench->ToolButton_cfgClick();
        TFormConfig *config = workbench->FormConfig();
        QVERIFY(config);
        QVERIFY(QTest::qWaitForWindowActive(config));
        auto child = [config](const char *name) { return config->findChild<QWidget *>(QLatin1String(name)); };
        auto click = [&](const char *name) {
            QWidget *button = child(name);
            QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
            QTest::mouseClick(button, Qt::LeftButton);
        };
        auto *list = config->findChild<QListWidget *>(QStringLiteral("ListBox_cfg"));
        auto *defaultBox = config->findChild<QCheckBox *>(QStringLiteral("CheckBox_default"));
        QCOMPARE(
            config->findChild<QLineEdit *>(QStringLiteral("Edit_depict"))->text(), QStringLiteral("DEV"));

        // The only default loses its mark: no default remains, and the
        // caption and CurrentProfile say so at once.
        click("Button_edit");
        defaultBox->setChecked(false);
        click("Button_save");
        QCOMPARE(boxes.texts(), QStringList { "参数修改成功." });
        QCOMPARE(workbench->windowTitle(), NoDefault);
        QCOMPARE(workbench->CurrentProfile(), QString());
        QVERIFY(m_sleeps.isEmpty());

        // The former default is deleted; the caption still tells the truth.
        QVERIFY(QTest::qWaitForWindowActive(config));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        click("Button_del");
        QCOMPARE(boxes.texts().mid(1), (QStringList { "确定删除[DEV]连接参数吗?", "参数删除成功." }));
        QCOMPARE(workbench->windowTitle(), NoDefault);
        QCOMPARE(workbench->CurrentProfile(), QString());

        // QAS becomes the default, after the wait.
        QVERIFY(QTest::qWaitForWindowActive(config));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        click("Button_edit");
        defaultBox->setChecked(true);
        click("Button_save");
        QCOMPARE(boxes.texts().last(), QStringLiteral("参数修改成功."));
        QCOMPARE(m_sleeps, QList<int> { 6000 });
        QCOMPARE(workbench->windowTitle(), QStringLiteral("Kovalin [QAS ][ qas.example.com ] "));
        QCOMPARE(workbench->CurrentProfile(), QStringLiteral("QAS"));

        // Unmarked elsewhere meanwhile: the next save in the dialog, of
        // another profile, finds no default.
        db.exec(QStringLiteral("update sapconfig set decheck = ''"));
        QVERIFY(QTest::qWaitForWindowActive(config));
        click("Button_add");
        config->findChild<QLineEdit *>(QStringLiteral("Edit_depict"))->setText(QStringLiteral("PRD"));
        click("Button_save");
        QCOMPARE(boxes.texts().last(), QStringLiteral("参数添加成功."));
        QCOMPARE(workbench->windowTitle(), NoDefault);
        QCOMPARE(workbench->CurrentProfile(), QString());
        QVERIFY(boxes.idle());
        config->close();
    }

private:
    QTemporaryDir m_configHome;
    QList<int> m_sleeps;
    store::FreshSession m_session; // the program's run, with the sleeper above
};

QTEST_MAIN(TestAppCaption)
#include "tst_app_caption.moc"
