#include "platform/cpu_count.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace platform {
namespace {

TEST(CpuCount, QuotaFilesGiveWholeCpusRoundedUp) {
  struct Case {
    const char* cpuMax;
    int32_t cpus;
  };
  const Case cases[] = {
      {"max 100000\n", 0},      {"100000 100000\n", 1}, {"150000 100000\n", 2}, {"50000 100000", 1},
      {"1600000 100000\n", 16}, {"0 100000\n", 0},      {"-1 100000\n", 0},     {"", 0},
      {"garbage\n", 0},         {"100000\n", 0},        {"100000 0\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CpuMaxCpus(c.cpuMax), c.cpus) << c.cpuMax;
  EXPECT_EQ(QuotaCpus(-1, 100000), 0);  // cgroup v1: no limit
  EXPECT_EQ(QuotaCpus(250000, 100000), 3);
}

// A thread bound to one CPU counts one, whatever the machine has.
TEST(CpuCount, TheAffinityMaskLimitsTheCount) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  int32_t bound = 0, unbound = 0;
  std::thread([&] {
    unbound = CountAvailableCpus();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    bound = CountAvailableCpus();
  }).join();
  EXPECT_EQ(bound, 1);
  EXPECT_GE(unbound, 1);
  EXPECT_LE(unbound, CPU_COUNT(&all));
}

}  // namespace
}  // namespace platform
