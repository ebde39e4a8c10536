// Test entry: a QApplication on the offscreen platform for picture decoding, text and the
// window's widgets; TAMRIK_TESTS_PLATFORM names another (the window manager test runs the
// widget tests on xcb, under a real window manager).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("TAMRIK_TESTS_PLATFORM").isEmpty()
                                 ? QByteArray("offscreen")
                                 : qgetenv("TAMRIK_TESTS_PLATFORM"));
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
