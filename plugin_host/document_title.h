#pragma once
// The editor's title: "Pivarel - [%s]%s" with the file name of the document's path and
// "*" when the design is modified.
#include <QString>

namespace core {
class Document;
}

namespace plugin_host {

QString DocumentTitle(const core::Document& doc);

}  // namespace plugin_host
