#include "core/style_operations.h"

#include <gtest/gtest.h>

#include "core/document.h"
#include "core/undo_ring.h"

namespace core {
namespace {

// Styles named "A", "B", ... with widths 10, 20, ... and layer 1 hidden in the second.
struct StyleFixture : ::testing::Test {
  void Make(int count, int current) {
    doc.NewDesign();
    StyleSet& s = doc.prefs.styles;
    s.Styles = count;
    s.CurrentStyle = current;
    for (int i = 0; i < count; ++i) {
      s.names[i] = QString(QChar('A' + i));
      s.OutputSizeX[i] = 10 * (i + 1);
    }
    s.visibility[1][0] = 0;
    doc.Undo().Reset();
    doc.SetModified(false);
    for (auto& l : doc.layers) l->Dirty = 0;
  }
  QString Names() const {
    QString out;
    for (int i = 0; i < doc.prefs.styles.Styles; ++i) out += doc.prefs.styles.names[i];
    return out;
  }
  void ExpectRedrawn() {
    EXPECT_TRUE(doc.modified);
    for (auto& l : doc.layers) EXPECT_EQ(l->Dirty, 1);
    EXPECT_EQ(doc.prefs.StripWidth, doc.prefs.OutputSizeX()) << "geometry follows the current style";
    EXPECT_TRUE(doc.Undo().CanUndo());
  }
  Document doc;
};

TEST_F(StyleFixture, Operations) {
  struct Case {
    const char* what;
    bool (*op)(Document&);
    int count, current;
    bool done;
    const char* names;
    int currentAfter;
  };
  const Case cases[] = {
      {"delete middle", DeleteStyle, 3, 1, true, "AC", 0},
      {"delete first", DeleteStyle, 3, 0, true, "BC", 0},
      {"delete last", DeleteStyle, 3, 2, true, "AB", 1},
      {"delete only", DeleteStyle, 1, 0, false, "A", 0},
      {"duplicate", DuplicateStyle, 3, 1, true, "ABBC", 2},
      {"duplicate last", DuplicateStyle, 2, 1, true, "ABB", 2},
      {"duplicate full", DuplicateStyle, 32, 0, false, nullptr, 0},
      {"forward", MoveStyleForward, 3, 2, true, "ACB", 1},
      {"forward first", MoveStyleForward, 3, 0, false, "ABC", 0},
      {"backward", MoveStyleBackward, 3, 0, true, "BAC", 1},
      {"backward last", MoveStyleBackward, 3, 2, false, "ABC", 2},
      {"add", AddStyle, 2, 0, true, "AB", 2},
      {"add full", AddStyle, 32, 3, false, nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.count, c.current);
    EXPECT_EQ(c.op(doc), c.done);
    if (c.names) {
      EXPECT_EQ(Names(), c.names);
    }
    EXPECT_EQ(doc.prefs.styles.CurrentStyle, c.currentAfter);
    if (c.done) {
      ExpectRedrawn();
    } else {
      EXPECT_FALSE(doc.Undo().CanUndo());
    }
  }
}

TEST_F(StyleFixture, StylesMoveWithTheirSizeAndVisibility) {
  Make(3, 1);
  ASSERT_TRUE(DuplicateStyle(doc));
  const StyleSet& s = doc.prefs.styles;
  EXPECT_EQ(s.OutputSizeX[2], 20);
  EXPECT_EQ(s.visibility[2][0], 0);
  EXPECT_EQ(s.OutputSizeX[3], 30);
  EXPECT_EQ(s.visibility[3][0], 1);
  ASSERT_TRUE(DeleteStyle(doc));  // removes the copy again
  EXPECT_EQ(Names(), "ABC");
  EXPECT_EQ(s.OutputSizeX[2], 30);
  EXPECT_EQ(s.OutputSizeX[3], 32) << "the freed place is a fresh style";
  EXPECT_EQ(s.names[3], "");

  Make(3, 1);
  ASSERT_TRUE(MoveStyleForward(doc));
  EXPECT_EQ(s.visibility[0][0], 0);
  EXPECT_EQ(s.OutputSizeX[0], 20);
  ASSERT_TRUE(AddStyle(doc));
  EXPECT_EQ(s.OutputSizeX[3], 32);
  EXPECT_EQ(s.visibility[3][0], 1);
}

TEST_F(StyleFixture, RenameSelectAndLabels) {
  Make(2, 1);
  ASSERT_TRUE(RenameStyle(doc, QString(70, 'r')));
  EXPECT_EQ(doc.prefs.styles.names[1].size(), 63);
  EXPECT_TRUE(doc.modified);
  doc.prefs.styles.names[0].clear();
  EXPECT_EQ(StyleTabLabel(doc, 0), "Style:1");
  doc.prefs.styles.names[1] = "Big";
  EXPECT_EQ(StyleTabLabel(doc, 1), "Big:2");

  Make(2, 1);
  ASSERT_TRUE(SelectStyle(doc, 0));
  EXPECT_EQ(doc.prefs.StripWidth, 10);
  EXPECT_FALSE(doc.modified) << "switching styles is not an edit";
  EXPECT_FALSE(doc.Undo().CanUndo());
  EXPECT_FALSE(SelectStyle(doc, 2));
}

}  // namespace
}  // namespace core
