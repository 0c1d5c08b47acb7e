// SPDX-License-Identifier: MIT
// The notice seam: the message boxes it shows by default, a replacement sink,
// and the handler edge that turns an escaping error into the error box.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/DataSetError.h"
#include "store/Notices.h"
#include "support/ScriptedNotices.h"
#include "support/TestMain.h"

namespace {

struct SeenBox
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    Qt::WindowModality modality = Qt::NonModal;
};

// Answers the next message box as soon as it is on screen, noting how it
// looked. Runs inside the box's own event loop, so the test never waits on it.
class BoxAnswerer final : public QObject
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer)
        : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::look);
        m_timer.start(0);
    }

    std::optional<SeenBox> seen;

private:
    void look()
    {
        QMessageBox *box = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *candidate = qobject_cast<QMessageBox *>(widget); candidate && candidate->isVisible())
                box = candidate;
        }
        if (!box)
            return;
        m_timer.stop();
        SeenBox look;
        look.caption = box->windowTitle();
        look.text = box->text();
        look.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            look.buttons << box->standardButton(button);
        look.modality = box->windowModality();
        seen = look;
        if (QAbstractButton *button = box->button(m_answer))
            button->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

} // namespace

class TestStoreNotices final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    // A sink of its own
    void scriptedSinkRecords();
    void setNoticeSinkReturnsThePrevious();
    void guarded_data();
    void guarded();

    // The message boxes
    void noticeBox();
    void confirmBoxes_data();
    void confirmBoxes();
    void errorBox();
};

void TestStoreNotices::initTestCase()
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kovalin"));
}

void TestStoreNotices::scriptedSinkRecords()
{
    ScriptedNotices scripted;
    scripted.answers = { false, true };
    store::ShowNotice(QStringLiteral("参数添加成功."));
    QVERIFY(!store::Confirm(store::Question::WarningOkCancel, QStringLiteral("删除?")));
    QVERIFY(store::Confirm(store::Question::InformationYesNo, QStringLiteral("保存?")));
    QVERIFY(store::Confirm(store::Question::InformationYesNo, QStringLiteral("again"))); // queue empty: yes
    store::ShowError(QStringLiteral("no such table: sapconfig"));
    QCOMPARE(scripted.notices, QStringList { QStringLiteral("参数添加成功.") });
    QCOMPARE(scripted.questions,
        (QStringList { QStringLiteral("删除?"), QStringLiteral("保存?"), QStringLiteral("again") }));
    QCOMPARE(scripted.errors, QStringList { QStringLiteral("no such table: sapconfig") });
}

void TestStoreNotices::setNoticeSinkReturnsThePrevious()
{
    {
        ScriptedNotices outer;
        {
            ScriptedNotices inner;
            store::ShowNotice(QStringLiteral("inner"));
            QCOMPARE(inner.notices, QStringList { QStringLiteral("inner") });
            QVERIFY(outer.notices.isEmpty());
        }
        store::ShowNotice(QStringLiteral("outer"));
        QCOMPARE(outer.notices, QStringList { QStringLiteral("outer") });
    }
    // With every replacement gone, the message boxes are back in place.
    QVERIFY(store::SetNoticeSink(nullptr) == nullptr);
}

void TestStoreNotices::guarded_data()
{
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("nothing") << 0 << QStringList {};
    QTest::newRow("dataset error") << 1 << QStringList { QStringLiteral("数据库文件损坏: malformed") };
    QTest::newRow("standard exception") << 2 << QStringList { QStringLiteral("out of range") };
    QTest::newRow("anything else") << 3 << QStringList { QStringLiteral("未知错误") };
}

void TestStoreNotices::guarded()
{
    QFETCH(int, thrown);
    QFETCH(QStringList, errors);
    ScriptedNotices scripted;
    bool finished = false;
    store::Guarded([&] {
        switch (thrown) {
        case 1:
            throw platform::DataSetError(QStringLiteral("数据库文件损坏: malformed"));
        case 2:
            throw std::out_of_range("out of range");
        case 3:
            throw 42;
        default:
            break;
        }
        finished = true;
    });
    QCOMPARE(finished, thrown == 0);
    QCOMPARE(scripted.errors, errors);
    QVERIFY(scripted.notices.isEmpty());
}

void TestStoreNotices::noticeBox()
{
    BoxAnswerer answerer(QMessageBox::Ok);
    store::ShowNotice(QStringLiteral("配置文件不存在."));
    QVERIFY(answerer.seen);
    QCOMPARE(answerer.seen->caption, QStringLiteral("提示"));
    QCOMPARE(answerer.seen->text, QStringLiteral("配置文件不存在."));
    QCOMPARE(answerer.seen->icon, QMessageBox::NoIcon);
    QCOMPARE(answerer.seen->buttons, QList<QMessageBox::StandardButton> { QMessageBox::Ok });
    QCOMPARE(answerer.seen->modality, Qt::ApplicationModal);
}

void TestStoreNotices::confirmBoxes_data()
{
    QTest::addColumn<store::Question>("kind");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("buttons");

    const QList<QMessageBox::StandardButton> okCancel { QMessageBox::Ok, QMessageBox::Cancel };
    const QList<QMessageBox::StandardButton> yesNo { QMessageBox::Yes, QMessageBox::No };
    QTest::newRow("warning, OK") << store::Question::WarningOkCancel << QMessageBox::Ok << true
                                 << QStringLiteral("Warning") << QMessageBox::Warning << okCancel;
    QTest::newRow("warning, Cancel") << store::Question::WarningOkCancel << QMessageBox::Cancel << false
                                     << QStringLiteral("Warning") << QMessageBox::Warning << okCancel;
    QTest::newRow("information, Yes") << store::Question::InformationYesNo << QMessageBox::Yes << true
                                      << QStringLiteral("提示") << QMessageBox::Information << yesNo;
    QTest::newRow("information, No") << store::Question::InformationYesNo << QMessageBox::No << false
                                     << QStringLiteral("提示") << QMessageBox::Information << yesNo;
}

void TestStoreNotices::confirmBoxes()
{
    QFETCH(store::Question, kind);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, result);
    QFETCH(QString, caption);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QList<QMessageBox::StandardButton>, buttons);

    BoxAnswerer answerer(answer);
    QCOMPARE(store::Confirm(kind, QStringLiteral("确定删除?")), result);
    QVERIFY(answerer.seen);
    QCOMPARE(answerer.seen->caption, caption);
    QCOMPARE(answerer.seen->text, QStringLiteral("确定删除?"));
    QCOMPARE(answerer.seen->icon, icon);
    auto seenButtons = answerer.seen->buttons;
    std::sort(seenButtons.begin(), seenButtons.end());
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(answerer.seen->modality, Qt::ApplicationModal);
}

void TestStoreNotices::errorBox()
{
    BoxAnswerer answerer(QMessageBox::Ok);
    store::Guarded([] { throw platform::DataSetError(QStringLiteral("file is not a database")); });
    QVERIFY(answerer.seen);
    QCOMPARE(answerer.seen->caption, QStringLiteral("Kovalin"));
    QCOMPARE(answerer.seen->text, QStringLiteral("file is not a database"));
    QCOMPARE(answerer.seen->icon, QMessageBox::Critical);
    QCOMPARE(answerer.seen->buttons, QList<QMessageBox::StandardButton> { QMessageBox::Ok });
}

KOVALIN_TEST_MAIN(TestStoreNotices)
#include "tst_store_notices.moc"
