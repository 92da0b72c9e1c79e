#pragma once
// The "Option..." dialog: the four default folders with their folder browsers, the
// Thumbarel registration buttons and the five plug-in interpreter rows. OK stores the
// rows into the settings and writes them to the settings file; "Cencel" does not (a
// command chosen with an interpreter row's "Set..." is kept for this run either way).
#include <QDialog>
#include <array>
#include <functional>

#include "app/editor_settings.h"
#include "app/thumbnailer_registration.h"

class QCheckBox;
class QLineEdit;

namespace core {
class Prompt;
}

namespace app {

class Dialogs;

class PreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  // settings: changed on OK (and an interpreter command on "Set...").
  PreferencesDialog(EditorSettings& settings, const QString& settingsFile, Dialogs& dialogs,
                    core::Prompt& prompt, QWidget* parent);

  // Where "Register Thumbarel" installs (the user's data folder, the thumbnailer).
  RegistrationPaths registration = DefaultRegistrationPaths();

  QLineEdit* FolderEdit(int row) { return m_folders[static_cast<size_t>(row)]; }
  QLineEdit* ExtensionEdit(int row) { return m_extensions[static_cast<size_t>(row)]; }
  QLineEdit* CommandEdit(int row) { return m_commands[static_cast<size_t>(row)]; }
  QCheckBox* ConsoleBox(int row) { return m_consoles[static_cast<size_t>(row)]; }

  // OK: store and write. False when the settings file could not be written.
  bool Store();

 private:
  void Register(bool install);

  EditorSettings& m_settings;
  QString m_settingsFile;
  Dialogs& m_dialogs;
  core::Prompt& m_prompt;
  std::array<QLineEdit*, 4> m_folders{};
  std::array<QLineEdit*, kInterpreterRows> m_extensions{};
  std::array<QLineEdit*, kInterpreterRows> m_commands{};
  std::array<QCheckBox*, kInterpreterRows> m_consoles{};
};

}  // namespace app
