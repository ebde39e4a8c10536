// Runs each scenario of tests/scenarios that declares a run, through tamrik-run, and checks
// the state it ends in. A scenario declares its run in comment lines starting with ";!":
//
//   ;! ticks N                 run N ticks (required: marks the scenario as a run)
//   ;! with NAME               also install the assembled NAME.SNX in the data folder
//   ;! input T VERB ARGS       a line of the runner's input script
//   ;! expect PATH JSON        the state member at PATH equals the JSON value
//   ;! count PATH N            the array at PATH has N elements
//
// PATH names members with '.' and array elements with [i]: work[3], dialogs[0].text.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/fixtures.h"

namespace tamrik {
namespace {

namespace fs = std::filesystem;

struct RunSpec {
  std::string name;
  int ticks = 0;
  std::vector<std::string> with;
  std::vector<std::string> input;
  std::vector<std::pair<std::string, std::string>> expect;  // path, JSON
  std::vector<std::pair<std::string, int>> count;
};

std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in >> std::ws, rest);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.pop_back();
  return rest;
}

std::optional<RunSpec> ReadSpec(const fs::path& source) {
  RunSpec plan;
  plan.name = source.stem().string();
  std::ifstream in(source);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(";!", 0) != 0) continue;
    std::istringstream words(line.substr(2));
    std::string verb;
    words >> verb;
    if (verb == "ticks") words >> plan.ticks;
    if (verb == "with") plan.with.push_back(Rest(words));
    if (verb == "input") plan.input.push_back(Rest(words));
    if (verb == "expect" || verb == "count") {
      std::string path;
      words >> path;
      const std::string value = Rest(words);
      if (verb == "expect") plan.expect.emplace_back(path, value);
      if (verb == "count") plan.count.emplace_back(path, std::stoi(value));
    }
  }
  if (plan.ticks == 0) return std::nullopt;
  return plan;
}

std::vector<RunSpec> AllRuns() {
  std::vector<RunSpec> runs;
  for (const auto& entry : fs::directory_iterator(TAMRIK_SCENARIO_SOURCES)) {
    if (entry.path().extension() != ".tas") continue;
    if (auto plan = ReadSpec(entry.path())) runs.push_back(std::move(*plan));
  }
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return runs;
}

// The value at a path like "dialogs[0].text"; undefined when a step is missing.
QJsonValue At(const QJsonValue& root, const std::string& path) {
  QJsonValue v = root;
  std::size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '.') ++i;
    if (path[i] == '[') {
      const std::size_t close = path.find(']', i);
      v = v.toArray().at(std::stoi(path.substr(i + 1, close - i - 1)));
      i = close + 1;
    } else {
      const std::size_t end = path.find_first_of(".[", i);
      v = v.toObject().value(QString::fromStdString(path.substr(i, end - i)));
      i = end == std::string::npos ? path.size() : end;
    }
  }
  return v;
}

void PrintTo(const RunSpec& plan, std::ostream* os) {
  *os << plan.name;
}

class ScenarioRun : public testing::TestWithParam<RunSpec> {};

TEST_P(ScenarioRun, EndsInTheExpectedState) {
  const RunSpec& plan = GetParam();
  test::GameFolder game;
  const fs::path built(TAMRIK_SCENARIO_BUILD);
  const fs::path snx = game.root() / "data" / "SNX";
  fs::copy_file(built / (plan.name + ".SNX"), snx / "INIT.SNX");
  for (const std::string& other : plan.with)
    fs::copy_file(built / (other + ".SNX"), snx / (other + ".SNX"));
  std::string input;
  for (const std::string& line : plan.input) input += line + "\n";
  test::WriteText(game.root() / "input.txt", input);
  const std::string state = (game.root() / "state.json").string();

  ASSERT_EQ(test::RunRunner({"--data", game.data(), "--slots", game.slots(), "--ticks",
                             std::to_string(plan.ticks), "--input",
                             (game.root() / "input.txt").string(), "--state", state}),
            0);
  const test::Bytes raw = test::ReadFile(state);
  const QJsonDocument doc =
      QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(raw.data()), raw.size()));
  ASSERT_TRUE(doc.isObject());
  const QJsonValue root = doc.object();
  for (const auto& [path, json] : plan.expect) {
    const QJsonDocument wanted =
        QJsonDocument::fromJson(QByteArray::fromStdString("[" + json + "]"));
    ASSERT_TRUE(wanted.isArray()) << "bad JSON in the expectation of " << path << ": " << json;
    const QJsonValue actual = At(root, path);
    EXPECT_EQ(actual, wanted.array().at(0))
        << path << " is "
        << QJsonDocument(QJsonArray{actual}).toJson(QJsonDocument::Compact).toStdString();
  }
  for (const auto& [path, n] : plan.count) {
    const QJsonValue actual = At(root, path);
    EXPECT_TRUE(actual.isArray()) << path << " is not an array in the state";
    EXPECT_EQ(actual.toArray().size(), n) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioRun, testing::ValuesIn(AllRuns()),
                         [](const testing::TestParamInfo<RunSpec>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace tamrik
