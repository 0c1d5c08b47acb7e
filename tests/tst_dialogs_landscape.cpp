// SPDX-License-Identifier: MIT
// Profiles from SAP Logon: reading SAPUILandscape.xml, choosing among the
// proposals in the profile dialog, and what is written (or not).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "dialogs/UnitConfig.h"
#include "dialogs/UnitLandscapeImport.h"
#include "store/LandscapeFile.h"
#include "store/PasswordProtection.h"
#include "support/DialogFixture.h"
#include "support/ProcessMemory.h"
#include "support/TestMain.h"

using store::ProfileProposal;

namespace {

// Two SAPGUI services (one behind a SAProuter), one load-balanced service
// without a server, one that is no SAPGUI service.
const QByteArray Landscape
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Landscape updated=\"2024-05-06T09:07:31Z\" version=\"1\" generator=\"SAP GUI for Windows "
      "v7700.1.0.1\">\n"
      "  <Workspaces>\n"
      "    <Workspace uuid=\"w1\" name=\"Local\"><Item uuid=\"i1\" serviceid=\"s1\"/></Workspace>\n"
      "  </Workspaces>\n"
      "  <Services>\n"
      "    <Service type=\"SAPGUI\" uuid=\"s1\" name=\"DEV 开发系统\" systemid=\"DEV\" "
      "server=\"dev.example.com:3200\" sncop=\"-1\" dcpg=\"2\"/>\n"
      "    <Service type=\"SAPGUI\" uuid=\"s2\" name=\"PRD &amp; friends\" systemid=\"PRD\" "
      "server=\"10.1.2.3:3215\" routerid=\"r1\" client=\"800\"/>\n"
      "    <Service type=\"SAPGUI\" uuid=\"s3\" name=\"QAS group\" systemid=\"QAS\" msid=\"m1\" "
      "server=\"PUBLIC\"/>\n"
      "    <Service type=\"NWBC\" uuid=\"s4\" name=\"NWBC\" url=\"https://nwbc.example.com\"/>\n"
      "  </Services>\n"
      "  <Routers>\n"
      "    <Router uuid=\"r1\" name=\"Company router\" router=\"/H/saprouter.example.com/S/3299/H/\"/>\n"
      "  </Routers>\n"
      "  <Messageservers><Messageserver uuid=\"m1\" name=\"QAS\" host=\"qas.example.com\" "
      "port=\"3600\"/></Messageservers>\n"
      "</Landscape>\n";

const QList<ProfileProposal> Proposed {
    { "DEV 开发系统", "DEV", "dev.example.com", "00", "" },
    { "PRD & friends", "PRD", "/H/saprouter.example.com/S/3299/H/10.1.2.3", "15", "800" },
};

// Returns an empty path if the file can't be opened or is written short. The name is fixed, so a
// second call with the same directory replaces the first file.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("SAPUILandscape.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    if (!QDir().mkpath(QFileInfo(file.fileName()).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || file.write(content) != content.size())
        return {};
    return file.fileName();
}

// A local landscape that includes a global one, as SAP Logon's own files do:
// the service "QAS via router" names a SAProuter that only the global file
// defines; the global file has a service of its own and includes the local
// one back (read once all the same).
QByteArray LocalLandscape(const QString &includeUrl)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Landscape version=\"1\">\n"
           "  <Includes><Include url=\""
        + includeUrl.toUtf8()
        + "\" index=\"0\"/></Includes>\n"
          "  <Services>\n"
          "    <Service type=\"SAPGUI\" uuid=\"s1\" name=\"QAS via router\" systemid=\"QAS\" "
          "server=\"qas.internal:3201\" routerid=\"rg\"/>\n"
          "  </Services>\n</Landscape>\n";
}
const QByteArray GlobalLandscape
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Landscape version=\"1\">\n"
      "  <Includes><Include url=\"SAPUILandscape.xml\" index=\"0\"/></Includes>\n"
      "  <Services>\n"
      "    <Service type=\"SAPGUI\" uuid=\"g1\" name=\"PRD global\" systemid=\"PRD\" "
      "server=\"prd.internal:3200\" client=\"800\"/>\n"
      "  </Services>\n"
      "  <Routers><Router uuid=\"rg\" name=\"Global router\" "
      "router=\"/H/gw.example.com/S/3299\"/></Routers>\n"
      "</Landscape>\n";

// A landscape with one service whose name is the given one.
QByteArray LandscapeNamed(const QByteArray &name)
{
    return "<?xml version=\"1.0\"?><Landscape><Services>"
           "<Service type=\"SAPGUI\" uuid=\"s1\" name=\""
        + name
        + "\" systemid=\"DEV\" server=\"dev:3200\"/>"
          "<Service type=\"SAPGUI\" uuid=\"s2\" name=\"QAS\" systemid=\"QAS\" server=\"qas:3201\"/>"
          "</Services></Landscape>";
}

store::LandscapeRead read(const QByteArray &content)
{
    QBuffer buffer;
    // QBuffer accepts setData only while closed, so the data goes in before open.
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return store::ReadLandscape(buffer);
}

} // namespace

class TestDialogsLandscape final : public QObject
{
    Q_OBJECT

    using Fixture = DialogFixture<TFormConfig>;

    // Presses "导入…" and picks the file in the file dialog, as the user does.
    static void chooseFile(Fixture &f, const QString &path)
    {
        // QVERIFY here only leaves this helper, not the calling test, so callers check for
        // themselves that the import dialog appeared.
        QTest::mouseClick(f.form->findChild<QPushButton *>(QStringLiteral("Button_import")), Qt::LeftButton);
        auto *dialog = f.form->findChild<QFileDialog *>(QStringLiteral("FileDialog_landscape"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the file
        // dialog's own version still runs through the cast.
        static_cast<QDialog *>(dialog)->accept(); // as its save or open button does
    }

    // One string per stored profile, in id order, which lets a test see that imports are appended.
    // NULL and empty cells look the same here. PASSWD is left out because its stored form is not
    // plain text.
    static QStringList profileRows(Fixture &f)
    {
        QStringList rows;
        for (const QVariantList &row : f.db.rows(QStringLiteral(
                 "SELECT depict, SYSTEM, IP, NO, CLIENT, USERNAME, decheck FROM sapconfig ORDER BY id"))) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << cell.toString();
            rows << cells.join(u'|');
        }
        return rows;
    }

private Q_SLOTS:
    // Keeps standard paths in Qt's test locations, away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // ---- the file ----

    void servicesBecomeProposals()
    {
        const store::LandscapeRead result = read(Landscape);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.proposals, Proposed);
        QCOMPARE(result.loadBalanced,
            (QList<store::LoadBalancedService> { { "QAS group", "QAS", "qas.example.com:3600", "PUBLIC" } }));
        QCOMPARE(result.skipped, 0);
    }

    // A load-balanced service is named with its message server and logon
    // group, wherever they are defined: the message server and its router in
    // the global file; one no file defines is said to be so. A service with
    // neither server is counted alone.
    void loadBalancedServicesAreNamed()
    {
        QTemporaryDir dir;
        writeFile(dir, QStringLiteral("SAPUILandscapeGlobal.xml"),
            "<?xml version=\"1.0\"?><Landscape><Routers><Router uuid=\"rg\" "
            "router=\"/H/gw.example.com/S/3299\"/></Routers><Messageservers>"
            "<Messageserver uuid=\"mg\" name=\"PRD\" host=\"prdms.internal\"/></Messageservers></Landscape>");
        const QString local = writeFile(dir, QStringLiteral("SAPUILandscape.xml"),
            "<?xml version=\"1.0\"?><Landscape><Includes><Include "
            "url=\"SAPUILandscapeGlobal.xml\"/></Includes>"
            "<Services>"
            "<Service type=\"SAPGUI\" uuid=\"s1\" name=\"PRD 生产\" systemid=\"PRD\" msid=\"mg\" "
            "server=\"SPACE\" routerid=\"rg\"/>"
            "<Service type=\"SAPGUI\" uuid=\"s2\" name=\"QAS\" systemid=\"QAS\" msid=\"nowhere\" "
            "server=\"PUBLIC\"/>"
            "<Service type=\"SAPGUI\" uuid=\"s3\" name=\"Odd\" systemid=\"ODD\" server=\"odd\"/>"
            "</Services></Landscape>");
        const store::LandscapeRead result = store::ReadLandscapeFile(local);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.proposals, QList<ProfileProposal>());
        QCOMPARE(result.loadBalanced,
            (QList<store::LoadBalancedService> {
                { "PRD 生产", "PRD", "/H/gw.example.com/S/3299/H/prdms.internal", "SPACE" },
                { "QAS", "QAS", "", "PUBLIC" } }));
        QCOMPARE(result.skipped, 1);
        QCOMPARE(result.unreadIncludes, QStringList());

        // Through the profile dialog: nothing to import, and the notice says
        // which message server and group each load-balanced service uses.
        Fixture f;
        QVERIFY(f.activate());
        chooseFile(f, local);
        QCOMPARE(f.notices.notices,
            QStringList { TFormConfig::ImportEmptyNotice()
                + QStringLiteral(
                    "\n负载均衡的服务未列出 (连接参数只能指定应用服务器, 请选用其登录组中的一个):"
                    "\nPRD 生产 (PRD): 消息服务器 /H/gw.example.com/S/3299/H/prdms.internal, 登录组 SPACE"
                    "\nQAS (QAS): 消息服务器 文件中未定义, 登录组 PUBLIC") });
        QVERIFY(!f.form->findChild<TFormLandscapeImport *>());
        QCOMPARE(profileRows(f), QStringList());
    }

    // Beside proposals, the choice's note names them.
    void theChoiceNamesTheLoadBalancedServices()
    {
        Fixture f;
        QVERIFY(f.activate());
        QTemporaryDir dir;
        chooseFile(f, writeFile(dir, Landscape));
        auto *choice = f.form->findChild<TFormLandscapeImport *>();
        QVERIFY(choice);
        QTRY_VERIFY(choice->isVisible());
        const auto *note = choice->findChild<QLabel *>(QStringLiteral("Label_note"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(),
            QStringLiteral("负载均衡的服务未列出 (连接参数只能指定应用服务器, 请选用其登录组中的一个):"
                           "\nQAS group (QAS): 消息服务器 qas.example.com:3600, 登录组 PUBLIC"));
        QVERIFY(choice->rect().contains(note->geometry()));
    }

    void malformedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not closed") << QByteArray("<Landscape><Services><Service type=\"SAPGUI\" name=\"A\"");
        QTest::newRow("not XML") << QByteArray("[Configuration]\nServer=dev:3200\n");
        QTest::newRow("empty") << QByteArray();
        // Well-formed XML, so this one has to be refused for its root element and not for a parse
        // error.
        QTest::newRow("other document") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>");
        // Apart from its entities this file has the shape of an importable service. The name would
        // expand to eight copies of eight letters, 64 characters.
        QTest::newRow("entities") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaa\">"
                                                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                                "<Landscape><Services><Service type=\"SAPGUI\" name=\"&b;\" "
                                                "server=\"h:3200\"/></Services></Landscape>");
    }
    void malformedFilesAreRefused()
    {
        QFETCH(QByteArray, content);
        const store::LandscapeRead result = read(content);
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        // A refused file must not leave behind proposals read before the error.
        QVERIFY(result.proposals.isEmpty());
    }

    // SAP Logon's <Include>: the global file is read, its router serves the
    // local service, its services are proposed; each file once.
    void includedFilesAreRead_data()
    {
        QTest::addColumn<QString>("includeUrl"); // %1: the global file's full path
        QTest::newRow("file: URL") << QStringLiteral("file://%1");
        QTest::newRow("plain path") << QStringLiteral("%1");
        QTest::newRow("relative path") << QStringLiteral("SAPUILandscapeGlobal.xml");
        // A Windows path, read elsewhere: the file of that name beside the local one.
        QTest::newRow("Windows path")
            << QStringLiteral("file:///C:/Users/dev/AppData/Roaming/SAP/Common/SAPUILandscapeGlobal.xml");
    }
    void includedFilesAreRead()
    {
        QFETCH(QString, includeUrl);
        QTemporaryDir dir;
        const QString global = writeFile(dir, QStringLiteral("SAPUILandscapeGlobal.xml"), GlobalLandscape);
        const QString local = writeFile(dir, QStringLiteral("SAPUILandscape.xml"),
            LocalLandscape(includeUrl.contains(u'%') ? includeUrl.arg(global) : includeUrl));
        const store::LandscapeRead result = store::ReadLandscapeFile(local);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.proposals,
            (QList<ProfileProposal> {
                { "QAS via router", "QAS", "/H/gw.example.com/S/3299/H/qas.internal", "01", "" },
                { "PRD global", "PRD", "prd.internal", "00", "800" } }));
        QCOMPARE(result.unreadIncludes, QStringList());
    }

    // An include that leads nowhere (or to a server) is noted; the rest is read.
    void anUnreadIncludeIsNoted()
    {
        QTemporaryDir dir;
        const QString local = writeFile(dir, QStringLiteral("SAPUILandscape.xml"),
            LocalLandscape(QStringLiteral("https://intranet/global.xml")));
        const store::LandscapeRead result = store::ReadLandscapeFile(local);
        QVERIFY(result.ok);
        QCOMPARE(result.unreadIncludes, QStringList { QStringLiteral("https://intranet/global.xml") });
        // Without the global file the router is unknown: the host alone.
        QCOMPARE(result.proposals.size(), 1);
        QCOMPARE(result.proposals.first().server, QStringLiteral("qas.internal"));
    }

    // A text longer than its field holds is refused, never cut, and a file far
    // larger than any landscape is not read at all: a 100 MB service name
    // never becomes a description, nor 100 MB of memory.
    void overlongTextsAreRefused_data()
    {
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<bool>("fileRead");
        QTest::newRow("name as long as a description may be") << store::landscape::DescriptionLimit << true;
        QTest::newRow("one character more") << store::landscape::DescriptionLimit + 1 << true;
        QTest::newRow("1 MiB name") << 1024 * 1024 << true;
        QTest::newRow("100 MB name") << 100 * 1000 * 1000 << false;
    }
    void overlongTextsAreRefused()
    {
        QFETCH(int, nameLength);
        QFETCH(bool, fileRead);
        QTemporaryDir dir;
        const QString path = writeFile(dir, LandscapeNamed(QByteArray(nameLength, 'N')));
        QVERIFY(!path.isEmpty());
        ProcessMemory::releaseFreedMemory();
        const ProcessMemory::PeakGrowth growth;
        const store::LandscapeRead result = store::ReadLandscapeFile(path);
        const long grownKiB = growth.kib();
        if (ProcessMemory::Measurable)
            qInfo("%d characters: %.1f MiB while reading", nameLength, double(grownKiB) / 1024);
        QCOMPARE(result.ok, fileRead);
        if (fileRead) {
            const bool fits = nameLength <= store::landscape::DescriptionLimit;
            QCOMPARE(result.refused, fits ? 0 : 1);
            QCOMPARE(result.proposals.size(), fits ? 2 : 1);
            QCOMPARE(result.proposals.last().description, QStringLiteral("QAS"));
        }
        for (const ProfileProposal &p : result.proposals)
            QVERIFY(p.description.size() <= store::landscape::DescriptionLimit);
        if (ProcessMemory::Measurable)
            QVERIFY2(grownKiB < 64L * 1024, qPrintable(QString::number(grownKiB)));
    }

    // ---- through the profile dialog ----

    // The overlong service is refused with a notice; the other is proposed.
    void anOverlongServiceIsANotice()
    {
        Fixture f;
        QVERIFY(f.activate());
        QTemporaryDir dir;
        chooseFile(f, writeFile(dir, LandscapeNamed(QByteArray(qsizetype { 1024 } * 1024, 'N'))));
        QCOMPARE(f.notices.notices, QStringList { QStringLiteral("1 个服务的文本超出字段长度, 没有导入.") });
        auto *choice = f.form->findChild<TFormLandscapeImport *>();
        QVERIFY(choice);
        QTRY_VERIFY(choice->isVisible());
        QCOMPARE(choice->ListView_proposals().model()->rowCount(), 1);
        QCOMPARE(choice->ListView_proposals().model()->index(0, 0).data().toString(), QStringLiteral("QAS"));
    }

    // "导入…" stays in view at the dialog's least width, never behind the tool
    // bar's extension button; the file picker starts in the home folder.
    void importIsInViewAndStartsAtHome()
    {
        Fixture f;
        QVERIFY(f.activate());
        f.form->resize(1, f.form->height());
        QTRY_COMPARE(f.form->width(), f.form->minimumSizeHint().width());
        QVERIFY(f.form->width() <= 560);
        auto *import = f.form->findChild<QPushButton *>(QStringLiteral("Button_import"));
        QVERIFY(import->isVisible());
        auto *bar = f.form->findChild<QToolBar *>(QStringLiteral("ToolBar_cfg"));
        const auto *extension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(!extension || !extension->isVisible());
        QVERIFY(bar->rect().contains(import->geometry()));

        QTest::mouseClick(import, Qt::LeftButton);
        auto *dialog = f.form->findChild<QFileDialog *>(QStringLiteral("FileDialog_landscape"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->directory().absolutePath(), QDir::homePath());
        dialog->reject();
    }

    void twoServicesAreImportedAfterTheChoice()
    {
        Fixture f;
        f.db.addProfile(QStringLiteral("EXISTING"), QStringLiteral("old.example.com"), QStringLiteral("01"),
            QStringLiteral("100"), QStringLiteral("USER"), QString(), true);
        QVERIFY(f.activate());
        QTemporaryDir dir;
        chooseFile(f, writeFile(dir, Landscape));

        auto *choice = f.form->findChild<TFormLandscapeImport *>();
        QVERIFY(choice);
        QTRY_VERIFY(choice->isVisible());
        // Nothing is written before the choice.
        QCOMPARE(profileRows(f).size(), 1);
        QAbstractItemModel *model = choice->ListView_proposals().model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(1, 2).data().toString(),
            QStringLiteral("/H/saprouter.example.com/S/3299/H/10.1.2.3"));
        QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        QTest::mouseClick(choice->findChild<QPushButton *>(QStringLiteral("Button_ok")), Qt::LeftButton);
        QTRY_VERIFY(!choice->isVisible());
        QCOMPARE(f.notices.notices, QStringList { QStringLiteral("导入成功.") });
        QCOMPARE(profileRows(f),
            (QStringList { "EXISTING|NPL|old.example.com|01|100|USER|X",
                "DEV 开发系统|DEV|dev.example.com|00|||",
                "PRD & friends|PRD|/H/saprouter.example.com/S/3299/H/10.1.2.3|15|800||" }));
        // Passwords are stored protected, here the empty one.
        const QString stored = f.db.rows(QStringLiteral("SELECT PASSWD FROM sapconfig WHERE depict = ?"),
                                       { QStringLiteral("DEV 开发系统") })
                                   .first()
                                   .first()
                                   .toString();
        QVERIFY(!stored.isEmpty());
        QCOMPARE(store::UnprotectPassword(stored), QString());
        auto *list = f.form->findChild<QListWidget *>(QStringLiteral("ListBox_cfg"));
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(2)->text(), QStringLiteral("PRD & friends"));

        // The same file again: both are taken now, nothing can be ticked, nothing is written.
        f.notices.clear();
        chooseFile(f, writeFile(dir, Landscape));
        QTRY_VERIFY(choice->isVisible());
        QCOMPARE(choice->ticked(), QList<ProfileProposal>());
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEnabled));
        QVERIFY(model->index(0, 0).data().toString().contains(TFormLandscapeImport::TakenText()));
        QTest::mouseClick(choice->findChild<QPushButton *>(QStringLiteral("Button_ok")), Qt::LeftButton);
        QCOMPARE(f.notices.notices, QStringList());
        QCOMPARE(profileRows(f).size(), 3);
    }

    // At the dialog's default size the client column is in view, wide enough
    // for its heading and its values, with no sideways scrolling.
    void theClientColumnIsInViewAtTheDefaultSize()
    {
        Fixture f;
        QVERIFY(f.activate());
        QTemporaryDir dir;
        chooseFile(f, writeFile(dir, Landscape));
        auto *choice = f.form->findChild<TFormLandscapeImport *>(QStringLiteral("FormLandscapeImport"));
        QVERIFY(choice);
        QTRY_VERIFY(choice->isVisible());
        auto *list = choice->findChild<QTableView *>(QStringLiteral("ListView_proposals"));
        QVERIFY(list);
        QAbstractItemModel *model = list->model();
        const int client = model->columnCount() - 1;
        QCOMPARE(model->headerData(client, Qt::Horizontal).toString(), QStringLiteral("客户端"));
        QHeaderView *header = list->horizontalHeader();
        QTRY_VERIFY(header->isVisible());
        const int left = header->sectionViewportPosition(client);
        const int width = header->sectionSize(client);
        QVERIFY2(left >= 0 && left + width <= list->viewport()->width(),
            qPrintable(QStringLiteral("%1+%2 > %3").arg(left).arg(width).arg(list->viewport()->width())));
        const QFontMetrics metrics(header->font());
        QVERIFY(width >= metrics.horizontalAdvance(QStringLiteral("客户端")));
        QVERIFY(width >= list->fontMetrics().horizontalAdvance(model->index(1, client).data().toString()));
        QCOMPARE(model->index(1, client).data().toString(), QStringLiteral("800"));
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        choice->reject();
    }

    void anUntickedOrCancelledProposalIsNotWritten()
    {
        Fixture f;
        QVERIFY(f.activate());
        QTemporaryDir dir;
        chooseFile(f, writeFile(dir, Landscape));
        auto *choice = f.form->findChild<TFormLandscapeImport *>();
        QVERIFY(choice);
        QTRY_VERIFY(choice->isVisible());
        auto *model = qobject_cast<QStandardItemModel *>(choice->ListView_proposals().model());
        // Unticks DEV, leaving PRD as the only proposal to import.
        model->item(0, 0)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(choice->findChild<QPushButton *>(QStringLiteral("Button_ok")), Qt::LeftButton);
        QCOMPARE(profileRows(f),
            QStringList { "PRD & friends|PRD|/H/saprouter.example.com/S/3299/H/10.1.2.3|15|800||" });

        // DEV is still free in this round, so a cancel that wrote anyway would show up as a second
        // row.
        chooseFile(f, writeFile(dir, Landscape));
        QTRY_VERIFY(choice->isVisible());
        QTest::mouseClick(choice->findChild<QPushButton *>(QStringLiteral("Button_cancel")), Qt::LeftButton);
        QTRY_VERIFY(!choice->isVisible());
        QCOMPARE(profileRows(f).size(), 1);
    }

    void aMalformedFileIsANoticeAndNothingIsWritten()
    {
        Fixture f;
        QVERIFY(f.activate());
        QTemporaryDir dir;
        chooseFile(f, writeFile(dir, Landscape.left(Landscape.size() / 2)));
        QCOMPARE(f.notices.notices, QStringList { TFormConfig::ImportUnreadableNotice() });
        QVERIFY(!f.form->findChild<TFormLandscapeImport *>());
        QCOMPARE(profileRows(f), QStringList());
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so the moc include below
// must stay, and must come after the class.
KOVALIN_TEST_MAIN(TestDialogsLandscape)
#include "tst_dialogs_landscape.moc"
