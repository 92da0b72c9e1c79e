#pragma once
// The JSON sidecars that describe a run's images to the programs that load them. Two
// forms: our own (every output of a design in one file; the keys are documented in
// docs/json-sidecar.md) and the array form that sprite-sheet loaders read (one file per
// strip). File paths are relative to the folder the JSON is written to.
#include <QJsonObject>
#include <QString>

#include "cli/output_plan.h"

namespace cli {

// The version of our own form; it grows when a key changes meaning or goes away.
inline constexpr int kSidecarFormatVersion = 1;

// Our own form: program, version, formatVersion, design, then the keys of the first
// output and, under "outputs", every output.
QJsonObject PivarelSidecar(const DesignPlan& plan, const QString& jsonFolder);

// The sprite-sheet form of one strip: "frames" (an array of frame, sourceSize, duration,
// ...) and "meta" (image, size, scale, ...).
QJsonObject AsepriteSidecar(const DesignPlan& plan, const ImageJob& job, const QString& jsonFolder);

}  // namespace cli
