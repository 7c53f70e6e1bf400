/*
 * On POSIX the arguments are taken from argv as they are.
 */
#include "platform/runtime/CommandLine.h"

namespace runtime {

std::vector<std::string> CommandLineArguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace runtime
