#pragma once
// Paths that come from documents. Documents may use "\" or "/" as separators; a picture
// kept in the working folder is stored as a bare file name in parentheses, "(name)".
#include <QString>

namespace storage {

// The part after the last "/" or "\".
QString FileNamePart(const QString& path);

// Whether value has the form "(name)" (also "()"): a picture kept in the working folder.
bool IsParenthesised(const QString& value);

// "(name)" -> "name"; anything else -> empty.
QString ParenthesisedName(const QString& value);

// Longest name SafeBaseName gives.
inline constexpr int kSafeNameChars = 200;

// A file name that is safe to create inside one of our folders: the file-name part of
// name without control characters, cut to kSafeNameChars characters; names that would
// leave the folder or are empty ("", ".", "..") become fallback.
QString SafeBaseName(const QString& name, const QString& fallback);

// The file name in the working folder that "(name)" stands for, for reading and writing
// alike: name reduced by SafeBaseName (fallback "picture"); empty for "()".
QString WorkingPictureName(const QString& parenthesised);

// Where a document's picture reference points: "(name)" -> the file WorkingPictureName in
// the working folder ("()" names none: empty); an absolute path (also a drive path such as
// "C:\...") unchanged; anything else relative to the document's folder. Separators are
// turned into "/".
QString ResolvePicturePath(const QString& value, const QString& documentPath, const QString& workFolder);

}  // namespace storage
