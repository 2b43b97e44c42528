// The processor time (user and system) that the calling thread has used so far, in seconds: tests
// of waits that must sleep in the kernel instead of spinning compare it before and after.
#pragma once
#include <sys/resource.h>

inline double ThreadCpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
