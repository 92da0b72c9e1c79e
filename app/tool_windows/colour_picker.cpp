#include "app/tool_windows/colour_picker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/tool_windows/colour_controls.h"
#include "app/tool_windows/file_chooser.h"
#include "app/tool_windows/screen_sampler.h"
#include "core/document.h"
#include "storage/palette_file.h"

namespace tool_windows {

namespace {

constexpr char kFieldNames[6] = {'H', 'L', 'S', 'R', 'G', 'B'};
constexpr int kCellColumns = 8;

}  // namespace

ColourPicker::ColourPicker(core::Document& doc, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_doc(doc),
      m_chooser(&SystemFileChooser()),
      m_sampler(&SystemScreenSampler()) {
  setWindowTitle(QStringLiteral("Color"));
  m_changes = m_doc.Changes().Subscribe([this](const core::Change& c) { OnChange(c); });

  m_map = new HueSaturationMap(this);
  m_bar = new LightnessBar(this);
  auto* top = new QHBoxLayout;
  top->addWidget(m_map, 1);
  top->addWidget(m_bar);

  auto* fields = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    auto* box = new QSpinBox(this);
    box->setRange(0, i < 3 ? 240 : 255);
    box->setKeyboardTracking(false);  // a value counts when it is committed, not per keystroke
    box->setObjectName(QString(QChar(kFieldNames[i])));
    m_fields[static_cast<size_t>(i)] = box;
    auto* label = new QLabel(QString(QChar(kFieldNames[i])), this);
    label->setBuddy(box);
    fields->addWidget(label, i % 3, (i / 3) * 2);
    fields->addWidget(box, i % 3, (i / 3) * 2 + 1);
    const char which = kFieldNames[i];
    connect(box, qOverload<int>(&QSpinBox::valueChanged), this,
            [this, which](int v) { OnFieldChanged(which, v); });
  }

  m_swatch = new ColourSwatch(this);
  m_dropper = new Eyedropper(this);
  auto* swatchRow = new QHBoxLayout;
  swatchRow->addWidget(m_swatch, 1);
  swatchRow->addWidget(m_dropper);

  auto* cells = new QGridLayout;
  cells->setSpacing(2);
  for (int i = 0; i < core::kPaletteSize; ++i) {
    auto* cell = new PaletteCell(i, this);
    m_cells[static_cast<size_t>(i)] = cell;
    cells->addWidget(cell, i / kCellColumns, i % kCellColumns);
    connect(cell, &PaletteCell::clicked, this, [this](int index) {
      BeginGesture();
      SetFromRgb(core::FromPickerWord(core::SwapRegister(static_cast<uint32_t>(m_doc.palette.Col[index]))));
      Report();
      EndGesture();
    });
    connect(cell, &PaletteCell::menuRequested, this, &ColourPicker::OnCellMenu);
  }

  m_save = new QPushButton(QStringLiteral("Save"), this);
  m_load = new QPushButton(QStringLiteral("Load"), this);
  connect(m_save, &QPushButton::clicked, this, [this] { SavePalette(); });
  connect(m_load, &QPushButton::clicked, this, [this] { LoadPalette(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_save);
  buttons->addWidget(m_load);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(fields);
  layout->addLayout(swatchRow);
  layout->addLayout(cells);
  layout->addLayout(buttons);

  connect(m_map, &HueSaturationMap::pressed, this, &ColourPicker::BeginGesture);
  connect(m_map, &HueSaturationMap::released, this, &ColourPicker::EndGesture);
  connect(m_map, &HueSaturationMap::picked, this, [this](int h, int s) {
    const uint32_t before = Colour();
    SetFromHls({h, m_hls.l, s});
    if (Colour() != before) Report();
  });
  connect(m_bar, &LightnessBar::pressed, this, &ColourPicker::BeginGesture);
  connect(m_bar, &LightnessBar::released, this, &ColourPicker::EndGesture);
  connect(m_bar, &LightnessBar::picked, this, [this](int l) {
    const uint32_t before = Colour();
    SetFromHls({m_hls.h, l, m_hls.s});
    if (Colour() != before) Report();
  });
  connect(m_dropper, &Eyedropper::pressed, this, &ColourPicker::BeginGesture);
  connect(m_dropper, &Eyedropper::tick, this, [this](const QPoint& global) {
    if (const auto rgb = m_sampler->Sample(global)) SetFromRgb(core::FromPickerWord(*rgb));
  });
  connect(m_dropper, &Eyedropper::released, this, [this] {
    Report();
    EndGesture();
  });

  SetScreenSampler(m_sampler);
  ReloadPalette();
  SetFromRgb({});
}

ColourPicker::~ColourPicker() = default;

QSpinBox* ColourPicker::Field(char which) const {
  for (int i = 0; i < 6; ++i)
    if (kFieldNames[i] == which) return m_fields[static_cast<size_t>(i)];
  return nullptr;
}

void ColourPicker::Open(const ColourTarget& target) {
  Open(target, target.Read(m_doc).value_or(Colour()));
}

void ColourPicker::Open(const ColourTarget& target, uint32_t rgb) {
  m_gesture.reset();  // a gesture never spans two targets
  m_target = target;
  if (rgb != Colour()) SetFromRgb(core::FromPickerWord(rgb));
  m_place.BeforeShow(*this, parentWidget());
  show();
  raise();
  activateWindow();
}

void ColourPicker::Reload() {
  const auto rgb = m_target.Read(m_doc);
  // Equal colours keep the H, L and S as they were typed (a grey has many).
  if (rgb && *rgb != Colour()) SetFromRgb(core::FromPickerWord(*rgb));
}

void ColourPicker::PlaceAt(const QPoint& topLeft) {
  m_place.Restore(topLeft);
  m_place.BeforeShow(*this, parentWidget());
}

void ColourPicker::SetFileChooser(FileChooser* chooser) {
  m_chooser = chooser ? chooser : &SystemFileChooser();
}

void ColourPicker::SetScreenSampler(ScreenSampler* sampler) {
  m_sampler = sampler ? sampler : &SystemScreenSampler();
  const bool readable = m_sampler->Available();
  m_dropper->setEnabled(readable);
  m_dropper->setToolTip(readable
                            ? QStringLiteral("Hold the button down and point at any colour on the screen")
                            : ScreenUnreadableText());
}

void ColourPicker::RegisterColour(int cell) {
  if (cell < 0 || cell >= core::kPaletteSize) return;
  m_doc.palette.Col[static_cast<size_t>(cell)] = static_cast<int32_t>(core::SwapRegister(Colour()));
  m_cells[static_cast<size_t>(cell)]->SetRegister(m_doc.palette.Col[static_cast<size_t>(cell)]);
}

bool ColourPicker::SavePalette() {
  const QString path = m_chooser->SavePath(this, PaletteDialogSpec(m_paletteFolder));
  if (path.isEmpty()) return false;
  return storage::SavePaletteFile(path, m_doc.palette, &m_doc.GetPrompt());
}

bool ColourPicker::LoadPalette() {
  const QString path = m_chooser->OpenPath(this, PaletteDialogSpec(m_paletteFolder));
  if (path.isEmpty() || !storage::LoadPaletteFile(path, m_doc.palette)) return false;
  ReloadPalette();
  return true;
}

void ColourPicker::ReloadPalette() {
  for (int i = 0; i < core::kPaletteSize; ++i)
    m_cells[static_cast<size_t>(i)]->SetRegister(m_doc.palette.Col[static_cast<size_t>(i)]);
}

void ColourPicker::SetFromHls(const core::Hls& c) {
  m_hls = c;
  m_rgb = core::HlsToRgb(c);
  ShowControls();
}

void ColourPicker::SetFromRgb(const core::Rgb& c) {
  m_rgb = c;
  m_hls = core::RgbToHls(c);
  ShowControls();
}

void ColourPicker::ShowControls() {
  m_showing = true;
  const int values[6] = {m_hls.h, m_hls.l, m_hls.s, m_rgb.r, m_rgb.g, m_rgb.b};
  for (int i = 0; i < 6; ++i) m_fields[static_cast<size_t>(i)]->setValue(values[i]);
  m_showing = false;
  m_map->SetHueSaturation(m_hls.h, m_hls.s);
  m_bar->SetColour(m_hls);
  m_swatch->SetColour(m_rgb);
}

void ColourPicker::OnFieldChanged(char which, int value) {
  if (m_showing) return;
  core::Hls hls = m_hls;
  core::Rgb rgb = m_rgb;
  switch (which) {
    case 'H':
      hls.h = value;
      break;
    case 'L':
      hls.l = value;
      break;
    case 'S':
      hls.s = value;
      break;
    case 'R':
      rgb.r = value;
      break;
    case 'G':
      rgb.g = value;
      break;
    case 'B':
      rgb.b = value;
      break;
  }
  BeginGesture();
  if (which == 'H' || which == 'L' || which == 'S')
    SetFromHls(hls);
  else
    SetFromRgb(rgb);
  Report();
  EndGesture();
}

void ColourPicker::OnCellMenu(int cell, const QPoint& global) {
  // A popup rather than exec(): the window stays responsive and tests can reach the menu.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(QStringLiteral("Register Color"), this, [this, cell] { RegisterColour(cell); });
  menu->popup(global);
}

void ColourPicker::Report() {
  m_target.Write(m_doc, Colour());
  emit colourChanged(Colour());
}

void ColourPicker::BeginGesture() {
  if (!m_gesture) m_gesture.emplace(m_doc);
}

void ColourPicker::EndGesture() {
  if (!m_gesture) return;
  m_gesture.reset();
  emit gestureFinished(Colour());
}

void ColourPicker::OnChange(const core::Change& change) {
  if (!isVisible()) return;
  using K = core::ChangeKind;
  switch (change.kind) {
    case K::kSelection: {
      const int current = m_doc.currentLayer;
      if (m_target.kind == ColourTarget::Kind::kLayerColour && current > 0 && m_target.layerNumber != current)
        Open(ColourTarget::LayerColour(current));
      break;
    }
    case K::kLayer:
    case K::kLayerArray:
    case K::kPrefs:
      Reload();
      break;
    default:
      break;
  }
}

void ColourPicker::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tool_windows
