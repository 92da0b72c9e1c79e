#include "storage/template_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace storage {

namespace {

// An index this large is not ours; reading stops rather than filling memory.
constexpr qint64 kMaxIndexBytes = 1 << 20;

bool IsPlainName(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
  return plain.match(name).hasMatch();
}

}  // namespace

QString FindTemplateFolder() {
  const QString program = QCoreApplication::applicationDirPath();
  const QString beside = program + QStringLiteral("/templates");
  if (QFileInfo(beside).isDir()) return beside;
  QDir dir(program);
  for (int up = 0; up < 4; ++up) {
    const QString candidate = dir.filePath(QStringLiteral("share/pivarel/templates"));
    if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    if (!dir.cdUp()) break;
  }
  return QString();
}

std::vector<TemplateEntry> ReadTemplateIndex(const QString& folder, QString* error) {
  std::vector<TemplateEntry> entries;
  const QString indexPath = QDir(folder).filePath(QStringLiteral("index.txt"));
  QFile file(indexPath);
  if (folder.isEmpty() || !QFileInfo(indexPath).isFile() || !file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("no template index %1").arg(folder.isEmpty() ? QStringLiteral("found") : indexPath);
    return entries;
  }
  const QString text = QString::fromUtf8(file.read(kMaxIndexBytes));
  for (const QString& line : text.split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
    const QStringList fields = line.split(u'\t');
    if (fields.size() != 3) continue;
    TemplateEntry e{fields[0].trimmed(), fields[1].trimmed(), fields[2].trimmed(), QString()};
    if (!IsPlainName(e.name) || e.category.isEmpty()) continue;
    e.path = QDir(folder).filePath(e.name + QStringLiteral(".pvrl"));
    if (!QFileInfo(e.path).isFile()) continue;
    entries.push_back(std::move(e));
  }
  if (entries.empty() && error) *error = QStringLiteral("%1 lists no template").arg(indexPath);
  return entries;
}

QImage ReadDesignPreview(const QString& path) {
  // The preview PNG starts the file, its first six signature bytes replaced by "PV" and
  // a 32-bit offset; the PNG decoder stops at the picture's end.
  constexpr qint64 kMaxPreviewBytes = 16 << 20;
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return QImage();
  QByteArray bytes = file.read(kMaxPreviewBytes);
  if (bytes.size() < 16 || !bytes.startsWith("PV")) return QImage();
  bytes.replace(0, 6, QByteArray("\x89PNG\r\n", 6));
  return QImage::fromData(bytes, "PNG");
}

const TemplateEntry* FindTemplate(const std::vector<TemplateEntry>& templates, const QString& name) {
  for (const TemplateEntry& t : templates)
    if (t.name == name) return &t;
  return nullptr;
}

}  // namespace storage
