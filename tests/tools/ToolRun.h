#pragma once

// Runs the command-line host as a user would and keeps what it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// A file of the running test's own, since the tests run side by side (also across build trees).
inline std::string Out(const std::string& name) {
  return testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
         std::to_string(getpid()) + "-" + name;
}

// The whole of a file the tool wrote; empty when it cannot be read.
inline std::string ReadToolFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first row of a control list (the editor's --dump-controls file) whose column holds text,
// split at tabs; empty when there is none.
inline std::vector<std::string> ControlListRow(const std::string& list, size_t column,
                                               const std::string& text) {
  std::istringstream lines(list);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, '\t')) cells.push_back(cell);
    if (cells.size() > column && cells[column] == text) return cells;
  }
  return {};
}

// The value column of the first control bound to parameter in a control list.
inline std::string ValueOfParameter(const std::string& list, int parameter) {
  const std::vector<std::string> row = ControlListRow(list, 3, std::to_string(parameter));
  return row.size() > 7 ? row[7] : "";
}

struct ToolRun {
  int status = -1;
  std::string out, err;
};

inline ToolRun Thwonk(const std::string& arguments, bool withFake = true) {
  const std::string errPath = Out("stderr.txt");
  const std::string command = std::string(THWONK_TOOL) + " " + arguments +
                              (withFake ? " --plugin " FAKE_BUNDLE_DIR : "") + " 2>" + errPath;
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* err = std::fopen(errPath.c_str(), "r")) {
    while ((n = std::fread(buffer, 1, sizeof buffer, err)) > 0) run.err.append(buffer, n);
    std::fclose(err);
  }
  return run;
}
