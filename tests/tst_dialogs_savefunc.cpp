// SPDX-License-Identifier: MIT
// The save-function dialog: the name taken from the workbench on activation,
// one new FUNCLIST row per save, and the description kept between uses.
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "dialogs/SystemColours.h"
#include "dialogs/UnitSaveRFC.h"
#include "support/DialogFixture.h"
#include "support/ModalBoxes.h"
#include "support/TestMain.h"

// Drives the save-function dialog through a fixture that supplies the form, a workbench, a
// database and a record of the notices shown. A typical test activates the dialog, fills in the
// description, clicks the button, then checks the notices, whether the form is hidden and what
// functions() reads back from FUNCLIST. Activation comes first because that is when the dialog
// copies the function name from the workbench. Qt Test runs init() and cleanup() around every test
// function and data row, so neither rows nor a remembered description pass from one run to the
// next.
class TestSaveFunction final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void layoutFollowsTheDesign();
    void activationTakesTheWorkbenchName();
    void twoSavesGiveTwoRows();
    void reopeningAfterASaveShowsTheCurrentName();
    void valuesAreStoredLiterally_data();
    void valuesAreStoredLiterally();
    void failedSaveWritesNothing_data();
    void failedSaveWritesNothing();

private:
    // Looks a field up by object name and gives null when there is none. The layout test checks
    // for that; the other tests dereference the result directly, so renaming a field in the form
    // would crash them.
    QLineEdit *edit(const char *name) const { return f->form->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *saveButton() const { return f->form->findChild<QPushButton *>(QStringLiteral("Button1")); }
    [[nodiscard]] bool activate() { return f->activate(); }
    [[nodiscard]] bool reactivate() { return f->reactivate(); }
    QList<QVariantList> functions()
    {
        // Ordering by ID gives the rows in the order they were saved, which the tests rely on when
        // they index the result.
        return f->db.rows(QStringLiteral("select FUNCNAME, FUNCINFO from FUNCLIST order by ID"));
    }

    // Set between init() and cleanup() only; the helpers above dereference it without a check.
    std::unique_ptr<DialogFixture<TFormSaverfc>> f;
};

void TestSaveFunction::init()
{
    // The text becomes the workbench's starting function name, which several tests expect without
    // setting it themselves.
    f = std::make_unique<DialogFixture<TFormSaverfc>>(QStringLiteral("RFC_PING"));
    QVERIFY(f->db.isValid());
}

void TestSaveFunction::cleanup()
{
    f.reset();
}

void TestSaveFunction::layoutFollowsTheDesign()
{
    QCOMPARE(f->form->windowTitle(), QStringLiteral("保存"));
    const Qt::WindowFlags flags = f->form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    QVERIFY(edit("Edit_name") && edit("Edit_info") && saveButton());
    // The name comes from the workbench and cannot be typed here, so the field is disabled and
    // drawn in the scroll bar colour; only the description accepts input.
    QVERIFY(!edit("Edit_name")->isEnabled());
    QCOMPARE(edit("Edit_name")->palette().color(QPalette::Base), dialogs::ScrollBarColour());
    QVERIFY(edit("Edit_info")->isEnabled());
    QCOMPARE(saveButton()->text(), QStringLiteral("保存"));

    // Layouts place their children when the form is shown, so the geometry checks further down
    // need the activation first.
    QVERIFY(activate());
    // Labelled fields on the left, the tall button on the right.
    auto labelOf = [](QLineEdit *field) {
        // labelForField() returns null for a layout that does not hold the field, so every form
        // layout below the parent is tried. If no label is found the empty text makes the
        // comparison fail instead of crashing.
        for (auto *form : field->parentWidget()->findChildren<QFormLayout *>()) {
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
                return label->text();
        }
        return QString();
    };
    QCOMPARE(labelOf(edit("Edit_name")), QStringLiteral("函数名称"));
    QCOMPARE(labelOf(edit("Edit_info")), QStringLiteral("描述"));
    // QRect::right() is left + width - 1: a field at x 80 and 200 wide ends at 279, so the button
    // has to start at 280 or later.
    QVERIFY(saveButton()->geometry().left() > edit("Edit_info")->geometry().right());
    QVERIFY(saveButton()->height() > edit("Edit_name")->height() + edit("Edit_info")->height());

    // QPointer turns null when its object is destroyed, so isHidden() below is asked only of a
    // living form.
    QPointer<TFormSaverfc> form = f->form.get();
    QVERIFY(form->close());
    QVERIFY(form && form->isHidden());
}

void TestSaveFunction::activationTakesTheWorkbenchName()
{
    QVERIFY(activate());
    QCOMPARE(edit("Edit_name")->text(), QStringLiteral("RFC_PING"));
    // Changed in the workbench while the dialog is open, and back again.
    f->workbench.Edit_frcname().setText(QStringLiteral("  STFC_CONNECTION "));
    // The name was copied at activation; editing the workbench does not reach the open dialog
    // until it is activated again.
    QCOMPARE(edit("Edit_name")->text(), QStringLiteral("RFC_PING"));
    QVERIFY(reactivate());
    // Leading and trailing blanks come over untrimmed.
    QCOMPARE(edit("Edit_name")->text(), QStringLiteral("  STFC_CONNECTION "));
    // Activating, even twice, writes no row; only the button does.
    QVERIFY(functions().isEmpty());
}

void TestSaveFunction::twoSavesGiveTwoRows()
{
    QVERIFY(activate());
    edit("Edit_info")->setText(QStringLiteral("连接测试"));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QCOMPARE(f->notices.notices, QStringList { "保存成功." });
    QVERIFY(f->form->isHidden());

    // Shown again, the description of the last save is offered.
    QVERIFY(activate());
    QCOMPARE(edit("Edit_info")->text(), QStringLiteral("连接测试"));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    // The list grows over the whole test, so the first save's notice is still in it.
    QCOMPARE(f->notices.notices, (QStringList { "保存成功.", "保存成功." }));
    QVERIFY(f->form->isHidden());

    // Both saves had the same name and description and still give two rows: a save inserts and
    // does not replace a row of that name.
    const QVariantList row { QStringLiteral("RFC_PING"), QStringLiteral("连接测试") };
    QCOMPARE(functions(), (QList<QVariantList> { row, row }));
    // Written through the workbench's own query component.
    QCOMPARE(f->workbench.ADOQuery_tmp().connectionString(), f->db.connectionString());
}

void TestSaveFunction::reopeningAfterASaveShowsTheCurrentName()
{
    // Real boxes: the notice takes the focus from the dialog, which closes
    // right after it.
    ModalBoxes boxes;
    f->workbench.Edit_frcname().setText(QStringLiteral("STFC_CONNECTION"));
    QVERIFY(activate());
    QCOMPARE(edit("Edit_name")->text(), QStringLiteral("STFC_CONNECTION"));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList { "保存成功." });
    QCOMPARE(boxes.boxes.first().caption, QStringLiteral("提示"));
    QVERIFY(f->form->isHidden());

    // Another function is described in the workbench, then "Save RFC" again.
    QVERIFY(ActivateWindow(f->other));
    f->workbench.Edit_frcname().setText(QStringLiteral("STFC_STRUCTURE"));
    QVERIFY(activate());
    QCOMPARE(edit("Edit_name")->text(), QStringLiteral("STFC_STRUCTURE"));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QCOMPARE(boxes.texts(), (QStringList { "保存成功.", "保存成功." }));

    // Raised again by its button while still open: the name follows as well.
    f->workbench.Edit_frcname().setText(QStringLiteral("RFC_PING"));
    QVERIFY(activate());
    // The dialog is still open here. Another window has to take the activation first, or the next
    // activate() would bring no change of active window and so no new name.
    QVERIFY(ActivateWindow(f->other));
    f->workbench.Edit_frcname().setText(QStringLiteral("BAPI_USER_GET_DETAIL"));
    QVERIFY(activate());
    QCOMPARE(edit("Edit_name")->text(), QStringLiteral("BAPI_USER_GET_DETAIL"));

    const auto rows = functions();
    // Four names were shown but the button was clicked twice, so two rows exist.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value(0).toString(), QStringLiteral("STFC_CONNECTION"));
    QCOMPARE(rows[1].value(0).toString(), QStringLiteral("STFC_STRUCTURE"));
    QVERIFY(boxes.idle());
}

void TestSaveFunction::valuesAreStoredLiterally_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("info");
    QTest::newRow("empty description") << QStringLiteral("RFC_PING") << QString();
    QTest::newRow("empty name") << QString() << QStringLiteral("没有名字");
    // The quotes would end a string literal if the text were pasted into the SQL statement; the
    // row passes only when both values arrive as plain data.
    QTest::newRow("quotes and statements")
        << QStringLiteral("Z_'X\"") << QStringLiteral("'); DROP TABLE FUNCLIST; --");
    QTest::newRow("blanks kept") << QStringLiteral("  RFC_PING  ") << QStringLiteral(" a ");
}

void TestSaveFunction::valuesAreStoredLiterally()
{
    QFETCH(QString, name);
    QFETCH(QString, info);
    f->workbench.Edit_frcname().setText(name);
    QVERIFY(activate());
    edit("Edit_info")->setText(info);
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QCOMPARE(f->notices.notices, QStringList { "保存成功." });
    const auto rows = functions();
    QCOMPARE(rows.size(), 1);
    // QString compares null and empty text as equal, so these two checks cannot tell NULL from an
    // empty text; the isNull() check below does that.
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
    // Two different failures: with "none" the workbench has no connection string to open, with
    // "trigger" the connection works but SQLite aborts the insert.
    if (fault == QLatin1String("none"))
        f->workbench.setDbConnectionString(QString());
    else
        QVERIFY(f->db.exec(QStringLiteral("create trigger refuse before insert on FUNCLIST "
                                          "begin select raise(abort, 'refused'); end")));
    QVERIFY(activate());
    edit("Edit_info")->setText(QStringLiteral("kept"));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QCOMPARE(f->notices.notices, QStringList { "保存失败." });
    // A failed save is reported as an ordinary notice, not as an error.
    QVERIFY(f->notices.errors.isEmpty());
    // The dialog closes after a failed save just as after a successful one.
    QVERIFY(f->form->isHidden());
    // Reads through the fixture's own database, so it also works when the workbench's connection
    // string is empty.
    QVERIFY(functions().isEmpty());
    // The typed description survives the failure and is there for another try.
    QCOMPARE(edit("Edit_info")->text(), QStringLiteral("kept"));
}

KOVALIN_TEST_MAIN(TestSaveFunction)
#include "tst_dialogs_savefunc.moc"
