#pragma once
// Frame times of the game benchmarks: wall time and this thread's CPU time of each drawn
// frame, and their percentiles. The CPU time is the frame's own work, whatever else the
// machine runs meanwhile, so a loaded machine does not inflate it.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

class FrameTimes {
  public:
    template <class F>
    void Measure(F&& frame) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        frame();
        cpu_.push_back(ThreadCpuMs() - cpuStart);
        wall_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    double Wall(int percent) const { return Percentile(wall_, percent); }
    double Cpu(int percent) const { return Percentile(cpu_, percent); }

  private:
    static double ThreadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }
    static double Percentile(std::vector<double> values, int percent) {
        std::sort(values.begin(), values.end());
        return values[values.size() * static_cast<size_t>(percent) / 100];
    }

    std::vector<double> wall_, cpu_;
};
