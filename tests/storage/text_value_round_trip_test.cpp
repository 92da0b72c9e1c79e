// Text values that hold line breaks, section and key lines or other control characters,
// through every way into a design (the protocol's SetValue, a rename, a pasted layer
// block, a field filled by hand), then saved and opened again: each value comes back
// cleaned, and every other value of the design is as it was.
#include <gtest/gtest.h>

#include <functional>

#include "core/edit_operations.h"
#include "core/field_table.h"
#include "core/layer_clipboard.h"
#include "core/param_access.h"
#include "core/style_operations.h"
#include "core/text_value.h"
#include "core/value_edit.h"
#include "document_test_support.h"
#include "storage/document_reader.h"
#include "storage/text_store.h"

namespace {

using namespace doctest_support;

const QString kHostile[] = {
    "Line1\nZoom1=5\n[Layer9]\nName=x",
    "\r\n[Layer10]\r\nPrimFont=Evil",
    "tab\there\rand\rthere",
    QString("nul") + QChar(0) + "bell\a esc\x1b[1m",
    QString::fromUtf16(u"del\u007f next\u0085line c1\u009b"),
    "\n[End]\n",
    "PrimSize=999",
};

class TextValueRoundTripTest : public ::testing::Test, public DocumentFixture {
 protected:
  void SetUp() override {
    // Ten layers, so that a "[Layer9]" line would name a real section.
    while (doc.LayerCount() < 10) doc.AppendLayer();
    for (auto& layer : doc.layers) layer->TextureIndex = -1;  // no texture list here
    core::Layer& first = *doc.layers[0];
    first.Primitive = core::kPrimText;
    first.Zoom.v1 = 61.5f;
    first.PrimFont = "DejaVu Sans";
    first.PrimText = "Dial";
    doc.layers[9]->Name = "Last";
    doc.currentLayer = 1;
  }

  // Saves doc, opens the file into a new document and expects every value the same.
  void ExpectReopensAsIs() {
    ASSERT_EQ(storage::SaveDocument(doc, Path("t.pvrl"), folders), storage::SaveResult::Saved);
    core::Document other;
    other.prompt = &prompt;
    other.NewDesign();
    ASSERT_EQ(
        storage::OpenDocument(other, Path("t.pvrl"), false, folders, [](const QString&) { return true; }),
        storage::OpenResult::Opened);
    EXPECT_EQ(other.prefs, doc.prefs);
    ASSERT_EQ(other.LayerCount(), doc.LayerCount());
    for (int i = 0; i < doc.LayerCount(); ++i) {
      for (const core::LayerField& f : core::LayerFields()) {
        const auto a = core::BindField(other, i + 1, f), b = core::BindField(doc, i + 1, f);
        if (a->field.text) {
          EXPECT_EQ(*a->field.text, *b->field.text) << "layer " << i + 1 << " " << f.name;
        }
        if (a->field.f) {
          EXPECT_EQ(*a->field.f, *b->field.f) << "layer " << i + 1 << " " << f.name;
        }
        if (a->field.i) {
          EXPECT_EQ(*a->field.i, *b->field.i) << "layer " << i + 1 << " " << f.name;
        }
      }
    }
    EXPECT_EQ(other.layers[0]->Zoom.v1, 61.5f);
  }
};

TEST_F(TextValueRoundTripTest, SetValueStoresTheCleanedTextAndTheFileKeepsItsStructure) {
  for (const char* key : {"Layer1.Text", "Layer1.Font", "Layer1.Shape", "Layer10.Text"}) {
    for (const QString& value : kHostile) {
      SCOPED_TRACE(std::string(key) + " = " + value.toStdString());
      ASSERT_TRUE(core::EditValue(doc, QString::fromLatin1(key), value));
      const QString stored = core::GetValue(doc, QString::fromLatin1(key)).value();
      EXPECT_EQ(stored, core::CleanTextValue(value));
      for (QChar c : stored) EXPECT_FALSE(core::IsTextValueControl(c.unicode()));
      ExpectReopensAsIs();
    }
  }
}

TEST_F(TextValueRoundTripTest, RenamesAndPastedBlocksAreCleanedToo) {
  struct Entry {
    const char* what;
    std::function<void(const QString&)> put;
    std::function<QString()> stored;
  };
  const Entry entries[] = {
      {"layer name", [&](const QString& v) { core::RenameLayer(doc, v); },
       [&] { return doc.layers[0]->Name; }},
      {"style name", [&](const QString& v) { core::RenameStyle(doc, v); },
       [&] { return doc.prefs.styles.names[0]; }},
      {"pasted block",
       [&](const QString& v) {
         core::Document source;
         source.NewDesign();
         source.layers[0]->Name = v.left(20);
         source.layers[0]->PrimText = v;
         const auto block = core::ParseLayerBlock(core::BuildLayerBlock(source, 0));
         ASSERT_TRUE(block);
         doc.layers[0]->Params() = block->params;
         doc.layers[0]->TextureIndex = -1;
       },
       [&] { return doc.layers[0]->PrimText; }},
  };
  for (const Entry& e : entries) {
    for (const QString& value : kHostile) {
      SCOPED_TRACE(std::string(e.what) + " = " + value.toStdString());
      e.put(value);
      EXPECT_EQ(e.stored(), core::CleanTextValue(e.stored()));
      EXPECT_FALSE(e.stored().contains(u'\n'));
      doc.layers[0]->Zoom.v1 = 61.5f;  // a pasted block brings its own
      ExpectReopensAsIs();
    }
  }
}

TEST_F(TextValueRoundTripTest, TheWriterCleansWhatReachedAFieldAnotherWay) {
  // Paths keep their characters while the design is open (they name files as the system
  // gives them); the writer still puts each value on one line.
  doc.prefs.BgFile = "/pics/a\nb\tc.png";
  doc.layers[0]->PrimText = "x\n[Layer9]\nName=y";
  doc.layers[0]->PrimFont = "DejaVu\r\nSans";
  const QString ninth = doc.layers[8]->Name;
  ASSERT_EQ(storage::SaveDocument(doc, Path("t.pvrl"), folders), storage::SaveResult::Saved);
  ASSERT_EQ(storage::OpenDocument(doc, Path("t.pvrl"), false, folders, [](const QString&) { return true; }),
            storage::OpenResult::Opened);
  EXPECT_EQ(doc.prefs.BgFile, "/pics/a b c.png");
  EXPECT_EQ(doc.layers[0]->PrimText, "x [Layer9] Name=y");
  EXPECT_EQ(doc.layers[0]->PrimFont, "DejaVu Sans");
  EXPECT_EQ(doc.layers[0]->Zoom.v1, 61.5f);
  EXPECT_EQ(doc.layers[8]->Name, ninth);
  EXPECT_EQ(doc.layers[9]->Name, "Last");
}

TEST_F(TextValueRoundTripTest, ThePictureFieldKeepsItsPathUntilTheWriterStoresItsName) {
  core::EditValue(doc, u"Layer1.Primitive", u"Image");
  ASSERT_TRUE(core::EditValue(doc, u"Layer1.File", u"/pics/odd\tname.png"));
  EXPECT_EQ(doc.layers[0]->PrimFile, "/pics/odd\tname.png");
}

}  // namespace
