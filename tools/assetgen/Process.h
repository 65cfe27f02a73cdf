// Runs an external tool from an argument list (no shell, so no quoting of names or texts).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Throws with the command line when the tool cannot start or fails.
void runTool(const std::vector<std::string>& argv);

}  // namespace assetgen
