#include "storage/text_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <clocale>
#include <limits>

#include "core/prompt.h"
#include "support/encoded_bytes.h"
#include "support/file_bytes.h"

namespace {

// A readable text file: byte-order mark, then the text.
QByteArray Bom(const QString& s) {
  return QByteArray("\xFF\xFE", 2) + test_support::Utf16(s);
}

class TextStoreTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return Path(name);
  }
  QTemporaryDir dir;
};

TEST_F(TextStoreTest, WriterProducesExactBytesWhateverTheLocale) {
  // A decimal comma locale must not leak into "%f".
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

  storage::TextStoreWriter w;
  ASSERT_TRUE(w.Open(Path("a.txt"), storage::TextStoreWriter::Mode::Truncate));
  w.WriteHeader();
  w.WriteSection("Prefs");
  w.WriteText("Name", QString::fromUtf8("Kn\xC3\xB6pfe"));
  w.WriteInt("Alpha1", -7);
  w.WriteFloat("Angle1", 45.0f);
  w.WriteFloat("MaskStop1", -140.0f);
  w.WriteFloat("Zoom1", 0.1f);
  w.WriteFloat("Big", 16777217.0f);
  w.Close();
  ASSERT_TRUE(w.Open(Path("a.txt"), storage::TextStoreWriter::Mode::Append));
  w.WriteSection("End");
  w.Close();

  std::setlocale(LC_NUMERIC, saved.c_str());
  QLocale::setDefault(QLocale::c());

  const QByteArray expected = QByteArray("\xFF\xFE\x0D\x00\x0A\x00", 6) +
                              test_support::Utf16(QString::fromUtf8(
                                  "[Prefs]\nName=Kn\xC3\xB6pfe\nAlpha1=-7\nAngle1=45.000000\n"
                                  "MaskStop1=-140.000000\nZoom1=0.100000\nBig=16777216.000000\n[End]\n"));
  EXPECT_EQ(test_support::ReadAll(Path("a.txt")), expected);
}

TEST_F(TextStoreTest, WriterOpenFailureReportsOnceAndWritesNothing) {
  core::RecordingPrompt prompt;
  storage::TextStoreWriter w(&prompt);
  EXPECT_FALSE(w.Open(Path("no/such/folder/x.txt"), storage::TextStoreWriter::Mode::Truncate));
  w.WriteSection("Pal");
  w.WriteInt("Pal0", 1);
  w.Close();
  EXPECT_EQ(prompt.messages, QStringList{"File Open Error"});
  EXPECT_FALSE(QFile::exists(Path("no/such/folder/x.txt")));
}

TEST_F(TextStoreTest, EveryValueKindRoundTrips) {
  const QString text = QString::fromUtf8("\xC3\x9C\x6E\xC3\xAF \xE2\x9C\x93 \xF0\x9F\x98\x80 a=b [x]");
  QByteArray blob;
  for (int i = 0; i < 700; ++i) blob.append(char(i * 37));
  const QString blob_path = WriteFile("blob.bin", blob);
  {
    storage::TextStoreWriter w;
    ASSERT_TRUE(w.Open(Path("rt.txt"), storage::TextStoreWriter::Mode::Truncate));
    w.WriteHeader();
    w.WriteSection("S");
    w.WriteText("Text", text);
    w.WriteInt("Min", std::numeric_limits<int32_t>::min());
    w.WriteInt("Max", std::numeric_limits<int32_t>::max());
    w.WriteFloat("F1", -123.456f);
    w.WriteFloat("F2", 0.015625f);
    w.WriteBlob("Bmp", blob_path);
    w.WriteInt("After", 5);
  }
  storage::TextStoreReader r;
  ASSERT_TRUE(r.Open(Path("rt.txt")));
  ASSERT_TRUE(r.FindSection("S"));
  EXPECT_EQ(r.ReadText("Text", "", 256), text);
  EXPECT_EQ(r.ReadInt("Min", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(r.ReadInt("Max", 0), std::numeric_limits<int32_t>::max());
  // Six decimals keep floats of this size to within 5e-7 of what was written.
  EXPECT_NEAR(r.ReadFloat("F1", 0), -123.456f, 1e-4);
  EXPECT_EQ(r.ReadFloat("F2", 0), 0.015625f);
  EXPECT_EQ(r.ReadInt("After", 0), 5);
  ASSERT_TRUE(storage::ReadBlob(Path("rt.txt"), "S", "Bmp", Path("out.bin")));
  EXPECT_EQ(test_support::ReadAll(Path("out.bin")), blob);
}

// One lookup in a small UTF-16 text.
struct LookupCase {
  const char* name;
  const char* text;
  const char* section;
  const char* key;
  char kind;  // 'i' int, 'f' float, 't' text
  const char* expected;
};

TEST_F(TextStoreTest, LookupsFollowTheLineRules) {
  const LookupCase cases[] = {
      {"float", "[L]\nZoom1=100.000000\n", "L", "Zoom1", 'f', "100"},
      {"space before sign", "[L]\nAlpha1= -7\n", "L", "Alpha1", 'i', "-7"},
      {"plus sign", "[L]\nA=+12x\n", "L", "A", 'i', "12"},
      {"int of text", "[L]\nA=abc\n", "L", "A", 'i', "0"},
      {"int saturates", "[L]\nA=99999999999\n", "L", "A", 'i', "2147483647"},
      {"int saturates low", "[L]\nA=-99999999999\n", "L", "A", 'i', "-2147483648"},
      {"text stops at tab", "[L]\nT=abc\tdef\n", "L", "T", 't', "abc"},
      {"text stops at CR", "[L]\nT=abc\r\n", "L", "T", 't', "abc"},
      {"value after first =", "[L]\nT=a=b\n", "L", "T", 't', "a=b"},
      {"key is a prefix", "[L]\nZoom1=5\n", "L", "Zoom", 'i', "-1"},
      {"key in later section", "[L]\nA=1\n[M]\nZoom=5\n", "L", "Zoom", 'i', "-1"},
      {"first match wins", "[L]\nA=1\nA=2\n", "L", "A", 'i', "1"},
      {"Layer1 is not Layer10", "[Layer10]\nA=10\n[Layer1]\nA=1\n", "Layer1", "A", 'i', "1"},
      {"indented section", " [L]\nA=1\n", "L", "A", 'i', "-1"},
      {"section line rest ignored", "[L] old\nA=3\n", "L", "A", 'i', "3"},
      {"case sensitive section", "[l]\nA=1\n", "L", "A", 'i', "-1"},
      {"last line without LF", "[L]\nA=42", "L", "A", 'i', "42"},
      {"CR LF lines", "[L]\r\nA=4\r\n", "L", "A", 'i', "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteFile("look.txt", Bom(QString::fromUtf8(c.text)));
    storage::TextStoreReader r;
    ASSERT_TRUE(r.Open(path));
    r.FindSection(c.section);
    switch (c.kind) {
      case 'i':
        EXPECT_EQ(r.ReadInt(c.key, -1), QString(c.expected).toInt());
        break;
      case 'f':
        EXPECT_EQ(r.ReadFloat(c.key, -1), QString(c.expected).toFloat());
        break;
      default:
        EXPECT_EQ(r.ReadText(c.key, "-", 64), QString(c.expected));
    }
  }
}

TEST_F(TextStoreTest, FailedFindSectionKeepsPreviousSection) {
  const QString path = WriteFile("s.txt", Bom("[A]\nX=1\n[B]\nX=2\n"));
  storage::TextStoreReader r;
  ASSERT_TRUE(r.Open(path));
  EXPECT_EQ(r.ReadInt("X", -1), -1);  // no section found yet
  EXPECT_FALSE(r.FindSection("Missing"));
  EXPECT_EQ(r.ReadInt("X", -1), -1);
  ASSERT_TRUE(r.FindSection("B"));
  EXPECT_FALSE(r.FindSection("Missing"));
  EXPECT_EQ(r.ReadInt("X", -1), 2);
  const QString long_name(70, u'S');
  EXPECT_FALSE(r.FindSection(long_name));
  EXPECT_EQ(r.ReadInt(QString(70, u'K'), -1), -1);
}

TEST_F(TextStoreTest, TextIsCutAtCapacity) {
  const QString path = WriteFile("c.txt", Bom("[L]\nName=abcdefgh\n"));
  storage::TextStoreReader r;
  ASSERT_TRUE(r.Open(path));
  ASSERT_TRUE(r.FindSection("L"));
  EXPECT_EQ(r.ReadText("Name", "", 4), "abc");
  EXPECT_EQ(r.ReadText("Missing", "defaults", 4), "def");
}

TEST_F(TextStoreTest, ReadNextValueTakesTheFollowingLine) {
  const QString path = WriteFile("n.txt", Bom("[L]\nA0=11\nA1=22\nnoequals\n[M]\n"));
  storage::TextStoreReader r;
  ASSERT_TRUE(r.Open(path));
  ASSERT_TRUE(r.FindSection("L"));
  EXPECT_EQ(r.ReadText("A0", "", 64), "11");
  EXPECT_EQ(r.ReadNextValue("d", 64), "22");
  EXPECT_EQ(r.ReadNextValue("d", 64), "d");  // key line without "="
  EXPECT_EQ(r.ReadNextValue("d", 64), "d");  // section line
  EXPECT_EQ(r.ReadNextValue("d", 64), "d");  // end of text
}

TEST_F(TextStoreTest, LongLinesAreReadInPieces) {
  // A line longer than one piece is seen as several lines: the part after 32768
  // characters starting with "[" is a section line of its own.
  const QString filler = "X=" + QString(storage::kLinePieceChars - 2, u'a');
  const QString path = WriteFile("p.txt", Bom("[A]\n" + filler + "[B]\nK=7\n"));
  storage::TextStoreReader r;
  ASSERT_TRUE(r.Open(path));
  ASSERT_TRUE(r.FindSection("A"));
  EXPECT_EQ(r.ReadText("X", "", 40000).size(), storage::kLinePieceChars - 2);
  ASSERT_TRUE(r.FindSection("B"));
  EXPECT_EQ(r.ReadInt("K", 0), 7);
}

TEST_F(TextStoreTest, TenMegabyteLineDoesNotHideLaterKeys) {
  QByteArray bytes = Bom("[A]\nBig=");
  QByteArray line(10 * 1024 * 1024, '\0');
  for (qsizetype i = 0; i < line.size(); i += 2) line[i] = 'a';
  bytes.append(line);
  bytes.append(test_support::Utf16("\nK=3\n"));
  const QString path = WriteFile("big.txt", bytes);
  storage::TextStoreReader r;
  ASSERT_TRUE(r.Open(path));
  ASSERT_TRUE(r.FindSection("A"));
  EXPECT_EQ(r.ReadInt("K", 0), 3);
  EXPECT_EQ(r.ReadText("Big", "", 100), QString(99, u'a'));
}

struct StartCase {
  const char* name;
  QByteArray bytes;
  qint64 start;
  bool utf16;
  int expected;  // value of key K in section T, -1 when not found
};

QByteArray Le32(uint32_t v) {
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i) b[i] = char(v >> (8 * i));
  return b;
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
  QByteArray b;
  const uint32_t n = uint32_t(data.size());
  for (int i = 3; i >= 0; --i) b.append(char(n >> (8 * i)));
  return b + QByteArray(type, 4) + data + QByteArray(4, 0);
}

TEST_F(TextStoreTest, TextStartIsFoundFromTheFirstBytes) {
  const QByteArray png_sig("\x89PNG\r\n\x1a\n", 8);
  QByteArray bm = "BM" + Le32(1078) + QByteArray(1072, '\x7f');
  bm += "[T]\nK=5\n";
  QByteArray pv = "PV" + Le32(10) + QByteArray(4, '\0') + test_support::Utf16("[T]\nK=6\n");
  const QByteArray ihdr = PngChunk("IHDR", QByteArray(13, 1));
  const QByteArray png_text = png_sig + ihdr + PngChunk("tEXt", QByteArray("Comment\0[T]\nK=8\n", 16));
  const StartCase cases[] = {
      {"byte order mark", QByteArray("\xFF\xFE", 2) + test_support::Utf16("[T]\nK=4\n"), 2, true, 4},
      {"PV offset", pv, 10, true, 6},
      {"PV offset beyond end", "PV" + Le32(1000000) + test_support::Utf16("[T]\nK=6\n"), 22, true, -1},
      {"PV cut short", QByteArray("PV\x01", 3), 3, true, -1},
      {"BM 1078", bm, 1078, false, 5},
      {"BM offset beyond end", "BM" + Le32(0xFFFFFFFFu) + "[T]\nK=5\n", 14, false, -1},
      {"PNG tEXt", png_text, 8 + ihdr.size() + 16, false, 8},
      {"PNG without tEXt", png_sig + ihdr + PngChunk("IEND", {}), 8 + ihdr.size() + 12, false, -1},
      {"PNG huge chunk length", png_sig + QByteArray("\xFF\xFF\xFF\xF0IDAT", 8), 16, false, -1},
      {"plain 8-bit", "[T]\nK=9\n", 0, false, 9},
      {"odd UTF-16 byte count",
       QByteArray("\xFF\xFE", 2) + test_support::Utf16("[T]\nK=12") + QByteArray("\x33"), 2, true, 12},
      {"one byte", "[", 0, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteFile("start.bin", c.bytes);
    storage::TextStoreReader r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.TextStart(), c.start);
    EXPECT_EQ(r.IsUtf16(), c.utf16);
    r.FindSection("T");
    EXPECT_EQ(r.ReadInt("K", -1), c.expected);
  }
}

TEST_F(TextStoreTest, EightBitTextIsUtf8WhenValidElseWindows1252) {
  // Line by line: a valid UTF-8 line and a Windows-1252 line in one file. A reader told
  // to repair UTF-8 (language files) keeps the UTF-8 of a line with damaged bytes and
  // loses only those bytes; a design's reader reads such a line as Windows-1252, as
  // older designs were written.
  const QString path = WriteFile(
      "8.txt", QByteArray("[T]\nA=K\xC3\xB6ln\nB=\x80 caf\xE9 \x81\nC=\xC3\x84rger\xFF \xE6\x97\xA5\xE6\x97\n"
                          "D=\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xE0\x80\x80\n"
                          "E=Ma\xDF\xB2 gr\xF6\xDF" "er\n"));
  for (const bool repair : {false, true}) {
    SCOPED_TRACE(repair);
    storage::TextStoreReader r;
    r.SetRepairUtf8(repair);
    ASSERT_TRUE(r.Open(path));
    ASSERT_TRUE(r.FindSection("T"));
    EXPECT_EQ(r.ReadText("A", "", 64), QString::fromUtf8("K\xC3\xB6ln"));
    // The undefined byte 0x81 decodes to the control U+0081, which a text value never keeps.
    EXPECT_EQ(r.ReadText("B", "", 64), QString::fromUtf8("\xE2\x82\xAC caf\xC3\xA9 "));
    EXPECT_EQ(r.ReadText("C", "", 64), repair ? QString::fromUtf16(u"Ärger\uFFFD 日\uFFFD\uFFFD")
                                              : QString::fromUtf16(u"Ã\u201Erger\u00FF æ\u2014¥æ\u2014"));
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8 sequences.
    EXPECT_EQ(r.ReadText("D", "", 64),
              QString::fromUtf16(u"\u00C0\u00AF \u00ED\u00A0\u20AC \u00F4\u20AC\u20AC \u00E0\u20AC\u20AC"));
    // A Windows-1252 line whose "ß²" happens to be a UTF-8 pair.
    if (!repair) {
      EXPECT_EQ(r.ReadText("E", "", 64), QString::fromUtf16(u"Maß² größer"));
    }
  }
}

TEST_F(TextStoreTest, UnreadableInputGivesDefaults) {
  QByteArray noise(65536, 0);
  QRandomGenerator rng(7);
  for (auto& b : noise) b = char(rng.bounded(256));
  noise[0] = 'P';  // force the UTF-16 path with some offset
  noise[1] = 'V';
  const QString paths[] = {Path("missing.txt"), WriteFile("empty.txt", {}), WriteFile("noise.bin", noise),
                           WriteFile("noise2.bin", noise.mid(2))};
  for (const QString& p : paths) {
    SCOPED_TRACE(p.toStdString());
    storage::TextStoreReader r;
    const bool open = r.Open(p);
    EXPECT_EQ(open, QFile::exists(p));
    EXPECT_EQ(open, r.IsOpen());
    EXPECT_FALSE(r.FindSection("Prefs"));
    EXPECT_EQ(r.ReadInt("Layers", -1), -1);
    EXPECT_EQ(r.ReadFloat("Zoom1", 2.5f), 2.5f);
    EXPECT_EQ(r.ReadText("Name", "def", 32), "def");
    EXPECT_FALSE(storage::ReadBlob(p, "Prefs", "ImgBmp", Path("never.bin")));
    EXPECT_FALSE(QFile::exists(Path("never.bin")));
  }
}

TEST_F(TextStoreTest, BlobsOfEverySizeRoundTrip) {
  for (int size : {1, 255, 256, 257, 512, 1000}) {
    SCOPED_TRACE(size);
    QByteArray blob;
    for (int i = 0; i < size; ++i) blob.append(char(255 - i % 251));
    const QString src = WriteFile("src.bin", blob);
    {
      storage::TextStoreWriter w;
      ASSERT_TRUE(w.Open(Path("b.txt"), storage::TextStoreWriter::Mode::Truncate));
      w.WriteHeader();
      w.WriteSection("L");
      w.WriteBlob("ImgBmp", src);
      // Following key lines, one of them with the blob's name, must not be taken in.
      w.WriteInt("TexBmp0", 1);
      w.WriteText("ImgBmp", "ff");
    }
    QFile::remove(Path("dst.bin"));
    ASSERT_TRUE(storage::ReadBlob(Path("b.txt"), "L", "ImgBmp", Path("dst.bin")));
    EXPECT_EQ(test_support::ReadAll(Path("dst.bin")), blob);
  }
}

TEST_F(TextStoreTest, BlobChunksAreLowerCaseHexOf256Bytes) {
  QByteArray blob(512, '\0');
  for (int i = 0; i < 512; ++i) blob[i] = char(i);
  const QString src = WriteFile("src.bin", blob);
  const QString empty = WriteFile("empty.bin", {});
  storage::TextStoreWriter w;
  ASSERT_TRUE(w.Open(Path("b.txt"), storage::TextStoreWriter::Mode::Truncate));
  w.WriteBlob("B", src);
  w.WriteBlob("E", empty);
  w.WriteBlob("M", Path("missing.bin"));
  w.Close();
  QString hex0, hex1;
  for (int i = 0; i < 256; ++i) hex0 += QString::asprintf("%02x", i);
  for (int i = 0; i < 256; ++i) hex1 += QString::asprintf("%02x", i);
  EXPECT_EQ(test_support::ReadAll(Path("b.txt")), test_support::Utf16("B0=" + hex0 + "\nB1=" + hex1 + "\n"));
}

TEST_F(TextStoreTest, DamagedHexDigitsCountAsZero) {
  const QString path = WriteFile("h.txt", Bom("[L]\nB0=zz1gA0f\n"));
  ASSERT_TRUE(storage::ReadBlob(path, "L", "B", Path("d.bin")));
  EXPECT_EQ(test_support::ReadAll(Path("d.bin")), QByteArray("\x00\x10\xA0", 3));  // odd last digit dropped
  const QString none = WriteFile("h2.txt", Bom("[L]\nB0=\n"));
  EXPECT_FALSE(storage::ReadBlob(none, "L", "B", Path("d2.bin")));
  EXPECT_FALSE(QFile::exists(Path("d2.bin")));
}

}  // namespace
