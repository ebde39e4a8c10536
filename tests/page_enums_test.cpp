// The enumerations that the browser page imports are written at build time from the headers;
// every member the script read is the compiler's member with the compiler's value, and the
// page's module carries each one of them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input_names.h"
#include "engine/input/modal_pad.h"
#include "engine/platform/platform.h"
#include "engine/shell/controls.h"
#include "engine/shell/engine.h"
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
  static const std::vector<Member> members = {
#include "page_enums.inc"
  };
#undef TAMRIK_PAGE_ENUM
  return members;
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

TEST(PageEnums, ThePagesModuleCarriesEveryMember) {
  std::ifstream in(TAMRIK_PAGE_ENUMS_JS);
  ASSERT_TRUE(in) << TAMRIK_PAGE_ENUMS_JS;
  std::stringstream text;
  text << in.rdbuf();
  const std::string js = text.str();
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
