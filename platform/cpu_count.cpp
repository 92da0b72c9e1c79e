#include "platform/cpu_count.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace platform {

namespace {

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

bool ParseInt(std::string_view s, int64_t* out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size();
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= s.size()) {
    const size_t end = std::min(s.find(sep, start), s.size());
    parts.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.remove_suffix(1);
  return s;
}

int32_t AffinityCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int32_t>(std::min<unsigned>(cores, INT32_MAX));
}

// A cgroup hierarchy mounted on this system: where, and which of its part is visible there.
struct CgroupMount {
  std::string root, point;
};

// The folder of cgroup `path` (as /proc/self/cgroup names it) under a mount, or empty when
// the mount does not show it.
std::string FolderOf(const CgroupMount& m, std::string_view path) {
  std::string_view root = m.root == "/" ? std::string_view() : std::string_view(m.root);
  if (path.substr(0, root.size()) != root) return {};
  path.remove_prefix(root.size());
  return m.point + std::string(path);
}

// The smallest grant of the cgroup folder and its parents up to the mount point; 0 when
// none limits. `grant` reads one folder.
template <typename Grant>
int32_t SmallestGrant(std::string folder, const std::string& point, Grant grant) {
  int32_t smallest = 0;
  for (;;) {
    const int32_t g = grant(folder);
    if (g > 0) smallest = smallest == 0 ? g : std::min(smallest, g);
    if (folder.size() <= point.size()) break;
    folder.erase(folder.rfind('/'));
  }
  return smallest;
}

int32_t QuotaCpusOfCgroups() {
  const std::string mountinfo = ReadSmallFile("/proc/self/mountinfo");
  CgroupMount v2, v1cpu;
  for (std::string_view line : Split(mountinfo, '\n')) {
    const size_t dash = line.find(" - ");
    if (dash == std::string_view::npos) continue;
    const std::vector<std::string_view> fields = Split(line.substr(0, dash), ' ');
    const std::vector<std::string_view> tail = Split(line.substr(dash + 3), ' ');
    if (fields.size() < 5 || tail.size() < 3) continue;
    const CgroupMount m{std::string(fields[3]), std::string(fields[4])};
    if (tail[0] == "cgroup2" && v2.point.empty()) v2 = m;
    if (tail[0] == "cgroup" && v1cpu.point.empty())
      for (std::string_view option : Split(tail[2], ','))
        if (option == "cpu") v1cpu = m;
  }
  int32_t smallest = 0;
  auto take = [&smallest](int32_t g) {
    if (g > 0) smallest = smallest == 0 ? g : std::min(smallest, g);
  };
  const std::string cgroups = ReadSmallFile("/proc/self/cgroup");
  for (std::string_view line : Split(cgroups, '\n')) {
    // hierarchy-id:controllers:path
    const size_t a = line.find(':'), b = a == std::string_view::npos ? a : line.find(':', a + 1);
    if (b == std::string_view::npos) continue;
    const std::string_view controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
    if (controllers.empty() && !v2.point.empty()) {
      const std::string folder = FolderOf(v2, path);
      if (!folder.empty())
        take(SmallestGrant(folder, v2.point,
                           [](const std::string& f) { return CpuMaxCpus(ReadSmallFile(f + "/cpu.max")); }));
    }
    const std::vector<std::string_view> names = Split(controllers, ',');
    if (!v1cpu.point.empty() && std::find(names.begin(), names.end(), "cpu") != names.end()) {
      const std::string folder = FolderOf(v1cpu, path);
      if (!folder.empty())
        take(SmallestGrant(folder, v1cpu.point, [](const std::string& f) {
          int64_t quota = 0, period = 0;
          if (!ParseInt(Trim(ReadSmallFile(f + "/cpu.cfs_quota_us")), &quota) ||
              !ParseInt(Trim(ReadSmallFile(f + "/cpu.cfs_period_us")), &period))
            return 0;
          return QuotaCpus(quota, period);
        }));
    }
  }
  return smallest;
}

}  // namespace

int32_t QuotaCpus(int64_t quota, int64_t period) {
  if (quota <= 0 || period <= 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>((quota + period - 1) / period, INT32_MAX));
}

int32_t CpuMaxCpus(std::string_view text) {
  const std::vector<std::string_view> parts = Split(Trim(text), ' ');
  int64_t quota = 0, period = 0;
  if (parts.size() != 2 || parts[0] == "max" || !ParseInt(parts[0], &quota) || !ParseInt(parts[1], &period))
    return 0;
  return QuotaCpus(quota, period);
}

int32_t CountAvailableCpus() {
  const int32_t affinity = AffinityCpus();
  const int32_t quota = QuotaCpusOfCgroups();
  return std::max(1, quota > 0 ? std::min(affinity, quota) : affinity);
}

int32_t AvailableCpus() {
  static const int32_t cpus = CountAvailableCpus();
  return cpus;
}

}  // namespace platform
