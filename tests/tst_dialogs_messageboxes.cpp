// SPDX-License-Identifier: MIT
// The program's message boxes behind the notice seam: caption, symbol,
// buttons and modality of each kind of box, and the answer they give.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

#include "dialogs/MessageBoxes.h"
#include "platform/DataSetError.h"
#include "store/Notices.h"
#include "store/Session.h"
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

class TestDialogsMessageBoxes final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void noticeBox();
    void confirmBoxes_data();
    void confirmBoxes();
    void errorBox();

private:
    std::unique_ptr<store::Session> m_previous;
};

void TestDialogsMessageBoxes::initTestCase()
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kovalin"));
    // A session as the program's start makes it.
    m_previous
        = store::ReplaceSession(std::make_unique<store::Session>(std::make_unique<dialogs::MessageBoxes>()));
}

void TestDialogsMessageBoxes::cleanupTestCase()
{
    store::ReplaceSession(std::move(m_previous));
}

void TestDialogsMessageBoxes::noticeBox()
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

void TestDialogsMessageBoxes::confirmBoxes_data()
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

void TestDialogsMessageBoxes::confirmBoxes()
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

void TestDialogsMessageBoxes::errorBox()
{
    BoxAnswerer answerer(QMessageBox::Ok);
    store::Guarded([] { throw platform::DataSetError(QStringLiteral("file is not a database")); });
    QVERIFY(answerer.seen);
    QCOMPARE(answerer.seen->caption, QStringLiteral("Kovalin"));
    QCOMPARE(answerer.seen->text, QStringLiteral("file is not a database"));
    QCOMPARE(answerer.seen->icon, QMessageBox::Critical);
    QCOMPARE(answerer.seen->buttons, QList<QMessageBox::StandardButton> { QMessageBox::Ok });
}

KOVALIN_TEST_MAIN(TestDialogsMessageBoxes)
#include "tst_dialogs_messageboxes.moc"
