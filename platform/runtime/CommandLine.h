#pragma once

#include <string>
#include <vector>

namespace runtime {

// The arguments a program was started with, argv[0] first, as UTF-8 texts. On Windows main's argv
// holds them in the system's code page, which loses any character outside it: there they are read
// again from the UTF-16 command line.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace runtime
