#pragma once
// Loading an Image layer's picture: single files, strips of frames in one file and numbered
// series of files, into the layer's ImageSurface with its frame size.
#include <QString>

#include "core/layer.h"
#include "storage/image_io.h"

namespace storage {

// Decodes the picture at `path` (for PrimAlign 2 "Individual": the first file of a numbered
// series of PrimFrames files, stacked vertically) into layer.ImageSurface, sets the frame
// size (SourceWidth/SourceHeight and PictureFrameWidth/PictureFrameHeight), reallocates the
// source and strip rasters, sets ImageHasAlpha and recomputes Enable. A picture without
// alpha switches Transparent from 0 ("Use File's Alpha") to 2.
// Nothing changes and false is returned when the path is empty, PrimFrames is not positive
// or the (first) file cannot be decoded. Later files of a series that cannot be decoded
// leave their frame empty. The layer's rasters are swapped under core::RenderLock.
// Paths from documents may use "\" or "/" as separators. Only regular files are read;
// *fileStatus (when given) tells how the (first) file could be read. On success the layer
// remembers the file and the PrimFile it was loaded for (ImageSurfaceFile,
// ImageSurfacePrimFile), so that a save embeds the very picture that is shown.
bool LoadLayerImage(core::Layer& layer, const QString& path, FileStatus* fileStatus = nullptr);

// Decodes one layer picture. For ".bmp" files (any case) a 32-bit BMP keeps its fourth byte
// as alpha; everything else goes through the general decoder. Reads regular files only.
bool DecodeLayerPicture(const QString& path, DecodedImage& out, QString* error = nullptr,
                        FileStatus* fileStatus = nullptr);

// The next file of a numbered series: the decimal digits that end the name before its
// extension are counted up by one, keeping their zero-padded width when they start with
// "0" (frame009.png -> frame010.png, a9.png -> a10.png, a.png -> a1.png). The result is cut
// to the path capacity.
QString NextSequenceName(const QString& path);

// A document path with "\" separators turned into "/".
QString LocalPath(const QString& documentPath);

}  // namespace storage
