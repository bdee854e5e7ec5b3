#pragma once
// The About window: a borderless yellow note, shown as a two-second splash at
// start and again by the About command. A timer hides it; it has no buttons.
#include <QFrame>
#include <QPlainTextEdit>
#include <QPoint>
#include <QTimer>
#include <QWidget>

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  // The start-up splash, 100 pixels right of and below the main window's
  // position; the place stays for the About command.
  void ShowSplash(const QPoint& mainWindowTopLeft);
  // The About command: show and enable Timer1. A running timer is left
  // running, so the window still hides 2000 ms after it was first enabled.
  void ShowAbout();

  QTimer* Timer1;
  QFrame* Panel1;
  QPlainTextEdit* Memo1;

 public slots:
  void Timer1Timer();

 private:
  void EnableTimer1();
};
