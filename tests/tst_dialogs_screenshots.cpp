// SPDX-License-Identifier: MIT
// Renders the three dialogs with sample data. With KOVALIN_SCREENSHOT_DIR set
// to a folder, saves them there as config.png, funclist.png and savefunc.png
// (run under a real display server, e.g. xvfb-run, for the desktop's look).
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "dialogs/UnitConfig.h"
#include "dialogs/UnitRFCFuncList.h"
#include "dialogs/UnitSaveRFC.h"
#include "store/PasswordProtection.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "support/TestWorkbench.h"
#include "support/WindowActivation.h"

// Shows one dialog per data row over a sample database, grabs it as an image and checks that
// something was drawn. init() builds the database, then the workbench on its connection string,
// then the notices; dialogs() creates the form after that, and cleanup() takes the three down in
// reverse. Without a target folder in the environment the test ends after the image checks, so
// ordinary runs write no picture.
class TestDialogScreenshots final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dialogs_data();
    void dialogs();

private:
    QTemporaryDir m_configHome;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestWorkbench> m_workbench;
    std::unique_ptr<ScriptedNotices> m_notices;
};

void TestDialogScreenshots::initTestCase()
{
    QVERIFY(m_configHome.isValid());
    // Moves the XDG configuration folder into a temporary one before any form exists, so settings
    // looked up there do not come from, or end up in, the user's own.
    qputenv("XDG_CONFIG_HOME", m_configHome.path().toLocal8Bit());
}

void TestDialogScreenshots::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_db->addProfile(QStringLiteral("开发系统 DEV"), QStringLiteral("dev.example.com"), QStringLiteral("00"),
        QStringLiteral("100"), QStringLiteral("DEVELOPER"),
        store::ProtectPassword(QStringLiteral("Down1oad")), true, QStringLiteral("DEV"));
    m_db->addProfile(QStringLiteral("质量系统 QAS"), QStringLiteral("qas.example.com"), QStringLiteral("01"),
        QStringLiteral("200"), QStringLiteral("TESTER"), store::ProtectPassword(QStringLiteral("x")), false,
        QStringLiteral("QAS"));
    m_db->addProfile(QStringLiteral("生产系统 PRD"), QStringLiteral("prd.example.com"), QStringLiteral("02"),
        QStringLiteral("300"), QStringLiteral("VIEWER"), store::ProtectPassword(QStringLiteral("y")), false,
        QStringLiteral("PRD"));
    const QList<QPair<QString, QString>> functions { { QStringLiteral("RFC_PING"),
                                                         QStringLiteral("连接测试") },
        { QStringLiteral("STFC_CONNECTION"), QStringLiteral("回显文本") },
        { QStringLiteral("RFC_READ_TABLE"), QStringLiteral("读取数据字典表") },
        { QStringLiteral("BAPI_COMPANYCODE_GETLIST"), QStringLiteral("公司代码列表") } };
    for (const auto &[name, info] : functions)
        m_db->exec(QStringLiteral("insert into FUNCLIST (FUNCNAME, FUNCINFO) values (?, ?)"), { name, info });
    // The forms are constructed without arguments, so the workbench they draw from has to exist
    // before dialogs() creates one.
    m_workbench = std::make_unique<TestWorkbench>(m_db->connectionString());
    m_workbench->setCurrentProfile(QStringLiteral("开发系统 DEV"));
    m_workbench->Edit_frcname().setText(QStringLiteral("STFC_CONNECTION"));
    m_notices = std::make_unique<ScriptedNotices>();
}

void TestDialogScreenshots::cleanup()
{
    // Reverse order of creation: the workbench was built on the database's connection string, so
    // the database goes last.
    m_notices.reset();
    m_workbench.reset();
    m_db.reset();
}

void TestDialogScreenshots::dialogs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sample"); // a text the dialog shows
    QTest::newRow("profiles") << QStringLiteral("config.png") << QStringLiteral("系统连接参数");
    QTest::newRow("function list") << QStringLiteral("funclist.png") << QStringLiteral("函数描述");
    QTest::newRow("save function") << QStringLiteral("savefunc.png") << QStringLiteral("函数名称");
}

void TestDialogScreenshots::dialogs()
{
    QFETCH(QString, file);
    QFETCH(QString, sample);
    std::unique_ptr<QWidget> form;
    if (file == QLatin1String("config.png"))
        form = std::make_unique<TFormConfig>();
    else if (file == QLatin1String("funclist.png"))
        form = std::make_unique<TFormRFCFuncList>();
    else
        form = std::make_unique<TFormSaverfc>();
    // The save dialog takes its function name on activation; grabbed without it, the picture would
    // lack the name.
    QVERIFY(ActivateWindow(*form));
    // A form without such a field gives null here and is left as it is.
    if (auto *info = form->findChild<QLineEdit *>(QStringLiteral("Edit_info")))
        info->setText(QStringLiteral("回显文本"));
    QVERIFY(m_notices->errors.isEmpty());

    const QImage image = form->grab().toImage();
    QVERIFY(!image.isNull());
    // On a scaled display the grab has more pixels than the form has units: 400 x 300 at a ratio
    // of 2 gives 800 x 600.
    QCOMPARE(image.size(), form->size() * image.devicePixelRatio());
    // Something is drawn: the picture is not one flat colour.
    bool varied = false;
    const QColor corner = image.pixelColor(0, 0);
    // Looks at every third pixel in both directions and stops at the first one that differs from
    // the corner.
    for (int y = 0; y < image.height() && !varied; y += 3) {
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixelColor(x, y) != corner;
    }
    QVERIFY(varied);

    const QString folder = qEnvironmentVariable("KOVALIN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // A picture for people must show the Chinese texts, not empty boxes.
    const QFontMetrics metrics(form->font());
    // Any character of the sample missing from the form's font fails the test before a file is
    // written.
    for (QChar c : sample)
        QVERIFY2(metrics.inFont(c), "no font with Chinese glyphs is installed");
    // mkpath() creates missing parent folders and also succeeds when the folder already exists.
    QVERIFY(QDir().mkpath(folder));
    // The image format follows from the file name's suffix, here .png.
    QVERIFY(image.save(QDir(folder).filePath(file)));
}

KOVALIN_TEST_MAIN(TestDialogScreenshots)
#include "tst_dialogs_screenshots.moc"
