#include "app/preferences_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/settings_store.h"
#include "core/prompt.h"

namespace app {

namespace {

struct FolderRow {
  const char* caption;
  const char* browseTitle;
  QString EditorSettings::*folder;
};

const FolderRow kFolderRows[] = {
    {"Default .pvrl Folder:", "default .pvrl-file Folder", &EditorSettings::dataFolder},
    {"Default Image Folder:", "default import Image Folder", &EditorSettings::imageFolder},
    {"Defalt Shape Folder:", "default shape Folder", &EditorSettings::shapeFolder},
    {"Default Export Folder:", "default export Folder", &EditorSettings::exportFolder},
};

}  // namespace

PreferencesDialog::PreferencesDialog(EditorSettings& settings, const QString& settingsFile, Dialogs& dialogs,
                                     core::Prompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_settingsFile(settingsFile),
      m_dialogs(dialogs),
      m_prompt(prompt) {
  setWindowTitle(QStringLiteral("Option"));
  auto* layout = new QVBoxLayout(this);

  auto* folders = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    const FolderRow& row = kFolderRows[i];
    folders->addWidget(new QLabel(QString::fromLatin1(row.caption), this), i, 0);
    auto* edit = new QLineEdit(settings.*row.folder, this);
    edit->setMaxLength(kPathChars);
    edit->setMinimumWidth(320);
    m_folders[static_cast<size_t>(i)] = edit;
    folders->addWidget(edit, i, 1);
    auto* set = new QPushButton(QStringLiteral("Set..."), this);
    set->setAutoDefault(false);
    const QString title = QString::fromLatin1(row.browseTitle);
    connect(set, &QPushButton::clicked, this, [this, edit, title] {
      const QString chosen = m_dialogs.FolderPath(this, title, edit->text());
      if (!chosen.isEmpty()) edit->setText(chosen);
    });
    folders->addWidget(set, i, 2);
  }
  layout->addLayout(folders);

  auto* registration = new QHBoxLayout;
  auto* reg = new QPushButton(QStringLiteral("Register Thumbarel"), this);
  auto* unreg = new QPushButton(QStringLiteral("Unregister Thumbarel"), this);
  reg->setAutoDefault(false);
  unreg->setAutoDefault(false);
  connect(reg, &QPushButton::clicked, this, [this] { Register(true); });
  connect(unreg, &QPushButton::clicked, this, [this] { Register(false); });
  registration->addWidget(reg);
  registration->addWidget(unreg);
  registration->addStretch(1);
  layout->addLayout(registration);

  layout->addWidget(new QLabel(QStringLiteral("Plugin Interpreters:"), this));
  auto* rows = new QGridLayout;
  rows->addWidget(new QLabel(QStringLiteral("Extension"), this), 0, 0);
  rows->addWidget(new QLabel(QStringLiteral("Command"), this), 0, 1);
  rows->addWidget(new QLabel(QStringLiteral("Console"), this), 0, 2);
  for (int i = 0; i < kInterpreterRows; ++i) {
    const InterpreterRow& row = settings.interpreters[static_cast<size_t>(i)];
    auto* ext = new QLineEdit(row.extension, this);
    ext->setMaxLength(kExtensionChars);
    ext->setMaximumWidth(80);
    auto* cmd = new QLineEdit(row.command, this);
    cmd->setMaxLength(kPathChars);
    auto* con = new QCheckBox(this);
    con->setChecked(row.console);
    auto* set = new QPushButton(QStringLiteral("Set..."), this);
    set->setAutoDefault(false);
    m_extensions[static_cast<size_t>(i)] = ext;
    m_commands[static_cast<size_t>(i)] = cmd;
    m_consoles[static_cast<size_t>(i)] = con;
    connect(set, &QPushButton::clicked, this, [this, i, cmd] {
      const QString chosen = m_dialogs.PluginCommand(this, cmd->text());
      if (chosen.isEmpty()) return;
      // Stored at once: kept for this run even when the dialog is cancelled.
      m_settings.interpreters[static_cast<size_t>(i)].command = chosen.left(kPathChars);
      cmd->setText(chosen.left(kPathChars));
    });
    rows->addWidget(ext, i + 1, 0);
    rows->addWidget(cmd, i + 1, 1);
    rows->addWidget(con, i + 1, 2, Qt::AlignCenter);
    rows->addWidget(set, i + 1, 3);
  }
  layout->addLayout(rows);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cencel"), this);
  ok->setObjectName(QStringLiteral("OK"));
  cancel->setObjectName(QStringLiteral("Cencel"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] {
    Store();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

bool PreferencesDialog::Store() {
  for (int i = 0; i < 4; ++i)
    m_settings.*kFolderRows[i].folder = m_folders[static_cast<size_t>(i)]->text().left(kPathChars);
  for (int i = 0; i < kInterpreterRows; ++i) {
    InterpreterRow& row = m_settings.interpreters[static_cast<size_t>(i)];
    row.extension = m_extensions[static_cast<size_t>(i)]->text().left(kExtensionChars);
    row.command = m_commands[static_cast<size_t>(i)]->text().left(kPathChars);
    row.console = m_consoles[static_cast<size_t>(i)]->isChecked();
  }
  SettingsStore store;
  store.Load(m_settingsFile);
  WriteFolderAndPluginKeys(store, m_settings);
  return store.Save(m_settingsFile);
}

void PreferencesDialog::Register(bool install) {
  const RegistrationOutcome outcome =
      install ? RegisterThumbnailer(registration) : UnregisterThumbnailer(registration);
  m_prompt.Message(outcome.message);
}

}  // namespace app
