#include "app/language_table.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "app/menu_commands.h"
#include "app/panel_rows.h"
#include "app_test_support.h"
#include "core/primitive_table.h"

namespace app {
namespace {

int Count(const LanguageTable& t, const char* section) {
  int n = 0;
  for (const LanguageEntry& e : t.Entries()) n += e.section == QLatin1String(section);
  return n;
}

TEST(LanguageTable, BuiltInTexts) {
  const LanguageTable t;
  EXPECT_EQ(Count(t, "Controls"), 150);
  EXPECT_EQ(Count(t, "Messages"), 4);
  EXPECT_EQ(Count(t, "ToolTip"), 6);
  EXPECT_EQ(t.ById(QStringLiteral("Messages"), 6500), QStringLiteral("File Not Saved. Are you sure?"));
  EXPECT_EQ(t.ById(QStringLiteral("ToolTip"), 6605), QStringLiteral("Drag:Move / Ctrl+Drag:Animate"));
  EXPECT_EQ(t.ById(QStringLiteral("Controls"), 6200), QStringLiteral(" Specular"));
  EXPECT_EQ(t.ById(QStringLiteral("Controls"), 1), QString());
  EXPECT_EQ(t.Text(QStringLiteral("Messages"), QStringLiteral("Nope"), QStringLiteral("fb")),
            QStringLiteral("fb"));
}

TEST(LanguageTable, LoadsTheFilesTexts) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("1031.txt"));
  const QString long300(300, u'x');
  apptest::WriteAll(file, (QStringLiteral("[Controls]\n"
                                          "LayerType=Typ:\n"
                                          "From=Von\n"
                                          "LightSpec= Glanz\n"
                                          "PrimText=\n"
                                          "PrimWidth=") +
                           long300 + QStringLiteral("\n"))
                                  .toUtf8() +
                              // UTF-8 with one damaged byte.
                              QByteArray("LayoutAntialias=\xC3\x84rger\xFF\n") +
                              (QStringLiteral("[Messages]\n"
                                              "NotSaved=Nicht gespeichert.\r\n"
                                              "[Menu]\n"
                                              "File-Open=\\&Öffnen...\\tStrg+O\n"
                                              "Layer=Ebe\\ne\n"))
                                  .toUtf8());
  LanguageTable t;
  ASSERT_TRUE(t.Load(file));
  EXPECT_EQ(t.ById(QStringLiteral("Controls"), 3001), QStringLiteral("Typ:"));
  // Every entry of a repeated key takes the value.
  for (const LanguageEntry& e : t.Entries())
    if (e.section == QLatin1String("Controls") && e.key == QLatin1String("From")) {
      EXPECT_EQ(e.text, QStringLiteral("Von"));
    }
  EXPECT_EQ(t.ById(QStringLiteral("Controls"), 6200), QStringLiteral(" Glanz"));  // leading blank kept
  EXPECT_EQ(t.ById(QStringLiteral("Controls"), 5067), QStringLiteral("Text:"));   // empty value: built-in
  EXPECT_EQ(t.ById(QStringLiteral("Controls"), 5051), QString(255, u'x'));        // cut at 255
  EXPECT_EQ(t.ById(QStringLiteral("Controls"), 6001), QString::fromUtf16(u"Ärger\uFFFD"));
  EXPECT_EQ(t.ById(QStringLiteral("Messages"), 6500),
            QStringLiteral("Nicht gespeichert."));  // ends before CR
  // The file has no [ToolTip]: its texts stay, and are not read from another section.
  EXPECT_EQ(t.ById(QStringLiteral("ToolTip"), 6600), QStringLiteral("Add Layer"));
  EXPECT_EQ(t.MenuText(QStringLiteral("File-Open")), QStringLiteral("&Öffnen...\tStrg+O"));
  EXPECT_EQ(t.MenuText(QStringLiteral("Layer")), QStringLiteral("Ebene"));
  EXPECT_EQ(t.MenuText(QStringLiteral("Edit")), QString());
}

TEST(LanguageTable, MissingFileKeepsEverything) {
  LanguageTable t;
  EXPECT_FALSE(t.Load(QStringLiteral("/no/such/0.txt")));
  EXPECT_FALSE(t.Load(QString()));
  for (const LanguageEntry& e : t.Entries()) EXPECT_EQ(e.text, e.builtIn);
}

TEST(LanguageTable, ShippedEnglishFileHoldsTheBuiltInTexts) {
  LanguageTable t;
  ASSERT_TRUE(t.Load(apptest::SourcePath("data/Language/1033.txt")));
  for (const LanguageEntry& e : t.Entries()) {
    SCOPED_TRACE(e.key.toStdString());
    EXPECT_EQ(e.text, e.builtIn);
  }
  // Its menu texts are the menus' own.
  for (const MenuTextEntry& m : MenuTextTable()) {
    QString own = m.commandId == 0 ? PopupTitles()[static_cast<size_t>(m.popup)] : QString();
    for (const MenuItem& item : MenuItems())
      if (m.commandId != 0 && item.id == m.commandId) own = QString::fromUtf8(item.text);
    EXPECT_EQ(t.MenuText(QString::fromLatin1(m.key)), own) << m.key;
  }
}

// Every panel row names a field that exists and a label the Controls texts have (the
// labels of the "From", "Animate", "To" headings are three texts in a row).
TEST(LanguageTable, PanelRowsNameRealFieldsAndLabels) {
  const LanguageTable t;
  std::vector<const std::vector<PanelRow>*> tables = {&PrefsPanelRows()};
  for (int type = 0; type < core::kPrimitiveCount; ++type) tables.push_back(&PrimitivePanelRows(type));
  for (PanelKind k : {PanelKind::kLayout, PanelKind::kColors, PanelKind::kMask, PanelKind::kLighting})
    tables.push_back(&EffectPanelRows(k));
  for (const std::vector<PanelRow>* rows : tables) {
    for (const PanelRow& row : *rows) {
      if (row.textId == 0) continue;
      SCOPED_TRACE(row.ControlName().toStdString());
      for (int k = 0; k < (row.kind == ControlKind::kColumns ? 3 : 1); ++k)
        EXPECT_FALSE(t.ById(QStringLiteral("Controls"), row.textId + k).isEmpty());
    }
  }
  EXPECT_TRUE(PanelRowProblems().empty()) << PanelRowProblems().front().toStdString();
}

// Adding a command is one row of the table: the menu's language keys come from it.
TEST(LanguageTable, MenuKeysComeFromTheCommandTable) {
  for (const MenuCommand& c : MenuCommands()) {
    if (c.languageKey == nullptr) continue;
    const auto& keys = MenuTextTable();
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&](const MenuTextEntry& m) {
      return m.commandId == c.id && m.popup == c.popup;
    })) << c.languageKey;
    EXPECT_NE(c.run, nullptr) << c.languageKey;
  }
}

TEST(LanguageTable, UnescapesMenuTexts) {
  EXPECT_EQ(UnescapeMenuText(QStringLiteral("&Open...\\tCtrl+O")), QStringLiteral("&Open...\tCtrl+O"));
  EXPECT_EQ(UnescapeMenuText(QStringLiteral("a\\bc\\")), QStringLiteral("abc"));
}

}  // namespace
}  // namespace app
