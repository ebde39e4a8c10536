// The enumerations and constants that the browser page imports are written at build time from
// the headers; every member and constant the script read has the compiler's value, and the
// page's module carries each one of them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/input/input_names.h"
#include "engine/input/modal_pad.h"
#include "engine/platform/platform.h"
#include "engine/save/slot_format.h"
#include "engine/shell/controls.h"
#include "engine/shell/engine.h"
#include "engine/shell/front_end.h"
#include "engine/shell/options.h"
#include "engine/shell/tick.h"

namespace tamrik {
namespace {

struct Member {
  std::string enumeration, name;
  int read;      // the value the script read
  int compiled;  // the compiler's value
};

const std::vector<Member>& Members() {
#define TAMRIK_PAGE_ENUM(type, member, value) {#type, #member, value, static_cast<int>(type::member)},
#define TAMRIK_PAGE_CONSTANT(name, value)
  static const std::vector<Member> members = {
#include "page_enums.inc"
  };
#undef TAMRIK_PAGE_CONSTANT
#undef TAMRIK_PAGE_ENUM
  return members;
}

// A constant as the page's module writes it: a number, a string, or a char array's bytes.
template <class T>
std::string JsForm(const T& v) {
  if constexpr (std::is_array_v<T>) {
    std::string out = "Object.freeze([";
    for (std::size_t i = 0; i < std::extent_v<T>; ++i) {
      out += (i ? ", " : "") + std::to_string(static_cast<unsigned char>(v[i]));
    }
    return out + "])";
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    return "\"" + std::string(std::string_view(v)) + "\"";
  } else {
    return std::to_string(v);
  }
}

struct Constant {
  std::string name;
  std::string read;      // the value the script read, in the type the header declares
  std::string compiled;  // the compiler's value
};

// The literal the script read, taken as the constant's own type (an array stays the literal).
template <class T, class Literal>
std::string AsDeclared(const Literal& literal) {
  if constexpr (std::is_array_v<T>) {
    return JsForm(literal);
  } else {
    return JsForm(static_cast<T>(literal));
  }
}

const std::vector<Constant>& Constants() {
#define TAMRIK_PAGE_ENUM(type, member, value)
#define TAMRIK_PAGE_CONSTANT(name, value) \
  {#name, AsDeclared<std::remove_cvref_t<decltype(name)>>(value), JsForm(name)},
  static const std::vector<Constant> constants = {
#include "page_enums.inc"
  };
#undef TAMRIK_PAGE_CONSTANT
#undef TAMRIK_PAGE_ENUM
  return constants;
}

TEST(PageEnums, EveryMemberHasTheCompilersValue) {
  ASSERT_FALSE(Members().empty());
  for (const Member& m : Members()) {
    EXPECT_EQ(m.read, m.compiled) << m.enumeration << "::" << m.name;
  }
  // The last member of each enumeration the page sends is there: none was dropped.
  const auto has = [](const char* enumeration, const char* name) {
    for (const Member& m : Members()) {
      if (m.enumeration == enumeration && m.name == name) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("ControlAction", "Change"));
  EXPECT_TRUE(has("EngineKey", "AutoAdvance"));
  EXPECT_TRUE(has("DialogButton", "No"));
  EXPECT_TRUE(has("InputKey", "A"));
  EXPECT_TRUE(has("PadButton", "DpadRight"));
}

TEST(PageEnums, EveryConstantHasTheCompilersValue) {
  for (const Constant& c : Constants()) EXPECT_EQ(c.read, c.compiled) << c.name;
  const auto has = [](const char* name) {
    for (const Constant& c : Constants()) {
      if (c.name == name) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("kSlotFileSize"));
  EXPECT_TRUE(has("kSlotSignature"));
  EXPECT_TRUE(has("kLastPlayerSlot"));
}

std::string PagesModule() {
  std::ifstream in(TAMRIK_PAGE_ENUMS_JS);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PageEnums, ThePagesModuleCarriesEveryConstant) {
  const std::string js = PagesModule();
  ASSERT_FALSE(js.empty()) << TAMRIK_PAGE_ENUMS_JS;
  for (const Constant& c : Constants()) {
    const std::string line = "\nexport const " + c.name.substr(1) + " = " + c.compiled + ";\n";
    EXPECT_NE(js.find(line), std::string::npos) << line;
  }
}

TEST(PageEnums, ThePagesModuleCarriesEveryMember) {
  const std::string js = PagesModule();
  ASSERT_FALSE(js.empty()) << TAMRIK_PAGE_ENUMS_JS;
  for (const Member& m : Members()) {
    const std::string head = "export const " + m.enumeration + " = Object.freeze({";
    const std::size_t at = js.find(head);
    ASSERT_NE(at, std::string::npos) << m.enumeration;
    const std::string line = js.substr(at, js.find('\n', at) - at);
    const std::string field = " " + m.name + ": " + std::to_string(m.compiled);
    EXPECT_TRUE(line.find(field + ",") != std::string::npos ||
                line.find(field + " }") != std::string::npos)
        << m.enumeration << "::" << m.name << " in " << line;
  }
}

}  // namespace
}  // namespace tamrik
