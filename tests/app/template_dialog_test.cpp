// "New from Template...": the dialog lists the templates by category with their
// thumbnails and plays the selected one; the window opens the chosen template as a new
// design, unnamed and not modified.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include "app/main_window.h"
#include "app/menu_commands.h"
#include "app/template_dialog.h"
#include "app_test_support.h"
#include "core/document.h"
#include "render/primitives/texture_list.h"
#include "storage/folders.h"
#include "storage/template_library.h"

namespace app {
namespace {

using apptest::EditorTest;

std::vector<storage::TemplateEntry> Templates() {
  return storage::ReadTemplateIndex(storage::FindTemplateFolder());
}

size_t IndexOf(const std::vector<storage::TemplateEntry>& templates, const QString& name) {
  for (size_t i = 0; i < templates.size(); ++i)
    if (templates[i].name == name) return i;
  ADD_FAILURE() << "no template " << name.toStdString();
  return 0;
}

TEST(TemplateDialogTest, ListsByCategoryWithThumbnailsAndPlaysTheSelectedOne) {
  const std::vector<storage::TemplateEntry> templates = Templates();
  ASSERT_GE(templates.size(), 16u);
  TemplateDialog dialog(templates, std::make_shared<const core::TextureList>(
                                       render::BuildTextureList(storage::FindBuiltinTextureFolder())));
  // One group per category, in the index's order, each template under its own.
  QTreeWidget* list = dialog.List();
  size_t listed = 0;
  for (int c = 0; c < list->topLevelItemCount(); ++c) {
    const QTreeWidgetItem* category = list->topLevelItem(c);
    for (int i = 0; i < category->childCount(); ++i, ++listed) {
      ASSERT_LT(listed, templates.size());
      EXPECT_EQ(category->child(i)->text(0), templates[listed].name);
      EXPECT_EQ(category->text(0), templates[listed].category);
      EXPECT_FALSE(category->child(i)->icon(0).isNull()) << templates[listed].name.toStdString();
    }
  }
  EXPECT_EQ(listed, templates.size());
  EXPECT_EQ(list->topLevelItemCount(), 6);

  // The first is selected at once; choosing another shows its description and, without
  // blocking, its frames (the LED's two, off and on, told apart by the slider).
  ASSERT_NE(dialog.Chosen(), nullptr);
  EXPECT_EQ(dialog.Chosen()->name, templates[0].name);
  const size_t led = IndexOf(templates, "round_led");
  QSignalSpy ready(&dialog, &TemplateDialog::PreviewReady);
  dialog.Select(led);
  EXPECT_EQ(dialog.Chosen()->name, "round_led");
  EXPECT_TRUE(dialog.Description().contains(templates[led].description.toHtmlEscaped()));
  ASSERT_TRUE(ready.wait(60000));
  ASSERT_EQ(dialog.PreviewFrames().size(), 2u);
  EXPECT_EQ(dialog.PreviewFrames()[0].width(), 64);  // at twice the output size
  EXPECT_NE(dialog.PreviewFrames()[0], dialog.PreviewFrames()[1]);
  EXPECT_TRUE(dialog.FrameSlider()->isEnabled());
  EXPECT_EQ(dialog.FrameSlider()->maximum(), 1);

  // Selecting the next while a render runs drops the older result; closing stops it.
  dialog.Select(IndexOf(templates, "brushed_dial"));
  dialog.Select(IndexOf(templates, "square_led"));
  ASSERT_TRUE(ready.wait(60000));
  EXPECT_EQ(dialog.Chosen()->name, "square_led");
  EXPECT_EQ(dialog.PreviewFrames().size(), 2u);
  dialog.Select(IndexOf(templates, "brushed_dial"));
}

TEST_F(EditorTest, NewFromTemplateOpensTheChosenTemplateUnnamedAndUnmodified) {
  MainWindow& w = Make();
  const std::vector<storage::TemplateEntry> templates = Templates();
  const storage::TemplateEntry& chosen = templates[IndexOf(templates, "fader")];
  dialogs.templatePath = chosen.path;
  w.RunCommand(kCmdNewFromTemplate);
  EXPECT_EQ(dialogs.templatesShown.size(), templates.size());
  EXPECT_TRUE(doc->filePath.isEmpty());
  EXPECT_FALSE(doc->modified);
  EXPECT_EQ(doc->prefs.OutputSizeX(), 48);
  EXPECT_EQ(doc->prefs.OutputSizeY(), 192);
  EXPECT_EQ(doc->LayerByNumber(1)->Name, "Scale right");
  EXPECT_FALSE(w.windowTitle().contains("fader")) << w.windowTitle().toStdString();

  // Cancelled: the design stays as it is.
  dialogs.templatePath.clear();
  w.RunCommand(kCmdNewFromTemplate);
  EXPECT_EQ(doc->prefs.OutputSizeY(), 192);
}

}  // namespace
}  // namespace app
