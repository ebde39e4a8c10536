// Generates the demo title's data: tamrik-demo-gen OUT writes OUT/data/ (CG/, SNX/, SOUND/,
// CURSOR/, NAMES.TXT) and OUT/DATA00.
#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "demo/gen/generators.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  // Qt reads this while constructing the application, so it must be set first. A value already in
  // the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    const demo::fs::path out(argv[1]);
    const demo::fs::path data = out / "data";
    for (const char* dir : {"CG", "SNX", "SOUND/SC88", "CURSOR"}) {
      // Creates missing parents too, so SOUND/SC88 also provides SOUND, and an existing folder is
      // no error. This must come before the writers, which are handed these folders as their
      // targets.
      demo::fs::create_directories(data / dir);
    }
    demo::WriteSystemPictures(data / "CG");
    demo::WriteScenePictures(data / "CG");
    demo::WriteCursors(data / "CURSOR");
    demo::WriteSounds(data / "SOUND");
    demo::WriteNamesFile(data / "NAMES.TXT");
    demo::WriteStartupSlot(out / "DATA00");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tamrik-demo-gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
