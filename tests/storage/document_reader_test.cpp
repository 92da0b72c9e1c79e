#include "storage/document_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <functional>
#include <string>

#include "core/parse_number.h"
#include "core/undo_ring.h"
#include "document_test_support.h"
#include "storage/document_layer_keys.h"
#include "storage/document_writer.h"

namespace {

using namespace doctest_support;

class DocumentReaderTest : public ::testing::Test, public DocumentFixture {
 protected:
  // A document file made of text alone (byte-order mark, no previews).
  QString TextDocument(const QString& name, const QString& text) {
    WriteAll(Path(name), QByteArray("\xFF\xFE", 2) + Utf16(text));
    return Path(name);
  }
  storage::OpenResult Open(const QString& path) {
    return storage::OpenDocument(doc, path, false, folders, [](const QString&) { return true; });
  }
  QString DocumentTextOf(const QString& path) {
    const QByteArray bytes = ReadAll(path);
    const uint32_t start = bytes.size() >= 6
                               ? uint32_t(uint8_t(bytes[2])) | uint32_t(uint8_t(bytes[3])) << 8 |
                                     uint32_t(uint8_t(bytes[4])) << 16 | uint32_t(uint8_t(bytes[5])) << 24
                               : 0;
    const QByteArray text = bytes.mid(qsizetype(start));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData()), text.size() / 2);
  }
  // Saving the open design, opening what was saved and saving that again gives the same
  // bytes: a save never changes the design it stores.
  void ExpectSaveIsAFixedPoint() {
    ASSERT_EQ(storage::SaveDocument(doc, Path("first.pvrl"), folders), storage::SaveResult::Saved);
    core::RecordingPrompt quiet;
    core::Document again;
    again.prompt = &quiet;
    again.textures = doc.textures;
    again.NewDesign();
    ASSERT_EQ(
        storage::OpenDocument(again, Path("first.pvrl"), false, folders, [](const QString&) { return true; }),
        storage::OpenResult::Opened);
    ASSERT_EQ(storage::SaveDocument(again, Path("second.pvrl"), folders), storage::SaveResult::Saved);
    if (ReadAll(Path("first.pvrl")) == ReadAll(Path("second.pvrl"))) return;
    const QStringList first = DocumentTextOf(Path("first.pvrl")).split(u'\n');
    const QStringList second = DocumentTextOf(Path("second.pvrl")).split(u'\n');
    for (qsizetype i = 0; i < std::max(first.size(), second.size()); ++i) {
      const QString a = first.value(i), b = second.value(i);
      if (a != b) {
        ADD_FAILURE() << "line " << i << ": " << a.left(120).toStdString() << " became "
                      << b.left(120).toStdString();
        return;
      }
    }
    ADD_FAILURE() << "the preview pictures differ";
  }
};

// Every stored field set to a value different from its default.
void SetEveryKey(core::Document& doc) {
  int n = 0;
  for (auto& layer : doc.layers) {
    for (const storage::LayerKey& k : storage::LayerKeys()) {
      ++n;
      switch (k.kind) {
        case storage::LayerKeyKind::Int:
          *k.intField(*layer) = 1000 + n;
          break;
        case storage::LayerKeyKind::Float:
          *k.floatField(*layer) = 0.25f * float(n) - 70.0f;
          break;
        case storage::LayerKeyKind::Text:
          *k.textField(*layer) = QString("t%1 \xC3\xA9").arg(n);
          break;
        default:
          break;
      }
    }
    layer->MaskType = 4;
    layer->PrimTexture = 7;
    layer->TextureIndex = 0;
  }
  doc.layers[0]->Primitive = core::kPrimText;
  doc.layers[1]->Primitive = core::kPrimWaveCircle;
  doc.layers[2]->Primitive = core::kPrimMetalCircle;
  core::Prefs& p = doc.prefs;
  p.styles.Styles = 3;
  p.styles.CurrentStyle = 2;
  for (int s = 0; s < 3; ++s) {
    p.styles.names[s] = QString("Style %1").arg(s);
    p.styles.OutputSizeX[s] = 40 + s;
    p.styles.OutputSizeY[s] = 50 + s;
    for (int j = 0; j < 3; ++j) p.styles.visibility[s][j] = (s + j) % 2;
  }
  p.BkColorR = 1;
  p.BkColorG = 2;
  p.BkColorB = 3;
  p.PreviewFrames = 7;
  p.RenderFrames = 64;
  p.OverSampling = 2;
  p.AlignHorizontal = 1;
  p.ImageType = 2;
  p.AnimDuration = 40;
  p.AnimLoop = 3;
  p.AnimBiDir = 1;
  p.UseBgBitmap = 1;
  p.BgOffsetX = -4;
  p.BgOffsetY = 9;
  p.BgFile = "/nonexistent/bg.png";
  doc.TestPos = 1234;
  for (int c = 1; c < core::kCurveCount; ++c) {
    doc.curves[c].T[1] = 10 * c;
    doc.curves[c].L[1] = 20 * c;
    doc.curves[c].L[0] = c;
    doc.curves[c].L[5] = 90 + c;
    doc.curves[c].StepReso = c + 1;
  }
  for (int i = 0; i < core::kPaletteSize; ++i) doc.palette.Col[i] = 0x010101 * i + 5;
  doc.currentLayer = 2;
  doc.RecomputeDerivedSizes();
}

TEST_F(DocumentReaderTest, EveryKeySavesAndReopensIdentical) {
  // A built-in texture, embedded on save and kept as the layer's own texture on open.
  WriteAll(Path("tex/Metal.png"), Png(4, 4, qRgba(1, 2, 3, 255)));
  auto list = std::make_shared<core::TextureList>();
  auto metal = std::make_shared<core::TextureEntry>();
  metal->Path = Path("tex/Metal.png");
  metal->Name = "Metal";
  metal->Extension = ".png";
  list->push_back(metal);
  doc.textures = list;
  SetEveryKey(doc);
  FakePreviews previews;
  ASSERT_EQ(storage::SaveDocument(doc, Path("all.pvrl"), folders, &previews), storage::SaveResult::Saved);

  core::Document other;
  other.prompt = &prompt;
  other.NewDesign();
  ASSERT_EQ(
      storage::OpenDocument(other, Path("all.pvrl"), false, folders, [](const QString&) { return true; }),
      storage::OpenResult::Opened);
  EXPECT_EQ(prompt.messages, QStringList());
  EXPECT_EQ(other.prefs, doc.prefs);
  EXPECT_EQ(other.palette, doc.palette);
  EXPECT_EQ(other.TestPos, doc.TestPos);
  EXPECT_EQ(other.currentLayer, 2);
  for (int c = 1; c < core::kCurveCount; ++c) EXPECT_EQ(other.curves[c], doc.curves[c]) << c;
  ASSERT_EQ(other.LayerCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    core::LayerParams expected = doc.layers[i]->Params();
    expected.TextureIndex = -1;  // the texture now travels inside the document
    EXPECT_EQ(other.layers[i]->Params(), expected);
    for (const storage::LayerKey& k : storage::LayerKeys()) {
      if (k.kind == storage::LayerKeyKind::Int) {
        EXPECT_EQ(*k.intField(*other.layers[i]), *k.intField(expected)) << k.key;
      }
      if (k.kind == storage::LayerKeyKind::Float) {
        EXPECT_EQ(*k.floatField(*other.layers[i]), *k.floatField(expected)) << k.key;
      }
    }
    ASSERT_TRUE(other.layers[i]->EmbeddedTexture);
    EXPECT_EQ(other.layers[i]->EmbeddedTexture->Name, "Metal");
    EXPECT_EQ(ReadAll(other.layers[i]->EmbeddedTexture->Path), ReadAll(Path("tex/Metal.png")));
    EXPECT_TRUE(other.layers[i]->EmbeddedTexture->Path.startsWith(folders.workTexture + "/"));
  }
  ASSERT_EQ(Open(Path("all.pvrl")), storage::OpenResult::Opened);
  ExpectSaveIsAFixedPoint();
}

TEST_F(DocumentReaderTest, PictureOutsideTheWorkingFolderComesBackInIt) {
  const QByteArray picture = Png(6, 3, qRgba(200, 100, 50, 255));
  WriteAll(Path("pics/dial.png"), picture);
  doc.layers[0]->Primitive = core::kPrimImage;
  doc.layers[0]->PrimFile = Path("pics/dial.png");
  ASSERT_EQ(storage::SaveDocument(doc, Path("img.pvrl"), folders), storage::SaveResult::Saved);
  QFile::remove(Path("pics/dial.png"));

  ASSERT_EQ(Open(Path("img.pvrl")), storage::OpenResult::Opened);
  const core::Layer& layer = *doc.layers[0];
  EXPECT_EQ(layer.PrimFile, "(dial.png)");
  EXPECT_EQ(ReadAll(folders.work + "/dial.png"), picture);
  EXPECT_EQ(layer.ImageSurface.width, 6);
  EXPECT_EQ(layer.ImageSurface.height, 3);
  ExpectSaveIsAFixedPoint();
}

TEST_F(DocumentReaderTest, ExamplesSaveLoadSaveIsAFixedPoint) {
  QDirIterator it(QStringLiteral(PIVAREL_SOURCE_DIR "/examples"), {"*.pvrl"}, QDir::Files);
  int count = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    SCOPED_TRACE(path.toStdString());
    ++count;
    ASSERT_EQ(Open(path), storage::OpenResult::Opened);
    ExpectSaveIsAFixedPoint();
  }
  EXPECT_GT(count, 0);
}

TEST_F(DocumentReaderTest, ParenthesisedNamesAreBareNamesInTheWorkingFolder) {
  // The working folder is settings/Temp; the name climbs out of it to a real picture.
  WriteAll(Path("outside/p.png"), Png(3, 2, qRgba(9, 9, 9, 255)));
  const QString path = TextDocument("docs/t.pvrl",
                                    "[Prefs]\nVersion=1510\nLayers=1\n[Layer1]\nPrimitive=Image\n"
                                    "PrimFile=(../../outside/p.png)\n[End]\n");
  ASSERT_EQ(Open(path), storage::OpenResult::Opened);
  EXPECT_TRUE(doc.layers[0]->ImageSurface.Empty());
  ASSERT_EQ(storage::SaveDocument(doc, Path("docs/u.pvrl"), folders), storage::SaveResult::Saved);
  EXPECT_FALSE(DocumentTextOf(Path("docs/u.pvrl")).contains("ImgBmp0="));

  // The same name reduced to its base name is the picture in the working folder.
  WriteAll(folders.work + "/p.png", Png(5, 4, qRgba(9, 9, 9, 255)));
  ASSERT_EQ(Open(path), storage::OpenResult::Opened);
  EXPECT_EQ(doc.layers[0]->ImageSurface.width, 5);
}

TEST_F(DocumentReaderTest, RelativePictureIsEmbeddedByTheNextSave) {
  const QByteArray picture = Png(5, 4, qRgba(1, 200, 3, 255));
  WriteAll(Path("a/pic.png"), picture);
  const QString path = TextDocument(
      "a/d.pvrl", "[Prefs]\nVersion=1510\nLayers=1\n[Layer1]\nPrimitive=Image\nPrimFile=pic.png\n[End]\n");
  ASSERT_EQ(Open(path), storage::OpenResult::Opened);
  EXPECT_EQ(doc.layers[0]->ImageSurface.width, 5);
  QDir().mkpath(Path("b"));
  ASSERT_EQ(storage::SaveDocument(doc, Path("b/e.pvrl"), folders), storage::SaveResult::Saved);
  EXPECT_EQ(prompt.messages, QStringList());

  QFile::remove(Path("a/pic.png"));
  QDir(folders.work).removeRecursively();
  ASSERT_EQ(Open(Path("b/e.pvrl")), storage::OpenResult::Opened);
  EXPECT_EQ(doc.layers[0]->PrimFile, "(pic.png)");
  EXPECT_EQ(doc.layers[0]->ImageSurface.width, 5);
  EXPECT_EQ(ReadAll(folders.work + "/pic.png"), picture);
}

TEST_F(DocumentReaderTest, LayersSharingAPictureNameKeepTheirOwnPictures) {
  // Two pictures both called dial.png (from two folders), and a third layer naming the
  // working folder's dial.png without embedding it, before the layers that do.
  const QByteArray red = Png(2, 1, qRgba(255, 0, 0, 255)), blue = Png(3, 1, qRgba(0, 0, 255, 255));
  const QString path = TextDocument(
      "n.pvrl", QString("[Prefs]\nVersion=1510\nLayers=3\n[Layer1]\nPrimitive=Image\nPrimFile=(dial.png)\n"
                        "[Layer2]\nPrimitive=Image\nPrimFile=(dial.png)\nImgBmp0=%1\n"
                        "[Layer3]\nPrimitive=Image\nPrimFile=(dial.png)\nImgBmp0=%2\n[End]\n")
                    .arg(QString::fromLatin1(red.toHex()), QString::fromLatin1(blue.toHex())));
  ASSERT_EQ(Open(path), storage::OpenResult::Opened);
  EXPECT_EQ(doc.layers[0]->ImageSurface.width, 2);
  EXPECT_EQ(doc.layers[1]->ImageSurface.width, 2);
  EXPECT_EQ(doc.layers[2]->ImageSurface.width, 3);
  EXPECT_EQ(doc.layers[2]->PrimFile, "(dial-2.png)");
  EXPECT_EQ(ReadAll(folders.work + "/dial.png"), red);
  EXPECT_EQ(ReadAll(folders.work + "/dial-2.png"), blue);
  ExpectSaveIsAFixedPoint();
}

TEST_F(DocumentReaderTest, PicturesThatAreNotRegularFilesAreRefused) {
  const QString fifo = Path("pipe.png");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& special : {fifo, QStringLiteral("/dev/zero")}) {
    SCOPED_TRACE(special.toStdString());
    prompt.messages.clear();
    const QString path =
        TextDocument("s.pvrl", QString("[Prefs]\nVersion=1510\nLayers=1\nUseBgBitmap=1\nBgFile=%1\n[Layer1]\n"
                                       "Primitive=Image\nPrimFile=%1\n[End]\n")
                                   .arg(special));
    ASSERT_EQ(Open(path), storage::OpenResult::Opened);
    EXPECT_TRUE(doc.layers[0]->ImageSurface.Empty());
    EXPECT_TRUE(doc.BgBitmap.Empty());
    const QString refused = "Picture [" + special + "] Not Found (not a regular file).";
    EXPECT_EQ(prompt.messages, (QStringList{refused, refused}));
  }
}

// One layer section of an older file and what it must read as.
struct OldFileCase {
  const char* name;
  const char* prefs;  // lines of section Prefs (Version)
  const char* layer;  // lines of section Layer1
  std::function<void(const core::Document&, const core::Layer&)> check;
};

// A picture name longer than the working folder's file names, of a picture that is missing.
const std::string kLongPictureText = "Primitive=Image\nPrimFile=(" + std::string(230, 'n') + ".png)\n";
const char* const kLongPictureLayer = kLongPictureText.c_str();

TEST_F(DocumentReaderTest, OlderFilesReadAsTheirVersionsMeant) {
  auto hairline = std::make_shared<core::TextureEntry>();
  hairline->Name = "HairLine";
  auto sand = std::make_shared<core::TextureEntry>();
  sand->Name = "Sand";
  doc.textures = std::make_shared<core::TextureList>(core::TextureList{hairline, sand});

  const OldFileCase cases[] = {
      {"primitive by name", "", "Primitive=CircleFill\n",
       [](auto&, auto& l) { EXPECT_EQ(l.Primitive, core::kPrimCircleFill); }},
      {"primitive by legacy code", "", "Primitive=1178823026\n",
       [](auto&, auto& l) { EXPECT_EQ(l.Primitive, core::kPrimCircleFill); }},
      {"primitive by index", "", "Primitive=3\n",
       [](auto&, auto& l) { EXPECT_EQ(l.Primitive, core::kPrimCircleFill); }},
      {"unknown primitive", "", "Primitive=77\n",
       [](auto&, auto& l) { EXPECT_EQ(l.Primitive, core::kPrimNone); }},
      {"read defaults", "Version=1510\n", "",
       [](auto&, auto& l) {
         EXPECT_EQ(l.PrimWidth, 5);
         EXPECT_EQ(l.PrimLightDir, 100);
         EXPECT_EQ(l.Transparent, 0);
         EXPECT_EQ(l.ShadowGradate, 0.0f);
         EXPECT_EQ(l.PrimText, "");
         EXPECT_EQ(l.PrimAmbient, 50);
         EXPECT_EQ(l.TextureIndex, -1);
       }},
      {"hairline key", "", "PrimHairLine=2\nPrimTexture=9\n",
       [](auto&, auto& l) {
         EXPECT_EQ(l.PrimTexture, 2);
         EXPECT_EQ(l.TextureIndex, 0);
       }},
      {"texture type sand", "", "PrimTexture=4\nPrimTextureType=1\n",
       [](auto&, auto& l) {
         EXPECT_EQ(l.PrimTexture, 4);
         EXPECT_EQ(l.TextureIndex, 1);
       }},
      {"texture name without case", "Version=1160\n", "PrimTexture=4\nPrimTextureFile=sAnD\n",
       [](auto&, auto& l) { EXPECT_EQ(l.TextureIndex, 1); }},
      {"mask swap 1140", "Version=1140\n", "MaskType=4\nMaskStart1=30\nMaskStop1=-30\n",
       [](auto&, auto& l) {
         EXPECT_EQ(l.MaskStart.v1, -30.0f);
         EXPECT_EQ(l.MaskStop.v1, 30.0f);
         EXPECT_EQ(l.MaskStart.v2, -140.0f);  // missing MaskStop2 gives the start default
       }},
      {"no mask swap 1160", "Version=1160\n", "MaskType=4\nMaskStart1=30\nMaskStop1=-30\n",
       [](auto&, auto& l) { EXPECT_EQ(l.MaskStart.v1, 30.0f); }},
      {"frame text range", "", "PrimText=%d\nPrimMin=1\nPrimMax=50\n",
       [](auto&, auto& l) { EXPECT_EQ(l.PrimText, "(1:50:%d)"); }},
      {"range only with %", "", "PrimText=abc\nPrimMin=1\nPrimMax=50\n",
       [](auto&, auto& l) { EXPECT_EQ(l.PrimText, "abc"); }},
      {"diffuse before 1130", "Version=1120\n", "Primitive=WaveCircle\nPrimDiffuse=7\n",
       [](auto&, auto& l) { EXPECT_EQ(l.PrimDiffuse, 0); }},
      {"diffuse from 1130", "Version=1130\n", "Primitive=WaveCircle\nPrimDiffuse=7\n",
       [](auto&, auto& l) { EXPECT_EQ(l.PrimDiffuse, 7); }},
      {"spec width before 1460", "Version=1450\n", "Primitive=MetalCircle\nPrimSpecWidth=10\n",
       [](auto&, auto& l) { EXPECT_EQ(l.PrimSpecWidth, 50); }},
      {"spec width from 1460", "Version=1460\n", "Primitive=MetalCircle\nPrimSpecWidth=10\n",
       [](auto&, auto& l) { EXPECT_EQ(l.PrimSpecWidth, 10); }},
      {"visible key before 1460", "Version=1450\n", "Visible=0\n",
       [](auto& d, auto&) { EXPECT_EQ(d.Visible(0), 0); }},
      {"visible key ignored from 1460", "Version=1460\n", "Visible=0\n",
       [](auto& d, auto&) { EXPECT_EQ(d.Visible(0), 1); }},
      {"offsets before rotation", "", "BeforeRot=0\nOffsetX1=3\nOffsetX2=5\nOffsetY1=4\n",
       [](auto&, auto& l) {
         EXPECT_EQ(l.LayerOffsetX.v1, 3.0f);
         EXPECT_EQ(l.LayerOffsetX.v2, 5.0f);
         EXPECT_EQ(l.RotCenterX1, 3.0f);
         EXPECT_EQ(l.RotCenterY1, 4.0f);
       }},
      {"offsets after rotation", "", "OffsetX1=3\nOffsetY1=4\nLayerOffsetY1=2.5\n",
       [](auto&, auto& l) {
         EXPECT_EQ(l.LayerOffsetX.v1, 3.0f);
         EXPECT_EQ(l.LayerOffsetY.v1, 2.5f);
         EXPECT_EQ(l.RotCenterX1, 0.0f);
       }},
      {"zoom Y follows zoom", "", "Zoom1=150\nZoom2=20\nAnimateZoom=1\nZoomCurve=3\n",
       [](auto&, auto& l) {
         EXPECT_EQ(l.ZoomY, (core::AnimFloat{150.0f, 20.0f, 1, 3}));
       }},
      {"older File key", "", "File=pic.png\n", [](auto&, auto& l) { EXPECT_EQ(l.PrimFile, "pic.png"); }},
      {"PrimFile wins over File", "", "PrimFile=a.png\nFile=pic.png\n",
       [](auto&, auto& l) { EXPECT_EQ(l.PrimFile, "a.png"); }},
      {"empty picture name", "Version=1510\n", "Primitive=Image\nPrimFile=()\n",
       [](auto&, auto& l) { EXPECT_EQ(l.PrimFile, "()"); }},
      {"missing picture keeps its name", "Version=1510\n", kLongPictureLayer,
       [](auto&, auto& l) { EXPECT_EQ(l.PrimFile, "(" + QString(230, 'n') + ".png)"); }},
      {"float read literally", "", "LayerOffsetX1=-28.284271\nZoom1=33.333333\n",
       [](auto&, auto& l) {
         EXPECT_EQ(l.LayerOffsetX.v1, float(core::ParseNumber(u"-28.284271")));
         EXPECT_EQ(l.Zoom.v1, float(core::ParseNumber(u"33.333333")));
       }},
      {"texture named without its blob", "Version=1510\n", "PrimTexture=3\nPrimTextureFile=Metal\n",
       [](auto&, auto& l) {
         EXPECT_EQ(l.TextureIndex, -1);
         ASSERT_TRUE(l.EmbeddedTexture);
         EXPECT_EQ(l.EmbeddedTexture->Name, "Metal");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path =
        TextDocument("old.pvrl", QString("[Prefs]\n%1Layers=1\n[Layer1]\n%2[End]\n")
                                     .arg(QString::fromUtf8(c.prefs), QString::fromUtf8(c.layer)));
    prompt.messages.clear();
    ASSERT_EQ(Open(path), storage::OpenResult::Opened);
    ASSERT_EQ(doc.LayerCount(), 1);
    EXPECT_EQ(prompt.messages, QStringList());
    c.check(doc, *doc.layers[0]);
    ExpectSaveIsAFixedPoint();
  }
}

TEST_F(DocumentReaderTest, PrefsRulesAndLayerCounts) {
  struct {
    const char* name;
    const char* prefs;
    int layers;
    std::function<void(const core::Document&)> check;
  } cases[] = {
      {"no Layers key", "", 10, [](auto&) {}},
      {"above 99", "Layers=150\n", 99, [](auto&) {}},
      {"NumOfImage", "Layers=1\nNumOfImage=12\nRenderFrames=40\n", 1,
       [](auto& d) {
         EXPECT_EQ(d.prefs.PreviewFrames, 12);
         EXPECT_EQ(d.prefs.RenderFrames, 12);
       }},
      {"frame counts", "Layers=1\nRenderFrames=40\n", 1,
       [](auto& d) {
         EXPECT_EQ(d.prefs.PreviewFrames, 5);
         EXPECT_EQ(d.prefs.RenderFrames, 40);
       }},
      {"second style size", "Layers=1\nStyles=2\nOutputSizeX2=64\nOutputSizeY2=48\nOutputSizeX=20\n", 1,
       [](auto& d) {
         EXPECT_EQ(d.prefs.styles.OutputSizeX[0], 20);
         EXPECT_EQ(d.prefs.styles.OutputSizeY[0], 32);
         EXPECT_EQ(d.prefs.styles.OutputSizeX[1], 64);
         EXPECT_EQ(d.prefs.styles.OutputSizeY[1], 48);
       }},
      {"hostile counts", "Layers=3\nStyles=1000\nCurrentStyle=-5\nTestPos=99999\nCurrentLayer=7\n", 3,
       [](auto& d) {
         EXPECT_EQ(d.prefs.styles.Styles, 32);
         EXPECT_EQ(d.prefs.styles.CurrentStyle, 0);
         EXPECT_EQ(d.TestPos, 10000);
         EXPECT_EQ(d.currentLayer, 1);
       }},
      {"curves", "Layers=1\nCurve2T1=30\nCurve2L1=60\n", 1,
       [](auto& d) {
         EXPECT_EQ(d.curves[2].T[1], 30);
         EXPECT_EQ(d.curves[2].L[1], 60);
         EXPECT_EQ(d.curves[2].T[2], -1);
         EXPECT_EQ(d.curves[2].L[5], 100);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Open(TextDocument("p.pvrl", QString("[Prefs]\n") + c.prefs)), storage::OpenResult::Opened);
    EXPECT_EQ(doc.LayerCount(), c.layers);
    c.check(doc);
    ExpectSaveIsAFixedPoint();
  }
}

TEST_F(DocumentReaderTest, MissingPrefsKeysTakeTheirDefaults) {
  // Every value first set away from its default, so that a default read back shows.
  SetEveryKey(doc);
  ASSERT_EQ(Open(TextDocument("d.pvrl", "[Pal]\nPal4=77\n[Prefs]\nLayers=1\n")), storage::OpenResult::Opened);
  const core::Prefs& p = doc.prefs;
  EXPECT_EQ(p.styles.Styles, 1);
  EXPECT_EQ(p.styles.CurrentStyle, 0);
  EXPECT_EQ(p.styles.names[0], "");
  EXPECT_EQ(p.styles.visibility[0][0], 1);
  EXPECT_EQ(p.styles.OutputSizeX[0], 32);
  EXPECT_EQ(p.styles.OutputSizeY[0], 32);
  EXPECT_EQ(p.RenderFrames, 31);
  EXPECT_EQ(p.PreviewFrames, 5);
  EXPECT_EQ(p.OverSampling, 0);
  EXPECT_EQ(p.AlignHorizontal, 0);
  EXPECT_EQ(p.ImageType, 0);
  EXPECT_EQ(p.AnimDuration, 100);
  EXPECT_EQ(p.AnimLoop, 0);
  EXPECT_EQ(p.AnimBiDir, 0);
  EXPECT_EQ(p.UseBgBitmap, 0);
  EXPECT_EQ(p.BgOffsetX, 0);
  EXPECT_EQ(p.BgOffsetY, 0);
  EXPECT_EQ(p.BgFile, "");
  EXPECT_EQ(p.BkColorR, 255);
  EXPECT_EQ(p.BkColorG, 255);
  EXPECT_EQ(p.BkColorB, 255);
  EXPECT_EQ(doc.TestPos, 0);
  for (int c = 1; c < core::kCurveCount; ++c) EXPECT_EQ(doc.curves[c], core::AnimCurve()) << c;
  // Registers without a key keep their current value.
  EXPECT_EQ(doc.palette.Col[4], 77);
  EXPECT_EQ(doc.palette.Col[5], 0x010101 * 5 + 5);
}

TEST_F(DocumentReaderTest, MessagesForMissingTexturesAndFonts) {
  const QString path = TextDocument(
      "m.pvrl",
      "[Prefs]\nLayers=3\n[Layer1]\nPrimTextureFile=Gone\nPrimTexture=3\n[Layer2]\nPrimitive=Text\n"
      "PrimFont=NoSuchFont\n[Layer3]\nPrimitive=Text\nPrimFont=Known\n");
  ASSERT_EQ(storage::OpenDocument(doc, path, false, folders, [](const QString& f) { return f == "Known"; }),
            storage::OpenResult::Opened);
  EXPECT_EQ(prompt.messages, (QStringList{"Texture [Gone] Not Found.", "Font [NoSuchFont] Not Found\n"}));
  EXPECT_EQ(doc.layers[0]->TextureIndex, 0);
}

TEST_F(DocumentReaderTest, QuestionsBeforeOpening) {
  const QString path = TextDocument("q.txt", "[Prefs]\nLayers=1\n");
  doc.SetModified(true);
  prompt.answers = {false};
  EXPECT_EQ(storage::OpenDocument(doc, path, true, folders), storage::OpenResult::Cancelled);
  EXPECT_EQ(prompt.questions, QStringList{"File Not Saved. Are you sure?"});
  prompt.answers = {true, false};
  EXPECT_EQ(storage::OpenDocument(doc, path, true, folders), storage::OpenResult::Cancelled);
  EXPECT_EQ(prompt.questions.last(), "Not .pvrl file. Are you sure?");
  EXPECT_EQ(doc.LayerCount(), 3);  // untouched
  prompt.answers = {true};
  EXPECT_EQ(storage::OpenDocument(doc, path, false, folders), storage::OpenResult::Opened);
  EXPECT_EQ(doc.LayerCount(), 1);
  EXPECT_FALSE(doc.modified);
}

TEST_F(DocumentReaderTest, HostileBlobNamesStayInsideTheWorkingFolders) {
  const QString outside = Path("outside");
  QDir().mkpath(outside);
  const struct {
    QString primFile;
    QString texture;
    QString picture;  // expected file name in the working folder
    QString textureFile;
  } cases[] = {
      {outside + "/evil.png", outside + "/evil", "evil.png", "evil.bmp"},
      {"(../../outside/evil.png)", "../../outside/evil", "evil.png", "evil.bmp"},
      {"..\\..\\outside\\evil.png", "..\\..\\outside\\evil", "evil.png", "evil.bmp"},
      {"C:\\outside\\evil.png", "C:\\evil", "evil.png", "evil.bmp"},
      // Lines end at characters below U+0020; DEL and C1 controls reach the name.
      {QString("(ev") + QChar(0x7F) + "il.png)", QString("te") + QChar(0x9B) + "x", "evil.png", "tex.bmp"},
      {"(..)", "..", "picture", "texture.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.primFile.toStdString());
    QDir(folders.work).removeRecursively();
    const QString path = TextDocument(
        "h.pvrl", QString("[Prefs]\nVersion=1510\nLayers=1\n[Layer1]\nPrimitive=Image\nPrimFile=%1\n"
                          "PrimTexture=5\nPrimTextureFile=%2\nTexBmp0=424d00\nImgBmp0=89504e47\n[End]\n")
                      .arg(c.primFile, c.texture));
    ASSERT_EQ(Open(path), storage::OpenResult::Opened);
    EXPECT_EQ(QDir(outside).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    EXPECT_EQ(ReadAll(folders.work + "/" + c.picture), QByteArray("\x89PNG", 4));
    EXPECT_EQ(ReadAll(folders.workTexture + "/" + c.textureFile), QByteArray("BM\0", 3));
    EXPECT_EQ(doc.layers[0]->PrimFile, "(" + c.picture + ")");
    // Nothing else appeared in the working folder's parent.
    EXPECT_EQ(QDir(folders.settings).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Temp"});
    ExpectSaveIsAFixedPoint();
  }
}

// What an open that refuses or is cancelled must leave as it was.
struct DesignState {
  QStringList layers;
  QString path;
  bool modified;
  int undoAt;
  bool canUndo;
  int currentLayer;
  bool operator==(const DesignState&) const = default;
};

DesignState StateOf(core::Document& d) {
  QStringList names;
  for (const auto& layer : d.layers) names.append(layer->Name);
  return {names, d.filePath, d.modified, d.Undo().current(), d.Undo().CanUndo(), d.currentLayer};
}

// Every kind of file an open meets, and what the open makes of it: a design opens, a
// damaged design asks first (Cancel by default, and Cancel keeps everything), anything else
// is refused with the design and its undo steps as they were.
TEST_F(DocumentReaderTest, AnOpenDecidesBeforeItChangesAnything) {
  SetEveryKey(doc);
  ASSERT_EQ(storage::SaveDocument(doc, Path("good.pvrl"), folders), storage::SaveResult::Saved);
  const QByteArray good = ReadAll(Path("good.pvrl"));
  const qsizetype text = qsizetype(uint8_t(good[2]) | uint8_t(good[3]) << 8 | uint8_t(good[4]) << 16);
  QByteArray noise(20000, 0);
  QRandomGenerator rng(11);
  for (auto& b : noise) b = char(rng.bounded(256));
  QByteArray fewer = good;
  fewer.replace(Utf16("Layers=3\n"), Utf16("Layers=4\n"));
  const QByteArray noEnd = good.left(good.size() - Utf16("[End]\n").size() - 1);
  QByteArray older = noEnd;
  older.replace(Utf16("Version=1510\n"), Utf16("Version=1460\n"));

  enum Outcome { kOpened, kQuestion, kRefused, kNotFound };
  const struct {
    const char* name;
    QByteArray bytes;  // empty name: no file at all
    Outcome outcome;
    int layers;  // once opened
  } cases[] = {
      {"text file", "Shopping list\nmilk\n[Prefs\n", kRefused, 0},
      {"empty file", QByteArray(), kRefused, 0},
      {"binary garbage", noise, kRefused, 0},
      {"missing file", "-", kNotFound, 0},
      {"truncated preview prefix", good.left(text / 2), kQuestion, 10},
      {"text offset beyond the end", "PV\xff\xff\xff\x7f" + good.mid(6, 100), kQuestion, 10},
      {"truncated text", good.left(text + (good.size() - text) * 2 / 3 / 2 * 2), kQuestion, 3},
      {"no End section", noEnd, kQuestion, 3},
      {"fewer layers than declared", fewer, kQuestion, 4},
      {"whole design", good, kOpened, 3},
      {"final zero byte missing", good.chopped(1), kOpened, 3},
      {"older version without End", older, kOpened, 3},
      {"written by hand without End", "[Prefs]\nVersion=1510\nLayers=2\n[Layer1]\n", kOpened, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path("notes.pvrl");
    QFile::remove(path);
    if (c.bytes != "-") WriteAll(path, c.bytes);
    for (const bool answer : {false, true}) {
      // Unsaved work: a layer more, named, current, one undo step, modified.
      doc.NewDesign();
      doc.filePath = Path("mine.pvrl");
      doc.Undo().Snapshot(doc);
      doc.AppendLayer();
      doc.LayerAt(3)->Name = "unsaved";
      doc.currentLayer = 4;
      doc.SetModified(true);
      const DesignState before = StateOf(doc);
      prompt.messages.clear();
      prompt.questions.clear();
      prompt.answers = {answer};
      const storage::OpenResult result = Open(path);
      const bool asked = c.outcome == kQuestion;
      EXPECT_EQ(
          prompt.questions,
          asked ? QStringList{path + " is damaged or incomplete. Open what can be read?"} : QStringList());
      if (c.outcome == kRefused) {
        EXPECT_EQ(result, storage::OpenResult::NotADesign);
        EXPECT_EQ(prompt.messages, QStringList{path + " is not a Pivarel design."});
      }
      if (c.outcome == kNotFound) {
        EXPECT_EQ(prompt.messages, QStringList{"File Not Found."});
      }
      const bool opens = c.outcome == kOpened || (asked && answer);
      if (!opens) {
        EXPECT_NE(result, storage::OpenResult::Opened);
        EXPECT_EQ(StateOf(doc), before);
        continue;
      }
      ASSERT_EQ(result, storage::OpenResult::Opened);
      EXPECT_EQ(doc.LayerCount(), c.layers);
      EXPECT_EQ(doc.filePath, path);
      EXPECT_FALSE(doc.modified);
      EXPECT_FALSE(doc.Undo().CanUndo());
      ExpectSaveIsAFixedPoint();
      if (!asked) break;
    }
  }
}

}  // namespace
