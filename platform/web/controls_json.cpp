/*
 * Writes the focused control's name and a list of controls as one JSON text. ControlsJson walks
 * the given pointers in order and writes the same keys for each, while KindName and Colour turn
 * kinds and colours into strings.
 */
#include "platform/web/controls_json.h"

#include "platform/record/json_writer.h"

namespace tamrik::web {
namespace {

// The switch has no default, so compilers can warn of a kind without a name; a value outside the
// enum gives an empty string.
const char* KindName(ControlKind k) {
  switch (k) {
    case ControlKind::Panel: return "panel";
    case ControlKind::Label: return "label";
    case ControlKind::Button: return "button";
    case ControlKind::Edit: return "edit";
    case ControlKind::SpinEdit: return "spin";
    case ControlKind::RadioButton: return "radio";
    case ControlKind::GroupBox: return "group";
    case ControlKind::ListBox: return "list";
  }
  return "";
}

// Takes four bits at a time from the highest digit down, shifting by 20, 16 and so on to 0:
// 0x00FF8000 becomes #ff8000. Bits above the low 24 are dropped.
void Colour(record::JsonWriter& j, Color c) {
  char text[8];
  static const char digits[] = "0123456789abcdef";
  text[0] = '#';
  // Colours are 0x00RRGGBB.
  for (int i = 0; i < 6; ++i) text[1 + i] = digits[(c >> (20 - 4 * i)) & 15];
  text[7] = '\0';
  j.String(text);
}

}  // namespace

std::string ControlsJson(const Controls& controls, const std::vector<const Control*>& changed) {
  record::JsonWriter j;
  j.BeginObject();
  j.Key("focus");
  // Written even when changed is empty, so the text can carry a move of the focus alone.
  j.String(controls.focus);
  j.Key("controls");
  j.BeginArray();
  for (const Control* c : changed) {
    j.BeginObject();
    j.Key("name"); j.String(c->name);
    j.Key("parent"); j.String(c->parent);
    j.Key("kind"); j.String(KindName(c->kind));
    j.Key("bounds");
    j.BeginArray();
    for (int v : {c->bounds.Left, c->bounds.Top, c->bounds.Right, c->bounds.Bottom}) j.Int(v);
    j.EndArray();
    j.Key("caption"); j.String(c->caption);
    j.Key("max_bytes"); j.Int(c->max_bytes);
    j.Key("visible"); j.Bool(c->visible);
    j.Key("enabled"); j.Bool(c->enabled);
    j.Key("checked"); j.Bool(c->checked);
    j.Key("value"); j.Int(c->value);
    j.Key("min"); j.Int(c->min_value);
    j.Key("max"); j.Int(c->max_value);
    j.Key("items");
    j.BeginArray();
    for (const auto& item : c->items) j.String(item);
    j.EndArray();
    j.Key("item_index"); j.Int(c->item_index);
    j.Key("tab_order"); j.Int(c->tab_order);
    j.Key("font_height"); j.Int(c->font.height);
    j.Key("font_bold"); j.Bool(c->font.bold);
    j.Key("font_proportional"); j.Bool(c->font.face == FontFace::ProportionalGothic);
    j.Key("font_color"); Colour(j, c->font.color);
    j.Key("color"); Colour(j, c->color);
    j.Key("word_wrap"); j.Bool(c->word_wrap);
    j.EndObject();
  }
  j.EndArray();
  j.EndObject();
  return j.Text();
}

}  // namespace tamrik::web
