#include "plugin_host/request_parser.h"

#include <gtest/gtest.h>

#include <QString>

namespace plugin_host {
namespace {

struct ParseCase {
  const char* name;
  QString text;
  RequestForm form;
  Command command = Command::kUnknown;
  QString argument = {};
  bool hasValue = false;
  QString value = {};
  int entry = 0;
};

QString Repeat(char c, qsizetype n) {
  return QString(n, QLatin1Char(c));
}

// "PivarelCtl:" + filler + tail, exactly `length` characters long.
QString RequestOfLength(const QString& head, qsizetype length) {
  return head + Repeat('x', length - head.size());
}

TEST(RequestParser, Table) {
  const QString p = QStringLiteral("PivarelCtl:");
  const ParseCase cases[] = {
      // Prefix rules.
      {"plain caption", QStringLiteral("Pivarel - [a.pvrl]"), RequestForm::kCaption},
      {"prefix in other case", QStringLiteral("pivarelctl:Exit"), RequestForm::kCaption},
      {"character before the prefix", QStringLiteral(" PivarelCtl:Exit"), RequestForm::kCaption},
      {"prefix alone", p, RequestForm::kCommand},
      {"blank after the prefix", p + QStringLiteral(" \t Exit"), RequestForm::kCommand, Command::kExit},
      {"command word in other case", p + QStringLiteral("exit"), RequestForm::kCommand, Command::kUnknown},
      {"command word longer than the command", p + QStringLiteral("Exits"), RequestForm::kCommand,
       Command::kUnknown},
      {"text ends at a NUL", p + QStringLiteral("GetValue Prefs.Layers") + QChar(0) + QStringLiteral("junk"),
       RequestForm::kCommand, Command::kGetValue, QStringLiteral("Prefs.Layers")},
      {"NUL before the prefix ends", QStringLiteral("Pivarel") + QChar(0) + QStringLiteral("Ctl:Exit"),
       RequestForm::kCaption},
      // Token rules: letters, digits, "_" and "." only.
      {"token stops at a blank", p + QStringLiteral("GetValue Layer1.Zoom1 trailing"), RequestForm::kCommand,
       Command::kGetValue, QStringLiteral("Layer1.Zoom1")},
      {"token stops at a minus", p + QStringLiteral("SetCurrentLayer -2"), RequestForm::kCommand,
       Command::kSetCurrentLayer, QString(), false, QString(), 0},
      {"token read as a number, truncated", p + QStringLiteral("SetCurrentLayer 2.9"), RequestForm::kCommand,
       Command::kSetCurrentLayer, QStringLiteral("2.9"), false, QString(), 2},
      {"command word ends at a CR", p + QStringLiteral("Exit\r\n"), RequestForm::kCommand, Command::kExit},
      // SetValue: the key, then everything after the first "=" behind it.
      {"set value", p + QStringLiteral("SetValue Layer1.Zoom1=50"), RequestForm::kCommand, Command::kSetValue,
       QStringLiteral("Layer1.Zoom1"), true, QStringLiteral("50")},
      {"set value, blanks before =", p + QStringLiteral("SetValue Layer1.Zoom1 junk = 5=6"),
       RequestForm::kCommand, Command::kSetValue, QStringLiteral("Layer1.Zoom1"), true,
       QStringLiteral(" 5=6")},
      {"set value keeps trailing blank and CR", p + QStringLiteral("SetValue Layer1.Text=Hi \r\n"),
       RequestForm::kCommand, Command::kSetValue, QStringLiteral("Layer1.Text"), true,
       QStringLiteral("Hi \r\n")},
      {"set value without =", p + QStringLiteral("SetValue Layer1.Zoom1 50"), RequestForm::kCommand,
       Command::kSetValue, QStringLiteral("Layer1.Zoom1"), false},
      {"quit", p + QStringLiteral("Quit"), RequestForm::kCommand, Command::kQuit},
      {"quit and its token", p + QStringLiteral("Quit  discard now"), RequestForm::kCommand, Command::kQuit,
       QStringLiteral("discard")},
      // Line rules: a path runs to the first CR and keeps its blanks.
      {"path with blanks", p + QStringLiteral("OpenFile  /a b/c d.pvrl"), RequestForm::kCommand,
       Command::kOpenFile, QStringLiteral("/a b/c d.pvrl")},
      {"path ends at a CR", p + QStringLiteral("SaveFile /x/y.pvrl\r\nmore"), RequestForm::kCommand,
       Command::kSaveFile, QStringLiteral("/x/y.pvrl")},
      {"path keeps a trailing blank", p + QStringLiteral("ExportImage /x/y.png "), RequestForm::kCommand,
       Command::kExportImage, QStringLiteral("/x/y.png ")},
      // Limits: 1023 per request, 255 per command word, 259 per argument.
      {"request of 1023", RequestOfLength(p + QStringLiteral("SetValue Layer1.Text="), 1023),
       RequestForm::kCommand, Command::kSetValue, QStringLiteral("Layer1.Text"), true,
       Repeat('x', 1023 - (p.size() + 21))},
      {"request of 1024", RequestOfLength(p + QStringLiteral("SetValue Layer1.Text="), 1024),
       RequestForm::kRefused},
      {"command word of 255", p + Repeat('W', 255), RequestForm::kCommand, Command::kUnknown},
      {"command word of 256", p + Repeat('W', 256), RequestForm::kRefused},
      {"path of 259", p + QStringLiteral("OpenFile /") + Repeat('a', 258), RequestForm::kCommand,
       Command::kOpenFile, QStringLiteral("/") + Repeat('a', 258)},
      {"path of 260", p + QStringLiteral("OpenFile /") + Repeat('a', 259), RequestForm::kRefused},
      {"key of 260", p + QStringLiteral("GetValue ") + Repeat('k', 260), RequestForm::kRefused},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Request r = ParseRequest(c.text);
    EXPECT_EQ(r.form, c.form);
    if (c.form != RequestForm::kCommand) continue;
    EXPECT_EQ(r.command, c.command);
    EXPECT_EQ(r.argument, c.argument);
    EXPECT_EQ(r.hasValue, c.hasValue);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.entry, c.entry);
  }
}

TEST(RequestParser, EveryCommandWordOfTheTable) {
  const Command all[] = {Command::kExit,        Command::kGetCurrentLayer, Command::kSetCurrentLayer,
                         Command::kExportImage, Command::kOpenFile,        Command::kSaveFile,
                         Command::kAddLayer,    Command::kDelLayer,        Command::kDupLayer,
                         Command::kSetValue,    Command::kGetValue,        Command::kQuit};
  for (Command c : all) {
    const QString word = CommandWord(c);
    SCOPED_TRACE(word.toStdString());
    EXPECT_EQ(ParseRequest(QStringLiteral("PivarelCtl:") + word).command, c);
  }
}

}  // namespace
}  // namespace plugin_host
