#pragma once
// The question before a modified design is closed, replaced by New or by an open: the
// language's "File Not Saved. Are you sure?" answered Save, Discard or Cancel. Save saves
// (Save As for a design without a name) and goes on only when the save succeeded. The
// one place that decides, so whatever else must follow the outcome (a recovery copy
// removed) follows it here.
#include <functional>
#include <optional>

#include "core/prompt.h"

namespace core {
class Document;
}

namespace app {

struct UnsavedOutcome {
  std::optional<core::SaveAnswer> answer;  // none: the design was not modified, nothing asked
  bool goOn = true;                        // whether to close or replace the design
};

// save: saves the design as Save does (asking for a name when it has none); true when it
// was saved.
UnsavedOutcome SettleUnsavedChanges(core::Document& doc, core::Prompt& prompt,
                                    const std::function<bool()>& save);

}  // namespace app
