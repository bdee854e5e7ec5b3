#include "app/Unit2.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPalette>

namespace {

constexpr int kClientWidth = 317;
constexpr int kClientHeight = 102;
constexpr int kTimerInterval = 2000;  // ms
constexpr int kSplashOffset = 100;
const QColor kYellow(255, 255, 0);
const QColor kGreen(0, 128, 0);

// Translated in the context "TForm2" (see Language.h).
const char* const kNoteLines[] = {
    QT_TRANSLATE_NOOP("TForm2", "本软件为1.2版本，比1.0版增加了批"),
    QT_TRANSLATE_NOOP("TForm2", "处理功能，其余功能暂时未作改动。"),
    QT_TRANSLATE_NOOP("TForm2", "感谢您的使用，欢迎提出宝贵意见！"),
    QT_TRANSLATE_NOOP("TForm2", "程序设计：点阵字模工具开发组"),
    QT_TRANSLATE_NOOP("TForm2", "测试整理：点阵字模工具开发组"),
};

void Paint(QWidget* w, QPalette::ColorRole role, const QColor& color) {
  QPalette pal = w->palette();
  pal.setColor(role, color);
  w->setPalette(pal);
}

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("Form2");
  setWindowTitle("Form2");
  setAttribute(Qt::WA_QuitOnClose, false);  // never the reason the program ends
  setGeometry(193, 110, kClientWidth, kClientHeight);
  setFixedSize(kClientWidth, kClientHeight);

  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setGeometry(0, 0, kClientWidth, kClientHeight);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setAutoFillBackground(true);
  Paint(panel, QPalette::Window, kYellow);
  Panel1 = panel;

  Memo1 = new QPlainTextEdit(Panel1);
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(5, 13, 306, 82);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont font(QStringLiteral("AR PL UMing CN"));
  font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
  font.setPixelSize(16);
  font.setBold(true);
  Memo1->setFont(font);
  QPalette memoPal = Memo1->palette();
  memoPal.setColor(QPalette::Base, kYellow);
  memoPal.setColor(QPalette::Text, kGreen);
  Memo1->setPalette(memoPal);
  QStringList lines;
  for (const char* line : kNoteLines) lines << QCoreApplication::translate("TForm2", line);
  Memo1->setPlainText(lines.join('\n'));

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(kTimerInterval);
  connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
}

void TForm2::ShowSplash(const QPoint& mainWindowTopLeft) {
  Panel1->setLineWidth(3);
  move(mainWindowTopLeft + QPoint(kSplashOffset, kSplashOffset));
  show();
  EnableTimer1();
  repaint();  // paint now, before the event loop runs
}

void TForm2::ShowAbout() {
  show();
  raise();
  EnableTimer1();
}

void TForm2::Timer1Timer() {
  hide();
  Timer1->stop();
}

void TForm2::EnableTimer1() {
  // Enabling an enabled timer changes nothing; QTimer::start would restart it.
  if (!Timer1->isActive()) Timer1->start();
}
