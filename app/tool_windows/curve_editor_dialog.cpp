#include "app/tool_windows/curve_editor_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "app/tool_windows/curve_graph_view.h"
#include "core/document.h"
#include "core/edit_operations.h"

namespace tool_windows {

namespace {

QLabel* Caption(const QString& text, QWidget* parent, Qt::Alignment align = Qt::AlignCenter) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(align);
  return label;
}

}  // namespace

CurveEditorDialog::CurveEditorDialog(core::Document& doc, int curve, QWidget* parent)
    : QDialog(parent),
      m_doc(doc),
      m_curve(std::clamp(curve, 1, core::kCurveCount - 1)),
      m_working(doc.curves[m_curve]),
      m_startStepReso(doc.curves[m_curve].StepReso) {
  m_scope.emplace(doc);
  setWindowTitle(QStringLiteral("Animation Curve"));

  m_graph = new CurveGraphView(m_working, this);
  auto* levelAxis = new QVBoxLayout;
  levelAxis->addWidget(Caption(QStringLiteral("To"), this, Qt::AlignRight | Qt::AlignTop));
  levelAxis->addStretch();
  levelAxis->addWidget(Caption(QStringLiteral("Level"), this, Qt::AlignRight | Qt::AlignVCenter));
  levelAxis->addStretch();
  levelAxis->addWidget(Caption(QStringLiteral("From"), this, Qt::AlignRight | Qt::AlignBottom));
  auto* timeAxis = new QHBoxLayout;
  timeAxis->addWidget(Caption(QStringLiteral("From"), this, Qt::AlignLeft));
  timeAxis->addStretch();
  timeAxis->addWidget(Caption(QStringLiteral("Frames"), this));
  timeAxis->addStretch();
  timeAxis->addWidget(Caption(QStringLiteral("To"), this, Qt::AlignRight));

  auto* graphGrid = new QGridLayout;
  graphGrid->addLayout(levelAxis, 0, 0);
  graphGrid->addWidget(m_graph, 0, 1);
  graphGrid->addLayout(timeAxis, 1, 1);

  // Readouts: L0, then T1/L1 .. T4/L4 in columns, then L5.
  auto* readouts = new QGridLayout;
  auto value = [this] {
    auto* label = new QLabel(this);
    label->setMinimumWidth(28);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
  };
  readouts->addWidget(Caption(QStringLiteral("L0"), this), 1, 0);
  m_l[0] = value();
  readouts->addWidget(m_l[0], 1, 1);
  for (int k = 1; k <= 4; ++k) {
    readouts->addWidget(Caption(QStringLiteral("T%1").arg(k), this), 0, 2 * k);
    readouts->addWidget(Caption(QStringLiteral("L%1").arg(k), this), 1, 2 * k);
    m_t[static_cast<size_t>(k)] = value();
    m_l[static_cast<size_t>(k)] = value();
    readouts->addWidget(m_t[static_cast<size_t>(k)], 0, 2 * k + 1);
    readouts->addWidget(m_l[static_cast<size_t>(k)], 1, 2 * k + 1);
  }
  readouts->addWidget(Caption(QStringLiteral("L5"), this), 1, 10);
  m_l[5] = value();
  readouts->addWidget(m_l[5], 1, 11);

  m_stepReso = new QSpinBox(this);
  m_stepReso->setRange(0, 200);
  m_stepReso->setValue(m_startStepReso);
  auto* stepRow = new QHBoxLayout;
  auto* stepLabel = Caption(QStringLiteral("StepReso:"), this, Qt::AlignRight | Qt::AlignVCenter);
  stepLabel->setBuddy(m_stepReso);
  stepRow->addWidget(stepLabel);
  stepRow->addWidget(m_stepReso);
  stepRow->addStretch();

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &CurveEditorDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CurveEditorDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(graphGrid, 1);
  layout->addLayout(readouts);
  layout->addLayout(stepRow);
  layout->addWidget(buttons);

  connect(m_graph, &CurveGraphView::pointsChanged, this, &CurveEditorDialog::ShowReadouts);
  connect(m_stepReso, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
    core::SetCurveStepReso(m_doc, m_curve, v);
    m_working.StepReso = m_doc.curves[m_curve].StepReso;
    m_graph->update();
  });
  ShowReadouts();
}

CurveEditorDialog::~CurveEditorDialog() {
  // Destroyed without OK or Cancel: as Cancel.
  if (m_scope) RestoreStepReso();
}

QString CurveEditorDialog::Readout(const QString& name) const {
  if (name.size() != 2 || (name[0] != u'T' && name[0] != u'L')) return {};
  const int k = name[1].digitValue();
  if (k < 0 || k > 5) return {};
  const QLabel* label = (name[0] == u'T' ? m_t : m_l)[static_cast<size_t>(k)];
  return label ? label->text() : QString();
}

void CurveEditorDialog::ShowReadouts() {
  for (int k = 0; k < 6; ++k) {
    const bool used = k == 0 || k == 5 || m_working.T[k] >= 0;
    if (QLabel* t = m_t[static_cast<size_t>(k)])
      t->setText(used ? QString::number(m_working.T[k]) : QString());
    m_l[static_cast<size_t>(k)]->setText(used ? QString::number(m_working.L[k]) : QString());
  }
}

void CurveEditorDialog::accept() {
  if (m_scope) {
    const core::AnimCurve& stored = m_doc.curves[m_curve];
    if (!std::equal(std::begin(stored.T), std::end(stored.T), std::begin(m_working.T)) ||
        !std::equal(std::begin(stored.L), std::end(stored.L), std::begin(m_working.L)))
      core::SetCurvePoints(m_doc, m_curve, m_working);
    m_scope.reset();
  }
  QDialog::accept();
}

void CurveEditorDialog::reject() {
  if (m_scope) RestoreStepReso();
  QDialog::reject();
}

void CurveEditorDialog::RestoreStepReso() {
  core::SetCurveStepReso(m_doc, m_curve, m_startStepReso);
  m_scope.reset();
}

bool EditCurve(core::Document& doc, int curve, QWidget* parent, RememberedPlace* place) {
  if (curve < 1 || curve >= core::kCurveCount) return false;
  CurveEditorDialog dialog(doc, curve, parent);
  if (place != nullptr) {
    // A new dialog each time: it goes where the last one was left.
    place->BeforeShow(dialog, parent);
  }
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (place != nullptr) place->Restore(dialog.geometry().topLeft());
  return accepted;
}

}  // namespace tool_windows
