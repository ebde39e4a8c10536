#include "platform/qt/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tamrik::qt {

void Translations::Use(const QLocale& locale) {
  Remove();
  const QString language = QLocale::languageToCode(locale.language());
  // English needs no translation; the file of another language is missing and loads nothing.
  if (language == QLatin1String("en")) return;
  if (engine_.load(QStringLiteral(":/i18n/tamrik_") + language)) {
    QCoreApplication::installTranslator(&engine_);
  }
  if (qt_.load(QStringLiteral("qtbase_") + language,
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qt_);
  }
  installed_ = true;
}

void Translations::Remove() {
  if (!installed_) return;
  QCoreApplication::removeTranslator(&engine_);
  QCoreApplication::removeTranslator(&qt_);
  installed_ = false;
}

}  // namespace tamrik::qt
