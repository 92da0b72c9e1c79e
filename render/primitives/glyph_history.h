#pragma once
// Text comes out the same whatever a thread drew before.
//
// Qt's FreeType font engine keeps the glyph bitmaps it rendered and hands them out again
// for glyphs it takes to be the same; a worker that had drawn other texts earlier in the
// process (the editor, a test program) could then draw a frame's text with coverage
// values one apart from a fresh thread's, so a frame's bytes depended on the thread that
// drew it. Without that cache every glyph is rendered for the text at hand, which gives
// the bytes a fresh process gives (the paint engine's own glyph cache still serves the
// window's texts).
//
// Every program and test main that may draw text calls this before it makes its
// application object: the engine reads the setting when it is made.
#include <QByteArray>
#include <QtGlobal>

namespace render {

inline void DrawGlyphsWithoutHistory() {
  if (qEnvironmentVariableIsEmpty("QT_NO_FT_CACHE")) qputenv("QT_NO_FT_CACHE", "1");
}

}  // namespace render
