#pragma once
// How many CPUs this process may use: the CPUs of its affinity mask (taskset, cpusets),
// fewer where a cgroup CPU quota (containers, systemd's CPUQuota) grants less time. The
// system calls and files behind it live in cpu_count.cpp alone.
#include <cstdint>
#include <string_view>

namespace platform {

// The CPUs of the calling thread's affinity mask, limited by the CPU quota of the
// process's cgroup and of every cgroup above it (quota / period, rounded up); at least 1.
int32_t CountAvailableCpus();

// CountAvailableCpus() as found at the first call (threads started later inherit the
// mask of the thread that starts them).
int32_t AvailableCpus();

// The CPUs a quota of `quota` microseconds every `period` grants, rounded up; 0 when
// there is no limit (a quota that is not positive, or no period).
int32_t QuotaCpus(int64_t quota, int64_t period);

// The CPUs a cgroup v2 "cpu.max" file grants ("max 100000": no limit, 0; "150000 100000":
// 2); 0 for text that is not of that form.
int32_t CpuMaxCpus(std::string_view text);

}  // namespace platform
