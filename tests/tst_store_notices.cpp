// SPDX-License-Identifier: MIT
// The notice seam: a replacement sink, the session's own sink back when it
// goes, the handler edge that turns an escaping error into the error box, and
// the console where no one can be asked.
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/DataSetError.h"
#include "store/Notices.h"
#include "store/Session.h"
#include "support/ScriptedNotices.h"
#include "support/TestMain.h"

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
    void withoutASinkNoOneIsAsked();
};

void TestStoreNotices::initTestCase()
{
    // errorBox() expects this same text as the caption of the error box.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kovalin"));
}

// Constructing ScriptedNotices is enough to redirect the store functions; nothing is registered by
// hand. Notices, questions and errors are kept in separate lists, each in call order.
void TestStoreNotices::scriptedSinkRecords()
{
    ScriptedNotices scripted;
    // Answers are used from the front: the first Confirm gets false, the second true, and the
    // third finds none left.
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

// Replacement sinks nest like scopes: the innermost one receives the calls, and its destruction
// puts the one before it back.
void TestStoreNotices::setNoticeSinkReturnsThePrevious()
{
    {
        ScriptedNotices outer;
        {
            ScriptedNotices inner;
            store::ShowNotice(QStringLiteral("inner"));
            QCOMPARE(inner.notices, QStringList { QStringLiteral("inner") });
            // The outer sink gets no copy of what the inner one received.
            QVERIFY(outer.notices.isEmpty());
        }
        store::ShowNotice(QStringLiteral("outer"));
        // Exactly one entry: the notice sent while the inner sink was in place has not been passed
        // on later either.
        QCOMPARE(outer.notices, QStringList { QStringLiteral("outer") });
    }
    // With every replacement gone, the session's own sink (the message boxes
    // in the program) is back in place.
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
    // The exception has to end inside Guarded. If it escaped, it would leave the test function and
    // the comparisons below would not run.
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
        // Reached only when the switch threw nothing, so the flag shows both that the body ran and
        // that a throw cut it short.
        finished = true;
    });
    QCOMPARE(finished, thrown == 0);
    QCOMPARE(scripted.errors, errors);
    // A caught exception is reported as an error only, not as a notice as well.
    QVERIFY(scripted.notices.isEmpty());
}

void TestStoreNotices::withoutASinkNoOneIsAsked()
{
    // A session made without a sink of its own speaks to the console.
    store::FreshSession fresh;
    QTest::ignoreMessage(QtWarningMsg, "提示: 配置文件不存在.");
    store::ShowNotice(QStringLiteral("配置文件不存在."));
    QTest::ignoreMessage(QtWarningMsg, "Warning: 删除?");
    QVERIFY(!store::Confirm(store::Question::WarningOkCancel, QStringLiteral("删除?")));
    QTest::ignoreMessage(QtWarningMsg, "提示: 保存?");
    QVERIFY(!store::Confirm(store::Question::InformationYesNo, QStringLiteral("保存?")));
}

KOVALIN_TEST_MAIN(TestStoreNotices)
#include "tst_store_notices.moc"
