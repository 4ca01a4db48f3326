// jobs: the jobs of vantrel-cli, one file each (cli/<job>.cpp), listed in cli/jobs.cpp.
#pragma once

#include "cli/cli.h"

namespace cli {

// A job is added by declaring its run function and usage text here, defining them in its own
// file, and adding a line to the table in jobs.cpp.

int RunGauss(const std::vector<std::string> &args, Context &ctx); // cli/gauss.cpp
extern const std::string_view kGaussUsage;
int RunHelmert2d(const std::vector<std::string> &args, Context &ctx); // cli/helmert.cpp
int RunHelmert3d(const std::vector<std::string> &args, Context &ctx);
extern const std::string_view kHelmert2dUsage, kHelmert3dUsage;
int RunAlign(const std::vector<std::string> &args, Context &ctx); // cli/align.cpp
extern const std::string_view kAlignUsage;
int RunLevel(const std::vector<std::string> &args, Context &ctx); // cli/level.cpp
extern const std::string_view kLevelUsage;

} // namespace cli
