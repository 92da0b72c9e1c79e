#include "plugin_host/protocol_key_table.h"

#include <QStringList>
#include <cstring>

#include "core/field_table.h"
#include "core/param_access.h"
#include "core/primitive_table.h"

namespace plugin_host {

namespace {

QString KindName(core::ValueKind kind) {
  switch (kind) {
    case core::ValueKind::Int:
      return QStringLiteral("int");
    case core::ValueKind::Float:
      return QStringLiteral("float");
    case core::ValueKind::Primitive:
      return QStringLiteral("primitive");
    case core::ValueKind::MaskType:
      return QStringLiteral("mask type");
    case core::ValueKind::Text:
      return QStringLiteral("text");
    case core::ValueKind::Colour:
      return QStringLiteral("colour");
    case core::ValueKind::Flag:
      return QStringLiteral("flag");
  }
  return {};
}

QString Row(const QString& key, core::ValueKind kind, const QString& notes) {
  return QStringLiteral("| `%1` | %2 | %3 |\n").arg(key, KindName(kind), notes);
}

}  // namespace

QString KeyTableBeginMarker() {
  return QStringLiteral("<!-- protocol keys: generated from the field tables, do not edit -->");
}

QString KeyTableEndMarker() {
  return QStringLiteral("<!-- end of protocol keys -->");
}

QString ProtocolKeyTableMarkdown() {
  QString out;
  out += QStringLiteral("### Prefs keys (entry 0)\n\n| Key | Kind | Notes |\n|---|---|---|\n");
  for (const core::ParamKey& k : core::PrefsParamKeys()) {
    const QString notes = k.prefsField->readOnly ? QStringLiteral("read only") : QString();
    out += Row(QStringLiteral("Prefs.") + QLatin1String(k.name), k.kind, notes);
  }
  out += QStringLiteral("\n### Layer keys (entry n, layers numbered from 1)\n\n");
  out += QStringLiteral("| Key | Kind | Notes |\n|---|---|---|\n");
  for (const core::ParamKey& k : core::LayerParamKeys()) {
    QStringList notes;
    const core::LayerField& f = *k.layerField;
    if (k.kind == core::ValueKind::Text) notes << QStringLiteral("at most %1 characters").arg(f.capacity - 1);
    if (f.protocol[1] != nullptr && std::strcmp(k.name, f.protocol[1]) == 0)
      notes << QStringLiteral("the value of `Layer<n>.%1`").arg(QLatin1String(f.protocol[0]));
    out += Row(QStringLiteral("Layer<n>.") + QLatin1String(k.name), k.kind, notes.join(QStringLiteral("; ")));
  }
  out += QStringLiteral("\nPrimitive names, index 0 to %1:").arg(core::kPrimitiveCount - 1);
  for (int i = 0; i < core::kPrimitiveCount; ++i)
    out += QStringLiteral(" `%1`%2").arg(core::PrimitiveName(i), i + 1 < core::kPrimitiveCount ? "," : ".");
  out += QStringLiteral("\n\nMask type names, index 0 to 3:");
  for (int i = 0; i < 4; ++i) out += QStringLiteral(" `%1`%2").arg(core::MaskTypeName(i), i < 3 ? "," : ".");
  out += u'\n';
  return out;
}

}  // namespace plugin_host
