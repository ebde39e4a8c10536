// The engine's own words (its options dialog) and Qt's standard buttons (those of the game's
// message boxes too) in the desktop's language. Japanese and English are provided; English
// is the words' own language, so any other language reads English. The game's texts are
// never translated.
#pragma once

#include <QLocale>
#include <QTranslator>

namespace tamrik::qt {

class Translations {
 public:
  Translations() = default;
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;
  ~Translations() { Remove(); }

  // Installs the translations of the locale's language into the application, in place of
  // those installed before.
  void Use(const QLocale& locale);

 private:
  void Remove();

  QTranslator engine_;  // built into the program from the project's .ts files
  QTranslator qt_;      // Qt's own, from the system's Qt translations
  bool installed_ = false;
};

}  // namespace tamrik::qt
