#pragma once
// File names as the system gives them.
//
// A file name here is a string of bytes. Qt reads names as UTF-8 and turns every byte
// that is not part of valid UTF-8 into U+FFFD, so a file named on an old archive or a
// mounted Windows disk ("x\xff\xfe.pvrl") could not be opened by the name Qt shows.
// DecodeFileName decodes valid UTF-8 exactly as Qt does and carries each other byte b as
// the lone surrogate U+DC00 + b (U+DC80..U+DCFF), which decoded UTF-8 never holds;
// EncodeFileName gives back the very same bytes. A name that is valid UTF-8 is the same
// QString either way, so names from Qt (dialogs, folder listings) and names decoded here
// mix freely.
#include <QByteArray>
#include <QString>

namespace storage {

QString DecodeFileName(const QByteArray& bytes);
QByteArray EncodeFileName(const QString& name);

// Whether name carries bytes that are not UTF-8: Qt's own file functions would name
// another file, so only the functions that take EncodeFileName's bytes can open it.
bool CarriesRawBytes(const QString& name);

// Whether name holds U+FFFD, the mark Qt leaves where it could not decode a byte: a name
// that came through Qt's decoding and lost its bytes on the way.
bool LostBytesInDecoding(const QString& name);

// name with each carried byte shown as "\xHH", for messages and for places (text files,
// settings) that hold UTF-8 only.
QString DisplayFileName(const QString& name);

}  // namespace storage
