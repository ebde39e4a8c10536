/*
 * Writes the engine's script, shell, graphics, text, music and option state, together with what
 * the platform recorded, as one JSON object. StateJson goes through the members in a fixed order
 * and streams them into a single JsonWriter, so each key must be followed by exactly one value or
 * container. The helpers before it name enumerators, convert Shift-JIS texts and look controls up
 * by name. A control that is not found reads as false, 0 or nothing, so its member is written all
 * the same.
 */
#include "platform/record/state_dump.h"

#include <initializer_list>
#include <string_view>

#include "engine/shell/engine.h"
#include "platform/record/json_writer.h"

namespace tamrik::record {
namespace {

const char* KindName(DialogKind k) {
  // There is no default label, so a compiler can warn when an enumerator has no name here; the
  // empty string is left for values outside the enumeration.
  switch (k) {
    case DialogKind::Error: return "error";
    case DialogKind::Information: return "information";
    case DialogKind::Confirmation: return "confirmation";
  }
  return "";
}

const char* ButtonName(DialogButton b) {
  switch (b) {
    case DialogButton::OK: return "OK";
    case DialogButton::Cancel: return "Cancel";
    case DialogButton::Yes: return "Yes";
    case DialogButton::No: return "No";
  }
  return "";
}

// A key and an array of the numbers of values (a store, a rectangle's sides).
template <typename Numbers>
void IntArray(JsonWriter& j, std::string_view key, const Numbers& values) {
  // The values need only be iterable and convert to a 64-bit integer, which lets the engine's
  // stores and a braced list of sides share this code.
  j.Key(key);
  j.BeginArray();
  for (auto v : values) j.Int(v);
  j.EndArray();
}

// A key and an array of Shift-JIS texts, as UTF-8.
template <typename Texts>
void TextArray(JsonWriter& j, TextCodec& codec, std::string_view key, const Texts& texts) {
  j.Key(key);
  j.BeginArray();
  for (const auto& t : texts) j.String(codec.SjisToUtf8(t));
  j.EndArray();
}

void RectArray(JsonWriter& j, std::string_view key, const Rect& r) {
  IntArray(j, key, std::initializer_list<int>{r.Left, r.Top, r.Right, r.Bottom});
}

bool Visible(const Engine& e, const char* name) {
  const Control* c = e.controls.Find(name);
  // A missing control and a hidden one give the same answer, so the state file does not tell them
  // apart.
  return c && c->visible;
}

bool Enabled(const Engine& e, const char* name) {
  const Control* c = e.controls.Find(name);
  return c && c->enabled;
}

int Value(const Engine& e, const char* name) {
  const Control* c = e.controls.Find(name);
  return c ? c->value : 0;
}

const char* SoundSource(const Engine& e) {
  const struct {
    const char* control;
    const char* name;
  } sources[] = {{"MuteBtn", "mute"}, {"WaveBtn", "wave"}, {"MidiBtn", "midi"}, {"MidiBtn2", "midi2"}};
  // The first checked control in the order of the table wins, so MuteBtn comes before the rest;
  // with none checked the source is an empty string.
  for (const auto& s : sources) {
    const Control* c = e.controls.Find(s.control);
    if (c && c->checked) return s.name;
  }
  return "";
}

}  // namespace

std::string StateJson(const StateView& h) {
  Engine& e = h.engine;
  TextCodec& codec = h.codec;
  const ScriptState& s = e.script;
  const ShellState& sh = e.shell;
  const GraphicsState& g = e.gfx;
  JsonWriter j;
  j.BeginObject();
  j.Key("tick"); j.Int(sh.tick);
  j.Key("ended"); j.Bool(sh.ended);
  j.Key("exit_code"); j.Int(sh.exit_code);
  j.Key("inx"); j.Int(s.inx);
  j.Key("lvl"); j.Int(s.lvl);
  // Texts the engine holds in Shift-JIS go through the codec, here and for mcr, txt, cgname and
  // bgmname below; JsonWriter expects UTF-8 and would replace the ill-formed bytes of raw
  // Shift-JIS.
  TextArray(j, codec, "snxname", s.snxname);
  IntArray(j, "retinx", s.retinx);
  IntArray(j, "work", s.work);
  IntArray(j, "flag", s.flag);
  TextArray(j, codec, "mcr", s.mcr);
  // MainProc may be null; the member is then an empty string.
  j.Key("main_proc"); j.String(sh.MainProc ? sh.MainProc->name : "");
  j.Key("msx"); j.Int(sh.msx);
  j.Key("msy"); j.Int(sh.msy);
  j.Key("clk"); j.Int(sh.clk);
  j.Key("drg"); j.Int(sh.drg);
  j.Key("sft"); j.Int(sh.sft);
  j.Key("spf"); j.Bool(sh.spf);
  j.Key("hold"); j.Bool(sh.hold);
  j.Key("cg_hold_enable"); j.Bool(sh.CGHoldEnable);
  const BoxRec& m = e.text.msg;
  j.Key("msg");
  j.BeginObject();
  j.Key("csx"); j.Int(m.csx);
  j.Key("csy"); j.Int(m.csy);
  j.Key("fdx"); j.Int(m.fdx);
  j.Key("fdy"); j.Int(m.fdy);
  j.Key("spd"); j.Int(m.spd);
  j.Key("pri"); j.Int(m.pri);
  j.EndObject();
  j.Key("txt"); j.String(codec.SjisToUtf8(e.text.txt));
  j.Key("cgname"); j.String(codec.SjisToUtf8(g.cgname));
  RectArray(j, "cgrect", g.cgrect);
  j.Key("cgwhite"); j.Bool(g.cgwhite);
  j.Key("stsmode"); j.Bool(g.stsmode);
  IntArray(j, "stsvar", g.stsvar);
  j.Key("bgmname"); j.String(codec.SjisToUtf8(e.music.bgmname));
  j.Key("bgmloop"); j.Bool(e.music.bgmloop);
  j.Key("media_file"); j.String(h.media_file);
  j.Key("media_playing"); j.Bool(h.media_playing);
  // These are left, top, width and height, unlike cgrect above, whose last two numbers are the
  // right and bottom edges.
  IntArray(j, "disp",
           std::initializer_list<int>{g.Disp.Left, g.Disp.Top, g.Disp.Width, g.Disp.Height});
  j.Key("cursor_number"); j.Int(g.CursorNumber);
  j.Key("system_cursor_visible"); j.Bool(h.system_cursor_visible);
  // These values are read from the controls themselves, not from the engine's options, which have
  // their own object further down.
  j.Key("settings");
  j.BeginObject();
  j.Key("reso"); j.Int(Value(e, "ResoSpin"));
  j.Key("mouse"); j.Int(Value(e, "MouseSpin"));
  j.Key("speed"); j.Int(Value(e, "SpeedSpin"));
  j.Key("source"); j.String(SoundSource(e));
  j.Key("enabled");
  j.BeginObject();
  for (const char* name : {"ResoSpin", "MouseSpin", "WaveBtn", "MidiBtn", "MidiBtn2"}) {
    j.Key(name);
    j.Bool(Enabled(e, name));
  }
  j.EndObject();
  j.EndObject();
  j.Key("panels");
  j.BeginObject();
  j.Key("config"); j.Bool(Visible(e, "ConfigPanel"));
  j.Key("name"); j.Bool(Visible(e, "NamePanel"));
  j.Key("save"); j.Bool(Visible(e, "SavePanel"));
  j.EndObject();
  j.Key("focus"); j.String(e.controls.focus);
  j.Key("save_list");
  j.BeginArray();
  // The array is opened before the lookup and closed after it, so without the control save_list is
  // an empty array.
  if (const Control* list = e.controls.Find("SaveList")) {
    for (const auto& item : list->items) j.String(item);
  }
  j.EndArray();
  j.Key("dialogs");
  j.BeginArray();
  // Dialog and screen texts were recorded as UTF-8, so they skip the codec; decoding them as
  // Shift-JIS would garble them.
  for (const auto& d : h.dialogs.shown) {
    j.BeginObject();
    j.Key("tick"); j.Int(d.tick);
    j.Key("kind"); j.String(KindName(d.kind));
    j.Key("text"); j.String(d.text);
    j.Key("answer"); j.String(ButtonName(d.answer));
    j.EndObject();
  }
  j.EndArray();
  // The total is the length of dialogs plus this count: 10000 entries and a 5 here mean 10005
  // boxes were shown. The screen texts below are counted the same way.
  j.Key("dialogs_unrecorded"); j.Int(static_cast<std::int64_t>(h.dialogs.unrecorded));
  j.Key("screen_text");
  j.BeginArray();
  for (const auto& [tick, text] : h.window.screen_text) {
    j.BeginObject();
    j.Key("tick"); j.Int(tick);
    j.Key("text"); j.String(text);
    j.EndObject();
  }
  j.EndArray();
  j.Key("screen_text_unrecorded");
  j.Int(static_cast<std::int64_t>(h.window.screen_text_unrecorded));
  j.Key("backlog");
  j.BeginObject();
  j.Key("open"); j.Bool(e.backlog.open);
  j.Key("first_line"); j.Int(e.backlog.first_line);
  // Only the numbers of lines and pages are written for the backlog, not its texts.
  j.Key("lines"); j.Int(static_cast<std::int64_t>(BacklogLines(e.backlog).size()));
  j.Key("pages"); j.Int(static_cast<std::int64_t>(e.backlog.pages.size()));
  j.EndObject();
  const EngineOptions& o = e.options;
  j.Key("options");
  j.BeginObject();
  j.Key("display"); j.String(std::string(DisplayModeName(o.display)));
  j.Key("scaling"); j.String(o.smooth ? "smooth" : "nearest");
  j.Key("music_volume"); j.Int(o.music_volume);
  // This volume comes from the platform's view, while music_volume comes from the options, so the
  // two can differ.
  j.Key("media_volume"); j.Int(h.media_volume);
  j.Key("auto_advance"); j.Bool(o.auto_advance);
  j.Key("auto_base_ms"); j.Int(o.auto_base_ms);
  j.Key("auto_char_ms"); j.Int(o.auto_char_ms);
  // This is asked of the engine at the moment of writing, whereas auto_advance above is the stored
  // option.
  j.Key("auto_on"); j.Bool(AutoAdvanceRunning(e));
  j.Key("auto_paused"); j.Bool(e.reading.paused);
  j.Key("window"); j.String(o.windowed ? "window" : "fullscreen");
  j.Key("width"); j.Int(o.window_width);
  j.Key("height"); j.Int(o.window_height);
  j.EndObject();
  j.EndObject();
  // The writer adds no line breaks of its own and escapes those inside strings, so this newline is
  // the only one and ends the file's single line.
  return j.Text() + "\n";
}

}  // namespace tamrik::record
