// SPDX-License-Identifier: MIT
// A page made when first shown: on a tab widget as the workbench uses it, by
// code before it is shown, and never when it is never shown.
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "support/TestMain.h"
#include "widgets/LazyPage.h"

using widgets::LazyPage;

namespace {

// A tab widget with a plain first page and a page that counts its builds and
// puts one label on itself.
struct TwoPages
{
    TwoPages()
    {
        tabs.addTab(new QWidget, QStringLiteral("first"));
        page = new LazyPage([this](QWidget &built) {
            ++builds;
            label = new QLabel(QStringLiteral("made"), &built);
            (new QVBoxLayout(&built))->addWidget(label);
        });
        tabs.addTab(page, QStringLiteral("second"));
    }

    QTabWidget tabs;
    LazyPage *page = nullptr;
    QLabel *label = nullptr;
    int builds = 0;
};

} // namespace

class TestLazyPage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void madeOnceWhenItsTabIsFirstChosen_data()
    {
        QTest::addColumn<bool>("windowShown");
        QTest::newRow("shown window") << true;
        QTest::newRow("window not shown") << false;
    }

    void madeOnceWhenItsTabIsFirstChosen()
    {
        QFETCH(bool, windowShown);
        TwoPages pages;
        if (windowShown) {
            pages.tabs.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pages.tabs));
        }
        QCOMPARE(pages.builds, 0);
        QVERIFY(!pages.page->isBuilt());

        pages.tabs.setCurrentIndex(1);
        QCOMPARE(pages.builds, 1);
        QVERIFY(pages.page->isBuilt());
        // What the builder made is there with the page, not a turn of the event loop later.
        QVERIFY(pages.label && pages.label->isVisibleTo(&pages.tabs));
        QCOMPARE(pages.label->isVisible(), windowShown);

        pages.tabs.setCurrentIndex(0);
        pages.tabs.setCurrentIndex(1);
        QCOMPARE(pages.builds, 1);
    }

    void codeCanAskForItBeforeItIsShown()
    {
        TwoPages pages;
        pages.tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pages.tabs));
        pages.page->ensureBuilt();
        pages.page->ensureBuilt();
        QCOMPARE(pages.builds, 1);
        QVERIFY(pages.label && !pages.label->isVisible());
        pages.tabs.setCurrentWidget(pages.page);
        QCOMPARE(pages.builds, 1);
        QVERIFY(pages.label->isVisible());
    }

    void aBuilderThatAsksForItsPageRunsOnce()
    {
        int builds = 0;
        LazyPage page([&](QWidget &built) {
            ++builds;
            static_cast<LazyPage &>(built).ensureBuilt();
        });
        page.show();
        QCOMPARE(builds, 1);
    }

    void neverShownNeverMade()
    {
        int builds = 0;
        {
            TwoPages pages;
            pages.tabs.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pages.tabs));
            const auto other = std::make_unique<LazyPage>([&](QWidget &) { ++builds; });
            pages.tabs.addTab(other.get(), QStringLiteral("third"));
            pages.tabs.removeTab(2);
        }
        QCOMPARE(builds, 0);
    }
};

KOVALIN_TEST_MAIN(TestLazyPage)
#include "tst_widgets_lazypage.moc"
