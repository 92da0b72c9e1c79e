#include "plugin_host/request_parser.h"

#include <array>
#include <utility>

#include "core/blank_code.h"
#include "core/parse_number.h"

namespace plugin_host {

namespace {

constexpr std::array<std::pair<Command, const char16_t*>, 12> kCommands{{
    {Command::kExit, u"Exit"},
    {Command::kGetCurrentLayer, u"GetCurrentLayer"},
    {Command::kSetCurrentLayer, u"SetCurrentLayer"},
    {Command::kExportImage, u"ExportImage"},
    {Command::kOpenFile, u"OpenFile"},
    {Command::kSaveFile, u"SaveFile"},
    {Command::kAddLayer, u"AddLayer"},
    {Command::kDelLayer, u"DelLayer"},
    {Command::kDupLayer, u"DupLayer"},
    {Command::kSetValue, u"SetValue"},
    {Command::kGetValue, u"GetValue"},
    {Command::kQuit, u"Quit"},
}};

bool IsBlank(QChar c) {
  return core::IsBlankCode(c.unicode());
}

bool IsTokenChar(QChar c) {
  return c.isLetter() || c.isDigit() || c == u'_' || c == u'.';
}

// A reading position over the request text.
class Reader {
 public:
  explicit Reader(QStringView text, qsizetype pos) : m_text(text), m_pos(pos) {}

  QStringView Token() {
    SkipBlanks();
    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && IsTokenChar(m_text[m_pos])) ++m_pos;
    return m_text.mid(start, m_pos - start);
  }

  QStringView Line() {
    SkipBlanks();
    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != u'\r') ++m_pos;
    return m_text.mid(start, m_pos - start);
  }

  qsizetype Pos() const { return m_pos; }

 private:
  void SkipBlanks() {
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
  }
  QStringView m_text;
  qsizetype m_pos;
};

Request Refused(Request r) {
  r.form = RequestForm::kRefused;
  return r;
}

}  // namespace

QStringView ControlPrefix() {
  return u"PivarelCtl:";
}

QString CommandWord(Command command) {
  for (const auto& [c, word] : kCommands)
    if (c == command) return QString::fromUtf16(word);
  return {};
}

Request ParseRequest(QStringView text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul >= 0) text = text.left(nul);
  Request r;
  if (!text.startsWith(ControlPrefix())) return r;
  r.form = RequestForm::kCommand;
  if (text.size() > kMaxRequestLength) return Refused(r);

  Reader reader(text, ControlPrefix().size());
  const QStringView word = reader.Token();
  if (word.size() > kMaxCommandWordLength) return Refused(r);
  r.word = word.toString();
  for (const auto& [c, name] : kCommands) {
    if (word == QStringView(name)) {
      r.command = c;
      break;
    }
  }

  QStringView argument;
  switch (r.command) {
    case Command::kSetCurrentLayer:
    case Command::kGetValue:
    case Command::kSetValue:
    case Command::kQuit:
      argument = reader.Token();
      break;
    case Command::kExportImage:
    case Command::kOpenFile:
    case Command::kSaveFile:
      argument = reader.Line();
      break;
    default:
      break;
  }
  if (argument.size() > kMaxArgumentLength) return Refused(r);
  r.argument = argument.toString();

  if (r.command == Command::kSetCurrentLayer) r.entry = core::ParseNumberToInt(argument);
  if (r.command == Command::kSetValue) {
    const qsizetype equals = text.indexOf(u'=', reader.Pos());
    r.hasValue = equals >= 0;
    if (r.hasValue) r.value = text.mid(equals + 1).toString();
  }
  return r;
}

}  // namespace plugin_host
