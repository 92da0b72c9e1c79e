#pragma once
// Building designs in code and saving them as the editor would, with fresh preview
// pictures: shared by the example-design and benchmark-design generators.
#include <functional>
#include <vector>

#include "core/document.h"

namespace designkit {

// Empties the document and sets its frame geometry.
void Begin(core::Document& doc, int w, int h, int renderFrames, int previewFrames, int overSampling,
           bool horizontal);

// Appends a layer with a name, a primitive and a colour.
core::Layer& Add(core::Document& doc, const char* name, int primitive, int r, int g, int b);

struct Recipe {
  const char* file;
  std::function<void(core::Document&)> build;
};

// Builds every recipe and saves it into `folder` (created when missing), printing each
// path. With builtinTextures the recipes see the texture library that ships with the
// program (TextureIndexOf), and the saved designs embed the textures they use. Returns
// the exit code for the generator named `program`: 0, or 1 when a design could not be
// written, or 2 for a usage error.
int WriteDesigns(const char* program, int argc, char** argv, const std::vector<Recipe>& recipes,
                 bool builtinTextures = false);

// The index of the built-in texture `name` in the document's texture list; -1 when the
// list has none of that name.
int TextureIndexOf(const core::Document& doc, const char* name);

}  // namespace designkit
