#pragma once
// The command line of the `zorn` executable. Every numeric option is checked
// to be a finite number in its stated range before it is used.
#include <iosfwd>

#include "app/options.h"

namespace app {

// Fills `options` from the arguments. Returns -1 to go on with the run, or
// the exit status to end with (0 after --help, 2 for a bad argument, with
// the option's name and the fault printed on `err`).
int ParseCommandLine(int argc, const char* const* argv, RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
