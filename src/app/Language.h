#pragma once
// The language of the windows. The Chinese texts in the code are the source
// texts, so Chinese needs no translator of ours and stays byte for byte
// whatever the system's locale; English comes from translations/pixanto_en.ts.
//
// How texts are marked: in a QObject window, tr("...") (the context is the
// class name, e.g. "TForm2"); in a table outside a function,
// QT_TRANSLATE_NOOP("TForm2", "...") and QCoreApplication::translate at the
// place of use. The .ts is updated with `cmake --build build --target
// pixanto_app_lupdate` and compiled into the program by the build; the test
// package.translations fails while a text has no English translation.
#include <QString>
#include <QStringList>
#include <optional>

class QCoreApplication;

enum class UiLanguage { Chinese, English };

// "zh", "zh_CN", "zh-CN", "en", "en_US", ... (case ignored); none for others.
std::optional<UiLanguage> ParseUiLanguage(const QString& name);

// --lang wins over PIXANTO_LANG; the system's locale is never consulted.
UiLanguage ChooseUiLanguage(const std::optional<QString>& langOption, const QString& envValue);

// English installs our translator (Qt's own texts are English already);
// Chinese installs Qt's Chinese translation of its own dialogs and buttons
// when the system has it. False when our English translation is missing.
bool InstallUiLanguage(QCoreApplication& app, UiLanguage language);
