#pragma once

// Runs the command-line host as a user would and keeps what it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// A file of the running test's own, since the tests run side by side (also across build trees).
inline std::string Out(const std::string& name) {
  return testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
         std::to_string(getpid()) + "-" + name;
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
