#include "app/command_line.h"

#include <QDir>

#include "core/blank_code.h"

namespace app {

namespace {

bool IsBlank(QChar c) {
  return core::IsBlankCode(c.unicode());
}

bool IsDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

// A decimal number at pos, after optional blanks and a sign. When there are digits, pos
// moves past them and their value is returned; otherwise pos stays and 0 is returned.
int ReadDecimal(const QString& s, qsizetype& pos) {
  qsizetype i = pos;
  while (i < s.size() && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  if (i >= s.size() || !IsDigit(s[i])) return 0;
  qint64 value = 0;
  while (i < s.size() && IsDigit(s[i])) {
    value = std::min<qint64>(value * 10 + (s[i].unicode() - u'0'), INT32_MAX);
    ++i;
  }
  pos = i;
  return static_cast<int>(negative ? -value : value);
}

qsizetype SkipToken(const QString& s, qsizetype i) {
  while (i < s.size() && !IsBlank(s[i])) ++i;
  return i;
}

std::optional<int> ScanLanguage(const QString& s) {
  std::optional<int> id;
  qsizetype i = 0;
  while (i < s.size()) {
    if (IsBlank(s[i])) {
      ++i;
      continue;
    }
    if (s[i] == u'"') {
      const qsizetype close = s.indexOf(u'"', i + 1);
      i = close < 0 ? s.size() : close + 1;
      continue;
    }
    if (s[i] == u'-' && i + 1 < s.size() && s[i + 1] == u'l') {
      qsizetype pos = i + 2;
      const qsizetype before = pos;
      const int number = ReadDecimal(s, pos);
      if (pos != before) {
        id = number;
        i = pos;
      } else if (pos < s.size() && (s[pos] == u'E' || s[pos] == u'e')) {
        id = 1033;
      } else if (pos < s.size() && (s[pos] == u'J' || s[pos] == u'j')) {
        id = 1041;
      } else {
        id = 0;
      }
    }
    i = SkipToken(s, i);
  }
  return id;
}

}  // namespace

StartupArgs ScanCommandLine(const QString& s, const QString& startFolder) {
  StartupArgs args;
  QString path;
  qsizetype i = 0;
  while (i < s.size()) {
    const QChar c = s[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == u'"') {
      const qsizetype close = s.indexOf(u'"', i + 1);
      const qsizetype end = close < 0 ? s.size() : close;
      path = s.mid(i + 1, end - i - 1);
      i = close < 0 ? s.size() : close + 1;
    } else if (c == u'-') {
      ++i;
      if (i < s.size() && s[i] == u's') {
        ++i;
        args.styleIndex = ReadDecimal(s, i) - 1;
      } else if (i < s.size() && s[i] == u'l') {
        ++i;
        ReadDecimal(s, i);  // its number belongs to the option (see ScanLanguage)
      }
      i = SkipToken(s, i);
      while (i < s.size() && IsBlank(s[i])) ++i;
    } else {
      const qsizetype end = SkipToken(s, i);
      path = s.mid(i, end - i);
      i = end;
    }
  }
  if (!path.isEmpty()) args.documentPath = QDir::cleanPath(QDir(startFolder).absoluteFilePath(path));
  args.languageId = ScanLanguage(s);
  return args;
}

QString JoinArguments(const QStringList& arguments) {
  QStringList parts;
  for (const QString& a : arguments) {
    bool blank = a.isEmpty();
    for (QChar c : a) blank = blank || IsBlank(c);
    parts.append(blank ? u'"' + a + u'"' : a);
  }
  return parts.join(u' ');
}

InfoRequest FindInfoRequest(const QStringList& arguments) {
  for (const QString& a : arguments) {
    if (a == u"-h" || a == u"--help" || a == u"--help-all") return InfoRequest::kHelp;
    if (a == u"-v" || a == u"--version") return InfoRequest::kVersion;
  }
  return InfoRequest::kNone;
}

QString EditorHelpText() {
  return QStringLiteral(
      "Usage: pivarel [options] [DESIGN]\n"
      "Designs animated images of user-interface controls (dials, sliders, switches, LEDs) as a stack of "
      "layers "
      "and exports them as picture strips, single frames or animations.\n"
      "The settings, the recent list and the working folders live in $XDG_CONFIG_HOME/Ostrel/Pivarel, or "
      "under "
      "$PIVAREL_SETTINGS_DIR when it is set; several editors may run at once and share them.\n"
      "While a design has unsaved changes a recovery copy of it is kept in the Recovery folder there "
      "([Recovery] Seconds in Pivarel.ini, default 30, 0 = none); the next start offers it after a crash. "
      "SIGTERM, SIGINT and SIGHUP write the copy and end the editor with exit code 0.\n"
      "F1 in the editor opens the help pages; pivarel-render renders designs without a window.\n"
      "\n"
      "Options:\n"
      "  -h, --help     Show this help.\n"
      "  -v, --version  Show the program's version.\n"
      "  -s<N>          Make style N of the design current once it is open\n"
      "                 (counted from 1).\n"
      "  -l<ID>         The language of the menus and panels: E for English, J\n"
      "                 for Japanese (default: the system's language).\n"
      "\n"
      "Arguments:\n"
      "  DESIGN         The design (.pvrl) to open.\n"
      "\n"
      "Examples:\n"
      "  pivarel dial.pvrl\n"
      "      Opens the design.\n"
      "  pivarel -s3 dial.pvrl\n"
      "      Opens it with its third style current.\n"
      "  pivarel -lJ\n"
      "      Starts with Japanese menus and panels.\n");
}

}  // namespace app
