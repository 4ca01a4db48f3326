// vantrel-cli: the survey calculations of Vantrel for batch work and scripts, one job per
// command (vantrel-cli JOB [options] [FILE]); see cli/cli.h.
#include "cli/cli.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    cli::Context ctx{std::cin, std::cout, std::cerr};
    return cli::Main(args, ctx);
}
