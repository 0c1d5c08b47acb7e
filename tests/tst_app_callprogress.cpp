// SPDX-License-Identifier: MIT
// The workbench while a call waits for a server that never answers or a TLS
// peer that never handshakes: after about a second a modal progress window
// says what is called and for how long, the window keeps painting, input
// reaches nothing but that window, and Cancel gives the user control back at
// once, with the action's failure notice and log entries.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTcpServer>
#include <QTimer>

#include <functional>

#include "app/CallProgress.h"
#include "sap/SapLogon.h"
#include "support/SapSimTestCase.h"
#include "tst_app_progressuser.h"
#include "tst_app_workbenchfixture.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Listens on loopback and never accepts: connections and requests are taken
// by the system, and nothing comes back.
struct SilentPeer
{
    QTcpServer server;
    SilentPeer() { server.listen(QHostAddress::LocalHost, 0); }
    QString url(const QString &scheme) const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(server.serverPort());
    }
};

} // namespace

class TestAppCallProgress final : public SapSimTestCase
{
    Q_OBJECT

public:
    // The simulated system takes STFC_CONNECTION and never answers it.
    TestAppCallProgress()
        : SapSimTestCase({ QStringLiteral("--fault"), QStringLiteral("stall"), QStringLiteral("--fault-on"),
            QStringLiteral("STFC_CONNECTION") })
    {
        QLocale::setDefault(QLocale::c());
    }

private Q_SLOTS:

    void aStalledExecutionIsCancelled()
    {
        SimWorkbench bench(m_sim->url());
        bench.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(bench.window.get()));
        bench.describe(QStringLiteral("STFC_CONNECTION"));
        QCOMPARE(bench.boxes.notices, QStringList());
        const qsizetype entriesBefore = logMessages(bench.log()).size();

        UserAtProgress user;
        PaintCounter painted;
        bench.log().viewport()->installEventFilter(&painted);
        int looks = 0;
        bool arrowOverProgress = false;
        user.meanwhile = [&](app::CallProgressWindow &) {
            ++looks;
            const QCursor *cursor = QApplication::overrideCursor();
            arrowOverProgress = cursor && cursor->shape() == Qt::ArrowCursor;
            // The user tries the workbench meanwhile: nothing of it reaches a handler.
            bench.press("ButtonTest");
            QTest::keyClicks(&bench.window->Edit_frcname(), QStringLiteral("X"));
            bench.window->close();
            bench.log().viewport()->update();
        };
        user.ready
            = [&](app::CallProgressWindow &) { return user.elapsedText == QStringLiteral("已等待 2 秒"); };

        bench.press("ButtonCALL");
        const qint64 controlBack = user.sinceCancel.isValid() ? user.sinceCancel.elapsed() : -1;

        QVERIFY2(user.appearedAfter >= 900 && user.appearedAfter < 3000,
            qPrintable(QString::number(user.appearedAfter)));
        QCOMPARE(user.calling, QStringLiteral("正在调用 STFC_CONNECTION @ 127.0.0.1"));
        QVERIFY2(controlBack >= 0 && controlBack < 1000, qPrintable(QString::number(controlBack)));
        QVERIFY(looks > 3);
        QVERIFY(painted.paints > 0);
        QVERIFY(arrowOverProgress);
        QVERIFY(!QApplication::overrideCursor());
        // The failure path of an execution, with why.
        QCOMPARE(bench.boxes.notices, QStringList { sap::CallFailedText() });
        QCOMPARE(logMessages(bench.log()).mid(entriesBefore),
            (QStringList { QStringLiteral("开始执行[STFC_CONNECTION]"),
                QStringLiteral("结束执行[STFC_CONNECTION]"),
                TFormMain::FailureLinePrefix() + QStringLiteral("已取消") }));
        QCOMPARE(bench.window->Edit_frcname().text(), QStringLiteral("STFC_CONNECTION"));
        QVERIFY(bench.window->isVisible());
        QVERIFY(!QApplication::activeModalWidget());

        // The next action is the user's again.
        bench.boxes.clear();
        bench.describe(QStringLiteral("RFC_PING"));
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(logMessages(bench.log()).last(), QStringLiteral("已连接[RFC_PING]"));
    }

    void aCancelHoldsUntilTheActionHasEnded()
    {
        // The waiter as the transport drives it, for one action of several requests.
        QWidget window;
        QPushButton button(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        app::CallProgress progress(&window);
        QObject::connect(&progress, &app::CallProgress::appeared, [](app::CallProgressWindow *shown) {
            QTest::mouseClick(
                shown->findChild<QPushButton *>(QStringLiteral("Button_cancel")), Qt::LeftButton);
        });
        const sap::Text what = u"RFC_READ_TABLE @ 127.0.0.1";
        QVERIFY(progress.stillWaiting(what, std::chrono::milliseconds(0)));
        QVERIFY(!progress.stillWaiting(what, app::CallProgress::ShowAfter));
        progress.done();
        QVERIFY(!progress.progressWindow()->isVisible());

        // The action goes on: a notice box with a loop of its own takes a click;
        // the next request is cancelled before it is sent all the same.
        QEventLoop notice;
        QTimer::singleShot(0, &notice, [&] {
            QTest::mouseClick(&button, Qt::LeftButton);
            notice.quit();
        });
        notice.exec();
        QVERIFY(!progress.stillWaiting(what, std::chrono::milliseconds(0)));
        progress.done();

        // The action has ended; the user's next click starts a new one.
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(progress.stillWaiting(what, std::chrono::milliseconds(0)));
        progress.done();
    }

    void aLogonThatNeverEndsIsCancelled_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("server never answers") << QStringLiteral("http");
        QTest::newRow("TLS peer never handshakes") << QStringLiteral("https");
    }

    void aLogonThatNeverEndsIsCancelled()
    {
        QFETCH(QString, scheme);
        SilentPeer peer;
        QVERIFY(peer.server.isListening());
        SimWorkbench bench(peer.url(scheme));
        UserAtProgress user;

        bench.describe(QStringLiteral("STFC_CONNECTION"));
        const qint64 controlBack = user.sinceCancel.isValid() ? user.sinceCancel.elapsed() : -1;

        QVERIFY2(user.appearedAfter >= 900 && user.appearedAfter < 3000,
            qPrintable(QString::number(user.appearedAfter)));
        QCOMPARE(user.calling, QStringLiteral("正在调用 RFC_PING @ 127.0.0.1"));
        QVERIFY2(controlBack >= 0 && controlBack < 1000, qPrintable(QString::number(controlBack)));
        // One failed logon for the description, and nothing after it.
        QCOMPARE(bench.boxes.notices, QStringList { sap::LogonFailedText() + QStringLiteral("\ncancelled") });
        QCOMPARE(logMessages(bench.log()), QStringList { QStringLiteral("准备连接[STFC_CONNECTION]") });
    }
};

QTEST_MAIN(TestAppCallProgress)
#include "tst_app_callprogress.moc"
