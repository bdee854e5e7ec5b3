// The batch and font-table windows at twice the scale on a 1280 x 1024
// screen (640 x 512 in the windows' own units): both open inside the
// screen, and the font-table window, taller than that, scrolls.
#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app_test_support.h"

namespace {

bool Inside(const QWidget& window) {
  return window.screen()->availableGeometry().contains(window.frameGeometry());
}

QString Where(const QWidget& window) {
  const QRect f = window.frameGeometry(), a = window.screen()->availableGeometry();
  return QStringLiteral("window %1,%2 %3x%4 on %5x%6")
      .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height()).arg(a.width()).arg(a.height());
}

}  // namespace

class TestBatchWindowOnASmallScreen : public SettingsWindowTest<TForm3> {
  Q_OBJECT

 private slots:
  void init() { ShowWindow({QString::fromLatin1(kFace)}); }
  void cleanup() { CloseWindow(); }

  void opensInsideTheScreen() {
    QCOMPARE(form_->screen()->availableGeometry().size(), QSize(640, 512));
    QVERIFY2(Inside(*form_), qPrintable(Where(*form_)));
    QCOMPARE(form_->size(), QSize(508, 331));
    // Moved off the screen's edge, it comes back when shown again.
    form_->hide();
    form_->move(600, 400);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QVERIFY2(Inside(*form_), qPrintable(Where(*form_)));
  }
};

class TestFontTableWindowOnASmallScreen : public SettingsWindowTest<TForm4> {
  Q_OBJECT

 private slots:
  void init() { ShowWindow({QString::fromLatin1(kFace)}, false); }
  void cleanup() { CloseWindow(); }

  void opensInsideTheScreenAndScrolls() {
    QVERIFY2(Inside(*form_), qPrintable(Where(*form_)));
    QVERIFY2(form_->ScrollArea->widget()->sizeHint().height() > form_->height(),
             "the contents are taller than the screen");
    QScrollBar* bar = form_->ScrollArea->verticalScrollBar();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->maximum() > 0);
    // The rest of the window is reached by scrolling: the report box at the bottom.
    QVERIFY(form_->ReportView->mapTo(form_.get(), QPoint(0, form_->ReportView->height())).y() > form_->height());
  }
};

int main(int argc, char* argv[]) {
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const QString config = dir.filePath(QStringLiteral("screen.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 1024,
                 "logicalDpi": 96, "logicalBaseDpi": 96}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  TestBatchWindowOnASmallScreen batch;
  TestFontTableWindowOnASmallScreen table;
  const int failedBatch = QTest::qExec(&batch, argc, argv);
  const int failedTable = QTest::qExec(&table, argc, argv);
  return failedBatch + failedTable;
}

#include "test_windows_on_a_small_screen.moc"
