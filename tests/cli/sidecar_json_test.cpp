// The JSON sidecars read back as a loader reads them: a small Python program with Pillow
// opens the images they name and checks frame counts, rectangles and durations against
// the pixels and the animation containers.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli_test_support.h"
#include "export/external_tools.h"

namespace {

using clitest::Result;

// Checks every output of a sidecar of our own form and prints one line per output:
// "<image> <kind> <frames>". A strip's frame rectangles must hold exactly the pixels of
// the frame files in `frames_dir` (rendered from the same design, one file per frame,
// named "f.png", "f1.png", ...) when that is given.
const char* kPivarelLoader = R"(
import json, os, sys
from PIL import Image
path, frames_dir = sys.argv[1], (sys.argv[2] if len(sys.argv) > 2 else None)
doc = json.load(open(path))
base = os.path.dirname(os.path.abspath(path))
assert doc["formatVersion"] == 1 and doc["program"] == "pivarel-render"
for o in doc["outputs"]:
    frames = o["frameList"]
    assert len(frames) == o["frames"], "frame count"
    im = Image.open(os.path.join(base, o["image"]))
    if o["kind"] == "animation":
        assert im.n_frames == len(frames), (im.n_frames, len(frames))
        for i, f in enumerate(frames):
            im.seek(i)
            assert im.info["duration"] == f["durationMs"] == o["frameDelayMs"], (im.info["duration"], f)
        assert im.info.get("loop", 1) == o["loops"], (im.info.get("loop"), o["loops"])
    else:
        assert im.size == (o["sheetWidth"], o["sheetHeight"]), (im.size, o)
        seen = set()
        for i, f in enumerate(frames):
            assert (f["w"], f["h"]) == (o["frameWidth"], o["frameHeight"])
            assert 0 <= f["x"] and f["x"] + f["w"] <= im.size[0] and 0 <= f["y"] and f["y"] + f["h"] <= im.size[1]
            assert (f["x"], f["y"], f["file"]) not in seen
            seen.add((f["x"], f["y"], f["file"]))
            sheet = Image.open(os.path.join(base, f["file"])).convert("RGBA")
            crop = sheet.crop((f["x"], f["y"], f["x"] + f["w"], f["y"] + f["h"]))
            if frames_dir and o["kind"] == "strip":
                name = "f.png" if f["designFrame"] == 0 else "f%d.png" % f["designFrame"]
                single = Image.open(os.path.join(frames_dir, name)).convert("RGBA")
                assert crop.tobytes() == single.tobytes(), "frame %d differs" % i
    print(o["image"], o["kind"], len(frames))
)";

// The sprite-sheet form, read as its loaders read it: meta.image and meta.size, and
// each frame's rectangle, source size and duration.
const char* kAsepriteLoader = R"(
import json, os, sys
from PIL import Image
path, frames_dir = sys.argv[1], sys.argv[2]
doc = json.load(open(path))
base = os.path.dirname(os.path.abspath(path))
meta = doc["meta"]
sheet = Image.open(os.path.join(base, meta["image"])).convert("RGBA")
assert sheet.size == (meta["size"]["w"], meta["size"]["h"]), (sheet.size, meta["size"])
for i, f in enumerate(doc["frames"]):
    r = f["frame"]
    assert (f["sourceSize"]["w"], f["sourceSize"]["h"]) == (r["w"], r["h"])
    assert f["spriteSourceSize"] == {"x": 0, "y": 0, "w": r["w"], "h": r["h"]}
    assert not f["rotated"] and not f["trimmed"]
    crop = sheet.crop((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"]))
    single = Image.open(os.path.join(frames_dir, "f.png" if i == 0 else "f%d.png" % i)).convert("RGBA")
    assert crop.tobytes() == single.tobytes(), "frame %d differs" % i
print(meta["image"], meta["scale"], len(doc["frames"]), doc["frames"][0]["duration"], meta["frameTags"][0]["direction"])
)";

class SidecarTest : public clitest::CliTest {
 protected:
  QJsonObject Json(const QString& name) const { return QJsonDocument::fromJson(Bytes(name)).object(); }
  // One file per frame of the LED at `frames` frames and `size`, into folder `into`.
  void RenderFrames(const QString& into, const QStringList& more = {}) {
    QDir(dir_.path()).mkpath(into);
    ASSERT_EQ(Run(QStringList{"led.pvrl", "--type", "frames", "-o", into + "/f.png"} + more).code, 0);
  }
};

TEST_F(SidecarTest, PathsAreRelativeToTheJsonAndRectanglesHoldTheFrames) {
  REQUIRE_PILLOW(python);
  RenderFrames("single", {"--frames", "5", "--vertical"});
  QDir(dir_.path()).mkpath("meta");
  QDir(dir_.path()).mkpath("img");
  const Result r =
      Run({"led.pvrl", "--frames", "5", "--grid", "2", "-o", "img/dial.png", "--json", "meta/dial.json"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonObject j = Json("meta/dial.json");
  EXPECT_EQ(j["image"].toString(), "../img/dial.png");
  EXPECT_EQ(j["design"].toString(), "../led.pvrl");
  EXPECT_EQ(j["layout"].toString(), "grid");
  EXPECT_EQ(j["columns"].toInt(), 2);
  EXPECT_EQ(j["rows"].toInt(), 3);
  EXPECT_EQ(j["sheetWidth"].toInt(), 64);
  EXPECT_EQ(j["sheetHeight"].toInt(), 96);
  EXPECT_EQ(j["designFrameWidth"].toInt(), 32);
  const auto loaded =
      testing_tools::RunTool(python, {"-c", kPivarelLoader, Path("meta/dial.json"), Path("single")});
  ASSERT_EQ(loaded.exit_code, 0) << loaded.err.constData();
  EXPECT_EQ(QString::fromUtf8(loaded.out).trimmed().toStdString(), "../img/dial.png strip 5");

  // Standard output: the JSON alone, paths relative to the current folder.
  const Result out = Run({"led.pvrl", "--frames", "5", "-o", "img/v.png", "--vertical", "--json", "-"});
  ASSERT_EQ(out.code, 0) << out.err.toStdString();
  const QJsonObject j2 = QJsonDocument::fromJson(out.out.toUtf8()).object();
  EXPECT_EQ(j2["image"].toString(), "img/v.png");
  EXPECT_EQ(j2["layout"].toString(), "vertical");
}

TEST_F(SidecarTest, AnimationsAndFrameFilesAreDescribedAsTheFilesHoldThem) {
  REQUIRE_PILLOW(python);
  WriteDesign("slow.pvrl", [](core::Document& doc) {
    doc.prefs.AnimDuration = 25;
    doc.prefs.AnimLoop = 3;
    doc.prefs.AnimBiDir = 1;
    doc.prefs.RenderFrames = 4;
  });
  const struct {
    QStringList args;
    const char* summary;
  } cases[] = {
      // A GIF counts whole hundredths of a second: 25 ms is held as 20.
      {{"slow.pvrl", "--type", "anim", "-o", "a.gif", "--json", "a.json"}, "a.gif animation 6"},
      {{"slow.pvrl", "-o", "a.apng", "--json", "a.json"}, "a.apng animation 6"},
      {{"slow.pvrl", "--type", "frames", "-o", "f.png", "--json", "a.json"}, "f.png frames 4"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const auto loaded = testing_tools::RunTool(python, {"-c", kPivarelLoader, Path("a.json")});
    EXPECT_EQ(loaded.exit_code, 0) << c.args.join(' ').toStdString() << "\n" << loaded.err.constData();
    EXPECT_EQ(QString::fromUtf8(loaded.out).trimmed().toStdString(), c.summary);
  }
  EXPECT_EQ(Json("a.json")["frameDelayMs"].toInt(), 25);  // frame files keep the design's delay
  Run({"slow.pvrl", "--type", "anim", "-o", "a.gif", "--json", "a.json"});
  const QJsonArray played = Json("a.json")["frameList"].toArray();
  QList<int> order;
  for (const QJsonValue& f : played) order.append(f.toObject()["designFrame"].toInt());
  EXPECT_EQ(order, (QList<int>{0, 1, 2, 3, 2, 1}));
  EXPECT_EQ(Json("a.json")["frameDelayMs"].toInt(), 20);
}

TEST_F(SidecarTest, AsepriteFormatIsReadAsSpriteSheetLoadersReadIt) {
  REQUIRE_PILLOW(python);
  RenderFrames("single", {"--frames", "5"});
  QDir(dir_.path()).mkpath("double");
  ASSERT_EQ(Run({"led.pvrl", "--type", "frames", "--frames", "5", "--scale", "2", "--name", "f{frame}.png",
                 "-o", "double"})
                .code,
            0);
  ASSERT_TRUE(QFile::rename(Path("double/f0.png"), Path("double/f.png")));
  const Result r = Run({"led.pvrl", "--frames", "5", "--grid", "3", "--scale", "1,2", "--bidir", "on", "-o",
                        "sheet.png", "--json", "sheet.json", "--json-format", "aseprite"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  for (const auto& [json, frames, summary] :
       {std::tuple{"sheet.json", "single", "sheet.png 1 5 40 pingpong"},
        std::tuple{"sheet@2x.json", "double", "sheet@2x.png 2 5 40 pingpong"}}) {
    const auto loaded = testing_tools::RunTool(python, {"-c", kAsepriteLoader, Path(json), Path(frames)});
    ASSERT_EQ(loaded.exit_code, 0) << json << "\n" << loaded.err.constData();
    EXPECT_EQ(QString::fromUtf8(loaded.out).trimmed().toStdString(), summary);
  }
}

// Each override acts as the design's own setting would, on the file and in the JSON.
TEST_F(SidecarTest, OverridesReachTheFileAndTheJson) {
  REQUIRE_TOOL("gifsicle");
  const struct {
    QStringList args;
    const char* key;
    QJsonValue value;
    QStringList gifsicle;  // in gifsicle --info of a.gif
  } cases[] = {
      {{"--type", "anim", "--delay", "50"}, "frameDelayMs", 50, {"delay 0.05s"}},
      {{"--type", "anim", "--loop", "3"}, "loops", 3, {"loop count 3"}},
      {{"--type", "anim", "--loop", "0"}, "loops", 0, {"loop forever"}},
      {{"--type", "anim", "--frames", "4", "--bidir", "on"}, "frames", 6, {"6 images"}},
      {{"--type", "anim", "--frames", "4", "--bidir", "off"}, "frames", 4, {"4 images"}},
      // The LED plays back and forth: frames 2, 3, 4, 3.
      {{"--type", "anim", "--frames", "6", "--frame-range", "2-4"},
       "frameRange",
       QJsonObject{{"first", 2}, {"last", 4}},
       {"4 images"}},
      {{"--type", "anim", "--background", "102030"}, "background", "#102030", {"images"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result r = Run(QStringList{"led.pvrl", "-o", "a.gif", "--json", "a.json"} + c.args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Json("a.json")[c.key], c.value);
    const auto info = testing_tools::RunTool("gifsicle", {"--info", Path("a.gif")});
    for (const QString& text : c.gifsicle)
      EXPECT_TRUE(QString::fromUtf8(info.out).contains(text)) << info.out.constData();
  }
}

// The background override composes also the types that keep alpha; none keeps them
// transparent. The LED's corners are not drawn.
TEST_F(SidecarTest, BackgroundOverrideOnTypesWithAlpha) {
  storage::DecodedImage image;
  ASSERT_EQ(Run({"led.pvrl", "--background", "102030", "-o", "b.png", "--json", "b.json"}).code, 0);
  ASSERT_TRUE(storage::DecodeImageFile(Path("b.png"), image));
  EXPECT_EQ(image.bitmap.At(0, 0), 0xFF102030u);
  ASSERT_EQ(Run({"led.pvrl", "--background", "none", "-o", "n.tga"}).code, 0);
  ASSERT_EQ(Run({"led.pvrl", "-o", "d.bmp", "--json", "d.json"}).code, 0);
  EXPECT_EQ(Json("b.json")["background"].toString(), "#102030");
  EXPECT_EQ(Json("d.json")["background"].toString(), "#ffffff");  // the design's own colour
  ASSERT_EQ(Run({"led.pvrl", "-o", "t.png", "--json", "t.json"}).code, 0);
  EXPECT_TRUE(Json("t.json")["background"].isNull());
  ASSERT_TRUE(storage::DecodeImageFile(Path("t.png"), image));
  EXPECT_EQ(image.bitmap.At(0, 0) >> 24, 0u);
}

}  // namespace
