#include "storage/float_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/parse_number.h"

namespace storage {
namespace {

constexpr int kDecimals = 6;
constexpr int64_t kMicro = 1000000;
// Below 2^24 every integer is a float, so the integer digits read back exactly and only
// the decimals are inexact.
constexpr float kExactIntegers = 16777216.0f;
// Steps of "read the nearest text back" tried for a value that no text reads back as.
constexpr int kMaxSteps = 64;

bool SameFloat(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Nearest(float value) {
  char buf[400];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, kDecimals);
  if (r.ec != std::errc()) return "0.000000";
  return std::string(buf, r.ptr);
}

// What the reader makes of the text.
float ReadBack(const std::string& text) {
  std::array<char16_t, 400> units{};
  const size_t n = std::min(text.size(), units.size());
  for (size_t i = 0; i < n; ++i) units[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
  return static_cast<float>(core::ParseNumber(QStringView(units.data(), static_cast<qsizetype>(n))));
}

// Searches the six decimals after the integer part `whole` for the text closest to the
// target magnitude that the reader's accumulation (v = v + d * w, w = w * 0.1, in single
// precision) turns into exactly that magnitude. Each step of the accumulation is monotone
// in the value so far and in the digit, so from a partial value v the reachable results
// lie between v (all further digits 0) and the result of all further digits 9: a subtree
// outside that range, or farther from the target than the best text found, is skipped.
class DecimalSearch {
 public:
  DecimalSearch(float target, int64_t whole) : target_(target), whole_(whole) {
    weights_[0] = 1.0f;
    for (int k = 1; k <= kDecimals; ++k) weights_[k] = weights_[k - 1] * 0.1f;
    // Exact: below 2^24 times a million fits a double's 53 bits.
    targetMicro_ = static_cast<double>(target) * static_cast<double>(kMicro);
  }

  // The best decimals (as a number 0 .. 999999), if any reads back as the target.
  std::optional<int64_t> Run() {
    Visit(0, static_cast<float>(whole_), 0);
    return best_;
  }

 private:
  float AllNines(float v, int placed) const {
    for (int k = placed + 1; k <= kDecimals; ++k) v = v + 9.0f * weights_[k];
    return v;
  }

  // Distance of the nearest number in [lo, hi] (in millionths) to the target.
  double Distance(int64_t lo, int64_t hi) const {
    const double l = static_cast<double>(lo), h = static_cast<double>(hi);
    if (targetMicro_ < l) return l - targetMicro_;
    if (targetMicro_ > h) return targetMicro_ - h;
    return 0.0;
  }

  void Visit(int placed, float v, int64_t decimals) {
    if (v > target_ || AllNines(v, placed) < target_) return;
    if (placed == kDecimals) {
      const int64_t micro = whole_ * kMicro + decimals;
      const double d = Distance(micro, micro);
      if (!best_ || d < bestDistance_) {
        best_ = decimals;
        bestDistance_ = d;
      }
      return;
    }
    const int64_t span = Pow10(kDecimals - placed - 1);
    // Children in order of their distance, so the closest text tends to come first.
    std::array<std::pair<double, int>, 10> order;
    for (int digit = 0; digit < 10; ++digit) {
      const int64_t lo = whole_ * kMicro + (decimals * 10 + digit) * span;
      order[digit] = {Distance(lo, lo + span - 1), digit};
    }
    std::sort(order.begin(), order.end());
    for (const auto& [distance, digit] : order) {
      if (best_ && distance >= bestDistance_) break;
      Visit(placed + 1, v + static_cast<float>(digit) * weights_[placed + 1], decimals * 10 + digit);
    }
  }

  static int64_t Pow10(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
  }

  float target_;
  int64_t whole_;
  std::array<float, kDecimals + 1> weights_{};
  double targetMicro_ = 0.0;
  std::optional<int64_t> best_;
  double bestDistance_ = 0.0;
};

std::string Compose(bool negative, int64_t whole, int64_t decimals) {
  char buf[48];
  const int n = std::snprintf(buf, sizeof buf, "%s%lld.%06lld", negative ? "-" : "",
                              static_cast<long long>(whole), static_cast<long long>(decimals));
  return std::string(buf, static_cast<size_t>(std::max(n, 0)));
}

// The six-decimal text closest to value that reads back as value, if there is one.
std::optional<std::string> TextReadingBackAs(float value) {
  std::string nearest = Nearest(value);
  if (SameFloat(ReadBack(nearest), value)) return nearest;
  const float magnitude = std::fabs(value);
  if (!(magnitude < kExactIntegers)) return std::nullopt;
  const bool negative = std::signbit(value);
  std::optional<std::string> best;
  double bestDistance = 0.0;
  // The decimals only add, and at most about 1: the integer part is floor(|value|), or one
  // less with decimals that round up to the next integer.
  const auto floor = static_cast<int64_t>(magnitude);
  for (int64_t whole = floor; whole >= 0 && whole >= floor - 1; --whole) {
    const std::optional<int64_t> decimals = DecimalSearch(magnitude, whole).Run();
    if (!decimals) continue;
    const double distance = std::fabs(static_cast<double>(whole * kMicro + *decimals) -
                                      static_cast<double>(magnitude) * static_cast<double>(kMicro));
    if (!best || distance < bestDistance) {
      const std::string text = Compose(negative, whole, *decimals);
      // The search models the reader; the reader itself has the last word.
      if (!SameFloat(ReadBack(text), value)) continue;
      best = text;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

QString NearestFloatText(float value) {
  return QString::fromStdString(Nearest(value));
}

QString FormatFloat(float value) {
  if (std::isnan(value)) return QStringLiteral("0.000000");
  if (std::isinf(value)) {
    // 10^39 overflows single precision while the digits accumulate.
    const QString digits = u'1' + QString(39, u'0') + QStringLiteral(".000000");
    return value < 0 ? u'-' + digits : digits;
  }
  // Walk value -> what its nearest text reads back as, until a float some text reads back
  // as. The walk is a function of the value alone, so a value read from a saved text walks
  // to itself and is written as the same text again. Should the walk come back to a value
  // it passed, the text that led there is taken: it reads back as that value, and the walk
  // from there ends on the same text.
  std::vector<float> walked;
  float x = value;
  for (int step = 0; step < kMaxSteps; ++step) {
    if (std::optional<std::string> text = TextReadingBackAs(x)) return QString::fromStdString(*text);
    for (float seen : walked) {
      if (SameFloat(seen, x)) return QString::fromStdString(Nearest(walked.back()));
    }
    walked.push_back(x);
    const float next = ReadBack(Nearest(x));
    if (std::isinf(next)) return FormatFloat(next);
    x = next;
  }
  return QString::fromStdString(Nearest(value));
}

}  // namespace storage
