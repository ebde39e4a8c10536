// Test entry: a Qt application on the offscreen platform for picture decoding and text, and
// with TAMRIK_TESTS_WIDGETS for widgets too; TAMRIK_TESTS_PLATFORM names another platform (the
// window manager test runs the widget tests on xcb, under a real window manager).
#include <gtest/gtest.h>

#ifdef TAMRIK_TESTS_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("TAMRIK_TESTS_PLATFORM").isEmpty()
                                 ? QByteArray("offscreen")
                                 : qgetenv("TAMRIK_TESTS_PLATFORM"));
  TestApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
