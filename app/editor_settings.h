#pragma once
// Every key of the settings file with its default, and which of them are written when:
//   [Folder]  data, image, shape, export         read at start-up, written by the
//   [Plugins] ext0..4, cmd0..4, con0..4           preferences dialog's OK
//   [Window]  Zoom, x, y, width, height, Sep1, Sep2, OpenLayout, OpenColors, OpenMask,
//             OpenLighting, ColorX, ColorY        written when the window is destroyed,
//             View, Sep3, FrameZoom, ShapeX,      by its state (see WriteWindowKeys)
//             ShapeY, CurveX, CurveY
//   [Recent]  1..8                                written when the window is destroyed
//   [Recovery] Seconds                            read at start-up, never written: the
//                                                 interval of the recovery copy, 0 = none
#include <QString>
#include <QStringList>
#include <array>

#include "plugin_host/plugin_scan.h"

namespace app {

class SettingsStore;

using plugin_host::InterpreterRow;
using plugin_host::kInterpreterRows;
inline constexpr int kExtensionChars = 31;  // at most, including the dot
inline constexpr int kPathChars = 259;
inline constexpr int kRecentShown = 8;
inline constexpr int kRecoverySeconds = 30;

struct WindowLayout {
  int zoom = 0;  // shown maximised when not 0
  int x = 0;
  int y = 0;
  int width = 1000;
  int height = 745;
  int sep1 = 150;  // the two splitter positions
  int sep2 = 800;
  int openLayout = 1;  // whether the effect panels are expanded
  int openColors = 0;
  int openMask = 0;
  int openLighting = 0;
  int colorX = 0;  // the colour picker's position; default: the window's left and top edge
  int colorY = 0;
  // Beside those: what the view area shows (ViewChoice: 0 strip, 1 frame, 2 both), the
  // strip's width beside the frame view (0: the default share), the frame view's zoom
  // (FrameZoom), and the tool windows' client positions. A position without its keys was
  // never saved: the window then opens beside the main window.
  int view = 2;
  int sep3 = 0;
  int frameZoom = 0;
  bool colorSaved = false;
  int shapeX = 0;
  int shapeY = 0;
  bool shapeSaved = false;
  int curveX = 0;
  int curveY = 0;
  bool curveSaved = false;
};

struct EditorSettings {
  QString dataFolder;  // documents: where the open and save dialogs start
  QString imageFolder;
  QString shapeFolder;
  QString exportFolder;
  plugin_host::InterpreterTable interpreters = plugin_host::DefaultInterpreters();
  WindowLayout window;
  QStringList recent;                      // "1".."8" in order; empty entries kept as empty strings
  int recoverySeconds = kRecoverySeconds;  // at least 0
};

// The defaults of the folder keys: the data folder, and the picture folder for the
// other three.
struct FolderDefaults {
  QString data;
  QString pictures;
};

// Reads every key, taking its default where the key is missing.
EditorSettings ReadEditorSettings(const SettingsStore& store, const FolderDefaults& defaults);
// The defaults themselves (an empty store).
EditorSettings DefaultEditorSettings(const FolderDefaults& defaults);

// The preferences dialog's OK: the four folders and the interpreter rows ("con%d" as "1"
// or "0").
void WriteFolderAndPluginKeys(SettingsStore& store, const EditorSettings& settings);

enum class WindowState { kNormal, kMaximised, kMinimised };
// Maximised: "Zoom"=1 and the panel keys; normal: "Zoom"=0, "x", "y", "width", "height"
// and the panel keys; minimised: nothing. A tool window's position is written once it has
// one (the colour picker's "ColorX" and "ColorY" too: until the picker was first placed
// it opens beside the window, not over its menu bar).
void WriteWindowKeys(SettingsStore& store, const WindowLayout& layout, WindowState state);
// "1".."8" from the first eight recent entries (missing ones written empty).
void WriteRecentKeys(SettingsStore& store, const QStringList& recent);

}  // namespace app
