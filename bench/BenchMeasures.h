#pragma once
// The measures benchmarks share: the calling thread's own CPU time, and the median of a set of samples.
#include <algorithm>
#include <ctime>
#include <vector>

// CPU time the calling thread has used, in milliseconds (time spent waiting does not count).
inline double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The middle sample (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}
