#pragma once
// The "Color" tool window: hue/saturation map, lightness bar, the H, L, S and R, G, B
// fields, the swatch with its hex text, the eyedropper and the 24 palette registers with
// Save and Load.
//
// The window edits one target at a time (a layer's colour, the background colour, or
// nothing) and reports every change: it writes the colour into the target as a value
// edit and emits colourChanged. A press-drag-release of the map or the bar is one undo
// step; so is a committed field, a cell click and an eyedropper run (which reports once,
// at the release). The palette registers are the document's; registering a colour or
// loading a palette file takes no undo step.
#include <QPoint>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "app/tool_windows/colour_target.h"
#include "app/tool_windows/window_placement.h"
#include "core/change_events.h"
#include "core/edit_scope.h"
#include "core/limits.h"
#include "core/picker_colour.h"

class QPushButton;
class QSpinBox;

namespace core {
class Document;
}

namespace tool_windows {

class ColourSwatch;
class Eyedropper;
class FileChooser;
class HueSaturationMap;
class LightnessBar;
class PaletteCell;
class ScreenSampler;

class ColourPicker : public QWidget {
  Q_OBJECT

 public:
  // A tool window over the document (which outlives it).
  explicit ColourPicker(core::Document& doc, QWidget* parent = nullptr);
  ~ColourPicker() override;

  // Shows and raises the window for a target, with the target's colour.
  void Open(const ColourTarget& target);
  // The same with a starting colour (for ColourTarget::None(), whose colour the opener
  // keeps). Reports nothing.
  void Open(const ColourTarget& target, uint32_t rgb);
  const ColourTarget& Target() const { return m_target; }
  // Shows the target's colour again after it changed elsewhere (undo, another panel);
  // reports nothing. The window does so itself on the document's changes while it is
  // open, and an open window on a layer's colour follows the selection to its layer.
  void Reload();

  uint32_t Colour() const { return core::PickerWord(m_rgb); }  // 0x00RRGGBB
  core::Hls Hls() const { return m_hls; }

  // The position (settings "ColorX", "ColorY"; none before the first save): the first
  // Open places the window there, fitted to the screens, or beside the main window.
  // Position() is what to save (client positions, so nothing creeps by the frame).
  RememberedPlace& Place() { return m_place; }
  std::optional<QPoint> Position() const { return m_place.Position(*this); }
  // Places the window at `topLeft` (fitted to the screens) now.
  void PlaceAt(const QPoint& topLeft);

  // Where the palette dialogs start (default: the current folder) and who shows them.
  void SetPaletteFolder(const QString& folder) { m_paletteFolder = folder; }
  const QString& PaletteFolder() const { return m_paletteFolder; }
  void SetFileChooser(FileChooser* chooser);
  // Who reads the screen for the eyedropper; without reading the eyedropper is disabled
  // and its tooltip says why.
  void SetScreenSampler(ScreenSampler* sampler);

  // The commands behind the controls.
  void RegisterColour(int cell);  // "Register Color": the current colour into a register
  bool SavePalette();             // "Save"
  bool LoadPalette();             // "Load"
  // Repaints the cells from the document's registers (after open or New).
  void ReloadPalette();

  // The parts, for the opener's tests.
  HueSaturationMap* Map() const { return m_map; }
  LightnessBar* Bar() const { return m_bar; }
  ColourSwatch* Swatch() const { return m_swatch; }
  Eyedropper* Dropper() const { return m_dropper; }
  PaletteCell* Cell(int index) const { return m_cells.at(static_cast<size_t>(index)); }
  // 'H', 'L', 'S', 'R', 'G' or 'B'.
  QSpinBox* Field(char which) const;
  QPushButton* SaveButton() const { return m_save; }
  QPushButton* LoadButton() const { return m_load; }

 signals:
  // Every reported change (0x00RRGGBB), after the target was written.
  void colourChanged(uint32_t rgb);
  // The end of a gesture (one undo step) with the colour it left.
  void gestureFinished(uint32_t rgb);

 protected:
  // Esc closes the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetFromHls(const core::Hls& c);
  void SetFromRgb(const core::Rgb& c);
  void ShowControls();
  void Report();
  void BeginGesture();
  void EndGesture();
  void OnFieldChanged(char which, int value);
  void OnCellMenu(int cell, const QPoint& global);
  void OnChange(const core::Change& change);

  core::Document& m_doc;
  core::Subscription m_changes;
  ColourTarget m_target;
  core::Hls m_hls;
  core::Rgb m_rgb;
  std::optional<core::EditScope> m_gesture;
  bool m_showing = false;  // the controls are being updated; their signals are not edits
  QString m_paletteFolder;
  FileChooser* m_chooser;
  ScreenSampler* m_sampler;

  HueSaturationMap* m_map;
  LightnessBar* m_bar;
  ColourSwatch* m_swatch;
  Eyedropper* m_dropper;
  std::array<QSpinBox*, 6> m_fields{};  // H, L, S, R, G, B
  std::array<PaletteCell*, core::kPaletteSize> m_cells{};
  QPushButton* m_save;
  QPushButton* m_load;
  RememberedPlace m_place;
};

}  // namespace tool_windows
