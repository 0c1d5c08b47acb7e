// SPDX-License-Identifier: MIT
// The database-wait cursor and its guard.
#include <QApplication>
#include <QImage>
#include <QTest>

#include <stdexcept>

#include "support/TestMain.h"
#include "widgets/WaitCursor.h"

using widgets::WaitCursor;

// Checks the wait cursor's picture pixel by pixel and then the guard that shows it for as long as
// the guard lives. The guard works on Qt's stack of override cursors, which belongs to the whole
// application and so is shared by these tests. Each test therefore has to leave the stack empty,
// or the next check for no override cursor fails.
class TestWaitCursor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picture()
    {
        const QImage image = widgets::SqlWaitPicture().toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // transparent around the glass
        QVERIFY(qAlpha(image.pixel(16, 2)) > 0); // the top bar
        // The mark: dark-blue text pixels across the waist.
        int markPixels = 0;
        // Looks at rows 10 to 21 over the full width, 384 pixels in all, and counts those that are
        // more than half opaque, clearly blue and low in red. The limits leave room for softened
        // edges of the text.
        for (int y = 10; y < 22; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) > 128 && qBlue(p) > 100 && qRed(p) < 60)
                    ++markPixels;
            }
        }
        QVERIFY2(markPixels > 20, qPrintable(QString::number(markPixels)));

        const QCursor &cursor = widgets::crSQLWait();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.hotSpot(), QPoint(16, 16));
        // Compares addresses, not pictures: a second call has to return the same object.
        QCOMPARE(&widgets::crSQLWait(), &cursor); // made once
    }

    void shownWhileAlive()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            WaitCursor wait;
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
            QCOMPARE(QGuiApplication::overrideCursor()->hotSpot(), QPoint(16, 16));
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Unwinding destroys the guard before the handler is entered, so the cursor is already
    // restored when it is checked.
    void restoredAfterAnException()
    {
        try {
            WaitCursor wait;
            throw std::runtime_error("failed");
        } catch (const std::runtime_error &) { }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Each guard must take off just its own cursor. After the inner one ends the wait cursor still
    // shows, and after the outer one the cross set beforehand returns.
    void nestedGuardsStack()
    {
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        {
            WaitCursor outer;
            {
                WaitCursor inner;
            }
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
        }
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        // Takes off the cross this test set itself, leaving the stack empty.
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

KOVALIN_TEST_MAIN(TestWaitCursor)
#include "tst_widgets_waitcursor.moc"
