// tools/run: tamrik-run, the engine core without a window or sound, as fast as the machine
// allows, driven by a script of timed input; writes screenshots, a trace and a state file.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/script/opcodes.h"
#include "engine/shell/options.h"
#include "platform/headless/headless_engine.h"
#include "platform/headless/input_script.h"
#include "platform/record/state_dump.h"
#include "tamrik/version.h"

namespace {

using tamrik::headless::HeadlessEngine;

constexpr const char* kUsage =
    "usage: tamrik-run [--data DIR] [--slots DIR] [--ticks N] [--input FILE] [--state FILE]\n"
    "                  [--shot T:FILE.png[@screen]]... [--screen WxH] [--trace FILE]\n"
    "                  [--options FILE]\n"
    "\n"
    "Runs the engine without a window and without sound, from a script of timed input.\n"
    "  --data DIR      the data folder (default: DatPath of the settings file)\n"
    "  --slots DIR     the folder of the slot files (default: the current folder)\n"
    "  --ticks N       run at most N ticks (default 100000)\n"
    "  --input FILE    input script: one 'TICK VERB ARGS' a line\n"
    "  --state FILE    write the engine's state as JSON when the run ends\n"
    "  --shot T:FILE   write the front surface as PNG after tick T ('end': at the end);\n"
    "                  FILE@screen writes the whole window\n"
    "  --screen WxH    screen size (default 1024x768)\n"
    "  --trace FILE    one line per instruction: tick, level, scenario, offset, opcode\n"
    "  --options FILE  the engine's own options (the format of tamrik.ini; default: none,\n"
    "                  which plays as the original)\n"
    "\n"
    "Input script verbs: move X Y, down left|right, up, click left|right, keydown MODS,\n"
    "keyup, wheel up|down, key KEY, pad BUTTON [down|up], pad left-stick|right-stick X Y,\n"
    "answer BUTTON, widget NAME ACTION.\n"
    "Keys: enter space esc backspace up down left right pageup pagedown a tab shift-tab.\n"
    "Pad buttons: a b x y back start left-shoulder right-shoulder dpad-up dpad-down\n"
    "dpad-left dpad-right.\n";

struct Shot {
  std::string when;  // a tick number or "end"
  std::string file;
  bool screen = false;
};

struct Options {
  // Empty optional when --data is not given, which is not the same as an empty folder name.
  std::optional<std::string> data;
  std::string slots;
  long long ticks = 100000;
  std::string input, state, trace, options;
  std::vector<Shot> shots;
  int screen_w = 1024, screen_h = 768;
};

// Returns 2, so that main can end with it for a bad argument or a file it cannot use.
int Fail(const std::string& message) {
  std::cerr << "tamrik-run: " << message << "\n" << kUsage;
  return 2;
}

// Takes the whole string or fails: "12x" stops at the x and is refused, as is an empty string. The
// output is written even on failure, so callers must look at the result first.
bool ParseNumber(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return !s.empty() && end && *end == '\0';
}

// Returns the text of the first problem, or nothing when all is well. After a problem the options
// are only partly filled in and must not be used.
std::optional<std::string> ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on to the value, so the loop does not read it again as an argument.
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    // Fetches the value for the options that take one, which is why the branches below may use *v
    // unchecked. A new option with a value has to be added both here and below.
    if (arg == "--data" || arg == "--slots" || arg == "--ticks" || arg == "--input" ||
        arg == "--state" || arg == "--shot" || arg == "--screen" || arg == "--trace" ||
        arg == "--options") {
      v = value();
      if (!v) return arg + " needs a value";
    }
    if (arg == "--data") {
      o.data = *v;
      // Adds the closing slash, but leaves an empty name empty, since "/" would mean the root
      // folder.
      if (!o.data->empty() && o.data->back() != '/') *o.data += '/';
    } else if (arg == "--slots") {
      o.slots = *v;
      if (!o.slots.empty() && o.slots.back() != '/') o.slots += '/';
    } else if (arg == "--ticks") {
      if (!ParseNumber(*v, o.ticks) || o.ticks < 0) return "--ticks needs a number";
    } else if (arg == "--input") {
      o.input = *v;
    } else if (arg == "--state") {
      o.state = *v;
    } else if (arg == "--trace") {
      o.trace = *v;
    } else if (arg == "--options") {
      o.options = *v;
    } else if (arg == "--shot") {
      // Splits at the first colon, so later ones belong to the file name: "end:a.png@screen" gives
      // "end" and "a.png" with the whole window.
      const auto colon = v->find(':');
      if (colon == std::string::npos) return "--shot needs T:FILE.png";
      Shot s{v->substr(0, colon), v->substr(colon + 1)};
      // Seven is the length of "@screen"; with nothing before it, it is kept as a file name.
      if (s.file.size() > 7 && s.file.ends_with("@screen")) {
        s.file.resize(s.file.size() - 7);
        s.screen = true;
      }
      long long t = 0;
      // Ticks count from 1 in the main loop, so a shot at tick 0 could never be taken.
      if (s.file.empty() || (s.when != "end" && (!ParseNumber(s.when, t) || t < 1))) {
        return "--shot needs T:FILE.png with T a tick number or 'end'";
      }
      o.shots.push_back(s);
    } else if (arg == "--screen") {
      int w = 0, h = 0;
      char x = 0;
      std::istringstream in(*v);
      if (!(in >> w >> x >> h) || x != 'x' || w < 1 || h < 1 || w > 16384 || h > 16384) {
        return "--screen needs WxH";
      }
      o.screen_w = w;
      o.screen_h = h;
    } else {
      return "unknown argument '" + arg + "'";
    }
  }
  return std::nullopt;
}

bool WritePng(const tamrik::Surface& s, const std::string& file) {
  // The image borrows the surface's pixels without copying, four bytes each, so the surface must
  // outlive it. Format_RGB32 ignores the top byte.
  const QImage image(reinterpret_cast<const uchar*>(s.Data()), s.Width(), s.Height(),
                     s.Width() * 4, QImage::Format_RGB32);
  return image.save(QString::fromStdString(file), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  // Looks for these two before anything else is parsed, so that they work even beside arguments
  // that ParseArgs would refuse.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "tamrik-run " << tamrik::kVersion << "\n";
      return 0;
    }
  }
  Options o;
  if (auto problem = ParseArgs(argc, argv, o)) return Fail(*problem);

  std::vector<tamrik::headless::InputEvent> events;
  if (!o.input.empty()) {
    std::ifstream in(o.input);
    if (!in) return Fail("cannot read input script " + o.input);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = tamrik::headless::ParseInputScript(text.str(), error);
    if (!parsed) return Fail(o.input + ": " + error);
    events = std::move(*parsed);
  }

  // Qt picks its platform when the application object is built, so this has to come first; it lets
  // the program run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  HeadlessEngine h(o.screen_w, o.screen_h);
  std::ofstream trace;
  if (!o.trace.empty()) {
    trace.open(o.trace);
    if (!trace) return Fail("cannot write trace " + o.trace);
    // Hooked in before Start, so no instruction run from there on is missed. It refers to h and
    // trace, both locals of main. An opcode without a name is written as "-".
    h.engine.script.on_step = [&](std::uint16_t offset, std::uint8_t op) {
      const auto& s = h.engine.script;
      const auto name = tamrik::Opcodes()[op].name;
      trace << h.engine.shell.tick << ' ' << int(s.lvl) << ' ' << h.codec.SjisToUtf8(s.snxname[s.lvl])
            << ' ' << offset << ' ' << int(op) << ' ' << (name.empty() ? "-" : name) << '\n';
    };
  }

  if (!o.options.empty()) {
    // The contents are dropped here: this only turns an unreadable file into an error, and
    // LoadOptions reads the path itself.
    if (!tamrik::ReadWholeFile(o.options, 1u << 20)) return Fail("cannot read options file " + o.options);
    tamrik::ApplyOptions(h.engine, tamrik::LoadOptions(o.options));
  }

  tamrik::StartupOptions startup;
  startup.exe_folder = o.slots;
  startup.data_dir = o.data;
  h.Start(startup);

  std::size_t next_event = 0;
  bool shots_ok = true;
  // Writes the shots asked for at this moment. A failed one is reported and remembered, but the
  // run goes on, so the other shots and the state file still come out.
  const auto shoot = [&](const std::string& when) {
    for (const Shot& s : o.shots) {
      if (s.when != when) continue;
      // Once the engine has ended its front surface may be empty; the frame kept in final_frame
      // then stands in for it.
      const tamrik::Surface& front =
          h.engine.shell.ended && h.engine.gfx.IMG.IsEmpty() ? h.final_frame : h.engine.gfx.IMG;
      if (!WritePng(s.screen ? h.engine.gfx.screen : front, s.file)) {
        std::cerr << "tamrik-run: cannot write " << s.file << "\n";
        shots_ok = false;
      }
    }
  };
  for (long long t = 1; t <= o.ticks && !h.engine.shell.ended; ++t) {
    // Applies the events of tick t before the tick runs, several in their listed order. An event
    // whose tick has already passed is skipped, not applied late, so the list has to be in tick
    // order.
    while (next_event < events.size() && events[next_event].tick <= t) {
      if (events[next_event].tick == t) ApplyInput(h, events[next_event]);
      ++next_event;
    }
    h.Tick();
    // Taken after the tick, so a shot at T already shows the effect of input given at T.
    shoot(std::to_string(t));
  }
  // Comes after the loop, whether the game ended or the tick limit was reached; with --ticks 0 it
  // shows the state right after Start.
  shoot("end");

  if (!o.state.empty()) {
    std::ofstream out(o.state);
    out << tamrik::record::StateJson(tamrik::record::StateView{
        h.engine, h.codec, h.media.FileName(), !h.media.Stopped(), h.media.Volume(),
        h.cursor.Visible(), h.dialogs, h.window});
    if (!out) return Fail("cannot write state file " + o.state);
  }
  // A failed shot outranks the game's own exit code. A run cut short by the tick limit counts as
  // success and returns 0.
  if (!shots_ok) return 1;
  return h.engine.shell.ended ? h.engine.shell.exit_code : 0;
}
