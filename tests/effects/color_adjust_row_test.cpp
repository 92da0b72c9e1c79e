// The colour adjustment of a whole row, in every form this machine can run, against the
// literal per-pixel functions: over every 8-bit colour for the settings of most layers,
// over a spread of colours for the rest.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "effects/kernel_forms.h"
#include "render/effects/color_adjust.h"
#include "render/effects/kernel_table.h"

namespace render {
namespace {

// Every colour 0x000000 .. 0xFFFFFF with an alpha byte that is never 0, a block at a time,
// against Apply; a block of a few transparent pixels shows they are left alone.
void ExpectEveryColour(const ColorAdjust& adjust, const KernelTable& form) {
  constexpr size_t kBlock = 4096;
  std::vector<uint32_t> row(kBlock);
  for (uint32_t base = 0; base < (1u << 24); base += kBlock) {
    for (size_t i = 0; i < kBlock; ++i)
      row[i] = (static_cast<uint32_t>(i % 255) + 1) << 24 | (base + static_cast<uint32_t>(i));
    form.adjustRow(adjust, row.data(), kBlock);
    for (size_t i = 0; i < kBlock; ++i) {
      const uint32_t in = (static_cast<uint32_t>(i % 255) + 1) << 24 | (base + static_cast<uint32_t>(i));
      const uint32_t want = adjust.Apply(in) | (in & 0xFF000000u);
      if (row[i] != want) {
        ADD_FAILURE() << form.name << ": colour " << std::hex << (in & 0xFFFFFFu) << " gives " << row[i]
                      << ", not " << want;
        return;
      }
    }
  }
}

// The forms other than the plain loop (which is Apply pixel by pixel), where this machine
// has them: neutral settings (every layer that leaves its colours alone) and one setting of
// each value.
TEST(AdjustRow, EveryColourNeutralAndNonNeutral) {
  const std::vector<const KernelTable*> forms = KernelForms();
  if (forms.size() == 1) GTEST_SKIP() << "no other form than the plain loop here";
  const ColorAdjust settings[] = {ColorAdjust(0, 0, 0, 0), ColorAdjust(-23, 41, 57, 1100)};
  for (size_t f = 1; f < forms.size(); ++f)
    for (const ColorAdjust& adjust : settings) ExpectEveryColour(adjust, *forms[f]);
}

TEST(AdjustRow, SettingsAcrossTheirRangeOnSpreadColours) {
  struct Setting {
    int32_t brightness, contrast, saturation, hue1536;
  };
  const Setting settings[] = {{100, 0, 0, 0},
                              {-100, 0, 0, 0},
                              {0, -100, 0, 0},
                              {0, 100, 0, 0},
                              {0, 0, -100, 0},
                              {0, 0, 100, 0},
                              {0, 0, 0, 768},
                              {0, 0, 0, 1535},
                              {37, -64, 12, 333},
                              {10000, 10000, 10000, 60000},
                              {-10000, -10000, -10000, 0},
                              {250, 300, -150, 1536 * 5},
                              {-300, -250, 400, 77},
                              // Beyond the eight-lane range: the plain loop.
                              {2000000000, -2000000000, 2000000000, 2000000000},
                              {0, 0, 0, -700}};
  std::mt19937 rng(3);
  std::vector<uint32_t> colours(20011);
  for (uint32_t& c : colours) c = static_cast<uint32_t>(rng());
  // Runs of one colour under changing alphas, as flat areas give them.
  for (size_t i = 1000; i < 3000; ++i)
    colours[i] = (colours[i] & 0xFF000000u) | (colours[i / 37 * 37] & 0x00FFFFFFu);
  colours[5] &= 0x00FFFFFFu;  // transparent: left as it is
  colours[1003] &= 0x00FFFFFFu;
  for (const KernelTable* form : KernelForms())
    for (const Setting& s : settings) {
      const ColorAdjust adjust(s.brightness, s.contrast, s.saturation, s.hue1536);
      std::vector<uint32_t> row = colours;
      form->adjustRow(adjust, row.data(), row.size());
      for (size_t i = 0; i < row.size(); ++i) {
        const uint32_t in = colours[i];
        const uint32_t want = (in >> 24) == 0 ? in : adjust.Apply(in) | (in & 0xFF000000u);
        ASSERT_EQ(row[i], want) << form->name << " " << s.brightness << "/" << s.contrast << "/"
                                << s.saturation << "/" << s.hue1536 << " colour " << std::hex << in;
      }
    }
}

}  // namespace
}  // namespace render
