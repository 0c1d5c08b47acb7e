// SPDX-License-Identifier: MIT
// The windows under a dark desktop palette, read from their pictures: every
// field and grid cell that shows text shows it in a colour apart from its
// background (light text on a field painted white was invisible). With
// KOVALIN_SCREENSHOT_DIR set, the pictures are saved there (dark-*.png).
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>

#include "app/UnitAbout.h"
#include "app/UnitMain.h"
#include "dialogs/UnitConfig.h"
#include "dialogs/UnitRFCFuncList.h"
#include "dialogs/UnitSaveRFC.h"
#include "store/PasswordProtection.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "support/WindowActivation.h"
#include "widgets/DataGrid.h"

namespace {

// A dark palette as desktop themes make it: light text on dark windows and fields.
QPalette DarkPalette()
{
    QPalette dark;
    const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230);
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const bool disabled = group == QPalette::Disabled;
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, disabled ? QColor(130, 130, 130) : text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, disabled ? QColor(130, 130, 130) : text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, disabled ? QColor(130, 130, 130) : text);
        dark.setColor(group, QPalette::Highlight, QColor(38, 79, 120));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::ToolTipBase, window);
        dark.setColor(group, QPalette::ToolTipText, text);
    }
    return dark;
}

// How many pixels of the area stand apart from its commonest colour, the
// background, by at least a quarter of the lightness scale: the text's.
int TextPixels(const QImage &image, const QRect &area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.empty())
        return 0;
    QRgb background = counts.begin()->first;
    for (const auto &[colour, count] : counts)
        if (count > counts[background])
            background = colour;
    const int backgroundLightness = QColor(background).lightness();
    int apart = 0;
    for (const auto &[colour, count] : counts)
        if (std::abs(QColor(colour).lightness() - backgroundLightness) >= 64)
            apart += count;
    return apart;
}

} // namespace

class TestAppDarkPalette final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedNotices> m_boxes;
    std::unique_ptr<TFormMain> m_workbench;

    // Every line edit with text and every grid cell with text in the window
    // shows it apart from its background; the picture is saved when asked.
    void checkWindow(QWidget &window, const QString &name, int expectedTexts)
    {
        QVERIFY2(ActivateWindow(window), qPrintable(name));
        QApplication::processEvents();
        int checked = 0;
        for (QLineEdit *edit : window.findChildren<QLineEdit *>()) {
            if (!edit->isVisible() || edit->text().isEmpty())
                continue;
            const QImage image = edit->grab().toImage();
            const int pixels = TextPixels(image, image.rect().adjusted(4, 4, -4, -4));
            QVERIFY2(pixels >= 8,
                qPrintable(QStringLiteral("%1: %2 (\"%3\", %4 pixels apart from the background)")
                               .arg(name, edit->objectName(), edit->text())
                               .arg(pixels)));
            ++checked;
        }
        for (QPlainTextEdit *text : window.findChildren<QPlainTextEdit *>()) {
            if (!text->isVisible() || text->toPlainText().isEmpty())
                continue;
            const QImage image = text->viewport()->grab().toImage();
            QVERIFY2(TextPixels(image, image.rect()) >= 8, qPrintable(name + u' ' + text->objectName()));
            ++checked;
        }
        for (widgets::DataGrid *grid : window.findChildren<widgets::DataGrid *>()) {
            if (!grid->isVisible())
                continue;
            const QImage image = grid->viewport()->grab().toImage();
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                for (int column = 0; column < grid->model()->columnCount(); ++column) {
                    const QModelIndex index = grid->model()->index(row, column);
                    if (grid->isColumnHidden(column) || index.data().toString().isEmpty())
                        continue;
                    const QRect cell = grid->visualRect(index).adjusted(2, 2, -2, -2) & image.rect();
                    QVERIFY2(TextPixels(image, cell) >= 8,
                        qPrintable(QStringLiteral("%1: %2 cell %3,%4")
                                       .arg(name, grid->objectName())
                                       .arg(row)
                                       .arg(column)));
                    ++checked;
                }
            }
        }
        QVERIFY2(checked >= expectedTexts,
            qPrintable(QStringLiteral("%1: %2 texts checked").arg(name).arg(checked)));

        const QString folder = qEnvironmentVariable("KOVALIN_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("dark-%1.png").arg(name))));
        }
    }

    template <typename T> T *child(QWidget &window, const char *name) const
    {
        return window.findChild<T *>(QLatin1String(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette());
        m_db = std::make_unique<TestDatabase>();
        m_db->addProfile(QStringLiteral("开发系统 DEV"), QStringLiteral("dev.example.com"),
            QStringLiteral("00"), QStringLiteral("100"), QStringLiteral("DEVELOPER"),
            store::ProtectPassword(QStringLiteral("Down1oad")), true, QStringLiteral("DEV"));
        // Two rows: the current one is highlighted, the other shows the cells' own colours.
        m_db->exec(QStringLiteral("insert into FUNCLIST (FUNCNAME, FUNCINFO) values (?, ?)"),
            { QStringLiteral("STFC_CONNECTION"), QStringLiteral("回显文本") });
        m_db->exec(QStringLiteral("insert into FUNCLIST (FUNCNAME, FUNCINFO) values (?, ?)"),
            { QStringLiteral("RFC_PING"), QStringLiteral("连接测试") });
        m_boxes = std::make_unique<ScriptedNotices>();
        m_workbench = std::make_unique<TFormMain>(m_db->folder());
        // What a description leaves in the greyed attribute fields.
        m_workbench->Edit_frcname().setText(QStringLiteral("STFC_CONNECTION"));
        m_workbench->Edit_func().setText(QStringLiteral("STFC_CONNECTION"));
        child<QLineEdit>(*m_workbench, "Edit_group")->setText(QStringLiteral("STFC"));
        child<QLineEdit>(*m_workbench, "Edit_gptxt")->setText(QStringLiteral("RFC test modules"));
        child<QLineEdit>(*m_workbench, "Edit_txt")->setText(QStringLiteral("Echo text"));
    }
    void cleanupTestCase()
    {
        m_workbench.reset();
        QCOMPARE(m_boxes->errors, QStringList());
    }

    void workbench() { checkWindow(*m_workbench, QStringLiteral("workbench"), 5); }

    // The profile dialog shows the default profile, greyed, then in edit mode
    // on white fields: both read.
    void profileDialog()
    {
        QTest::mouseClick(child<QToolButton>(*m_workbench, "ToolButton_cfg"), Qt::LeftButton);
        TFormConfig *form = m_workbench->FormConfig();
        QVERIFY(form);
        QTRY_COMPARE(child<QLineEdit>(*form, "Edit_depict")->text(), QStringLiteral("开发系统 DEV"));
        checkWindow(*form, QStringLiteral("profiles"), 6);
        QTest::mouseClick(child<QPushButton>(*form, "Button_edit"), Qt::LeftButton);
        QVERIFY(child<QLineEdit>(*form, "Edit_depict")->isEnabled());
        checkWindow(*form, QStringLiteral("profile-edit"), 6);
        QTest::mouseClick(child<QPushButton>(*form, "Button_close"), Qt::LeftButton);
        form->close();
    }

    void saveDialog()
    {
        QTest::mouseClick(child<QPushButton>(*m_workbench, "Button1"), Qt::LeftButton);
        TFormSaverfc *form = m_workbench->FormSaverfc();
        QVERIFY(form);
        child<QLineEdit>(*form, "Edit_info")->setText(QStringLiteral("回显文本"));
        checkWindow(*form, QStringLiteral("save"), 2);
        form->close();
    }

    void functionList()
    {
        QTest::mouseClick(child<QToolButton>(*m_workbench, "SpeedButton_LIST"), Qt::LeftButton);
        TFormRFCFuncList *form = m_workbench->FormRFCFuncList();
        QVERIFY(form);
        QTRY_VERIFY(child<widgets::DataGrid>(*form, "DBGrid_rfclist")->model()->rowCount() > 0);
        checkWindow(*form, QStringLiteral("functions"), 4);
        form->close();
    }

    void aboutBox()
    {
        QTest::mouseClick(child<QToolButton>(*m_workbench, "ToolButton_about"), Qt::LeftButton);
        TFormAbout *about = m_workbench->FormAbout();
        QVERIFY(about);
        checkWindow(*about, QStringLiteral("about"), 1);
        about->close();
    }
};

KOVALIN_TEST_MAIN(TestAppDarkPalette)
#include "tst_app_darkpalette.moc"
