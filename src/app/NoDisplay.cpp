#include "app/NoDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace {

QtMessageHandler previousHandler = nullptr;

void QuietPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (context.category && (std::strncmp(context.category, "qt.qpa.", 7) == 0 ||
                           std::strstr(context.category, "standardpaths")))
    return;
  // Said in the default category while the platform starts, for a user
  // (root in a container, say) without a runtime folder.
  if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (previousHandler) previousHandler(type, context, text);
}

QString FindCli() {
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString& candidate : {dir + QStringLiteral("/pixanto-cli"),
                                   dir + QStringLiteral("/../cli/pixanto-cli")}) {
    const QFileInfo info(candidate);
    if (info.isFile() && info.isExecutable()) return QDir::cleanPath(info.absoluteFilePath());
  }
  return QStringLiteral("pixanto-cli");  // from PATH
}

}  // namespace

bool PrepareDisplayFallback(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
      return false;
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return false;
  QByteArray platforms;
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) platforms += "wayland;";
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms += "xcb;";
  platforms += "offscreen";
  qputenv("QT_QPA_PLATFORM", platforms);
  previousHandler = qInstallMessageHandler(QuietPlatformMessages);
  return true;
}

void FinishDisplayFallback() {
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
  // The windows' own children (pixanto-cli) must not inherit the list.
  qunsetenv("QT_QPA_PLATFORM");
}

int ReportNoDisplay() {
  const QString line = QCoreApplication::translate(
      "NoDisplay", "pixanto 需要桌面会话，这里无法打开显示。不用窗口也可以用 pixanto-cli 做同样的事：");
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
  const QString cli = FindCli();
  const QStringList args = {QStringLiteral("render"), QStringLiteral("--preview"),
                            QStringLiteral("字")};
  std::fprintf(stderr, "  $ pixanto-cli %s\n", args.join(' ').toLocal8Bit().constData());
  std::fflush(stderr);
  QProcess::execute(cli, args);
  return 1;
}
