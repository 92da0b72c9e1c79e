#pragma once
// Where the parameter panels of the selected entry go: the preferences panel for entry 0,
// the primitive and effect panels of a layer otherwise. Until those panels exist it shows
// the entry's heading only.
#include <QWidget>

class QLabel;

namespace core {
class Document;
}

namespace app {

class LanguageTable;

class PanelArea : public QWidget {
  Q_OBJECT

 public:
  PanelArea(core::Document& doc, const LanguageTable& language, QWidget* parent);

  // Shows the panels of an entry (0 the document, 1..N a layer).
  void ShowEntry(int entry);
  int Entry() const { return m_entry; }
  // Reload from the document what the panels show.
  void ReloadPrefs();
  void ReloadLayer(int number);

 private:
  core::Document& m_doc;
  const LanguageTable& m_language;
  QLabel* m_heading;
  int m_entry = -1;
};

}  // namespace app
