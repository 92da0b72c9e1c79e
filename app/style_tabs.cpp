#include "app/style_tabs.h"

#include <QMenu>
#include <QMouseEvent>

#include "app/dialogs.h"
#include "core/document.h"
#include "core/style_operations.h"

namespace app {

StyleTabs::StyleTabs(core::Document& doc, Dialogs& dialogs, QWidget* parent)
    : QTabBar(parent), m_doc(doc), m_dialogs(dialogs) {
  setObjectName(QStringLiteral("StyleTabs"));
  setExpanding(false);
  setUsesScrollButtons(true);
  setDrawBase(false);
  setFocusPolicy(Qt::NoFocus);
  Refresh();
  m_changes = m_doc.Changes().Subscribe([this](const core::Change& c) {
    if (c.kind == core::ChangeKind::kStyles) Refresh();
  });
}

void StyleTabs::Refresh() {
  const core::StyleSet& set = m_doc.prefs.styles;
  const int styles = std::clamp<int>(set.Styles, 1, core::kMaxStyles);
  while (count() > styles + 1) removeTab(count() - 1);
  while (count() < styles + 1) addTab(QString());
  for (int s = 0; s < styles; ++s) setTabText(s, core::StyleTabLabel(m_doc, s));
  setTabText(styles, QStringLiteral(" + "));
  setCurrentIndex(set.Current());
}

void StyleTabs::Clicked(int index) {
  if (index < 0) return;
  if (index >= std::clamp<int>(m_doc.prefs.styles.Styles, 1, core::kMaxStyles)) {
    core::AddStyle(m_doc);
  } else {
    core::SelectStyle(m_doc, index);
  }
  Refresh();
}

void StyleTabs::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    const int tab = tabAt(event->position().toPoint());
    if (tab >= 0 && tab < m_doc.prefs.styles.Styles) OpenMenu(tab, event->globalPosition().toPoint());
    event->accept();
    return;
  }
  const int tab = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
  QTabBar::mousePressEvent(event);
  // After the tab bar moved its current tab itself.
  Clicked(tab);
}

void StyleTabs::OpenMenu(int style, const QPoint& global) {
  core::SelectStyle(m_doc, style);
  Refresh();
  if (m_menu == nullptr) m_menu = new QMenu(this);
  m_menu->clear();
  if (m_doc.prefs.styles.Styles >= 2)
    m_menu->addAction(QStringLiteral("Delete"), this, [this] { core::DeleteStyle(m_doc); });
  m_menu->addAction(QStringLiteral("Duplicate"), this, [this] { core::DuplicateStyle(m_doc); });
  m_menu->addAction(QStringLiteral("Rename"), this, &StyleTabs::Rename);
  m_menu->addAction(QStringLiteral("MoveForward"), this, [this] { core::MoveStyleForward(m_doc); });
  m_menu->addAction(QStringLiteral("MoveBackward"), this, [this] { core::MoveStyleBackward(m_doc); });
  m_menu->popup(global);
}

void StyleTabs::Rename() {
  const core::StyleSet& set = m_doc.prefs.styles;
  const std::optional<QString> name = m_dialogs.StyleName(this, set.names[set.Current()]);
  if (name) core::RenameStyle(m_doc, *name);
}

}  // namespace app
