#include "app/editor_settings.h"

#include <algorithm>

#include "app/settings_store.h"

#include <algorithm>

namespace app {

namespace {

const QString kFolder = QStringLiteral("Folder");
const QString kPlugins = QStringLiteral("Plugins");
const QString kWindow = QStringLiteral("Window");
const QString kRecent = QStringLiteral("Recent");

QString Key(const char* pattern, int i) {
  return QString::asprintf(pattern, i);
}

QString Cut(const QString& text, int chars) {
  return text.left(chars);
}

}  // namespace

EditorSettings ReadEditorSettings(const SettingsStore& s, const FolderDefaults& d) {
  EditorSettings e;
  e.dataFolder = Cut(s.Text(kFolder, QStringLiteral("data"), d.data), kPathChars);
  e.imageFolder = Cut(s.Text(kFolder, QStringLiteral("image"), d.pictures), kPathChars);
  e.shapeFolder = Cut(s.Text(kFolder, QStringLiteral("shape"), d.pictures), kPathChars);
  e.exportFolder = Cut(s.Text(kFolder, QStringLiteral("export"), d.pictures), kPathChars);
  const plugin_host::InterpreterTable defaults = plugin_host::DefaultInterpreters();
  for (int i = 0; i < kInterpreterRows; ++i) {
    const InterpreterRow& def = defaults[static_cast<size_t>(i)];
    InterpreterRow& row = e.interpreters[static_cast<size_t>(i)];
    row.extension = Cut(s.Text(kPlugins, Key("ext%d", i), def.extension), kExtensionChars);
    row.command = Cut(s.Text(kPlugins, Key("cmd%d", i), def.command), kPathChars);
    row.console = s.Int(kPlugins, Key("con%d", i), 0) != 0;
  }
  WindowLayout& w = e.window;
  const WindowLayout def;
  w.zoom = s.Int(kWindow, QStringLiteral("Zoom"), def.zoom);
  w.x = s.Int(kWindow, QStringLiteral("x"), def.x);
  w.y = s.Int(kWindow, QStringLiteral("y"), def.y);
  w.width = s.Int(kWindow, QStringLiteral("width"), def.width);
  w.height = s.Int(kWindow, QStringLiteral("height"), def.height);
  w.sep1 = s.Int(kWindow, QStringLiteral("Sep1"), def.sep1);
  w.sep2 = s.Int(kWindow, QStringLiteral("Sep2"), def.sep2);
  w.openLayout = s.Int(kWindow, QStringLiteral("OpenLayout"), def.openLayout);
  w.openColors = s.Int(kWindow, QStringLiteral("OpenColors"), def.openColors);
  w.openMask = s.Int(kWindow, QStringLiteral("OpenMask"), def.openMask);
  w.openLighting = s.Int(kWindow, QStringLiteral("OpenLighting"), def.openLighting);
  w.colorX = s.Int(kWindow, QStringLiteral("ColorX"), w.x);
  w.colorY = s.Int(kWindow, QStringLiteral("ColorY"), w.y);
  w.colorSaved = s.Value(kWindow, QStringLiteral("ColorX")).has_value();
  w.view = std::clamp(s.Int(kWindow, QStringLiteral("View"), def.view), 0, 2);
  w.sep3 = std::max(0, s.Int(kWindow, QStringLiteral("Sep3"), def.sep3));
  w.frameZoom = std::clamp(s.Int(kWindow, QStringLiteral("FrameZoom"), def.frameZoom), 0, 4);
  w.shapeSaved = s.Value(kWindow, QStringLiteral("ShapeX")).has_value();
  w.shapeX = s.Int(kWindow, QStringLiteral("ShapeX"), 0);
  w.shapeY = s.Int(kWindow, QStringLiteral("ShapeY"), 0);
  w.curveSaved = s.Value(kWindow, QStringLiteral("CurveX")).has_value();
  w.curveX = s.Int(kWindow, QStringLiteral("CurveX"), 0);
  w.curveY = s.Int(kWindow, QStringLiteral("CurveY"), 0);
  for (int i = 1; i <= kRecentShown; ++i)
    e.recent.append(Cut(s.Text(kRecent, QString::number(i), {}), kPathChars));
  e.recoverySeconds =
      std::max(0, s.Int(QStringLiteral("Recovery"), QStringLiteral("Seconds"), kRecoverySeconds));
  return e;
}

EditorSettings DefaultEditorSettings(const FolderDefaults& defaults) {
  return ReadEditorSettings(SettingsStore(), defaults);
}

void WriteFolderAndPluginKeys(SettingsStore& s, const EditorSettings& e) {
  s.Set(kFolder, QStringLiteral("data"), e.dataFolder);
  s.Set(kFolder, QStringLiteral("image"), e.imageFolder);
  s.Set(kFolder, QStringLiteral("shape"), e.shapeFolder);
  s.Set(kFolder, QStringLiteral("export"), e.exportFolder);
  for (int i = 0; i < kInterpreterRows; ++i) {
    const InterpreterRow& row = e.interpreters[static_cast<size_t>(i)];
    s.Set(kPlugins, Key("ext%d", i), Cut(row.extension, kExtensionChars));
    s.Set(kPlugins, Key("cmd%d", i), Cut(row.command, kPathChars));
    s.Set(kPlugins, Key("con%d", i), row.console ? QStringLiteral("1") : QStringLiteral("0"));
  }
}

void WriteWindowKeys(SettingsStore& s, const WindowLayout& w, WindowState state) {
  if (state == WindowState::kMinimised) return;
  if (state == WindowState::kMaximised) {
    s.SetInt(kWindow, QStringLiteral("Zoom"), 1);
  } else {
    s.SetInt(kWindow, QStringLiteral("Zoom"), 0);
    s.SetInt(kWindow, QStringLiteral("x"), w.x);
    s.SetInt(kWindow, QStringLiteral("y"), w.y);
    s.SetInt(kWindow, QStringLiteral("width"), w.width);
    s.SetInt(kWindow, QStringLiteral("height"), w.height);
  }
  s.SetInt(kWindow, QStringLiteral("Sep1"), w.sep1);
  s.SetInt(kWindow, QStringLiteral("Sep2"), w.sep2);
  s.SetInt(kWindow, QStringLiteral("OpenLayout"), w.openLayout);
  s.SetInt(kWindow, QStringLiteral("OpenColors"), w.openColors);
  s.SetInt(kWindow, QStringLiteral("OpenMask"), w.openMask);
  s.SetInt(kWindow, QStringLiteral("OpenLighting"), w.openLighting);
  if (w.colorSaved) {
    s.SetInt(kWindow, QStringLiteral("ColorX"), w.colorX);
    s.SetInt(kWindow, QStringLiteral("ColorY"), w.colorY);
  }
  s.SetInt(kWindow, QStringLiteral("View"), w.view);
  s.SetInt(kWindow, QStringLiteral("Sep3"), w.sep3);
  s.SetInt(kWindow, QStringLiteral("FrameZoom"), w.frameZoom);
  if (w.shapeSaved) {
    s.SetInt(kWindow, QStringLiteral("ShapeX"), w.shapeX);
    s.SetInt(kWindow, QStringLiteral("ShapeY"), w.shapeY);
  }
  if (w.curveSaved) {
    s.SetInt(kWindow, QStringLiteral("CurveX"), w.curveX);
    s.SetInt(kWindow, QStringLiteral("CurveY"), w.curveY);
  }
}

void WriteRecentKeys(SettingsStore& s, const QStringList& recent) {
  for (int i = 0; i < kRecentShown; ++i)
    s.Set(kRecent, QString::number(i + 1), i < recent.size() ? recent[i] : QString());
}

}  // namespace app
