#include "export/export_dialog_filters.h"

#include <QFileInfo>
#include <iterator>

namespace exports {

namespace {

constexpr ExportDialogFilter kFilters[] = {
    {"All Image(Depends on ext)", "*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tga", ""},
    {"BMP File (*.bmp) [32bit with Alpha]", "*.bmp", ".bmp32"},
    {"BMP File (*.bmp) [24bit]", "*.bmp", ".bmp24"},
    {"PNG File(*.png) [with Alpha]", "*.png", ".png"},
    {"TGA File(*.tga) [with Alpha]", "*.tga", ".tga"},
    {"JPG File(*.jpg/*.jpeg)", "*.jpg;*.jpeg", ".jpg"},
    {"GIF File(*.gif)", "*.gif", ".gif"},
    {"All(*.*)", "*.*", ""},
};

}  // namespace

const ExportDialogFilter* ExportDialogFilters(int* count) {
  *count = static_cast<int>(std::size(kFilters));
  return kFilters;
}

TypeChoice DialogExportType(int filter, const QString& path, QString* forced) {
  if (filter < 1 || filter > 8) filter = 1;
  const QString type = QString::fromLatin1(kFilters[filter - 1].forcedType);
  if (forced) *forced = type;
  if (!type.isEmpty()) return ChooseImageFileType(path, type);
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString ext = dot < 0 ? QString() : name.mid(dot + 1).toLower();
  TypeChoice choice;
  if (ext == u"bmp" || ext == u"gif" || ext == u"png" || ext == u"tga" || ext == u"jpg")
    choice.type = ImageFileTypeFromExtension(ext);
  else
    choice.message = QStringLiteral("Unknown File Type");
  return choice;
}

}  // namespace exports
