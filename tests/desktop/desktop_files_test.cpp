// The desktop entry, the AppStream metainfo and the icons, checked by the desktop's own
// validators where they are installed.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "desktop/desktop_test_support.h"

using namespace desktoptest;

namespace {

const QString kEntry = QStringLiteral("data/desktop/org.ostrel.Pivarel.desktop");
const QString kMetainfoTemplate = QStringLiteral("data/desktop/org.ostrel.Pivarel.metainfo.xml.in");
const QString kBuiltMetainfo = QStringLiteral("share/metainfo/org.ostrel.Pivarel.metainfo.xml");

TEST(DesktopEntry, IsValidAndOpensDesignsInTheEditor) {
  const QString entry = QString::fromUtf8(ReadAll(Source(kEntry)));
  // StartupWMClass is the class of the window's WM_CLASS (the X check in EditorShots).
  for (const char* line :
       {"Exec=pivarel %f", "TryExec=pivarel", "MimeType=application/x-pivarel;", "StartupWMClass=Pivarel",
        "Icon=org.ostrel.Pivarel", "Categories=Graphics;2DGraphics;RasterGraphics;"})
    EXPECT_TRUE(entry.contains(u'\n' + QString::fromLatin1(line) + u'\n')) << line;
  // The type it opens is the one the MIME package defines.
  EXPECT_TRUE(ReadAll(Source("shell_preview/data/pivarel.xml")).contains("type=\"application/x-pivarel\""));
  EXPECT_EQ(ReadAll(Build("share/applications/org.ostrel.Pivarel.desktop")), entry.toUtf8());

  const QString validate = Tool("desktop-file-validate");
  if (validate.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
  const Ran r = RunProgram(validate, {Source(kEntry)});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out + r.err, QString()) << "warnings or hints";
}

TEST(Metainfo, IsValidWithAndWithoutScreenshotsAndNamesThisVersion) {
  const QString metainfo = QString::fromUtf8(ReadAll(Build(kBuiltMetainfo)));
  ASSERT_FALSE(metainfo.isEmpty());
  EXPECT_FALSE(metainfo.contains(u'@')) << "a placeholder is left";
  EXPECT_TRUE(metainfo.contains("<launchable type=\"desktop-id\">org.ostrel.Pivarel.desktop</launchable>"));
  EXPECT_TRUE(metainfo.contains("<project_license>MIT</project_license>"));
  EXPECT_TRUE(ReadAll(Source("LICENSE")).startsWith("MIT License\n"));
  EXPECT_TRUE(metainfo.contains("<url type=\"homepage\">https://"));
  const auto release = QRegularExpression(R"re(<release version="([^"]+)")re").match(metainfo);
  ASSERT_TRUE(release.hasMatch());
  EXPECT_EQ(release.captured(1), QStringLiteral(PIVAREL_VERSION))
      << "the newest release must be this version";

  // With an address for the screenshots, each names a picture of data/screenshots.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString withShots = QString::fromUtf8(ReadAll(Source(kMetainfoTemplate)));
  withShots.replace("@PIVAREL_SCREENSHOT_BASE_URL@", "https://example.org/pivarel/data/screenshots");
  withShots.replace("@PIVAREL_HOMEPAGE_URL@", "https://example.org/pivarel/");
  const QString shotsPath = dir.filePath("org.ostrel.Pivarel.metainfo.xml");
  {
    QFile f(shotsPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(withShots.toUtf8());
  }
  const auto images =
      QRegularExpression(R"re(<image>https://example.org/pivarel/data/screenshots/[a-z-]+\.png</image>)re")
          .globalMatch(withShots);
  int count = 0;
  for (auto it = images; it.hasNext(); it.next()) ++count;
  EXPECT_GE(count, 1);

  const QString appstream = Tool("appstreamcli");
  if (appstream.isEmpty()) GTEST_SKIP() << "appstreamcli is not installed (appstream)";
  for (const QString& path : {Build(kBuiltMetainfo), shotsPath}) {
    const Ran r = RunProgram(appstream, {"validate", "--no-net", path});
    EXPECT_EQ(r.code, 0) << path.toStdString() << "\n" << r.out.toStdString() << r.err.toStdString();
  }
}

TEST(Icons, EverySizeIsTheDialWithItsPointerUpAndTheTypeAPage) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    const QString folder = Build(QStringLiteral("share/icons/hicolor/%1x%1/").arg(size));
    const QImage icon(folder + "apps/org.ostrel.Pivarel.png");
    ASSERT_EQ(icon.size(), QSize(size, size));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corners are transparent";
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << "the cap is opaque";
    // The design files' type has a picture of its own: a light page, where the dial has
    // its dark ticks, holding a strip of dials.
    const QImage type(folder + "mimetypes/application-x-pivarel.png");
    ASSERT_EQ(type.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(type.pixel(0, 0)), 0);
    EXPECT_GT(qGray(type.pixel(size / 2, size / 8)), 200) << "the page above the strip";
    EXPECT_EQ(qAlpha(type.pixel(size / 2, size / 2)), 255);
    if (size >= 64) {
      // The red pointer stands straight up above the centre: the middle frame of the dial.
      const QRgb pointer = icon.pixel(size / 2, size * 5 / 16);
      EXPECT_GT(qRed(pointer), 180);
      EXPECT_GT(qRed(pointer) - qGreen(pointer), 60);
    }
  }
}

}  // namespace
