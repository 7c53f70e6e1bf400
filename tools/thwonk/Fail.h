#pragma once

#include <cstdio>
#include <string>

// Says why a command failed, on stderr under the tool's name, and gives its exit status.
inline int Fail(const std::string& message) {
  std::fprintf(stderr, "thwonk: %s\n", message.c_str());
  return 1;
}
