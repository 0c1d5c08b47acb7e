// SPDX-License-Identifier: MIT
// The save-function dialog: the name taken from the workbench on activation,
// one new FUNCLIST row per save, and the description kept between uses.
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "dialogs/SystemColours.h"
#include "dialogs/UnitSaveRFC.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/TestWorkbench.h"

class TestSaveFunction final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void layoutFollowsTheDesign();
    void activationTakesTheWorkbenchName();
    void twoSavesGiveTwoRows();
    void valuesAreStoredLiterally_data();
    void valuesAreStoredLiterally();
    void failedSaveWritesNothing_data();
    void failedSaveWritesNothing();

private:
    QLineEdit *edit(const char *name) const { return m_form->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *saveButton() const { return m_form->findChild<QPushButton *>(QStringLiteral("Button1")); }
    [[nodiscard]] bool activate();
    [[nodiscard]] bool reactivate();
    QList<QVariantList> functions()
    {
        return m_db->rows(QStringLiteral("select FUNCNAME, FUNCINFO from FUNCLIST order by ID"));
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestWorkbench> m_workbench;
    std::unique_ptr<ScriptedNotices> m_notices;
    std::unique_ptr<TFormSaverfc> m_form;
    std::unique_ptr<QWidget> m_other;
};

void TestSaveFunction::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestSaveFunction::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_workbench = std::make_unique<TestWorkbench>(m_db->connectionString());
    m_workbench->Edit_frcname().setText(QStringLiteral("RFC_PING"));
    m_notices = std::make_unique<ScriptedNotices>();
    m_form = std::make_unique<TFormSaverfc>();
    m_other = std::make_unique<QWidget>();
    m_other->resize(200, 100);
}

void TestSaveFunction::cleanup()
{
    m_form.reset();
    m_other.reset();
    m_notices.reset();
    m_workbench.reset();
    m_db.reset();
}

bool TestSaveFunction::activate()
{
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        return false;
    m_form->activateWindow();
    return QTest::qWaitForWindowActive(m_form.get());
}

bool TestSaveFunction::reactivate()
{
    m_other->show();
    m_other->activateWindow();
    return QTest::qWaitForWindowActive(m_other.get()) && activate();
}

void TestSaveFunction::layoutFollowsTheDesign()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("保存"));
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    QVERIFY(edit("Edit_name") && edit("Edit_info") && saveButton());
    QVERIFY(!edit("Edit_name")->isEnabled());
    QCOMPARE(edit("Edit_name")->palette().color(QPalette::Base), dialogs::ScrollBarColour());
    QVERIFY(edit("Edit_info")->isEnabled());
    QCOMPARE(saveButton()->text(), QStringLiteral("保存"));

    QVERIFY(activate());
    // Labelled fields on the left, the tall button on the right.
    auto labelOf = [](QLineEdit *field) {
        for (auto *form : field->parentWidget()->findChildren<QFormLayout *>()) {
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
                return label->text();
        }
        return QString();
    };
    QCOMPARE(labelOf(edit("Edit_name")), QStringLiteral("函数名称"));
    QCOMPARE(labelOf(edit("Edit_info")), QStringLiteral("描述"));
    QVERIFY(saveButton()->geometry().left() > edit("Edit_info")->geometry().right());
    QVERIFY(saveButton()->height() > edit("Edit_name")->height() + edit("Edit_info")->height());

    QPointer<TFormSaverfc> form = m_form.get();
    QVERIFY(form->close());
    QVERIFY(form && form->isHidden());
}

void TestSaveFunction::activationTakesTheWorkbenchName()
{
    QVERIFY(activate());
    QCOMPARE(edit("Edit_name")->text(), QStringLiteral("RFC_PING"));
    // Changed in the workbench while the dialog is open, and back again.
    m_workbench->Edit_frcname().setText(QStringLiteral("  STFC_CONNECTION "));
    QCOMPARE(edit("Edit_name")->text(), QStringLiteral("RFC_PING"));
    QVERIFY(reactivate());
    QCOMPARE(edit("Edit_name")->text(), QStringLiteral("  STFC_CONNECTION "));
    QVERIFY(functions().isEmpty());
}

void TestSaveFunction::twoSavesGiveTwoRows()
{
    QVERIFY(activate());
    edit("Edit_info")->setText(QStringLiteral("连接测试"));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QCOMPARE(m_notices->notices, QStringList { "保存成功." });
    QVERIFY(m_form->isHidden());

    // Shown again, the description of the last save is offered.
    QVERIFY(activate());
    QCOMPARE(edit("Edit_info")->text(), QStringLiteral("连接测试"));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QCOMPARE(m_notices->notices, (QStringList { "保存成功.", "保存成功." }));
    QVERIFY(m_form->isHidden());

    const QVariantList row { QStringLiteral("RFC_PING"), QStringLiteral("连接测试") };
    QCOMPARE(functions(), (QList<QVariantList> { row, row }));
    // Written through the workbench's own query component.
    QCOMPARE(m_workbench->ADOQuery_tmp().connectionString(), m_db->connectionString());
}

void TestSaveFunction::valuesAreStoredLiterally_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("info");
    QTest::newRow("empty description") << QStringLiteral("RFC_PING") << QString();
    QTest::newRow("empty name") << QString() << QStringLiteral("没有名字");
    QTest::newRow("quotes and statements")
        << QStringLiteral("Z_'X\"") << QStringLiteral("'); DROP TABLE FUNCLIST; --");
    QTest::newRow("blanks kept") << QStringLiteral("  RFC_PING  ") << QStringLiteral(" a ");
}

void TestSaveFunction::valuesAreStoredLiterally()
{
    QFETCH(QString, name);
    QFETCH(QString, info);
    m_workbench->Edit_frcname().setText(name);
    QVERIFY(activate());
    edit("Edit_info")->setText(info);
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QCOMPARE(m_notices->notices, QStringList { "保存成功." });
    const auto rows = functions();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(0).toString(), name);
    QCOMPARE(rows[0].value(1).toString(), info);
    // Empty fields are stored as the empty text.
    QVERIFY(!rows[0].value(0).isNull() && !rows[0].value(1).isNull());
}

void TestSaveFunction::failedSaveWritesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no database file") << QStringLiteral("none");
    QTest::newRow("refused by the file") << QStringLiteral("trigger");
}

void TestSaveFunction::failedSaveWritesNothing()
{
    QFETCH(QString, fault);
    if (fault == QLatin1String("none"))
        m_workbench->setDbConnectionString(QString());
    else
        QVERIFY(m_db->exec(QStringLiteral("create trigger refuse before insert on FUNCLIST "
                                          "begin select raise(abort, 'refused'); end")));
    QVERIFY(activate());
    edit("Edit_info")->setText(QStringLiteral("kept"));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QCOMPARE(m_notices->notices, QStringList { "保存失败." });
    QVERIFY(m_notices->errors.isEmpty());
    QVERIFY(m_form->isHidden());
    QVERIFY(functions().isEmpty());
    QCOMPARE(edit("Edit_info")->text(), QStringLiteral("kept"));
}

QTEST_MAIN(TestSaveFunction)
#include "tst_dialogs_savefunc.moc"
