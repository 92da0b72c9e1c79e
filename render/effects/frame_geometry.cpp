#include "render/effects/frame_geometry.h"

#include <algorithm>

#include "core/document.h"
#include "core/prefs.h"

namespace render {

void ComputeRenderSizes(core::Document& doc) {
  core::Prefs& p = doc.prefs;
  core::Prefs probe = p;
  probe.RecomputeDerived(doc.viewMode);
  // Only values that change are written: the render thread recomputes the sizes before
  // every pass, and most of the time nothing has changed.
  auto set = [](int32_t& field, int32_t value) {
    if (field != value) field = value;
  };
  set(p.FrameCount, probe.FrameCount);
  set(p.StripWidth, probe.StripWidth);
  set(p.StripHeight, probe.StripHeight);
  set(p.WorkFrameWidth, probe.WorkFrameWidth);
  set(p.WorkFrameHeight, probe.WorkFrameHeight);
  set(p.WorkStripWidth, probe.WorkStripWidth);
  set(p.WorkStripHeight, probe.WorkStripHeight);
}

FrameOrigin FrameOriginOf(const core::Prefs& prefs, int32_t frame) {
  FrameOrigin o;
  if (prefs.AlignHorizontal == 1) {
    o.x = static_cast<int32_t>(static_cast<int64_t>(frame) * prefs.WorkFrameWidth);
  } else {
    o.y = static_cast<int32_t>(static_cast<int64_t>(frame) * prefs.WorkFrameHeight);
  }
  return o;
}

int64_t FrameOffset(const core::Prefs& prefs, int32_t frame) {
  const FrameOrigin o = FrameOriginOf(prefs, frame);
  return static_cast<int64_t>(o.y) * prefs.WorkStripWidth + o.x;
}

uint64_t BufferBytes(int64_t w, int64_t h) {
  if (w <= 0 || h <= 0) return 0;
  if (w > INT32_MAX || h > INT32_MAX) return UINT64_MAX;
  // Both factors fit 31 bits: the pixel count fits 62 bits, the byte count may not.
  const uint64_t pixels = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  return pixels > UINT64_MAX / 4 ? UINT64_MAX : pixels * 4;
}

namespace {

uint64_t SaturatingMul(uint64_t a, uint64_t b) {
  return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}
uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

struct Needs {
  uint64_t largest = 0;
  uint64_t total = 0;
};

Needs ComputeNeeds(const core::Prefs& p, int layerCount, bool layerStrips) {
  Needs n;
  const uint64_t strip = BufferBytes(p.WorkStripWidth, p.WorkStripHeight);
  const uint64_t frame = BufferBytes(p.WorkFrameWidth, p.WorkFrameHeight);
  n.largest = std::max(strip, frame);
  const uint64_t layers = layerCount > 0 ? static_cast<uint64_t>(layerCount) : 0;
  // Layer strips + output strip + display strip, or the output strip, the composition
  // under the selected layer and about a strip of pixels over it; layer sources + four
  // chain buffers.
  n.total =
      SaturatingAdd(SaturatingMul(strip, layerStrips ? layers + 2 : 3), SaturatingMul(frame, layers + 4));
  return n;
}

}  // namespace

BudgetCheck CheckRenderBudget(const core::Prefs& prefs, int layerCount, bool layerStrips) {
  const Needs n = ComputeNeeds(prefs, layerCount, layerStrips);
  if (n.largest > kMaxBufferBytes) return BudgetCheck::kBufferTooLarge;
  if (n.total > kRenderMemoryLimit) return BudgetCheck::kTotalTooLarge;
  return BudgetCheck::kOk;
}

QString BudgetMessage(BudgetCheck check, const core::Prefs& prefs, int layerCount, bool layerStrips) {
  const QString size = QStringLiteral("%1 x %2").arg(prefs.WorkStripWidth).arg(prefs.WorkStripHeight);
  switch (check) {
    case BudgetCheck::kOk:
      return QString();
    case BudgetCheck::kBufferTooLarge:
      return QStringLiteral(
                 "The design is too large to render: a strip of %1 pixels (output size, frames and "
                 "oversampling) does not fit in memory.")
          .arg(size);
    case BudgetCheck::kTotalTooLarge: {
      const uint64_t mib = ComputeNeeds(prefs, layerCount, layerStrips).total >> 20;
      return QStringLiteral(
                 "The design is too large to render: %1 layers with strips of %2 pixels need %3 MiB, "
                 "more than the limit of %4 MiB. Reduce the output size, the frame count or the "
                 "oversampling.")
          .arg(layerCount)
          .arg(size)
          .arg(mib)
          .arg(kRenderMemoryLimit >> 20);
    }
  }
  return QString();
}

ExportNeeds ComputeExportNeeds(const core::Prefs& p, int layerCount, bool oneFrame) {
  ExportNeeds n;
  const uint64_t output =
      oneFrame ? BufferBytes(p.OutputSizeX(), p.OutputSizeY()) : BufferBytes(p.StripWidth, p.StripHeight);
  const uint64_t frame = BufferBytes(p.WorkFrameWidth, p.WorkFrameHeight);
  const uint64_t layers = layerCount > 0 ? static_cast<uint64_t>(layerCount) : 0;
  n.largest = std::max(output, frame);
  n.fixed = SaturatingAdd(SaturatingMul(output, 2), SaturatingMul(frame, layers));
  n.perWorker = SaturatingMul(frame, 7);
  return n;
}

BudgetCheck CheckExportBudget(const core::Prefs& prefs, int layerCount, bool oneFrame) {
  const ExportNeeds n = ComputeExportNeeds(prefs, layerCount, oneFrame);
  if (n.largest > kMaxBufferBytes) return BudgetCheck::kBufferTooLarge;
  if (SaturatingAdd(n.fixed, n.perWorker) > kRenderMemoryLimit) return BudgetCheck::kTotalTooLarge;
  return BudgetCheck::kOk;
}

ExportWorkers PlanExportWorkers(const core::Prefs& prefs, int layerCount, bool oneFrame, int32_t threads) {
  const ExportNeeds n = ComputeExportNeeds(prefs, layerCount, oneFrame);
  ExportWorkers w;
  const uint64_t held = SaturatingAdd(n.fixed, n.perWorker);
  if (held >= kRenderMemoryLimit) return w;
  const uint64_t room = kRenderMemoryLimit - held;
  const uint64_t more = n.perWorker > 0 ? room / n.perWorker : UINT64_MAX;
  w.workers = static_cast<int32_t>(std::min<uint64_t>(std::max(threads, 1) - 1, more) + 1);
  w.reuseBytes = std::min(kExportReuseLimit, room - n.perWorker * static_cast<uint64_t>(w.workers - 1));
  return w;
}

QString ExportBudgetMessage(BudgetCheck check, const core::Prefs& prefs, int layerCount, bool oneFrame) {
  const QString output = oneFrame
                             ? QStringLiteral("%1 x %2").arg(prefs.OutputSizeX()).arg(prefs.OutputSizeY())
                             : QStringLiteral("%1 x %2").arg(prefs.StripWidth).arg(prefs.StripHeight);
  switch (check) {
    case BudgetCheck::kOk:
      return QString();
    case BudgetCheck::kBufferTooLarge:
      return QStringLiteral(
                 "The design is too large to render: an output of %1 pixels with frames of %2 x %3 pixels "
                 "(output size, frames and oversampling) does not fit in memory.")
          .arg(output)
          .arg(prefs.WorkFrameWidth)
          .arg(prefs.WorkFrameHeight);
    case BudgetCheck::kTotalTooLarge: {
      const ExportNeeds n = ComputeExportNeeds(prefs, layerCount, oneFrame);
      return QStringLiteral(
                 "The design is too large to render: an output of %1 pixels with %2 layers of %3 x %4 "
                 "pixels needs %5 MiB, more than the limit of %6 MiB. Reduce the output size, the frame "
                 "count or the oversampling.")
          .arg(output)
          .arg(layerCount)
          .arg(prefs.WorkFrameWidth)
          .arg(prefs.WorkFrameHeight)
          .arg(SaturatingAdd(n.fixed, n.perWorker) >> 20)
          .arg(kRenderMemoryLimit >> 20);
    }
  }
  return QString();
}

}  // namespace render
