// The main window carries the program's icon itself (the title bar and the
// taskbar show it), at every size the icon theme installs.
#include <QImage>
#include <QTest>
#include <QWindow>

#include "test_main_window_fixture.h"

class WindowIconTest : public QObject {
  Q_OBJECT

 private slots:
  void mainWindowHasTheProgramsIcon();
};

void WindowIconTest::mainWindowHasTheProgramsIcon() {
  // Nothing set for the whole application here: the icon is the window's own.
  QVERIFY(QApplication::windowIcon().isNull());
  Shown form;
  const QIcon icon = form->windowIcon();
  QVERIFY(!icon.isNull());
  // The native window gets it too; that is what becomes _NET_WM_ICON.
  QVERIFY(form->windowHandle() != nullptr);
  QVERIFY(!form->windowHandle()->icon().isNull());
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    // A real picture: opaque in the middle, a lit red dot in the top-left
    // corner.
    QCOMPARE(image.pixelColor(size / 2, size / 2).alpha(), 255);
    const QColor dot = image.pixelColor(size * 20 / 184, size * 20 / 184);
    QVERIFY2(dot.red() > 200 && dot.green() < 100, qPrintable(dot.name()));
  }
}

QTEST_MAIN(WindowIconTest)
#include "test_window_icon.moc"
