// jobs: the jobs of vantrel-cli, one file each (cli/<job>.cpp), listed in cli/jobs.cpp.
#pragma once

#include "cli/cli.h"

namespace cli {

// A job is added by declaring its run function and usage text here, defining them in its own
// file, and adding a line to the table in jobs.cpp.

} // namespace cli
