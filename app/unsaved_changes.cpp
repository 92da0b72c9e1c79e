#include "app/unsaved_changes.h"

#include "core/document.h"

namespace app {

UnsavedOutcome SettleUnsavedChanges(core::Document& doc, core::Prompt& prompt,
                                    const std::function<bool()>& save) {
  UnsavedOutcome out;
  if (!doc.modified) return out;
  out.answer = prompt.SaveQuestion(
      doc.MessageText(QStringLiteral("NotSaved"), QStringLiteral("File Not Saved. Are you sure?")));
  switch (*out.answer) {
    case core::SaveAnswer::kSave:
      out.goOn = save && save();
      break;
    case core::SaveAnswer::kDiscard:
      out.goOn = true;
      break;
    case core::SaveAnswer::kCancel:
      out.goOn = false;
      break;
  }
  return out;
}

}  // namespace app
