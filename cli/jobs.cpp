// jobs: the table of vantrel-cli's jobs, in the order the help lists them.
#include "cli/jobs.h"

#include <vector>

namespace cli {

std::span<const Job> Jobs() {
    static const std::vector<Job> kJobs = {};
    return kJobs;
}

} // namespace cli
