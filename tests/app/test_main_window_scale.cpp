// The main window at QT_SCALE_FACTOR=2 (ctest sets it) on the offscreen
// screen, which then has room for less than the window's design size: it
// opens inside the screen's available area and its content scrolls.
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/FitToScreen.h"
#include "test_main_window_fixture.h"

class MainWindowScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2"), "run with QT_SCALE_FACTOR=2");
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY2(room.width() < 192 + 534 || room.height() < 107 + 423,
             qPrintable(QStringLiteral("the screen is too large: %1 x %2").arg(room.width()).arg(room.height())));
  }

  void opensInsideTheScreenAndScrolls() {
    Shown f;
    const QRect area = f->screen()->availableGeometry();
    QVERIFY2(area.contains(f->frameGeometry()),
             qPrintable(QStringLiteral("window %1,%2 %3x%4 on %5x%6")
                            .arg(f->frameGeometry().x())
                            .arg(f->frameGeometry().y())
                            .arg(f->frameGeometry().width())
                            .arg(f->frameGeometry().height())
                            .arg(area.width())
                            .arg(area.height())));
    // Everything stays reachable: the content scrolls to the panes.
    auto* scroll = f->findChild<QScrollArea*>(QStringLiteral("ClientScroll"));
    QVERIFY(scroll);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0 || scroll->horizontalScrollBar()->maximum() > 0);
    f->Memo2->setFocus();
    QTest::keyClick(f->Memo2, 'x');
    scroll->ensureWidgetVisible(f->Memo2);
    const QRect shown = QRect(f->Memo2->mapTo(scroll->viewport(), QPoint(0, 0)), QSize(1, 1));
    QVERIFY(scroll->viewport()->rect().intersects(shown));
  }

  // The helper on a plain window: too large, off to the right and below.
  void theHelperShrinksAndMovesAWindow() {
    QWidget window;
    const QRect area = window.screen()->availableGeometry();
    window.move(area.right() - 10, area.bottom() - 10);
    app::FitToScreen(window, area.size() + QSize(300, 200));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(area.contains(window.frameGeometry()));
    // One that fits keeps its place and its size.
    QWidget small;
    small.move(area.left() + 5, area.top() + 6);
    app::FitToScreen(small, QSize(100, 80));
    QCOMPARE(small.size(), QSize(100, 80));
    QCOMPARE(small.pos(), QPoint(area.left() + 5, area.top() + 6));
  }
};

QTEST_MAIN(MainWindowScaleTest)
#include "test_main_window_scale.moc"
