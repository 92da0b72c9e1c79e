#pragma once
// The template designs that ship with the program: a folder of designs and its index,
// index.txt, one template a line as name, category and description separated by tabs
// (lines that begin with "#" are comments). The editor's "New from Template..." and
// pivarel-render --template read them here.
#include <QImage>
#include <QString>
#include <vector>

namespace storage {

struct TemplateEntry {
  QString name;  // also the design's file name without ".pvrl"
  QString category;
  QString description;
  QString path;  // the design file
};

// "templates" beside the program, else "share/pivarel/templates" in the program's folder
// or one of its parents (the build tree and an install prefix). Empty when there is none.
QString FindTemplateFolder();

// The templates listed in folder/index.txt whose design is there, in the index's order.
// A line without three fields or with a name that is not a plain file name (letters,
// digits, "_" and "-") is skipped. *error (when given) says why nothing could be read.
std::vector<TemplateEntry> ReadTemplateIndex(const QString& folder, QString* error = nullptr);

// The entry named `name`, or null.
const TemplateEntry* FindTemplate(const std::vector<TemplateEntry>& templates, const QString& name);

}  // namespace storage

namespace storage {

// The first preview picture saved at the start of a design file (its first style's first
// frame, as the editor saved it); a null image when the file has none.
QImage ReadDesignPreview(const QString& path);

}  // namespace storage
