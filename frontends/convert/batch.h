// The jobs of a run of pixmonger-convert and how they are carried out: one after the
// other in this process, or spread over worker processes with everything said on
// standard error, and every guard, in the order of the inputs all the same.
#pragma once
#include <string>
#include <vector>
#include "frontends/convert/convert.h"

struct Job {
    std::string in, out;
};

// The processors this process may run on: the default of --jobs.
int DefaultJobs();

// Converts every job, with workers processes at most at a time (1: all in this one):
// a progress line from a few jobs on, a line for every failure and every remark, a
// summary; nothing is written over an input of the run or over an output it wrote.
// The number of jobs that failed.
int RunBatch(const std::vector<Job>& jobs, const ConvertOptions& options, int workers);
