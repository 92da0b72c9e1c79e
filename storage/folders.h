#pragma once
// The folders the program works in.
//
//  settings        per-user configuration folder + "Ostrel/Pivarel" (holds Pivarel.ini)
//  work            settings + "Temp": pictures that documents embed
//  workTexture     work + "Texture": textures that documents embed
//  data            the user's documents folder + "Pivarel" (default folder of dialogs)
//  builtinTexture  the texture library shipped with the program
//
// The environment variable PIVAREL_SETTINGS_DIR, when set, replaces the settings folder
// (and puts the data folder inside it), so tests and batch runs never touch the real
// home folder.
#include <QString>

namespace storage {

struct Folders {
  QString settings;
  QString work;
  QString workTexture;
  QString data;
  QString builtinTexture;

  QString SettingsFile() const { return settings + QStringLiteral("/Pivarel.ini"); }
};

// Folders below an explicit settings root (data folder inside it).
Folders FoldersUnder(const QString& settingsRoot);

// The folders of this user, or below PIVAREL_SETTINGS_DIR when that is set.
Folders DefaultFolders();

// Creates settings, work and workTexture when missing. Returns whether they all exist.
bool CreateFolders(const Folders& folders);

// The built-in texture folder: "Texture" beside the program, else "share/pivarel/Texture"
// in the program's folder or one of its parents (build tree and install prefix).
// Returns the first candidate when none exists.
QString FindBuiltinTextureFolder();

}  // namespace storage
