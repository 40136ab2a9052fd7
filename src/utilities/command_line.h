#pragma once
// What the services need to know of the command line. The app reads its own options
// (app/options.h); below it, only the test switch matters.

#include <string>
#include <vector>

namespace velloran {

// "--test" is one of the user's arguments, as a whole argument.
bool is_test_run(const std::vector<std::string>& args);

}  // namespace velloran
