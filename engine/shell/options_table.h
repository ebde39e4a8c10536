// Every key of the engine's options file once: its section, its values (words or a range of
// whole numbers), its default and its help. Reading and writing the file,
// its help text and the ranges that the options screens offer all come from this table.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/shell/options.h"

namespace tamrik {

enum class OptionKind {
  Words,   // one of a few words, the value being the word's place among them
  Number,  // a whole decimal number within min-max
};

struct OptionSpec {
  std::string_view section;
  std::string_view key;
  OptionKind kind;
  std::array<std::string_view, 3> words;  // Words: by value; unused places are empty
  int min, max;                           // the values: Words 0 to the last word's place
  int (*get)(const EngineOptions&);
  void (*set)(EngineOptions&, int);
  std::string_view help;

  int Default() const { return get(EngineOptions{}); }
  // The word that stands for a value, or the number written out.
  std::string Text(int value) const;
  // The value of a text of the file: a word of the key's, or a whole number within its range
  // ("900px" is none); nullopt for anything else.
  std::optional<int> Parse(std::string_view text) const;
};

std::span<const OptionSpec> OptionsTable();
// The key's row; the key must be one of the table's.
const OptionSpec& OptionSpecOf(std::string_view key);

}  // namespace tamrik
