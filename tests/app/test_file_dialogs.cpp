// The real file dialogs behind the dialog seam: they open in the detail view
// and wide enough that every column of it is shown in full.
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>

#include "app/Dialogs.h"

class TestFileDialogs : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

  struct Seen {
    bool Found = false;
    QStringList Cut;
    int ColumnsWidth = 0;  // all visible columns at their wanted widths
    int ViewWidth = 0;
    int Columns = 0;
  };

  // Looks at the dialog once it is shown, then cancels it.
  static void InspectThenCancel(Seen& seen) {
    QTimer::singleShot(0, [&seen] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        InspectThenCancel(seen);  // not shown yet
        return;
      }
      seen.Found = true;
      if (auto* view = dialog->findChild<QTreeView*>()) {
        // The folder is listed in the background; wait for its file.
        QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
        QHeaderView* header = view->header();
        const auto* items = static_cast<const QAbstractItemView*>(view);
        for (int i = 0; i < header->count(); ++i) {
          if (header->isSectionHidden(i)) continue;
          ++seen.Columns;
          seen.ColumnsWidth += header->sectionSize(i);
          // No column cuts its title or its texts short; a long name may be
          // cut, but the name column keeps a good share of the view.
          const int wanted = i == 0 ? std::max(header->sectionSizeHint(0), view->viewport()->width() / 4)
                                    : std::max(header->sectionSizeHint(i), items->sizeHintForColumn(i));
          if (header->sectionSize(i) < wanted)
            seen.Cut << QStringLiteral("column %1: %2 < %3").arg(i).arg(header->sectionSize(i)).arg(wanted);
        }
        seen.ViewWidth = view->viewport()->width();
      }
      dialog->reject();
    });
  }

  void Check(const std::function<std::optional<QString>()>& open) {
    Seen seen;
    InspectThenCancel(seen);
    QCOMPARE(open(), std::optional<QString>());  // cancelled
    QVERIFY(seen.Found);
    QVERIFY2(seen.Columns >= 4, "the detail view shows name, size, type and date");
    QVERIFY2(seen.Cut.isEmpty(), qPrintable(seen.Cut.join(QStringLiteral("; "))));
    QVERIFY2(seen.ColumnsWidth <= seen.ViewWidth,
             qPrintable(QStringLiteral("columns %1 px in a view of %2 px")
                            .arg(seen.ColumnsWidth)
                            .arg(seen.ViewWidth)));
  }

 private slots:
  void initTestCase() {
    // Qt's own dialog, whatever platform theme the machine has.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // A folder with a file whose date and size fill their columns.
    QVERIFY(dir_.isValid());
    QFile file(dir_.filePath(QStringLiteral("a listing with a long name.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(1000 * 1024, 'x')) > 0);
    file.close();
    QVERIFY(QDir::setCurrent(dir_.path()));
  }
  void openDialogShowsItsColumns() {
    QWidget parent;
    Check([&] { return QtDialogs().OpenFileName(&parent, QString()); });
  }
  void saveDialogShowsItsColumns() {
    QWidget parent;
    Check([&] { return QtDialogs().SaveFileName(&parent, QString(), QStringLiteral("out.txt")); });
  }
};

QTEST_MAIN(TestFileDialogs)
#include "test_file_dialogs.moc"
