#pragma once

#include <cstddef>

// The table of the module corvalon-sweepwardenprompt.so: the Antifreeze prompt's process.
struct TAntifreezePromptModule
{
    std::size_t size;
    // Makes the widget application, reads the prompt from standard input, shows it and writes the
    // answer to standard output; the process's exit code.
    int (*run)(int &argc, char **argv);
};
