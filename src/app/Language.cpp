#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <memory>

std::optional<UiLanguage> ParseUiLanguage(const QString& name) {
  const QString l = name.trimmed().toLower();
  const QString base = l.section(QRegularExpression(QStringLiteral("[_.@-]")), 0, 0);
  if (base == QLatin1String("zh")) return UiLanguage::Chinese;
  if (base == QLatin1String("en")) return UiLanguage::English;
  return std::nullopt;
}

UiLanguage ChooseUiLanguage(const std::optional<QString>& langOption, const QString& envValue) {
  if (langOption) {
    if (auto l = ParseUiLanguage(*langOption)) return *l;
  }
  if (auto l = ParseUiLanguage(envValue)) return *l;
  return UiLanguage::Chinese;
}

bool InstallUiLanguage(QCoreApplication& app, UiLanguage language) {
  if (language == UiLanguage::Chinese) {
    // Qt's own dialogs and buttons in Chinese, where Qt's translations are
    // installed (Debian: qt6-translations-l10n); otherwise they stay English.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      qt->setParent(&app);
      app.installTranslator(qt.release());
    }
    return true;
  }
  Q_INIT_RESOURCE(pixanto_translations);  // the resource lives in a static library
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral(":/i18n/pixanto_en.qm"))) return false;
  translator->setParent(&app);  // the application owns it from here on
  app.installTranslator(translator.release());
  return true;
}
