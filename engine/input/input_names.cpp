/*
 * Turns script names into keys, pad buttons and sticks, and lists the key and button names for
 * messages. Lookup and Names read the same tables, so a row added there is both accepted and
 * listed, in table order. Sticks have no table and are compared directly.
 */
#include "engine/input/input_names.h"

#include <array>
#include <utility>

namespace tamrik {
namespace {

// The size must be raised with each added row, or the table no longer compiles.
constexpr std::array<std::pair<std::string_view, InputKey>, 13> kKeys{{
    {"enter", InputKey::Enter},
    {"space", InputKey::Space},
    {"esc", InputKey::Escape},
    {"backspace", InputKey::Backspace},
    {"up", InputKey::Up},
    {"down", InputKey::Down},
    {"left", InputKey::Left},
    {"right", InputKey::Right},
    {"pageup", InputKey::PageUp},
    {"pagedown", InputKey::PageDown},
    {"a", InputKey::A},
    {"tab", InputKey::Tab},
    {"shift-tab", InputKey::BackTab},
}};

constexpr std::array<std::pair<std::string_view, PadButton>, 12> kButtons{{
    {"a", PadButton::A},
    {"b", PadButton::B},
    {"x", PadButton::X},
    {"y", PadButton::Y},
    {"back", PadButton::Back},
    {"start", PadButton::Start},
    {"left-shoulder", PadButton::LeftShoulder},
    {"right-shoulder", PadButton::RightShoulder},
    {"dpad-up", PadButton::DpadUp},
    {"dpad-down", PadButton::DpadDown},
    {"dpad-left", PadButton::DpadLeft},
    {"dpad-right", PadButton::DpadRight},
}};

// Value follows from the table's own pairs, so "a" gives a key from one table and a button from
// the other. The match is exact: "Enter" finds nothing.
template <typename Table, typename Value = typename Table::value_type::second_type>
std::optional<Value> Lookup(const Table& table, std::string_view name) {
  for (const auto& [n, v] : table) {
    // An array larger than its list ends in rows with an empty name and the enum's zero value;
    // without this test an empty name would match one and return Enter or pad A.
    if (!n.empty() && n == name) return v;
  }
  return std::nullopt;
}

template <typename Table>
std::string Names(const Table& table) {
  std::string out;
  for (const auto& entry : table) {
    if (entry.first.empty()) continue;
    if (!out.empty()) out += '|';
    out += entry.first;
  }
  return out;
}

}  // namespace

std::optional<InputKey> InputKeyNamed(std::string_view name) {
  return Lookup(kKeys, name);
}
std::optional<PadButton> PadButtonNamed(std::string_view name) {
  return Lookup(kButtons, name);
}

std::optional<PadStick> PadStickNamed(std::string_view name) {
  if (name == "left-stick") return PadStick::Left;
  if (name == "right-stick") return PadStick::Right;
  return std::nullopt;
}

std::string InputKeyNames() {
  return Names(kKeys);
}
std::string PadButtonNames() {
  return Names(kButtons);
}

}  // namespace tamrik
