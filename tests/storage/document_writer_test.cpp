#include "storage/document_writer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <QFileInfo>
#include <csignal>

#include "document_test_support.h"
#include "storage/text_store.h"

namespace {

using namespace doctest_support;

class DocumentWriterTest : public ::testing::Test, public DocumentFixture {};

uint32_t Le32At(const QByteArray& b, int at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

TEST_F(DocumentWriterTest, TwoStyleFileLayout) {
  core::StyleSet& s = doc.prefs.styles;
  s.Styles = 2;
  s.OutputSizeX[0] = 40;
  s.OutputSizeY[0] = 20;
  s.OutputSizeX[1] = 10;
  s.OutputSizeY[1] = 30;
  s.CurrentStyle = 1;
  doc.viewMode = core::kViewPreview;
  doc.SetModified(true);
  FakePreviews previews;
  ASSERT_EQ(storage::SaveDocument(doc, Path("a.pvrl"), folders, &previews), storage::SaveResult::Saved);

  const QByteArray file = ReadAll(Path("a.pvrl"));
  const QByteArray png0 = Png(40, 20, qRgba(0, 20, 30, 255));
  const QByteArray png1 = Png(10, 30, qRgba(10, 20, 30, 255));
  const uint32_t s_offset = Le32At(file, 2);
  ASSERT_TRUE(file.startsWith("PV"));
  EXPECT_EQ(s_offset, uint32_t(png0.size() + png1.size()));
  EXPECT_EQ(uint8_t(file[6]), 0x1A);
  EXPECT_EQ(uint8_t(file[7]), 0x0A);
  EXPECT_EQ(file.mid(int(s_offset), 12), Utf16("[Pal]\n"));
  EXPECT_TRUE(file.endsWith(Utf16("[End]\n") + QByteArray(1, '\0')));
  EXPECT_EQ(file.mid(int(s_offset)), storage::DocumentText(doc, folders) + QByteArray(1, '\0'));

  // Restoring the signature gives the first style's picture; the second follows it.
  const QByteArray first = QByteArray("\x89PNG\r\n", 6) + file.mid(6, int(s_offset) - 6);
  QImage image;
  ASSERT_TRUE(image.loadFromData(first, "PNG"));
  EXPECT_EQ(image.size(), QSize(40, 20));
  EXPECT_EQ(file.mid(png0.size(), png1.size()), png1);

  // Each preview was taken with its style current in view mode Render; then restored.
  ASSERT_EQ(previews.calls.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(previews.calls[i].style, i);
    EXPECT_EQ(previews.calls[i].currentStyle, i);
    EXPECT_EQ(previews.calls[i].viewMode, core::kViewRender);
  }
  EXPECT_EQ(previews.calls[1].width, 10);
  EXPECT_EQ(s.CurrentStyle, 1);
  EXPECT_EQ(doc.viewMode, core::kViewPreview);
  EXPECT_FALSE(doc.modified);
  EXPECT_EQ(doc.filePath, Path("a.pvrl"));

  // The reader finds the text through the "PV" offset.
  storage::TextStoreReader r;
  ASSERT_TRUE(r.Open(Path("a.pvrl")));
  EXPECT_EQ(r.TextStart(), qint64(s_offset));
  ASSERT_TRUE(r.FindSection("Prefs"));
  EXPECT_EQ(r.ReadInt("Version", 0), 1510);
  EXPECT_EQ(r.ReadInt("OutputSizeY2", 0), 30);
}

TEST_F(DocumentWriterTest, KeyOrderAndFormatsOfPrefsAndLayers) {
  doc.prefs.styles.names[0] = "Big";
  doc.TestPos = 2500;
  doc.layers[0]->Angle.v1 = 45.0f;
  doc.layers[0]->Primitive = core::kPrimCircleFill;
  const QString text =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(storage::DocumentText(doc, folders).constData()),
                         storage::DocumentText(doc, folders).size() / 2);
  const QStringList lines = text.split(u'\n');
  const int prefs = int(lines.indexOf("[Prefs]"));
  ASSERT_GT(prefs, 0);
  EXPECT_EQ(lines.mid(0, 3), (QStringList{"[Pal]", "Pal0=0", "Pal1=8388608"}));
  EXPECT_EQ(lines.mid(prefs, 10),
            (QStringList{"[Prefs]", "Version=1510", "Layers=3", "CurrentLayer=1", "Styles=1",
                         "CurrentStyle=0", "Style1=Big", "Visible1_0=1", "Visible1_1=1", "Visible1_2=1"}));
  EXPECT_TRUE(lines.contains("TestPos=2500"));
  EXPECT_TRUE(lines.contains("Curve4StepReso=0"));
  const int layer1 = int(lines.indexOf("[Layer1]"));
  EXPECT_EQ(lines.mid(layer1, 8), (QStringList{"[Layer1]", "Name=", "Visible=1", "VisibleSolo=0", "ColR=255",
                                               "ColG=0", "ColB=0", "Primitive=CircleFill"}));
  EXPECT_TRUE(lines.contains("Angle1=45.000000"));
  EXPECT_TRUE(lines.contains("MaskStart1=-140.000000"));
  EXPECT_TRUE(lines.contains("PrimFile="));  // empty for primitives other than Image
  const int dsw = int(lines.indexOf("LightDirDEn=0"));
  EXPECT_EQ(lines.mid(dsw, 5), (QStringList{"LightDirDEn=0", "LightDirD=-45", "LightDirD2=-45",
                                            "AnimateLightDirD=0", "LightDirDCurve=0"}));
  EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"[End]", ""}));
}

TEST_F(DocumentWriterTest, StoredNamesOfTexturesAndPictures) {
  core::Layer& layer = *doc.layers[0];
  layer.Primitive = core::kPrimImage;
  const struct {
    const char* stored;
    const char* written;
  } files[] = {{"(kept.png)", "(kept.png)"},
               {"/home/u/pics/dial.png", "(dial.png)"},
               {"C:\\pics\\dial.bmp", "(dial.bmp)"}};
  for (const auto& f : files) {
    layer.PrimFile = f.stored;
    EXPECT_EQ(storage::StoredPrimFile(layer), f.written);
  }
  layer.Primitive = core::kPrimCircle;
  EXPECT_EQ(storage::StoredPrimFile(layer), "");

  auto list = std::make_shared<core::TextureList>();
  auto metal = std::make_shared<core::TextureEntry>();
  metal->Name = "Metal";
  list->push_back(metal);
  doc.textures = list;
  layer.TextureIndex = 0;
  EXPECT_EQ(storage::StoredTextureName(doc, layer), "Metal");
  layer.TextureIndex = 5;
  EXPECT_EQ(storage::StoredTextureName(doc, layer), "");
  layer.TextureIndex = -1;
  EXPECT_EQ(storage::StoredTextureName(doc, layer), "");
  layer.EmbeddedTexture = std::make_shared<core::TextureEntry>();
  layer.EmbeddedTexture->Name = "Own";
  EXPECT_EQ(storage::StoredTextureName(doc, layer), "Own");
}

QString TextOf(const QByteArray& utf16) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()), utf16.size() / 2);
}

TEST_F(DocumentWriterTest, OnlyPicturesAreEmbedded) {
  WriteAll(Path("id_rsa"), "-----BEGIN PRIVATE KEY-----\nMIIE\n");
  WriteAll(Path("dial.png"), Png(3, 3, qRgba(1, 2, 3, 255)));
  const QString fifo = Path("pipe.png");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const struct {
    const char* name;
    QString file;
    bool embedded;
  } cases[] = {
      {"picture", Path("dial.png"), true}, {"private key", Path("id_rsa"), false},
      {"device", "/dev/zero", false},      {"fifo", fifo, false},
      {"folder", dir.path(), false},       {"missing", Path("gone.png"), false},
  };
  core::Layer& layer = *doc.layers[0];
  layer.Primitive = core::kPrimImage;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.messages.clear();
    layer.PrimFile = c.file;
    ASSERT_EQ(storage::SaveDocument(doc, Path("out.pvrl"), folders), storage::SaveResult::Saved);
    const QString text = TextOf(ReadAll(Path("out.pvrl")).mid(int(Le32At(ReadAll(Path("out.pvrl")), 2))));
    EXPECT_EQ(text.contains("\nImgBmp0="), c.embedded);
    EXPECT_FALSE(text.contains("2d2d2d2d2d424547494e"));  // "-----BEGIN"
    const QStringList expected =
        c.embedded ? QStringList() : QStringList{"Picture [" + c.file + "] Not Embedded\n"};
    EXPECT_EQ(prompt.messages, expected);
  }

  // Textures follow the same rule.
  auto list = std::make_shared<core::TextureList>();
  auto key = std::make_shared<core::TextureEntry>();
  key->Path = Path("id_rsa");
  key->Name = "Key";
  list->push_back(key);
  doc.textures = list;
  layer.Primitive = core::kPrimCircleFill;
  layer.TextureIndex = 0;
  layer.PrimTexture = 20;
  prompt.messages.clear();
  ASSERT_EQ(storage::SaveDocument(doc, Path("out.pvrl"), folders), storage::SaveResult::Saved);
  EXPECT_FALSE(TextOf(ReadAll(Path("out.pvrl"))).contains("TexBmp0="));
  EXPECT_EQ(prompt.messages, QStringList{"Texture [Key] Not Embedded\n"});
}

TEST_F(DocumentWriterTest, OtherExtensionAsksFirst) {
  prompt.answers = {false, true};
  EXPECT_EQ(storage::SaveDocument(doc, Path("a.txt"), folders), storage::SaveResult::Cancelled);
  EXPECT_FALSE(QFileInfo::exists(Path("a.txt")));
  EXPECT_EQ(storage::SaveDocument(doc, Path("a.txt"), folders), storage::SaveResult::Saved);
  EXPECT_EQ(prompt.questions,
            (QStringList{"Not .pvrl file. Are you sure?", "Not .pvrl file. Are you sure?"}));
  EXPECT_EQ(storage::SaveDocument(doc, Path("b.PVRL"), folders), storage::SaveResult::Saved);
  EXPECT_EQ(prompt.questions.size(), 2);
  // Without a preview source a transparent picture of the output size stands in.
  const QByteArray file = ReadAll(Path("b.PVRL"));
  QImage image;
  ASSERT_TRUE(image.loadFromData(QByteArray("\x89PNG\r\n", 6) + file.mid(6, int(Le32At(file, 2)) - 6)));
  EXPECT_EQ(image.size(), QSize(32, 32));
}

TEST_F(DocumentWriterTest, UnwritableTargetIsReported) {
  // A folder where the file should be: nothing can be written, nothing is lost.
  QDir().mkpath(Path("taken.pvrl"));
  doc.SetModified(true);
  EXPECT_EQ(storage::SaveDocument(doc, Path("taken.pvrl"), folders), storage::SaveResult::Failed);
  EXPECT_EQ(prompt.messages, QStringList{Path("taken.pvrl") + " is not a regular file"});
  EXPECT_TRUE(QFileInfo(Path("taken.pvrl")).isDir());
  EXPECT_TRUE(doc.modified);
}

TEST_F(DocumentWriterTest, SaveFailingHalfwayKeepsThePreviousFile) {
  WriteAll(Path("old.pvrl"), "old contents");
  // A file size limit makes the write fail part-way, whoever runs the test.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 2048;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  QString why;
  const storage::SaveResult result = storage::SaveDocument(doc, Path("old.pvrl"), folders, nullptr, &why);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result, storage::SaveResult::Failed);
  EXPECT_EQ(ReadAll(Path("old.pvrl")), "old contents");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.pvrl"});  // no temporary left
  EXPECT_EQ(prompt.messages, QStringList{"File Open Error"});
  EXPECT_EQ(why, "File too large");  // the system's reason, for callers that name it
}

}  // namespace
