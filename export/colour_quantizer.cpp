#include "export/colour_quantizer.h"

#include <algorithm>

namespace exports {

namespace {

struct ColourCount {
  uint32_t rgb;
  uint32_t count;
};

inline int Channel(uint32_t rgb, int axis) {
  return static_cast<int>((rgb >> (16 - 8 * axis)) & 0xFF);
}

struct Box {
  size_t begin = 0;
  size_t end = 0;  // range of the sorted histogram
  int axis = 0;    // widest axis by variance
  double score = 0.0;
};

void Measure(Box& box, const std::vector<ColourCount>& hist) {
  double n = 0.0, sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
  for (size_t i = box.begin; i < box.end; ++i) {
    const double w = hist[i].count;
    n += w;
    for (int a = 0; a < 3; ++a) {
      const double v = Channel(hist[i].rgb, a);
      sum[a] += w * v;
      sq[a] += w * v * v;
    }
  }
  box.score = 0.0;
  box.axis = 0;
  if (box.end - box.begin < 2) return;
  for (int a = 0; a < 3; ++a) {
    const double sse = sq[a] - sum[a] * sum[a] / n;  // = variance x count
    if (sse > box.score) {
      box.score = sse;
      box.axis = a;
    }
  }
}

// Splits the box at the pixel-weighted median along its axis; returns the upper half.
Box Split(Box& box, std::vector<ColourCount>& hist) {
  const int axis = box.axis;
  std::sort(hist.begin() + static_cast<std::ptrdiff_t>(box.begin),
            hist.begin() + static_cast<std::ptrdiff_t>(box.end),
            [axis](const ColourCount& a, const ColourCount& b) {
              const int ca = Channel(a.rgb, axis), cb = Channel(b.rgb, axis);
              return ca != cb ? ca < cb : a.rgb < b.rgb;
            });
  uint64_t total = 0;
  for (size_t i = box.begin; i < box.end; ++i) total += hist[i].count;
  uint64_t acc = 0;
  size_t cut = box.begin + 1;
  for (size_t i = box.begin; i < box.end - 1; ++i) {
    acc += hist[i].count;
    cut = i + 1;
    if (2 * acc >= total) break;
  }
  Box upper;
  upper.begin = cut;
  upper.end = box.end;
  box.end = cut;
  Measure(box, hist);
  Measure(upper, hist);
  return upper;
}

}  // namespace

IndexedImage QuantizeColours(const PixelView& image, int max_colours) {
  IndexedImage out;
  if (image.Empty()) return out;
  max_colours = std::clamp(max_colours, 1, 256);
  out.width = image.width;
  out.height = image.height;
  const size_t n = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);

  std::vector<uint32_t> all;
  all.reserve(n);
  for (int32_t y = 0; y < image.height; ++y) {
    const uint32_t* src = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x) all.push_back(src[x] & 0x00FFFFFFu);
  }
  std::vector<uint32_t> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  std::vector<ColourCount> hist;
  for (size_t i = 0; i < sorted.size();) {
    size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    hist.push_back({sorted[i], static_cast<uint32_t>(j - i)});
    i = j;
  }

  std::vector<Box> boxes;
  boxes.reserve(static_cast<size_t>(max_colours));
  Box first;
  first.begin = 0;
  first.end = hist.size();
  Measure(first, hist);
  boxes.push_back(first);
  while (static_cast<int>(boxes.size()) < max_colours) {
    size_t best = 0;
    for (size_t i = 1; i < boxes.size(); ++i)
      if (boxes[i].score > boxes[best].score) best = i;
    if (boxes[best].score <= 0.0) break;
    Box upper = Split(boxes[best], hist);
    boxes.push_back(upper);
  }

  // Palette entry of each box, and the entry of each distinct colour.
  std::vector<std::pair<uint32_t, uint8_t>> entry_of;
  entry_of.reserve(hist.size());
  for (size_t b = 0; b < boxes.size(); ++b) {
    double w = 0.0, s[3] = {0, 0, 0};
    for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
      w += hist[i].count;
      for (int a = 0; a < 3; ++a) s[a] += static_cast<double>(hist[i].count) * Channel(hist[i].rgb, a);
      entry_of.emplace_back(hist[i].rgb, static_cast<uint8_t>(b));
    }
    uint32_t rgb = 0;
    for (int a = 0; a < 3; ++a) {
      const int v = std::clamp(static_cast<int>(s[a] / w + 0.5), 0, 255);
      rgb |= static_cast<uint32_t>(v) << (16 - 8 * a);
    }
    out.palette[b] = rgb;
  }
  out.colours = static_cast<int>(boxes.size());
  std::sort(entry_of.begin(), entry_of.end());

  out.indices.resize(n);
  uint32_t last_rgb = 0;
  uint8_t last_entry = 0;
  bool have_last = false;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t rgb = all[i];
    if (!have_last || rgb != last_rgb) {
      auto it = std::lower_bound(entry_of.begin(), entry_of.end(), std::make_pair(rgb, uint8_t{0}));
      last_entry = it->second;
      last_rgb = rgb;
      have_last = true;
    }
    out.indices[i] = last_entry;
  }
  return out;
}

}  // namespace exports
