#pragma once
// Parsing of a set-text message into a control request. Pure: text in, typed request out.
//
// A text is a request when it begins with "PivarelCtl:" at position 0 (case-sensitive);
// any other text is an ordinary caption change. The text ends at its first NUL, as a
// C string would. After the prefix the command word is read as a token; its argument,
// by command:
//   SetCurrentLayer          a token, read as a number and truncated toward zero
//   ExportImage, OpenFile,
//   SaveFile                 a line (a path)
//   SetValue                 a token (the key), then everything after the first "="
//                            that follows it (the value), to the end of the text
//   GetValue                 a token (the key)
//   Quit                     a token ("discard" or nothing)
// Reading rules: a blank is a character of code 1..32; a token is, after blanks, the
// longest run of letters, digits, "_" and "."; a line is, after blanks, everything up to
// the first carriage return or the end.
//
// A request longer than 1023 characters, a command word longer than 255 or an argument
// longer than 259 (UTF-16 units) is refused whole: cutting it would change its meaning
// (a cut path names another file).
#include <QString>
#include <QStringView>

namespace plugin_host {

enum class Command {
  kExit,
  kGetCurrentLayer,
  kSetCurrentLayer,
  kExportImage,
  kOpenFile,
  kSaveFile,
  kAddLayer,
  kDelLayer,
  kDupLayer,
  kSetValue,
  kGetValue,
  kQuit,     // our own: closes the editor (see control_dispatcher.h)
  kUnknown,  // no command of the table: nothing happens
};

enum class RequestForm {
  kCaption,  // not a request: the text becomes the caption
  kRefused,  // over a limit: nothing happens
  kCommand,
};

constexpr qsizetype kMaxRequestLength = 1023;
constexpr qsizetype kMaxCommandWordLength = 255;
constexpr qsizetype kMaxArgumentLength = 259;

struct Request {
  RequestForm form = RequestForm::kCaption;
  Command command = Command::kUnknown;
  QString word;           // the command word as read
  QString argument;       // the token or line the command takes
  int entry = 0;          // SetCurrentLayer: the argument as a number, truncated
  bool hasValue = false;  // SetValue: an "=" follows the key
  QString value;          // SetValue: the text after that "="
};

QStringView ControlPrefix();
// The command's word as the table spells it ("Exit", "GetValue", ...).
QString CommandWord(Command command);

Request ParseRequest(QStringView text);

}  // namespace plugin_host
