// SPDX-License-Identifier: MIT
// The profile dialog: layout, browse and edit states, listing and showing,
// adding, changing, deleting, "关闭", re-activation and the connection test.
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "dialogs/SystemColours.h"
#include "support/ModalBoxes.h"
#include "support/SapSimProcess.h"
#include "support/TestMain.h"
#include "tst_dialogs_configfixture.h"

namespace {
// The seven fields a user can fill in, by object name; loops over them check enabling, background
// and emptiness in one go. Edit_id is not among them because it stays hidden, so the tests look at
// it separately.
const char *const VisibleFields[]
    = { "Edit_system", "Edit_client", "Edit_app", "Edit_sysnum", "Edit_user", "Edit_pwd", "Edit_depict" };
// The field background expected while browsing. In the edit state the tests expect white instead.
const QColor Silver(192, 192, 192);
}

class TestConfigDialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // --- layout and states ---
    void layoutFollowsTheDesign();
    void startsInTheBrowseState();
    void addAndEditSwitchToTheEditState();
    void closingOnlyHides();

    // --- listing and showing ---
    void activationShowsTheDefaultAndTheList();
    void activationWithoutDefaultSelectsNothing();
    void equalDescriptionsSelectTheRowShown_data();
    void equalDescriptionsSelectTheRowShown();
    void listClickShowsTheProfile();

    // --- adding and changing ---
    void addAppendsTheProfile();
    void addWithNothingSelectedKeepsTheSavedValues();
    void duplicateDescriptionOnAdd_data();
    void duplicateDescriptionOnAdd();
    void changeUpdatesTheRowByItsId();
    void changeChecksTheDescription_data();
    void changeChecksTheDescription();
    void closeRestoresTheStoredValues();
    void reactivationWhileBrowsingRereads();
    void typingSurvivesWindowSwitches_data();
    void typingSurvivesWindowSwitches();

    // --- empty description ---
    void emptyDescriptionDoesNothing_data();
    void emptyDescriptionDoesNothing();

    // --- deleting ---
    void deletingTheDefaultIsRefused();
    void deleteAsksFirst_data();
    void deleteAsksFirst();

    // --- connection test ---
    void connectionTest_data();
    void connectionTest();

private:
    // One folder for the whole run. Being declared before the fixture, it is also destroyed after
    // it.
    QTemporaryDir m_configHome;
    // Set by init and emptied by cleanup, so it is null outside a running test, initTestCase
    // included.
    std::unique_ptr<ConfigFixture> f;
};

// Qt Test calls this once before the first init, so the environment variable is in place before
// any fixture is built.
void TestConfigDialog::initTestCase()
{
    // When this check fails, the function returns before the variable is set, and Qt Test runs
    // none of the test functions.
    QVERIFY(m_configHome.isValid());
    // The password key lives in the user's config folder: a private one here.
    qputenv("XDG_CONFIG_HOME", m_configHome.path().toLocal8Bit());
}

void TestConfigDialog::init()
{
    // A new fixture for each test and each data row: profiles, notices and counters start afresh,
    // which is why the tests can compare exact counts.
    f = std::make_unique<ConfigFixture>();
    QVERIFY(f->db.isValid());
}

void TestConfigDialog::cleanup()
{
    // Dropping the fixture here keeps two from existing at once. Without it, the assignment in
    // init would build the new one before destroying the old one.
    f.reset();
}

// --- layout and states -------------------------------------------------------

void TestConfigDialog::layoutFollowsTheDesign()
{
    // This test does not activate the dialog itself; it looks at titles, parents and layouts,
    // which do not depend on a profile being shown.
    QCOMPARE(f->form->windowTitle(), QStringLiteral("Config"));
    const Qt::WindowFlags flags = f->form->windowFlags();
    QVERIFY(flags.testFlag(Qt::Window));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // Object name and visible caption of each button. The other tests find the buttons by these
    // names, so renaming one breaks them as well.
    const QList<QPair<const char *, QString>> buttons { { "Button_add", QStringLiteral("添加") },
        { "Button_del", QStringLiteral("删除") }, { "Button_edit", QStringLiteral("修改") },
        { "Button_close", QStringLiteral("关闭") }, { "Button_save", QStringLiteral("保存") },
        { "Button_test", QStringLiteral("连接测试") } };
    for (const auto &[name, caption] : buttons)
        QCOMPARE(f->child<QPushButton>(name)->text(), caption);
    QCOMPARE(f->defaultBox()->text(), QStringLiteral("默认连接"));
    // The lookup goes by type and by name, and gives null, hence a failure, when either differs.
    QVERIFY(f->form->findChild<platform::AdoQuery *>(QStringLiteral("ADOQuery_cfg")));

    // Each field sits in its group, in this order, under its label.
    const QList<QPair<QString, QList<QPair<const char *, QString>>>> groups {
        { QStringLiteral("系统连接参数"),
            { { "Edit_depict", QStringLiteral("描述") }, { "Edit_app", QStringLiteral("应用服务器") },
                { "Edit_system", QStringLiteral("实例编号") },
                { "Edit_sysnum", QStringLiteral("系统编号") } } },
        { QStringLiteral("系统登陆参数"),
            { { "Edit_client", QStringLiteral("客户端") }, { "Edit_user", QStringLiteral("用户") },
                { "Edit_pwd", QStringLiteral("密码") } } }
    };
    // The first field of each group leads to the group box through its parent widget, and from
    // there to the form layout, so the groups need no object names of their own.
    for (const auto &[title, rows] : groups) {
        // The cast gives null when the parent is some other kind of widget; the check below stops
        // the test before the pointer is used.
        auto *group = qobject_cast<QGroupBox *>(f->field(rows.first().first)->parentWidget());
        QVERIFY(group);
        QCOMPARE(group->title(), title);
        auto *form = qobject_cast<QFormLayout *>(group->layout());
        QVERIFY(form);
        // An extra row fails here, which the loop below would not notice. The cast is needed
        // because QCOMPARE wants the same type on both sides and rowCount returns int.
        QCOMPARE(form->rowCount(), int(rows.size()));
        for (int row = 0; row < rows.size(); ++row) {
            // Position counts, not just membership: in the first group row 0 must hold Edit_depict
            // and row 3 Edit_sysnum.
            QCOMPARE(form->itemAt(row, QFormLayout::FieldRole)->widget(), f->field(rows[row].first));
            auto *label = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget());
            QVERIFY(label);
            QCOMPARE(label->text(), rows[row].second);
        }
    }
    // Edit_id belongs to the first group but is never shown.
    QCOMPARE(f->field("Edit_id")->parentWidget()->objectName(),
        f->field("Edit_depict")->parentWidget()->objectName());

    // The password shows one "*" per character.
    QLineEdit *password = f->field("Edit_pwd");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // Three Latin letters and one Chinese character make four characters, so four asterisks are
    // expected. A mask counting UTF-8 bytes would show six.
    password->setText(QStringLiteral("abc密"));
    QCOMPARE(password->displayText(), QStringLiteral("****"));
}

void TestConfigDialog::startsInTheBrowseState()
{
    // The database has had no profile added by this test, so the browse state must come up even
    // with nothing to show.
    QVERIFY(f->activate());
    for (const char *name : VisibleFields) {
        QVERIFY2(!f->field(name)->isEnabled(), name);
        QCOMPARE(f->field(name)->palette().color(QPalette::Base), Silver);
        // The shown values stay readable on the grey.
        QCOMPARE(
            f->field(name)->palette().color(QPalette::Disabled, QPalette::Text), dialogs::GrayTextColour());
    }
    QVERIFY(!f->defaultBox()->isEnabled());
    // isVisible is also false when the whole window is hidden. The checks below, which demand
    // visible buttons and a visible list, rule that out.
    QVERIFY(!f->child("Button_save")->isVisible());
    QVERIFY(!f->child("Button_close")->isVisible());
    for (const char *name : { "Button_add", "Button_del", "Button_edit", "ListBox_cfg" })
        QVERIFY2(f->child(name)->isEnabled() && f->child(name)->isVisible(), name);
    // The connection test is offered in both states, so this button is checked apart from those
    // that switch with the state.
    QVERIFY(f->child("Button_test")->isVisible() && f->child("Button_test")->isEnabled());
    QVERIFY(!f->field("Edit_id")->isVisible());
    // The mode is empty while browsing, "A" while adding and "E" while changing. QString treats
    // null and empty as equal, so this comparison accepts either.
    QCOMPARE(f->form->EditMode(), QString());
}

void TestConfigDialog::addAndEditSwitchToTheEditState()
{
    // DEV is stored as the default and shown first, so that empty fields and a cleared tick after
    // "添加" prove that the button cleared them.
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());

    QVERIFY(f->click("Button_add"));
    QCOMPARE(f->form->EditMode(), QStringLiteral("A"));
    QCOMPARE(f->form->windowTitle(), QStringLiteral("添加连接参数"));
    for (const char *name : VisibleFields) {
        QVERIFY2(f->field(name)->isEnabled(), name);
        QCOMPARE(f->field(name)->palette().color(QPalette::Base), QColor(Qt::white));
        QVERIFY2(f->field(name)->text().isEmpty(), name);
    }
    QVERIFY(f->field("Edit_id")->text().isEmpty());
    QVERIFY(!f->defaultBox()->isChecked());
    QVERIFY(f->defaultBox()->isEnabled());
    QVERIFY(f->child("Button_save")->isVisible() && f->child("Button_close")->isVisible());
    // While editing, the list and the three buttons are locked, so the selection cannot move away
    // from the profile being edited.
    for (const char *name : { "Button_add", "Button_del", "Button_edit", "ListBox_cfg" })
        QVERIFY2(!f->child(name)->isEnabled(), name);
    QVERIFY(f->child("Button_test")->isVisible() && f->child("Button_test")->isEnabled());
    QVERIFY(!f->field("Edit_id")->isVisible());

    QVERIFY(f->click("Button_close"));
    QCOMPARE(f->form->windowTitle(), QStringLiteral("Config"));
    QCOMPARE(f->form->EditMode(), QString());
    // The list kept its selection during the adding, so leaving the edit state has a profile to
    // show again.
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("DEV"));

    // Unlike adding, changing starts from the values on display: the fields keep their texts, the
    // readable password included, and the default tick stays.
    QVERIFY(f->click("Button_edit"));
    QCOMPARE(f->form->EditMode(), QStringLiteral("E"));
    QCOMPARE(f->form->windowTitle(), QStringLiteral("修改连接参数"));
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("DEV"));
    QCOMPARE(f->field("Edit_pwd")->text(), QStringLiteral("Secret1"));
    QVERIFY(f->defaultBox()->isChecked());
    QVERIFY(f->field("Edit_app")->isEnabled());
    // Entering and leaving the edit states must not raise any notice.
    QVERIFY(f->notices.notices.isEmpty());
}

void TestConfigDialog::closingOnlyHides()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    QVERIFY(f->click("Button_edit"));
    // A QPointer turns null when its object is deleted. That lets the check after close() tell a
    // hidden dialog from a destroyed one, which a plain pointer could not do.
    QPointer<TFormConfig> form = f->form.get();
    QVERIFY(form->close());
    QVERIFY(form);
    QVERIFY(form->isHidden());
    // Shown again, the same instance keeps its state.
    form->show();
    // The save button is hidden while browsing, so seeing it again shows that the edit state
    // outlived the closing.
    QVERIFY(f->child("Button_save")->isVisible());
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("DEV"));
}

// --- listing and showing -----------------------------------------------------

void TestConfigDialog::activationShowsTheDefaultAndTheList()
{
    // The row's id is kept to compare it with Edit_id below, which ties the shown values to this
    // very row.
    const int id = f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    f->addProfile(QStringLiteral("PRD"), QStringLiteral("Other3"), false);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());

    // The outer parentheses keep the preprocessor from taking the commas inside the braces for
    // further macro arguments. Lists with one entry do without them.
    QCOMPARE(f->entries(), (QStringList { "DEV", "QAS", "PRD" }));
    QCOMPARE(f->selectedEntry(), QStringLiteral("DEV"));
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("DEV"));
    // Host, system, number, client and user were not passed to addProfile here; these are the
    // values the fixture fills in by itself.
    QCOMPARE(f->field("Edit_app")->text(), QStringLiteral("sap.example.com"));
    QCOMPARE(f->field("Edit_system")->text(), QStringLiteral("NPL"));
    QCOMPARE(f->field("Edit_sysnum")->text(), QStringLiteral("00"));
    QCOMPARE(f->field("Edit_client")->text(), QStringLiteral("001"));
    QCOMPARE(f->field("Edit_user")->text(), QStringLiteral("DEVELOPER"));
    QCOMPARE(f->field("Edit_pwd")->text(), QStringLiteral("Secret1"));
    QCOMPARE(f->field("Edit_id")->text(), QString::number(id));
    QVERIFY(f->defaultBox()->isChecked());
    QVERIFY(f->notices.notices.isEmpty() && f->notices.errors.isEmpty());
}

void TestConfigDialog::activationWithoutDefaultSelectsNothing()
{
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    QVERIFY(f->activate());
    QCOMPARE(f->entries(), QStringList { "QAS" });
    // There is one entry but no current profile. The dialog must not fall back to the first entry,
    // and the fields must stay empty.
    QVERIFY(f->selectedEntry().isNull());
    for (const char *name : VisibleFields)
        QVERIFY2(f->field(name)->text().isEmpty(), name);
    QVERIFY(!f->defaultBox()->isChecked());
}

void TestConfigDialog::equalDescriptionsSelectTheRowShown_data()
{
    QTest::addColumn<bool>("secondIsDefault");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<QString>("shownPassword");
    QTest::newRow("neither is the default") << false << 0 << QStringLiteral("First");
    QTest::newRow("the second is the default") << true << 2 << QStringLiteral("Second");
}

void TestConfigDialog::equalDescriptionsSelectTheRowShown()
{
    QFETCH(bool, secondIsDefault);
    QFETCH(int, selectedRow);
    QFETCH(QString, shownPassword);
    // Two rows of one description, as older versions could leave them.
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("First"), false);
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), !secondIsDefault);
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Second"), secondIsDefault);
    f->workbench.setCurrentProfile(QStringLiteral("QAS"));
    QVERIFY(f->activate());
    QCOMPARE(f->list()->currentRow(), selectedRow);
    QCOMPARE(f->list()->selectedItems().size(), 1);
    QCOMPARE(f->field("Edit_pwd")->text(), shownPassword);

    // Each entry shows its own row.
    QVERIFY(f->clickEntry(2 - selectedRow));
    QCOMPARE(
        f->field("Edit_pwd")->text(), secondIsDefault ? QStringLiteral("First") : QStringLiteral("Second"));
}

void TestConfigDialog::listClickShowsTheProfile()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    const int id = f->addProfile(
        QStringLiteral("QAS"), QStringLiteral("Other2"), false, QStringLiteral("qas.example.com"));
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    // Entries count from 0, so this clicks QAS, the second one.
    QVERIFY(f->clickEntry(1));
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("QAS"));
    QCOMPARE(f->field("Edit_app")->text(), QStringLiteral("qas.example.com"));
    QCOMPARE(f->field("Edit_pwd")->text(), QStringLiteral("Other2"));
    QCOMPARE(f->field("Edit_id")->text(), QString::number(id));
    // DEV, shown before the click, is the default, so the tick must be taken away when QAS
    // appears.
    QVERIFY(!f->defaultBox()->isChecked());
    QCOMPARE(f->form->windowTitle(), QStringLiteral("Config"));

    // Moving through the list with the keyboard shows the profile as well.
    f->list()->setFocus();
    // Up moves from row 1 to row 0 without a mouse click, so the display has to follow the
    // selection and not just clicks.
    QTest::keyClick(f->list(), Qt::Key_Up);
    QCOMPARE(f->selectedEntry(), QStringLiteral("DEV"));
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("DEV"));
    QVERIFY(f->defaultBox()->isChecked());
}

// --- adding and changing -----------------------------------------------------

void TestConfigDialog::addAppendsTheProfile()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());

    QVERIFY(f->click("Button_add"));
    QVERIFY(f->type("Edit_depict", QStringLiteral("测试系统")));
    QVERIFY(f->type("Edit_app", QStringLiteral("tst.example.com")));
    QVERIFY(f->type("Edit_system", QStringLiteral("TST")));
    QVERIFY(f->type("Edit_sysnum", QStringLiteral("02")));
    QVERIFY(f->type("Edit_client", QStringLiteral("200")));
    QVERIFY(f->type("Edit_user", QStringLiteral("TESTER")));
    QVERIFY(f->type("Edit_pwd", QStringLiteral("Init1234")));
    QVERIFY(f->click("Button_save"));

    QCOMPARE(f->notices.notices, QStringList { "参数添加成功." });
    const auto rows = f->profiles();
    QCOMPARE(rows.size(), 3);
    const QVariantList &added = rows.last();
    // The order of a profile row: 0 to 4 are system, host, system number, client and user, 5 is
    // the protected password, 6 the description and 7 the default mark.
    QCOMPARE(added.mid(0, 5), (QVariantList { "TST", "tst.example.com", "02", "200", "TESTER" }));
    QCOMPARE(added.value(6).toString(), QStringLiteral("测试系统"));
    QCOMPARE(added.value(7).toString(), QString());
    // A null variant also converts to an empty string, so the line above would pass for NULL. This
    // one demands that an empty text was really stored.
    QVERIFY(!added.value(7).isNull());
    // Two checks belong together: the stored text differs from the typed password, and undoing the
    // protection gives it back. The first alone would pass for a ruined value.
    QVERIFY(added.value(5).toString() != QStringLiteral("Init1234"));
    QCOMPARE(store::UnprotectPassword(added.value(5).toString()), QStringLiteral("Init1234"));

    // Appended at the end, the selection stays where it was, and the selected
    // profile is shown again in the browse state.
    QCOMPARE(f->entries(), (QStringList { "DEV", "QAS", "测试系统" }));
    QCOMPARE(f->selectedEntry(), QStringLiteral("DEV"));
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("DEV"));
    QCOMPARE(f->form->EditMode(), QString());
    QCOMPARE(f->form->windowTitle(), QStringLiteral("Config"));
    QVERIFY(!f->child("Button_save")->isVisible());
    // Not the default: no wait, but the workbench re-reads its caption.
    QVERIFY(f->sleeps.isEmpty());
    // One save leads to one refresh, even though the current profile has not changed.
    QCOMPARE(f->workbench.refreshCaptionCalls, 1);
    QCOMPARE(f->defaults(), QStringList { "DEV" });
}

void TestConfigDialog::addWithNothingSelectedKeepsTheSavedValues()
{
    QVERIFY(f->activate());
    QVERIFY(f->click("Button_add"));
    QVERIFY(f->type("Edit_depict", QStringLiteral("NEW")));
    QVERIFY(f->type("Edit_user", QStringLiteral("ME")));
    QVERIFY(f->click("Button_save"));
    QCOMPARE(f->notices.notices, QStringList { "参数添加成功." });
    QCOMPARE(f->entries(), QStringList { "NEW" });
    // With no entry selected there is no profile to show again after the save, so the typed values
    // are expected to stay in the fields.
    QVERIFY(f->selectedEntry().isNull());
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("NEW"));
    QCOMPARE(f->field("Edit_user")->text(), QStringLiteral("ME"));
    // The disabled field shows that the dialog is browsing again, although the texts on display
    // are still the typed ones.
    QVERIFY(!f->field("Edit_user")->isEnabled());
}

void TestConfigDialog::duplicateDescriptionOnAdd_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("refused");
    QTest::newRow("equal") << QStringLiteral("QAS") << true;
    QTest::newRow("equal Chinese") << QStringLiteral("质量系统") << true;
    // The comparison is exact: "qas" and "QAS " with a blank at its end both count as new
    // descriptions next to "QAS".
    QTest::newRow("other letter case") << QStringLiteral("qas") << false;
    QTest::newRow("trailing blank") << QStringLiteral("QAS ") << false;
}

void TestConfigDialog::duplicateDescriptionOnAdd()
{
    QFETCH(QString, description);
    QFETCH(bool, refused);
    // Two profiles are stored beforehand, so a refused save leaves two rows and an accepted one
    // makes three.
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    f->addProfile(QStringLiteral("质量系统"), QStringLiteral("Other3"), false);
    QVERIFY(f->activate());
    QVERIFY(f->click("Button_add"));
    QVERIFY(f->type("Edit_depict", description));
    QVERIFY(f->type("Edit_pwd", QStringLiteral("pw")));
    QVERIFY(f->click("Button_save"));

    if (refused) {
        QCOMPARE(f->notices.notices, QStringList { "连接参数已经存在,请更改描述." });
        QCOMPARE(f->profiles().size(), 2);
        // A refusal keeps the adding state and the typed text, so the user can alter the
        // description and save again without starting over.
        QCOMPARE(f->form->EditMode(), QStringLiteral("A"));
        QCOMPARE(f->form->windowTitle(), QStringLiteral("添加连接参数"));
        QVERIFY(f->child("Button_save")->isVisible());
        QCOMPARE(f->field("Edit_depict")->text(), description);
    } else {
        QCOMPARE(f->notices.notices, QStringList { "参数添加成功." });
        QCOMPARE(f->profiles().size(), 3);
        QCOMPARE(f->profiles().last().value(6).toString(), description);
        QCOMPARE(f->entries().last(), description);
    }
}

void TestConfigDialog::changeUpdatesTheRowByItsId()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    const int id = f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    f->addProfile(QStringLiteral("PRD"), QStringLiteral("Other3"), false);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    QVERIFY(f->clickEntry(1));
    QVERIFY(f->click("Button_edit"));
    QVERIFY(f->type("Edit_depict", QStringLiteral("PRD2")));
    QVERIFY(f->type("Edit_app", QStringLiteral("new.example.com")));
    QVERIFY(f->type("Edit_pwd", QStringLiteral("Changed9")));
    QVERIFY(f->click("Button_save"));

    QCOMPARE(f->notices.notices, QStringList { "参数修改成功." });
    const auto changed = f->db.rows(
        QStringLiteral("select IP, PASSWD, depict, decheck from sapconfig where id = ?"), { id });
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().value(0).toString(), QStringLiteral("new.example.com"));
    QCOMPARE(store::UnprotectPassword(changed.first().value(1).toString()), QStringLiteral("Changed9"));
    QCOMPARE(changed.first().value(2).toString(), QStringLiteral("PRD2"));
    QCOMPARE(f->profiles().size(), 3);

    QCOMPARE(f->entries(), (QStringList { "DEV", "PRD2", "PRD" }));
    QCOMPARE(f->list()->currentRow(), 1);
    QCOMPARE(f->form->EditMode(), QString());
    QCOMPARE(f->defaults(), QStringList { "DEV" });
    QCOMPARE(f->workbench.refreshCaptionCalls, 1);
    QVERIFY(f->sleeps.isEmpty());
}

void TestConfigDialog::changeChecksTheDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("refused");
    QTest::newRow("another profile's") << QStringLiteral("PRD") << true;
    QTest::newRow("its own") << QStringLiteral("QAS") << false;
    QTest::newRow("other letter case") << QStringLiteral("prd") << false;
}

void TestConfigDialog::changeChecksTheDescription()
{
    QFETCH(QString, description);
    QFETCH(bool, refused);
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    const int id = f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    f->addProfile(QStringLiteral("PRD"), QStringLiteral("Other3"), false);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    QVERIFY(f->clickEntry(1));
    QVERIFY(f->click("Button_edit"));
    QVERIFY(f->type("Edit_depict", description));
    QVERIFY(f->type("Edit_app", QStringLiteral("new.example.com")));
    QVERIFY(f->click("Button_save"));

    const auto row = f->db.rows(QStringLiteral("select IP, depict from sapconfig where id = ?"), { id });
    QCOMPARE(row.size(), 1);
    if (refused) {
        QCOMPARE(f->notices.notices, QStringList { "连接参数已经存在,请更改描述." });
        QCOMPARE(row.first().value(0).toString(), QStringLiteral("sap.example.com"));
        QCOMPARE(row.first().value(1).toString(), QStringLiteral("QAS"));
        QCOMPARE(f->form->EditMode(), QStringLiteral("E"));
        QCOMPARE(f->entries(), (QStringList { "DEV", "QAS", "PRD" }));
        return;
    }
    QCOMPARE(f->notices.notices, QStringList { "参数修改成功." });
    QCOMPARE(row.first().value(1).toString(), description);
    QCOMPARE(f->entries(), (QStringList { "DEV", description, "PRD" }));
    QCOMPARE(f->selectedEntry(), description);
}

void TestConfigDialog::closeRestoresTheStoredValues()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    QVERIFY(f->click("Button_edit"));
    QVERIFY(f->type("Edit_app", QStringLiteral("typed.example.com")));
    QVERIFY(f->type("Edit_pwd", QStringLiteral("typed")));
    // The tick is changed along with the texts, because it must come back from the stored profile
    // too.
    QVERIFY(f->tick(false));
    QVERIFY(f->click("Button_close"));

    QCOMPARE(f->field("Edit_app")->text(), QStringLiteral("sap.example.com"));
    QCOMPARE(f->field("Edit_pwd")->text(), QStringLiteral("Secret1"));
    QVERIFY(f->defaultBox()->isChecked());
    QCOMPARE(f->form->EditMode(), QString());
    QCOMPARE(f->form->windowTitle(), QStringLiteral("Config"));
    QVERIFY(!f->field("Edit_app")->isEnabled());
    // Index 1 is the host: the typed one must not have reached the database.
    QCOMPARE(f->profiles().first().value(1).toString(), QStringLiteral("sap.example.com"));
    // The window itself stays open.
    QVERIFY(f->form->isVisible());
}

void TestConfigDialog::reactivationWhileBrowsingRereads()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    // The selection is moved off the default on purpose, so that the return to DEV below can be
    // put down to the re-activation.
    QVERIFY(f->clickEntry(1));
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("QAS"));
    // Meanwhile another profile arrives in the file.
    f->addProfile(QStringLiteral("LATE"), QStringLiteral("Late1"), false);

    QVERIFY(f->reactivate());
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("DEV"));
    QCOMPARE(f->field("Edit_user")->text(), QStringLiteral("DEVELOPER"));
    // LATE was added after the list was filled, so its appearance proves that the entries are read
    // anew from the database.
    QCOMPARE(f->entries(), (QStringList { "DEV", "QAS", "LATE" }));
    QCOMPARE(f->selectedEntry(), QStringLiteral("DEV"));
}

void TestConfigDialog::typingSurvivesWindowSwitches_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("adding") << true;
    QTest::newRow("changing") << false;
}

void TestConfigDialog::typingSurvivesWindowSwitches()
{
    QFETCH(bool, adding);
    // In this test the notices are read from these real boxes and not from the fixture's recorded
    // list, because a box takes the activation from the dialog and gives it back.
    ModalBoxes boxes;
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    if (adding) {
        QVERIFY(f->click("Button_add"));
    } else {
        QVERIFY(f->clickEntry(1));
        QVERIFY(f->click("Button_edit"));
    }
    // Adding needs a description no stored profile has, or the save would be refused. Changing
    // keeps QAS.
    const QString description = adding ? QStringLiteral("NEU 新系统") : QStringLiteral("QAS");
    QVERIFY(f->type("Edit_depict", description));
    QVERIFY(f->type("Edit_app", QStringLiteral("127.0.0.1")));
    // Not a number: the connection test fails at once, without any traffic.
    QVERIFY(f->type("Edit_sysnum", QStringLiteral("0x")));
    QVERIFY(f->type("Edit_user", QStringLiteral("TYPED")));
    // Quotes of both kinds, a blank and Chinese characters: a password that SQL text joined by
    // hand or a narrow encoding would damage.
    QVERIFY(f->type("Edit_pwd", QStringLiteral("p'w\"d 密码")));
    // Title and mode are noted before the switches, so the same comparisons serve both adding and
    // changing.
    const QString title = f->form->windowTitle();
    const QString mode = f->form->EditMode();

    // Over to the workbench and back, twice, and through a real box.
    QVERIFY(f->reactivate());
    QVERIFY(f->reactivate());
    QVERIFY(f->click("Button_test"));
    QCOMPARE(boxes.boxes.size(), 1);
    // The reason follows on from this text, so only its beginning is compared.
    QVERIFY(boxes.texts().first().startsWith(QStringLiteral("sap连接失败.")));
    // The window system hands activation back after the box has closed, not at once, so the test
    // waits for it before switching windows again.
    QVERIFY(QTest::qWaitForWindowActive(f->form.get()));
    QVERIFY(f->reactivate());

    QCOMPARE(f->form->EditMode(), mode);
    QCOMPARE(f->form->windowTitle(), title);
    QCOMPARE(f->field("Edit_depict")->text(), description);
    QCOMPARE(f->field("Edit_user")->text(), QStringLiteral("TYPED"));
    QCOMPARE(f->field("Edit_pwd")->text(), QStringLiteral("p'w\"d 密码"));
    QVERIFY(f->field("Edit_user")->isEnabled());
    // Had the re-activation refilled the list without emptying it, entries would appear twice
    // here.
    QCOMPARE(f->entries(), (QStringList { "DEV", "QAS" }));

    // "保存" writes exactly what was typed, and says so.
    QVERIFY(f->click("Button_save"));
    QCOMPARE(
        boxes.texts().last(), adding ? QStringLiteral("参数添加成功.") : QStringLiteral("参数修改成功."));
    const auto rows = f->profiles();
    QCOMPARE(rows.size(), adding ? 3 : 2);
    // The last row is the saved one either way: the new third row when adding, QAS in the second
    // row when changing.
    const QVariantList &saved = rows.last();
    QCOMPARE(saved.value(1).toString(), QStringLiteral("127.0.0.1"));
    // The system number is stored as typed, although the connection test could not use it. Saving
    // does not check that it is a number.
    QCOMPARE(saved.value(2).toString(), QStringLiteral("0x"));
    QCOMPARE(saved.value(4).toString(), QStringLiteral("TYPED"));
    QCOMPARE(store::UnprotectPassword(saved.value(5).toString()), QStringLiteral("p'w\"d 密码"));
    QCOMPARE(saved.value(6).toString(), description);
    QCOMPARE(f->form->EditMode(), QString());
    QVERIFY(boxes.idle());
    QVERIFY(QTest::qWaitForWindowActive(f->form.get()));

    // Browsing again, a switch of windows shows the default anew.
    QVERIFY(f->reactivate());
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("DEV"));
}

// --- empty description -------------------------------------------------------

void TestConfigDialog::emptyDescriptionDoesNothing_data()
{
    QTest::addColumn<QByteArray>("mode"); // button that enters the state
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QStringList>("notices"); // a save that writes nothing says why
    const QStringList none;
    const QStringList refused { QStringLiteral("描述不能为空.") };
    QTest::newRow("save new") << QByteArray("Button_add") << QByteArray("Button_save") << refused;
    QTest::newRow("save change") << QByteArray("Button_edit") << QByteArray("Button_save") << refused;
    QTest::newRow("test while adding") << QByteArray("Button_add") << QByteArray("Button_test") << none;
    // An empty mode means that no button is pressed first, so the action is tried from the browse
    // state.
    QTest::newRow("test while browsing") << QByteArray() << QByteArray("Button_test") << none;
    QTest::newRow("delete") << QByteArray() << QByteArray("Button_del") << none;
}

void TestConfigDialog::emptyDescriptionDoesNothing()
{
    QFETCH(QByteArray, mode);
    QFETCH(QByteArray, button);
    QFETCH(QStringList, notices);
    // The profile is stored but not made the current one, so nothing is selected and the
    // description is empty even without typing.
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    QVERIFY(f->activate());
    if (!mode.isEmpty()) {
        QVERIFY(f->click(mode.constData()));
        QVERIFY(f->type("Edit_app", QStringLiteral("127.0.0.1")));
        QVERIFY(f->type("Edit_user", QStringLiteral("DEVELOPER")));
        // The other fields are filled in and the description emptied, so a refusal can have no
        // reason but the description.
        QVERIFY(f->type("Edit_depict", QString()));
        QVERIFY(f->tick(true));
    }
    const QString modeBefore = f->form->EditMode();
    const auto rowsBefore = f->profiles();

    QVERIFY(f->click(button.constData()));
    QCOMPARE(f->notices.notices, notices);
    QVERIFY(f->notices.questions.isEmpty());
    QVERIFY(f->notices.errors.isEmpty());
    QCOMPARE(f->profiles(), rowsBefore);
    QCOMPARE(f->form->EditMode(), modeBefore);
    // The save button is visible in exactly those rows that entered an edit state, so the action
    // must not have left it.
    QCOMPARE(f->child("Button_save")->isVisible(), !mode.isEmpty());
    // The default was ticked in the edit rows, yet no wait may happen, since nothing was saved.
    QVERIFY(f->sleeps.isEmpty());
}

// --- deleting ----------------------------------------------------------------

void TestConfigDialog::deletingTheDefaultIsRefused()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    QVERIFY(f->click("Button_del"));
    QCOMPARE(f->notices.notices, QStringList { "默认连接参数不能被删除,请更改默认连接状态." });
    // The refusal comes before the question, so the user is not asked to confirm a delete that
    // cannot be done.
    QVERIFY(f->notices.questions.isEmpty());
    QCOMPARE(f->profiles().size(), 1);
    QCOMPARE(f->entries(), QStringList { "DEV" });
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("DEV"));
}

void TestConfigDialog::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Cancel") << false;
    QTest::newRow("OK") << true;
}

void TestConfigDialog::deleteAsksFirst()
{
    QFETCH(bool, answer);
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->addProfile(QStringLiteral("Q'AS"), QStringLiteral("Other2"), false);
    f->addProfile(QStringLiteral("Q'AS"), QStringLiteral("Other3"), false);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    QVERIFY(f->clickEntry(1));
    f->notices.answers = { answer };
    QVERIFY(f->click("Button_del"));
    QCOMPARE(f->notices.questions, QStringList { "确定删除[Q'AS]连接参数吗?" });

    if (!answer) {
        QVERIFY(f->notices.notices.isEmpty());
        QCOMPARE(f->profiles().size(), 3);
        QCOMPARE(f->entries(), (QStringList { "DEV", "Q'AS", "Q'AS" }));
        QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("Q'AS"));
        QCOMPARE(f->workbench.refreshCaptionCalls, 0);
        return;
    }
    QCOMPARE(f->notices.notices, QStringList { "参数删除成功." });
    // The caption rule runs after the delete, before its notice.
    QCOMPARE(f->events, QStringList { "refresh" });
    // Only the row shown goes, though another has the same description.
    const auto left = f->profiles();
    QCOMPARE(left.size(), 2);
    QCOMPARE(left.first().value(6).toString(), QStringLiteral("DEV"));
    QCOMPARE(store::UnprotectPassword(left.last().value(5).toString()), QStringLiteral("Other3"));
    QCOMPARE(f->entries(), (QStringList { "DEV", "Q'AS" }));
    QVERIFY(f->selectedEntry().isNull());
    for (const char *name : VisibleFields)
        QVERIFY2(f->field(name)->text().isEmpty(), name);
    QVERIFY(f->field("Edit_id")->text().isEmpty());
    QVERIFY(!f->defaultBox()->isChecked());

    // The entry left stands for the row left.
    QVERIFY(f->clickEntry(1));
    QCOMPARE(f->field("Edit_pwd")->text(), QStringLiteral("Other3"));
}

// --- connection test ---------------------------------------------------------

void TestConfigDialog::connectionTest_data()
{
    QTest::addColumn<bool>("whileAdding");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stored profile") << false << SapSimProcess::password() << QStringLiteral("sap连接成功.");
    const QString refused = QStringLiteral("sap连接失败.\n登录被拒绝 (HTTP 401): 用户、密码或客户端未被接受");
    QTest::newRow("stored, wrong password") << false << QStringLiteral("Wrong1") << refused;
    QTest::newRow("typed, not saved") << true << SapSimProcess::password() << QStringLiteral("sap连接成功.");
    QTest::newRow("typed, wrong password") << true << QStringLiteral("down1oad") << refused;
}

void TestConfigDialog::connectionTest()
{
    QFETCH(bool, whileAdding);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    // The simulated server is local to the test, so it lasts until the test returns and covers the
    // click on the test button.
    SapSimProcess sapsim;
    // If the server does not start, its own error output becomes the failure message.
    QVERIFY2(sapsim.start(), qPrintable(sapsim.standardError()));

    if (whileAdding) {
        QVERIFY(f->activate());
        QVERIFY(f->click("Button_add"));
        // Nothing is saved on this path, so the connection test has to work from the fields as
        // they stand.
        QVERIFY(f->type("Edit_depict", QStringLiteral("SIM")));
        QVERIFY(f->type("Edit_app", sapsim.url()));
        QVERIFY(f->type("Edit_system", QStringLiteral("NPL")));
        QVERIFY(f->type("Edit_sysnum", QStringLiteral("00")));
        QVERIFY(f->type("Edit_client", SapSimProcess::client()));
        QVERIFY(f->type("Edit_user", SapSimProcess::user()));
        QVERIFY(f->type("Edit_pwd", password));
    } else {
        // The server's address is stored as the host, so the test on this path goes to the
        // simulated server too.
        f->addProfile(QStringLiteral("SIM"), password, true, sapsim.url());
        f->workbench.setCurrentProfile(QStringLiteral("SIM"));
        QVERIFY(f->activate());
        QCOMPARE(f->field("Edit_app")->text(), sapsim.url());
    }
    const auto rowsBefore = f->profiles();

    QVERIFY(f->click("Button_test"));
    // Below the result, the way the test went.
    expected += QStringLiteral("\n传输: SOAP-RFC ") + sapsim.endpoint();
    // The transport line was added to the expected text for each row, so it has to appear below a
    // refused logon as well as below a successful one.
    QCOMPARE(f->notices.notices, QStringList { expected });
    // A refused logon is a result of the test and is reported as a notice, not as an error.
    QVERIFY(f->notices.errors.isEmpty());
    // Nothing is written, and the state is the one it was.
    QCOMPARE(f->profiles(), rowsBefore);
    QCOMPARE(f->form->EditMode(), whileAdding ? QStringLiteral("A") : QString());
}

// The .moc file is included below because the class with Q_OBJECT is defined in a source file and
// not in a header; without it the meta-object code would be missing at link time.
KOVALIN_TEST_MAIN(TestConfigDialog)
#include "tst_dialogs_config.moc"
