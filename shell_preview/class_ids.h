#pragma once
// Class identifiers and registry key texts of the two shell preview libraries.
#include <QString>

namespace shellpreview {

inline const QString kVistaClsid = QStringLiteral("{6F2C9A10-3B7E-4d21-9C55-1A8E0D47B3F6}");
inline const QString kXpClsid = QStringLiteral("{9E41D7B2-5C08-4a6f-8B13-72C4F0A95D2E}");
inline const QString kThumbnailHandlerKey = QStringLiteral("{e357fccd-a995-4576-b01f-234630154e96}");
inline const QString kExtractImageKey = QStringLiteral("{BB2E617C-0920-11d1-9A0B-00C04FC2D6C1}");

// The file path of the shared library that contains `address`; empty when unknown.
QString LibraryPathOf(const void* address);

}  // namespace shellpreview
