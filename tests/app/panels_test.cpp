// The parameter panels under the offscreen platform: every row set with Qt Test's events
// is one undo step that reaches its field and dirties the right layers; every editable
// field has a row; each primitive type shows the parameters it reads; the preferences
// panel's apply action; reloading after undo, redo, open and New; the drag handle; the
// layer preview; and an edit made while a long render pass runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <mutex>
#include <set>

#include "app/curve_selector.h"
#include "app/drag_handle.h"
#include "app/effect_panel.h"
#include "app/language_table.h"
#include "app/layer_preview_view.h"
#include "app/main_window.h"
#include "app/offset_drag.h"
#include "app/panel_area.h"
#include "app/panel_control.h"
#include "app/panel_form.h"
#include "app/panel_rows.h"
#include "app/strip_view.h"
#include "app/tool_windows/colour_picker.h"
#include "app/tool_windows/shape_editor.h"
#include "app_test_support.h"
#include "core/document.h"
#include "core/edit_operations.h"
#include "core/param_access.h"
#include "core/primitive_table.h"
#include "core/render_lock.h"
#include "core/undo_ring.h"
#include "core/value_edit.h"
#include "support/undo_steps.h"

namespace app {
namespace {

using apptest::EditorTest;
using apptest::SourcePath;
using apptest::WaitUntil;
using K = ControlKind;

int UndoIndex(core::Document& doc) {
  return doc.Undo().current();
}

int StepsSince(core::Document& doc, int index) {
  return test_support::UndoStepsSince(doc.Undo(), index);
}

core::ValueKind KindOf(const PanelRow& row) {
  return row.layerField ? row.layerField->kind : row.prefsField->kind;
}

QString ProtocolKey(const PanelRow& row, int layer) {
  if (row.prefsField != nullptr)
    return row.prefsField->protocol ? QStringLiteral("Prefs.%1").arg(QLatin1String(row.prefsField->protocol))
                                    : QString();
  const char* key = row.layerField->protocol[0];
  return key ? QStringLiteral("Layer%1.%2").arg(layer).arg(QLatin1String(key)) : QString();
}

// The value a row stands for: GetValue with its protocol key, or the field itself.
QString ReadRow(core::Document& doc, int layer, const PanelRow& row) {
  const QString key = ProtocolKey(row, layer);
  if (!key.isEmpty()) return core::GetValue(doc, key).value_or(QStringLiteral("<none>"));
  const core::ResolvedParam p =
      row.prefsField ? core::BindField(doc, *row.prefsField) : *core::BindField(doc, layer, *row.layerField);
  if (p.field.text) return *p.field.text;
  if (p.field.f) return QString::number(*p.field.f, 'f', 2);
  return QString::number(*p.field.i);
}

// An index value as ReadRow shows it.
QString IndexText(const PanelRow& row, int layer, int v) {
  if (!ProtocolKey(row, layer).isEmpty()) {
    if (KindOf(row) == core::ValueKind::Primitive) return core::PrimitiveName(v);
    if (KindOf(row) == core::ValueKind::MaskType) return core::MaskTypeName(v);
  }
  return QString::number(v);
}

// A click on a button's indicator (the middle of a short check box's rectangle lies
// beside its text).
void Click(QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

void TypeInto(QWidget* w, const QString& text) {
  w->setFocus();
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(w, text);
  QTest::keyClick(w, Qt::Key_Return);
}

class PanelsTest : public EditorTest {
 protected:
  MainWindow& Start() {
    MainWindow& w = MakeShown();
    for (PanelKind k : {PanelKind::kLayout, PanelKind::kColors, PanelKind::kMask, PanelKind::kLighting})
      w.Panels()->SetOpen(k, true);
    return w;
  }
  // The design as the render thread left it after its first frame, then the thread
  // stopped, so that the dirty marks show what an edit marked.
  void StopRenderer(MainWindow& w) {
    ASSERT_TRUE(WaitUntil([&] { return w.Strip()->Canvas()->Frame() != nullptr; }, 60000));
    w.Renderer().StopThread();
  }
  void ClearDirty() {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(*doc));
    for (auto& l : doc->layers) l->Dirty = 0;
  }
  std::vector<int> DirtyLayers() {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(*doc));
    std::vector<int> out;
    for (int i = 0; i < doc->LayerCount(); ++i)
      if (doc->layers[static_cast<size_t>(i)]->Dirty != 0) out.push_back(i + 1);
    return out;
  }
  void SetLayerValue(int layer, const char* field, const QString& text) {
    const core::LayerField* f = core::FindLayerField(QString::fromLatin1(field));
    ASSERT_NE(f, nullptr) << field;
    const auto p = core::BindField(*doc, layer, *f);
    ASSERT_TRUE(p.has_value());
    core::EditValue(*doc, *p, core::ConvertValue(*p, text));
  }

  // Sets the row's control with Qt Test's events to a value other than its present one
  // and returns that value as ReadRow shows it.
  QString Operate(MainWindow& w, const PanelRow& row, int layer) {
    // Panels built just now are laid out and shown by the event loop.
    QCoreApplication::processEvents();
    PanelControl* c = w.Panels()->Control(row.ControlName());
    EXPECT_NE(c, nullptr) << row.ControlName().toStdString();
    if (c == nullptr) return QString();
    QWidget* in = c->Input();
    const core::ResolvedParam p = row.prefsField ? core::BindField(*doc, *row.prefsField)
                                                 : *core::BindField(*doc, layer, *row.layerField);
    switch (row.kind) {
      case K::kInt: {
        const int v = *p.field.i;
        const int next = v + 1 <= row.hi ? v + 1 : v - 1;
        TypeInto(in, QString::number(next));
        return QString::number(next);
      }
      case K::kFloat: {
        const double v = *p.field.f;
        const double next = v + 1.25 <= row.hi ? v + 1.25 : v - 1.25;
        TypeInto(in, QString::number(next, 'f', 2));
        return QString::number(next, 'f', 2);
      }
      case K::kCheck: {
        const int v = *p.field.i;
        Click(in);
        return QString::number(v != 0 ? 0 : 1);
      }
      case K::kRadio:
        Click(in);
        return IndexText(row, layer, row.choice);
      case K::kChoice:
      case K::kPrimitive:
      case K::kTexture: {
        auto* combo = static_cast<QComboBox*>(in);
        const int i = combo->currentIndex();
        const int next = i + 1 < combo->count() ? i + 1 : i - 1;
        combo->setFocus();
        QTest::keyClick(combo, next > i ? Qt::Key_Down : Qt::Key_Up);
        return IndexText(row, layer, row.kind == K::kTexture ? combo->itemData(next).toInt() : next);
      }
      case K::kFont: {
        const QString font = *p.field.text == QLatin1String("DejaVu Sans") ? QStringLiteral("Liberation Sans")
                                                                           : QStringLiteral("DejaVu Sans");
        TypeInto(static_cast<QComboBox*>(in)->lineEdit(), font);
        return font;
      }
      case K::kLine:
      case K::kFile:
      case K::kShape: {
        const QString text = row.kind == K::kShape
                                 ? QStringLiteral("/150,150,150,150,150,150:360,150,360,150,360,150")
                             : row.kind == K::kLine ? QStringLiteral("(1:9) of 9")
                                                    : SourcePath("data/Texture/Carbon.png");
        TypeInto(in, text);
        return text;
      }
      case K::kColour: {
        QTest::mouseClick(in, Qt::LeftButton);
        EXPECT_TRUE(w.Picker()->isVisible());
        const int red = *p.field.i == 12 ? 13 : 12;
        TypeInto(w.Picker()->Field('R'), QString::number(red));
        return QString::number(red * 65536 + *p.field.g * 256 + *p.field.b);
      }
      case K::kCurve: {
        auto* curve = static_cast<CurveSelector*>(in);
        QTest::mousePress(curve, Qt::RightButton);
        EXPECT_NE(curve->Menu(), nullptr);
        if (curve->Menu() == nullptr) return QString();
        const int next = (*p.field.i + 1) % core::kCurveCount;
        curve->Menu()->actions().at(next)->trigger();
        curve->Menu()->hide();
        return QString::number(next);
      }
      default:
        ADD_FAILURE() << "no gesture for " << row.ControlName().toStdString();
        return QString();
    }
  }

  // One row: its gesture reaches the field as one undo step, marks exactly the layers
  // its edit makes stale, and Undo brings the old value back.
  void CheckRow(MainWindow& w, const PanelRow& row, int layer) {
    SCOPED_TRACE(row.ControlName().toStdString());
    if (row.kind == K::kRadio && ReadRow(*doc, layer, row) == IndexText(row, layer, row.choice)) {
      // Start from another choice, so that the click changes something.
      const auto p = row.prefsField ? core::BindField(*doc, *row.prefsField)
                                    : *core::BindField(*doc, layer, *row.layerField);
      core::EditValue(*doc, p, core::IntValue(row.choice == 0 ? 1 : 0));
    }
    const QString before = ReadRow(*doc, layer, row);
    ClearDirty();
    const int undoAt = UndoIndex(*doc);
    const QString expected = Operate(w, row, layer);
    EXPECT_EQ(ReadRow(*doc, layer, row), expected);
    EXPECT_EQ(StepsSince(*doc, undoAt), 1);
    const core::DirtyScope scope = row.layerField ? row.layerField->dirty : row.prefsField->dirty;
    std::vector<int> want;
    if (scope == core::DirtyScope::kAllLayers) {
      for (int i = 1; i <= doc->LayerCount(); ++i) want.push_back(i);
    } else if (scope != core::DirtyScope::kNone && layer > 0) {
      want.push_back(layer);
    }
    EXPECT_EQ(DirtyLayers(), want);
    w.RunCommand(kCmdUndo);
    EXPECT_EQ(ReadRow(*doc, layer, row), before);
    // The panel shows the restored value again.
    EXPECT_EQ(w.Panels()->Entry(), layer);
    w.Picker()->hide();
  }
};

TEST_F(PanelsTest, EveryRowIsOneUndoStepToItsFieldAndUndoRestoresIt) {
  MainWindow& w = Start();
  StopRenderer(w);
  ASSERT_GE(doc->textures->size(), 2u);

  w.SelectEntry(0);
  for (const PanelRow& row : PrefsPanelRows())
    if (row.IsValue()) CheckRow(w, row, 0);

  const int layer = 2;
  for (int type = 0; type < core::kPrimitiveCount; ++type) {
    SCOPED_TRACE(core::PrimitiveName(type).toStdString());
    SetLayerValue(layer, "Primitive", core::PrimitiveName(type));
    w.SelectEntry(layer);
    ASSERT_EQ(w.Panels()->PrimitiveType(), type);
    for (const PanelRow& row : PrimitivePanelRows(type)) {
      if (!row.IsValue()) continue;
      CheckRow(w, row, layer);
      // The type's own row changes the panel; Undo brings this type's panel back.
      ASSERT_EQ(w.Panels()->PrimitiveType(), type);
    }
  }
  SetLayerValue(layer, "Primitive", QStringLiteral("Circle"));
  SetLayerValue(layer, "ZoomXYSepa", QStringLiteral("1"));  // the Y zoom row takes input only then
  for (PanelKind k : {PanelKind::kLayout, PanelKind::kColors, PanelKind::kMask, PanelKind::kLighting})
    for (const PanelRow& row : EffectPanelRows(k))
      if (row.IsValue()) CheckRow(w, row, layer);

  // Nothing is written while the document is being restored.
  const int undoAt = UndoIndex(*doc);
  {
    const core::Document::RestoreScope restoring(*doc);
    TypeInto(w.Panels()->Control(QStringLiteral("Zoom1"))->Input(), QStringLiteral("55"));
  }
  EXPECT_EQ(doc->layers[1]->Zoom.v1, 100.0f);
  EXPECT_EQ(StepsSince(*doc, undoAt), 0);
}

// Fields that the panels do not show, and where they are edited instead.
bool EditedElsewhere(const core::LayerField& f) {
  static const std::set<QString> elsewhere = {
      QStringLiteral("Name"),             // the Rename dialog
      QStringLiteral("Visible"),          // the layer list's marks
      QStringLiteral("VisibleSolo"),      //
      QStringLiteral("PrimGridSize"),     // the shape editor's grid
      QStringLiteral("PrimGridVisible"),  //
      QStringLiteral("PrimGridEnable"),   //
      QStringLiteral("Enable"),           // computed, not edited
  };
  return elsewhere.count(QLatin1String(f.name)) != 0;
}

TEST(PanelRowsTest, EveryEditableFieldIsReachedByARowWithAKnownText) {
  std::set<const core::LayerField*> layerRows;
  std::set<const core::PrefsField*> prefsRows;
  LanguageTable language;
  for (const PanelRow* r : AllPanelRows()) {
    if (r->layerField) layerRows.insert(r->layerField);
    if (r->prefsField) prefsRows.insert(r->prefsField);
    // Every label is a Controls text the language table knows, or a text of its own.
    if (r->textId != 0) {
      EXPECT_FALSE(r->Label(language).isEmpty()) << r->textId;
    }
    if (r->kind == K::kColumns) {
      for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(language.ById(QStringLiteral("Controls"), r->textId + k).isEmpty());
    }
  }
  const core::LayerField* colour = core::FindLayerField(u"Color");
  for (const core::LayerField& f : core::LayerFields()) {
    if (EditedElsewhere(f)) continue;
    // The colour's three components are one row: the swatch that opens the picker.
    const bool component = f.paste == core::PasteGroup::kColour;
    EXPECT_TRUE(layerRows.count(component ? colour : &f)) << f.name;
  }
  for (const core::PrefsField& f : core::PrefsFields()) {
    if (!f.readOnly) {
      EXPECT_TRUE(prefsRows.count(&f)) << f.name;
    }
  }
}

// The primitive panel of each type against the list of what the type reads.
TEST_F(PanelsTest, EachTypeShowsExactlyTheParametersItReads) {
  const std::vector<std::pair<int, std::vector<const char*>>> reads = {
      {core::kPrimNone, {}},
      {core::kPrimImage, {"PrimFile", "Transparent", "AutoFit", "PrimAlign", "PrimFrames", "IntelliAlpha"}},
      {core::kPrimCircle, {"colour", "PrimAspect", "PrimWidth", "PrimSpecular", "PrimDiffuse"}},
      {core::kPrimCircleFill,
       {"colour", "PrimAspect", "PrimEmboss", "PrimEmbossDiffuse", "texture", "PrimSpecular", "PrimDiffuse"}},
      {core::kPrimMetalCircle,
       {"colour", "PrimAspect", "PrimAmbient", "PrimSpecWidth", "PrimSpecular", "PrimEmboss",
        "PrimEmbossDiffuse", "texture", "PrimDiffuse"}},
      {core::kPrimWaveCircle,
       {"colour", "PrimAspect", "PrimAngleStep", "PrimWidth", "texture", "PrimSpecular", "PrimDiffuse"}},
      {core::kPrimSphere,
       {"colour", "PrimAspect", "PrimAmbient", "PrimSpecWidth", "PrimSpecular", "PrimLightDir", "texture",
        "PrimDiffuse", "PrimEmboss", "PrimEmbossDiffuse"}},
      {core::kPrimRect, {"colour", "PrimAspect", "PrimRound", "PrimWidth", "PrimSpecular", "PrimDiffuse"}},
      {core::kPrimRectFill,
       {"colour", "PrimAspect", "PrimRound", "PrimEmboss", "PrimEmbossDiffuse", "texture", "PrimSpecular",
        "PrimDiffuse"}},
      {core::kPrimTriangle, {"colour", "PrimWidth", "PrimLength", "PrimSpecular", "texture", "PrimDiffuse"}},
      {core::kPrimLine, {"colour", "PrimWidth", "PrimLength", "PrimSpecular", "PrimDiffuse"}},
      {core::kPrimRadiateLine,
       {"colour", "PrimAspect", "PrimWidth", "PrimLength", "PrimSpecular", "PrimAngleStep", "PrimDiffuse"}},
      {core::kPrimHLines,
       {"colour", "PrimAspect", "PrimWidth", "PrimLength", "PrimSpecular", "PrimStep", "PrimDiffuse"}},
      {core::kPrimVLines,
       {"colour", "PrimAspect", "PrimWidth", "PrimLength", "PrimSpecular", "PrimStep", "PrimDiffuse"}},
      // Antialias, which Text reads too, is the Layout panel's.
      {core::kPrimText,
       {"colour", "PrimSize", "PrimBold", "PrimItalic", "PrimTextAlign", "PrimText", "PrimFont"}},
      {core::kPrimShape,
       {"colour", "texture", "PrimSpecular", "PrimWidth", "PrimFill", "PrimShape", "PrimDiffuse"}},
  };
  MainWindow& w = Start();
  for (const auto& [type, fields] : reads) {
    SCOPED_TRACE(core::PrimitiveName(type).toStdString());
    std::set<QString> want;
    for (const char* f : fields) {
      if (QLatin1String(f) == QLatin1String("colour")) {
        want.insert(QStringLiteral("Color"));
      } else if (QLatin1String(f) == QLatin1String("texture")) {
        want.insert({QStringLiteral("PrimTextureFile"), QStringLiteral("PrimTexture"),
                     QStringLiteral("PrimTexZoom")});
      } else {
        want.insert(QLatin1String(f));
      }
    }
    SetLayerValue(1, "Primitive", core::PrimitiveName(type));
    w.SelectEntry(1);
    std::set<QString> shown;
    for (PanelControl* c : w.Panels()->PrimitiveForm()->Controls())
      if (QLatin1String(c->Row().field) != QLatin1String("Primitive"))
        shown.insert(QLatin1String(c->Row().field));
    EXPECT_EQ(shown, want);
    // The labels on the panel.
    QStringList labels;
    for (QLabel* l : w.Panels()->PrimitiveForm()->findChildren<QLabel*>()) labels.append(l->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("Type:")));
    if (type == core::kPrimWaveCircle) {
      EXPECT_TRUE(labels.contains(QStringLiteral("Depth:")));
      EXPECT_FALSE(labels.contains(QStringLiteral("Width:")));
    }
    if (type == core::kPrimShape) {
      EXPECT_TRUE(labels.contains(QStringLiteral("Shape:")));
      QPushButton* edit =
          w.Panels()->Control(QStringLiteral("PrimShape"))->Field()->findChild<QPushButton*>();
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->text(), QStringLiteral("Edit"));
      QTest::mouseClick(edit, Qt::LeftButton);
      EXPECT_TRUE(w.Shapes()->isVisible());
      EXPECT_EQ(w.Shapes()->LayerNumber(), 1);
      w.Shapes()->hide();
    }
    if (type == core::kPrimImage) {
      QStringList buttons;
      for (QAbstractButton* b : w.Panels()->PrimitiveForm()->findChildren<QAbstractButton*>())
        buttons.append(b->text());
      for (const char* t : {"Use File's Alpha", "Opaque", "Use 1st Pixel Color", "Auto Fit to Rect",
                            "Vertical", "Horizontal", "Individual"})
        EXPECT_TRUE(buttons.contains(QLatin1String(t))) << t;
      for (const char* t : {"File:", "Intelligent Alpha", "Frames"})
        EXPECT_TRUE(labels.contains(QLatin1String(t))) << t;
    }
  }
  EXPECT_NE(w.Panels()->Effect(PanelKind::kLayout)->Form()->Control(QStringLiteral("Antialias")), nullptr);
  // The effect panels' headings and the texts with their leading blank.
  QStringList texts;
  for (QAbstractButton* b : w.Panels()->findChildren<QAbstractButton*>()) texts.append(b->text());
  for (const char* t :
       {"Layout", "Colors", "Mask", "Lighting", " Drop Shadow", " Inside Shadow", " Edge Highlight"})
    EXPECT_TRUE(texts.contains(QLatin1String(t))) << t;
  QStringList labels;
  for (QLabel* l : w.Panels()->findChildren<QLabel*>()) labels.append(l->text());
  for (const char* t : {" Specular", "From", "Animate", "To", "Layer Preview", "Hue(deg)", "Start(deg/%)"})
    EXPECT_TRUE(labels.contains(QLatin1String(t))) << t;
}

TEST_F(PanelsTest, EffectPanelsCollapseByTheirHeadingAndTheWindowKeepsTheState) {
  MainWindow& w = MakeShown();
  w.SelectEntry(1);
  EffectPanel* colors = w.Panels()->Effect(PanelKind::kColors);
  EXPECT_FALSE(colors->IsOpen());  // OpenColors defaults to 0, OpenLayout to 1
  EXPECT_TRUE(w.Panels()->IsOpen(PanelKind::kLayout));
  Click(colors->Heading());
  EXPECT_TRUE(colors->Form()->isVisible());
  Click(w.Panels()->Effect(PanelKind::kLayout)->Heading());
  const WindowLayout l = w.CurrentLayout();
  EXPECT_EQ(std::vector<int>({l.openLayout, l.openColors, l.openMask, l.openLighting}),
            std::vector<int>({0, 1, 0, 0}));
}

// "Set": the output size and the preview frame count into 1..1000, the render frame
// count to at least 1, oversampling into 0..2; the panel shows the limits.
TEST_F(PanelsTest, TheApplyActionBringsValuesIntoTheirLimits) {
  struct Case {
    const char* key;
    const char* field;  // the panel control
    int set;
    int shown;
  } cases[] = {
      {"Prefs.PreviewFrames", "PreviewFrames", 1000, 1000},
      {"Prefs.PreviewFrames", "PreviewFrames", 1001, 1000},
      {"Prefs.PreviewFrames", "PreviewFrames", 0, 1},
      {"Prefs.PreviewFrames", "PreviewFrames", 1, 1},
      {"Prefs.OutputSizeX", "OutputSizeX", 1001, 1000},
      {"Prefs.OutputSizeY", "OutputSizeY", 0, 1},
      {"Prefs.RenderFrames", "RenderFrames", -7, 1},
      {"Prefs.OverSampling", "OverSampling", 3, 2},
  };
  MainWindow& w = Start();
  w.SelectEntry(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.set));
    // As a plug-in or a document may leave it.
    ASSERT_TRUE(core::EditValue(*doc, QString::fromLatin1(c.key), QString::number(c.set)));
    doc->SetModified(false);
    const int undoAt = UndoIndex(*doc);
    QTest::mouseClick(w.Panels()->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(core::GetValue(*doc, QString::fromLatin1(c.key)), QString::number(c.shown));
    const bool clamped = c.set != c.shown;
    EXPECT_EQ(StepsSince(*doc, undoAt), clamped ? 1 : 0);
    EXPECT_TRUE(doc->modified);
    QWidget* in = w.Panels()->Control(QLatin1String(c.field))->Input();
    if (auto* spin = qobject_cast<QSpinBox*>(in)) {
      EXPECT_EQ(spin->value(), c.shown);
    } else {
      EXPECT_EQ(static_cast<QComboBox*>(in)->currentIndex(), c.shown);
    }
    EXPECT_EQ(w.Panels()->ApplyButton()->text(), QStringLiteral("Set"));
  }
  // The renderer works on the limited geometry.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto f = w.Strip()->Canvas()->Frame();
        return f && f->generation == doc->EditGeneration();
      },
      60000));
  EXPECT_EQ(w.Strip()->Canvas()->Frame()->frameWidth, 1000);
}

// After undo, redo, open and New the panels show the document again, the primitive
// panel chosen by the type, without writing anything back.
TEST_F(PanelsTest, PanelsReloadAfterUndoRedoOpenAndNew) {
  MainWindow& w = Start();
  SetLayerValue(1, "Primitive", QStringLiteral("Circle"));
  w.SelectEntry(1);
  auto* type = static_cast<QComboBox*>(w.Panels()->Control(QStringLiteral("Primitive"))->Input());
  type->setFocus();
  // The last type of the list, Shape, in one step.
  const int shape = core::kPrimShape;
  QTest::keyClick(type, Qt::Key_End);
  EXPECT_EQ(doc->layers[0]->Primitive, shape);
  EXPECT_EQ(w.Panels()->PrimitiveType(), shape);
  EXPECT_NE(w.Panels()->Control(QStringLiteral("PrimShape")), nullptr);
  EXPECT_EQ(w.Panels()->Control(QStringLiteral("PrimAspect")), nullptr);

  auto zoom = [&] {
    return static_cast<QDoubleSpinBox*>(w.Panels()->Control(QStringLiteral("Zoom1"))->Input());
  };
  TypeInto(zoom(), QStringLiteral("150"));
  EXPECT_EQ(doc->layers[0]->Zoom.v1, 150.0f);
  const int undoAt = UndoIndex(*doc);
  w.RunCommand(kCmdUndo);
  EXPECT_EQ(zoom()->value(), 100.0);
  w.RunCommand(kCmdUndo);
  EXPECT_EQ(w.Panels()->PrimitiveType(), core::kPrimCircle);
  EXPECT_NE(w.Panels()->Control(QStringLiteral("PrimAspect")), nullptr);
  w.RunCommand(kCmdRedo);
  w.RunCommand(kCmdRedo);
  EXPECT_EQ(w.Panels()->PrimitiveType(), shape);
  EXPECT_EQ(zoom()->value(), 150.0);
  // Reloading wrote nothing: the ring is where the redo left it.
  EXPECT_EQ(UndoIndex(*doc), undoAt);
  EXPECT_FALSE(doc->Undo().CanRedo());

  w.OpenFile(SourcePath("examples/metal_dial.pvrl"));
  EXPECT_EQ(w.Panels()->Entry(), doc->currentLayer);
  w.SelectEntry(2);
  EXPECT_EQ(w.Panels()->PrimitiveType(), core::kPrimMetalCircle);
  EXPECT_EQ(zoom()->value(), 72.0);
  EXPECT_EQ(static_cast<QSpinBox*>(w.Panels()->Control(QStringLiteral("PrimSpecular"))->Input())->value(),
            70);
  EXPECT_FALSE(doc->modified);
  w.RunCommand(kCmdNew);
  w.SelectEntry(1);
  EXPECT_EQ(w.Panels()->PrimitiveType(), core::kPrimNone);
  EXPECT_EQ(zoom()->value(), 100.0);
  EXPECT_FALSE(doc->modified);

  // Paste Primitive rebuilds the panel for the pasted type.
  SetLayerValue(2, "Primitive", QStringLiteral("Sphere"));
  w.SelectEntry(2);
  w.RunCommand(kCmdCopyLayer);
  w.SelectEntry(1);
  w.RunCommand(kCmdPastePrimitive);
  EXPECT_EQ(w.Panels()->PrimitiveType(), core::kPrimSphere);
  EXPECT_NE(w.Panels()->Control(QStringLiteral("PrimLightDir")), nullptr);
}

TEST_F(PanelsTest, TheColourSwatchOpensThePickerWhichFollowsTheSelection) {
  MainWindow& w = Start();
  SetLayerValue(1, "Primitive", QStringLiteral("Circle"));
  SetLayerValue(2, "Primitive", QStringLiteral("Circle"));
  SetLayerValue(2, "Color", QStringLiteral("255"));  // blue
  w.SelectEntry(1);
  QTest::mouseClick(w.Panels()->Control(QStringLiteral("Color"))->Input(), Qt::LeftButton);
  ASSERT_TRUE(w.Picker()->isVisible());
  EXPECT_EQ(w.Picker()->Target(), tool_windows::ColourTarget::LayerColour(1));
  EXPECT_EQ(w.Picker()->Colour(), 0xFF0000u);
  w.SelectEntry(2);
  EXPECT_EQ(w.Picker()->Target(), tool_windows::ColourTarget::LayerColour(2));
  EXPECT_EQ(w.Picker()->Colour(), 0x0000FFu);
  // The document entry's swatch opens it on the background colour.
  w.SelectEntry(0);
  QTest::mouseClick(w.Panels()->Control(QStringLiteral("BkColor"))->Input(), Qt::LeftButton);
  EXPECT_EQ(w.Picker()->Target(), tool_windows::ColourTarget::Background());
  EXPECT_EQ(w.Picker()->Colour(), 0xFFFFFFu);
}

TEST_F(PanelsTest, CtrlZInAFieldUndoesTheDesign) {
  MainWindow& w = Start();
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  SetLayerValue(1, "Primitive", QStringLiteral("Circle"));
  w.SelectEntry(1);
  QWidget* zoom = w.Panels()->Control(QStringLiteral("Zoom1"))->Input();
  TypeInto(zoom, QStringLiteral("120"));
  ASSERT_EQ(doc->layers[0]->Zoom.v1, 120.0f);
  ASSERT_TRUE(zoom->hasFocus() || QApplication::focusWidget() == zoom ||
              zoom->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->layers[0]->Zoom.v1, 100.0f);
  EXPECT_EQ(static_cast<QDoubleSpinBox*>(w.Panels()->Control(QStringLiteral("Zoom1"))->Input())->value(),
            100.0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(doc->layers[0]->Zoom.v1, 120.0f);
}

TEST_F(PanelsTest, PastedLineBreaksReachTheDesignAsBlanks) {
  MainWindow& w = Start();
  SetLayerValue(1, "Primitive", QStringLiteral("Text"));
  w.SelectEntry(1);
  const QString pasted = QStringLiteral("Line1\nZoom1=5\r\n[Layer9]\tName=x");
  const QString cleaned = QStringLiteral("Line1 Zoom1=5 [Layer9] Name=x");
  for (const char* name : {"PrimText", "PrimFont"}) {
    SCOPED_TRACE(name);
    QWidget* in = w.Panels()->Control(QString::fromLatin1(name))->Input();
    auto* edit = qobject_cast<QLineEdit*>(in);
    if (edit == nullptr) edit = static_cast<QComboBox*>(in)->lineEdit();
    QApplication::clipboard()->setText(pasted);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    const core::LayerField* f = core::FindLayerField(QString::fromLatin1(name));
    EXPECT_EQ(*core::BindField(*doc, 1, *f)->field.text, cleaned);
    EXPECT_EQ(edit->text(), cleaned);
  }
  EXPECT_EQ(doc->layers[0]->Zoom.v1, 100.0f);
}

// Long labels (German ones) never push a row past the panel area: it takes the width
// the rows need, for every primitive's panel and every open effect panel, and never
// scrolls sideways.
TEST_F(PanelsTest, LongLabelsWidenThePanelAreaInsteadOfCuttingRows) {
  ASSERT_TRUE(context.language.Load(SourcePath("tests/app/data/Language/1031.txt")));
  MainWindow& w = Start();
  PanelArea* area = w.Panels();
  auto check = [&] {
    // The new width reaches the splitter and the window through posted layout requests.
    const QWidget* content = area->widget();
    EXPECT_TRUE(WaitUntil([&] { return content->minimumSizeHint().width() <= area->viewport()->width(); }, 2000))
        << content->minimumSizeHint().width() << " > " << area->viewport()->width();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    for (QLabel* label : content->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(content) || label->text().isEmpty()) continue;
      const QRect r(label->mapTo(area->viewport(), QPoint(0, 0)), label->size());
      EXPECT_LE(r.right(), area->viewport()->width()) << label->text().toStdString();
      EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
    }
  };
  w.SelectEntry(0);
  check();
  for (int type = 0; type < core::kPrimitiveCount; ++type) {
    SCOPED_TRACE(core::PrimitiveName(type).toStdString());
    SetLayerValue(1, "Primitive", core::PrimitiveName(type));
    w.SelectEntry(1);
    check();
  }
}

TEST(OffsetDragTest, MovementInPercentOfTheFrameAsTheStripShowsIt) {
  struct Case {
    QPoint moved;
    int zoom;
    bool toOnly;
    LayerOffsets want;
  } cases[] = {
      // A 40 x 20 frame at 1/1: 40 pixels across are 100 percent; up is positive.
      {{40, 0}, 8, false, {110, 5, 120, 5}},     {{0, -10}, 8, false, {10, 55, 20, 55}},
      {{20, 10}, 16, false, {35, -20, 45, -20}},  // zoomed in twice: half the percent per pixel
      {{-40, 0}, 8, true, {10, 5, -80, 5}},       // Ctrl: only the last values
      {{5, 5}, 0, false, {10, 5, 20, 5}},         // no zoom: nothing moves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moved.x() * 1000 + c.moved.y());
    EXPECT_EQ(DraggedOffsets({10, 5, 20, 5}, c.moved, 40, 20, c.zoom, c.toOnly), c.want);
  }
}

// With XY Separate off the Y zoom row is drawn with X's values and cannot be edited; a
// texture reads the same before and after a save (the saved design carries it).
TEST_F(PanelsTest, TheYZoomRowFollowsXAndATextureKeepsItsName) {
  MainWindow& w = Start();
  w.SelectEntry(1);
  SetLayerValue(1, "Zoom1", QStringLiteral("70"));
  auto y1 = [&] {
    return qobject_cast<QDoubleSpinBox*>(w.Panels()->Control(QStringLiteral("ZoomY1"))->Input());
  };
  EXPECT_FALSE(y1()->isEnabled());
  EXPECT_EQ(y1()->value(), 70.0);
  SetLayerValue(1, "ZoomXYSepa", QStringLiteral("1"));
  EXPECT_TRUE(y1()->isEnabled());
  EXPECT_EQ(y1()->value(), 100.0);

  SetLayerValue(1, "Primitive", QStringLiteral("MetalCircle"));
  int carbon = -1;
  for (int i = 0; i < static_cast<int>(doc->textures->size()); ++i)
    if ((*doc->textures)[static_cast<size_t>(i)]->Name == QLatin1String("Carbon")) carbon = i;
  ASSERT_GE(carbon, 0);
  SetLayerValue(1, "PrimTextureFile", QString::number(carbon));
  auto shown = [&] {
    return qobject_cast<QComboBox*>(w.Panels()->Control(QStringLiteral("PrimTextureFile"))->Input())
        ->currentText();
  };
  EXPECT_EQ(shown(), QStringLiteral("Carbon"));
  const QString path = Scratch(QStringLiteral("carbon.pvrl"));
  w.SaveFile(path);
  w.OpenFile(path);
  w.SelectEntry(1);
  EXPECT_EQ(doc->layers[0]->TextureIndex, -1);  // the texture travels in the design
  EXPECT_EQ(shown(), QStringLiteral("Carbon"));
}

TEST_F(PanelsTest, TheDragHandleMovesTheOffsetAsOneUndoStep) {
  MainWindow& w = Start();
  SetLayerValue(1, "Primitive", QStringLiteral("Circle"));
  w.SelectEntry(1);
  DragHandle* handle = w.Panels()->Effect(PanelKind::kLayout)->Form()->Handle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->toolTip(), QStringLiteral("Drag:Move / Ctrl+Drag:Animate"));
  auto drag = [&](QPoint by, Qt::KeyboardModifiers mods) {
    const QPoint at = handle->rect().center();
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
      QMouseEvent e(type, QPointF(local), QPointF(handle->mapToGlobal(local)), button, buttons, mods);
      QApplication::sendEvent(handle, &e);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= 4; ++k) send(QEvent::MouseMove, at + by * k / 4, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + by, Qt::LeftButton, Qt::NoButton);
  };
  // The default design's frame is 32 x 32 at zoom 8: 16 pixels are 50 percent.
  int undoAt = UndoIndex(*doc);
  drag(QPoint(16, -8), Qt::NoModifier);
  const core::Layer& l = *doc->layers[0];
  EXPECT_EQ(std::vector<float>({l.LayerOffsetX.v1, l.LayerOffsetY.v1, l.LayerOffsetX.v2, l.LayerOffsetY.v2}),
            std::vector<float>({50, 25, 50, 25}));
  EXPECT_EQ(StepsSince(*doc, undoAt), 1);
  undoAt = UndoIndex(*doc);
  drag(QPoint(-32, 0), Qt::ControlModifier);
  EXPECT_EQ(std::vector<float>({l.LayerOffsetX.v1, l.LayerOffsetX.v2}), std::vector<float>({50, -50}));
  EXPECT_EQ(l.LayerOffsetX.animate, 1);
  EXPECT_EQ(StepsSince(*doc, undoAt), 1);
  // The panel follows.
  EXPECT_EQ(
      static_cast<QDoubleSpinBox*>(w.Panels()->Control(QStringLiteral("LayerOffsetX2"))->Input())->value(),
      -50.0);
  w.RunCommand(kCmdUndo);
  w.RunCommand(kCmdUndo);
  EXPECT_EQ(l.LayerOffsetX.v1, 0.0f);
}

// The preview is drawn after each edit of the layer, from a copy: its primitive only when
// the primitive changed.
TEST_F(PanelsTest, TheLayerPreviewFollowsTheLayersEdits) {
  MainWindow& w = Start();
  SetLayerValue(1, "Primitive", QStringLiteral("RectFill"));
  w.SelectEntry(1);
  PanelArea* panels = w.Panels();
  QCoreApplication::processEvents();
  ASSERT_FALSE(panels->Preview()->From()->Picture().isNull());
  const QImage from = panels->Preview()->From()->Picture();
  const QImage to = panels->Preview()->To()->Picture();
  EXPECT_EQ(from, to);  // nothing animated
  const int primitives = panels->PreviewPrimitiveDrawings();
  // Zoom "To" halved: the To pane changes, From stays; the primitive is kept.
  TypeInto(panels->Control(QStringLiteral("Zoom2"))->Input(), QStringLiteral("50"));
  Click(panels->Control(QStringLiteral("AnimateZoom"))->Input());
  ASSERT_TRUE(WaitUntil([&] { return panels->Preview()->To()->Picture() != to; }));
  EXPECT_EQ(panels->Preview()->From()->Picture(), from);
  EXPECT_EQ(panels->PreviewPrimitiveDrawings(), primitives);
  // A primitive parameter draws the primitive again.
  TypeInto(panels->Control(QStringLiteral("PrimRound"))->Input(), QStringLiteral("40"));
  ASSERT_TRUE(WaitUntil([&] { return panels->Preview()->From()->Picture() != from; }));
  EXPECT_EQ(panels->PreviewPrimitiveDrawings(), primitives + 1);
}

// An edit in a panel while a long render pass runs stops that pass at its next work item
// and returns; it does not wait for the pass to finish. Counted in passes: the running
// pass ends stopped, and no pass finishes in the meantime.
TEST_F(PanelsTest, AnEditDuringALongPassReturnsAfterTheAbort) {
  MainWindow& w = Start();
  // Many frames, each with a costly edge highlight, all different (the angle turns).
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.PreviewFrames", u"1000"));
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.OutputSizeX", u"48"));
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.OutputSizeY", u"48"));
  for (int layer = 1; layer <= 3; ++layer) {
    SetLayerValue(layer, "Primitive", QStringLiteral("RectFill"));
    SetLayerValue(layer, "LightDirEEn", QStringLiteral("1"));
    SetLayerValue(layer, "HilightOffset1", QStringLiteral("100"));
    SetLayerValue(layer, "HilightDensity1", QStringLiteral("80"));
    SetLayerValue(layer, "AnimateAngle", QStringLiteral("1"));
    SetLayerValue(layer, "Angle2", QStringLiteral("360"));
  }
  w.RerenderAll(true);
  w.SelectEntry(1);
  render::RenderThread& thread = w.Renderer().Thread();
  auto finished = [&] { return thread.PassCount() - thread.StoppedPassCount() - thread.FailedPassCount(); };
  // A pass is under way once the render thread holds the document lock.
  ASSERT_TRUE(WaitUntil([&] {
    if (!doc->Lock().try_lock()) return true;
    doc->Lock().unlock();
    return false;
  }));
  const uint64_t finishedBefore = finished();
  const uint64_t stoppedBefore = thread.StoppedPassCount();
  // Counted before the edit (the selection's preview drawn first): the edit's preview may
  // be drawn while the stop is awaited.
  QCoreApplication::processEvents();
  const int drawings = w.Panels()->PreviewDrawings();
  TypeInto(w.Panels()->Control(QStringLiteral("Zoom1"))->Input(), QStringLiteral("90"));
  EXPECT_EQ(doc->layers[0]->Zoom.v1, 90.0f);
  ASSERT_TRUE(WaitUntil([&] { return thread.StoppedPassCount() > stoppedBefore; }));
  // The preview too is drawn without waiting for the pass that started after the edit.
  ASSERT_TRUE(WaitUntil([&] { return w.Panels()->PreviewDrawings() > drawings; }));
  EXPECT_EQ(finished(), finishedBefore);
}

}  // namespace
}  // namespace app
