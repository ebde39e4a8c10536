// tamrik-demo-route: plays one of the demo title's routes with the scripted player (straight
// through, with saves and a load, or a load from the title; with the mouse, the keyboard
// alone or a pad alone) and writes it down as a
// tamrik-run input script, with the ticks where its notable moments fall (a picture pick
// waits, the telescope animation runs, the ending card shows), so that another front end
// (the browser page) can play the very same game and be compared.
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "demo/player/demo_player.h"

int main(int argc, char** argv) {
  const std::string plan_name = argc >= 6 ? argv[5] : "straight";
  const std::string device_name = argc == 7 ? argv[6] : "mouse";
  if (argc < 5 || argc > 7 ||
      (plan_name != "straight" && plan_name != "saves" && plan_name != "load") ||
      (device_name != "mouse" && device_name != "keyboard" && device_name != "pad")) {
    std::cerr << "usage: tamrik-demo-route DATA_DIR SLOTS_DIR SCRIPT_OUT MOMENTS_OUT "
                 "[straight|saves|load [mouse|keyboard|pad]]\n";
    return 2;
  }
  using tamrik::demo::Device;
  const Device device = device_name == "keyboard" ? Device::Keyboard
                        : device_name == "pad"    ? Device::Pad
                                                  : Device::Mouse;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  const tamrik::demo::Plan plan = plan_name == "saves" ? tamrik::demo::SavesPlan()
                                  : plan_name == "load" ? tamrik::demo::LoadPlan()
                                                        : tamrik::demo::StraightThroughPlan();
  tamrik::demo::Player player(argv[1], argv[2], plan, device);
  const std::string& script = player.Play(60000);
  if (!player.engine().shell.ended) {
    std::cerr << "tamrik-demo-route: the demo did not end within 60000 ticks\n";
    return 1;
  }
  std::ofstream(argv[3]) << script;
  std::ofstream moments(argv[4]);
  moments << "{\"ticks\": " << player.tick() << ", \"pick\": " << player.FirstSeen("PickPressProc")
          << ", \"anime\": " << player.FirstSeen("AnimeProc") << ", \"end\": " << player.Shown("END")
          << "}\n";
  return moments ? 0 : 1;
}
