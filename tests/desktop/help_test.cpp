// The HTML help: its pictures are what pivarel-render makes of the designs beside the
// pages today, and every link and picture a page names is there in the build tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "desktop/desktop_test_support.h"

using namespace desktoptest;

namespace {

TEST(Help, PicturesAreCurrentRendersOfTheirDesigns) {
  const QDir designs(Source("docs/help/designs"));
  const QDir images(Source("docs/help/images"));
  const QStringList designFiles = designs.entryList({"*.pvrl"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(designFiles.isEmpty());
  QTemporaryDir dir;
  dir.setAutoRemove(false);  // kept on failure so the pictures can be looked at; removed below
  ASSERT_TRUE(dir.isValid());
  QStringList arguments = {"--quiet", "-o", dir.path()};
  for (const QString& file : designFiles) arguments.append(designs.filePath(file));
  const Ran r = RunProgram(PIVAREL_RENDER_EXE, arguments);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();

  bool allSame = true;
  QStringList expectedImages;
  for (const QString& file : designFiles) {
    const QString name = QFileInfo(file).completeBaseName() + ".png";
    expectedImages.append(name);
    const QImage rendered = QImage(dir.filePath(name)).convertToFormat(QImage::Format_ARGB32);
    const QImage committed = QImage(images.filePath(name)).convertToFormat(QImage::Format_ARGB32);
    const bool same = !rendered.isNull() && rendered == committed;
    EXPECT_TRUE(same) << name.toStdString() << " differs from " << dir.filePath(name).toStdString()
                      << "; run scripts/make-help-pictures BUILD_DIR";
    allSame = allSame && same;
  }
  EXPECT_EQ(images.entryList({"*.png"}, QDir::Files, QDir::Name), expectedImages)
      << "every picture has its design and every design its picture";
  if (allSame) dir.remove();
}

// The gallery's pictures: each template's last frame at twice its size, as
// scripts/make-help-pictures renders them, one for every template of the index and each
// shown on the gallery page.
TEST(Help, GalleryPicturesAreCurrentRendersOfTheTemplates) {
  const QDir images(Source("docs/help/images/templates"));
  QStringList names;
  for (const QString& line : QString::fromUtf8(ReadAll(Source("data/templates/index.txt"))).split(u'\n'))
    if (!line.isEmpty() && !line.startsWith(u'#')) names.append(line.section(u'\t', 0, 0));
  ASSERT_GE(names.size(), 16);
  QTemporaryDir dir;
  dir.setAutoRemove(false);  // kept on failure so the pictures can be looked at; removed below
  ASSERT_TRUE(dir.isValid());
  QStringList arguments = {"--quiet", "--frames", "2", "--frame-range", "1", "--scale", "2",
                           "--name", "{name}.png", "-o", dir.path() + "/"};
  for (const QString& name : names) arguments << "--template" << name;
  const Ran r = RunProgram(PIVAREL_RENDER_EXE, arguments);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();

  bool allSame = true;
  QStringList expectedImages;
  const QString gallery = QString::fromUtf8(ReadAll(Source("docs/help/gallery.html")));
  for (const QString& name : names) {
    const QString file = name + ".png";
    expectedImages.append(file);
    const QImage rendered = QImage(dir.filePath(file)).convertToFormat(QImage::Format_ARGB32);
    const QImage committed = QImage(images.filePath(file)).convertToFormat(QImage::Format_ARGB32);
    const bool same = !rendered.isNull() && rendered == committed;
    EXPECT_TRUE(same) << file.toStdString() << " differs from " << dir.filePath(file).toStdString()
                      << "; run scripts/make-help-pictures BUILD_DIR";
    allSame = allSame && same;
    EXPECT_TRUE(gallery.contains("src=\"images/templates/" + file + "\"")) << file.toStdString();
  }
  expectedImages.sort();
  EXPECT_EQ(images.entryList({"*.png"}, QDir::Files, QDir::Name), expectedImages);
  if (allSame) dir.remove();
}

TEST(Help, EveryLinkAndPictureOfThePagesIsInTheBuildTreesCopy) {
  const QDir help(Build("share/pivarel/help"));
  const QStringList pages = QDir(Source("docs/help")).entryList({"*.html"}, QDir::Files, QDir::Name);
  ASSERT_TRUE(pages.contains("index.html"));
  static const QRegularExpression link(QStringLiteral(R"re((?:href|src)="([^"]+)")re"));
  static const QRegularExpression id(QStringLiteral(R"re(id="([^"]+)")re"));
  for (const QString& page : pages) {
    SCOPED_TRACE(page.toStdString());
    const QString text = QString::fromUtf8(ReadAll(help.filePath(page)));
    ASSERT_FALSE(text.isEmpty()) << "not copied into the build tree";
    for (auto it = link.globalMatch(text); it.hasNext();) {
      const QString target = it.next().captured(1);
      if (target.contains(u':')) continue;  // web addresses
      const QString file = target.section(u'#', 0, 0);
      const QString anchor = target.section(u'#', 1);
      // The protocol's and the sidecar's references come from docs/ once they are written.
      if (file.endsWith(".md") && !QFileInfo::exists(Source("docs/" + file))) continue;
      const QString path = file.isEmpty() ? help.filePath(page) : help.filePath(file);
      EXPECT_TRUE(QFileInfo(path).isFile()) << target.toStdString();
      if (!anchor.isEmpty()) {
        QStringList ids;
        for (auto m = id.globalMatch(QString::fromUtf8(ReadAll(path))); m.hasNext();)
          ids.append(m.next().captured(1));
        EXPECT_TRUE(ids.contains(anchor)) << target.toStdString();
      }
    }
  }
  const QString steps = QString::fromUtf8(ReadAll(help.filePath("getting-started.html")));
  const qsizetype list = steps.indexOf("<ol class=\"steps\">");
  ASSERT_GE(list, 0);
  EXPECT_EQ(steps.mid(list, steps.indexOf("</ol>", list) - list).count("<li>"), 10) << "ten steps";
}

}  // namespace
